/*
 * Turns the tags of a HATCH record into a Hatch with its boundary loops and pattern. One TagCursor
 * passes through the whole record in file order: the tags before the loop count, the loops, then
 * the pattern data and seed points. Counts inside the record say how many tags belong to each
 * part, so every part must consume exactly its own tags or the next one starts at the wrong place.
 * Polyline loops are copied directly, while loops made of edges go through EdgeLoopBuilder, which
 * joins them into one list of points with bulges.
 */
#include "cadhost/dxf/dxf_hatch_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "cadhost/dxf/dxf_tag_values.h"

namespace vever::cadhost {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Tags of one record read in order, for the entities whose layout is count-driven (HATCH).
class TagCursor {
 public:
  TagCursor(const DxfRecord& record, std::size_t pos = 0) : record_(record), pos_(pos) {}
  bool At_End() const { return pos_ >= record_.tags.size(); }
  // False past the end of the record, so optional tags can be tested without checking At_End
  // first.
  bool Peek(int code, std::size_t ahead = 0) const {
    return pos_ + ahead < record_.tags.size() && record_.tags[pos_ + ahead].code == code;
  }
  // Demands that the next tag has this code and steps over it. Fail must not return, since the
  // lines after it use the tag as if the check had held.
  const DxfTag& Take(int code) {
    if (At_End()) {
      Fail(record_.tags.empty() ? record_.head : record_.tags.back(),
           std::string(Trimmed(record_.Type())) + ": group code " + std::to_string(code) + " missing");
    }
    const DxfTag& tag = record_.tags[pos_];
    if (tag.code != code) {
      Fail(tag, std::string(Trimmed(record_.Type())) + ": expected group code " + std::to_string(code) +
                    ", found " + std::to_string(tag.code));
    }
    ++pos_;
    return tag;
  }
  // Has no bounds check: callers test At_End first.
  const DxfTag& Take_Any() { return record_.tags[pos_++]; }
  std::size_t Position() const { return pos_; }

 private:
  const DxfRecord& record_;
  std::size_t pos_;
};

Point Point_On_Circle(Point c, double r, double angle) {
  return {c.x + r * std::cos(angle), c.y + r * std::sin(angle)};
}

// Boundary of a hatch edge loop as points with bulges.
class EdgeLoopBuilder {
 public:
  // A bulge belongs to the segment that leaves its point. When an edge starts where the previous
  // one ended, the point is not stored twice, but a nonzero bulge still replaces the stored one;
  // otherwise an arc following a line would come out straight.
  void Add_Point(Point p, double bulge = 0) {
    if (!loop_.points.empty() && Close(loop_.points.back(), p)) {
      if (bulge != 0) loop_.bulges.back() = bulge;
      return;
    }
    loop_.points.push_back(p);
    loop_.bulges.push_back(bulge);
  }
  void Add_Line(Point a, Point b) {
    Add_Point(a);
    Add_Point(b);
  }
  // An arc from angle a0 sweeping `sweep` radians (negative = clockwise), as bulged segments of at
  // most a half turn each.
  void Add_Arc(Point c, double r, double a0, double sweep) {
    // The small tolerance keeps rounding from splitting an exact half turn in two. A half turn
    // gives one piece with bulge tan(pi/4) = 1, a full circle two such pieces, and a sweep of 270
    // degrees two pieces of 135 degrees with a bulge of about 0.668.
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kPi - 1e-9)));
    double step = sweep / pieces;
    for (int i = 0; i < pieces; ++i) {
      Add_Point(Point_On_Circle(c, r, a0 + step * i), std::tan(step / 4));
    }
    Add_Point(Point_On_Circle(c, r, a0 + sweep));
  }
  // Drops a last point that repeats the first, as the loop closes by itself. Bulges end up either
  // empty, when all segments are straight, or one per point. The loop is moved out, so the builder
  // is spent afterwards.
  HatchLoop Finish() {
    if (loop_.points.size() > 1 && Close(loop_.points.front(), loop_.points.back())) {
      loop_.points.pop_back();
      loop_.bulges.pop_back();
    }
    if (std::all_of(loop_.bulges.begin(), loop_.bulges.end(), [](double b) { return b == 0; })) {
      loop_.bulges.clear();
    }
    return std::move(loop_);
  }

 private:
  static bool Close(Point a, Point b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }
  HatchLoop loop_;
};

struct EdgeSweep {
  double start = 0;  // radians
  double sweep = 0;  // radians, negative for clockwise
};

// The start and end angles and direction flag (50, 51, 73) of an arc or ellipse edge; clockwise
// edges store the angles mirrored.
EdgeSweep Take_Edge_Sweep(TagCursor& cursor) {
  double start = Radians_Of(cursor.Take(50));
  double end = Radians_Of(cursor.Take(51));
  bool ccw = Int_Of(cursor.Take(73)) != 0;
  // The sweep ends up above zero and at most a full turn: 350 to 10 degrees gives 20, and equal
  // angles give a whole circle. A clockwise edge from 30 to 90 degrees becomes start -30, sweep
  // -60.
  double sweep = std::fmod(end - start, 2 * kPi);
  if (sweep <= 0) sweep += 2 * kPi;
  return ccw ? EdgeSweep{start, sweep} : EdgeSweep{-start, -sweep};
}

class HatchReader {
 public:
  explicit HatchReader(DxfRecordStream& in) : in_(in) {}
  Hatch Read(EntityProps props);

 private:
  HatchLoop Read_Loop(TagCursor& cursor);
  void Read_Edges(TagCursor& cursor, EdgeLoopBuilder& builder);

  DxfRecordStream& in_;
};

Hatch HatchReader::Read(EntityProps props) {
  Hatch hatch;
  hatch.props = props;
  // The cursor refers to the record instead of copying it, so the stream has to stay on this
  // record until the reading is done.
  TagCursor cursor(in_.Record());
  // Code 91 ends this part; other codes met before it are passed over.
  while (!cursor.At_End() && !cursor.Peek(91)) {
    const DxfTag& tag = cursor.Take_Any();
    if (tag.code == 2) hatch.pattern_name = in_.Name_Of(tag);
    if (tag.code == 70) hatch.solid = (Int_Of(tag) & 1) != 0;
    if (tag.code == 71) hatch.associative = Int_Of(tag) != 0;
  }
  std::size_t loops = Count_Of(cursor.Take(91));
  for (std::size_t i = 0; i < loops; ++i) hatch.loops.push_back(Read_Loop(cursor));
  // Holds only if no group 76 follows; one that does replaces it.
  hatch.pattern_type = hatch.solid ? PatternType::Predefined : PatternType::UserDefined;
  while (!cursor.At_End()) {
    const DxfTag& tag = cursor.Take_Any();
    switch (tag.code) {
      case 76: {
        long long type = Int_Of(tag);
        hatch.pattern_type =
            type >= 0 && type <= 2 ? static_cast<PatternType>(type) : PatternType::UserDefined;
        break;
      }
      case 52:
        hatch.pattern_angle = Radians_Of(tag);
        break;
      case 41:
        hatch.pattern_scale = Real_Of(tag);
        break;
      case 78: {
        std::size_t lines = Count_Of(tag);
        // The nested tags are taken here by count, so the outer switch never sees them. Each line
        // has its own dash count, and zero leaves its dashes empty.
        for (std::size_t i = 0; i < lines; ++i) {
          PatternLine line;
          line.angle = Radians_Of(cursor.Take(53));
          line.base.x = Real_Of(cursor.Take(43));
          line.base.y = Real_Of(cursor.Take(44));
          line.offset.x = Real_Of(cursor.Take(45));
          line.offset.y = Real_Of(cursor.Take(46));
          std::size_t dashes = Count_Of(cursor.Take(79));
          for (std::size_t d = 0; d < dashes; ++d) line.dashes.push_back(Real_Of(cursor.Take(49)));
          hatch.pattern_lines.push_back(std::move(line));
        }
        break;
      }
      case 98: {
        std::size_t seeds = Count_Of(tag);
        // Seed points are stepped over and not kept.
        for (std::size_t i = 0; i < seeds; ++i) {
          Real_Of(cursor.Take(10));
          Real_Of(cursor.Take(20));
        }
        break;
      }
      default:
        break;
    }
  }
  return hatch;
}

HatchLoop HatchReader::Read_Loop(TagCursor& cursor) {
  long long flags = Int_Of(cursor.Take(92));
  HatchLoop loop;
  // Bit 2 marks a polyline loop, whose vertices are listed directly; without it the loop is a list
  // of edges.
  if (flags & 2) {
    bool bulged = Int_Of(cursor.Take(72)) != 0;
    cursor.Take(73);
    std::size_t count = Count_Of(cursor.Take(93));
    for (std::size_t i = 0; i < count; ++i) {
      double x = Real_Of(cursor.Take(10));
      loop.points.push_back({x, Real_Of(cursor.Take(20))});
      // A vertex without a 42 gets 0, which keeps bulges in step with points.
      if (bulged) loop.bulges.push_back(cursor.Peek(42) ? Real_Of(cursor.Take(42)) : 0.0);
    }
  } else {
    EdgeLoopBuilder builder;
    Read_Edges(cursor, builder);
    loop = builder.Finish();
  }
  // The source object handles are not kept but must be consumed, or the next loop would meet them
  // where it expects its 92.
  if (cursor.Peek(97)) {
    std::size_t sources = Count_Of(cursor.Take(97));
    for (std::size_t i = 0; i < sources; ++i) cursor.Take(330);
  }
  return loop;
}

void HatchReader::Read_Edges(TagCursor& cursor, EdgeLoopBuilder& builder) {
  std::size_t edges = Count_Of(cursor.Take(93));
  // Takes a coordinate pair whose y code is ten above its x code: point(11) reads 11, then 21.
  auto point = [&](int x_code) {
    double x = Real_Of(cursor.Take(x_code));
    return Point{x, Real_Of(cursor.Take(x_code + 10))};
  };
  for (std::size_t i = 0; i < edges; ++i) {
    const DxfTag& type_tag = cursor.Take(72);
    switch (Int_Of(type_tag)) {
      case 1: {
        // Taken in a statement of its own because C++ does not fix the order in which call
        // arguments are evaluated, and the tags must be read in order.
        Point a = point(10);
        builder.Add_Line(a, point(11));
        break;
      }
      case 2: {
        Point c = point(10);
        double r = Real_Of(cursor.Take(40));
        EdgeSweep arc = Take_Edge_Sweep(cursor);
        builder.Add_Arc(c, r, arc.start, arc.sweep);
        break;
      }
      case 3: {
        Point c = point(10);
        Point major = point(11);
        double ratio = Real_Of(cursor.Take(40));
        EdgeSweep arc = Take_Edge_Sweep(cursor);
        // The major axis is relative to the centre, and the minor one is it turned a quarter left
        // and scaled: (2, 0) with ratio 0.5 gives (0, 1).
        Point minor{-major.y * ratio, major.x * ratio};
        constexpr int kSteps = 32;
        // Always 33 points joined by straight segments, whatever the sweep: a full ellipse gets
        // one every 11.25 degrees, and Finish drops the last, which repeats the first.
        for (int s = 0; s <= kSteps; ++s) {
          double t = arc.start + arc.sweep * s / kSteps;
          builder.Add_Point({c.x + major.x * std::cos(t) + minor.x * std::sin(t),
                             c.y + major.y * std::cos(t) + minor.y * std::sin(t)});
        }
        break;
      }
      case 4: {
        // Splines are kept as their control polygon.
        cursor.Take(94);
        bool rational = Int_Of(cursor.Take(73)) != 0;
        cursor.Take(74);
        std::size_t knots = Count_Of(cursor.Take(95));
        std::size_t controls = Count_Of(cursor.Take(96));
        // Knots and weights are consumed only to reach what follows them.
        for (std::size_t k = 0; k < knots; ++k) Real_Of(cursor.Take(40));
        for (std::size_t k = 0; k < controls; ++k) {
          builder.Add_Point(point(10));
          if (rational && cursor.Peek(42)) cursor.Take(42);
        }
        // Newer files add fit data; the loop's own 97 follows the last edge instead.
        bool fit_data = cursor.Peek(97) && (cursor.Peek(11, 1) || cursor.Peek(12, 1) || cursor.Peek(72, 1) ||
                                            cursor.Peek(97, 1));
        if (fit_data) {
          std::size_t fits = Count_Of(cursor.Take(97));
          for (std::size_t k = 0; k < fits; ++k) point(11);
          if (cursor.Peek(12)) point(12);
          if (cursor.Peek(13)) point(13);
        }
        in_.Issue(type_tag.line, "a spline edge of a hatch boundary is kept as its control polygon");
        break;
      }
      default:
        // The number of tags an edge takes depends on its type, so an unknown one cannot be
        // skipped.
        Fail(type_tag, "HATCH: unknown boundary edge type");
    }
  }
}

}  // namespace

Hatch Read_Dxf_Hatch(DxfRecordStream& in, EntityProps props) { return HatchReader(in).Read(props); }

}  // namespace vever::cadhost
