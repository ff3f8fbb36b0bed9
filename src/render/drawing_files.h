#pragma once
// Drawings to and from files, without dialogs, for the drawing window and the command line alike:
// a DXF file opened as a document, a drawing exported in the format asked for.
#include <string>

#include "base/status.h"
#include "cadhost/automation/automation.h"
#include "render/render.h"

namespace vever::render {

enum class ExportFormat { Png, Svg, Pdf };

// Reads a DXF file into a new document of the application and makes it active; the document is
// named after the file and remembers its path. A failure reads "PATH: reason", the application
// unchanged.
base::Status Open_Dxf_Document(cadhost::Application& app, const std::string& path);

// Export_Png, Export_Svg or Export_Pdf, by `format`.
base::Status Export_Drawing(const cadhost::Drawing& drawing, const std::string& path, ExportFormat format,
                            const ExportOptions& options = {});

}  // namespace vever::render
