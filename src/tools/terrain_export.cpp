#include "tools/terrain_export.h"

#include "base/file_lookup.h"
#include "base/line_file.h"
#include "base/numbers.h"
#include "cadhost/session.h"
#include "context/guarded_step.h"
#include "context/main_window_state.h"
#include "data/profile_file.h"
#include "draw/profile_coordinates.h"
#include "draw/profile_session.h"
#include "tools/tool_picks.h"

namespace vever::tools {

namespace {

double Round_To_15_Digits(double value) {
  return base::Strict_Number(base::Format_General(value)).value_or(value);
}

// The vertex stride of the polylines the export accepts, 0 for any other entity.
int Vertex_Stride(const std::string& object_name) {
  if (object_name == "AcDbPolyline") return 2;
  if (object_name == "AcDb2dPolyline") return 3;
  return 0;
}

// Picks until the selection set holds an entity; a pick that found nothing asks again. nullopt
// when a pick is cancelled or cannot be made, so a host that fails every pick at once cannot keep
// the command asking; a miss always took a pick from the user or the script.
std::optional<std::vector<std::string>> Pick_Terrain_Line(context::Context& ctx, cadhost::SelectionSet& set) {
  const char* prompt = kTerrainPickPrompt;
  for (;; prompt = kTerrainPickAgainPrompt) {
    const EntityPickResult picked = Pick_Entity(ctx, prompt, "Export terrain pick");
    if (picked.missed) continue;
    if (!picked.entity) return std::nullopt;
    context::Run_Step(ctx, "Export terrain selection", [&] {
      set.AddItems({*picked.entity});
      set.Highlight(true);
    });
    std::vector<std::string> lines;
    int count = 0;
    context::Run_Step(ctx, "Export terrain selection", [&] {
      count = set.Count();
      for (int i = 0; i < count; ++i) {
        for (std::string& line : Terrain_Point_Lines(ctx, set.Item(i))) lines.push_back(std::move(line));
      }
    });
    if (count > 0) return lines;
  }
}

// The extension confirmed by the user; nullopt when the export stops there.
std::optional<std::string> Confirm_Extension(context::Context& ctx) {
  const std::string proposed = "d" + std::to_string(Free_Terrain_Number(ctx.pm_base));
  ctx.ui.Bring_To_Front(context::kMainWindowCaption);
  const base::InputAnswer answer = ctx.ui.Ask_Input(
      "确认回写到扩展名为" + proposed + "中吗", "建议文件名为：" + ctx.pm_base + ".-" + proposed, proposed);
  // No answer would leave a file named after the profile with a bare ".-": nothing is written.
  if (answer.cancelled || answer.text.empty()) return std::nullopt;
  // The answer names a sibling of the .PM file; it must not lead the file anywhere else.
  if (answer.text.find_first_of("/\\") != std::string::npos) {
    ctx.ui.Show_Message(kExportNameInvalid);
    return std::nullopt;
  }
  return answer.text;
}

void Write_Terrain_File(context::Context& ctx, const std::vector<std::string>& lines) {
  const auto extension = Confirm_Extension(ctx);
  if (!extension) return;
  const std::string path = base::Resolve_Path(ctx.pm_base + ".-" + *extension);
  const base::Status written = base::Write_Line_File(path, lines);
  if (!written) {
    ctx.Record_Diagnostic("Export terrain write", written.message, path);
    ctx.ui.Show_Message(kExportWriteFailed + path);
  }
}

}  // namespace

int Free_Terrain_Number(const std::string& pm_base) {
  int n = 0;
  while (base::Find_File(pm_base + ".-d" + std::to_string(n))) ++n;
  return n;
}

std::string Terrain_Point_Line(const context::ProfileState& profile, double bottom, double x, double y) {
  const double distance = Round_To_15_Digits((x - profile.origin_x) * profile.h_scale);
  const double elevation = Round_To_15_Digits((y - profile.origin_y) * profile.v_scale) + bottom;
  return base::Format_General(distance) + "," + base::Format_General(elevation);
}

std::vector<std::string> Terrain_Point_Lines(const context::Context& ctx,
                                             const cadhost::EntityObject& entity) {
  const int stride = Vertex_Stride(entity.ObjectName());
  if (stride == 0) return {};
  const std::vector<double> xy = entity.Coordinates();
  const double bottom = draw::Bottom_Elevation(ctx);
  std::vector<std::string> lines;
  for (std::size_t k = 0; k + 1 < xy.size(); k += stride) {
    lines.push_back(Terrain_Point_Line(ctx.profile, bottom, xy[k], xy[k + 1]));
  }
  return lines;
}

void Click_Command13(context::Context& ctx) {
  draw::Open_Cad_Session(ctx.session, ctx.ui);
  if (data::Check_Profile_Path(ctx)) {
    draw::Open_Cad_Session(ctx.session, ctx.ui);
    data::Read_Profile_File(ctx);
  }
  // Without a profile from this or an earlier command there is no folder to write into.
  if (ctx.pm_base.empty() || !ctx.session.acad_doc) return;
  cadhost::SelectionSet set;
  auto sets = ctx.session.acad_doc->SelectionSets();
  if (!context::Run_Step(ctx, "Export terrain selection set",
                         [&] { set = sets.Add(kTerrainSelectionSet); })) {
    // A set left by an interrupted run: removed, so the next click starts cleanly.
    context::Run_Step(ctx, "Export terrain selection set", [&] { sets.Item(kTerrainSelectionSet).Delete(); });
    return;
  }
  if (const auto lines = Pick_Terrain_Line(ctx, set)) Write_Terrain_File(ctx, *lines);
  context::Run_Step(ctx, "Export terrain selection set", [&] { set.Delete(); });
}

}  // namespace vever::tools
