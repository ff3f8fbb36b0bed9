#include "draw/drawing_layers.h"

#include <array>

#include "context/guarded_step.h"

namespace vever::draw {

namespace {

// Excavation lines red and weathering lines blue as they are usually plotted, permeability limits
// magenta, the water table blue, hatches grey so that lines stand out over them; the rest in
// colour 7, so an entity coloured by layer looks as it does without the setting.
constexpr std::array<KindLayer, 14> kKindLayers = {{
    {"地面线", 7},
    {"风化线", 5},
    {"开挖线", 1},
    {"标尺", 7},
    {"钻孔", 7},
    {"钻孔文字", 7},
    {"说明栏", 7},
    {"图例", 7},
    {"图框", 7},
    {"图名", 7},
    {"地层分界线", 7},
    {"地层填充", 8},
    {"透水下限线", 6},
    {"地下水位线", 5},
}};

// The kind's layer in the drawing, added with its colour when missing.
void Ensure_Kind_Layer(cadhost::Document& doc, const KindLayer& layer) {
  if (doc.Data().Find_Layer(layer.name)) return;
  doc.Layers().Add(layer.name);
  for (cadhost::Layer& added : doc.Data().layers) {
    if (added.name == layer.name) added.color = layer.color;
  }
}

// The innermost scope that lives on this thread.
thread_local const KindLayerScope* innermost_scope = nullptr;

bool Layers_By_Kind_Now(const context::Context& ctx) {
  return ctx.controls.Has("chk_tc") && ctx.controls.Checked("chk_tc");
}

}  // namespace

const KindLayer& Kind_Layer(LayerKind kind) { return kKindLayers[static_cast<std::size_t>(kind)]; }

bool Layers_By_Kind(const context::Context& ctx) {
  if (innermost_scope && innermost_scope->Context_Of() == &ctx) return innermost_scope->By_Kind();
  return Layers_By_Kind_Now(ctx);
}

std::string Layer_For(context::Context& ctx, LayerKind kind, const std::string& today) {
  if (!Layers_By_Kind(ctx) || !ctx.session.acad_doc) return today;
  const KindLayer& layer = Kind_Layer(kind);
  Ensure_Kind_Layer(*ctx.session.acad_doc, layer);
  return layer.name;
}

KindLayerScope::KindLayerScope(context::Context& ctx, LayerKind kind)
    : ctx_(ctx), by_kind_(Layers_By_Kind_Now(ctx)), outer_(innermost_scope) {
  innermost_scope = this;
  if (!by_kind_ || !ctx.session.acad_doc) return;
  cadhost::Document& doc = *ctx.session.acad_doc;
  previous_ = doc.Data().active_layer;
  const std::string name = Layer_For(ctx, kind);
  context::Run_Step(ctx, "layer by kind", [&] { doc.ActiveLayer(cadhost::LayerObject{name}); });
}

KindLayerScope::~KindLayerScope() {
  innermost_scope = outer_;
  if (previous_.empty() || !ctx_.session.acad_doc) return;
  cadhost::Document& doc = *ctx_.session.acad_doc;
  context::Run_Step(ctx_, "layer by kind", [&] { doc.ActiveLayer(cadhost::LayerObject{previous_}); });
}

}  // namespace vever::draw
