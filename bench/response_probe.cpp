// Times how quickly a running installer answers, from outside, as Windows
// itself does before it calls a window "Not Responding".
//
//   response_probe.exe TIMELINE.csv INSTALLER [ARGS...]
//
// Starts the installer, waits for its main window to be shown (a window
// still being made is nothing a user can see hang), then every 10 ms sends
// that window a message (WM_NULL) and times the answer; a second thread asks
// its progress bar for its position as often, so that waiting for one answer
// never delays the other. A thread that is busy answers a sent message only
// when it next processes its messages, so the answer time is how long the
// window would look dead. Ends when the installer ends. Prints one JSON line
// and writes every sample (seconds from launch, answer ms, and the bar
// position read last before it) to TIMELINE.csv.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr double kSendEveryMs = 10;
constexpr UINT kAnswerLimitMs = 30000;  // a window that never answers ends the probe
constexpr double kFindWindowLimitMs = 60000;

class Clock {
 public:
  Clock() {
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
  }
  double Ms() const {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) /
           static_cast<double>(frequency_.QuadPart);
  }

 private:
  LARGE_INTEGER frequency_, start_;
};

struct Found {
  DWORD processId;
  const char* className;
  HWND window;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM param) {
  auto* f = reinterpret_cast<Found*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (pid != f->processId || std::string(name) != f->className) return TRUE;
  f->window = window;
  return FALSE;
}

BOOL CALLBACK MatchChild(HWND window, LPARAM param) {
  auto* f = reinterpret_cast<Found*>(param);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (std::string(name) != f->className) return TRUE;
  f->window = window;
  return FALSE;
}

std::string CommandLine(int argc, char** argv) {
  std::string line;
  for (int i = 2; i < argc; ++i) line += std::string(i > 2 ? " " : "") + "\"" + argv[i] + "\"";
  return line;
}

struct Sample {
  double atMs;
  double answerMs;
  int position;
};

bool Ended(HANDLE process) { return WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

// The bar's positions, read on their own thread until told to stop.
struct BarWatch {
  HWND main = nullptr;
  volatile LONG stop = 0;
  volatile LONG last = -1;  // the position read last
  std::set<int> positions;
  int backwards = 0;
};

DWORD WINAPI WatchBar(void* param) {
  auto* w = static_cast<BarWatch*>(param);
  // The window exists before its controls do.
  Found bar = {0, "TProgressBar", nullptr};
  while (!w->stop && IsWindow(w->main) && !bar.window) {
    EnumChildWindows(w->main, MatchChild, reinterpret_cast<LPARAM>(&bar));
    if (!bar.window) Sleep(1);
  }
  while (!w->stop && IsWindow(bar.window)) {
    DWORD_PTR position = 0;
    if (!SendMessageTimeoutA(bar.window, PBM_GETPOS, 0, 0, SMTO_NORMAL, kAnswerLimitMs, &position))
      break;
    const int p = static_cast<int>(position);
    if (p < w->last) ++w->backwards;
    w->positions.insert(p);
    InterlockedExchange(&w->last, p);
    Sleep(static_cast<DWORD>(kSendEveryMs));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: response_probe TIMELINE.csv INSTALLER [ARGS...]\n");
    return 2;
  }
  std::string command = CommandLine(argc, argv);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  Clock clock;
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::fprintf(stderr, "cannot start %s (%lu)\n", argv[2], GetLastError());
    return 1;
  }
  Found main = {pi.dwProcessId, "TfmMain", nullptr};
  while (!main.window && !Ended(pi.hProcess) && clock.Ms() < kFindWindowLimitMs) {
    EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&main));
    if (!main.window) Sleep(1);
  }
  while (main.window && !IsWindowVisible(main.window) && !Ended(pi.hProcess) &&
         clock.Ms() < kFindWindowLimitMs)
    Sleep(1);
  const double windowAtMs = clock.Ms();
  BarWatch watch;
  watch.main = main.window;
  HANDLE watcher = main.window ? CreateThread(nullptr, 0, WatchBar, &watch, 0, nullptr) : nullptr;

  std::vector<Sample> samples;
  double next = clock.Ms();
  while (main.window && IsWindow(main.window) && !Ended(pi.hProcess)) {
    const double wait = next - clock.Ms();
    if (wait > 0) Sleep(static_cast<DWORD>(wait));
    next += kSendEveryMs;
    const double sent = clock.Ms();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(main.window, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerLimitMs, &answer)) break;
    const double answered = clock.Ms();
    samples.push_back({sent, answered - sent, static_cast<int>(watch.last)});
    // A late answer is not made up for by a burst of messages.
    if (next < clock.Ms()) next = clock.Ms();
  }
  InterlockedExchange(&watch.stop, 1);
  if (watcher) {
    WaitForSingleObject(watcher, kAnswerLimitMs);
    CloseHandle(watcher);
  }
  WaitForSingleObject(pi.hProcess, kAnswerLimitMs);
  DWORD exitCode = 0;
  GetExitCodeProcess(pi.hProcess, &exitCode);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);

  FILE* timeline = std::fopen(argv[1], "w");
  double worst = 0, worstAt = 0;
  int over150 = 0;
  for (const Sample& s : samples) {
    if (timeline) std::fprintf(timeline, "%.3f,%.2f,%d\n", s.atMs / 1000, s.answerMs, s.position);
    if (s.answerMs > worst) worst = s.answerMs, worstAt = s.atMs;
    if (s.answerMs > 150) ++over150;
  }
  if (timeline) std::fclose(timeline);
  std::printf(
      "{\"window_s\": %.3f, \"samples\": %zu, \"worst_answer_ms\": %.1f, \"worst_at_s\": %.3f, "
      "\"answers_over_150ms\": %d, \"bar_positions\": %zu, \"bar_backwards\": %d, \"exit_code\": %lu}\n",
      main.window ? windowAtMs / 1000 : -1.0, samples.size(), worst, worstAt / 1000, over150,
      watch.positions.size(), watch.backwards, exitCode);
  return main.window ? 0 : 1;
}
