// A stamped installer as Windows reads it: its version information through
// the version calls, its icon as the shell extracts it, its other resources
// through the resource calls, its checksum through imagehlp. The installers
// are made by make_stamped_installers.py with the host tree's builder.
#include <windows.h>
#include <imagehlp.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/gdi_handles.h"
#include "tests/resources/icon_pixels.h"

namespace kx {
namespace {

// KX_STAMPED_DIR is the folder the test build is given for the generated installers.
std::wstring Stamped(const wchar_t* name) { return std::wstring(KX_STAMPED_DIR) + L"/" + name; }

// The file's version information, read by the system.
class VersionInfo {
 public:
  // A zero size from GetFileVersionInfoSizeW, or a failed read, leaves data_ empty; every Query
  // then fails, so String answers "<no translation>" and Fixed answers an all-zero struct.
  explicit VersionInfo(const std::wstring& path) {
    DWORD ignored = 0;
    data_.resize(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    if (data_.empty() || !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data_.size()),
                                              data_.data()))
      data_.clear();
  }

  // Takes the first language and code-page pair from the Translation block and asks for the key
  // under "\StringFileInfo\<language><code page>", each as four hex digits; fewer than 4 bytes
  // means not even one pair is there.
  std::wstring String(const std::wstring& key) const {
    WORD* translation = nullptr;
    UINT length = 0;
    if (!Query(L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < 4)
      return L"<no translation>";
    wchar_t path[96];
    wsprintfW(path, L"\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], key.c_str());
    wchar_t* text = nullptr;
    if (!Query(path, reinterpret_cast<void**>(&text), &length))
      return L"<no " + key + L">";
    return text;
  }

  // The root block "\" is the fixed information; when it is absent or shorter than the struct, a
  // value-initialised struct comes back, so the signature check below fails instead of reading
  // garbage.
  VS_FIXEDFILEINFO Fixed() const {
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!Query(L"\\", reinterpret_cast<void**>(&info), &length) || length < sizeof *info) return {};
    return *info;
  }

 private:
  // VerQueryValueW needs a non-const buffer, hence the const_cast; the pointers it hands back
  // point into data_ and last only as long as this object.
  bool Query(const wchar_t* path, void** out, UINT* length) const {
    return !data_.empty() &&
           VerQueryValueW(const_cast<char*>(data_.data()), path, out, length) != 0;
  }
  // The whole version resource as the system returned it.
  std::vector<char> data_;
};

// A resource of the file, loaded as data.
std::string Resource(const std::wstring& path, LPCWSTR name, LPCWSTR type) {
  // Loaded only as data and image resources, so none of the file's code runs; unique_ptr calls
  // FreeLibrary on every return, and not at all for a null handle.
  const std::unique_ptr<std::remove_pointer_t<HMODULE>, decltype(&FreeLibrary)> module(
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE),
      &FreeLibrary);
  if (!module) return "<cannot load>";
  std::string bytes = "<none>";
  if (HRSRC found = FindResourceW(module.get(), name, type)) {
    const char* data = static_cast<const char*>(LockResource(LoadResource(module.get(), found)));
    if (data) bytes.assign(data, SizeofResource(module.get(), found));
  }
  return bytes;
}

TEST(StampedInstaller, WindowsReadsTheStampedVersionInformation) {
  const VersionInfo info(Stamped(L"stamped.exe"));
  EXPECT_EQ(info.String(L"ProductName"), L"Acme Tool");
  EXPECT_EQ(info.String(L"CompanyName"), L"Societ\u00e0 \u03a9\u03bc\u03ad\u03b3\u03b1");
  EXPECT_EQ(info.String(L"FileDescription"), L"Acme Tool Setup");
  EXPECT_EQ(info.String(L"FileVersion"), L"2.3.4.5");
  EXPECT_EQ(info.String(L"ProductVersion"), L"2.3.4.5");
  EXPECT_EQ(info.String(L"InternalName"), L"kxstub");
  const VS_FIXEDFILEINFO fixed = info.Fixed();
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed.dwFileVersionMS, 0x00020003u);
  EXPECT_EQ(fixed.dwFileVersionLS, 0x00040005u);
  EXPECT_EQ(fixed.dwProductVersionMS, 0x00020003u);
  EXPECT_EQ(fixed.dwProductVersionLS, 0x00040005u);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
}

// side × side pixels of one colour, in the shape IconPixels returns.
std::vector<COLORREF> All(COLORREF colour, int side) {
  return std::vector<COLORREF>(static_cast<size_t>(side * side), colour);
}

// The picture the system picks from the file's icon group for a size.
std::vector<COLORREF> PictureFor(const std::wstring& path, int side) {
  // Type 14 is the icon group directory; LookupIconIdFromDirectoryEx picks the entry the system
  // would use for side × side and returns its id, which is then loaded as a type 3 icon image and
  // turned into an icon with 0x00030000, the format version the call takes.
  const std::string group = Resource(path, L"MAINICON", MAKEINTRESOURCEW(14));
  const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<char*>(group.data())),
                                             TRUE, side, side, LR_DEFAULTCOLOR);
  std::string picture = Resource(path, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3));
  const OwnedIcon icon(CreateIconFromResourceEx(reinterpret_cast<PBYTE>(picture.data()),
                                                static_cast<DWORD>(picture.size()), TRUE,
                                                0x00030000, side, side, LR_DEFAULTCOLOR));
  return test::IconPixels(icon.get(), side);
}

TEST(StampedInstaller, TheShellShowsTheReleasesIcon) {
  const std::wstring path = Stamped(L"stamped.exe");
  HICON extracted = nullptr;
  // Index 0, large icon only: exactly one icon must come back.
  ASSERT_EQ(ExtractIconExW(path.c_str(), 0, &extracted, nullptr, 1), 1u);
  const OwnedIcon large(extracted);
  EXPECT_EQ(test::IconPixels(large.get(), 32), All(RGB(0, 255, 0), 32)) << "the icon the file shows";
  // Each size has its own colour (16 red, 32 green, 48 blue), so a wrong pick shows as the wrong
  // colour.
  EXPECT_EQ(PictureFor(path, 16), All(RGB(255, 0, 0), 16));
  EXPECT_EQ(PictureFor(path, 32), All(RGB(0, 255, 0), 32));
  EXPECT_EQ(PictureFor(path, 48), All(RGB(0, 0, 255), 48));
}

TEST(StampedInstaller, EveryOtherResourceIsTheStubsOwn) {
  const std::wstring stamped = Stamped(L"stamped.exe"), plain = Stamped(L"plain.exe");
  const struct {
    LPCWSTR name, type;
  } kept[] = {{MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)},  // the manifest
              {L"KXPICTURES", MAKEINTRESOURCEW(10)},
              {L"KXPICTURES200", MAKEINTRESOURCEW(10)},
              {L"TFMMAIN", MAKEINTRESOURCEW(10)},
              {L"TFRMMSGBOX", MAKEINTRESOURCEW(10)}};
  for (const auto& k : kept) {
    const std::string bytes = Resource(plain, k.name, k.type);
    EXPECT_GT(bytes.size(), 100u);
    EXPECT_EQ(Resource(stamped, k.name, k.type), bytes);
  }
}

TEST(StampedInstaller, ItsChecksumIsRightForTheWholeFile) {
  // MapFileAndCheckSumW gives both the checksum stored in the header and one computed over the
  // whole file; a nonzero computed value that matches shows the header was written for the final
  // bytes, in both stamping formats.
  for (const wchar_t* name : {L"stamped.exe", L"stamped-plain-format.exe"}) {
    DWORD inHeader = 0, computed = 0;
    ASSERT_EQ(MapFileAndCheckSumW(Stamped(name).c_str(), &inHeader, &computed),
              static_cast<DWORD>(CHECKSUM_SUCCESS));
    EXPECT_NE(computed, 0u);
    EXPECT_EQ(inHeader, computed) << name;
  }
}

}  // namespace
}  // namespace kx
