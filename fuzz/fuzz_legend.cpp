// Random bytes as the legend list file beside the profile (".-TL"), as the crossing-profile and
// direction files (".-j", ".-G") and as the stratum-name catalogue. The list is opened, saved and
// opened again (the same box unless its GBK bytes read as UTF-8), then drawn on a headless host.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/line_file.h"
#include "base/text_codec.h"
#include "fuzz_common.h"
#include "legend/legend_commands.h"
#include "legend/legend_list.h"
#include "legend/stratum_catalogue.h"

namespace {

using namespace vever;

void Check_Catalogue(const std::string& text) {
  std::vector<legend::CatalogueFinding> findings;
  const legend::StratumCatalogue catalogue = legend::Parse_Stratum_Catalogue(text, findings);
  const std::size_t lines = base::Split_Lines(text).size();
  for (const auto& finding : findings) {
    FUZZ_CHECK(finding.line >= 1 && static_cast<std::size_t>(finding.line) <= lines &&
               !finding.message.empty());
  }
  for (const char* code : {"Q$4^al", "Q4al", "K2", "Pt1", "T$2^", "γ"}) legend::Stratum_Name(catalogue, code);
  for (const auto& [key, name] : catalogue.systems) legend::Stratum_Name(catalogue, key + "$1^el");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 8192) return 0;  // a legend of a few hundred entries at most
  FuzzedDataProvider provider(data, size);
  const int columns = provider.ConsumeIntegralInRange(0, 6);
  const bool own_boxes = provider.ConsumeBool();
  const std::string bytes = provider.ConsumeRemainingBytesAsString();
  Check_Catalogue(base::Decode_Text(bytes));

  fuzzing::Session session;
  context::Context& ctx = session.ctx;
  const std::filesystem::path folder = fuzzing::Fresh_Folder("legend");
  ctx.pm_base = (folder / "P").string();
  for (const char* extension : {".-TL", ".-j", ".-G"})
    fuzzing::Write_File(folder / ("P" + std::string(extension)), bytes);
  legend::Read_Crossing_Label(ctx);
  legend::Read_Direction_Label(ctx);

  legend::Load_Legend_File(ctx);
  const std::string box = ctx.controls.Text("Text1");
  if (legend::Write_Legend_File(ctx)) {
    const std::optional<std::string> gbk = base::Encode_Gbk(box);
    FUZZ_CHECK(gbk.has_value());
    legend::Load_Legend_File(ctx);
    const bool misread = base::Is_Valid_Utf8(*gbk) && *gbk != box;
    FUZZ_CHECK(misread || ctx.controls.Text("Text1") == box);
  }

  ctx.controls.Set_Checked("check5", false);  // no corner to pick
  if (columns) ctx.controls.Set_Text("Text2(0)", std::to_string(columns));
  if (own_boxes) {
    ctx.controls.Set_Text("Text2(1)", "45");
    ctx.controls.Set_Text("Text2(2)", "7.5");
  }
  legend::Click_Command6(ctx);
  return 0;
}
