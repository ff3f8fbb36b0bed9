// Line splitting of any bytes: no line holds a line end, and joining the lines with LF gives the
// text with its line ends made LF (less a final one).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/line_file.h"
#include "base/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever::base;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto lines = Split_Lines(text);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find_first_of("\r\n") != std::string::npos) std::abort();
    if (i) joined += '\n';
    joined += lines[i];
  }
  std::string expected;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    expected += text[i] == '\r' ? '\n' : text[i];
  }
  if (!expected.empty() && expected.back() == '\n') expected.pop_back();
  if (joined != expected) std::abort();
  Split_Lines(Decode_Text(text));
  return 0;
}
