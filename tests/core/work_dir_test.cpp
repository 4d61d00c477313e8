// The run's work directory: in the temp folder, or below the folder
// "--workdir" names (made with its parents, relative to the starting folder,
// of any name); a folder that cannot be made reported with its own words
// and code; and the run that follows working there.
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "core/work_dir.h"
#include "platform/file_io.h"
#include "tests/core/fake_host.h"
#include "tests/support/installer_image.h"
#include "tests/support/test_support.h"

namespace kx {
namespace {

using test::ListTree;
using test::Pack;
using test::PeImage;
using test::ReadWholeFile;
using test::WriteWholeFile;

const char kOutsideAnsi[] = "\xe7\x94\xa8\xe6\x88\xb7 \xc3\xbc dir";  // "用户 ü dir"

// The temp folder the system names, for the length of a test.
class TempFolderSetting {
 public:
  explicit TempFolderSetting(const std::string& folder) : old_(Get()) { Set(folder.c_str()); }
  ~TempFolderSetting() { Set(old_.empty() ? nullptr : old_.c_str()); }

 private:
#ifdef _WIN32
  static constexpr const char* kName = "TMP";  // read first
  static std::string Get() {
    char value[4096];
    const DWORD n = GetEnvironmentVariableA(kName, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
  }
  static void Set(const char* value) { SetEnvironmentVariableA(kName, value); }
#else
  static constexpr const char* kName = "TMPDIR";
  static std::string Get() {
    const char* value = getenv(kName);
    return value ? value : "";
  }
  static void Set(const char* value) { value ? setenv(kName, value, 1) : unsetenv(kName); }
#endif
  std::string old_;
};

// Paths compare in the system's spelling: the host side writes "/".
std::string Spelled(const std::string& path) { return NativePath(path); }

bool IsWorkDirectoryIn(const std::string& dir, const std::string& folder) {
  const std::string d = Spelled(dir), f = Spelled(folder);
#ifdef _WIN32
  const std::regex name("KX[0-9A-F]{4}\\.tmp");
  const char delimiter = '\\';
#else
  const std::regex name("KX[0-9A-Za-z]{6}");
  const char delimiter = '/';
#endif
  if (d.size() <= f.size() + 1 || d.compare(0, f.size(), f) != 0 || d[f.size()] != delimiter) return false;
  return std::regex_match(d.substr(f.size() + 1), name);
}

// The Italian build's words, with the folder in its place.
std::string WorkFolderReport(const std::string& folder) {
  return "ERRORE | Impossibile creare la cartella " + folder +
         " indicata con --workdir o scrivere al suo interno. Indicare un'altra cartella.\r\n\r\n";
}

class WorkDirTest : public test::DriverRun {
 protected:
  void SetUp() override {
    test::DriverRun::SetUp();
    ASSERT_TRUE(CreateDirectories(temp_));
    startedIn_ = CurrentDir();
  }
  void TearDown() override { SetCurrentDir(startedIn_); }

  TWorkDirectory Make(const std::string& workFolder) {
    host_ = test::FakeHost();
    return MakeWorkDirectory(host_, workFolder);
  }

  std::string temp_ = root_ / "temp";
  TempFolderSetting tempSetting_{temp_};
  std::string startedIn_;
};

TEST_F(WorkDirTest, MadeBelowTheNamedFolderOfAnyNameWithItsParents) {
  ASSERT_TRUE(CreateDirectories(root_ / "exists"));
  WriteWholeFile(root_ / "exists\\own.txt", "the administrator's own file");
  ASSERT_TRUE(CreateDirectories(root_ / "start\\inner"));
  struct Row {
    std::string given;     // as on the command line
    std::string folder;    // where the work directory must be
    std::string startIn;   // the current directory; empty: the test's own
  };
  const Row rows[] = {
      {root_ / kOutsideAnsi + "\\deeper\\still", root_ / kOutsideAnsi + "\\deeper\\still", ""},
      {root_ / "exists", root_ / "exists", ""},
      {root_ / "trailing\\", root_ / "trailing", ""},
      {"rel dir\\work", root_ / "start\\inner\\rel dir\\work", root_ / "start\\inner"},
#ifdef _WIN32
      // The host side's AbsolutePath leaves ".." as it is.
      {"..\\up", root_ / "start\\up", root_ / "start\\inner"},
#endif
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.given);
    if (!r.startIn.empty()) {
      ASSERT_TRUE(SetCurrentDir(r.startIn));
    }
    const TWorkDirectory made = Make(r.given);
    SetCurrentDir(startedIn_);
    EXPECT_TRUE(IsWorkDirectoryIn(made.path, r.folder)) << made.path;
    EXPECT_TRUE(DirectoryExists(made.path));
    EXPECT_TRUE(ListDirectory(made.path).empty());
    EXPECT_EQ(host_.notes, std::vector<std::string>{"work directory: " + made.path});
    EXPECT_TRUE(host_.stops.empty());
  }
  EXPECT_EQ(ReadWholeFile(root_ / "exists\\own.txt"), "the administrator's own file");
  EXPECT_EQ(ListTree(temp_), "") << "the temp folder was used";
}

TEST_F(WorkDirTest, EachRunGetsANewDirectoryInTheSameFolder) {
  const std::string folder = root_ / "shared";
  const std::string first = Make(folder).path, second = Make(folder).path;
  EXPECT_TRUE(IsWorkDirectoryIn(first, folder)) << first;
  EXPECT_TRUE(IsWorkDirectoryIn(second, folder)) << second;
  EXPECT_NE(first, second);
}

// Nothing is made, the box names the folder with the system's reason, the
// log has the failure in words, and the outcome has its own exit code.
TEST_F(WorkDirTest, AFolderThatCannotBeMadeIsReportedWithItsOwnCode) {
  const std::string taken = root_ / "M\xc3\xa9nard";
  WriteWholeFile(taken, "a file where a folder should be");
  for (const std::string& folder : {taken + "\\below", taken}) {
    SCOPED_TRACE(folder);
    const TWorkDirectory made = Make(folder);
    EXPECT_EQ(made.path, "");
    EXPECT_EQ(made.failure, TOutcome::WorkFolderUnusable);
    EXPECT_EQ(ExitCodeOf(made.failure), 536870925u);
    ASSERT_EQ(host_.stops.size(), 1u);
    const std::string& box = host_.stops[0];
    const std::string headline = WorkFolderReport(folder);
    ASSERT_EQ(box.compare(0, headline.size(), headline), 0) << box;
    const std::string reason = box.substr(headline.size());
    EXPECT_GT(reason.size(), 3u) << "no reason: " << box;
    EXPECT_EQ(host_.notes, std::vector<std::string>{"failed: the --workdir folder cannot be made or written: "
                                                    "Cannot create the folder \"" + folder + "\". " + reason});
  }
  EXPECT_EQ(ReadWholeFile(taken), "a file where a folder should be");
  EXPECT_EQ(ListTree(root_.path()), "KX1F3.tmp\\\nM\xc3\xa9nard\ntemp\\\n") << "something was made";
}

TEST_F(WorkDirTest, WithoutTheSwitchTheTempFolderAsBefore) {
  const TWorkDirectory made = Make("");
  EXPECT_TRUE(IsWorkDirectoryIn(made.path, temp_)) << made.path;
  EXPECT_EQ(host_.notes, std::vector<std::string>{"work directory: " + made.path});

  WriteWholeFile(root_ / "blocked", "a file where a folder should be");
  TempFolderSetting blocked(root_ / "blocked\\Temp");
  const TWorkDirectory none = Make("");
  EXPECT_EQ(none.path, "");
  EXPECT_EQ(none.failure, TOutcome::TempFolderUnusable);
  ASSERT_EQ(host_.stops.size(), 1u);
  const std::string headline = "ERRORE | Si \xe8 verificato un'errore nell'accesso alla directory d'installazione."
                               "\r\n\r\nCannot create the temp folder \"" + root_ / "blocked\\Temp" + "\". ";
  EXPECT_EQ(host_.stops[0].compare(0, headline.size(), headline), 0) << host_.stops[0];
}

std::string Shipped() {
  return PeImage() + Pack("KX6.itz\n", "interface") +
         Pack("setup.stz\n", ReadWholeFile(test::FixturePath("setup.stz")));
}

// The run in a work directory below the named folder: the room asked for on
// that folder's volume, the files delivered there, setup.exe started there
// with the switch passed on; after the wait the work directory goes and the
// folder stays.
TEST_F(WorkDirTest, TheRunWorksBelowTheFolderAndLeavesItEmpty) {
  const std::string folder = root_ / kOutsideAnsi;
  const std::vector<std::string> args = {"--workdir=" + folder, "--wait"};
  const std::string work = Make(folder).path;
  ASSERT_FALSE(work.empty());
  host_.programExit = 3010;
  std::string delivered;
  host_.whileWaiting = [&] { delivered = ListTree(work); };
  TRunSettings s{program_, args, work, false};
  s.wait = true;
  RunWith(Shipped(), s);
  EXPECT_EQ(exitCode_, 3010u);
  EXPECT_EQ(host_.volumeAskedFor, std::vector<std::string>{work + " holding 0"});
  EXPECT_EQ(delivered, "KX6.itz\nsetup.exe\nversion.txt\n");
  EXPECT_EQ(host_.started, std::vector<std::string>{work + "\\setup.exe | /p 708,-40 \"--workdir=" + folder +
                                                    "\" \"--wait\" | " + work});
  EXPECT_FALSE(DirectoryExists(work));
  EXPECT_TRUE(DirectoryExists(folder));
  EXPECT_EQ(ListTree(folder), "");
  EXPECT_EQ(ListTree(temp_), "");
}

// Too little room on the folder's volume: said with that volume, and the
// work directory goes with the failure.
TEST_F(WorkDirTest, TheRoomIsTheFoldersVolumes) {
  const std::string folder = root_ / "small disk";
  const std::string work = Make(folder).path;
  ASSERT_FALSE(work.empty());
  host_.volume = {"D:\\", 10};
  TRunSettings s{program_, {"--workdir=" + folder}, work, false};
  RunWith(Shipped(), s);
  EXPECT_EQ(exitCode_, 536870915u);
  ASSERT_EQ(host_.stops.size(), 1u);
  EXPECT_EQ(host_.stops[0].rfind("ERRORE | Spazio su disco insufficiente su D:\\: ", 0), 0u) << host_.stops[0];
  EXPECT_FALSE(DirectoryExists(work));
  EXPECT_EQ(ListTree(folder), "");
  EXPECT_TRUE(host_.started.empty());
}

}  // namespace
}  // namespace kx
