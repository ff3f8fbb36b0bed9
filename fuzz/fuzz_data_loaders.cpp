// Random bytes as each kind of profile data file (.PM, hole list, header, three-line records,
// intervals, core runs and point files) through their parsers. Every finding must name a line of
// the file (or the file as a whole) and the file as it was given.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/finding.h"
#include "base/line_file.h"
#include "context/records.h"
#include "data/borehole_set.h"
#include "data/point_file.h"
#include "data/profile_file.h"
#include "data/record_readers.h"

namespace {

using namespace vever;

const std::string kFile = "fuzz.dat";

// Findings of the record files point into the file; line 0 is the file as a whole.
void Check_Lines(const base::Findings& findings, std::size_t line_count) {
  for (const auto& finding : findings) {
    if (finding.file != kFile || finding.line < 0 || static_cast<std::size_t>(finding.line) > line_count ||
        finding.code.empty() || finding.message.empty()) {
      std::abort();
    }
  }
}

void Parse_Profile(const std::string& bytes, bool cpt_scale_needed) {
  const auto pm = data::Parse_Pm_File(bytes, kFile);
  context::PmLines slots{};
  std::copy_n(pm.lines.begin(), std::min(pm.lines.size(), slots.size()), slots.begin());
  data::Profile_Check_Message(slots, cpt_scale_needed);
  context::ProfileState state;
  data::Derive_Profile_State(slots, state);
  // A short file still names the lines the parameters belong on (up to line 12).
  Check_Lines(pm.findings, std::max<std::size_t>(pm.lines.size(), 12));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool flag = input.ConsumeBool();
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  const std::size_t lines = base::Decode_Lines(bytes).size();

  Parse_Profile(bytes, flag);
  Check_Lines(data::Parse_Hole_List(bytes, kFile).findings, lines);
  Check_Lines(data::Parse_Hole_Header(bytes, kFile).findings, lines);
  Check_Lines(data::Parse_Three_Line_File(bytes, kFile, {.skip_empty_depths = flag}).findings, lines);
  Check_Lines(data::Parse_Interval_File(bytes, kFile, {.skip_incomplete = flag}).findings, lines);
  Check_Lines(data::Parse_Run_File(bytes, kFile).findings, lines);
  Check_Lines(data::Parse_Point_File(bytes, kFile).findings, lines);
  return 0;
}
