/*
 * Checks how stratum codes become Chinese names through a catalogue file. Load_Stratum_Catalogue
 * takes the user's file from the sys folder if there is one, else the shipped one, and reports
 * problems to ctx.diagnostics; Stratum_Name then looks codes up in the loaded result. A code has a
 * system, a series after $ and a genesis after ^, and unknown parts are dropped or replaced by the
 * placeholder 请输入文字.
 */
#include "legend/stratum_catalogue.h"

#include <gtest/gtest.h>

#include "legend/legend_commands.h"
#include "legend_fixture.h"

namespace vever::legend {
namespace {

using testing::LegendFixture;
using testing::Write_Lines;

class StratumCatalogueTest : public LegendFixture {
 protected:
  std::string Diagnostics() const {
    std::string text;
    for (const context::Diagnostic& d : ctx.diagnostics) text += d.reason + " [" + d.file + "]\n";
    return text;
  }
};

TEST_F(StratumCatalogueTest, ShippedNamesOfCodes) {
  const StratumCatalogue catalogue = Load_Stratum_Catalogue(ctx);
  EXPECT_TRUE(ctx.diagnostics.empty()) << Diagnostics();
  // An unknown series or genesis is dropped and the system name kept, as in Q$5. An unknown system
  // becomes the placeholder but keeps a marked series, so X$1 ends in 下统 while the unmarked X1
  // does not. Series 2 depends on the system: upper for K and P, middle for T.
  const std::pair<const char*, const char*> cases[] = {
      // systems and series as before
      {"Q$4", "第四系全新统"},
      {"P$2", "二叠系上统"},
      {"T$2", "三叠系中统"},
      {"Q$5", "第四系"},
      {"J", "侏罗系"},
      {"X$1", "请输入文字下统"},
      {"", "请输入文字"},
      {"E$3", "寒武系上统"},
      {"R$1", "第三系下统"},
      // the Cretaceous, Sinian and Nanhuan have two series
      {"K$2", "白垩系上统"},
      {"K$1", "白垩系下统"},
      {"K$4", "白垩系"},
      {"Z$2", "震旦系上统"},
      {"Nh$2", "南华系上统"},
      // systems the names lacked
      {"N$1", "新近系中新统"},
      {"∈$2", "寒武系中统"},
      {"Pt$1", "元古宇"},
      {"Ar", "太古宇"},
      // genesis after the series, either order of the marks
      {"Q$4^al", "第四系全新统冲积层"},
      {"q$2+3^al", "第四系中上更新统冲积层"},
      {"Q^dl$1+2", "第四系中下更新统坡积层"},
      {"Q$4^ml", "第四系全新统人工堆积层"},
      {"Q$3^al+pl", "第四系上更新统冲洪积层"},
      {"Q^el", "第四系残积层"},
      {"Q$4^xyz", "第四系全新统"},
      // written without marks
      {"Q4al", "第四系全新统冲积层"},
      {"K2", "白垩系上统"},
      {"P1", "二叠系下统"},
      {"Pt1", "元古宇"},
      {"Q2+3al+pl", "第四系中上更新统冲洪积层"},
      {"Nh1", "南华系下统"},
      {"X1", "请输入文字"},
      // rocks are named alone
      {"γ", "花岗岩"},
      {"γ$5^2", "花岗岩"},
      {"δμ", "闪长玢岩"},
      {"ν", "辉长岩"},
      {"β", "玄武岩"},
      {"βμ$4", "辉绿岩"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(Stratum_Name(catalogue, code), name) << code;
}

TEST_F(StratumCatalogueTest, UserFileOnTheSyspathComesFirst) {
  Write_Lines(dir / "sys" / kStratumCatalogueFile,
              {"# our conventions", "[系]", "Q = 第四系", "E = 古近系", "Qh = 全新统", "[统 E]", "1 = 古新统",
               "[成因]", "  al   =  冲积物  ", "dl+el = 坡残积层"});
  const StratumCatalogue catalogue = Load_Stratum_Catalogue(ctx);
  EXPECT_TRUE(ctx.diagnostics.empty()) << Diagnostics();
  // The user file replaces the shipped one entirely: K$2 is unknown here although the shipped file
  // names it. Qh is matched as a whole, not as Q, and dl+el is a single key.
  const std::pair<const char*, const char*> cases[] = {
      {"E$1", "古近系古新统"},   {"Q$4^al", "第四系冲积物"}, {"Q^dl+el", "第四系坡残积层"},
      {"Qh^al", "全新统冲积物"}, {"K$2", "请输入文字"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(Stratum_Name(catalogue, code), name) << code;
}

TEST_F(StratumCatalogueTest, BadLinesAreReportedWithTheirNumberAndSkipped) {
  const std::string path = (dir / "sys" / kStratumCatalogueFile).string();
  Write_Lines(path, {"Q = 第四系", "[系]", "K 白垩系", "J = 侏罗系", "T =", "J = 株罗系", "[時代]",
                     "Z = 震旦系", "[统 K]", "2 = 上统", "a$l = 冲积层", "\xC5\xE0 = gbk", "[成因"});
  const StratumCatalogue catalogue = Load_Stratum_Catalogue(ctx);
  const std::vector<int> bad_lines = {1, 3, 5, 6, 7, 11, 12, 13};
  ASSERT_EQ(ctx.diagnostics.size(), bad_lines.size()) << Diagnostics();
  for (std::size_t i = 0; i < bad_lines.size(); ++i) {
    EXPECT_EQ(ctx.diagnostics[i].reason.rfind("line " + std::to_string(bad_lines[i]) + ": ", 0), 0u)
        << Diagnostics();
    EXPECT_EQ(ctx.diagnostics[i].file, path);
  }
  EXPECT_EQ(Stratum_Name(catalogue, "J"), "侏罗系") << "the first name stands";
  EXPECT_EQ(Stratum_Name(catalogue, "K$2"), "请输入文字上统") << "the lines after a bad one still count";
  EXPECT_EQ(Stratum_Name(catalogue, "Z"), "请输入文字") << "entries of an unknown section are not read";
}

TEST_F(StratumCatalogueTest, MissingFileNamesEveryCodeWithThePlaceholderOnce) {
  ctx.support_library = (dir / "no-library").string();
  Write_Lines(dir / "holes" / "zk1.-b", {"5,Q$4^al", "9,K$2"});
  Write_Lines(dir / "P1.-k", {"zk1", "20", "-"});
  Write_Lines(dir / "holes" / "zk1.ZK", {"zk1,1", "30.5,m", "125.7", "X=1,Y=2", "0,cpt", "d", "d"});
  Click_Command8(ctx);
  const std::string box = Box();
  EXPECT_NE(box.find("DC,Q$4^al,请输入文字\r\nDC,K$2,请输入文字\r\n"), std::string::npos) << box;
  int about_the_file = 0;
  // Counts only reports about the catalogue, as the build may add others. Two codes are looked up,
  // yet one report is expected.
  for (const context::Diagnostic& d : ctx.diagnostics) about_the_file += d.file == kStratumCatalogueFile;
  EXPECT_EQ(about_the_file, 1) << Diagnostics();
}

}  // namespace
}  // namespace vever::legend
