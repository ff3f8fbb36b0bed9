/*
 * Asks for a point or an entity in the CAD window, with the request run as a guarded step, so a
 * cancelled or failed pick leaves the result empty.
 */
#include "tools/tool_picks.h"

#include "context/guarded_step.h"

namespace vever::tools {

void Bring_Cad_To_Front(context::Context& ctx) {
  if (ctx.session.acad_app) ctx.ui.Bring_To_Front(ctx.session.acad_app->Caption());
}

std::optional<cadhost::Point> Pick_Point(context::Context& ctx, const std::string& prompt, const char* step) {
  Bring_Cad_To_Front(ctx);
  std::optional<cadhost::Point> picked;
  context::Run_Step(ctx, step, [&] { picked = ctx.session.acad_util.GetPoint(prompt); });
  return picked;
}

EntityPickResult Pick_Entity(context::Context& ctx, const std::string& prompt, const char* step) {
  Bring_Cad_To_Front(ctx);
  EntityPickResult picked;
  context::Run_Step(ctx, step, [&] {
    try {
      cadhost::Point at;
      picked.entity = ctx.session.acad_util.GetEntity(at, prompt);
    } catch (const cadhost::PickMissed&) {
      // Set before the rethrow: the flag survives in picked, while Run_Step still sees the
      // exception and treats the pick as failed.
      picked.missed = true;
      throw;
    }
  });
  return picked;
}

}  // namespace vever::tools
