// The companions of the preset collections on the standard 1024×256 text layer, beside
// gegl:dropshadow on the same layer in the same run: a first render of a fresh graph, at the
// defaults and with the settings the collections' graph strings pass (written as they write them),
// and one property change with its re-render.
#include "bench_support.h"

#include <gegl-plugin.h>

#include <string>
#include <vector>

using namespace sx::bench;

namespace {

struct Case {
  std::string name;   // what the report shows before "/render"
  const char* op;     // the operation, rendered at its defaults when `graph` is empty
  const char* graph;  // else the stage as a graph string
};

const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {"gegl:dropshadow", "gegl:dropshadow", nullptr},
      {"sx:hoop", "sx:hoop", nullptr},
      {"sx:aurum", "sx:aurum", nullptr},
      {"sx:aurum as gold rings", "sx:aurum",
       "sx:aurum blendmode=colordodge expand=2.5720000000000001 elevation=10.0 medianradius=1 huerotate=0 "
       "desaturate=1.3999999999999999 light=1"},
      {"sx:lineisolate", "sx:lineisolate", nullptr},
      {"sx:lineisolate for the bubbles", "sx:lineisolate",
       "sx:lineisolate edgeamount=3.8170000000000002 threshold=0.28399999999999997 gaus=18.190000000000001 "
       "value=#ff00fd"},
      {"sx:spine", "sx:spine", nullptr},
      {"sx:spine for the fuzz", "sx:spine",
       "sx:spine xstretch=0.68 ystretch=0.6 internalcubism=1.6 seed=1992011 color=#ffffff"},
      {"sx:orbs", "sx:orbs", nullptr},
      {"sx:orbs for the chips", "sx:orbs",
       "sx:orbs neighborhood=circle color=black amount=0.3 seed=76 size=3 opacity=0.90100000000000002 blur=2"},
      {"sx:orbs large chips", "sx:orbs",
       "sx:orbs neighborhood=circle color=black amount=0.095 seed=4214089293 size=5 opacity=0.90100000000000002 "
       "blur=2"},
      {"sx:twinkles", "sx:twinkles", nullptr},
      {"sx:twinkles for the cake", "sx:twinkles",
       "sx:twinkles saturation-distance=0.045999999999999999  value-distance=0.050999999999999997  seed=0  "
       "out-high=3.972  gamma=8.8529999999999998  std-dev=0.52500000000000002  saturation=1"},
      {"sx:depthcast", "sx:depthcast", nullptr},
      {"sx:depthcast depth 6", "sx:depthcast",
       "sx:depthcast behindextrusion=yes  center-x=0.083000000000000004  center-y=-2.6709999999999998  "
       "factor=0.014  depth=6 exposure=-0.97099999999999997"},
      {"sx:depthcast depth 2", "sx:depthcast",
       "sx:depthcast behindextrusion=yes  center-x=0.493000000000000004  center-y=-1.9709999999999998  "
       "factor=0.016  depth=2 exposure=-0.97099999999999997"},
  };
  return list;
}

Graph* make(const Case& c) {
  if (!c.graph) return new Graph(text_layer(), c.op);
  auto* g = new Graph(text_layer(), "gegl:gegl");
  gegl_node_set(g->node, "string", c.graph, nullptr);
  return g;
}

void first_render(benchmark::State& state, const Case& c) {
  for (auto _ : state) {
    state.PauseTiming();
    Graph* g = make(c);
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
  g.render();
  nudge_first_double(state, g, c.op, 0.01);
}

}  // namespace

int main(int argc, char** argv) {
  init(&argc, &argv);
  for (const Case& c : cases()) {
    benchmark::RegisterBenchmark((c.name + "/render").c_str(), first_render, c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    if (!c.graph)
      benchmark::RegisterBenchmark((c.name + "/change").c_str(), change, c)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
  }
  return run_and_report("gegl:dropshadow");
}
