/*
 * Checks the names the legend gives to lithology codes, weathering limits and permeability
 * classes. Lithology names come from a built-in catalogue or from the header line of a pattern
 * file, so the tests write small pattern files into the fixture's folder and also read the shipped
 * ones. The weathering and permeability names are plain table lookups and need no fixture.
 */
#include "legend/legend_catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "base/atomic_file.h"
#include "base/text_codec.h"
#include "cadhost/support/support_files.h"
#include "draw/litho_pattern.h"
#include "legend_fixture.h"

namespace vever::legend {
namespace {

using testing::LegendFixture;
using testing::Write_Lines;
namespace fs = std::filesystem;

class LegendCatalogueTest : public LegendFixture {};

// The header counts only if it names the code itself: cd34 is found below a comment and a stray
// line, while ef56.pat heads another pattern and gives an empty name. Codes match in either case.
// abc12 has a matching header and still gets no name.
TEST_F(LegendCatalogueTest, LithoNameFromCatalogueOrPatternHeader) {
  Write_Lines(dir / "sys" / "pat" / "ab12.pat", {"*ab12,砂岩", "45, 0,0, 0,1"});
  Write_Lines(dir / "sys" / "pat" / "cd34.pat", {";; comment", "cd", "*cd34, 页岩", "0, 0,0, 0,1"});
  Write_Lines(dir / "sys" / "pat" / "ef56.pat", {"*other,名字", "0, 0,0, 0,1"});
  Write_Lines(dir / "sys" / "pat" / "abc12.pat", {"*abc12,砂岩"});
  const std::pair<const char*, const char*> cases[] = {
      {"QB01", "粘土"}, {"qf01", "粉砂"}, {"q113", "壤土"},  {"Q105", "淤泥质粉土"},
      {"ab12", "砂岩"}, {"AB12", "砂岩"}, {"cd34", " 页岩"},  // the blank after the comma stays
      {"ef56", ""},     {"zz99", ""},     {"abc12", ""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(Litho_Name(ctx, code), name) << code;
}

// The column, the legend cell and a copy of the pattern a user edits all name a code alike.
TEST_F(LegendCatalogueTest, EveryCataloguedCodeHasAShippedPatternOfTheSameName) {
  std::set<std::string_view> seen;
  for (std::string_view code : Catalogued_Litho_Codes()) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(seen.insert(code).second) << "listed twice";
    const std::string name = Litho_Name(ctx, code);
    EXPECT_FALSE(name.empty());
    // Read from the shipped folder directly, so a pattern in the fixture's folder cannot stand in
    // for a missing one.
    const auto bytes =
        base::Read_File_Bytes(std::string(kShippedSupport) + "/pat/" + std::string(code) + ".pat");
    ASSERT_TRUE(bytes);
    const auto parsed = cadhost::Parse_Pat(base::Decode_Text(*bytes));
    ASSERT_EQ(parsed.patterns.size(), 1u);
    EXPECT_EQ(parsed.patterns[0].name, code);
    EXPECT_EQ(parsed.patterns[0].description, name);
  }
  EXPECT_FALSE(seen.contains(draw::kPlaceholderPattern)) << "the placeholder names no rock";
}

// An unknown weathering code comes back in lower case, as W does.
TEST(LegendNames, WeatheringAndPermeabilityTables) {
  const std::pair<const char*, const char*> weathering[] = {
      {"F", "覆盖层"},
      {"5", "中风化下限"},
      {"4", "全风化下限"},
      {"1", "微风化下限"},
      {"0", "新鲜岩石"},
      {"W", "w"},
      {"", ""},
  };
  for (const auto& [code, name] : weathering) EXPECT_EQ(Weathering_Limit_Name(code), name) << code;

  struct Case {
    const char* lugeon_class;
    const char* limit;
    const char* zone;
  };
  // Class 1 names a zone but has no lower limit. The class is compared as it stands, so " 3" with
  // its leading blank finds nothing.
  const Case permeability[] = {
      {"5", "强透水下限", "强透水层"},
      {"4", "中等透水下限", "中等透水层"},
      {"3", "弱透水下限", "弱透水层"},
      {"2", "微透水下限", "微透水层"},
      {"1", "", "极微透水层"},
      {"6", "", ""},
      {" 3", "", ""},
  };
  for (const Case& c : permeability) {
    EXPECT_EQ(Permeability_Limit_Name(c.lugeon_class), c.limit) << c.lugeon_class;
    EXPECT_EQ(Permeability_Zone_Name(c.lugeon_class), c.zone) << c.lugeon_class;
  }
}

}  // namespace
}  // namespace vever::legend
