/*
 * Runs the frame and line commands as a click would, from the text boxes and check boxes to the
 * finished drawing. SetUp points the controls at a small stored profile and its holes, and a test
 * then changes only the controls it is about. Both commands read the profile named in txt_zppath:
 * Click_Command2 draws rulers, explanation bar and borehole rows, and Click_Command3 draws the
 * line kinds whose boxes are checked. The results are read back from layers, model space,
 * diagnostics and user messages.
 */
#include "profile/profile_commands.h"

#include <gmock/gmock.h>

#include "context/command_registry.h"
#include "profile_fixture.h"

namespace vever::profile {
namespace {

using testing::ProfileFixture;

const std::string kSmall = std::string(VEVER_TEST_DATA) + "/profile/small";

class ProfileCommandsTest : public ProfileFixture {
 protected:
  void SetUp() override {
    // The base creates the controls that are set below, so it has to run first.
    ProfileFixture::SetUp();
    ctx.controls.Set_Text("txt_zppath", kSmall + "/profile/P1.PM");
    ctx.controls.Set_Text("txt_zkpath", kSmall + "/holes");
    ctx.controls.Set_Checked("Option1(0)", true);
    ctx.controls.Set_Checked("Option1(1)", false);
    Check_Lines(false);
  }

  // Switches all six line kinds together, Check2(4) to Check2(9). SetUp turns them off, so a test
  // sees only the kinds it checks itself.
  void Check_Lines(bool on) {
    for (int i = 4; i <= 9; ++i) ctx.controls.Set_Checked("Check2(" + std::to_string(i) + ")", on);
  }

  std::vector<std::string> Layer_Names() {
    std::vector<std::string> names;
    for (const cadhost::Layer& layer : Doc().layers) names.push_back(layer.name);
    return names;
  }
};

TEST_F(ProfileCommandsTest, FrameCommandDrawsOnTheDepthLayer) {
  Click_Command2(ctx);
  EXPECT_EQ(Doc().active_layer, "孔深高程");
  EXPECT_THAT(Layer_Names(), ::testing::IsSupersetOf({"0", "1", "2", "3", "zk", "孔深高程"}));
  EXPECT_TRUE(ui.Messages().empty());
  // No test code fills ctx.profile here, so this height shows that the command loaded the profile
  // itself.
  EXPECT_EQ(ctx.profile.plot_height, 100);
  for (const cadhost::Entity& e : Doc().model_space) {
    EXPECT_EQ(cadhost::Props_Of(e).layer, "孔深高程");
  }
  // Rulers, captions (missing here), explanation bar and the borehole rows.
  EXPECT_NE(Find_Text("130"), nullptr);  // top label of the rulers
  EXPECT_NE(Find_Text("150"), nullptr);  // end distance label
  EXPECT_NE(Find_Text("钻孔深度(米)"), nullptr);
  EXPECT_NE(Find_Text("ZK3"), nullptr);
  EXPECT_NE(Find_Text("65.00"), nullptr);  // spacing of ZK2 and ZK3
  // The caption file follows Combo3, which this test leaves as the fixture made it, so either name
  // will do.
  EXPECT_TRUE(Has_Diagnostic_For(ctx.Tq_Path() + "KR_GC_H.dwg") ||
              Has_Diagnostic_For(ctx.Tq_Path() + "KR_GC_G.dwg"));
}

TEST_F(ProfileCommandsTest, LineCommandDrawsOnlyTheCheckedKinds) {
  // Check2(7) stands for the terrain lines. The colour of each line is the number in its file's
  // extension.
  ctx.controls.Set_Checked("Check2(7)", true);
  Click_Command3(ctx);
  // Unlike the frame command, this one leaves layer 0 active.
  EXPECT_EQ(Doc().active_layer, "0");
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 2u);  // .-d0 and .-d1
  EXPECT_EQ(lines[0].props.color, 0);
  EXPECT_EQ(lines[1].props.color, 1);
  EXPECT_TRUE(Texts().empty());
}

// The model space keeps the order of drawing, so turning each text into its content and each
// polyline into its vertex count gives a readable trace of the whole command. The kinds come in a
// fixed order: crossing profiles, directions, weathering, terrain, excavation, flood level and
// reservoir level.
TEST_F(ProfileCommandsTest, LineCommandOrder) {
  Check_Lines(true);
  Click_Command3(ctx);
  std::vector<std::string> order;
  for (const cadhost::Entity& e : Doc().model_space) {
    if (const auto* t = std::get_if<cadhost::Text>(&e))
      order.push_back(t->text);
    else if (const auto* l = std::get_if<cadhost::LwPolyline>(&e))
      order.push_back("line " + std::to_string(l->vertices.size()));
  }
  const std::vector<std::string> expected = {"line 2",
                                             "line 2",
                                             "交3-3′",  // crossing profile
                                             "line 2",
                                             "line 3",
                                             "S55°E",  // direction
                                             "line 6",
                                             "line 6",  // weathering .-f0, .-f2
                                             "line 6",
                                             "line 2",  // terrain .-d0, .-d1
                                             "line 4",  // excavation
                                             "125.00(m)设计洪水位",
                                             "line 2",
                                             "100(m)库水位",
                                             "line 2"};  // reservoir
  EXPECT_EQ(order, expected);
  // The lines before may have switched the active linetype; the command has to hand it back as
  // CONTINUOUS.
  EXPECT_TRUE(base::Equal_Ignoring_Case(Doc().active_linetype, "CONTINUOUS"));
}

// Each command reports the missing file once and draws nothing, hence two equal messages.
TEST_F(ProfileCommandsTest, MissingProfileStopsBeforeTheSession) {
  ctx.controls.Set_Text("txt_zppath", kSmall + "/profile/NONE.PM");
  Doc().model_space.clear();
  Click_Command2(ctx);
  Click_Command3(ctx);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"该剖面数据文件不存在,请重新输入或浏览查看！",
                                                     "该剖面数据文件不存在,请重新输入或浏览查看！"}));
  EXPECT_TRUE(Doc().model_space.empty());
}

TEST_F(ProfileCommandsTest, ProfileWithoutScaleDrawsNoInfinity) {
  // Both scale denominators are 0, so any coordinate divided by the scale would become infinite or
  // NaN.
  std::vector<std::string> pm = testing::Pm_Lines("0", "0", "130", "80", "0,0", "150,1200");
  testing::Write_Lines(dir / "P0.PM", pm);
  // Siblings for several line kinds make sure that more than the frame has points to scale.
  for (const char* extension : {".-d0", ".-f2", ".-kw"}) {
    testing::Write_Lines(dir / (std::string("P0") + extension), {"0,100", "150,110"});
  }
  testing::Write_Lines(dir / "P0.-j", {"60,3"});
  testing::Write_Lines(dir / "P0.-g", {"5,125"});
  testing::Write_Lines(dir / "P0.-xw", {"125,0"});
  testing::Write_Lines(dir / "P0.-k", {"ZK1", "20", ""});
  ctx.controls.Set_Text("txt_zppath", (dir / "P0.PM").string());
  Check_Lines(true);
  Click_Command2(ctx);
  Click_Command3(ctx);
  EXPECT_TRUE(testing::All_Finite(Doc()));
  EXPECT_FALSE(Doc().model_space.empty());  // rulers and base line still stand
}

// In a fresh process the chainage labels come only from a direction that line 11 gives.
TEST_F(ProfileCommandsTest, ChainageLabelsNeedADirectionFromTheProfile) {
  struct Case {
    std::string line_11;
    std::vector<std::string> labels;
  };
  // The chainage runs from 1200 over 150 m in steps of 20, and the end gets a label of its own
  // after 1+340. A third field of -1 makes it fall instead, down to 1200 - 150 = 1050, written
  // 1+050.
  const std::vector<Case> cases = {
      {"150", {}},
      {"150,1200", {"1+200", "1+220", "1+240", "1+260", "1+280", "1+300", "1+320", "1+340", "1+350"}},
      {"150,1200,-1", {"1+200", "1+180", "1+160", "1+140", "1+120", "1+100", "1+080", "1+060", "1+050"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line_11);
    ctx.profile = {};  // as a freshly started process holds it
    testing::Write_Lines(dir / "C.PM", testing::Pm_Lines("1000", "500", "130", "80", "0,0", c.line_11));
    ctx.controls.Set_Text("txt_zppath", (dir / "C.PM").string());
    ctx.controls.Set_Checked("Option1(0)", false);
    ctx.controls.Set_Checked("Option1(1)", true);
    // The first case shows that a chainage in this box brings no labels on its own.
    ctx.controls.Set_Text("Text13(0)", "0+000");
    Doc().model_space.clear();
    Click_Command2(ctx);
    std::vector<std::string> labels;
    for (const cadhost::Text& t : Texts()) {
      // The plus sign tells chainage labels from the other texts of the frame.
      if (t.text.find('+') != std::string::npos) labels.push_back(t.text);
    }
    EXPECT_EQ(labels, c.labels);
    EXPECT_NE(Find_Text("水平距离(m)"), nullptr);
  }
}

TEST_F(ProfileCommandsTest, RegisteredUnderControlNameAndAlias) {
  context::CommandRegistry registry;
  Register_Profile_Commands(registry);
  for (const char* name : {"Command2", "axes", "Command3", "lines"}) {
    ASSERT_NE(registry.Find(name), nullptr) << name;
  }
  // An alias has to lead to the same control as the control's own name.
  EXPECT_EQ(registry.Find("axes")->control, "Command2");
  EXPECT_EQ(registry.Find("lines")->control, "Command3");
}

}  // namespace
}  // namespace vever::profile
