/*
 * Checks how sheet names and column headers typed by users are matched to the fixed forms of a
 * workbook. A sheet name selects a form, and a header is then looked up within that form, so the
 * same wording can serve different sheets. Unknown names must be reported as absent, not matched
 * to something close.
 */
#include "workbook/book_layout.h"

#include <gtest/gtest.h>

namespace vever::workbook {
namespace {

struct HeaderCase {
  SheetKind sheet;
  const char* header;
  const char* key;  // nullptr: no column
};

TEST(BookLayoutTest, HeadersAreFoundInChineseOrEnglishWithAnyCaseAndUnits) {
  // Spaces, letter case and a bracketed unit are ignored, with ASCII or full-width brackets. A
  // header that is only a unit, such as "(m)", has no name left and must match nothing.
  const HeaderCase cases[] = {
      {SheetKind::Lithology, "层底深度(m)", "bottom"},
      {SheetKind::Lithology, "层底深度（m）", "bottom"},
      {SheetKind::Lithology, " Bottom Depth [m] ", "bottom"},
      {SheetKind::Lithology, "BOTTOM", "bottom"},
      {SheetKind::Lithology, "岩性代码", "code"},
      {SheetKind::Lithology, "Lithology", "code"},
      {SheetKind::Lithology, "孔 号", "hole"},
      {SheetKind::Holes, "HOLE", "hole"},
      {SheetKind::Holes, "孔口高程(m)", "collar"},
      {SheetKind::Holes, "Collar Elevation (m)", "collar"},
      {SheetKind::Holes, "x", "x"},
      {SheetKind::Holes, "孔深（米）", "depth"},
      {SheetKind::Water, "深度（m）", "depth"},
      {SheetKind::Cpt, "锥尖阻力(MPa)", "resistance"},
      {SheetKind::Cpt, "Sleeve Friction (kPa)", "friction"},
      {SheetKind::Samples, "Kind", "kind"},
      {SheetKind::Lithology, "描述", nullptr},
      {SheetKind::Lithology, "(m)", nullptr},
      {SheetKind::Holes, "", nullptr},
  };
  for (const auto& c : cases) {
    const SheetForm& form = Sheet_Form(c.sheet);
    const int column = Find_Column(form, c.header);
    if (!c.key) {
      EXPECT_EQ(column, -1) << c.header;
    } else {
      // Stops before the index is used, since -1 cast to size_t would be far out of range.
      ASSERT_GE(column, 0) << c.header;
      EXPECT_EQ(form.columns[std::size_t(column)].key, c.key) << c.header;
    }
  }
}

TEST(BookLayoutTest, SheetsAreFoundByEitherName) {
  ASSERT_NE(Find_Sheet_Form("钻孔"), nullptr);
  EXPECT_EQ(Find_Sheet_Form("Holes")->kind, SheetKind::Holes);
  EXPECT_EQ(Find_Sheet_Form("Core Recovery")->kind, SheetKind::Core);
  EXPECT_EQ(Find_Sheet_Form("rqd")->kind, SheetKind::Rqd);
  EXPECT_EQ(Find_Sheet_Form("说明"), nullptr);
  EXPECT_EQ(Find_Sheet_Form("Sheet1"), nullptr);
}

TEST(BookLayoutTest, NoHeaderNamesTwoColumnsOfOneSheet) {
  // Looks up every accepted name in its own form. If two columns shared a name, the lookup could
  // return only one of them and the key check would fail for the other.
  for (const auto& form : Sheet_Forms())
    for (const auto& column : form.columns)
      for (const auto name : column.names)
        EXPECT_EQ(form.columns[std::size_t(Find_Column(form, name))].key, column.key)
            << form.english << ": " << name;
}

}  // namespace
}  // namespace vever::workbook
