/*
 * Checks the mapping between drawing coordinates, with y up, and viewport pixels, with y down.
 * Each test fits some extents first, then maps points through To_Device and back through
 * To_Drawing, before and after zooming or panning.
 */
#include "hostgui/view_transform.h"

#include <gtest/gtest.h>

namespace vever::hostgui {
namespace {

constexpr QSizeF kViewport(800, 600);

void Expect_Near(QPointF a, QPointF b) {
  EXPECT_NEAR(a.x(), b.x(), 1e-6);
  EXPECT_NEAR(a.y(), b.y(), 1e-6);
}

TEST(ViewTransformTest, ExtentsFitTheViewportCentredWithYUp) {
  ViewTransform view;
  // By height, 90% of 600 px over 100 units would allow 5.4; the smaller scale of 1.8 wins, so
  // everything fits.
  view.Zoom_To_Extents({0, 0, 400, 100, true}, kViewport);
  const QTransform to_device = view.To_Device(kViewport);
  // The width limits the scale: 400 units across 90% of 800 px.
  EXPECT_NEAR(view.Scale(), 720.0 / 400, 1e-9);
  Expect_Near(to_device.map(QPointF(200, 50)), QPointF(400, 300));
  EXPECT_LT(to_device.map(QPointF(200, 100)).y(), 300);  // up in the drawing is up on the screen
  const cadhost::Point back = view.To_Drawing(to_device.map(QPointF(37, 81)), kViewport);
  EXPECT_NEAR(back.x, 37, 1e-9);
  EXPECT_NEAR(back.y, 81, 1e-9);
}

TEST(ViewTransformTest, DegenerateExtentsKeepAFiniteScale) {
  // No extents at all, a single point, and a line without height: dividing by their size would
  // give an infinite scale.
  const render::Extents cases[] = {{}, {5, 5, 5, 5, true}, {0, 3, 10, 3, true}};
  for (const auto& extents : cases) {
    ViewTransform view;
    view.Zoom_To_Extents(extents, kViewport);
    EXPECT_TRUE(std::isfinite(view.Scale()) && view.Scale() > 0);
  }
}

TEST(ViewTransformTest, ZoomKeepsThePointUnderTheCursorAndPanFollowsTheMouse) {
  ViewTransform view;
  view.Zoom_To_Extents({0, 0, 100, 100, true}, kViewport);
  const QPointF cursor(123, 456);
  const cadhost::Point before = view.To_Drawing(cursor, kViewport);
  view.Zoom_About(cursor, 2.5, kViewport);
  const cadhost::Point after = view.To_Drawing(cursor, kViewport);
  EXPECT_NEAR(before.x, after.x, 1e-9);
  EXPECT_NEAR(before.y, after.y, 1e-9);

  const QPointF device = view.To_Device(kViewport).map(QPointF(10, 20));
  // Pan takes pixels, so -40 moves the drawing up on the screen whatever the scale.
  view.Pan(QPointF(30, -40));
  Expect_Near(view.To_Device(kViewport).map(QPointF(10, 20)), device + QPointF(30, -40));
}

}  // namespace
}  // namespace vever::hostgui
