// A whole data set from one input (see data_set_input.h) drawn in one pass on a headless host,
// as "vever run draw" does; the drawing must then write as DXF and read back. With
// VEVER_FUZZ_VERBOSE set, each input reports what it drew and the messages shown.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "borehole/borehole_commands.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "data_set_input.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever;
  // Beyond this the input is no small data set, and every byte costs a drawing.
  if (size > 16384) return 0;
  const fuzzing::DataSetInput input =
      fuzzing::Split_Data_Set(std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::Session session;
  fuzzing::Write_Data_Set(input, session.ctx);
  fuzzing::Apply_Controls(input, session.ctx);
  borehole::Click_Command1(session.ctx);
  if (std::getenv("VEVER_FUZZ_VERBOSE")) {
    std::fprintf(stderr, "%zu entities drawn\n", session.ctx.session.acad_doc->Data().model_space.size());
    for (const std::string& message : session.ui.Messages())
      std::fprintf(stderr, "message: %s\n", message.c_str());
    for (const auto& d : session.ctx.diagnostics)
      std::fprintf(stderr, "%s: %s %s\n", d.step.c_str(), d.reason.c_str(), d.file.c_str());
  }

  std::ostringstream out;
  const auto written = cadhost::Write_Dxf(session.ctx.session.acad_doc->Data(), out);
  FUZZ_CHECK(written.ok);
  const auto back = cadhost::Read_Dxf(out.str());
  FUZZ_CHECK(back.drawing.has_value());
  FUZZ_CHECK(back.drawing->model_space.size() == session.ctx.session.acad_doc->Data().model_space.size());
  return 0;
}
