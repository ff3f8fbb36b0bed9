/*
 * Saves a document as DXF or exports its drawing to another format, reporting failure through the
 * returned Status.
 */
#include "hostgui/document_files.h"

#include <filesystem>

#include "base/text_codec.h"
#include "cadhost/dxf/dxf_writer.h"

namespace vever::hostgui {

namespace {

std::string File_Name_Of(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Only the last extension counts, in any case: plan.DXF passes, plan.dxf.bak does not.
bool Ends_With_Dxf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  return base::Equal_Ignoring_Case(extension, ".dxf");
}

}  // namespace

base::Status Save_Document_As(cadhost::Document& doc, const std::string& path) {
  base::Status saved = cadhost::Save_Dxf(doc.Data(), path);
  // Path and name change only after a successful write, so a failed save leaves the document tied
  // to its earlier file.
  if (!saved) return saved;
  doc.Set_Path(path);
  doc.Set_Name(File_Name_Of(path));
  return saved;
}

// A path such as plan.dwg needs a new name too, since saving writes DXF.
bool Needs_File_Name(const cadhost::Document& doc) {
  return doc.Path().empty() || !Ends_With_Dxf(doc.Path());
}

base::Status Save_Document(cadhost::Document& doc) {
  if (Needs_File_Name(doc)) return base::Status::Failure("the drawing has no DXF file yet");
  return Save_Document_As(doc, doc.Path());
}

base::Status Export_Document(const cadhost::Document& doc, const std::string& path, ExportFormat format,
                             PlotStyle plot_style) {
  render::ExportOptions options;
  options.render.plot_style = plot_style;
  return render::Export_Drawing(doc.Data(), path, format, options);
}

}  // namespace vever::hostgui
