// Random bytes into the .lin and .pat readers: they must neither crash nor keep a value that is
// not a finite number, and every issue names a line of the input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/line_file.h"
#include "base/text_codec.h"
#include "cadhost/support/support_files.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

template <typename Issues>
void Check_Issues(const Issues& issues, std::size_t line_count) {
  for (const auto& issue : issues)
    Check(issue.line >= 1 && static_cast<std::size_t>(issue.line) <= line_count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text =
      vever::base::Decode_Text(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::size_t line_count = vever::base::Split_Lines(text).size() + 1;

  const auto lin = vever::cadhost::Parse_Lin(text);
  Check_Issues(lin.issues, line_count);
  for (const auto& linetype : lin.linetypes) {
    Check(!linetype.name.empty() && linetype.elements.size() >= 2);
    for (double e : linetype.elements) Check(std::isfinite(e));
  }

  const auto pat = vever::cadhost::Parse_Pat(text);
  Check_Issues(pat.issues, line_count);
  for (const auto& pattern : pat.patterns) {
    Check(!pattern.name.empty());
    for (const auto& line : pattern.lines) {
      Check(std::isfinite(line.angle_deg) && std::isfinite(line.delta_x) && std::isfinite(line.delta_y));
      for (double d : line.dashes) Check(std::isfinite(d));
    }
    (void)vever::cadhost::Scale_Pattern(pattern, 10, 0.5);
  }
  return 0;
}
