#include "draw/entity_boxes.h"

#include <algorithm>
#include <cmath>

#include "base/text_codec.h"

namespace vever::draw {

namespace {

using cadhost::HAlign;
using cadhost::Point;
using cadhost::VAlign;

// The CJK faces the renderer uses: cap height 0.733 em, descent 0.288 em, ideographs one em wide
// reaching 0.12 em below the baseline and 0.88 em above it.
constexpr double kCapPerEm = 0.733;
constexpr double kDescentPerEm = 0.288;
constexpr double kIdeographBelow = 0.12 / kCapPerEm;
constexpr double kIdeographAbove = 0.88 / kCapPerEm;

bool Is_Wide(char32_t c) { return c >= 0x2E80 || c == U'×' || c == U'°' || c == U'′'; }

// Advance in em of one character of the proportional Latin part of the face.
double Em_Of(char32_t c) {
  if (Is_Wide(c)) return 1.0;
  switch (c) {
    case U'.':
    case U',':
    case U':':
    case U';':
    case U'\'':
    case U'!':
    case U'|':
    case U'i':
    case U'l':
      return 0.28;
    case U' ':
      return 0.22;
    case U'-':
    case U'(':
    case U')':
    case U'[':
    case U']':
    case U'/':
    case U'f':
    case U't':
    case U'r':
      return 0.35;
    case U'm':
    case U'M':
    case U'W':
    case U'w':
      return 0.9;
    default:
      break;
  }
  return c >= U'A' && c <= U'Z' ? 0.62 : 0.56;
}

bool Has_Wide(const std::u32string& chars) { return std::any_of(chars.begin(), chars.end(), Is_Wide); }

struct Frame {
  Point origin;
  double rotation = 0;
  double height = 0;
  double width = 0;
};

// Where the string's left end of the baseline goes and how long it runs, as the renderer does.
Frame Frame_Of(const cadhost::Text& text, double advance) {
  Frame frame{text.insertion, text.rotation, text.height, advance};
  const bool two_points =
      (text.halign == HAlign::Aligned || text.halign == HAlign::Fit) && text.valign == VAlign::Baseline;
  if (two_points) {
    const double dx = text.alignment_point.x - text.insertion.x;
    const double dy = text.alignment_point.y - text.insertion.y;
    const double length = std::hypot(dx, dy);
    if (length > 0 && advance > 0) {
      frame.rotation = std::atan2(dy, dx);
      if (text.halign == HAlign::Aligned) frame.height *= length / advance;
      frame.width = length;
    }
    return frame;
  }
  if (text.halign != HAlign::Left || text.valign != VAlign::Baseline) frame.origin = text.alignment_point;
  return frame;
}

void Include(Box& box, bool& any, Point p) {
  if (!any) {
    box = {p.x, p.y, p.x, p.y};
    any = true;
    return;
  }
  box.Unite({p.x, p.y, p.x, p.y});
}

struct Placement {
  Point base;
  Point insertion;
  double sx = 1, sy = 1, rotation = 0;
  Point Apply(Point p) const {
    const double x = (p.x - base.x) * sx, y = (p.y - base.y) * sy;
    const double c = std::cos(rotation), s = std::sin(rotation);
    return {insertion.x + x * c - y * s, insertion.y + x * s + y * c};
  }
};

void Include_Entities(const cadhost::Drawing& drawing, const std::vector<cadhost::Entity>& entities,
                      const Placement& at, int depth, Box& box, bool& any);

void Include_Corners(const Box& local, const Placement& at, Box& box, bool& any) {
  for (const Point p : {Point{local.left, local.bottom}, Point{local.right, local.bottom},
                        Point{local.left, local.top}, Point{local.right, local.top}}) {
    Include(box, any, at.Apply(p));
  }
}

void Include_Vertices(const std::vector<cadhost::Vertex>& vertices, const Placement& at, Box& box,
                      bool& any) {
  for (const cadhost::Vertex& v : vertices) {
    const double half = std::max(v.start_width, v.end_width) / 2;
    Include_Corners({v.p.x - half, v.p.y - half, v.p.x + half, v.p.y + half}, at, box, any);
  }
}

void Include_Entity(const cadhost::Drawing& drawing, const cadhost::Entity& entity, const Placement& at,
                    int depth, Box& box, bool& any) {
  if (const auto* text = std::get_if<cadhost::Text>(&entity)) {
    if (!text->text.empty()) Include_Corners(Text_Box(*text), at, box, any);
  } else if (const auto* line = std::get_if<cadhost::LwPolyline>(&entity)) {
    Include_Vertices(line->vertices, at, box, any);
  } else if (const auto* old_line = std::get_if<cadhost::Polyline2d>(&entity)) {
    Include_Vertices(old_line->vertices, at, box, any);
  } else if (const auto* segment = std::get_if<cadhost::Line>(&entity)) {
    Include(box, any, at.Apply(segment->start));
    Include(box, any, at.Apply(segment->end));
  } else if (const auto* circle = std::get_if<cadhost::Circle>(&entity)) {
    const Point c = circle->center;
    const double r = circle->radius;
    Include_Corners({c.x - r, c.y - r, c.x + r, c.y + r}, at, box, any);
  } else if (const auto* arc = std::get_if<cadhost::Arc>(&entity)) {
    const Point c = arc->center;
    const double r = arc->radius;
    Include_Corners({c.x - r, c.y - r, c.x + r, c.y + r}, at, box, any);
  } else if (const auto* hatch = std::get_if<cadhost::Hatch>(&entity)) {
    for (const cadhost::HatchLoop& loop : hatch->loops)
      for (const Point p : loop.points) Include(box, any, at.Apply(p));
  } else if (const auto* solid = std::get_if<cadhost::Solid>(&entity)) {
    for (const Point p : solid->corners) Include(box, any, at.Apply(p));
  } else if (const auto* insert = std::get_if<cadhost::BlockRef>(&entity)) {
    const cadhost::BlockDef* block = drawing.Find_Block(insert->block_name);
    if (!block || depth > 8) return;  // a deeper nesting is a cycle the reader let through
    Placement inner{block->base, insert->insertion, insert->x_scale, insert->y_scale, insert->rotation};
    Box nested;
    bool nested_any = false;
    Include_Entities(drawing, block->entities, inner, depth + 1, nested, nested_any);
    if (nested_any) Include_Corners(nested, at, box, any);
  }
}

void Include_Entities(const cadhost::Drawing& drawing, const std::vector<cadhost::Entity>& entities,
                      const Placement& at, int depth, Box& box, bool& any) {
  for (const cadhost::Entity& entity : entities) Include_Entity(drawing, entity, at, depth, box, any);
}

}  // namespace

bool Box::Overlaps(const Box& other) const {
  constexpr double kTouch = 1e-6;
  return left < other.right - kTouch && other.left < right - kTouch && bottom < other.top - kTouch &&
         other.bottom < top - kTouch;
}

void Box::Unite(const Box& other) {
  left = std::min(left, other.left);
  bottom = std::min(bottom, other.bottom);
  right = std::max(right, other.right);
  top = std::max(top, other.top);
}

double Text_Advance(const cadhost::Text& text) {
  double ems = 0;
  for (const char32_t c : base::To_Code_Points(text.text)) ems += Em_Of(c);
  return ems * text.height / kCapPerEm * text.width_factor;
}

Box Text_Box(const cadhost::Text& text) {
  const std::u32string chars = base::To_Code_Points(text.text);
  const Frame frame = Frame_Of(text, Text_Advance(text));
  const double h = frame.height, w = frame.width;
  double ox = 0, oy = 0;
  if (text.halign == HAlign::Center || text.halign == HAlign::Middle) ox = -w / 2;
  if (text.halign == HAlign::Right) ox = -w;
  if (text.valign == VAlign::Bottom) oy = kDescentPerEm / kCapPerEm * h;
  if (text.valign == VAlign::Middle || text.valign == VAlign::Top)
    oy = text.valign == VAlign::Top ? -h : -h / 2;
  if (text.halign == HAlign::Middle && text.valign == VAlign::Baseline) oy = -h / 2;
  const bool wide = Has_Wide(chars);
  const double below = wide ? kIdeographBelow * h : 0.05 * h;
  const double above = wide ? kIdeographAbove * h : h;
  const double shear = std::tan(text.oblique);
  // The sheared glyph box, corner by corner, turned about the frame's origin.
  const double c = std::cos(frame.rotation), s = std::sin(frame.rotation);
  Box box;
  bool any = false;
  for (const double ly : {oy - below, oy + above}) {
    for (const double lx : {ox, ox + w}) {
      const double x = lx + ly * shear;
      Include(box, any, {frame.origin.x + x * c - ly * s, frame.origin.y + x * s + ly * c});
    }
  }
  return box;
}

std::optional<Box> Block_Box(const cadhost::Drawing& drawing, const cadhost::BlockRef& insert) {
  Box box;
  bool any = false;
  Include_Entity(drawing, insert, Placement{}, 0, box, any);
  if (!any) return std::nullopt;
  return box;
}

}  // namespace vever::draw
