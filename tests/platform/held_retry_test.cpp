// Another program's brief hold on a file: each retried operation against a
// system that refuses it a given number of times, then against real holds.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "platform/file_calls_win32.h"
#include "platform/file_io.h"
#include "platform/held_retry.h"
#include "platform/truncate_file.h"
#include "platform/wide_path_win32.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ReadWholeFile;
using test::ScratchDir;
using test::WriteWholeFile;

// --- a system that refuses ---------------------------------------------------

// Every call through the file layer's table counts; the first `refusals`
// fail with `error` before the real system answers.
struct Refusals {
  // Refusals still to give: each refused call lowers it by one, and once it reaches zero every
  // call passes through to the real system. With left = 3, the first three calls fail and the
  // fourth answers truly.
  static inline int left = 0;
  static inline DWORD error = ERROR_SHARING_VIOLATION;
  // Every call through the table since the last Refuse(), refused or not. The tests use it to
  // count how many times the layer tried.
  static inline int calls = 0;

  // Returns true when this call is to fail, leaving `error` as the thread's last error. The caller
  // then sees it through GetLastError as if the system had refused.
  static bool Refuse() {
    ++calls;
    if (left == 0) return false;
    --left;
    SetLastError(error);
    return true;
  }
  // A refused open gives INVALID_HANDLE_VALUE, as a failed CreateFileW does. Otherwise every
  // argument goes to the real call unchanged.
  static HANDLE WINAPI CreateFile(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES sa,
                                  DWORD disposition, DWORD flags, HANDLE model) {
    if (Refuse()) return INVALID_HANDLE_VALUE;
    return ::CreateFileW(name, access, share, sa, disposition, flags, model);
  }
  // The BOOL calls fail with FALSE and keep the error Refuse() set, so the layer reads the same
  // error it would get from the system.
  static BOOL WINAPI DeleteFile(LPCWSTR name) { return Refuse() ? FALSE : ::DeleteFileW(name); }
  static BOOL WINAPI RemoveDirectory(LPCWSTR name) {
    return Refuse() ? FALSE : ::RemoveDirectoryW(name);
  }
  static BOOL WINAPI CreateDirectory(LPCWSTR name, LPSECURITY_ATTRIBUTES sa) {
    return Refuse() ? FALSE : ::CreateDirectoryW(name, sa);
  }
  static BOOL WINAPI CopyFile(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
    return Refuse() ? FALSE : ::CopyFileW(from, to, failIfExists);
  }
};

// Every pause the file layer asks for, without waiting; `onPause` may act.
struct Pauses {
  // Each requested pause in milliseconds, in the order asked for. It is cleared by Refuse() so
  // that each check sees only its own pauses.
  static inline std::vector<uint32_t> taken;
  static inline std::function<void()> onPause;
  // Stands in for the wait itself. `onPause` runs after the pause is recorded, so inside it
  // `taken.size()` already counts this pause.
  static void Record(uint32_t ms) {
    taken.push_back(ms);
    if (onPause) onPause();
  }
};

class HeldRetryTest : public ::testing::Test {
 protected:
  // The statics outlive a single test, so each test starts by installing the refusing table and
  // the recording hook and then clearing every counter with Refuse(0, ...).
  void SetUp() override {
    saved_ = SystemFileCalls();
    SystemFileCalls() = {&Refusals::CreateFile, &Refusals::DeleteFile, &Refusals::RemoveDirectory,
                         &Refusals::CreateDirectory, &Refusals::CopyFile};
    SetPauseHook(&Pauses::Record);
    Refuse(0, ERROR_SHARING_VIOLATION);
  }
  // Puts the real table back and drops both hooks. Without this, later tests would run against
  // refusals, and `onPause` would keep references to locals that no longer exist.
  void TearDown() override {
    SystemFileCalls() = saved_;
    SetPauseHook(nullptr);
    Pauses::onPause = nullptr;
  }
  // Sets how many refusals come, and with what error, and zeroes `calls` and `taken`. Tests call
  // Refuse(0) before an operation's setup so the setup is neither refused nor counted.
  static void Refuse(int times, DWORD error) {
    Refusals::left = times;
    Refusals::error = error;
    Refusals::calls = 0;
    Pauses::taken.clear();
  }

  // The system's own table, saved before the swap. TearDown restores it, and the real-hold test
  // puts it back early.
  FileCalls saved_;
  ScratchDir dir_;
};

// One retried operation: what stands before it, the call, and what must
// stand after it when it succeeded.
struct Operation {
  const char* what;
  std::function<void(const std::string& dir)> before;
  std::function<bool(const std::string& dir)> run;
  std::function<bool(const std::string& dir)> done;
};

std::string At(const std::string& dir, const char* name) { return dir + "\\" + name; }

// True only when the open, the write and the close all succeed, so a failure while flushing at the
// close counts too. The "replace a file" row shows it overwrites what stood there.
bool CreateWith(const std::string& path, const std::string& text) {
  File f = File::Create(path);
  return f.IsOpen() && f.Write(text.data(), static_cast<int32_t>(text.size())) && f.Close();
}

// Built once and shared by three tests. `before` prepares the directory, `run` is the retried
// call, and `done` checks its effect after a success.
const std::vector<Operation>& Operations() {
  static const std::vector<Operation> ops = {
      {"delete a file", [](auto& d) { WriteWholeFile(At(d, "f"), "x"); },
       [](auto& d) { return RemoveFile(At(d, "f")); }, [](auto& d) { return !FileExists(At(d, "f")); }},
      {"create a new file", [](auto&) {}, [](auto& d) { return CreateWith(At(d, "f"), "new"); },
       [](auto& d) { return ReadWholeFile(At(d, "f")) == "new"; }},
      {"replace a file", [](auto& d) { WriteWholeFile(At(d, "f"), "old text"); },
       [](auto& d) { return CreateWith(At(d, "f"), "new"); },
       [](auto& d) { return ReadWholeFile(At(d, "f")) == "new"; }},
      {"remove a directory", [](auto& d) { CreateDirectories(At(d, "sub")); },
       [](auto& d) { return RemoveEmptyDirectory(At(d, "sub")); },
       [](auto& d) { return !DirectoryExists(At(d, "sub")); }},
      {"create a directory", [](auto&) {}, [](auto& d) { return CreateDirectories(At(d, "sub")); },
       [](auto& d) { return DirectoryExists(At(d, "sub")); }},
      {"copy onto a file",
       [](auto& d) {
         WriteWholeFile(At(d, "from"), "copied");
         WriteWholeFile(At(d, "f"), "old");
       },
       [](auto& d) { return CopyFileReplacing(At(d, "from"), At(d, "f")); },
       [](auto& d) { return ReadWholeFile(At(d, "f")) == "copied"; }},
      {"cut a file", [](auto& d) { WriteWholeFile(At(d, "f"), "0123456789"); },
       [](auto& d) { return TruncateFile(At(d, "f"), 4); },
       [](auto& d) { return ReadWholeFile(At(d, "f")) == "0123"; }},
  };
  return ops;
}

// 5, 10 and 20 ms, then 249 pauses of 40 ms: 9,995 ms in 252 pauses, the
// most that stay within 10 s.
constexpr size_t kPausesInTheBound = 252;
// 5 + 10 + 20 = 35, and 249 × 40 = 9,960, for 9,995 in all. One more pause of 40 would make
// 10,035, past 10 s.
constexpr uint32_t kPausedInTheBound = 9995;

TEST_F(HeldRetryTest, SucceedsWhenTheHoldEndsWithinTheBound) {
  for (const Operation& op : Operations()) {
    // 252 is the largest number of refusals that still fits the bound. Each refusal is followed by
    // exactly one pause before the next try, so the pause count equals the refusals.
    for (const int refusals : {0, 1, 3, 5, 252}) {
      SCOPED_TRACE(std::string(op.what) + ", refused " + std::to_string(refusals) + " times");
      ScratchDir dir;
      Refuse(0, ERROR_SHARING_VIOLATION);
      op.before(dir.path());
      Refuse(refusals, ERROR_SHARING_VIOLATION);
      EXPECT_TRUE(op.run(dir.path())) << LastErrorText();
      EXPECT_TRUE(op.done(dir.path()));
      ASSERT_EQ(Pauses::taken.size(), static_cast<size_t>(refusals));
      // Each pause doubles from 5 ms until it holds at 40 ms.
      const std::vector<uint32_t> first = {5, 10, 20, 40, 40};
      for (size_t i = 0; i < Pauses::taken.size(); ++i)
        EXPECT_EQ(Pauses::taken[i], i < first.size() ? first[i] : 40u) << "pause " << i;
    }
  }
}

TEST_F(HeldRetryTest, FailsWithTheSharingViolationWhenTheBoundRunsOut) {
  for (const Operation& op : Operations()) {
    SCOPED_TRACE(op.what);
    ScratchDir dir;
    Refuse(0, ERROR_SHARING_VIOLATION);
    op.before(dir.path());
    // Far more refusals than the bound allows, so the layer gives up. That makes 253 calls: a
    // first try and one more after each of the 252 pauses.
    Refuse(100000, ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(op.run(dir.path()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(LastErrorText(), "Sharing violation.");  // Wine's text for it
    EXPECT_EQ(Pauses::taken.size(), kPausesInTheBound);
    EXPECT_EQ(std::accumulate(Pauses::taken.begin(), Pauses::taken.end(), 0u), kPausedInTheBound);
    EXPECT_EQ(static_cast<size_t>(Refusals::calls), kPausesInTheBound + 1) << "one call per pause";
  }
}

TEST_F(HeldRetryTest, OtherErrorsAreFinalAtOnce) {
  for (const Operation& op : Operations()) {
    for (const DWORD error : {ERROR_PATH_NOT_FOUND, ERROR_DISK_FULL, ERROR_WRITE_PROTECT,
                              ERROR_LOCK_VIOLATION, ERROR_INVALID_NAME}) {
      SCOPED_TRACE(std::string(op.what) + ", error " + std::to_string(error));
      ScratchDir dir;
      // Any error but a sharing violation (a lock violation included) ends the operation after its
      // one call, with no pause.
      Refuse(0, error);
      op.before(dir.path());
      Refuse(1, error);
      EXPECT_FALSE(op.run(dir.path()));
      EXPECT_EQ(GetLastError(), error);
      EXPECT_EQ(Refusals::calls, 1);
      EXPECT_TRUE(Pauses::taken.empty());
    }
  }
}

// The system answers a copy onto the same file with a sharing violation that
// no wait mends: such a copy fails at once, whatever names it takes.
TEST_F(HeldRetryTest, ACopyOntoItselfIsNotWaitedFor) {
  CreateDirectories(dir_ / "sub");
  WriteWholeFile(dir_ / "sub\\f", "whole");
  // The same file named three ways: as it stands, through a "." component, and in upper case. The
  // check must see that the two paths are one file, not merely compare strings.
  for (const std::string& other : {dir_ / "sub\\f", dir_ / "sub\\.\\f", dir_ / "SUB\\F"}) {
    SCOPED_TRACE(other);
    Refuse(0, ERROR_SHARING_VIOLATION);
    EXPECT_FALSE(CopyFileReplacing(dir_ / "sub\\f", other));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Refusals::calls, 0);  // no copy was asked for
    EXPECT_TRUE(Pauses::taken.empty());
    EXPECT_EQ(ReadWholeFile(dir_ / "sub\\f"), "whole");
  }
}

// Access denied is a hold while something stands at the name that may be
// going away (a file whose deletion is pending); a read-only file, a
// directory where a file is meant, or nothing at all are lasting.
TEST_F(HeldRetryTest, AccessDeniedIsRetriedOnlyWhileItCanEnd) {
  {
    SCOPED_TRACE("a plain file stands there");
    WriteWholeFile(dir_ / "f", "x");
    // Something stands at the name, so access denied is treated as a hold: four refusals, four
    // pauses, then the delete succeeds.
    Refuse(4, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(RemoveFile(dir_ / "f"));
    EXPECT_EQ(Pauses::taken.size(), 4u);
  }
  {
    SCOPED_TRACE("a read-only file");
    Refuse(0, ERROR_ACCESS_DENIED);
    WriteWholeFile(dir_ / "ro", "x");
    const WideString ro = WideText(dir_ / "ro");
    // The read-only attribute is what makes the denial lasting. It is cleared again afterwards so
    // that the scratch directory can be removed.
    ASSERT_TRUE(SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY));
    Refuse(100000, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(RemoveFile(dir_ / "ro"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Refusals::calls, 1);
    EXPECT_TRUE(Pauses::taken.empty());
    SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  {
    SCOPED_TRACE("a directory where a file is meant");
    Refuse(0, ERROR_ACCESS_DENIED);
    ASSERT_TRUE(CreateDirectories(dir_ / "d"));
    Refuse(100000, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(File::Create(dir_ / "d").IsOpen());
    EXPECT_EQ(Refusals::calls, 1);
    EXPECT_TRUE(Pauses::taken.empty());
  }
  {
    SCOPED_TRACE("nothing at the name");
    // Nothing stands at "none", so the denial cannot be a pending deletion, and no pause is taken.
    Refuse(100000, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(CreateDirectories(dir_ / "none"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Refusals::calls, 2) << "once more at once, in case it just went";
    EXPECT_TRUE(Pauses::taken.empty());
  }
}

// --- real holds ---------------------------------------------------------------

struct OwnedHandle {
  // Close() can be called twice. The destructor releases the handle when an ASSERT leaves the test
  // early.
  HANDLE h = INVALID_HANDLE_VALUE;
  void Close() {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    h = INVALID_HANDLE_VALUE;
  }
  ~OwnedHandle() { Close(); }
};

// Another program's handle, as a virus scanner opens a new file: reading,
// sharing reads and writes, not deletion (or, `shareWrite` false, not writes
// either). The system itself refuses; the hold ends at the second pause.
TEST_F(HeldRetryTest, WaitsOutARealHoldOfTheSystem) {
  // The real table again, so the refusals come from the system. The hook still records the pauses
  // without waiting.
  SystemFileCalls() = saved_;
  struct Row {
    const char* what;
    const char* held;
    bool directory;
    bool shareWrite;
    std::function<bool(const std::string&)> run;
  };
  const Row rows[] = {
      {"delete", "f", false, true, [](auto& d) { return RemoveFile(At(d, "f")); }},
      {"replace", "f", false, false, [](auto& d) { return CreateWith(At(d, "f"), "new"); }},
      {"copy onto", "f", false, false,
       [](auto& d) { return CopyFileReplacing(At(d, "from"), At(d, "f")); }},
      {"remove a directory", "sub", true, true, [](auto& d) { return RemoveEmptyDirectory(At(d, "sub")); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScratchDir dir;
    // Written for every row, though only "copy onto" reads it.
    WriteWholeFile(dir / "from", "copied");
    if (r.directory) {
      ASSERT_TRUE(CreateDirectories(dir / r.held));
    } else {
      WriteWholeFile(dir / r.held, "old");
    }
    OwnedHandle hold;
    // Without FILE_SHARE_DELETE, a delete or a directory removal is refused. The rows that leave
    // out FILE_SHARE_WRITE also refuse opening the file for writing. FILE_FLAG_BACKUP_SEMANTICS is
    // what lets CreateFileW open a directory.
    hold.h = CreateFileW(WideText(dir / r.held).c_str(), GENERIC_READ,
                         FILE_SHARE_READ | (r.shareWrite ? FILE_SHARE_WRITE : 0), nullptr,
                         OPEN_EXISTING, r.directory ? FILE_FLAG_BACKUP_SEMANTICS : 0, nullptr);
    ASSERT_NE(hold.h, INVALID_HANDLE_VALUE);
    Pauses::taken.clear();
    // Closes the hold while the second pause is being recorded, so the third try finds the file
    // free. Exactly two pauses are expected.
    Pauses::onPause = [&] {
      if (Pauses::taken.size() == 2) hold.Close();
    };
    EXPECT_TRUE(r.run(dir.path())) << LastErrorText();
    EXPECT_EQ(Pauses::taken.size(), 2u) << "the system refused until the hold ended";
    // Cleared before `hold` goes out of scope, since the lambda captures it by reference.
    Pauses::onPause = nullptr;
  }
}

}  // namespace
}  // namespace kx
