// Random bytes as a DXF file opened and exported, as "vever render" does: whatever the reader
// accepts is measured and painted to a small PNG and to SVG (both in the in-memory scratch
// folder). An export either succeeds with a file or says why it failed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "cadhost/dxf/dxf_reader.h"
#include "fuzz_common.h"
#include "render/render.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever;
  static const std::filesystem::path png = fuzzing::Scratch_Folder() / "export.png";
  static const std::filesystem::path svg = fuzzing::Scratch_Folder() / "export.svg";
  const cadhost::DxfReadResult read =
      cadhost::Read_Dxf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read.drawing) return 0;
  const render::Extents extents = render::Drawing_Extents(*read.drawing);
  FUZZ_CHECK(!extents.valid || (extents.min_x <= extents.max_x && extents.min_y <= extents.max_y));

  render::ExportOptions options;
  options.pixel_width = 96;
  options.pixel_height = 64;
  // Enough pattern lines to paint every case; a fuzzed hatch may otherwise ask for millions.
  options.render.max_hatch_lines = 2000;
  for (const auto& [path, format] : {std::pair{png, 0}, std::pair{svg, 1}}) {
    std::filesystem::remove(path);
    const base::Status status = format == 0 ? render::Export_Png(*read.drawing, path.string(), options)
                                            : render::Export_Svg(*read.drawing, path.string(), options);
    FUZZ_CHECK(status ? std::filesystem::exists(path) : !status.message.empty());
  }
  return 0;
}
