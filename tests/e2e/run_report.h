// What one driven run saw, and its JSON form for the test script.
// Window texts are 8-bit (the target's ANSI code page); every byte above 0x7F
// is written as \u00XX, so the reader decodes the string as Latin-1 and then
// reinterprets the bytes in the code page.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/e2e/screen_reader.h"

namespace e2e {

struct DialogSeen {
  std::string className;
  std::string caption;
  std::string text;  // a system box's static text; our box paints its text
  std::vector<std::string> buttons;
  std::string answer;
  bool planned = true;   // false: more boxes came than the case planned for
  bool answered = true;  // false: no such button (the first one was pressed)
  bool closed = false;   // the box went away after the answer
  bool mainCloseSent = false;        // WM_CLOSE posted to the main window meanwhile
  bool mainAliveAfterClose = false;  // still there and visible a moment later
  bool held = false;                 // the case gave its go-ahead (--hold-first-box)
  std::vector<Spoken> spoken;        // --read-accessible: the box read aloud
};

struct MainWindowSeen {
  HWND handle = nullptr;
  bool seen = false;
  bool visibleSeen = false;
  bool closeSentOnShow = false;  // WM_CLOSE posted when it first showed
  unsigned activationsSent = 0;  // WM_ACTIVATE posted while it showed
  unsigned probes = 0;           // --probe-main: WM_NULL sent while it showed
  unsigned probesUnanswered = 0; // ... and not answered within the probe's timeout
  RECT rect = {0, 0, 0, 0};      // last rectangle while visible
  // --read-accessible: everything heard from the window, each once, in the
  // order first heard; and its progress bar's values, each change.
  std::vector<Spoken> spoken;
  std::vector<std::string> progressValues;
};

struct RunReport {
  bool started = false;
  std::string startError;
  bool hang = false;
  DWORD exitCode = 0;
  DWORD elapsedMs = 0;
  int screenWidth = 0;
  int screenHeight = 0;
  MainWindowSeen main;
  std::vector<DialogSeen> dialogs;
  std::vector<std::string> classesSeen;  // every top-level class, first sight order
};

std::string ToJson(const RunReport& report);

}  // namespace e2e
