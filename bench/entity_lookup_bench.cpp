// Entity objects find their entity by handle. This compares a width change through the handle
// (PolylineObject::SetWidth) with the same change made at a known position of model space, the
// fastest it can be, for drawings of 10^5 and 10^6 entities.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "cadhost/automation/automation.h"

namespace {

using namespace vever::cadhost;

struct Fixture {
  std::unique_ptr<Application> app = std::make_unique<Application>();
  Document* doc = nullptr;
  std::vector<std::string> handles;
  std::vector<std::size_t> order;
};

Fixture& Drawing_Of(std::size_t count) {
  static std::map<std::size_t, Fixture> made;
  Fixture& f = made[count];
  if (f.doc) return f;
  f.doc = &f.app->Documents().Add("acad.dwt");
  ModelSpaceObject model = f.doc->ModelSpace();
  for (std::size_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(i);
    f.handles.push_back(model.AddLightWeightPolyline({x, 0, x + 1, 1}).Handle());
  }
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, count - 1);
  for (int i = 0; i < 4096; ++i) f.order.push_back(pick(random));
  return f;
}

void Bm_Set_Width_By_Handle(benchmark::State& state) {
  Fixture& f = Drawing_Of(static_cast<std::size_t>(state.range(0)));
  std::size_t n = 0;
  for (auto _ : state) {
    const std::size_t i = f.order[n++ % f.order.size()];
    PolylineObject(f.doc, f.handles[i]).SetWidth(0, 1, 1);
  }
}

void Bm_Set_Width_At_Position(benchmark::State& state) {
  Fixture& f = Drawing_Of(static_cast<std::size_t>(state.range(0)));
  auto& space = f.doc->Data().model_space;
  std::size_t n = 0;
  for (auto _ : state) {
    const std::size_t i = f.order[n++ % f.order.size()];
    auto& vertices = std::get<LwPolyline>(space[i]).vertices;
    vertices.Set(0, {vertices[0].p, 1, 1});
    benchmark::DoNotOptimize(vertices);
  }
}

BENCHMARK(Bm_Set_Width_At_Position)->Arg(100000)->Arg(1000000);
BENCHMARK(Bm_Set_Width_By_Handle)->Arg(100000)->Arg(1000000);

}  // namespace

BENCHMARK_MAIN();
