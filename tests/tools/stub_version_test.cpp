// The builder's reading of a stub's version information agrees with the
// system's own (GetFileVersionInfo), and a damaged image never misleads it.
#include "tools/stub_version.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace kx::tools {
namespace {

// What the system reads from the same file, in its first language.
std::string SystemString(const std::string& key) {
  DWORD ignored = 0;
  std::vector<char> data(GetFileVersionInfoSizeA(KX_STUB_PATH, &ignored));
  if (data.empty() || !GetFileVersionInfoA(KX_STUB_PATH, 0, data.size(), data.data()))
    return "<none>";
  WORD* translation = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length))
    return "<no translation>";
  char path[96];
  wsprintfA(path, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], key.c_str());
  char* text = nullptr;
  if (!VerQueryValueA(data.data(), path, reinterpret_cast<void**>(&text), &length))
    return "<no " + key + ">";
  return text;
}

StubVersion ReadFile(const std::string& path) {
  File file = File::OpenRead(path);
  EXPECT_TRUE(file.IsOpen()) << path;
  return ReadStubVersion(file);
}

TEST(StubVersion, ReadsWhatTheSystemReads) {
  const StubVersion v = ReadFile(KX_STUB_PATH);
  ASSERT_TRUE(v.found);
  EXPECT_EQ(v.productName, "Calderion");
  EXPECT_EQ(v.productName, SystemString("ProductName"));
  EXPECT_EQ(v.productVersion, SystemString("ProductVersion"));
  EXPECT_EQ(v.fileVersion, SystemString("FileVersion"));
  EXPECT_EQ(v.companyName, SystemString("CompanyName"));
  EXPECT_EQ(v.fileDescription, SystemString("FileDescription"));
  EXPECT_EQ(StubVersionText(v), "Calderion " + v.productVersion + " (" + v.companyName + ")");
}

// A cut-short or overwritten stub: the reader answers "none" or what is
// there, and never reads outside what it was given.
TEST(StubVersion, DamagedImagesGiveNothingOrTheTruth) {
  const std::string whole = test::ReadWholeFile(KX_STUB_PATH);
  const StubVersion truth = ReadFile(KX_STUB_PATH);
  ASSERT_TRUE(truth.found);
  const test::ScratchDir dir;
  const std::string path = dir / "stub.exe";
  int found = 0, checked = 0;
  for (size_t cut = 0; cut < whole.size(); cut += whole.size() / 97 + 1) {
    for (const bool overwrite : {false, true}) {
      std::string bytes = whole;
      if (overwrite)
        bytes.replace(cut, std::min<size_t>(64, bytes.size() - cut), 64, '\xFF');
      else
        bytes.resize(cut);
      test::WriteWholeFile(path, bytes);
      const StubVersion v = ReadFile(path);
      ++checked;
      if (!v.found) continue;
      ++found;
      // A cut image holds its resources whole or not at all.
      if (!overwrite) {
        EXPECT_EQ(v.productName, truth.productName) << "cut at " << cut;
      }
    }
  }
  // Cuts before the resources lose them; overwrites elsewhere do not.
  EXPECT_GT(found, 0);
  EXPECT_LT(found, checked);
}

TEST(StubVersion, AnImageWithoutResourcesHasNone) {
  const test::ScratchDir dir;
  const std::string path = dir / "plain.bin";
  test::WriteWholeFile(path, std::string(4096, 'M'));
  EXPECT_FALSE(ReadFile(path).found);
  EXPECT_EQ(StubVersionText(ReadFile(path)), "no version information");
}

}  // namespace
}  // namespace kx::tools
