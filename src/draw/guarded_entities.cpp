/*
 * Adds polylines, texts, blocks and hatches to the model space through Run_Step. The add comes
 * first, and when it fails the function ends there, as there is no entity to work on. The steps
 * after it act on the added entity and their results are ignored, so a refused property does not
 * stop the next one. Fills sent to the back need Settle_Draw_Order after the last of them.
 */
#include "draw/guarded_entities.h"

#include "context/guarded_step.h"
#include "draw/plain_entities.h"

namespace vever::draw {

namespace {

using cadhost::Point;

// Throws when a coordinate is not finite, so the step fails instead of writing it.
std::vector<double> Flat_Coordinates(const std::vector<Point>& points) {
  // Lays the points out as x1, y1, x2, y2, the flat form AddLightWeightPolyline takes, so two
  // points give four numbers.
  std::vector<double> xy;
  xy.reserve(points.size() * 2);
  for (const Point& p : points) {
    xy.push_back(Finite_Coordinate(p.x));
    xy.push_back(Finite_Coordinate(p.y));
  }
  return xy;
}

Point Finite_Point(Point p) { return {Finite_Coordinate(p.x), Finite_Coordinate(p.y)}; }

void Apply_Entity_Look(context::Context& ctx, const char* step, cadhost::EntityObject& entity,
                       std::optional<int> color, const std::string& layer, const std::string& file) {
  // The optional is tested for presence, not for its value, so a given colour 0 is still set.
  if (color)
    context::Run_Step(
        ctx, step, [&] { entity.color(*color); }, file);
  if (!layer.empty())
    context::Run_Step(
        ctx, step, [&] { entity.Layer(layer); }, file);
}

}  // namespace

std::optional<cadhost::PolylineObject> Add_Polyline(context::Context& ctx, const char* step,
                                                    const std::vector<Point>& points,
                                                    const PolylineLook& look, const std::string& file) {
  cadhost::PolylineObject line;
  // The coordinates are flattened inside the step, so a non-finite one fails the step and the
  // caller gets nullopt with nothing drawn.
  if (!context::Run_Step(
          ctx, step, [&] { line = Model_Space(ctx).AddLightWeightPolyline(Flat_Coordinates(points)); },
          file)) {
    return std::nullopt;
  }
  // Each width has its own step, so a segment the host refuses does not cost the other segments
  // their widths.
  for (const SegmentWidth& w : look.widths) {
    context::Run_Step(
        ctx, step, [&] { line.SetWidth(w.segment, w.start_width, w.end_width); }, file);
  }
  Apply_Entity_Look(ctx, step, line, look.color, look.layer, file);
  if (!look.linetype.empty())
    context::Run_Step(
        ctx, step, [&] { line.Linetype(look.linetype); }, file);
  if (look.linetype_scale) {
    context::Run_Step(
        ctx, step, [&] { line.LinetypeScale(*look.linetype_scale); }, file);
  }
  if (look.beneath) line.Doc().Send_To_Back(line.Handle());
  return line;
}

std::optional<cadhost::TextObject> Add_Text(context::Context& ctx, const char* step, const std::string& text,
                                            Point at, double height, const TextLook& look,
                                            const std::string& file) {
  cadhost::TextObject item;
  if (!context::Run_Step(
          ctx, step, [&] { item = Model_Space(ctx).AddText(text, Finite_Point(at), height); }, file)) {
    return std::nullopt;
  }
  if (!look.layer.empty())
    context::Run_Step(
        ctx, step, [&] { item.Layer(look.layer); }, file);
  if (look.width_factor)
    context::Run_Step(
        ctx, step, [&] { item.ScaleFactor(*look.width_factor); }, file);
  if (look.alignment) {
    context::Run_Step(
        ctx, step, [&] { item.HorizontalAlignment(*look.alignment); }, file);
    // The point needs no second finite check: Finite_Point passed it when the text was added, or
    // the function would have returned.
    context::Run_Step(
        ctx, step, [&] { item.TextAlignmentPoint(at); }, file);
  }
  if (look.rotation)
    context::Run_Step(
        ctx, step, [&] { item.Rotation(*look.rotation); }, file);
  if (look.oblique)
    context::Run_Step(
        ctx, step, [&] { item.ObliqueAngle(*look.oblique); }, file);
  return item;
}

void Insert_Block(context::Context& ctx, const char* step, Point at, const std::string& block_path,
                  const std::string& file) {
  // The block goes in at scale 1 on all three axes and unrotated; when no file is given, the step
  // carries the block path instead.
  context::Run_Step(
      ctx, step, [&] { Model_Space(ctx).InsertBlock(Finite_Point(at), block_path, 1, 1, 1, 0); },
      file.empty() ? block_path : file);
}

void Add_Pattern_Hatch(context::Context& ctx, const char* step, const cadhost::PolylineObject& boundary,
                       const HatchLook& look, const std::string& file) {
  cadhost::HatchObject hatch;
  if (!context::Run_Step(
          ctx, step, [&] { hatch = Model_Space(ctx).AddHatch(0, look.pattern, true); }, file)) {
    return;
  }
  context::Run_Step(
      ctx, step, [&] { hatch.PatternScale(10); }, file);
  context::Run_Step(
      ctx, step, [&] { hatch.AppendOuterLoop({boundary}); }, file);
  Apply_Entity_Look(ctx, step, hatch, look.color, look.layer, file);
  if (look.beneath) hatch.Doc().Send_To_Back(hatch.Handle());
  // Evaluate comes after the scale and the boundary because it works the pattern out from them; it
  // shares a step with Update, so Update is skipped when it throws.
  context::Run_Step(
      ctx, step,
      [&] {
        hatch.Evaluate();
        hatch.Update();
      },
      file);
}

void Settle_Draw_Order(context::Context& ctx) {
  if (ctx.session.acad_doc) ctx.session.acad_doc->Settle_Draw_Order();
}

}  // namespace vever::draw
