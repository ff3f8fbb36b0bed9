/*
 * Parses the text of linetype and hatch pattern definitions, and turns a parsed pattern into line
 * families scaled and rotated for drawing. Both parsers drop a byte order mark, skip blank and
 * comment lines, and take a line starting with an asterisk as a header for what follows. A faulty
 * line becomes an issue with its line number, counted from 1, and parsing goes on, so one bad
 * entry does not lose the rest. A linetype takes one definition line, while a pattern collects
 * descriptors until the next header.
 */
#include "cadhost/support/support_files.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "base/line_file.h"
#include "base/text_codec.h"

namespace vever::cadhost {

namespace {

// Gives a view into the argument, so the result lives no longer than the text it came from; text
// of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
  const char* blanks = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

std::string_view Strip_Bom(std::string_view text) {
  // Left in place, the mark would keep a header on the first line from being recognized by its
  // asterisk.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

// Descriptor lines may end in a comment.
std::string_view Strip_Comment(std::string_view line) {
  const auto semicolon = line.find(';');
  return Trim(semicolon == std::string_view::npos ? line : line.substr(0, semicolon));
}

std::optional<double> Parse_Number(std::string_view field) {
  field = Trim(field);
  // std::from_chars does not accept a leading plus sign.
  if (field.starts_with('+')) field.remove_prefix(1);
  if (field.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be a number, so "1.5x" is refused. The finite test is needed because
  // std::from_chars also reads "inf" and "nan".
  if (error != std::errc() || end != field.data() + field.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Gives at least one field, even for empty text, so callers may read fields[0]. Empty fields are
// kept: "1,,2" gives three and "1," gives two.
std::vector<std::string_view> Split_Commas(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    const auto comma = text.find(',');
    fields.push_back(Trim(text.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return fields;
}

struct Header {
  std::string name;
  std::string description;
};

// "*NAME[,description]"
std::optional<Header> Parse_Header(std::string_view line) {
  line.remove_prefix(1);
  // Only the first comma separates, so a description may contain commas of its own.
  const auto comma = line.find(',');
  Header header;
  header.name = std::string(Trim(line.substr(0, comma)));
  if (comma != std::string_view::npos) header.description = std::string(Trim(line.substr(comma + 1)));
  if (header.name.empty()) return std::nullopt;
  return header;
}

// Complex linetype elements ["text",style,...] or [shape,file,...] are not drawn by us; they are
// dropped from the element list and reported.
bool Remove_Complex_Elements(std::string& body) {
  bool removed = false;
  for (auto open = body.find('['); open != std::string::npos; open = body.find('[')) {
    const auto close = body.find(']', open);
    // An element without its closing bracket takes the rest of the line with it. A closed one
    // leaves its commas behind, and with them an empty field that Lin_Elements drops.
    body.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    removed = true;
  }
  return removed;
}

std::optional<std::vector<double>> Parse_Numbers(const std::vector<std::string_view>& fields,
                                                 std::size_t first) {
  std::vector<double> values;
  for (std::size_t i = first; i < fields.size(); ++i) {
    // "1,2," gives 1 and 2, but an empty field in the middle, or one that stands alone, fails the
    // whole list.
    if (fields[i].empty() && i + 1 == fields.size() && i > first) break;  // a trailing comma
    const auto value = Parse_Number(fields[i]);
    if (!value) return std::nullopt;
    values.push_back(*value);
  }
  return values;
}

// Returns the error message, or nullopt on success; the linetype's elements are set only on
// success.
std::optional<std::string> Lin_Elements(std::string_view line, Linetype& linetype, bool& complex) {
  std::string body(line);
  complex = Remove_Complex_Elements(body);
  const auto fields = Split_Commas(body);
  if (!base::Equal_Ignoring_Case(fields[0], "A")) return "expected the alignment \"A\" first";
  std::vector<std::string_view> kept;
  for (std::size_t i = 1; i < fields.size(); ++i) {
    // An empty field is forgiven only where an element was cut out. "A,.5,-.2,[...],-.25" becomes
    // "A,.5,-.2,,-.25" and gives .5, -.2 and -.25, while the same gap typed in a plain linetype is
    // an error.
    if (!(complex && fields[i].empty())) kept.push_back(fields[i]);
  }
  const auto values = Parse_Numbers(kept, 0);
  if (!values) return "a dash length is not a number";
  if (values->size() < 2) return "at least two dash lengths are needed";
  if ((*values)[0] < 0) return "the first dash length must not be negative";
  linetype.elements = *values;
  return std::nullopt;
}

}  // namespace

LinetypeFile Parse_Lin(std::string_view text) {
  LinetypeFile result;
  const auto lines = base::Split_Lines(Strip_Bom(text));
  // The header waiting for its definition line. A plain value: GCC 12 wrongly warns that an
  // optional here may be used uninitialized.
  Linetype pending;
  int pending_line = 0;  // 0: none waiting
  auto report = [&](int line, std::string message) { result.issues.push_back({line, std::move(message)}); };
  auto drop_pending = [&] {
    if (pending_line != 0) report(pending_line, "linetype " + pending.name + " has no definition line");
    pending_line = 0;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const auto line = Trim(lines[i]);
    if (line.empty() || line.starts_with(';')) continue;
    if (line.starts_with('*')) {
      // A header that follows another directly means the earlier one never got its definition.
      drop_pending();
      const auto header = Parse_Header(line);
      if (!header) {
        report(number, "linetype header without a name");
        continue;
      }
      pending = Linetype{header->name, header->description, {}};
      pending_line = number;
      continue;
    }
    if (pending_line == 0) {
      report(number, "definition line without a linetype header");
      continue;
    }
    bool complex = false;
    // The comment is cut from definition lines only; a semicolon in a header stays in the
    // description.
    if (const auto error = Lin_Elements(Strip_Comment(line), pending, complex)) {
      report(number, "linetype " + pending.name + ": " + *error);
      // The header is used up by a bad definition too, so a further definition line is reported as
      // having no header.
      pending_line = 0;
      continue;
    }
    if (complex) report(number, "linetype " + pending.name + ": text and shape elements ignored");
    result.linetypes.push_back(std::move(pending));
    // The pending linetype has been moved from; clearing its line number keeps it from being used
    // before the next header fills it again.
    pending_line = 0;
  }
  // Catches a header that is the last entry of the text.
  drop_pending();
  return result;
}

PatternFile Parse_Pat(std::string_view text) {
  PatternFile result;
  const auto lines = base::Split_Lines(Strip_Bom(text));
  HatchPattern* current = nullptr;
  int header_line = 0;
  auto report = [&](int line, std::string message) { result.issues.push_back({line, std::move(message)}); };
  auto check_current = [&] {
    // True also when each descriptor of the pattern was refused; the pattern stays in the result
    // without lines.
    if (current && current->lines.empty()) {
      report(header_line, "pattern " + current->name + " has no line descriptors");
    }
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    const auto raw = Trim(lines[i]);
    if (raw.empty() || raw.starts_with(';')) continue;
    if (raw.starts_with('*')) {
      check_current();
      // After a header without a name, the descriptors below it must not end up in the previous
      // pattern.
      current = nullptr;
      const auto header = Parse_Header(raw);
      if (!header) {
        report(number, "pattern header without a name");
        continue;
      }
      result.patterns.push_back({header->name, header->description, {}});
      // Taken anew after each push_back, which may move the patterns and leave an older pointer
      // dangling.
      current = &result.patterns.back();
      header_line = number;
      continue;
    }
    if (!current) {
      report(number, "line descriptor without a pattern header");
      continue;
    }
    const auto values = Parse_Numbers(Split_Commas(Strip_Comment(raw)), 0);
    if (!values || values->size() < 5) {
      report(number, "pattern " + current->name +
                         ": expected angle, x-origin, y-origin, delta-x, delta-y and dashes");
      continue;
    }
    PatDescriptor descriptor;
    descriptor.angle_deg = (*values)[0];
    descriptor.origin = {(*values)[1], (*values)[2]};
    descriptor.delta_x = (*values)[3];
    descriptor.delta_y = (*values)[4];
    // Five values leave the dashes empty, which in a pattern file means an unbroken line.
    descriptor.dashes.assign(values->begin() + 5, values->end());
    current->lines.push_back(std::move(descriptor));
  }
  check_current();
  return result;
}

namespace {
// Turns the point counter-clockwise about the origin, with the angle in radians.
Point Rotate(Point p, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}
}  // namespace

std::vector<PatternLine> Scale_Pattern(const HatchPattern& pattern, double scale, double angle) {
  std::vector<PatternLine> lines;
  lines.reserve(pattern.lines.size());
  for (const auto& d : pattern.lines) {
    const double line_angle = d.angle_deg * std::numbers::pi / 180.0;
    PatternLine line;
    line.angle = line_angle + angle;
    // The origin is given in the pattern's own axes, so it turns by the pattern's angle alone,
    // without the line's.
    const Point base = Rotate(d.origin, angle);
    line.base = {scale * base.x, scale * base.y};
    // The deltas are measured along and across the line, so they turn by the line's angle as well.
    // A 45 degree line with deltas 0 and 0.125, at scale 2 and angle 0, gets an offset of about
    // (-0.177, 0.177).
    const Point offset = Rotate({d.delta_x, d.delta_y}, line_angle + angle);
    line.offset = {scale * offset.x, scale * offset.y};
    for (double dash : d.dashes) line.dashes.push_back(scale * dash);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace vever::cadhost
