// The extents a saved drawing names ($EXTMIN/$EXTMAX) against the ink of its picture.
#include <cmath>
#include <sstream>

#include "cadhost/dxf/dxf_writer.h"
#include "render_fixture.h"

namespace vever::render {
namespace {

using namespace cadhost;

// The x and y written after a header variable.
Point Header_Point(const std::string& dxf, const std::string& variable) {
  std::istringstream in(dxf);
  std::string code, value;
  auto next = [&] {
    const bool read = std::getline(in, code) && std::getline(in, value);
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return read;
  };
  while (next()) {
    if (value != variable) continue;
    Point p;
    next();
    p.x = std::stod(value);
    next();
    p.y = std::stod(value);
    return p;
  }
  ADD_FAILURE() << variable << " is missing";
  return {};
}

TEST(SavedExtents, AgreeWithTheInkOfThePicture) {
  Drawing d;
  // Left and bottom: a block of one line, turned a quarter and doubled, reaching down to (10, 5).
  d.blocks.push_back({"POST", {0, 0}, {Line{{}, {0, 0}, {20, 0}}}});
  d.model_space.push_back(BlockRef{{}, "POST", {10, 45}, 2, 2, 1, -M_PI / 2});
  // Top: an arc whose circle would reach 20 units higher than the arc does.
  d.model_space.push_back(Arc{{}, {40, 55}, 20, M_PI * 1.1, M_PI * 1.9});
  // Right: a turned text; boxy ideographs fill the corners of their cells.
  Text text;
  text.text = "国国国";
  text.height = 6;
  text.insertion = {60, 30};
  text.rotation = M_PI / 6;
  d.model_space.push_back(text);

  std::ostringstream dxf;
  ASSERT_TRUE(Write_Dxf(d, dxf).ok);
  const Point low = Header_Point(dxf.str(), "$EXTMIN"), high = Header_Point(dxf.str(), "$EXTMAX");
  const testing::View view;
  const Box ink = testing::Ink_Box(testing::Render(d, view), view);
  ASSERT_TRUE(ink.Valid());
  // A text's box is its characters' cells: the glyphs keep their side bearings inside them.
  const double tolerance = 0.15 * text.height;
  EXPECT_NEAR(low.x, ink.min_x, tolerance);
  EXPECT_NEAR(low.y, ink.min_y, tolerance);
  EXPECT_NEAR(high.x, ink.max_x, tolerance);
  EXPECT_NEAR(high.y, ink.max_y, tolerance);
  EXPECT_NEAR(low.x, 10, 0.01);  // the block's line, exactly
  EXPECT_NEAR(low.y, 5, 0.01);
  EXPECT_NEAR(high.y, 55 - 20 * std::cos(M_PI * 0.4), 0.01);  // the arc's ends, not its circle's top
}

}  // namespace
}  // namespace vever::render
