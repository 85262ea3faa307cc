// The bevel family on the standard 1024×256 text layer, beside gegl:dropshadow on the same layer
// in the same run:
//   render  first render of a fresh graph, at the defaults
//   change  one property change, update plus re-render (the light's azimuth or the inflation;
//           and, as "relink", a choice that re-links the graph)
//   setup   creating a node: attach and first update; the counters are its inner nodes and
//           every node inside it, nested meta-operations included (Brasscrest holds five Crispcuts)
#include "bench_support.h"

#include <gegl-plugin.h>

#include <string>

using namespace sx::bench;

namespace {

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

struct Change {
  const char* property;
  double a, b;
  bool whole = false;  // an int or enum property
};

void change(benchmark::State& state, std::string op, Change c) {
  Graph g(text_layer(), op.c_str());
  g.render();
  bool flip = false;
  for (auto _ : state) {
    if (c.whole)
      gegl_node_set(g.node, c.property, static_cast<int>(flip ? c.a : c.b), nullptr);
    else
      gegl_node_set(g.node, c.property, flip ? c.a : c.b, nullptr);
    g.render();
    flip = !flip;
  }
}

int children(GeglNode* node) {
  GSList* list = gegl_node_get_children(node);
  const int n = static_cast<int>(g_slist_length(list));
  g_slist_free(list);
  return n;
}

int all_nodes(GeglNode* node) {
  int n = 0;
  GSList* list = gegl_node_get_children(node);
  for (GSList* l = list; l; l = l->next) n += 1 + all_nodes(GEGL_NODE(l->data));
  g_slist_free(list);
  return n;
}

void setup(benchmark::State& state, std::string op) {
  GeglNode* graph = gegl_node_new();
  int inner = 0, total = 0;
  for (auto _ : state) {
    GeglNode* node = gegl_node_new_child(graph, "operation", op.c_str(), nullptr);
    benchmark::DoNotOptimize(node);
    state.PauseTiming();
    inner = children(node);
    total = all_nodes(node);
    state.ResumeTiming();
    gegl_node_remove_child(graph, node);
  }
  state.counters["nodes"] = inner;
  state.counters["all"] = total;
  g_object_unref(graph);
}

}  // namespace

int main(int argc, char** argv) {
  init(&argc, &argv);
  auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
  const struct {
    const char* op;
    Change change;
    Change relink;
  } filters[] = {
      {"gegl:dropshadow", {"radius", 10, 11}, {}},
      {"sx:crispcut", {"azimuth", 67, 60}, {"blendmode", 0, 3, true}},
      {"sx:torusline", {"azimuth", 67, 60}, {"rings", 3, 1, true}},
      {"sx:brasscrest", {"azimuth", 67, 60}, {"blendmode", 0, 2, true}},
      {"sx:mirrorplate", {"azimuth", 60, 70}, {}},
      {"sx:bubbleskin", {"gaus", 6, 7}, {"wildcolor", 0, 1, true}},
      {"sx:lustrekit", {"elevation", 29, 35}, {}},
  };
  for (const auto& f : filters) {
    if (!gegl_has_operation(f.op)) continue;
    const std::string op = f.op;
    ms(benchmark::RegisterBenchmark((op + "/render").c_str(), first_render, op));
    ms(benchmark::RegisterBenchmark((op + "/change").c_str(), change, op, f.change));
    if (f.relink.property)
      ms(benchmark::RegisterBenchmark((op + " relink/change").c_str(), change, op, f.relink));
    benchmark::RegisterBenchmark((op + "/setup").c_str(), setup, op)->Unit(benchmark::kMicrosecond);
  }
  return run_and_report("gegl:dropshadow");
}
