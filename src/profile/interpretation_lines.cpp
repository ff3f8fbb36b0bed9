/*
 * Draws the interpreted geology of a profile from the sibling files that lie beside it: hatched
 * lithology areas, stratum codes, boundary lines, permeability limits and the water table.
 * Read_Line is the common way in and turns a point file into drawing coordinates sorted by x. For
 * areas, the terrain line and the numbered boundary files are stacked into one band per listed
 * unit; for lines, each boundary is split at the holes into solid and inferred stretches.
 * Draw_Checked_Interpretation runs the parts whose boxes are checked, while Unit_Areas_Drawn and
 * Interpretation_In_Use answer from the same boxes and files without drawing.
 */
#include "profile/interpretation_lines.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/text_codec.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "data/code_lists.h"
#include "data/profile_file.h"
#include "draw/code_markup.h"
#include "draw/drawing_layers.h"
#include "draw/entity_boxes.h"
#include "draw/guarded_entities.h"
#include "draw/hole_coordinates.h"
#include "draw/litho_pattern.h"
#include "draw/plain_entities.h"
#include "draw/profile_coordinates.h"
#include "profile/boundary_geometry.h"
#include "profile/point_file.h"

namespace vever::profile {

namespace {

// Far more units than any profile has; boundary files are looked for up to this number.
constexpr int kMaxUnits = 99;
// Line width for stratum boundaries; lithology boundaries get no width, which tells the two apart.
constexpr double kStratumWidth = 0.25;
constexpr double kCodeHeight = 3.5, kCodeWidthFactor = 0.8;
// A column, its strips and the texts beside it (blow counts and sample numbers on the left, depths,
// levels and test values on the right), as seen from the axis: labels keep out of it, and out of
// the rulers at the profile's ends.
constexpr double kColumnLeft = 12, kColumnRight = 18, kRulerMargin = 12;
// Half the width of the strip kept free of hatching around a hole's axis, down to the bottom of
// the hole.
constexpr double kColumnHalfWidth = 2;

// A form that lacks the box counts as unchecked.
bool Box_On(const context::Context& ctx, const char* box) {
  return ctx.controls.Has(box) && ctx.controls.Checked(box);
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  // Blank text returns here, so the search for the last character below is sure to find one.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The points of a sibling point file in drawing coordinates, by x; nullopt when it does not exist
// or cannot be placed.
std::optional<std::vector<Point>> Read_Line(context::Context& ctx, const std::string& extension) {
  const std::string path = data::Sibling_File(ctx, extension);
  const auto points = Read_Point_File(ctx, path);
  if (!points) return std::nullopt;
  std::vector<Point> line;
  const bool placed = context::Run_Step(
      ctx, "interpretation line",
      [&] {
        const std::vector<double> xy =
            Point_Vertices(ctx, ctx.profile.origin_x, ctx.profile.origin_y, *points);
        // The vertices come as one flat list of x, y, x, y. The bound i + 1 keeps the loop from
        // reading past the end if the count were odd.
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2) line.push_back({xy[i], xy[i + 1]});
      },
      path);
  if (!placed) return std::nullopt;
  // The result can hold no points or a single one, so callers that need a real line test its size
  // as well.
  return Sorted_By_X(std::move(line));
}

// The codes of a unit list, top first; trailing empty lines are no units.
std::optional<std::vector<std::string>> Read_Unit_List(context::Context& ctx, const char* extension) {
  const auto lines = base::Read_Line_File(data::Sibling_File(ctx, extension));
  if (!lines) return std::nullopt;
  std::vector<std::string> codes;
  // Empty lines between codes are kept because the position in the list ties a code to its
  // boundary file and band. Lines A, empty, B, empty give three units: the second is left blank
  // and B remains the third.
  for (const std::string& line : *lines) codes.push_back(Trimmed(line));
  while (!codes.empty() && codes.back().empty()) codes.pop_back();
  return codes;
}

// A hole's axis and the height of its bottom, both in drawing coordinates.
struct HoleSpot {
  double x = 0;
  double bottom_y = 0;
};

std::vector<HoleSpot> Hole_Spots(const context::Context& ctx) {
  std::vector<HoleSpot> spots;
  for (int hole = 0; hole < ctx.boreholes.Hole_Count(); ++hole) {
    const auto at = draw::Find_Hole_Coordinates(ctx, ctx.profile.origin_x, ctx.profile.origin_y, hole);
    // Holes without a position or a finite bottom are left out, so an index in this list is not a
    // hole number.
    if (at && std::isfinite(at->Y_Bottom())) spots.push_back({at->x, at->Y_Bottom()});
  }
  return spots;
}

std::vector<HoleReach> Reaches(const std::vector<HoleSpot>& spots) {
  std::vector<HoleReach> reaches;
  reaches.reserve(spots.size());
  for (const HoleSpot& s : spots) reaches.push_back({s.x, s.bottom_y});
  return reaches;
}

void Load_Interpretation_Linetype(context::Context& ctx, const std::string& name) {
  // Loading is a step of its own, so the lines that want this linetype are still attempted if it
  // fails.
  context::Run_Step(ctx, "interpretation linetype",
                    [&] { cadhost::Load_Linetype(ctx.session, name, "revuruv.lin"); });
}

void Draw_Stretch(context::Context& ctx, const BoundaryStretch& stretch, bool stratum,
                  const std::string& file) {
  draw::PolylineLook look;
  if (stratum) {
    // One width entry per segment, indexed by the segment's first point: four points give entries
    // 0, 1 and 2.
    for (int i = 0; i + 1 < static_cast<int>(stretch.points.size()); ++i)
      look.widths.push_back({i, kStratumWidth, kStratumWidth});
  }
  look.layer = draw::Layer_For(ctx, draw::LayerKind::StratumLine);
  // Solid stretches name their linetype outright, so they do not depend on the linetype of the
  // layer.
  look.linetype = stretch.inferred ? kInferredLinetype : "CONTINUOUS";
  draw::Add_Polyline(ctx, stratum ? "stratum boundary" : "lithology boundary", stretch.points, look, file);
}

// The frame of the areas: the profile from its start to its end, its bottom to its top.
std::optional<AreaFrame> Profile_Frame(context::Context& ctx) {
  AreaFrame frame;
  const bool placed = context::Run_Step(ctx, "interpretation frame", [&] {
    const double x0 = ctx.profile.origin_x, y0 = ctx.profile.origin_y;
    frame = {x0, draw::Finite_Coordinate(x0 + ctx.profile.plot_length), y0, draw::Top_Edge_Y(ctx, y0)};
  });
  // The negated comparisons refuse NaN as well as a frame without length or height.
  if (!placed || !(frame.right > frame.left) || !(frame.top > frame.bottom)) return std::nullopt;
  return frame;
}

// The areas of the units of one list: the terrain line, then the boundary files of `prefix`.
std::vector<Band> Areas_Of(context::Context& ctx, const std::vector<Point>& terrain, const char* prefix,
                           std::size_t units, const AreaFrame& frame, const std::vector<double>& extra_x) {
  // Surface 0 is the terrain and surface k is the lower limit of unit k, counted from 1. Three
  // units therefore need the files 1 and 2; the last unit has no file of its own and reaches down
  // to the frame.
  std::vector<std::vector<Point>> surfaces = {terrain};
  for (std::size_t k = 1; k < units; ++k) {
    auto line = Read_Line(ctx, prefix + std::to_string(k));
    if (!line)
      ctx.Record_Diagnostic("interpretation areas",
                            "no boundary file: unit " + std::to_string(k) + " ends at the boundary above it",
                            data::Sibling_File(ctx, prefix + std::to_string(k)));
    // A missing file still adds an empty surface. Skipping it would shift all deeper units up by
    // one and give them the wrong codes.
    surfaces.push_back(line ? std::move(*line) : std::vector<Point>{});
  }
  return Unit_Bands(surfaces, frame, extra_x);
}

void Hatch_Area(context::Context& ctx, const std::vector<Point>& outline, const std::string& code,
                const std::string& file) {
  draw::PolylineLook boundary_look;
  boundary_look.layer = draw::Layer_For(ctx, draw::LayerKind::StratumFill);
  // The hatch needs a boundary entity to fill, so the outline is drawn first, used by the hatch
  // and deleted at the end. If it cannot be added there is nothing to hatch.
  auto boundary = draw::Add_Polyline(ctx, "area hatch boundary", outline, boundary_look, file);
  if (!boundary) return;
  draw::HatchLook look;
  look.pattern = draw::Litho_Pattern(ctx, code, draw::kProfileArea, file);
  look.color = data::Hole_Color(ctx, code);
  look.layer = draw::Layer_For(ctx, draw::LayerKind::StratumFill);
  // Placed beneath other entities so that the pattern does not cover lines and texts.
  look.beneath = true;
  draw::Add_Pattern_Hatch(ctx, "area hatch", *boundary, look, file);
  // The boundary lines are drawn by their own box, solid or inferred: the outline must not show.
  context::Run_Step(
      ctx, "area hatch boundary", [&] { boundary->Delete(); }, file);
}

void Hatch_Lithology_Areas(context::Context& ctx, const std::vector<Point>& terrain, const AreaFrame& frame,
                           const std::vector<HoleSpot>& holes) {
  const auto codes = Read_Unit_List(ctx, ".-cu");
  if (!codes || codes->empty()) return;
  std::vector<ColumnStrip> strips;
  std::vector<double> edges;
  for (const HoleSpot& h : holes) {
    // A hole at x = 50 gets the strip from 48 to 52. The same two values go into edges, so the
    // bands know the exact places where Band_Outline has to cut; both must use the same half
    // width.
    strips.push_back({h.x - kColumnHalfWidth, h.x + kColumnHalfWidth, h.bottom_y});
    edges.insert(edges.end(), {h.x - kColumnHalfWidth, h.x + kColumnHalfWidth});
  }
  const std::string file = data::Sibling_File(ctx, ".-cu");
  const std::vector<Band> bands = Areas_Of(ctx, terrain, ".-c", codes->size(), frame, edges);
  for (std::size_t k = 0; k < bands.size(); ++k) {
    const std::vector<Point> outline = Band_Outline(bands[k], strips);
    // Bands and codes share the index k. A unit with a blank code stays unhatched but still takes
    // up its band.
    if (outline.empty() || (*codes)[k].empty()) continue;
    Hatch_Area(ctx, outline, (*codes)[k], file);
  }
}

double Text_Width(context::Context& ctx, const std::string& text, double height) {
  if (text.empty()) return 0;
  // The probe is measured and not added to the drawing. Its width factor has to equal the one in
  // Write_Code_Label, or the reserved width no longer fits the written code.
  cadhost::Text probe;
  probe.text = text;
  probe.height = height;
  probe.width_factor = kCodeWidthFactor;
  // With an open document the text is measured against that document's data, otherwise without it.
  return ctx.session.acad_doc ? draw::Text_Box(probe, ctx.session.acad_doc->Data()).Width()
                              : draw::Text_Box(probe).Width();
}

// The code with its superscript and subscript after the main letters, as the legend writes it.
void Write_Code_Label(context::Context& ctx, const draw::CodeParts& parts, double left, double middle_y,
                      const std::string& file) {
  draw::TextLook look;
  look.layer = draw::Layer_For(ctx, draw::LayerKind::StratumLine);  // black over the grey hatches
  look.width_factor = kCodeWidthFactor;
  // Centres the main letters on middle_y. For middle_y = 100 they stand on 98.25, the superscript
  // on 100.5 and the subscript on 98.05.
  const double y = middle_y - kCodeHeight / 2;
  // The gap of 0.3 and the index height of 1.85 are repeated in Label_Stratum_Areas, which
  // reserves the width, so change them in both places.
  const double index_x = left + Text_Width(ctx, parts.code_main, kCodeHeight) + 0.3;
  const double index_height = kCodeHeight / 2 + 0.1;
  draw::Add_Text(ctx, "stratum code", parts.code_main, {left, y}, kCodeHeight, look, file);
  if (!parts.code_sup.empty())
    draw::Add_Text(ctx, "stratum code superscript", parts.code_sup, {index_x, y + kCodeHeight / 2 + 0.5},
                   index_height, look, file);
  if (!parts.code_sub.empty())
    draw::Add_Text(ctx, "stratum code subscript", parts.code_sub, {index_x, y - 0.2}, index_height, look,
                   file);
}

void Label_Stratum_Areas(context::Context& ctx, const std::vector<Point>& terrain, const AreaFrame& frame,
                         const std::vector<HoleSpot>& holes) {
  const auto codes = Read_Unit_List(ctx, ".-bu");
  if (!codes || codes->empty()) return;
  std::vector<std::pair<double, double>> keep_out;
  keep_out.reserve(holes.size() + 2);
  // A hole at x = 50 blocks 38 to 68. The right side is wider because depths, levels and test
  // values stand there.
  for (const HoleSpot& h : holes) keep_out.emplace_back(h.x - kColumnLeft, h.x + kColumnRight);
  keep_out.emplace_back(frame.left, frame.left + kRulerMargin);
  keep_out.emplace_back(frame.right - kRulerMargin, frame.right);
  const std::string file = data::Sibling_File(ctx, ".-bu");
  // No extra x positions are needed here, since the bands are searched for label places and not
  // cut at the columns.
  const std::vector<Band> bands = Areas_Of(ctx, terrain, ".-b", codes->size(), frame, {});
  for (std::size_t k = 0; k < bands.size(); ++k) {
    if ((*codes)[k].empty()) continue;
    const draw::CodeParts parts = draw::Parse_Code_Markup((*codes)[k]);
    // Superscript and subscript stand above each other at the same x, so the wider one counts and
    // not their sum.
    const double index_width = std::max(Text_Width(ctx, parts.code_sup, kCodeHeight / 2 + 0.1),
                                        Text_Width(ctx, parts.code_sub, kCodeHeight / 2 + 0.1));
    const double width = Text_Width(ctx, parts.code_main, kCodeHeight) + 0.3 + index_width;
    const auto place = Widest_Place(bands[k], width, keep_out);
    // The place gives the centre of the label, while the writer wants its left edge. A band with
    // no place for the width stays without a code.
    if (place) Write_Code_Label(ctx, parts, place->centre.x - width / 2, place->centre.y, file);
  }
}

// A line file drawn as it stands, in a linetype of revuruv.lin.
void Draw_Styled_Line(context::Context& ctx, const std::string& extension, const std::string& linetype,
                      draw::LayerKind kind, std::optional<int> color, const char* step) {
  const auto line = Read_Line(ctx, extension);
  // A missing file is passed over without a diagnostic here, and fewer than two points make no
  // line.
  if (!line || line->size() < 2) return;
  Load_Interpretation_Linetype(ctx, linetype);
  draw::PolylineLook look;
  look.layer = draw::Layer_For(ctx, kind);
  look.linetype = linetype;
  look.color = color;
  draw::Add_Polyline(ctx, step, *line, look, data::Sibling_File(ctx, extension));
}

}  // namespace

// Class 3 gives "Tsx3". The name has to exist in revuruv.lin, so code and linetype file must
// agree.
std::string Permeability_Linetype(int lugeon_class) { return "Tsx" + std::to_string(lugeon_class); }

void Draw_Checked_Interpretation(context::Context& ctx) {
  // The areas come first so that boundaries, limits and the water table are drawn over the
  // hatches.
  if (Box_On(ctx, kFillBox)) Draw_Unit_Areas(ctx);
  if (Box_On(ctx, kBoundaryBox)) Draw_Boundary_Lines(ctx);
  if (Box_On(ctx, kPermeabilityBox)) Draw_Permeability_Limits(ctx);
  if (Box_On(ctx, kWaterTableBox)) Draw_Water_Table(ctx);
}

void Draw_Boundary_Lines(context::Context& ctx) {
  const std::vector<HoleReach> holes = Reaches(Hole_Spots(ctx));
  bool loaded = false;
  for (const char* prefix : {".-c", ".-b"}) {
    // The third character of the prefix tells the families apart: b for strata, c for lithology.
    const bool stratum = prefix[2] == 'b';
    for (int k = 1; k <= kMaxUnits; ++k) {
      const std::string extension = prefix + std::to_string(k);
      const auto line = Read_Line(ctx, extension);
      // A gap in the numbering does not end the search; with files 1 and 3 present, both are
      // drawn.
      if (!line) continue;
      const std::vector<BoundaryStretch> stretches = Split_At_Holes(*line, holes);
      // The inferred linetype is loaded once, at the first boundary that needs it. The flag is set
      // even if loading failed, so it is not tried again for each file.
      if (!loaded &&
          std::any_of(stretches.begin(), stretches.end(), [](const auto& s) { return s.inferred; })) {
        Load_Interpretation_Linetype(ctx, kInferredLinetype);
        loaded = true;
      }
      for (const BoundaryStretch& stretch : stretches)
        Draw_Stretch(ctx, stretch, stratum, data::Sibling_File(ctx, extension));
    }
  }
}

void Draw_Unit_Areas(context::Context& ctx) {
  const auto frame = Profile_Frame(ctx);
  if (!frame) return;
  const auto terrain = Read_Line(ctx, ".-d0");
  if (!terrain || terrain->empty()) {
    // The missing terrain line is reported just when a unit list exists, so a profile without
    // interpreted areas gives no message.
    if (base::File_Exists(data::Sibling_File(ctx, ".-cu")) ||
        base::File_Exists(data::Sibling_File(ctx, ".-bu")))
      ctx.Record_Diagnostic("interpretation areas", "no terrain line 0: the areas have no top",
                            data::Sibling_File(ctx, ".-d0"));
    return;
  }
  const std::vector<HoleSpot> holes = Hole_Spots(ctx);
  // The hatches go before the codes, so the texts end up on top.
  Hatch_Lithology_Areas(ctx, *terrain, *frame, holes);
  Label_Stratum_Areas(ctx, *terrain, *frame, holes);
}

void Draw_Permeability_Limits(context::Context& ctx) {
  for (int k = 5; k >= 2; --k) {
    Draw_Styled_Line(ctx, ".-t" + std::to_string(k), Permeability_Linetype(k), draw::LayerKind::Permeability,
                     std::nullopt, "permeability limit");
  }
}

void Draw_Water_Table(context::Context& ctx) {
  Draw_Styled_Line(ctx, ".-w", kWaterTableLinetype, draw::LayerKind::WaterTable, kWaterTableColor,
                   "water table");
}

bool Unit_Areas_Drawn(const context::Context& ctx) {
  // Tests the box and the presence of the files but not their content, so an empty unit list still
  // gives true. The stratum codes play no part in the answer.
  return Box_On(ctx, kFillBox) && !ctx.pm_base.empty() &&
         base::File_Exists(data::Sibling_File(ctx, ".-cu")) &&
         base::File_Exists(data::Sibling_File(ctx, ".-d0"));
}

InterpretationUse Interpretation_In_Use(context::Context& ctx) {
  InterpretationUse use;
  if (ctx.pm_base.empty()) return use;
  if (Box_On(ctx, kBoundaryBox)) {
    // The holes are needed because a stretch counts as inferred by its relation to them, as in
    // Draw_Boundary_Lines.
    const std::vector<HoleReach> holes = Reaches(Hole_Spots(ctx));
    for (const char* prefix : {".-c", ".-b"}) {
      for (int k = 1; k <= kMaxUnits; ++k) {
        const std::string path = data::Sibling_File(ctx, prefix + std::to_string(k));
        if (!base::File_Exists(path)) continue;
        // Set before the file is read, so a lithology boundary counts as present even if its
        // points cannot be placed.
        if (prefix[2] == 'c') use.lithology_boundaries = true;
        const auto line = Read_Line(ctx, prefix + std::to_string(k));
        if (!line) continue;
        // One inferred stretch in any boundary is enough to set the flag, and later boundaries
        // cannot clear it.
        for (const BoundaryStretch& s : Split_At_Holes(*line, holes)) use.inferred_boundaries |= s.inferred;
      }
    }
  }
  if (Box_On(ctx, kPermeabilityBox)) {
    // The same order as in Draw_Permeability_Limits, so the classes are listed from 5 down to 2.
    for (int k = 5; k >= 2; --k) {
      if (base::File_Exists(data::Sibling_File(ctx, ".-t" + std::to_string(k))))
        use.permeability_classes.push_back(k);
    }
  }
  use.water_table = Box_On(ctx, kWaterTableBox) && base::File_Exists(data::Sibling_File(ctx, ".-w"));
  return use;
}

}  // namespace vever::profile
