/*
 * Checks SkinKindOfClass, which maps a window class name to a skin kind. Only names listed
 * verbatim match: case changes, prefixes, extensions and the empty name all give None. Names are
 * cut to 31 characters before comparing.
 */
#include <gtest/gtest.h>

#include "skin/skin_class_table.h"

namespace kx {
namespace {

// Button differs from BUTTON only in case, and TButto and TButtonX are one character off, so these
// rows pin the comparison as exact.
TEST(SkinClassTableTest, MatchesClassNamesExactlyAndCaseSensitively) {
  const std::pair<const char*, TSkinKind> rows[] = {
      {"BUTTON", TSkinKind::Button},          {"TButton", TSkinKind::Button},
      {"ThunderRT6CommandButton", TSkinKind::Button}, {"TCheckBox", TSkinKind::Button},
      {"ThunderOptionButton", TSkinKind::Button}, {"TRadioButton", TSkinKind::Button},
      {"TComboBox", TSkinKind::Combo},        {"ThunderRT6ComboBox", TSkinKind::Combo},
      {"TEdit", TSkinKind::Edit},             {"ThunderTextBox", TSkinKind::Edit},
      {"TProgressBar", TSkinKind::Progress},  {"msctls_progress32", TSkinKind::Progress},
      {"ProgressBar20WndClass", TSkinKind::Progress},
      {"Button", TSkinKind::None},            {"button", TSkinKind::None},
      {"EDIT", TSkinKind::None},              {"COMBOBOX", TSkinKind::None},
      {"TPanel", TSkinKind::None},            {"TButtonX", TSkinKind::None},
      {"TButto", TSkinKind::None},            {"", TSkinKind::None},
      {"MSCTLS_PROGRESS32", TSkinKind::None},
  };
  for (const auto& [name, kind] : rows) EXPECT_EQ(SkinKindOfClass(name), kind) << name;
}

TEST(SkinClassTableTest, ComparesOnlyThirtyOneCharacters) {
  // A class name is read into 32 characters: longer names are cut first.
  EXPECT_EQ(SkinKindOfClass(std::string("ThunderRT6CommandButton") + std::string(20, 'x')),
            TSkinKind::None);
  const std::string longName(31, 'a');
  // The thirty-one letters push BUTTON past the cut, so only the letters are compared.
  EXPECT_EQ(SkinKindOfClass(longName + "BUTTON"), TSkinKind::None);
}

}  // namespace
}  // namespace kx
