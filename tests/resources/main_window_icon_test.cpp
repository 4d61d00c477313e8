// The main window wears the program's icon: its class gives the caption's
// small icon and the taskbar's, as a person sees them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "framework/application.h"
#include "platform/file_io.h"
#include "tests/resources/icon_pixels.h"
#include "tests/support/case_name.h"
#include "ui/main_window.h"

namespace kx {
namespace {

// The window is made but never shown: its first activation would start an
// installation run of the test program itself.
class MainWindowIconTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const std::string dir = form->WorkDirectory();
    form.reset();
    RemoveEmptyDirectory(dir);
  }
  HICON ClassIcon(int index) const {
    return reinterpret_cast<HICON>(GetClassLongPtrA(form->Handle(), index));
  }
  TFormPtr<TfmMain> form = MakeForm<TfmMain>(nullptr);
};

struct IconCase {
  const char* name;
  int classIndex;  // GCLP_HICON or GCLP_HICONSM
  int metric;      // its size
};

std::ostream& operator<<(std::ostream& os, const IconCase& c) { return os << c.name; }

class MainWindowIcon : public MainWindowIconTest,
                       public ::testing::WithParamInterface<IconCase> {};

TEST_P(MainWindowIcon, IsTheProgramsIcon) {
  const HICON shown = ClassIcon(GetParam().classIndex);
  ASSERT_NE(shown, nullptr) << "the window class has no icon";
  const int side = GetSystemMetrics(GetParam().metric);
  const HICON own = static_cast<HICON>(
      LoadImageA(GetModuleHandleA(nullptr), "MAINICON", IMAGE_ICON, side, side, 0));
  ASSERT_NE(own, nullptr) << "the program has no MAINICON";
  EXPECT_EQ(test::IconPixels(shown, side), test::IconPixels(own, side));
  EXPECT_NE(test::IconPixels(shown, side),
            test::IconPixels(LoadIconA(nullptr, IDI_APPLICATION), side))
      << "the generic program icon";
  DestroyIcon(own);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MainWindowIcon,
    ::testing::Values(IconCase{"TaskbarAndAltTab", GCLP_HICON, SM_CXICON},
                      IconCase{"Caption", GCLP_HICONSM, SM_CXSMICON}),
    test::CaseName());

}  // namespace
}  // namespace kx
