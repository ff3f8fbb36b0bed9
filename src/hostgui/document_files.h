#pragma once
// The File menu of the drawing window without its dialogs: open, save and export a document.
#include <string>

#include "base/status.h"
#include "cadhost/automation/automation.h"
#include "render/drawing_files.h"

namespace vever::hostgui {

// Open and the export formats are those the command line uses too.
using render::ExportFormat;
using render::Open_Dxf_Document;

// Writes the document as DXF; on success it takes the file's name and path, so Save writes there
// again.
base::Status Save_Document_As(cadhost::Document& doc, const std::string& path);

// Save: to the document's own path when it is a DXF file; a document without one needs a name
// first (Needs_File_Name).
bool Needs_File_Name(const cadhost::Document& doc);
base::Status Save_Document(cadhost::Document& doc);

using render::PlotStyle;

base::Status Export_Document(const cadhost::Document& doc, const std::string& path, ExportFormat format,
                             PlotStyle plot_style = PlotStyle::AsDrawn);

}  // namespace vever::hostgui
