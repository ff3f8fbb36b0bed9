// Random bytes as a block drawing that a drawing command inserts (a symbol from "tqpath"): the
// import either fails with a CAD error or defines the block, and the drawing holding it then
// writes as DXF and reads back with every entity of the block that DXF can hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "cadhost/automation/automation.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/model/cad_error.h"
#include "fuzz_common.h"

namespace {

// Entities of a type the host does not model are kept in memory but cannot be written.
std::size_t Writable(const vever::cadhost::EntityList& entities) {
  return std::count_if(entities.begin(), entities.end(), [](const vever::cadhost::Entity& e) {
    return !std::holds_alternative<vever::cadhost::UnknownEntity>(e);
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vever;
  static const std::string path = (fuzzing::Scratch_Folder() / "FUZZBLK.dxf").string();
  fuzzing::Write_File(path, std::string_view(reinterpret_cast<const char*>(data), size));

  cadhost::Application app;
  cadhost::Document& doc = app.Documents().Add("acad.dwt");
  try {
    doc.ModelSpace().InsertBlock({10, 20}, path, 2, 2, 1, 0.5);
    // The second insertion takes the block already defined.
    doc.ModelSpace().InsertBlock({-5, 0}, path, -1, 1, 1, 0);
  } catch (const cadhost::Cad_Error&) {
    FUZZ_CHECK(doc.Data().Find_Block("FUZZBLK") == nullptr);
    return 0;
  }
  const cadhost::BlockDef* block = doc.Data().Find_Block("FUZZBLK");
  FUZZ_CHECK(block != nullptr && doc.Data().model_space.size() == 2);

  std::ostringstream out;
  if (!cadhost::Write_Dxf(doc.Data(), out).ok) return 0;
  const cadhost::DxfReadResult back = cadhost::Read_Dxf(out.str());
  FUZZ_CHECK(back.drawing.has_value());
  const cadhost::BlockDef* again = back.drawing->Find_Block("FUZZBLK");
  FUZZ_CHECK(again != nullptr && Writable(again->entities) == Writable(block->entities));
  return 0;
}
