// Each export format writes its own kind of file; a DXF that cannot be read opens no document.
#include "render/drawing_files.h"

#include <QTemporaryDir>
#include <fstream>

#include "render_fixture.h"

namespace vever::render {
namespace {

// Returns at most `count` bytes. The buffer is cut to what was really read, so a short or
// unopenable file gives a shorter string and the comparison fails cleanly instead of matching
// padding.
std::string First_Bytes(const std::string& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

TEST(DrawingFiles, ExportWritesTheFormatAskedFor) {
  cadhost::Drawing drawing;
  drawing.model_space.push_back(testing::Polyline({{0, 0}, {50, 20}}));
  QTemporaryDir dir;
  const std::pair<ExportFormat, std::string> cases[] = {
      {ExportFormat::Png, "\x89PNG"}, {ExportFormat::Svg, "<?xml"}, {ExportFormat::Pdf, "%PDF"}};
  for (const auto& [format, magic] : cases) {
    // Dropping the first byte of the magic gives three different names, such as "outPNG" and
    // "outPDF". None has a usual extension, so the format can only come from the argument.
    const std::string path = dir.filePath("out").toStdString() + magic.substr(1);
    ASSERT_TRUE(Export_Drawing(drawing, path, format)) << magic;
    EXPECT_EQ(First_Bytes(path, magic.size()), magic);
  }
}

TEST(DrawingFiles, OpenFailureNamesTheFileAndAddsNoDocument) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("not.dxf").toStdString();
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // file is opened.
  std::ofstream(path) << "not a drawing\n";
  cadhost::Application app;
  const base::Status opened = Open_Dxf_Document(app, path);
  EXPECT_FALSE(opened);
  // Finding the prefix with rfind at position 0 means the message starts with the path.
  EXPECT_EQ(opened.message.rfind(path + ": ", 0), 0u) << opened.message;
  EXPECT_EQ(app.Documents().Count(), 0);
}

}  // namespace
}  // namespace vever::render
