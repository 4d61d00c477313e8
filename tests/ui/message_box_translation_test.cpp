// The message box in a program named KX6Setup.exe with an Italian catalogue
// "KX6Setup" beside it: the build's text domain is empty, so that catalogue
// is the one the translator filled for the program's every text.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/box_run.h"

namespace kx {
namespace {

using box_test::BoxRun;
using box_test::CaptionsLeftToRight;
using box_test::Press;

struct TranslatedCase {
  const char* what;
  unsigned flags;
  std::vector<std::string> leftToRight;
  WPARAM key;  // an access key of the translated captions
  int expected;
};

std::ostream& operator<<(std::ostream& os, const TranslatedCase& c) { return os << c.what; }

class TranslatedBoxTest : public ::testing::TestWithParam<TranslatedCase> {};

TEST_P(TranslatedBoxTest, ButtonCaptionsFollowTheProgramsCatalogue) {
  const TranslatedCase& c = GetParam();
  BoxRun run(c.flags);
  std::vector<std::string> seen;
  const int result = run.Run([&](TfrmMsgBox& box) {
    seen = CaptionsLeftToRight(box);
    box_test::ExpectCaptionsFit(box, c.what);
    Press(WM_CHAR, c.key);
  });
  EXPECT_EQ(seen, c.leftToRight) << c.what;
  EXPECT_EQ(result, c.expected) << c.what;
  EXPECT_EQ(run.box().ModalResult(), mrOk) << c.what << ": no button took the key";
}

INSTANTIATE_TEST_SUITE_P(
    Table, TranslatedBoxTest,
    ::testing::Values(
        TranslatedCase{"ok", 0, {"&Va bene"}, 'v', IDOK},
        // "&Annulla" has no translation: it stays as stored.
        TranslatedCase{"yes/no/cancel", 3, {"&S\xEC", "N&o", "&Annulla"}, 'a', IDCANCEL},
        TranslatedCase{"yes/no, the translated key", 4, {"&S\xEC", "N&o"}, 'o', IDNO},
        TranslatedCase{"abort/retry/ignore, a long translation", 2, {"&Interrompi", "&Wiederholen", "&Ignora"},
                       'w', IDRETRY},
        TranslatedCase{"retry/cancel, a long translation", 5, {"&Wiederholen", "&Annulla"}, 'w', IDRETRY}));

}  // namespace
}  // namespace kx
