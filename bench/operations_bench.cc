// For every operation of ours: the set-up of one instance (create, attach, first update), one
// property change (update plus re-render) and a first render of a 1024×256 text layer, each
// beside gegl:dropshadow doing the same on the same layer.
#include "bench_support.h"

#include <gegl-plugin.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace sx::bench;

namespace {

// A double property of an operation (the named one, or else the first) and two in-range values
// to alternate between.
struct Knob {
  std::string name;
  double a = 0, b = 0;
};

Knob knob_of(const char* operation, const char* wanted = nullptr) {
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(operation, &n);
  Knob knob;
  for (guint i = 0; i < n && knob.name.empty(); ++i) {
    if (!G_IS_PARAM_SPEC_DOUBLE(specs[i]) || (wanted && std::string(wanted) != specs[i]->name)) continue;
    auto* d = G_PARAM_SPEC_DOUBLE(specs[i]);
    knob.name = specs[i]->name;
    knob.a = d->default_value;
    knob.b = d->default_value + (d->maximum > d->default_value ? 1 : -1) *
                                    std::min(1.0, std::abs(d->maximum - d->minimum) / 10);
  }
  g_free(specs);
  return knob;
}

void setup(benchmark::State& state, std::string op) {
  GeglNode* graph = gegl_node_new();
  for (auto _ : state) {
    GeglNode* node = gegl_node_new_child(graph, "operation", op.c_str(), nullptr);
    benchmark::DoNotOptimize(node);
    gegl_node_remove_child(graph, node);
  }
  g_object_unref(graph);
}

// A property whose change shows in the render: the baseline's shadow radius; for the layer
// styles, whose first properties belong to effects that are off, the shadow's opacity; for the
// rest, the first property.
const char* knob_name(const std::string& op) {
  if (op == "gegl:dropshadow") return "radius";
  if (op == "sx:stylestack" || op == "sx:stylestack2") return "opacity";
  return nullptr;
}

void change(benchmark::State& state, std::string op) {
  Knob knob = knob_of(op.c_str(), knob_name(op));
  Graph g(text_layer(), op.c_str());
  g.render();
  bool flip = false;
  for (auto _ : state) {
    gegl_node_set(g.node, knob.name.c_str(), flip ? knob.a : knob.b, nullptr);
    g.render();
    flip = !flip;
  }
}

void first_render(benchmark::State& state, std::string op) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new Graph(text_layer(), op.c_str());
    state.ResumeTiming();
    g->render();
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
}

void add(const std::string& op) {
  benchmark::RegisterBenchmark((op + "/setup").c_str(), setup, op)->Unit(benchmark::kMicrosecond);
  if (!knob_of(op.c_str(), knob_name(op)).name.empty())
    benchmark::RegisterBenchmark((op + "/change").c_str(), change, op)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark((op + "/render").c_str(), first_render, op)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  init(&argc, &argv);
  add("gegl:dropshadow");
  for (const std::string& op : our_operations()) add(op);
  return run_and_report("gegl:dropshadow");
}
