/*
 * Draws terrain and weathering lines from numbered sibling files and checks their points, colours,
 * widths and linetypes. A point file's distances and elevations become x = distance / h_scale and
 * y = (elevation - bottom) / v_scale, and the number in the extension chooses the line's look.
 * Failing input, such as bad lines, missing files or a zero scale, should cost only the part
 * concerned. The last test covers the mapping from weathering codes to labels and colours.
 */
#include "profile/profile_lines.h"

#include <gmock/gmock.h>

#include "profile/point_file.h"
#include "profile_fixture.h"

namespace vever::profile {
namespace {

using ::testing::ElementsAreArray;
using testing::ProfileFixture;

using ProfileLinesTest = ProfileFixture;

TEST_F(ProfileLinesTest, PointFileSkipsLinesWithoutBothFields) {
  Use_Profile({.h_scale = 0.5, .v_scale = 0.5, .top = 130, .bottom = 90});
  Write_Sibling(".-d1", {"0,100", "", "50,98.5", ",99", "60,", "70", "x,96", "80,97"});
  Draw_Profile_Line(ctx, 0, 0, ctx.pm_base + ".-d1", 1, kTerrainLine);
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 1u);
  // With both scales at 0.5 and the bottom at 90, the point 50,98.5 becomes x = 50 / 0.5 = 100 and
  // y = 8.5 / 0.5 = 17.
  EXPECT_THAT(testing::Points(lines[0]),
              ElementsAreArray(std::vector<cadhost::Point>{{0, 20}, {100, 17}, {160, 14}}));
  // The line that is not a number is named; the empty ones are silently passed over.
  ASSERT_EQ(ctx.diagnostics.size(), 1u);
  // Empty lines count too, so the number is the line's place in the file, starting at 1.
  EXPECT_EQ(ctx.diagnostics[0].reason, "line 7 is not a distance and an elevation");
}

TEST_F(ProfileLinesTest, TerrainLinesByNumber) {
  Use_Profile({.v_scale = 1, .top = 130, .bottom = 80});
  Write_Sibling(".-d0", {"0,100", "50,110", "100,105"});
  Write_Sibling(".-d3", {"0,90", "100,95"});
  Draw_Terrain_Lines(ctx);
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].props.color, 0);
  EXPECT_TRUE(base::Equal_Ignoring_Case(lines[0].props.linetype, "CONTINUOUS"));
  for (size_t i = 0; i < lines[0].vertices.size(); ++i) {
    EXPECT_EQ(lines[0].vertices[i].start_width, 0.3) << i;
    EXPECT_EQ(lines[0].vertices[i].end_width, 0.3) << i;
  }
  EXPECT_EQ(lines[0].vertices[1].p, (cadhost::Point{50, 30}));
  EXPECT_EQ(lines[1].props.color, 3);
  for (const cadhost::Vertex& v : lines[1].vertices) EXPECT_EQ(v.start_width, 0);
  EXPECT_TRUE(ctx.diagnostics.empty()) << ctx.diagnostics[0].step << ": " << ctx.diagnostics[0].reason;
}

TEST_F(ProfileLinesTest, WeatheringLinesTakeTheirLinetypes) {
  Provide_Linetypes();
  Use_Profile({});
  const std::vector<const char*> linetypes = {"Qfjx", "Qufhx", "Qfhx", "Rfhx", "Wfhx"};
  // One file per number, so that index n in the drawing, in the colour and in the linetype list
  // all mean the same line.
  for (int n = 0; n < 5; ++n) Write_Sibling(".-f" + std::to_string(n), {"0,100", "150,90"});
  Draw_Weathering_Lines(ctx);
  std::vector<cadhost::LwPolyline> lines = Polylines();
  ASSERT_EQ(lines.size(), 5u);
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(lines[n].props.color, n);
    EXPECT_TRUE(base::Equal_Ignoring_Case(lines[n].props.linetype, linetypes[n])) << lines[n].props.linetype;
    EXPECT_NE(Doc().Find_Linetype(linetypes[n]), nullptr);
    EXPECT_EQ(lines[n].vertices[0].start_width, 0);
  }
}

TEST_F(ProfileLinesTest, ContinuousIsActiveAfterEveryProfileLine) {
  Provide_Linetypes();
  Use_Profile({});
  Write_Sibling(".-d0", {"0,100", "150,90"});
  Write_Sibling(".-d5", {"0,100"});  // one point: no polyline, still resets the linetype
  Write_Sibling(".-f3", {"0,100", "150,90"});
  const std::vector<std::pair<std::string, int>> lines = {
      {".-f3", kWeatheringLine}, {".-d0", kTerrainLine}, {".-d5", kTerrainLine}};
  for (const auto& [extension, kind] : lines) {
    SCOPED_TRACE(extension);
    cadhost::Load_Linetype(ctx.session, "Wfhx", "revuruv.lin");
    // Another linetype is made active before each draw; otherwise the check would pass even if
    // nothing was reset.
    Doc().active_linetype = "Wfhx";
    Draw_Profile_Line(ctx, 0, 0, ctx.pm_base + extension, extension == ".-f3" ? 3 : 0, kind);
    EXPECT_TRUE(base::Equal_Ignoring_Case(Doc().active_linetype, "CONTINUOUS")) << Doc().active_linetype;
  }
}

TEST_F(ProfileLinesTest, MissingFileDrawsNothing) {
  Use_Profile({});
  Draw_Terrain_Lines(ctx);
  Draw_Weathering_Lines(ctx);
  EXPECT_TRUE(Doc().model_space.empty());
  EXPECT_TRUE(ctx.diagnostics.empty());
}

TEST_F(ProfileLinesTest, NoScaleLosesTheLineAndNothingElse) {
  Use_Profile({});
  // Only the horizontal scale is missing, and that alone is enough to lose the line.
  ctx.profile.h_scale = 0;
  Write_Sibling(".-d2", {"0,100", "150,90"});
  Draw_Terrain_Lines(ctx);
  EXPECT_TRUE(Polylines().empty());
  ASSERT_FALSE(ctx.diagnostics.empty());
  EXPECT_EQ(ctx.diagnostics[0].reason, "the profile has no valid scale");
}

// The code is lowered in place and then looked up as a whole: F becomes f and is known, while ff
// is not. An unknown code gets colour 9 and its first character as label, a whole character even
// when it takes several bytes, as in 强风化. An empty code keeps an empty label.
TEST(WeatheringCodeTest, LabelsAndColours) {
  const std::vector<std::tuple<std::string, std::string, int, std::string>> cases = {
      {"F", "覆", 1, "f"},  {"5", "中", 2, "5"}, {"4", "全", 3, "4"},          {"3", "强", 4, "3"},
      {"2", "弱", 5, "2"},  {"1", "微", 6, "1"}, {"0", "新", 7, "0"},          {"Ab", "a", 9, "ab"},
      {"ff", "f", 9, "ff"}, {"", "", 9, ""},     {"强风化", "强", 9, "强风化"}};
  for (const auto& [code, label, color, lowered] : cases) {
    SCOPED_TRACE(code);
    std::string text = code;
    EXPECT_EQ(Map_Weathering_Code(text), (WeatheringMark{label, color}));
    EXPECT_EQ(text, lowered);
  }
  // A string_view cannot be lowered in place, yet the capital F has to be recognised all the same.
  EXPECT_EQ(Map_Weathering_Code(std::string_view("F")).label, "覆");
}

}  // namespace
}  // namespace vever::profile
