#pragma once
// One block drawing under construction: an empty drawing of our CAD host that the symbol
// routines draw into through its automation objects, with the base point at 0,0.
#include <memory>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"

namespace vever::support {

using cadhost::Point;

struct TextLook {
  double height = 3;
  double width_factor = 0.8;
  int alignment = 4;  // as HorizontalAlignment: 0 left, 1 centre, 2 right, 4 middle
  double rotation = 0;
};

class BlockCanvas {
 public:
  // `linetype_file` is the .lin file that Use_Linetype loads from.
  explicit BlockCanvas(std::string linetype_file = {});

  cadhost::PolylineObject Polyline(const std::vector<Point>& points, bool closed = false);
  void Line(Point from, Point to);
  void Rectangle(Point lower_left, Point upper_right);
  // A polyline of constant width, e.g. the thick outline of a frame.
  void Wide_Line(const std::vector<Point>& points, double width);
  void Fill(const std::vector<Point>& polygon);
  void Circle(Point centre, double radius);
  void Disc(Point centre, double radius);
  void Text(const std::string& text, Point at, const TextLook& look = {});
  // A line drawn in a linetype of the linetype file, which the block then carries along.
  cadhost::PolylineObject Styled_Line(Point from, Point to, const std::string& linetype);

  const cadhost::Drawing& Data() const { return doc_->Data(); }

 private:
  std::unique_ptr<cadhost::Application> app_;
  cadhost::Document* doc_ = nullptr;
  cadhost::ModelSpaceObject space_;
  std::string linetype_file_;
};

}  // namespace vever::support
