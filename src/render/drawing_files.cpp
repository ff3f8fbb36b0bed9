/*
 * Joins the DXF reader and the format writers to the application. A drawing that was read moves
 * into a new document, and an export goes to the writer of its format, whose status is returned as
 * it is.
 */
#include "render/drawing_files.h"

#include <filesystem>
#include <memory>

#include "cadhost/dxf/dxf_reader.h"

namespace vever::render {

base::Status Open_Dxf_Document(cadhost::Application& app, const std::string& path) {
  cadhost::DxfReadResult read = cadhost::Read_Dxf_File(path);
  if (!read.drawing) return base::Status::Failure(path + ": " + read.error);
  auto doc = std::make_unique<cadhost::Document>(&app, std::filesystem::path(path).filename().string());
  doc->Set_Path(path);
  doc->Data() = std::move(*read.drawing);
  // Handed over last, with path and drawing already in place; doc must not be used afterwards.
  app.Adopt_Document(std::move(doc));
  return base::Status::Success();
}

base::Status Export_Drawing(const cadhost::Drawing& drawing, const std::string& path, ExportFormat format,
                            const ExportOptions& options) {
  switch (format) {
    case ExportFormat::Png:
      return Export_Png(drawing, path, options);
    case ExportFormat::Svg:
      return Export_Svg(drawing, path, options);
    case ExportFormat::Pdf:
      return Export_Pdf(drawing, path, options);
  }
  // Reached only when format holds a value outside the enumeration.
  return base::Status::Failure("unknown export format");
}

}  // namespace vever::render
