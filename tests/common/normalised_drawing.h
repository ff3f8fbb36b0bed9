/*
 * Turns a drawing held in memory, or the header of DXF bytes, into text that can be compared line
 * by line, and condenses two such texts into a short difference. Normalise_Drawing walks the
 * tables, blocks and both spaces and hands each entity to Entity_Lines, which builds its line from
 * the small formatters for numbers, angles, points, strings and properties. Normalise_Dxf_Header
 * works on the written bytes instead, so it covers header variables as they stand in the file.
 * Both depend on Normalised_Number for stable digits and on escaped strings to keep one entry on
 * one line. First_Differences compares whole lines and relies on that layout.
 */
#pragma once
// A drawing as stable, readable text for golden files: one line per table entry and per entity
// (with indented lines for vertices, loops and pattern lines), in drawing order, handles dropped,
// numbers rounded to 1e-6, angles in degrees. Two drawings that look the same give the same text,
// and a difference shows up as a few lines a reviewer can read.
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/text_codec.h"
#include "cadhost/dxf/dxf_tag_reader.h"
#include "cadhost/model/drawing.h"

namespace vever::testing {

// Rounded to 1e-6, shortest form, never "-0".
inline std::string Normalised_Number(double value) {
  // A NaN is written without its sign, because printf may give "-nan" on one platform and "nan" on
  // another.
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : (value > 0 ? "inf" : "-inf");
  double rounded = std::round(value * 1e6) / 1e6;
  // Negative zero compares equal to zero, so this assignment drops its sign: -0.0000001 rounds to
  // -0 and comes out as "0", not "-0".
  if (rounded == 0) rounded = 0;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", rounded);
  std::string text = buffer;
  // The six printed decimals keep a point in front of the zeros, so trimming stops there and the
  // zeros of a whole number survive: 100 goes from "100.000000" to "100." and then, once the point
  // is removed, to "100", while 2.5 stays "2.5".
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

namespace normalised_detail {

using namespace cadhost;

inline std::string Num(double v) { return Normalised_Number(v); }
// The conversion comes before the rounding, so the 1e-6 step is in degrees: pi/2 gives "90".
inline std::string Deg(double radians) { return Num(radians * 180 / std::numbers::pi); }
inline std::string Pt(Point p) { return "(" + Num(p.x) + "," + Num(p.y) + ")"; }

// Quoted, with the characters that would break a line escaped.
inline std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Only the backslash is added here; the quote or backslash itself follows through the last
    // else below.
    if (c == '"' || c == '\\') out += '\\';
    // A raw line break would split one entry in two and shift every later line number in
    // First_Differences.
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else
      out += c;
  }
  return out + "\"";
}

// An empty list still gives "[]", so a linetype without elements keeps its field.
inline std::string Numbers(const std::vector<double>& values) {
  std::string out;
  for (double v : values) out += (out.empty() ? "" : ",") + Num(v);
  return "[" + out + "]";
}

// Layer always; colour, linetype and linetype scale only when they are not the defaults.
inline std::string Props(const EntityProps& p) {
  std::string out = " layer=" + Quoted(p.layer);
  // A field that is missing from the line stands for its default, so changing one of these
  // defaults changes the meaning of the golden files already stored.
  if (p.color != kColorByLayer) out += " color=" + std::to_string(p.color);
  if (p.linetype != "ByLayer") out += " linetype=" + Quoted(p.linetype);
  if (p.linetype_scale != 1.0) out += " ltscale=" + Num(p.linetype_scale);
  return out;
}

inline void Vertices(std::ostringstream& out, const std::string& indent, const VertexList& vertices) {
  for (const Vertex& v : vertices) {
    out << indent << "  " << Pt(v.p);
    if (v.start_width != 0 || v.end_width != 0)
      out << " width=" << Num(v.start_width) << "," << Num(v.end_width);
    if (v.bulge != 0) out << " bulge=" << Num(v.bulge);
    out << "\n";
  }
}

// An entity holds one alternative, so one branch runs, and each branch must end its own line
// because the indent is already written. A new entity type needs a branch here, or it leaves an
// indent without a line break and its content goes unseen.
inline void Entity_Lines(std::ostringstream& out, const std::string& indent, const Entity& entity) {
  out << indent;
  if (const auto* t = std::get_if<Text>(&entity)) {
    out << "TEXT " << Quoted(t->text) << Props(t->props) << " at=" << Pt(t->insertion);
    // The alignment point is shown only where it anchors the text; for left and baseline text the
    // insertion point does that, so a differing alignment point is not reported there.
    if (t->halign != HAlign::Left || t->valign != VAlign::Baseline) {
      // The enums are written as their integer values, so renumbering them changes the golden text
      // even though the drawing is the same.
      out << " align=" << static_cast<int>(t->halign) << "," << static_cast<int>(t->valign)
          << " align_at=" << Pt(t->alignment_point);
    }
    out << " height=" << Num(t->height) << " rotation=" << Deg(t->rotation)
        << " width=" << Num(t->width_factor) << " oblique=" << Deg(t->oblique)
        << " style=" << Quoted(t->style) << "\n";
  } else if (const auto* l = std::get_if<LwPolyline>(&entity)) {
    out << "LWPOLYLINE" << Props(l->props) << (l->closed ? " closed" : "")
        << " vertices=" << l->vertices.size() << "\n";
    Vertices(out, indent, l->vertices);
  } else if (const auto* l = std::get_if<Polyline2d>(&entity)) {
    out << "POLYLINE" << Props(l->props) << (l->closed ? " closed" : "") << " vertices=" << l->vertices.size()
        << "\n";
    Vertices(out, indent, l->vertices);
  } else if (const auto* h = std::get_if<Hatch>(&entity)) {
    out << "HATCH " << Quoted(h->pattern_name) << Props(h->props)
        << " type=" << static_cast<int>(h->pattern_type) << (h->solid ? " solid" : "")
        << (h->associative ? " associative" : "") << " scale=" << Num(h->pattern_scale)
        << " angle=" << Deg(h->pattern_angle) << "\n";
    for (const HatchLoop& loop : h->loops) {
      out << indent << "  loop";
      for (const Point& p : loop.points) out << " " << Pt(p);
      // Bulges appear only for loops that carry them; a loop of straight edges ends after its
      // points.
      if (!loop.bulges.empty()) out << " bulges=" << Numbers(loop.bulges);
      out << "\n";
    }
    for (const PatternLine& line : h->pattern_lines) {
      out << indent << "  pattern angle=" << Deg(line.angle) << " base=" << Pt(line.base)
          << " offset=" << Pt(line.offset) << " dashes=" << Numbers(line.dashes) << "\n";
    }
  } else if (const auto* b = std::get_if<BlockRef>(&entity)) {
    out << "INSERT " << Quoted(b->block_name) << Props(b->props) << " at=" << Pt(b->insertion)
        << " scale=" << Num(b->x_scale) << "," << Num(b->y_scale) << "," << Num(b->z_scale)
        << " rotation=" << Deg(b->rotation) << "\n";
  } else if (const auto* l = std::get_if<Line>(&entity)) {
    out << "LINE" << Props(l->props) << " from=" << Pt(l->start) << " to=" << Pt(l->end) << "\n";
  } else if (const auto* c = std::get_if<Circle>(&entity)) {
    out << "CIRCLE" << Props(c->props) << " center=" << Pt(c->center) << " radius=" << Num(c->radius) << "\n";
  } else if (const auto* a = std::get_if<Arc>(&entity)) {
    out << "ARC" << Props(a->props) << " center=" << Pt(a->center) << " radius=" << Num(a->radius)
        << " angles=" << Deg(a->start_angle) << "," << Deg(a->end_angle) << "\n";
  } else if (const auto* s = std::get_if<Solid>(&entity)) {
    out << "SOLID" << Props(s->props);
    for (const Point& p : s->corners) out << " " << Pt(p);
    out << "\n";
  } else if (const auto* p = std::get_if<PointEntity>(&entity)) {
    out << "POINT" << Props(p->props) << " at=" << Pt(p->location) << "\n";
  } else if (const auto* u = std::get_if<UnknownEntity>(&entity)) {
    // Just the type and the common properties are compared for these, so a change in the rest of
    // their data does not show.
    out << "UNKNOWN " << Quoted(u->type) << Props(u->props) << "\n";
  }
}

}  // namespace normalised_detail

// Tables, environment values, active settings, block definitions, model space and paper space.
inline std::string Normalise_Drawing(const cadhost::Drawing& drawing) {
  using namespace normalised_detail;
  std::ostringstream out;
  for (const Layer& l : drawing.layers) {
    out << "LAYER " << Quoted(l.name) << " color=" << l.color << " linetype=" << Quoted(l.linetype);
    if (l.flags != 0) out << " flags=" << l.flags;
    if (!l.plot) out << " no-plot";
    out << "\n";
  }
  for (const Linetype& l : drawing.linetypes) {
    out << "LTYPE " << Quoted(l.name) << " " << Quoted(l.description) << " elements=" << Numbers(l.elements)
        << "\n";
  }
  for (const TextStyle& s : drawing.text_styles) {
    out << "STYLE " << Quoted(s.name) << " font=" << Quoted(s.font_file)
        << " bigfont=" << Quoted(s.bigfont_file) << " width=" << Num(s.width_factor)
        << " oblique=" << Deg(s.oblique) << " height=" << Num(s.fixed_height) << "\n";
  }
  for (const auto& [name, value] : drawing.environment) out << "ENV " << name << "=" << Quoted(value) << "\n";
  out << "ACTIVE layer=" << Quoted(drawing.active_layer) << " linetype=" << Quoted(drawing.active_linetype)
      << " style=" << Quoted(drawing.active_text_style) << "\n";
  for (const BlockDef& block : drawing.blocks) {
    out << "BLOCK " << Quoted(block.name) << " base=" << Pt(block.base) << "\n";
    // Entities inside a block start two spaces in, and their vertices four, which sets them apart
    // from those in model space.
    for (const Entity& e : block.entities) Entity_Lines(out, "  ", e);
    out << "ENDBLK\n";
  }
  // The count is written even when it is 0, so an empty space is still told from the next one, and
  // a lost entity shows in this line too.
  out << "MODEL " << drawing.model_space.size() << "\n";
  for (const Entity& e : drawing.model_space) Entity_Lines(out, "", e);
  out << "PAPER " << drawing.paper_space.size() << "\n";
  for (const Entity& e : drawing.paper_space) Entity_Lines(out, "", e);
  return out.str();
}

// The HEADER variables of DXF bytes, one per line ("$NAME code:value ..."), strings decoded, reals
// rounded; the handle seed is left out, as handles are.
inline std::string Normalise_Dxf_Header(std::string_view dxf) {
  cadhost::DxfTagReader reader(dxf);
  cadhost::DxfRecord record;
  std::string out;
  try {
    while (reader.Next_Record(record)) {
      if (record.tags.empty() || record.tags[0].code != 2 || record.tags[0].value != "HEADER") continue;
      // The flag stays set until the next variable name, so the value tags that follow a skipped
      // name are dropped with it.
      bool skip = false;
      for (std::size_t i = 1; i < record.tags.size(); ++i) {
        const cadhost::DxfTag& tag = record.tags[i];
        if (tag.code == 9) {
          skip = tag.value == "$HANDSEED";
          // Code 9 names a variable and starts a new line; the tags after it are appended to that
          // line, as in "HEADER $INSBASE 10:0 20:0 30:0".
          if (!skip) out += (out.empty() ? "" : "\n") + std::string("HEADER ") + std::string(tag.value);
          continue;
        }
        if (skip) continue;
        // Group codes 10 to 59 hold reals in DXF, so "1.0" and "1" both become "1"; other values,
        // integers included, are kept as decoded text.
        const bool real = tag.code >= 10 && tag.code < 60;
        out += " " + std::to_string(tag.code) + ":" +
               (real ? Normalised_Number(std::strtod(std::string(tag.value).c_str(), nullptr))
                     : base::Decode_Text(tag.value));
      }
      // Reading stops after the first HEADER section, so a format error further on in the file is
      // not reported here.
      return out + "\n";
    }
  } catch (const cadhost::DxfFormatError& error) {
    // The error becomes the result, and variables gathered so far are discarded, so a comparison
    // fails with the place and the reason instead of an exception.
    return "HEADER unreadable at line " + std::to_string(error.line) + ": " + error.message + "\n";
  }
  return "HEADER missing\n";
}

// Where two texts part, as a reader wants it: the lines both share at the start and the end are
// left out. When the rest has as many lines on both sides, only the lines that differ are shown
// (a value changed in place); otherwise the first `shown` lines of each side. "- " is expected,
// "+ " actual, each with its line number.
inline std::string First_Differences(const std::string& expected, const std::string& actual, int shown = 12) {
  // A final line break adds no empty line, so texts that differ only in that break split into the
  // same lines.
  auto split = [](const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  const std::vector<std::string> want = split(expected), got = split(actual);
  std::size_t head = 0;
  while (head < want.size() && head < got.size() && want[head] == got[head]) ++head;
  std::size_t tail = 0;
  // Subtracting head keeps the shared end from reusing lines already counted at the start. With
  // "a", "a" expected and "a" actual, head is 1 and tail must stay 0; otherwise the single actual
  // line would count twice and the missing second line would go unreported.
  while (tail < want.size() - head && tail < got.size() - head &&
         want[want.size() - 1 - tail] == got[got.size() - 1 - tail]) {
    ++tail;
  }
  std::ostringstream out;
  out << "first difference at line " << head + 1 << " (expected " << want.size() << " lines, got "
      << got.size() << ")\n";
  const std::size_t limit = static_cast<std::size_t>(shown);
  if (want.size() == got.size()) {
    std::size_t listed = 0;
    for (std::size_t i = head; i < want.size() - tail; ++i) {
      if (want[i] == got[i]) continue;
      // The limit counts differing pairs, not lines passed over: with 12, the thirteenth pair
      // gives the closing note instead of being printed.
      if (listed++ == limit) {
        out << "... and more differing lines\n";
        break;
      }
      out << "- " << i + 1 << ": " << want[i] << "\n+ " << i + 1 << ": " << got[i] << "\n";
    }
    return out.str();
  }
  // Each side has its own end but the same head and tail, so a pure insertion prints nothing for
  // the expected text and only "+ " lines for the actual one.
  auto side = [&](const std::vector<std::string>& lines, const char* mark) {
    const std::size_t end = lines.size() - tail;
    for (std::size_t i = head; i < end && i < head + limit; ++i)
      out << mark << i + 1 << ": " << lines[i] << "\n";
    // With 15 lines left on a side and a limit of 12, this reports 3 more.
    if (end > head + limit) out << mark << "... " << end - head - limit << " more\n";
  };
  side(want, "- ");
  side(got, "+ ");
  return out.str();
}

}  // namespace vever::testing
