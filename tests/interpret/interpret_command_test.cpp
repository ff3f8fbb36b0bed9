// The command on data sets written by hand, and on a copy of the bundled example.
#include "interpret/interpret_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/drawing_fixture.h"
#include "context/main_window_state.h"
#include "data/point_file.h"
#include "interpret/ground_line.h"

namespace vever::interpret {
namespace {

using vever::testing::Write_Lines;

class InterpretCommandTest : public vever::testing::DrawingFixture {
 protected:
  InterpretCommandTest() : DrawingFixture("vever_interpret") {}

  void SetUp() override {
    DrawingFixture::SetUp();
    ctx.controls = context::Build_Default_Controls();
    Register_Interpret_Command(registry);
    ctx.commands = &registry;
  }

  // A 20 m profile with holes A at 5 and B at 15 (collars 100 and 98), each with its own files.
  void Write_Data_Set(const std::vector<std::string>& a_litho, const std::vector<std::string>& b_litho) {
    const std::string base = (dir / "P1").string();
    Write_Lines(base + ".PM",
                {"t", "t", "", "", "", "", "1000", "1000", "120", "60", "0,0", "20,0,1", "", "", "", ""});
    Write_Lines(base + ".-k", {"A", "5", "", "B", "15", ""});
    Write_Lines(dir / "holes/A.ZK", {"A,1", "10", "100", "", "0,", "", ""});
    Write_Lines(dir / "holes/B.ZK", {"B,1", "10", "98", "", "0,", "", ""});
    Write_Lines(dir / "holes/A.-c", a_litho);
    Write_Lines(dir / "holes/B.-c", b_litho);
    Write_Lines(dir / "holes/A.-l", {"1.5,2026-10-08"});
    ctx.controls.Set_Text("txt_zppath", base + ".PM");
    ctx.controls.Set_Text("txt_zkpath", (dir / "holes").string());
  }

  void Run() { registry.Find("interpret")->run(ctx); }

  std::string Read(const std::string& extension) const {
    return base::Read_File_Bytes((dir / "P1").string() + extension).value_or("<missing>");
  }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.is_regular_file() || entry.is_symlink()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The Yes/No questions asked, in order.
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const auto& e : ui.Events())
      if (e.kind == base::RecordingUi::Event::Kind::YesNo) asked.push_back(e.text);
    return asked;
  }

  context::CommandRegistry registry;
};

TEST_F(InterpretCommandTest, WritesTheUnitListBoundariesAndWaterTableBesideTheProfile) {
  Write_Data_Set({"2,sand", "10,clay"}, {"10,clay"});
  Run();
  EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
  EXPECT_EQ(Read(".-cu"), "sand\r\nclay\r\n");
  // Sand pinches out halfway to B; the collar line is the terrain.
  EXPECT_EQ(Read(".-c1"), "0,98\r\n5,98\r\n10,99\r\n15,98\r\n20,98\r\n");
  EXPECT_EQ(Read(".-w"), "5,98.5\r\n");
}

TEST_F(InterpretCommandTest, DepthThatGoesBackwardsWritesNothing) {
  Write_Data_Set({"4,sand", "3,clay", "10,rock"}, {"10,clay"});
  const auto before = Files();
  Run();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0], "文件 " + (dir / "holes/A.-c").string() + " 第 2 行：深度 3 小于上面的深度 4");
  EXPECT_EQ(Files(), before);
}

TEST_F(InterpretCommandTest, ContradictionWithoutAListWritesNothingAndWithOneProceeds) {
  Write_Data_Set({"2,sand", "10,clay"}, {"3,clay", "10,sand"});
  const auto before = Files();
  Run();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].find("钻孔 A"), std::string::npos);
  EXPECT_NE(ui.Messages()[0].find("钻孔 B"), std::string::npos);
  EXPECT_EQ(Files(), before);

  ui.Clear();
  Write_Lines(dir / "P1.-CU", {"sand", "clay", "sand"});
  Run();
  EXPECT_TRUE(ui.Messages().empty());
  EXPECT_EQ(Read(".-c1"), "0,98\r\n5,98\r\n10,99\r\n15,98\r\n20,98\r\n");
  // Halfway both sands have thinned out: 99 (collars) − clay (8 at A, 3 at B) / 2.
  EXPECT_EQ(Read(".-c2"), "0,90\r\n5,90\r\n10,93.5\r\n15,95\r\n20,95\r\n");
  EXPECT_EQ(Read(".-cu"), "<missing>");  // the list keeps its own name
}

TEST_F(InterpretCommandTest, ExistingFilesAreAskedAboutInOrderAndNoKeepsThem) {
  Write_Data_Set({"2,sand", "10,clay"}, {"10,clay"});
  Write_Lines(dir / "P1.-c1", {"0,1", "20,1"});
  Write_Lines(dir / "P1.-w", {"0,2", "20,2"});
  ui.Queue_Yes_No(false);
  ui.Queue_Yes_No(true);
  Run();
  const std::vector<std::string> asked = Questions();
  EXPECT_EQ(asked, (std::vector<std::string>{(dir / "P1.-c1").string() + kReplacePrompt,
                                             (dir / "P1.-w").string() + kReplacePrompt}));
  EXPECT_EQ(Read(".-c1"), "0,1\r\n20,1\r\n");
  EXPECT_EQ(Read(".-w"), "5,98.5\r\n");
}

TEST_F(InterpretCommandTest, BoundariesLeftFromARunWithMoreUnitsAreAskedAboutAndYesRemovesThem) {
  // Two units give one boundary now; an earlier run with four left boundaries 2 and 3 (one in
  // another letter case). No strata logs: the strata boundary is not this run's to touch.
  Write_Data_Set({"2,sand", "10,clay"}, {"10,clay"});
  for (const char* name : {"P1.-c2", "P1.-C3", "P1.-b3"}) Write_Lines(dir / name, {"0,1", "20,1"});
  for (const bool answer : {true, false}) ui.Queue_Yes_No(answer);
  Run();
  const std::vector<std::string> asked = Questions();
  EXPECT_EQ(asked, (std::vector<std::string>{(dir / "P1.-c2").string() + kRemovePrompt,
                                             (dir / "P1.-C3").string() + kRemovePrompt}));
  EXPECT_FALSE(std::filesystem::exists(dir / "P1.-c2"));
  EXPECT_TRUE(std::filesystem::exists(dir / "P1.-C3"));
  EXPECT_TRUE(std::filesystem::exists(dir / "P1.-b3"));
  EXPECT_EQ(Read(".-c1"), "0,98\r\n5,98\r\n10,99\r\n15,98\r\n20,98\r\n");
}

TEST_F(InterpretCommandTest, LinkAtAnOutputIsReplacedNotWrittenThrough) {
  Write_Data_Set({"2,sand", "10,clay"}, {"10,clay"});
  Write_Lines(dir / "outside.txt", {"keep"});
  std::filesystem::create_symlink(dir / "outside.txt", dir / "P1.-w");
  ui.Queue_Yes_No(true);
  Run();
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "P1.-w"));
  EXPECT_EQ(Read(".-w"), "5,98.5\r\n");
  EXPECT_EQ(base::Read_File_Bytes((dir / "outside.txt").string()), "keep\r\n");
}

TEST_F(InterpretCommandTest, PinchFractionOutsideItsRangeStopsTheCommand) {
  Write_Data_Set({"2,sand", "10,clay"}, {"10,clay"});
  for (const char* text : {"0", "1.5", "half", ""}) {
    ui.Clear();
    ctx.controls.Set_Text("txt_js", text);
    Run();
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{kPinchInvalid}) << text;
  }
  EXPECT_EQ(Read(".-cu"), "<missing>");
}

}  // namespace
}  // namespace vever::interpret

namespace vever::interpret {
namespace {

using vever::testing::Copy_Examples;

std::vector<data::ProfilePoint> Points_Of(const std::string& path) {
  const auto file = data::Read_Point_File(path);
  return file ? file->points : std::vector<data::ProfilePoint>{};
}

class ExampleInterpretTest : public InterpretCommandTest {
 protected:
  void SetUp() override {
    InterpretCommandTest::SetUp();
    examples_ = Copy_Examples(scratch);
    ctx.controls.Set_Text("txt_zppath", examples_ + "/profile/ZB1-1.PM");
    ctx.controls.Set_Text("txt_zkpath", examples_ + "/boreholes");
  }
  std::string Profile(const std::string& extension) const { return examples_ + "/profile/ZB1-1" + extension; }
  std::string examples_;
};

TEST_F(ExampleInterpretTest, InterbeddedRockNeedsAUnitListThenTheLinesMatchTheHandTypedOnes) {
  std::filesystem::remove(Profile(".-cu"));  // the example ships the geologist's list
  Run();
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_NE(ui.Messages()[0].find("钻孔 ZK1"), std::string::npos) << ui.Messages()[0];
  EXPECT_NE(ui.Messages()[0].find("钻孔 ZK3"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Profile(".-bu")));

  ui.Clear();
  Write_Lines(Profile(".-cu"), {"qg01", "qb05", "qf01", "qf09", "ny01", "sy01", "ny01", "sy01", "ny01"});
  const std::string source = std::string(VEVER_SOURCE_DIR) + "/examples/profile/ZB1-1";
  for (int k = 0; k < 3; ++k) ui.Queue_Yes_No(true);  // .-f0, .-f2, .-f3 exist
  Run();
  EXPECT_TRUE(ui.Messages().empty()) << ui.Messages().front();
  EXPECT_EQ(base::Read_File_Bytes(Profile(".-bu")), "Q$4^ml\r\nQ$4^dl\r\nQ$4^al\r\nT$3^xj\r\n");
  // At every hole the proposal gives, the hand-typed limit is the same to the centimetre; the
  // hand-typed lines also have J1 (which ends in the overburden) and follow the slopes to the ends.
  for (const char* extension : {".-f0", ".-f2", ".-f3"}) {
    const auto typed = Points_Of(source + extension);
    const auto proposed = Points_Of(Profile(extension));
    ASSERT_FALSE(proposed.empty()) << extension;
    EXPECT_EQ(proposed.front().distance, 0);
    EXPECT_EQ(proposed.back().distance, 260);
    int compared = 0;
    for (const auto& p : proposed) {
      for (const auto& t : typed) {
        if (t.distance != p.distance || t.distance == 0 || t.distance == 260) continue;
        EXPECT_NEAR(p.elevation, t.elevation, 0.01) << extension << " at " << p.distance;
        ++compared;
      }
    }
    EXPECT_GE(compared, 6) << extension;
  }
  EXPECT_FALSE(std::filesystem::exists(Profile(".-f1")));  // no hole has a completely weathered zone
  // Eight unit boundaries under the terrain, each from end to end.
  const auto terrain = Points_Of(Profile(".-d0"));
  for (int k = 1; k <= 8; ++k) {
    const auto boundary = Points_Of(Profile(".-c" + std::to_string(k)));
    ASSERT_GE(boundary.size(), 8u) << k;
    EXPECT_EQ(boundary.front().distance, 0);
    EXPECT_EQ(boundary.back().distance, 260);
    for (const auto& p : boundary) EXPECT_LE(p.elevation, Elevation_At(terrain, p.distance) + 1e-6) << k;
  }
  EXPECT_EQ(Points_Of(Profile(".-w")).size(), 7u);
  EXPECT_EQ(Points_Of(Profile(".-t3")).size(), 6u);  // J1 has no water pressure tests
}

}  // namespace
}  // namespace vever::interpret
