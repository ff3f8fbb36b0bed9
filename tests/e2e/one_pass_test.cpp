// The one-pass drawing of a small real data set (tests/data/borehole/e2e: three drilled holes and
// a CPT hole, every per-hole file), written as DXF, read back and audited by ezdxf.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "borehole/borehole_commands.h"
#include "borehole/borehole_fixture.h"
#include "cadhost/dxf/dxf_reader.h"
#include "common/dxf_checkers.h"

namespace vever::borehole::testing {
namespace {

// Supplies the support files that the data set needs and points the profile and borehole controls
// at it. The tests then only change settings and start the drawing with Click_Command1.
class OnePassEndToEnd : public BoreholeFixture {
 protected:
  void SetUp() override {
    BoreholeFixture::SetUp();
    for (const char* code : {"qg01", "qb05", "qf01", "qf09", "sy01", "ny01"}) {
      // The name after the asterisk equals the file name, because a file that defines some other
      // pattern does not count for the code.
      Write_Lines(dir / "sys" / "pat" / (std::string(code) + ".pat"),
                  {"*" + std::string(code) + ",test", "45, 0,0, 0,1.5", "0, 0,0, 0,2, 1,-1"});
    }
    Write_Lines(dir / "sys" / "lin" / "revuruv.lin", {"*Qfhx,fh", "A,4,-1.5", "*Qfjx,fj", "A,3,-1"});
    Write_Block(dir / "tq" / "KR_GC_H.dxf");
    const std::string data = std::string(VEVER_TEST_DATA) + "/borehole/e2e";
    ctx.controls.Set_Text("txt_zppath", data + "/profile/PM2-2.PM");
    ctx.controls.Set_Text("txt_zkpath", data + "/zk");
    for (const char* box : {"Check1(3)", "chk_zk(14)", "Check2(6)", "Check2(7)"}) Check(box);
  }

  // Entities per object name, so that a drawing can be compared with its copy read back from DXF
  // without relying on their order.
  static std::map<std::string, int> Count_Types(const cadhost::Drawing& drawing) {
    std::map<std::string, int> counts;
    for (const auto& e : drawing.model_space) counts[cadhost::Object_Name_Of(e)]++;
    return counts;
  }
};

TEST_F(OnePassEndToEnd, LayersByKindHoldEachKindWithItsColourAndSurviveDxf) {
  // A copy of the data set with an excavation line beside the profile.
  const fs::path data = dir / "e2e";
  // Copied because the next line adds a file, which must not end up in the shared test data.
  fs::copy(std::string(VEVER_TEST_DATA) + "/borehole/e2e", data, fs::copy_options::recursive);
  Write_Lines(data / "profile" / "PM2-2.-kw", {"10,100", "200,96"});
  // Replaces the paths from SetUp, which still point at the data set without the excavation line.
  ctx.controls.Set_Text("txt_zppath", (data / "profile" / "PM2-2.PM").string());
  ctx.controls.Set_Text("txt_zkpath", (data / "zk").string());
  Check("Check2(8)");
  Check("chk_zk(15)", false);  // the cone penetration scale texts are not column texts
  Check("chk_tc");
  Click_Command1(ctx);
  const fs::path out = dir / "layers.dxf";
  ASSERT_TRUE(cadhost::Save_Dxf(Doc(), out.string()));
  // The checks below use the drawing read back, so layers and colours must have passed through the
  // file, not just existed in memory.
  const auto back = cadhost::Read_Dxf_File(out.string());
  ASSERT_TRUE(back.drawing) << back.error;
  const cadhost::Drawing& drawing = *back.drawing;

  const std::map<std::string, int> colours = {{"地面线", 7}, {"风化线", 5}, {"开挖线", 1},
                                              {"标尺", 7},   {"钻孔", 7},   {"钻孔文字", 7}};
  for (const auto& [name, colour] : colours) {
    // Asserted before use: Find_Layer yields null for an absent layer, and the colour is read
    // through the pointer.
    const cadhost::Layer* layer = drawing.Find_Layer(name);
    ASSERT_NE(layer, nullptr) << name;
    EXPECT_EQ(layer->color, colour) << name;
  }
  std::map<std::string, std::map<std::string, int>> kinds;  // layer -> object name -> count
  for (const auto& e : drawing.model_space) kinds[cadhost::Props_Of(e).layer][cadhost::Object_Name_Of(e)]++;
  // Comparing the whole inner map also rules out other kinds of entity on the layer, not only a
  // wrong number of polylines.
  EXPECT_EQ(kinds["地面线"], (std::map<std::string, int>{{"AcDbPolyline", 1}}));
  EXPECT_EQ(kinds["风化线"], (std::map<std::string, int>{{"AcDbPolyline", 2}}));
  EXPECT_EQ(kinds["开挖线"], (std::map<std::string, int>{{"AcDbPolyline", 1}}));
  EXPECT_GT(kinds["标尺"]["AcDbText"], 0);
  EXPECT_GT(kinds["钻孔"]["AcDbHatch"], 0);
  EXPECT_GT(kinds["钻孔"]["AcDbBlockReference"], 0) << "sample symbols";
  // Looking up a name that is absent adds it with count 0, so this passes when the layer has no
  // text, but it also leaves an entry in the map.
  EXPECT_EQ(kinds["钻孔"]["AcDbText"], 0) << "column texts have their own layer";
  EXPECT_GT(kinds["钻孔文字"]["AcDbText"], 0);
  // The size is right only because "AcDbText" is the one name looked up on this layer so far;
  // asking for another kind first would add a zero entry and give 2.
  EXPECT_EQ(kinds["钻孔文字"].size(), 1u) << "texts only";
  // Nothing of the columns is left on the layers they use without the setting.
  for (const char* today : {"1", "zk", "孔深高程"}) EXPECT_TRUE(kinds[today].empty()) << today;
  EXPECT_EQ(drawing.active_layer, "0") << "the active layer comes back after each kind";
}

TEST_F(OnePassEndToEnd, WholeProfileSurvivesDxfAndTheAudit) {
  Click_Command1(ctx);
  const cadhost::Drawing& drawing = Doc();
  // Reports about the blow count are tolerated but not required; one from another step fails with
  // its reason and file.
  for (const auto& d : ctx.diagnostics) {
    EXPECT_EQ(d.step, "penetration blow count") << d.step << ": " << d.reason << " " << d.file;
  }
  // Every hole's items, the CPT curves and scale bar, the profile lines and both edge bands.
  for (const char* text : {"1.20-104.10", "5.50-97.60", "3.00-98.20", "0.80-97.80", "端阻(MPa)", "102.15",
                           "2.5×10", "10.00-15.00", "强", "钻孔编号"}) {
    EXPECT_NE(Find_Text(text), nullptr) << text;
  }
  int edge_band_hatches = 0;
  // Counting on layer 3 alone leaves out the hatches of the borehole columns, which are drawn on
  // other layers.
  for (const auto& hatch : Hatches()) edge_band_hatches += hatch.props.layer == "3";
  EXPECT_EQ(edge_band_hatches, 12) << "six layers of ZK1 to the left, six of ZK3 to the right";

  const fs::path out = dir / "p.dxf";
  ASSERT_TRUE(cadhost::Save_Dxf(drawing, out.string()));
  const auto back = cadhost::Read_Dxf_File(out.string());
  ASSERT_TRUE(back.drawing) << back.error;
  // An entity lost in the file, or read back as another type, changes one of these counts: a hatch
  // that is dropped lowers "AcDbHatch" by one.
  EXPECT_EQ(Count_Types(*back.drawing), Count_Types(drawing));

  const auto audit = vever::testing::Run_Ezdxf_Audit({out.string()});
  // Without the tool only the audit is left out; the comparison with the file read back has
  // already been made.
  if (!audit) GTEST_SKIP() << "python3-ezdxf is not installed; the audit is skipped";
  EXPECT_EQ(audit->exit_code, 0) << "ezdxf audit of " << out << ":\n" << audit->output;
}

}  // namespace
}  // namespace vever::borehole::testing
