// The layer-style compositors on the standard 1024×256 text layer, beside gegl:dropshadow on
// the same layer in the same run:
//   render  first render of a fresh graph; Stylestack Gilded with outline, shadow, bevel,
//           aureole and glass on, and as it comes; the ridge companion alone for comparison
//   change  one property change, update plus re-render (the shadow distance; and, as
//           "relink", a blend-mode switch that re-links the graph)
//   setup   creating a node: attach and first update; the "nodes" counter is its inner nodes
#include "bench_support.h"

#include <gegl-plugin.h>

#include <string>
#include <vector>

using namespace sx::bench;

namespace {

constexpr const char* kGilded = "sx:stylestack2";

// Outline, drop shadow, a multiply bevel, the aureole and glass: the heavy everyday look. The
// name "sx:stylestack2 defaults" runs the filter as it comes.
//   preview  one property change in the heavy look, then a 512×512 view of a 4096×1024 layer,
//            as GIMP's live preview of a zoomed-in canvas asks for it
//   threads  the heavy look's first render of the 4096×1024 layer on one thread, and on all
void style(GeglNode* node, const std::string& op) {
  if (op != kGilded) return;
  gegl_node_set(node, "enableoutline", TRUE, "opacity", 0.6, "blendmodebevel2", 1, "aureole", TRUE,
                "enableglasstext", TRUE, nullptr);
}

void first_render(benchmark::State& state, std::string op) {
  for (auto _ : state) {
    state.PauseTiming();
    const std::string name = op == "sx:stylestack2 defaults" ? kGilded : op;
    auto* g = new Graph(text_layer(), name.c_str());
    style(g->node, op);
    state.ResumeTiming();
    g->render();
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
}

struct Change {
  const char* property;
  double a, b;
  bool is_enum = false;
};

void change(benchmark::State& state, std::string op, Change c) {
  Graph g(text_layer(), op.c_str());
  style(g.node, op);
  g.render();
  bool flip = false;
  for (auto _ : state) {
    if (c.is_enum)
      gegl_node_set(g.node, c.property, static_cast<int>(flip ? c.a : c.b), nullptr);
    else
      gegl_node_set(g.node, c.property, flip ? c.a : c.b, nullptr);
    g.render();
    flip = !flip;
  }
}

// A change and a 512×512 view in the middle of the large layer.
void preview(benchmark::State& state, std::string op, Change c) {
  Graph g(large_text_layer(), op.c_str());
  style(g.node, op);
  const GeglRectangle view{1792, 256, 512, 512};
  g.render(view);
  bool flip = false;
  for (auto _ : state) {
    gegl_node_set(g.node, c.property, flip ? c.a : c.b, nullptr);
    g.render(view);
    flip = !flip;
  }
}

// The first render of the large layer with a given number of GEGL threads (0: all cores).
void on_threads(benchmark::State& state, std::string op, int threads) {
  gint saved = 1;
  g_object_get(gegl_config(), "threads", &saved, nullptr);
  g_object_set(gegl_config(), "threads", threads > 0 ? threads : static_cast<int>(g_get_num_processors()), nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new Graph(large_text_layer(), op.c_str());
    style(g->node, op);
    state.ResumeTiming();
    g->render();
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
  g_object_set(gegl_config(), "threads", saved, nullptr);
}

int inner_nodes(GeglNode* node) {
  GSList* children = gegl_node_get_children(node);
  const int n = static_cast<int>(g_slist_length(children));
  g_slist_free(children);
  return n;
}

void setup(benchmark::State& state, std::string op) {
  GeglNode* graph = gegl_node_new();
  int nodes = 0;
  for (auto _ : state) {
    GeglNode* node = gegl_node_new_child(graph, "operation", op.c_str(), nullptr);
    benchmark::DoNotOptimize(node);
    state.PauseTiming();
    nodes = inner_nodes(node);
    state.ResumeTiming();
    gegl_node_remove_child(graph, node);
  }
  state.counters["nodes"] = nodes;
  g_object_unref(graph);
}

}  // namespace

int main(int argc, char** argv) {
  init(&argc, &argv);
  auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };

  ms(benchmark::RegisterBenchmark("gegl:dropshadow/render", first_render, std::string("gegl:dropshadow")));
  ms(benchmark::RegisterBenchmark("gegl:dropshadow/change", change, std::string("gegl:dropshadow"),
                                  Change{"radius", 10, 11}));
  benchmark::RegisterBenchmark("gegl:dropshadow/setup", setup, std::string("gegl:dropshadow"))
      ->Unit(benchmark::kMicrosecond);

  ms(benchmark::RegisterBenchmark("gegl:dropshadow/preview", preview, std::string("gegl:dropshadow"),
                                  Change{"radius", 10, 11}));
  ms(benchmark::RegisterBenchmark("gegl:dropshadow/threads 1", on_threads, std::string("gegl:dropshadow"), 1));
  ms(benchmark::RegisterBenchmark("gegl:dropshadow/threads all", on_threads, std::string("gegl:dropshadow"), 0));

  if (gegl_has_operation(kGilded)) {
    ms(benchmark::RegisterBenchmark("sx:stylestack2/preview", preview, std::string(kGilded),
                                    Change{"gaus", 3, 4}));
    ms(benchmark::RegisterBenchmark("sx:stylestack2/threads 1", on_threads, std::string(kGilded), 1));
    ms(benchmark::RegisterBenchmark("sx:stylestack2/threads all", on_threads, std::string(kGilded), 0));
    ms(benchmark::RegisterBenchmark("sx:stylestack2/render", first_render, std::string(kGilded)));
    // As it comes: every effect off, though the bevel branch under its gegl:dst is still computed.
    ms(benchmark::RegisterBenchmark("sx:stylestack2 defaults/render", first_render,
                                    std::string("sx:stylestack2 defaults")));
    if (gegl_has_operation("sx:ridge"))
      ms(benchmark::RegisterBenchmark("sx:ridge/render", first_render, std::string("sx:ridge")));
    ms(benchmark::RegisterBenchmark("sx:stylestack2/change", change, std::string(kGilded), Change{"x", 10, 11}));
    ms(benchmark::RegisterBenchmark("sx:stylestack2 relink/change", change, std::string(kGilded),
                                    Change{"blendmodeaureole2", 0, 4, true}));
  }
  for (const char* op : {"sx:aureole", "sx:stylestack", kGilded})
    if (gegl_has_operation(op))
      benchmark::RegisterBenchmark((std::string(op) + "/setup").c_str(), setup, std::string(op))
          ->Unit(benchmark::kMicrosecond);
  return run_and_report("gegl:dropshadow");
}
