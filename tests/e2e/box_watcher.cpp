#include "tests/e2e/box_watcher.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "tests/e2e/wide_text.h"
#include "tests/e2e/window_probe.h"

namespace e2e {

namespace {

constexpr DWORD kSettleMs = 150;       // a box just shown may still be filling in
constexpr DWORD kMainCloseMs = 300;    // time for the main window to act on WM_CLOSE
constexpr DWORD kBoxGoneMs = 5000;
constexpr DWORD kPollMs = 10;
constexpr size_t kMaxBoxes = 10;       // more means a loop; the timeout ends it
constexpr DWORD kHoldMs = 15000;       // the case's change to the machine takes less
constexpr DWORD kProbeEveryMs = 100;
constexpr UINT kProbeTimeoutMs = 1000;  // a window that answers does so in a few ms
// A whole reading crosses into the installer many times, each call waiting
// for its next round of messages: now and then, not at every look.
constexpr DWORD kReadEveryMs = 300;
constexpr long kProgressBarRole = 48;
constexpr char kFullBar[] = "100%";

}  // namespace

BoxWatcher::BoxWatcher(const DriverOptions& options, HANDLE process, DWORD processId,
                       RunReport& report)
    : options_(options), process_(process), processId_(processId), report_(report) {}

bool BoxWatcher::ProcessEnded() const { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }

void BoxWatcher::Look() {
  // Handles of destroyed boxes may come back for new windows.
  for (auto it = handled_.begin(); it != handled_.end();)
    it = IsWindow(*it) ? std::next(it) : handled_.erase(it);
  // The main window first: a box answered in this look may want to close it.
  const std::vector<HWND> windows = TopLevelWindowsOf(processId_);
  for (const HWND w : windows) {
    const std::string cls = ClassOf(w);
    NoteClass(cls);
    if (cls == "TfmMain") NoteMain(w);
  }
  for (const HWND w : windows) {
    const std::string cls = ClassOf(w);
    if (IsMessageBoxClass(cls) && IsWindowVisible(w) && !handled_.count(w)) HandleBox(w, cls);
  }
}

void BoxWatcher::NoteClass(const std::string& className) {
  std::vector<std::string>& seen = report_.classesSeen;
  if (std::find(seen.begin(), seen.end(), className) == seen.end()) seen.push_back(className);
}

void BoxWatcher::NoteMain(HWND window) {
  MainWindowSeen& m = report_.main;
  m.handle = window;
  m.seen = true;
  if (!IsWindowVisible(window)) return;
  RECT r;
  if (!GetWindowRect(window, &r)) return;
  m.rect = r;
  if (options_.probeMain) ProbeMain(window);
  if (options_.readAccessible) ReadMain(window);
  // Activation again while the run processes its messages.
  if (options_.activateMain && PostMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0)) ++m.activationsSent;
  if (m.visibleSeen) return;
  m.visibleSeen = true;
  // A close request in the middle of the run: the run must go on.
  if (options_.closeMain) m.closeSentOnShow = PostMessageA(window, WM_CLOSE, 0, 0) != FALSE;
}

void BoxWatcher::ProbeMain(HWND window) {
  const DWORD now = GetTickCount();
  if (report_.main.probes > 0 && now - lastProbe_ < kProbeEveryMs) return;
  lastProbe_ = now;
  ++report_.main.probes;
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_BLOCK, kProbeTimeoutMs, &result) &&
      IsWindow(window) && !ProcessEnded())
    ++report_.main.probesUnanswered;
}

// While the bar moves only its value is read, at every look: a whole
// reading would miss its moves.
void BoxWatcher::ReadMain(HWND window) {
  MainWindowSeen& m = report_.main;
  const DWORD now = GetTickCount();
  const bool due = !read_ || now - lastRead_ >= kReadEveryMs;
  if (!bar_ && due) bar_ = FindByRole(window, kProgressBarRole);
  if (bar_) {
    const std::string value = ValueOf(*bar_);
    if (!value.empty() && (m.progressValues.empty() || m.progressValues.back() != value))
      m.progressValues.push_back(value);
    if (value != kFullBar) return;
  }
  if (!due) return;
  read_ = true;
  lastRead_ = now;
  for (const Spoken& s : ReadAloud(window))
    if (std::find(m.spoken.begin(), m.spoken.end(), s) == m.spoken.end()) m.spoken.push_back(s);
}

const Answer* BoxWatcher::NextAnswer(DialogSeen& seen) {
  if (nextAnswer_ < options_.answers.size()) return &options_.answers[nextAnswer_++];
  seen.planned = false;
  return &fallback_;
}

void BoxWatcher::TryToCloseMain(DialogSeen& seen) {
  const HWND main = report_.main.handle;
  if (!options_.closeMain || !main || !IsWindow(main)) return;
  PostMessageA(main, WM_CLOSE, 0, 0);
  seen.mainCloseSent = true;
  Sleep(kMainCloseMs);
  seen.mainAliveAfterClose = IsWindow(main) && IsWindowVisible(main) && !ProcessEnded();
}

void BoxWatcher::HandleBox(HWND box, const std::string& className) {
  handled_.insert(box);
  if (report_.dialogs.size() >= kMaxBoxes) return;
  Sleep(kSettleMs);
  DialogSeen seen;
  seen.className = className;
  seen.caption = TextOf(box);
  const std::vector<ChildWindow> children = ChildrenOf(box);
  seen.text = StaticText(children);
  seen.buttons = ButtonCaptions(children);
  if (options_.readAccessible) seen.spoken = ReadAloud(box);
  if (report_.dialogs.empty() && !options_.holdSignal.empty()) seen.held = Hold(seen);
  TryToCloseMain(seen);
  const Answer* answer = NextAnswer(seen);
  seen.answer = AnswerText(*answer);
  seen.answered = Apply(*answer, box, children);
  // A missing button is a failed case already; the run still ends soon.
  const bool applied = seen.answered || Apply(fallback_, box, children);
  seen.closed = applied && WaitGone(box);
  report_.dialogs.push_back(seen);
}

bool BoxWatcher::Hold(const DialogSeen& seen) {
  const std::string& signal = options_.holdSignal;
  const std::string part = signal + ".part", box = signal + ".box", go = signal + ".go";
  // Written aside and renamed, so the case never reads half a text.
  FILE* f = _wfopen(Wide(part).c_str(), L"wb");
  if (!f) return false;
  std::fwrite(seen.text.data(), 1, seen.text.size(), f);
  std::fclose(f);
  if (!MoveFileExW(Wide(part).c_str(), Wide(box).c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  for (DWORD waited = 0; waited < kHoldMs; waited += kPollMs) {
    if (GetFileAttributesW(Wide(go).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    if (ProcessEnded()) return false;
    Sleep(kPollMs);
  }
  return false;
}

bool BoxWatcher::WaitGone(HWND box) const {
  for (DWORD waited = 0; waited < kBoxGoneMs; waited += kPollMs) {
    if (!IsWindow(box) || !IsWindowVisible(box) || ProcessEnded()) return true;
    Sleep(kPollMs);
  }
  return false;
}

}  // namespace e2e
