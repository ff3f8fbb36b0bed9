/*
 * Writes a drawing's title and, beneath it, its scale line. Click_Command7 runs the whole path:
 * open the CAD session, refill the title boxes from the profile, ask for a point, then write both
 * lines from what the controls hold at that moment. The CAD calls for picking and writing run as
 * guarded steps, so one that fails does not stop the rest unless they depend on it.
 */
#include "sheet/drawing_title.h"

#include <optional>
#include <utility>

#include "base/numbers.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "data/profile_file.h"
#include "draw/drawing_layers.h"
#include "draw/profile_session.h"
#include "sheet/title_block.h"

namespace vever::sheet {

namespace {

using cadhost::Point;

constexpr std::pair<const char*, const char*> kFontStyles[] = {
    {"宋体", "ST"}, {"仿宋体", "FST"}, {"华文新魏", "HWXW"}, {"楷书", "KSH"}, {"隶书", "LSH"},
};

struct TitleLine {
  std::string text;
  double height = 0;
  double width_factor = 0;
  std::string style;  // empty: the active style
};

// The text and each of its properties in steps of their own: a refused property loses only itself.
void Write_Centred_Line(context::Context& ctx, Point at, const TitleLine& line) {
  const draw::KindLayerScope on_layer(ctx, draw::LayerKind::Title);
  cadhost::TextObject text;
  // Without the text object there is nothing to set properties on, so the line ends here.
  if (!context::Run_Step(ctx, "drawing title",
                         [&] { text = ctx.session.model_space.AddText(line.text, at, line.height); })) {
    return;
  }
  context::Run_Step(ctx, "drawing title width factor", [&] { text.ScaleFactor(line.width_factor); });
  // Alignment goes before the alignment point: in AutoCAD's object model a left-aligned text is
  // placed by its insertion point and takes no alignment point.
  context::Run_Step(ctx, "drawing title alignment", [&] { text.HorizontalAlignment(1); });
  context::Run_Step(ctx, "drawing title alignment point", [&] { text.TextAlignmentPoint(at); });
  if (!line.style.empty()) {
    context::Run_Step(ctx, "drawing title style", [&] { text.StyleName(line.style); });
  }
}

// Stays empty when the pick fails, and the caller then writes nothing.
std::optional<Point> Pick_Title_Point(context::Context& ctx) {
  std::optional<Point> picked;
  context::Run_Step(ctx, "pick drawing title point", [&] {
    if (ctx.session.acad_app) ctx.ui.Bring_To_Front(ctx.session.acad_app->Caption());
    picked = ctx.session.acad_util.GetPoint(kTitlePrompt);
  });
  return picked;
}

}  // namespace

std::string Title_Style(const std::string& font) {
  for (const auto& [name, style] : kFontStyles) {
    if (font == name) return style;
  }
  return {};
}

// If the path check fails, the boxes keep their present contents and the title is written from
// those.
void Refresh_Title_Boxes(context::Context& ctx) {
  if (data::Check_Profile_Path(ctx)) {
    data::Read_Profile_File(ctx);
    Fill_Title_Boxes(ctx, ScaleJoin::Spaced);
  }
}

void Write_Drawing_Title(context::Context& ctx, Point at) {
  const context::ControlState& c = ctx.controls;
  const std::string style = Title_Style(c.Text("Combo4"));
  const double height = base::Lenient_Number(c.Text("Text10(0)"));
  const double width_factor = base::Lenient_Number(c.Text("Text10(1)"));
  Write_Centred_Line(ctx, at, {c.Text("Text7(1)") + c.Text("Text7(2)"), height, width_factor, style});
  // The gap is a fixed 20 units, whatever the title's height. The scale line's height follows the
  // title's, so 10 gives 5.5, but its width factor and style ignore the controls.
  const Point below{at.x, at.y - 20};
  Write_Centred_Line(ctx, below, {"比例: " + c.Text("Text7(3)"), 0.55 * height, 0.75, "FST"});
}

void Click_Command7(context::Context& ctx) {
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  Refresh_Title_Boxes(ctx);
  const std::optional<Point> at = Pick_Title_Point(ctx);
  if (at) Write_Drawing_Title(ctx, *at);
}

}  // namespace vever::sheet
