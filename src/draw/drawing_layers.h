#pragma once
// Layers by kind: with "分层绘制" (chk_tc) checked, each kind of entity of a profile drawing goes
// on a layer of its own, named as geologists name it, so a CAD user can switch each off; without
// it every entity stays on the layer it has always been drawn on.
#include <string>

#include "context/context.h"

namespace vever::draw {

enum class LayerKind {
  GroundLine,      // 地面线: terrain lines
  WeatheringLine,  // 风化线: weathering lines
  Excavation,      // 开挖线: excavation line
  Ruler,           // 标尺: elevation rulers and their captions
  Borehole,        // 钻孔: columns, bands, hatches, symbols
  BoreholeText,    // 钻孔文字: the texts beside and in the columns
  ExplanationBar,  // 说明栏
  Legend,          // 图例
  Frame,           // 图框: sheet frame and title block
  Title,           // 图名: drawing title
  StratumLine,     // 地层分界线: stratum and lithology boundaries between the holes
  StratumFill,     // 地层填充: hatched lithology areas and stratum codes between the holes
  Permeability,    // 透水下限线: permeability limits between the holes
  WaterTable,      // 地下水位线: the water table between the holes
};

struct KindLayer {
  const char* name;
  int color;  // ACI
};

const KindLayer& Kind_Layer(LayerKind kind);
// "分层绘制" is checked. Inside a KindLayerScope of the same context, the answer the scope found
// when it began: a drawing step asks once, not for each of its entities.
bool Layers_By_Kind(const context::Context& ctx);

// The layer for an entity of `kind`: with the setting on its own layer (added to the drawing with
// its colour when missing), else `today`, the layer it is drawn on without the setting (empty: the
// active layer).
std::string Layer_For(context::Context& ctx, LayerKind kind, const std::string& today = {});

// With the setting on, makes the kind's layer active while it lives, so entities drawn on the
// active layer go there; the previous active layer comes back afterwards. Without it, nothing.
// Scopes nest; each keeps the setting as it found it for the calls made while it lives.
class KindLayerScope {
 public:
  KindLayerScope(context::Context& ctx, LayerKind kind);
  ~KindLayerScope();
  KindLayerScope(const KindLayerScope&) = delete;
  KindLayerScope& operator=(const KindLayerScope&) = delete;
  const context::Context* Context_Of() const { return &ctx_; }
  bool By_Kind() const { return by_kind_; }

 private:
  context::Context& ctx_;
  std::string previous_;
  bool by_kind_ = false;
  const KindLayerScope* outer_ = nullptr;
};

}  // namespace vever::draw
