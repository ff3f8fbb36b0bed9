/*
 * Draws the numbered terrain and weathering lines of a profile and translates weathering codes
 * into a label and a colour. For each number whose file exists the points are read and a polyline
 * is added; its colour, layer and linetype are then set in separate guarded steps, so that a
 * failure in one leaves the others to be tried. The number in the file name is also the colour
 * index and, for weathering lines, the index into the linetype table.
 */
#include "profile/profile_lines.h"

#include <array>
#include <optional>

#include "base/file_lookup.h"
#include "base/text_codec.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "data/profile_file.h"
#include "draw/drawing_layers.h"
#include "draw/plain_entities.h"
#include "profile/point_file.h"
#include "profile/profile_geometry.h"

namespace vever::profile {

namespace {

// The order follows the file numbers: .-f2 is drawn with Qfhx. The number of entries has to match
// the count passed for the .-f files.
constexpr std::array<const char*, 5> kWeatheringLinetypes = {"Qfjx", "Qufhx", "Qfhx", "Rfhx", "Wfhx"};

void Draw_Numbered_Lines(context::Context& ctx, const char* extension, int count, int kind) {
  for (int n = 0; n < count; ++n) {
    std::string path = data::Sibling_File(ctx, extension + std::to_string(n));
    // Gaps in the numbering are allowed: .-d0 and .-d3 alone give two lines, which keep the
    // numbers 0 and 3.
    if (base::File_Exists(path)) {
      Draw_Profile_Line(ctx, ctx.profile.origin_x, ctx.profile.origin_y, path, n, kind);
    }
  }
}

// Lines drawn after a profile line must not inherit its linetype.
void Activate_Continuous(context::Context& ctx) {
  context::Run_Step(ctx, "Draw_Profile_Line: active linetype", [&] {
    if (!ctx.session.acad_doc) throw cadhost::Cad_Error("no drawing is open");
    cadhost::Document& doc = *ctx.session.acad_doc;
    cadhost::LinetypesCollection linetypes = doc.Linetypes();
    for (int i = 0; i < linetypes.Count(); ++i) {
      cadhost::LinetypeObject item = linetypes.Item(i);
      if (base::Equal_Ignoring_Case(item.Name, "CONTINUOUS")) {
        doc.ActiveLinetype(item);
        return;
      }
    }
    throw cadhost::Cad_Error("the drawing has no linetype CONTINUOUS");
  });
}

}  // namespace

void Draw_Terrain_Lines(context::Context& ctx) { Draw_Numbered_Lines(ctx, ".-d", 10, kTerrainLine); }

void Draw_Weathering_Lines(context::Context& ctx) { Draw_Numbered_Lines(ctx, ".-f", 5, kWeatheringLine); }

const char* Weathering_Linetype(int n) {
  // A number outside the table, such as -1 or 5, gives an empty name instead of reading past the
  // array.
  return n >= 0 && n < static_cast<int>(kWeatheringLinetypes.size()) ? kWeatheringLinetypes[n] : "";
}

void Draw_Profile_Line(context::Context& ctx, double x, double y, const std::string& path, int n, int kind) {
  std::optional<std::vector<data::ProfilePoint>> points = Read_Point_File(ctx, path);
  if (!points) return;
  cadhost::PolylineObject line;
  bool drawn = context::Run_Step(
      ctx, "Draw_Profile_Line",
      [&] { line = draw::Add_Polyline_Or_Throw(ctx, Point_Vertices(ctx, x, y, *points)); }, path);
  if (drawn) {
    context::Run_Step(
        ctx, "Draw_Profile_Line: colour", [&] { line.color(n); }, path);
    const std::string layer = draw::Layer_For(
        ctx, kind == kTerrainLine ? draw::LayerKind::GroundLine : draw::LayerKind::WeatheringLine);
    if (!layer.empty())
      context::Run_Step(
          ctx, "Draw_Profile_Line: layer", [&] { line.Layer(layer); }, path);
    context::Run_Step(
        ctx, "Draw_Profile_Line: linetype",
        [&] {
          if (kind == kTerrainLine) {
            line.Linetype("CONTINUOUS");
          } else {
            // AutoCAD refuses a linetype name the drawing does not have, so it is loaded before it
            // is assigned.
            cadhost::Load_Linetype(ctx.session, Weathering_Linetype(n), "revuruv.lin");
            line.Linetype(Weathering_Linetype(n));
          }
        },
        path);
  }
  Activate_Continuous(ctx);
  if (drawn && kind == kTerrainLine && n == 0) {
    // SetWidth acts on one segment at a time, so the width is set once for each vertex index.
    for (size_t i = 0; i < points->size(); ++i) {
      context::Run_Step(
          ctx, "Draw_Profile_Line: width", [&] { line.SetWidth(static_cast<int>(i), 0.3, 0.3); }, path);
    }
  }
}

// Changes the caller's string: "F" becomes "f" and gives 覆 with colour 1. A code that is not in
// the table gives its own first character with colour 9.
WeatheringMark Map_Weathering_Code(std::string& code) {
  code = base::To_Lower_Ascii(code);
  static const std::array<std::pair<const char*, WeatheringMark>, 7> kCodes = {{
      {"f", {"覆", 1}},
      {"5", {"中", 2}},
      {"4", {"全", 3}},
      {"3", {"强", 4}},
      {"2", {"弱", 5}},
      {"1", {"微", 6}},
      {"0", {"新", 7}},
  }};
  for (const auto& [key, mark] : kCodes) {
    if (code == key) return mark;
  }
  // Cutting by code points keeps a multi-byte character whole: "砂岩" gives 砂.
  std::u32string chars = base::To_Code_Points(code);
  return {chars.empty() ? std::string() : base::From_Code_Points(chars.substr(0, 1)), 9};
}

WeatheringMark Map_Weathering_Code(std::string_view code) {
  // The copy takes the lower-casing, so the caller's text stays as it was.
  std::string copy(code);
  return Map_Weathering_Code(copy);
}

}  // namespace vever::profile
