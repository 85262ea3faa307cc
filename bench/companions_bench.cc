// The companion operations on the standard 1024×256 text layer, beside gegl:dropshadow on the
// same layer in the same run: a first render of a fresh graph, with the defaults and with the
// heavier settings the filters pass (large outlines, a widened and blurred facet, the crispcut
// ridge, the metal with smoothing and liquid), and one property change with its re-render.
//
// "scaling" renders the shading companions and a large outline first on that layer and on one
// four times as wide and high, on one thread and on fifteen; each is compared with
// gegl:dropshadow at the same size and thread count. Beside them the shading stages alone, on
// the ridge's height field: GEGL's emboss and our own.
//
// "grow" compares the contour's grow stage alone, on the layer's silhouette: GEGL's median at
// the settings the contour gives it and our own grow stage, each family against the median. The
// contour at strokes 12 and 50 also renders with its stage switched back to the median, and so
// does the shadow at grow radii 5 and 20, beside gegl:dropshadow at the same grow.
#include "bench_support.h"

#include <gegl-plugin.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

using namespace sx::bench;

namespace {

struct Case {
  std::string name;  // what the report shows before "/render"
  const char* op;
  std::vector<std::pair<const char*, double>> settings;
  bool grown_by_median = false;  // the contour's or the shadow's grow stage switched to GEGL's median
};

const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {"gegl:dropshadow", "gegl:dropshadow", {}},
      {"sx:contour", "sx:contour", {}},
      {"sx:contour stroke=12", "sx:contour", {{"stroke", 12}}},
      {"sx:contour stroke=12 by median", "sx:contour", {{"stroke", 12}}, true},
      {"sx:contour stroke=50", "sx:contour", {{"stroke", 50}}},
      {"sx:contour stroke=50 by median", "sx:contour", {{"stroke", 50}}, true},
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
      {"gegl:dropshadow grow-radius=5", "gegl:dropshadow", {{"grow-radius", 5}}},
      {"sx:shadow grow-radius=5", "sx:shadow", {{"grow-radius", 5}}},
      {"sx:shadow grow-radius=5 by median", "sx:shadow", {{"grow-radius", 5}}, true},
      {"gegl:dropshadow grow-radius=20", "gegl:dropshadow", {{"grow-radius", 20}}},
      {"sx:shadow grow-radius=20", "sx:shadow", {{"grow-radius", 20}}},
      {"sx:shadow grow-radius=20 by median", "sx:shadow", {{"grow-radius", 20}}, true},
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

GeglNode* inner_node(GeglNode* meta, const char* name) {
  GeglNode* found = nullptr;
  GSList* children = gegl_node_get_children(meta);
  for (GSList* l = children; l; l = l->next) {
    gchar* label = nullptr;
    g_object_get(l->data, "name", &label, nullptr);
    if (label && std::string(label) == name) found = GEGL_NODE(l->data);
    g_free(label);
  }
  g_slist_free(children);
  return found;
}

// The grow stage of a contour or a shadow as the median it stands in for, at the same radius and
// shape.
void grow_by_median(GeglNode* meta) {
  GeglNode* stage = inner_node(meta, "grow");
  if (!stage) return;
  int radius = 0, shape = 0;
  gegl_node_get(stage, "radius", &radius, "neighborhood", &shape, nullptr);
  gegl_node_set(stage, "operation", "gegl:median-blur", nullptr);
  gegl_node_set(stage, "radius", radius, "neighborhood", shape, "percentile", 100.0, "alpha-percentile", 100.0,
                "abyss-policy", 0, nullptr);
}

void first_render(benchmark::State& state, const Case& c) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new Graph(text_layer(), c.op);
    apply(g->node, c);
    if (c.grown_by_median) grow_by_median(g->node);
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
  nudge_first_double(state, g, c.op, 0.5);
}

// The ridge's normal height field (what its emboss reads), rendered once per layer.
GeglBuffer* height_field(GeglBuffer* layer) {
  GeglNode* g = gegl_node_new();
  GeglNode* source = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", layer, nullptr);
  GeglNode* flatten = gegl_node_new_child(g, "operation", "gegl:dst-over", nullptr);
  GeglColor* c = gegl_color_new("black");
  GeglNode* black = gegl_node_new_child(g, "operation", "gegl:color", "value", c, nullptr);
  g_object_unref(c);
  GeglNode* crop = gegl_node_new_child(g, "operation", "gegl:crop", nullptr);
  GeglNode* round = gegl_node_new_child(g, "operation", "gegl:gaussian-blur", "std-dev-x", 5.0, "std-dev-y", 5.0,
                                        "abyss-policy", 1, nullptr);
  GeglNode* scale = gegl_node_new_child(g, "operation", "gegl:levels", "out-high", 0.18, nullptr);
  gegl_node_link_many(black, crop, nullptr);
  gegl_node_connect_to(source, "output", crop, "aux");
  gegl_node_connect_to(crop, "output", flatten, "aux");
  gegl_node_link_many(source, flatten, round, scale, nullptr);
  GeglBuffer* out = nullptr;
  GeglNode* sink = gegl_node_new_child(g, "operation", "gegl:buffer-sink", "buffer", &out, nullptr);
  gegl_node_link(scale, sink);
  gegl_node_process(sink);
  g_object_unref(g);
  return out;
}

struct Scaled {
  std::string name;
  const char* op;
  std::vector<std::pair<const char*, double>> settings;
  bool on_heights = false;  // fed the ridge's height field instead of the layer
};

const std::vector<Scaled>& scaled_cases() {
  static const std::vector<Scaled> list = {
      {"gegl:dropshadow", "gegl:dropshadow", {}},
      {"sx:ridge", "sx:ridge", {}},
      {"sx:ridge type=crispcut", "sx:ridge", {{"type", 1}}},
      {"sx:glaze", "sx:glaze", {}},
      {"sx:contour stroke=50", "sx:contour", {{"stroke", 50}}},
      {"sx:contour stroke=50 grow-shape=square", "sx:contour", {{"stroke", 50}, {"grow-shape", 0}}},
      {"sx:contour stroke=50 grow-shape=diamond", "sx:contour", {{"stroke", 50}, {"grow-shape", 2}}},
      {"gegl:emboss on heights", "gegl:emboss", {{"depth", 10}}, true},
      {"sx:shade on heights", "sx:shade", {{"depth", 10}}, true},
  };
  return list;
}

void scaled_render(benchmark::State& state, const Scaled& c, bool large, int threads) {
  GeglBuffer* layer = g_object_ref(large ? large_text_layer() : text_layer());
  GeglBuffer* input = c.on_heights ? height_field(layer) : g_object_ref(layer);
  int before = 0;
  g_object_get(gegl_config(), "threads", &before, nullptr);
  g_object_set(gegl_config(), "threads", threads, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new Graph(input, c.op);
    for (const auto& [name, value] : c.settings) {
      GParamSpec* spec = gegl_node_find_property(g->node, name);
      if (!spec) continue;
      if (G_IS_PARAM_SPEC_DOUBLE(spec))
        gegl_node_set(g->node, name, value, nullptr);
      else
        gegl_node_set(g->node, name, static_cast<int>(value), nullptr);
    }
    state.ResumeTiming();
    g->render();
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
  g_object_set(gegl_config(), "threads", before, nullptr);
  g_object_unref(input);
  g_object_unref(layer);
}

// The layer's silhouette as the contour grows it: its alpha as perceptual grey.
GeglBuffer* silhouette() {
  GeglNode* g = gegl_node_new();
  GeglNode* source = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", text_layer(), nullptr);
  GeglNode* alpha = gegl_node_new_child(g, "operation", "gegl:component-extract", nullptr);
  GParamSpec* component = gegl_node_find_property(alpha, "component");
  auto* components = static_cast<GEnumClass*>(g_type_class_ref(G_PARAM_SPEC_VALUE_TYPE(component)));
  gegl_node_set(alpha, "component", g_enum_get_value_by_nick(components, "alpha")->value, nullptr);
  g_type_class_unref(components);
  GeglBuffer* out = nullptr;
  GeglNode* sink = gegl_node_new_child(g, "operation", "gegl:buffer-sink", "buffer", &out, nullptr);
  gegl_node_link_many(source, alpha, sink, nullptr);
  gegl_node_process(sink);
  g_object_unref(g);
  return out;
}

struct Grown {
  int radius, shape;
};

void grow_render(benchmark::State& state, const char* op, Grown c, int threads) {
  int before = 0;
  g_object_get(gegl_config(), "threads", &before, nullptr);
  g_object_set(gegl_config(), "threads", threads, nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    GeglBuffer* mask = silhouette();
    auto* g = new Graph(mask, op);
    g_object_unref(mask);
    gegl_node_set(g->node, "radius", c.radius, "neighborhood", c.shape, nullptr);
    if (std::string(op) == "gegl:median-blur")
      gegl_node_set(g->node, "percentile", 100.0, "alpha-percentile", 100.0, "abyss-policy", 0, nullptr);
    // The whole grown extent, as the contour asks for it, in the stages' own format.
    const GeglRectangle all = gegl_node_get_bounding_box(g->node);
    std::vector<float> grey(static_cast<size_t>(all.width) * all.height);
    state.ResumeTiming();
    gegl_node_blit(g->node, 1.0, &all, babl_format("Y' float"), grey.data(), GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
  g_object_set(gegl_config(), "threads", before, nullptr);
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
  for (const Scaled& c : scaled_cases()) {
    if (!gegl_has_operation(c.op)) continue;
    for (bool large : {false, true})
      for (int threads : {1, 15}) {
        char family[64];
        std::snprintf(family, sizeof family, "/scaling %s threads:%d", large ? "4096x1024" : "1024x256", threads);
        benchmark::RegisterBenchmark((c.name + family).c_str(), scaled_render, c, large, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
  }
  const char* const shapes[] = {"square", "circle", "diamond"};
  for (const Grown c : {Grown{12, 1}, Grown{50, 1}, Grown{50, 0}, Grown{50, 2}})
    for (int threads : {1, 15})
      for (const char* op : {"gegl:median-blur", "sx:grow"}) {
        if (!gegl_has_operation(op)) continue;
        char family[64];
        std::snprintf(family, sizeof family, "/grow radius=%d %s threads:%d", c.radius, shapes[c.shape], threads);
        benchmark::RegisterBenchmark((std::string(op) + family).c_str(), grow_render, op, c, threads)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
  return run_and_report("gegl:dropshadow", {"gegl:median-blur"});
}
