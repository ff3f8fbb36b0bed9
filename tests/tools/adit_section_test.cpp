/*
 * Runs the adit section command on a profile and compares its lines, row titles and layers with
 * fixed coordinates. Each test first writes a profile or points at a missing one, then runs the
 * command by name and reads model space and the messages back. The expected positions follow from
 * the profile's origin, length and horizontal scale.
 */
#include "tools/adit_section.h"

#include <gmock/gmock.h>

#include "data/profile_file.h"
#include "tools_fixture.h"

namespace vever::tools {
namespace {

using testing::Anchor;
using ::testing::ElementsAre;
using testing::Points;
using testing::ToolsFixture;
using testing::Write_Lines;

class AditSectionTest : public ToolsFixture {
 protected:
  // Two-vertex lines at the height of a band, as (start x, end x).
  std::vector<std::pair<double, double>> Bands(double y) {
    // Heights are matched exactly, and the pairs keep the order in which Polylines() gives the
    // lines.
    std::vector<std::pair<double, double>> bands;
    for (const cadhost::LwPolyline& l : Polylines()) {
      if (l.vertices.size() == 2 && l.vertices[0].p.y == y && l.vertices[1].p.y == y)
        bands.emplace_back(l.vertices[0].p.x, l.vertices[1].p.x);
    }
    return bands;
  }
};

TEST_F(AditSectionTest, FrameAlongTheProfile) {
  Write_Profile("1000", "1000", "0", "0,0", "500");
  Run("adit");
  for (double h : {45.0, 90.0, 135.0}) {
    SCOPED_TRACE(h);
    EXPECT_THAT(Bands(h), ElementsAre(std::pair{0.0, 500.0}));
  }
  const auto lines = Polylines();
  // An open outline: down the left side, along the bottom and up the right, 10 past the end at
  // 500. has_line compares whole point lists, so the direction matters too.
  const std::vector<cadhost::Point> row3 = {{-60, -12}, {-60, -30}, {510, -30}, {510, -12}};
  const std::vector<cadhost::Point> divider = {{-10, -12}, {-10, -30}};
  auto has_line = [&](const std::vector<cadhost::Point>& points) {
    for (const auto& l : lines) {
      if (Points(l) == points) return true;
    }
    return false;
  };
  EXPECT_TRUE(has_line(row3));
  EXPECT_TRUE(has_line(divider));
  EXPECT_TRUE(has_line({{-60, 0}, {-60, -6}, {510, -6}, {510, 0}}));

  struct Title {
    const char* text;
    double y;
  };
  for (const Title& t : {Title{"桩  号(Km+m)", -4.5}, Title{"围岩分类", -10.5},
                         Title{"工程地质条件分段说明", -16.5}, Title{"地质建议处理措施", -34.5}}) {
    SCOPED_TRACE(t.text);
    const cadhost::Text* title = Find_Text(t.text);
    ASSERT_NE(title, nullptr);
    // -35 is the middle of the title column from -60 to -10. In the top row, 0 to -6, a baseline
    // at -4.5 centres the text of height 3.
    EXPECT_EQ(Anchor(*title), (cadhost::Point{-35, t.y}));
    EXPECT_EQ(title->halign, cadhost::HAlign::Center);
    EXPECT_EQ(title->height, 3);
    EXPECT_EQ(title->width_factor, 0.95);
    EXPECT_EQ(title->style, "FST");
  }
  // The explanation bar stands under the base line too.
  EXPECT_NE(Find_Text("0"), nullptr);
  EXPECT_NE(Find_Text("500"), nullptr);

  // Layer BG must exist afterwards, yet the entities lie on layer 0, which is also the active one.
  bool has_bg = false;
  for (const cadhost::Layer& layer : Doc().layers) has_bg = has_bg || layer.name == "BG";
  EXPECT_TRUE(has_bg);
  EXPECT_EQ(Doc().active_layer, "0");
  for (const cadhost::Entity& e : Doc().model_space) EXPECT_EQ(cadhost::Props_Of(e).layer, "0");
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(AditSectionTest, BandsStartAtTheOrigin) {
  Write_Profile("2000", "1000", "0", "100,-20", "500");
  Run("Command17");
  // A length of 500 at 1:2000 draws as 500 * 1000 / 2000 = 250 units, so the band runs from 100 to
  // 350.
  EXPECT_THAT(Bands(-20 + 90), ElementsAre(std::pair{100.0, 350.0}));
}

TEST_F(AditSectionTest, AMissingProfileStopsBeforeDrawing) {
  ctx.controls.Set_Text("txt_zppath", (dir / "none.PM").string());
  Run("adit");
  EXPECT_THAT(ui.Messages(), ElementsAre(data::kProfileMissing));
  EXPECT_TRUE(Doc().model_space.empty());
}

}  // namespace
}  // namespace vever::tools
