#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/switches.h"

namespace kx {
namespace {

TEST(SwitchesTest, EachSwitchIsAWholeArgumentInItsOwnCase) {
  struct Row {
    std::vector<std::string> args;
    bool noDelete, debug, wait, quiet;
    const char* log;
  };
  const Row rows[] = {
      {{}, false, false, false, false, ""},
      {{"--wait"}, false, false, true, false, ""},
      {{"--quiet"}, false, false, false, true, ""},
      {{"--nodelete", "--debug"}, true, true, false, false, ""},
      {{"--quiet", "--wait", "--log=setup.log", "--nodelete"}, true, false, true, true, "setup.log"},
      // Look-alikes switch nothing.
      {{"--WAIT", "--wait=1", "-wait", "/wait", " --wait"}, false, false, false, false, ""},
      {{"--Quiet", "--quiet ", "--silent", "/q"}, false, false, false, false, ""},
      {{"--log", "--LOG=x.log", "--logfile=x.log", "-log=x.log"}, false, false, false, false, ""},
      // The file is everything after "=", blanks, equals signs and all.
      {{"--log=C:\\Setup logs\\a=b.log"}, false, false, false, false, "C:\\Setup logs\\a=b.log"},
      {{"--log=\xd0\xb6\xd1\x83\xd1\x80\xd0\xbd\xd0\xb0\xd0\xbb.log"}, false, false, false, false,
       "\xd0\xb6\xd1\x83\xd1\x80\xd0\xbd\xd0\xb0\xd0\xbb.log"},
      // An empty name is no log; the first name given counts.
      {{"--log="}, false, false, false, false, ""},
      {{"--log=", "--log=second.log", "--log=third.log"}, false, false, false, false, "second.log"},
  };
  for (const Row& r : rows) {
    const TSwitches s = ParseSwitches(r.args);
    const std::string what = r.args.empty() ? "(none)" : r.args[0];
    EXPECT_EQ(s.noDelete, r.noDelete) << what;
    EXPECT_EQ(s.debug, r.debug) << what;
    EXPECT_EQ(s.wait, r.wait) << what;
    EXPECT_EQ(s.quiet, r.quiet) << what;
    EXPECT_EQ(s.logFile, r.log) << what;
  }
}

// The folder is everything after "=", as given: a relative one is taken
// from the starting folder later, when the work directory is made.
TEST(SwitchesTest, TheFirstWorkdirThatNamesAFolderCounts) {
  struct Row {
    std::vector<std::string> args;
    const char* folder;
  };
  const Row rows[] = {
      {{}, ""},
      {{"--workdir=D:\\Setup work\\a=b"}, "D:\\Setup work\\a=b"},
      {{"--workdir=..\\work"}, "..\\work"},
      {{"--workdir=\xe7\x94\xa8\xe6\x88\xb7 \xc3\xbc dir"}, "\xe7\x94\xa8\xe6\x88\xb7 \xc3\xbc dir"},
      {{"--workdir=", "--workdir=first", "--workdir=second"}, "first"},
      // Look-alikes name nothing.
      {{"--workdir", "--WORKDIR=x", "--work-dir=x", "--workdir x", "-workdir=x", "/workdir=x", " --workdir=x"},
       ""},
      // Beside the other switches, each keeps its own.
      {{"--log=--workdir=x", "--workdir=--log=y"}, "--log=y"},
  };
  for (const Row& r : rows) {
    const TSwitches s = ParseSwitches(r.args);
    const std::string what = r.args.empty() ? "(none)" : r.args[0];
    EXPECT_EQ(s.workFolder, r.folder) << what;
    EXPECT_FALSE(s.noDelete || s.debug || s.wait || s.quiet) << what;
  }
  EXPECT_EQ(ParseSwitches({"--log=--workdir=x", "--workdir=--log=y"}).logFile, "--workdir=x");
}

}  // namespace
}  // namespace kx
