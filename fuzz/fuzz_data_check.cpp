// A whole data set from one input (see data_set_input.h) through the data check before drawing.
// Every finding names a file of the set (or one the set refers to) and a line inside it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/line_file.h"
#include "check/data_check.h"
#include "data_set_input.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever;
  if (size > 65536) return 0;
  const fuzzing::DataSetInput input =
      fuzzing::Split_Data_Set(std::string_view(reinterpret_cast<const char*>(data), size));
  static fuzzing::Session session;  // only for the support path; the check reads no context
  fuzzing::Write_Data_Set(input, session.ctx);

  check::CheckOptions options;
  options.profile = session.ctx.controls.Text("txt_zppath");
  options.boreholes = session.ctx.controls.Text("txt_zkpath");
  options.support_path = session.ctx.session.acad_app->Preferences().support_paths;
  const check::Report report = check::Check_Data_Set(options);

  std::map<std::string, std::size_t> lines;  // "profile/P.PM" -> line count
  for (const auto& file : input.files)
    lines[file.folder + "/" + file.name] = base::Decode_Lines(file.bytes).size();
  for (const base::Finding& finding : report.findings) {
    FUZZ_CHECK(!finding.file.empty() && !finding.code.empty() && !finding.message.empty());
    FUZZ_CHECK(finding.line >= 0);
    const auto known = lines.find(finding.file);
    // A short header or .PM is named at the line its value belongs on.
    if (known != lines.end())
      FUZZ_CHECK(static_cast<std::size_t>(finding.line) <= std::max<std::size_t>(known->second, 12));
  }
  return 0;
}
