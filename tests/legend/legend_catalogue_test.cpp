#include "legend/legend_catalogue.h"

#include <gtest/gtest.h>

#include "legend_fixture.h"

namespace vever::legend {
namespace {

using testing::LegendFixture;
using testing::Write_Lines;
namespace fs = std::filesystem;

class LegendCatalogueTest : public LegendFixture {};

TEST_F(LegendCatalogueTest, StratumNameJoinsSystemAndSeries) {
  const std::pair<const char*, const char*> cases[] = {
      {"Q$4^al", "第四系全新统"}, {"P$2", "二叠系上统"},      {"T$2", "三叠系中统"},
      {"q$2+3^al", "第四系中上更新统"}, {"Q^dl$1+2", "第四系中下更新统"}, {"Q$5", "第四系"},
      {"J", "侏罗系"},           {"X$1", "请输入文字下统"}, {"K$4", "白垩系"},
      {"E$3", "寒武系上统"},     {"", "请输入文字"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(Stratum_Name(code), name) << code;
}

TEST_F(LegendCatalogueTest, LithoNameFromCatalogueOrPatternHeader) {
  Write_Lines(dir / "sys" / "pat" / "ab12.pat", {"*ab12,砂岩", "45, 0,0, 0,1"});
  Write_Lines(dir / "sys" / "pat" / "cd34.pat", {";; comment", "cd", "*cd34, 页岩", "0, 0,0, 0,1"});
  Write_Lines(dir / "sys" / "pat" / "ef56.pat", {"*other,名字", "0, 0,0, 0,1"});
  Write_Lines(dir / "sys" / "pat" / "abc12.pat", {"*abc12,砂岩"});
  const std::pair<const char*, const char*> cases[] = {
      {"QB01", "粘土"}, {"qf01", "粉砂"},  {"q113", "壤土"}, {"Q105", "淤泥质粉土"},
      {"ab12", "砂岩"}, {"AB12", "砂岩"},  {"cd34", " 页岩"},  // the blank after the comma stays
      {"ef56", ""},     {"zz99", ""},      {"abc12", ""},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(Litho_Name(ctx, code), name) << code;
}

TEST(LegendNames, WeatheringAndPermeabilityTables) {
  const std::pair<const char*, const char*> weathering[] = {
      {"F", "覆盖层"}, {"5", "中风化下限"}, {"4", "全风化下限"}, {"1", "微风化下限"},
      {"0", "新鲜岩石"}, {"W", "w"}, {"", ""},
  };
  for (const auto& [code, name] : weathering) EXPECT_EQ(Weathering_Limit_Name(code), name) << code;

  struct Case {
    const char* lugeon_class;
    const char* limit;
    const char* zone;
  };
  const Case permeability[] = {
      {"5", "强透水下限", "强透水层"}, {"4", "中等透水下限", "中等透水层"}, {"3", "弱透水下限", "弱透水层"},
      {"2", "微透水下限", "微透水层"}, {"1", "", "极微透水层"},            {"6", "", ""},
      {" 3", "", ""},
  };
  for (const Case& c : permeability) {
    EXPECT_EQ(Permeability_Limit_Name(c.lugeon_class), c.limit) << c.lugeon_class;
    EXPECT_EQ(Permeability_Zone_Name(c.lugeon_class), c.zone) << c.lugeon_class;
  }
}

}  // namespace
}  // namespace vever::legend
