// PNG, PDF and SVG files of the large generated profile's drawing (50, 500 and 2000 holes), each
// against the others in the same run: the SVG is to take at most twice the PDF's time and twice
// the PNG's memory. extra_MB is how far the export raised the process's resident memory above
// what it held before (the drawing itself); output_MB the file written.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <QTransform>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "large_profile.h"
#include "render/png_writer.h"
#include "render/render.h"

namespace {

using namespace vever;
namespace fs = std::filesystem;

// The resident peak of this process in MB, and a fresh start for it (Linux: clear_refs 5).
double Peak_Rss_Mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}
double Rss_Mb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}
void Reset_Peak_Rss() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The drawing of each size, drawn once and kept for the run.
const cadhost::Drawing& Drawing_Of(int holes) {
  static std::map<int, std::unique_ptr<bench::Session>> sessions;
  auto& session = sessions[holes];
  if (!session) {
    session = std::make_unique<bench::Session>(bench::The_Profile(holes));
    session->Draw_One_Pass();
  }
  return session->ctx.session.acad_doc->Data();
}

using Export = base::Status (*)(const cadhost::Drawing&, const std::string&, const render::ExportOptions&);

void Run_Export(benchmark::State& state, Export write, const char* extension) {
  const int holes = static_cast<int>(state.range(0));
  const cadhost::Drawing& drawing = Drawing_Of(holes);
  const std::string path = (bench::The_Profile(holes).folder / (std::string("out.") + extension)).string();
  double extra = 0;
  for (auto _ : state) {
    Reset_Peak_Rss();
    const double before = Rss_Mb();
    const base::Status written = write(drawing, path, {});
    if (!written) state.SkipWithError(written.message.c_str());
    extra = std::max(extra, Peak_Rss_Mb() - before);
  }
  state.counters["entities"] = static_cast<double>(drawing.model_space.size());
  state.counters["extra_MB"] = extra;
  state.counters["output_MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
}

// Reference: Qt's own SVG generator, which the export used before it streamed; the page as the
// export lays it (the extents with 5 mm around them, 100 units a millimetre).
base::Status Export_Svg_With_Qt_Generator(const cadhost::Drawing& drawing, const std::string& path,
                                          const render::ExportOptions&) {
  const render::Extents e = render::Drawing_Extents(drawing);
  const double min_x = e.min_x - 5, max_y = e.max_y + 5;
  const QSize size(static_cast<int>(std::ceil((e.max_x - e.min_x + 10) * 100)),
                   static_cast<int>(std::ceil((e.max_y - e.min_y + 10) * 100)));
  QSvgGenerator svg;
  svg.setFileName(QString::fromStdString(path));
  svg.setResolution(2540);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  QPainter painter(&svg);
  render::RenderOptions options;
  options.min_line_px = 0;
  return render::Render_Drawing(drawing, painter, QTransform(100, 0, 0, -100, -min_x * 100, max_y * 100),
                                options);
}

void BM_Svg_Qt_Generator(benchmark::State& state) {
  Run_Export(state, Export_Svg_With_Qt_Generator, "qt.svg");
}
void BM_Png(benchmark::State& state) { Run_Export(state, render::Export_Png, "png"); }
void BM_Pdf(benchmark::State& state) { Run_Export(state, render::Export_Pdf, "pdf"); }
void BM_Svg(benchmark::State& state) { Run_Export(state, render::Export_Svg, "svg"); }

// The PNG encoding alone, on the 500-hole page as Export_Png renders it: Qt's handler at the
// export's former setting (quality 80, zlib level 1, libpng's adaptive filter: the reference)
// against our writer with each fixed filter at level 1.
const QImage& Page_Image() {
  static const QImage image = [] {
    const std::string path = (bench::The_Profile(500).folder / "page.png").string();
    render::Export_Png(Drawing_Of(500), path, {});
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
  }();
  return image;
}

void BM_PngEncode_Qt(benchmark::State& state) {
  const QImage& image = Page_Image();
  qint64 size = 0;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", 80)) state.SkipWithError("Qt could not encode");
    size = buffer.size();
  }
  state.counters["output_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}

void BM_PngEncode_Ours(benchmark::State& state) {
  const QImage& image = Page_Image();
  const render::PngEncoding encoding{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
  qint64 size = 0;
  for (auto _ : state) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!render::Write_Png(image, buffer, encoding)) state.SkipWithError("could not encode");
    size = buffer.size();
  }
  state.counters["output_MB"] = static_cast<double>(size) / (1024.0 * 1024.0);
}

BENCHMARK(BM_PngEncode_Qt)->Unit(benchmark::kMillisecond)->Iterations(3);
// Filters: 0x08 none, 0x10 sub, 0x20 up, 0x40 average, 0x80 Paeth, 0xf8 all (adaptive).
BENCHMARK(BM_PngEncode_Ours)
    ->ArgsProduct({{0x08, 0x10, 0x20, 0x40, 0x80, 0xf8}, {1}})
    ->Args({0x20, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_Png)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Pdf)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Svg)->Arg(50)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Svg_Qt_Generator)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  render::Ensure_Gui_Application();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
