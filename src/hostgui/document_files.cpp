#include "hostgui/document_files.h"

#include <filesystem>
#include <memory>

#include "base/text_codec.h"
#include "cadhost/dxf/dxf_reader.h"
#include "cadhost/dxf/dxf_writer.h"
#include "render/render.h"

namespace vever::hostgui {

namespace {

std::string File_Name_Of(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

bool Ends_With_Dxf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return base::Equal_Ignoring_Case(extension, ".dxf");
}

}  // namespace

base::Status Open_Dxf_Document(cadhost::Application& app, const std::string& path) {
  cadhost::DxfReadResult read = cadhost::Read_Dxf_File(path);
  if (!read.drawing) return base::Status::Failure(path + ": " + read.error);
  auto doc = std::make_unique<cadhost::Document>(&app, File_Name_Of(path));
  doc->Set_Path(path);
  doc->Data() = std::move(*read.drawing);
  app.Adopt_Document(std::move(doc));
  return base::Status::Success();
}

base::Status Save_Document_As(cadhost::Document& doc, const std::string& path) {
  const base::Status saved = cadhost::Save_Dxf(doc.Data(), path);
  if (!saved) return saved;
  doc.Set_Path(path);
  doc.Set_Name(File_Name_Of(path));
  return saved;
}

bool Needs_File_Name(const cadhost::Document& doc) {
  return doc.Path().empty() || !Ends_With_Dxf(doc.Path());
}

base::Status Save_Document(cadhost::Document& doc) {
  if (Needs_File_Name(doc)) return base::Status::Failure("the drawing has no DXF file yet");
  return Save_Document_As(doc, doc.Path());
}

base::Status Export_Document(const cadhost::Document& doc, const std::string& path, ExportFormat format) {
  switch (format) {
    case ExportFormat::Png: return render::Export_Png(doc.Data(), path);
    case ExportFormat::Svg: return render::Export_Svg(doc.Data(), path);
    case ExportFormat::Pdf: return render::Export_Pdf(doc.Data(), path);
  }
  return base::Status::Failure("unknown export format");
}

}  // namespace vever::hostgui
