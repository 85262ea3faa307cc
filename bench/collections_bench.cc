// The three Stylebook collections on the standard 1024×256 text layer, beside gegl:dropshadow
// doing the nearest thing on the same layer in the same run:
//
//   setup   create a node: attach (all 26 presets parsed and built) and the first update;
//           counters: nodes below the operation's node, heap bytes one instance holds
//   set     one property change without a render (a preset switch is a re-link)
//   switch  a preset switch between two empty places and its render (the dropshadow: a
//           radius change and its render)
//   render  the first render of each preset, on a fresh node set to it
//   cycle   ten instances created, rendered and destroyed; counter: heap bytes left behind
//           per cycle, after the first cycle has warmed GEGL's own caches
#include "bench_support.h"

#include <gegl-plugin.h>
#include <malloc.h>

#include <string>

using namespace sx::bench;

namespace {

const char* const kCollections[] = {"sx:stylebook-relief", "sx:stylebook-assorted", "sx:stylebook-treats"};
constexpr const char* kBaseline = "gegl:dropshadow";

int nodes_below(GeglNode* root) {
  int n = 0;
  GSList* children = gegl_node_get_children(root);
  for (GSList* l = children; l; l = l->next) n += 1 + nodes_below(GEGL_NODE(l->data));
  g_slist_free(children);
  return n;
}

double heap_bytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

void set_int(GeglNode* node, const char* name, int value) {
  GParamSpec* pspec = gegl_node_find_property(node, name);
  GValue v = G_VALUE_INIT;
  g_value_init(&v, pspec->value_type);
  if (G_IS_PARAM_SPEC_ENUM(pspec))
    g_value_set_enum(&v, value);
  else if (G_IS_PARAM_SPEC_INT(pspec))
    g_value_set_int(&v, value);
  else
    g_value_set_double(&v, value);
  gegl_node_set_property(node, name, &v);
  g_value_unset(&v);
}

bool is_baseline(const std::string& op) { return op == kBaseline; }

void setup(benchmark::State& state, std::string op) {
  GeglNode* graph = gegl_node_new();
  int nodes = 0;
  double bytes = 0;
  for (auto _ : state) {
    const double before = heap_bytes();
    GeglNode* node = gegl_node_new_child(graph, "operation", op.c_str(), nullptr);
    state.PauseTiming();
    bytes = heap_bytes() - before;
    nodes = nodes_below(node);
    state.ResumeTiming();
    gegl_node_remove_child(graph, node);
  }
  state.counters["nodes"] = nodes;
  state.counters["bytes"] = bytes;
  g_object_unref(graph);
}

// Alternates between two settings: two empty places of a collection, two shadow radii.
void flip(GeglNode* node, const std::string& op, bool which) {
  if (is_baseline(op))
    set_int(node, "radius", which ? 12 : 10);
  else
    set_int(node, "crazybevel", which ? 24 : 25);
}

void set(benchmark::State& state, std::string op) {
  Graph g(text_layer(), op.c_str());
  g.render();
  bool which = false;
  for (auto _ : state) flip(g.node, op, which = !which);
}

void change(benchmark::State& state, std::string op) {
  Graph g(text_layer(), op.c_str());
  g.render();
  bool which = false;
  for (auto _ : state) {
    flip(g.node, op, which = !which);
    g.render();
  }
}

void first_render(benchmark::State& state, std::string op, int preset) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new Graph(text_layer(), op.c_str());
    if (preset >= 0) set_int(g->node, "crazybevel", preset);
    state.ResumeTiming();
    g->render();
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
}

void cycle(benchmark::State& state, std::string op) {
  double first = 0, last = 0;
  int cycles = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) {
      auto* g = new Graph(text_layer(), op.c_str());
      if (!is_baseline(op)) set_int(g->node, "crazybevel", 11);  // light to render
      g->render();
      delete g;
    }
    state.PauseTiming();
    malloc_trim(0);
    last = heap_bytes();
    if (cycles++ == 0) first = last;
    state.ResumeTiming();
  }
  state.counters["left_per_cycle"] = cycles > 1 ? (last - first) / (cycles - 1) : 0;
}

void add(const std::string& op) {
  benchmark::RegisterBenchmark((op + "/setup").c_str(), setup, op)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark((op + "/set").c_str(), set, op)->Unit(benchmark::kMicrosecond)->UseRealTime();
  benchmark::RegisterBenchmark((op + "/switch").c_str(), change, op)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark((op + "/cycle").c_str(), cycle, op)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(6);
  if (is_baseline(op)) {
    benchmark::RegisterBenchmark((op + "/render").c_str(), first_render, op, -1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return;
  }
  for (int k = 0; k < 26; ++k)
    benchmark::RegisterBenchmark((op + " " + std::to_string(k) + "/render").c_str(), first_render, op, k)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
  init(&argc, &argv);
  add(kBaseline);
  for (const char* op : kCollections) add(op);
  return run_and_report(kBaseline);
}
