// What Windows reads from the built installer stub before it runs it: the
// application manifest, the version information and the icon, read through
// the system's own resource and version calls.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/gdi_handles.h"
#include "tests/resources/icon_pixels.h"
#include "tests/support/case_name.h"

namespace kx {
namespace {

// The stub as a data file: its resources without running any of its code.
class StubModule {
 public:
  StubModule()
      : module_(LoadLibraryExA(KX_STUB_PATH, nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~StubModule() {
    if (module_) FreeLibrary(module_);
  }
  StubModule(const StubModule&) = delete;
  StubModule& operator=(const StubModule&) = delete;

  HMODULE get() const { return module_; }

  // The bytes of one resource; empty when it is not there.
  std::string Resource(LPCSTR name, LPCSTR type) const {
    HRSRC found = FindResourceA(module_, name, type);
    if (!found) return "";
    HGLOBAL loaded = LoadResource(module_, found);
    const char* bytes = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
    return bytes ? std::string(bytes, SizeofResource(module_, found)) : "";
  }

 private:
  HMODULE module_;
};

// --- the application manifest ------------------------------------------

std::string Manifest() {
  const StubModule stub;
  EXPECT_NE(stub.get(), nullptr) << "cannot open " << KX_STUB_PATH;
  return stub.Resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
}

struct ManifestCase {
  const char* name;
  const char* text;  // must stand in the manifest exactly so
};

std::ostream& operator<<(std::ostream& os, const ManifestCase& c) { return os << c.name; }

class StubManifest : public testing::TestWithParam<ManifestCase> {};

TEST_P(StubManifest, SaysIt) {
  const std::string manifest = Manifest();
  ASSERT_FALSE(manifest.empty()) << "no manifest resource (type 24, id 1)";
  EXPECT_NE(manifest.find(GetParam().text), std::string::npos) << manifest;
}

INSTANTIATE_TEST_SUITE_P(
    Entries, StubManifest,
    testing::Values(
        // No installer-detection prompt: the program writes under the user's
        // temp folder only.
        ManifestCase{"RunsAsInvoker", "<requestedExecutionLevel level=\"asInvoker\""},
        ManifestCase{"SupportsVista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"},
        ManifestCase{"SupportsWindows7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"},
        ManifestCase{"SupportsWindows8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"},
        ManifestCase{"SupportsWindows81", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"},
        ManifestCase{"SupportsWindows10And11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"},
        // The program draws for the screen's dpi: per monitor (v2) on
        // systems that know it, the system's dpi on those before.
        ManifestCase{"IsPerMonitorAwareV2",
                     "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/"
                     "WindowsSettings\">PerMonitorV2, System</dpiAwareness>"},
        ManifestCase{"IsSystemAwareOnOlderSystems",
                     "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/"
                     "WindowsSettings\">true</dpiAware>"}),
    test::CaseName());

TEST(StubManifestChoices, KeepsTheClassicCommonControlsAndNoGdiScaling) {
  const std::string manifest = Manifest();
  ASSERT_FALSE(manifest.empty());
  // The skin paints over the classic controls; visual styles are not asked for.
  EXPECT_EQ(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  // The skin's one-pixel lines are drawn at the screen's pixels already.
  EXPECT_EQ(manifest.find("gdiScaling"), std::string::npos);
  EXPECT_EQ(manifest.find("requireAdministrator"), std::string::npos);
  EXPECT_EQ(manifest.find("highestAvailable"), std::string::npos);
}

// --- the version information -------------------------------------------

class VersionInfo {
 public:
  VersionInfo() {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(KX_STUB_PATH, &ignored);
    data_.resize(size);
    if (size == 0 || !GetFileVersionInfoA(KX_STUB_PATH, 0, size, data_.data())) data_.clear();
  }
  bool found() const { return !data_.empty(); }

  // The string of `key` in the first language the file names.
  std::string String(const std::string& key) const {
    const WORD* translation = nullptr;
    UINT length = 0;
    if (!Query("\\VarFileInfo\\Translation", reinterpret_cast<const void**>(&translation),
               &length) ||
        length < 4)
      return "<no translation>";
    char path[96];
    wsprintfA(path, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1],
              key.c_str());
    const char* text = nullptr;
    if (!Query(path, reinterpret_cast<const void**>(&text), &length)) return "<no " + key + ">";
    return std::string(text);
  }

  VS_FIXEDFILEINFO Fixed() const {
    const VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!Query("\\", reinterpret_cast<const void**>(&info), &length) || length < sizeof *info)
      return {};
    return *info;
  }

 private:
  bool Query(const char* path, const void** out, UINT* length) const {
    return VerQueryValueA(data_.data(), path, const_cast<void**>(out), length) != 0;
  }
  std::vector<char> data_;
};

std::string DottedVersion(DWORD ms, DWORD ls) {
  return std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." +
         std::to_string(HIWORD(ls)) + "." + std::to_string(LOWORD(ls));
}

TEST(StubVersionInfo, NamesTheProductItsMakerAndOneVersion) {
  const VersionInfo info;
  ASSERT_TRUE(info.found()) << "no version information in " << KX_STUB_PATH;
  EXPECT_EQ(info.String("ProductName"), "Calderion");
  EXPECT_EQ(info.String("FileDescription"), "Calderion 6 Setup");
  EXPECT_EQ(info.String("CompanyName"), "Norvelcast");
  const VS_FIXEDFILEINFO fixed = info.Fixed();
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
  // The texts and the numbers come from one place, so they agree.
  EXPECT_EQ(info.String("FileVersion"), DottedVersion(fixed.dwFileVersionMS, fixed.dwFileVersionLS));
  EXPECT_EQ(info.String("ProductVersion"),
            DottedVersion(fixed.dwProductVersionMS, fixed.dwProductVersionLS));
  EXPECT_EQ(HIWORD(fixed.dwProductVersionMS), 6u) << "the edition is KX6";
}

// --- the icon ------------------------------------------------------------

#pragma pack(push, 2)
struct GroupIconEntry {  // one picture of an icon group, as stored
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

std::vector<GroupIconEntry> IconGroup(const StubModule& stub, LPCSTR name) {
  const std::string group = stub.Resource(name, RT_GROUP_ICON);
  std::vector<GroupIconEntry> entries;
  if (group.size() < 6) return entries;
  const WORD count = *reinterpret_cast<const WORD*>(group.data() + 4);
  for (WORD i = 0; i < count && 6 + (i + 1) * sizeof(GroupIconEntry) <= group.size(); ++i)
    entries.push_back(*reinterpret_cast<const GroupIconEntry*>(group.data() + 6 +
                                                               i * sizeof(GroupIconEntry)));
  return entries;
}

BOOL CALLBACK KeepFirstName(HMODULE, LPCSTR, LPSTR name, LONG_PTR found) {
  auto* first = reinterpret_cast<std::string*>(found);
  *first = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(name)) : name;
  return FALSE;
}

struct IconDestroyer {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

// An icon of the group entry's picture, at its size.
OwnedIcon IconFromEntry(const StubModule& stub, const GroupIconEntry& e) {
  const int side = e.width == 0 ? 256 : e.width;  // 0 stands for 256
  const std::string image = stub.Resource(MAKEINTRESOURCEA(e.id), RT_ICON);
  return OwnedIcon(CreateIconFromResourceEx(
      reinterpret_cast<PBYTE>(const_cast<char*>(image.data())), static_cast<DWORD>(image.size()),
      TRUE, 0x00030000, side, side, LR_DEFAULTCOLOR));
}

TEST(StubIcon, HoldsTheFiveSizesAsTheFilesFirstIcon) {
  const StubModule stub;
  ASSERT_NE(stub.get(), nullptr);
  // Explorer shows the first icon group of a file.
  std::string first;
  EnumResourceNamesA(stub.get(), RT_GROUP_ICON, KeepFirstName, reinterpret_cast<LONG_PTR>(&first));
  ASSERT_EQ(first, "MAINICON");

  std::set<int> sizes;
  for (const GroupIconEntry& e : IconGroup(stub, "MAINICON")) {
    const int side = e.width == 0 ? 256 : e.width;
    EXPECT_EQ(e.width, e.height);
    EXPECT_EQ(e.bitCount, 32) << side << " px: an alpha channel for smooth edges";
    sizes.insert(side);
    // Each picture is one the system can make an icon of, at its size.
    ASSERT_EQ(stub.Resource(MAKEINTRESOURCEA(e.id), RT_ICON).size(), e.bytes) << side << " px";
    const OwnedIcon icon = IconFromEntry(stub, e);
    ASSERT_NE(icon, nullptr) << side << " px";
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.get(), &info));
    const OwnedBitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bm{};
    GetObjectA(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, side);
    EXPECT_EQ(bm.bmHeight, side);
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 24, 32, 48, 256}));
}

// The picture of `side` pixels from the stub's icon group.
OwnedIcon IconFromGroup(const StubModule& stub, int side) {
  for (const GroupIconEntry& e : IconGroup(stub, "MAINICON"))
    if ((e.width == 0 ? 256 : e.width) == side) return IconFromEntry(stub, e);
  return nullptr;
}

TEST(StubIcon, IsTheIconTheFileShows) {
  const StubModule stub;
  ASSERT_EQ(ExtractIconExA(KX_STUB_PATH, -1, nullptr, nullptr, 0), 1u) << "icon groups in the file";
  HICON large = nullptr, small = nullptr;
  const UINT extracted = ExtractIconExA(KX_STUB_PATH, 0, &large, &small, 1);
  const OwnedIcon ownedLarge(large), ownedSmall(small);
  ASSERT_EQ(extracted, 2u);
  const int side = GetSystemMetrics(SM_CXICON);
  const OwnedIcon own = IconFromGroup(stub, side);
  ASSERT_NE(own, nullptr) << "no " << side << "-pixel picture";
  const std::vector<COLORREF> shown = test::IconPixels(large, side);
  EXPECT_EQ(shown, test::IconPixels(own.get(), side));
  // Not the generic program icon the system shows for a file without one.
  EXPECT_NE(shown, test::IconPixels(LoadIconA(nullptr, IDI_APPLICATION), side));
}

}  // namespace
}  // namespace kx
