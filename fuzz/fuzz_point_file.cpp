// Random bytes as a profile point file ("distance,elevation" per line): every point is finite and
// comes from a line of its own, every finding names a line of the file, and the points written
// back as the file format reads them again unchanged and without findings.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/line_file.h"
#include "base/numbers.h"
#include "data/point_file.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const data::PointFile file = data::Parse_Point_File(bytes, "P.-d0");
  const std::size_t lines = base::Decode_Lines(bytes).size();
  FUZZ_CHECK(file.points.size() <= lines);
  for (const auto& finding : file.findings) {
    FUZZ_CHECK(finding.file == "P.-d0" && finding.line >= 1 &&
               static_cast<std::size_t>(finding.line) <= lines);
  }
  std::string written;
  for (const data::ProfilePoint& point : file.points) {
    FUZZ_CHECK(std::isfinite(point.distance) && std::isfinite(point.elevation));
    written += base::Format_General(point.distance) + "," + base::Format_General(point.elevation) + "\r\n";
  }
  const data::PointFile again = data::Parse_Point_File(written, "P.-d0");
  FUZZ_CHECK(again.findings.empty() && again.points.size() == file.points.size());
  for (std::size_t i = 0; i < file.points.size(); ++i) {
    const auto near = [](double a, double b) { return std::fabs(a - b) <= std::fabs(a) * 1e-14; };
    FUZZ_CHECK(near(again.points[i].distance, file.points[i].distance) &&
               near(again.points[i].elevation, file.points[i].elevation));
  }
  return 0;
}
