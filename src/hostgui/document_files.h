#pragma once
// The File menu of the drawing window without its dialogs: open, save and export a document.
#include <string>

#include "base/status.h"
#include "cadhost/automation/automation.h"

namespace vever::hostgui {

enum class ExportFormat { Png, Svg, Pdf };

// Reads a DXF file into a new document of the application and makes it active; the document is
// named after the file and remembers its path.
base::Status Open_Dxf_Document(cadhost::Application& app, const std::string& path);

// Writes the document as DXF; on success it takes the file's name and path, so Save writes there
// again.
base::Status Save_Document_As(cadhost::Document& doc, const std::string& path);

// Save: to the document's own path when it is a DXF file; a document without one needs a name
// first (Needs_File_Name).
bool Needs_File_Name(const cadhost::Document& doc);
base::Status Save_Document(cadhost::Document& doc);

base::Status Export_Document(const cadhost::Document& doc, const std::string& path, ExportFormat format);

}  // namespace vever::hostgui
