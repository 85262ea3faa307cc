// The text surfaces on the standard 1024×256 text layer, beside gegl:dropshadow on the same layer
// in the same run:
//   render  first render of a fresh graph (Glintype with its shine on, and as it comes)
//   change  one property change, update plus re-render (a blend or rock-type switch as "relink")
//   setup   creating a node: attach and first update; "nodes" counts every node inside it, graph
//           strings and companions included
// and what Magmacrag's set-up is made of: one lava preset's graph string as it is and with its
// companion stages left out, each companion alone, and the two companions of the surfaces.
#include "bench_support.h"

#include <gegl-plugin.h>

#include <string>
#include <vector>

using namespace sx::bench;

namespace {

// Every node inside `node`, at every depth.
int nodes_within(GeglNode* node) {
  int n = 0;
  GSList* children = gegl_node_get_children(node);
  for (GSList* l = children; l; l = l->next) n += 1 + nodes_within(GEGL_NODE(l->data));
  g_slist_free(children);
  return n;
}

struct Look {
  std::string name;  // shown before "/render"
  const char* op;
  std::vector<std::pair<const char*, double>> settings;
};

void apply(GeglNode* node, const Look& look) {
  for (const auto& [name, value] : look.settings) {
    GParamSpec* pspec = gegl_node_find_property(node, name);
    if (!pspec) continue;
    if (G_IS_PARAM_SPEC_DOUBLE(pspec))
      gegl_node_set(node, name, value, nullptr);
    else if (G_IS_PARAM_SPEC_BOOLEAN(pspec))
      gegl_node_set(node, name, value != 0, nullptr);
    else
      gegl_node_set(node, name, static_cast<int>(value), nullptr);
  }
}

void first_render(benchmark::State& state, Look look) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new Graph(text_layer(), look.op);
    apply(g->node, look);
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
};

void change(benchmark::State& state, Look look, Change c) {
  Graph g(text_layer(), look.op);
  apply(g.node, look);
  g.render();
  GParamSpec* pspec = gegl_node_find_property(g.node, c.property);
  const bool is_double = G_IS_PARAM_SPEC_DOUBLE(pspec);
  bool flip = false;
  for (auto _ : state) {
    if (is_double)
      gegl_node_set(g.node, c.property, flip ? c.a : c.b, nullptr);
    else
      gegl_node_set(g.node, c.property, static_cast<int>(flip ? c.a : c.b), nullptr);
    g.render();
    flip = !flip;
  }
}

// Creating a node with `op` (or a gegl:gegl node holding `string`) and dropping it.
void setup(benchmark::State& state, std::string op, std::string string) {
  GeglNode* graph = gegl_node_new();
  int nodes = 0;
  for (auto _ : state) {
    GeglNode* node = string.empty()
                         ? gegl_node_new_child(graph, "operation", op.c_str(), nullptr)
                         : gegl_node_new_child(graph, "operation", "gegl:gegl", "string", string.c_str(), nullptr);
    benchmark::DoNotOptimize(node);
    state.PauseTiming();
    nodes = nodes_within(node);
    state.ResumeTiming();
    gegl_node_remove_child(graph, node);
  }
  state.counters["nodes"] = nodes;
  g_object_unref(graph);
}

// The first lava preset's string, read from a Magmacrag node.
std::string lava_preset_string() {
  GeglNode* graph = gegl_node_new();
  GeglNode* node = gegl_node_new_child(graph, "operation", "sx:magmacrag", nullptr);
  std::string text;
  GSList* children = gegl_node_get_children(node);
  for (GSList* l = children; l; l = l->next) {
    gchar* name = nullptr;
    g_object_get(l->data, "name", &name, nullptr);
    if (name && std::string(name) == "lava-preset-0") {
      gchar* s = nullptr;
      gegl_node_get(GEGL_NODE(l->data), "string", &s, nullptr);
      text = s ? s : "";
      g_free(s);
    }
    g_free(name);
  }
  g_slist_free(children);
  g_object_unref(graph);
  return text;
}

// The string with every companion stage and its settings left out; an aux block left empty by
// that is dropped with its blend.
std::string without_companions(const std::string& s) {
  std::vector<std::string> words;
  for (std::size_t i = 0, j; i < s.size(); i = j + 1) {
    j = s.find(' ', i);
    if (j == std::string::npos) j = s.size();
    if (j > i) words.push_back(s.substr(i, j - i));
  }
  std::string out;
  bool skipping = false;
  for (const std::string& w : words) {
    const bool setting = w.find('=') != std::string::npos && w.find("=[") == std::string::npos;
    if (w.rfind("sx:", 0) == 0) {
      skipping = true;
      continue;
    }
    if (skipping && setting && w.rfind("id=", 0) != 0 && w.rfind("ref=", 0) != 0) continue;
    skipping = false;
    out += w + " ";
  }
  // "aux=[ ref=N ]" blocks are harmless; an "aux=[ ]" block would make GEGL complain.
  for (std::size_t at; (at = out.find("aux=[ ] ")) != std::string::npos;) out.erase(at, 8);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  init(&argc, &argv);
  auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
  auto us = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMicrosecond)->UseRealTime(); };

  const std::vector<Look> looks = {
      {"gegl:dropshadow", "gegl:dropshadow", {}},
      {"sx:gritglyph", "sx:gritglyph", {}},
      {"sx:gritglyph2", "sx:gritglyph2", {}},
      {"sx:glintype", "sx:glintype", {{"enable", 1}}},
      {"sx:glintype off", "sx:glintype", {}},
      {"sx:lumenrod", "sx:lumenrod", {}},
      {"sx:lumenrod bloom softglow", "sx:lumenrod", {{"strength", 40}, {"brightness", 0.2}}},
      {"sx:frostgore", "sx:frostgore", {}},
      {"sx:wobblegum", "sx:wobblegum", {}},
      {"sx:magmacrag", "sx:magmacrag", {}},
      {"sx:magmacrag chipped", "sx:magmacrag", {{"rocktype", 0}}},
      {"sx:magmacrag volcanic", "sx:magmacrag", {{"rocktype", 1}}},
      {"sx:huestreak", "sx:huestreak", {}},
      {"sx:penumbra", "sx:penumbra", {}},
  };
  for (const Look& look : looks)
    if (gegl_has_operation(look.op))
      ms(benchmark::RegisterBenchmark((look.name + "/render").c_str(), first_render, look));

  const struct {
    const char* name;
    Look look;
    Change change;
  } changes[] = {
      {"gegl:dropshadow/change", looks[0], {"radius", 10, 11}},
      {"sx:gritglyph/change", looks[1], {"exposure", 0.5, 0.8}},
      {"sx:gritglyph2/change", looks[2], {"length", 23, 30}},
      {"sx:glintype/change", looks[3], {"opacity", 1.0, 0.8}},
      {"sx:glintype relink/change", looks[3], {"blendmode", 4, 2}},
      {"sx:lumenrod/change", looks[5], {"lightness", 0, -5}},
      {"sx:lumenrod relink/change", looks[5], {"blendmode", 2, 6}},
      {"sx:frostgore/change", looks[7], {"hue", 0, 90}},
      {"sx:wobblegum/change", looks[8], {"opacity", 2.0, 1.5}},
      {"sx:magmacrag/change", looks[9], {"lavaintensity", 0.3, 0.6}},
      {"sx:magmacrag relink/change", looks[9], {"lavapreset", 0, 5}},
      {"sx:huestreak/change", looks[12], {"x", 13, 20}},
  };
  for (const auto& c : changes)
    if (gegl_has_operation(c.look.op)) ms(benchmark::RegisterBenchmark(c.name, change, c.look, c.change));

  for (const char* op : {"gegl:dropshadow", "sx:gritglyph", "sx:gritglyph2", "sx:glintype", "sx:lumenrod",
                         "sx:frostgore", "sx:wobblegum", "sx:magmacrag", "sx:huestreak", "sx:penumbra",
                         "sx:wavefield", "sx:glaze", "sx:densify", "sx:dejag", "sx:ridge"})
    if (gegl_has_operation(op))
      us(benchmark::RegisterBenchmark((std::string(op) + "/setup").c_str(), setup, std::string(op), std::string()));
  if (gegl_has_operation("sx:magmacrag")) {
    const std::string preset = lava_preset_string();
    us(benchmark::RegisterBenchmark("lava preset string/setup", setup, std::string(), preset));
    us(benchmark::RegisterBenchmark("lava preset string without companions/setup", setup, std::string(),
                                    without_companions(preset)));
    // The companions as each preset writes them, and the graph-string node alone.
    const struct {
      const char* name;
      const char* string;
    } parts[] = {
        {"string: nop/setup", " nop "},
        {"string: 2 glaze/setup",
         " sx:glaze azimuth=300.44 depth=28 elevation=46 std-dev=3 blur=0.99400000000000002 color=#ff9a3f "
         "hyperopacity=1.5 sx:glaze azimuth=150.44 depth=28 elevation=46 std-dev=3 blur=0.99400000000000002 "
         "color=#ff823f hyperopacity=1.5 "},
        {"string: wavefield/setup", " sx:wavefield  xnoise=9 ynoise=9  seed=2832664790  color=#c65800 "},
        {"string: 3 densify dejag/setup", " sx:densify  sx:densify  sx:densify  sx:dejag  "},
    };
    for (const auto& part : parts)
      us(benchmark::RegisterBenchmark(part.name, setup, std::string(), std::string(part.string)));
  }
  return run_and_report("gegl:dropshadow");
}
