// A whole data set from one input (see data_set_input.h) drawn in one pass on a headless host,
// as "vever run draw" does; the drawing must then write as DXF and read back. With
// VEVER_FUZZ_VERBOSE set, each input reports what it drew and the messages shown.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string_view>

#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "context/command_registry.h"
#include "data_set_input.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever;
  // Beyond this the input is no small data set, and every byte costs a drawing.
  if (size > 16384) return 0;
  const std::string_view input_bytes(reinterpret_cast<const char*>(data), size);
  const fuzzing::DataSetInput input = fuzzing::Split_Data_Set(input_bytes);
  fuzzing::Session session;
  fuzzing::Write_Data_Set(input, session.ctx);
  fuzzing::Apply_Controls(input, session.ctx);
  // Through the command table, as "vever run draw" does: with the command's read cache and step.
  const context::CommandInfo* draw = session.ctx.commands->Find("draw");
  FUZZ_CHECK(draw != nullptr);
  draw->run(session.ctx);
  const cadhost::Drawing& drawing = session.ctx.session.acad_doc->Data();
  if (std::getenv("VEVER_FUZZ_VERBOSE")) {
    std::fprintf(stderr, "%zu entities drawn\n", drawing.model_space.size());
    for (const std::string& message : session.ui.Messages())
      std::fprintf(stderr, "message: %s\n", message.c_str());
    for (const auto& d : session.ctx.diagnostics)
      std::fprintf(stderr, "%s: %s %s\n", d.step.c_str(), d.reason.c_str(), d.file.c_str());
  }

  // The round trip of a large drawing repeats the writers and readers of a small one many times
  // over and costs twenty times its drawing: one large drawing in sixteen goes through it (the
  // ones the input's bytes pick, so a run repeats), which keeps the threaded save in the campaign.
  constexpr std::size_t kRoundTripUpTo = 20'000;  // entities
  if (drawing.model_space.size() > kRoundTripUpTo && std::hash<std::string_view>{}(input_bytes) % 16 != 0)
    return 0;

  std::ostringstream out;
  const auto written = cadhost::Write_Dxf(drawing, out);
  FUZZ_CHECK(written.ok);
  const auto back = cadhost::Read_Dxf(out.str());
  FUZZ_CHECK(back.drawing.has_value());
  FUZZ_CHECK(back.drawing->model_space.size() == drawing.model_space.size());
  return 0;
}
