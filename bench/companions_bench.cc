// The companion operations on the standard 1024×256 text layer, beside gegl:dropshadow on the
// same layer in the same run: a first render of a fresh graph, with the defaults and with the
// heavier settings the filters pass (large outlines, a widened and blurred facet, the crispcut
// ridge, the metal with smoothing and liquid), and one property change with its re-render.
#include "bench_support.h"

#include <gegl-plugin.h>

#include <string>
#include <utility>
#include <vector>

using namespace sx::bench;

namespace {

struct Case {
  std::string name;  // what the report shows before "/render"
  const char* op;
  std::vector<std::pair<const char*, double>> settings;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {"gegl:dropshadow", "gegl:dropshadow", {}},
      {"sx:contour", "sx:contour", {}},
      {"sx:contour stroke=12", "sx:contour", {{"stroke", 12}}},
      {"sx:contour stroke=50 blurstroke=3 opacitycontour=2", "sx:contour",
       {{"stroke", 50}, {"blurstroke", 3}, {"opacitycontour", 2}}},
      {"sx:contour radius=12", "sx:contour", {{"radius", 12}}},
      {"sx:facet", "sx:facet", {}},
      {"sx:facet size=7 gaus=8 box=4 opacity=3", "sx:facet", {{"size", 7}, {"gaus", 8}, {"box", 4}, {"opacity", 3}}},
      {"sx:ridge", "sx:ridge", {}},
      {"sx:ridge type=crispcut", "sx:ridge", {{"type", 1}}},
      {"sx:glaze", "sx:glaze", {}},
      {"sx:dejag", "sx:dejag", {}},
      {"sx:dejag value=2 gaus=2 alpha-percentile2=90", "sx:dejag",
       {{"value", 2}, {"gaus", 2}, {"alpha-percentile2", 90}}},
      {"sx:sheen", "sx:sheen", {}},
      {"sx:sheen liquid=0.3 smooth=4 coloropacity=0.9", "sx:sheen",
       {{"liquid", 0.3}, {"smooth", 4}, {"coloropacity", 0.9}}},
  };
  return list;
}

void apply(GeglNode* node, const Case& c) {
  for (const auto& [name, value] : c.settings) {
    GParamSpec* spec = gegl_node_find_property(node, name);
    if (!spec) continue;
    if (G_IS_PARAM_SPEC_DOUBLE(spec))
      gegl_node_set(node, name, value, nullptr);
    else
      gegl_node_set(node, name, static_cast<int>(value), nullptr);
  }
}

void first_render(benchmark::State& state, const Case& c) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new Graph(text_layer(), c.op);
    apply(g->node, c);
    state.ResumeTiming();
    g->render();
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
}

// The first double property, nudged back and forth: the update and a full re-render.
void change(benchmark::State& state, const Case& c) {
  Graph g(text_layer(), c.op);
  apply(g.node, c);
  g.render();
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(c.op, &n);
  const char* knob = nullptr;
  double a = 0;
  for (guint i = 0; i < n && !knob; ++i)
    if (G_IS_PARAM_SPEC_DOUBLE(specs[i])) {
      knob = specs[i]->name;
      gegl_node_get(g.node, knob, &a, nullptr);
    }
  g_free(specs);
  bool flip = false;
  for (auto _ : state) {
    gegl_node_set(g.node, knob, flip ? a : a + 0.5, nullptr);
    g.render();
    flip = !flip;
  }
}

}  // namespace

int main(int argc, char** argv) {
  init(&argc, &argv);
  for (const Case& c : cases()) {
    benchmark::RegisterBenchmark((c.name + "/render").c_str(), first_render, c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (c.settings.empty())
      benchmark::RegisterBenchmark((c.name + "/change").c_str(), change, c)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  return run_and_report("gegl:dropshadow");
}
