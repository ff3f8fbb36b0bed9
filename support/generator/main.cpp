// Writes every block drawing of the support library as DXF:
//   vever_support_generator LIBRARY_FOLDER LINETYPE_FILE
// Blocks go to LIBRARY_FOLDER/tq/ and LIBRARY_FOLDER/block/; LINETYPE_FILE is the revuruv.lin
// whose linetypes the legend symbols of the weathering limits carry.
#include <filesystem>
#include <iostream>

#include "block_catalogue.h"
#include "cadhost/dxf/dxf_writer.h"
#include "cadhost/model/cad_error.h"

namespace {

int Write_Block(const vever::support::BlockRecipe& recipe, const std::filesystem::path& library,
                const std::string& linetype_file) {
  const std::filesystem::path folder = library / recipe.folder;
  const std::string path = (folder / (recipe.name + ".dxf")).string();
  try {
    vever::support::BlockCanvas canvas(linetype_file);
    recipe.draw(canvas);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (const auto saved = vever::cadhost::Save_Dxf(canvas.Data(), path); !saved) {
      std::cerr << path << ": " << saved.message << "\n";
      return 1;
    }
  } catch (const vever::cadhost::Cad_Error& error) {
    std::cerr << path << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: vever_support_generator LIBRARY_FOLDER LINETYPE_FILE\n";
    return 2;
  }
  int failures = 0;
  for (const auto& recipe : vever::support::Build_Block_Catalogue())
    failures += Write_Block(recipe, argv[1], argv[2]);
  return failures == 0 ? 0 : 1;
}
