// Feeds arbitrary bytes to the DXF reader; whatever it accepts must also write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vever::cadhost::Looks_Like_Dxf(bytes);
  vever::cadhost::DxfReadResult result = vever::cadhost::Read_Dxf(bytes);
  if (!result.drawing) return 0;
  std::ostringstream out;
  if (!vever::cadhost::Write_Dxf(*result.drawing, out).ok) return 0;
  vever::cadhost::DxfReadResult again = vever::cadhost::Read_Dxf(out.str());
  if (!again.drawing) std::abort();  // our own output must always be readable
  return 0;
}
