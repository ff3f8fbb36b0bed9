// Rendering a large drawing to a 4000 x 3000 PNG, with and without its hatches.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <cmath>
#include <string>

#include "cadhost/model/drawing.h"
#include "render/render.h"

namespace {

using namespace vever::cadhost;

// Fills 250 rows of the 400 columns in Make_Drawing; without hatches 75,000 entities remain.
constexpr int kEntities = 100000;

// Linux reports ru_maxrss in kilobytes. It is a high-water mark that never falls, so a later
// benchmark also shows the peak of an earlier one.
double Peak_Rss_Mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Reached only with i divisible by 4, so i % 10 == 0 makes one hatch in five solid. The shape is
// up to 11 high while rows are 6 apart, so hatches overlap those in the next row.
Hatch Cell_Hatch(double x, double y, int i) {
  Hatch h;
  h.props.color = 1 + i % 250;
  h.pattern_name = i % 10 == 0 ? "SOLID" : "ROCK";
  h.solid = i % 10 == 0;
  h.loops.push_back({{{x, y}, {x + 14, y}, {x + 14, y + 9}, {x + 3, y + 11}}, {0, 0, 0.3, 0}});
  const double angle = (i % 4) * M_PI / 4;
  PatternLine line;
  line.angle = angle;
  // A step of 1.2 at right angles to the line: angle 0 gives (0, 1.2).
  line.offset = {-std::sin(angle) * 1.2, std::cos(angle) * 1.2};
  // Positive is a dash, negative a gap and zero a dot, repeating every 4 units.
  if (i % 3 == 0) line.dashes = {2, -1, 0, -1};
  h.pattern_lines.push_back(line);
  return h;
}

// The remainder by 4 picks the kind, and the tests on 8 and 12 vary it within a kind. As 400
// columns divide by 4, each kind keeps to its own columns.
void Add_Cell(Drawing& d, double x, double y, int i) {
  switch (i % 4) {
    case 0:
      d.model_space.push_back(Cell_Hatch(x, y, i));
      break;
    case 1: {
      LwPolyline p;
      // 256 means by layer, so polylines on TERRAIN take that layer's colour 1.
      p.props.color = 256;
      p.props.layer = i % 8 == 1 ? "TERRAIN" : "0";
      for (int k = 0; k < 6; ++k) p.vertices.push_back({{x + k * 3, y + 5 + std::sin(i + k) * 4}, 0, 0, 0});
      // Every third polyline (i = 1, 13, 25) has its first vertex replaced at the same position
      // with different values.
      if (i % 12 == 1) p.vertices.Set(0, {p.vertices[0].p, 1, 1});
      d.model_space.push_back(p);
      break;
    }
    case 2: {
      Text t;
      // Alternates Chinese and Latin text, so both kinds of glyph are drawn.
      t.text = i % 8 == 2 ? "粉质黏土" : "ZK12 45.3";
      t.insertion = t.alignment_point = {x + 8, y + 5};
      t.height = 2.5;
      t.halign = HAlign::Center;
      t.style = "FST";
      d.model_space.push_back(t);
      break;
    }
    default: {
      BlockRef r;
      r.block_name = "MARK";
      r.insertion = {x + 7, y + 5};
      r.rotation = i * 0.1;
      r.props.color = 5;
      d.model_space.push_back(r);
    }
  }
}

// 100 000 entities on a 2000 x 1500 sheet, a quarter of them hatches.
Drawing Make_Drawing(bool with_hatches) {
  Drawing d;
  d.layers.push_back({"TERRAIN", 1, "DASHED"});
  d.linetypes.push_back({"DASHED", "", {3, -1.5}});
  d.text_styles.push_back({"FST", "simfang.ttf", "", 0.7, 0, 0});
  // The name must equal the block_name set in Add_Cell. Its circle is coloured by block and so
  // takes colour 5 from each reference.
  BlockDef mark{"MARK", {0, 0}, {}};
  Circle c;
  c.radius = 2;
  c.props.color = kColorByBlock;
  mark.entities.push_back(c);
  Line l;
  l.start = {-3, 0};
  l.end = {3, 0};
  mark.entities.push_back(l);
  d.blocks.push_back(mark);
  const int columns = 400;
  for (int i = 0; i < kEntities; ++i) {
    // The row is an integer division: i = 401 is column 1, row 1, at (5, 6).
    const double x = (i % columns) * 5.0, y = (i / columns) * 6.0;
    // Skips the cell but not its number, so the other entities are identical in both drawings and
    // the difference in time comes from the hatches.
    if (!with_hatches && i % 4 == 0) continue;
    Add_Cell(d, x, y, i);
  }
  return d;
}

void Render_To_Png(benchmark::State& state, bool with_hatches) {
  // Built before the loop, so only the export is timed; each iteration writes to the same path.
  const Drawing drawing = Make_Drawing(with_hatches);
  vever::render::ExportOptions options;
  options.pixel_width = 4000;
  options.pixel_height = 3000;
  const std::string path = QDir::tempPath().toStdString() + "/vever_render_bench.png";
  for (auto _ : state) {
    const vever::base::Status status = vever::render::Export_Png(drawing, path, options);
    if (!status) state.SkipWithError(status.message.c_str());
  }
  QDir().remove(QString::fromStdString(path));
  state.counters["entities"] = static_cast<double>(drawing.model_space.size());
  state.counters["peak_rss_MB"] = Peak_Rss_Mb();
}

void BM_Png_Without_Hatches(benchmark::State& state) { Render_To_Png(state, false); }
void BM_Png_With_Hatches(benchmark::State& state) { Render_To_Png(state, true); }

// The reference first, so the peak memory of the second includes what hatching adds.
BENCHMARK(BM_Png_Without_Hatches)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Png_With_Hatches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
