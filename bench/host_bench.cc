// The host substitute's gimp:layer-mode beside GEGL's own compositors, on the same two
// 2048×2048 buffers in the same run.  GEGL 0.4.42 has no svg:multiply; its sibling svg:screen
// (same SVG compositor family, same premultiplied formats, a formula of the same cost) stands
// in for it, next to gegl:multiply (plain RGBA product) and gegl:over.  Two families: buffers stored as linear
// "RGBA float" (what the layer mode works in by default) and as perceptual "R'G'B'A float".
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_support.h"
#include "frame/connect.h"

using namespace sx::bench;

namespace {

constexpr int kSize = 2048;

struct Inputs {
  GeglBuffer* backdrop = nullptr;
  GeglBuffer* layer = nullptr;
};

std::map<std::string, Inputs> inputs;

// Smooth colour ramps with partial alpha on both sides: every pixel takes the blend path.
Inputs& inputs_for(const std::string& family) {
  Inputs& in = inputs[family];
  if (in.backdrop) return in;
  const Babl* format = babl_format(family == "linear" ? "RGBA float" : "R'G'B'A float");
  GeglRectangle rect{0, 0, kSize, kSize};
  std::vector<float> a(static_cast<size_t>(kSize) * kSize * 4), b(a.size());
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) {
      float* p = &a[(static_cast<size_t>(y) * kSize + x) * 4];
      float* q = &b[(static_cast<size_t>(y) * kSize + x) * 4];
      const float u = x / float(kSize), v = y / float(kSize);
      p[0] = u; p[1] = v; p[2] = 1 - u; p[3] = 0.5f + 0.5f * v;
      q[0] = v; q[1] = 0.5f * u + 0.25f; q[2] = u * v; q[3] = 0.3f + 0.7f * u;
    }
  in.backdrop = gegl_buffer_new(&rect, format);
  in.layer = gegl_buffer_new(&rect, format);
  gegl_buffer_set(in.backdrop, &rect, 0, babl_format("RGBA float"), a.data(), GEGL_AUTO_ROWSTRIDE);
  gegl_buffer_set(in.layer, &rect, 0, babl_format("RGBA float"), b.data(), GEGL_AUTO_ROWSTRIDE);
  return in;
}

struct Setting {
  const char* label;
  const char* operation;
  int layer_mode;  // -1: not a layer-mode node
  int blend_space;  // -1: default
};

// The layer-mode settings as the filters create them: composite-mode auto, and for LCh colour
// the Lab blend space they pass.
const Setting kSettings[] = {
    {"svg:screen", "svg:screen", -1, -1},
    {"gegl:multiply", "gegl:multiply", -1, -1},
    {"gegl:over", "gegl:over", -1, -1},
    {"gimp:layer-mode[normal]", "gimp:layer-mode", 28, -1},
    {"gimp:layer-mode[multiply]", "gimp:layer-mode", 30, -1},
    {"gimp:layer-mode[grain-merge]", "gimp:layer-mode", 47, -1},
    {"gimp:layer-mode[hsl-color]", "gimp:layer-mode", 39, -1},
    {"gimp:layer-mode[lch-color]", "gimp:layer-mode", 26, 3},
};

void blend(benchmark::State& state, Setting setting, std::string family) {
  Inputs& in = inputs_for(family);
  GeglNode* graph = gegl_node_new();
  GeglNode* backdrop = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", in.backdrop, nullptr);
  GeglNode* layer = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", in.layer, nullptr);
  GeglNode* node = gegl_node_new_child(graph, "operation", setting.operation, nullptr);
  if (setting.layer_mode >= 0) gegl_node_set(node, "layer-mode", setting.layer_mode, "composite-mode", 0, nullptr);
  if (setting.blend_space >= 0) gegl_node_set(node, "blend-space", setting.blend_space, nullptr);
  gegl_node_link(backdrop, node);
  sx_connect(layer, "output", node, "aux");
  GeglRectangle rect{0, 0, kSize, kSize};
  std::vector<float> out(static_cast<size_t>(kSize) * kSize * 4);
  for (auto _ : state) {
    gegl_node_blit(node, 1.0, &rect, babl_format("RGBA float"), out.data(), GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * kSize * kSize);
  g_object_unref(graph);
}

class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.aggregate_name == "median") times[run.benchmark_name()] = run.GetAdjustedCPUTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  // Repetitions of all benchmarks are interleaved at random, so that a busy spell on the
  // machine spreads over every operation instead of skewing one of them.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  args.push_back(nullptr);
  int count = argc + 1;
  char** list = args.data();
  init(&count, &list);
  // One GEGL thread, CPU time, median of five: the ratios then compare the work per pixel, not
  // how well each run happened to share the machine.
  g_object_set(gegl_config(), "threads", 1, nullptr);
  for (const char* family : {"linear", "perceptual"})
    for (const Setting& s : kSettings)
      benchmark::RegisterBenchmark((std::string(s.label) + "/" + family).c_str(), blend, s, std::string(family))
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);

  std::printf("\nRatios of median CPU times (same buffers, same run; targets: RGB modes <= 1.5x the SVG "
              "compositor, LCh <= 4x)\n");
  std::printf("  %-42s %12s %14s %12s\n", "", "/svg:screen", "/gegl:multiply", "/gegl:over");
  for (const char* family : {"linear", "perceptual"}) {
    auto time_of = [&](const std::string& label) {
      for (const auto& [name, t] : summary.times)
        if (name.rfind(label + "/" + family, 0) == 0) return t;
      return 0.0;
    };
    const double svg = time_of("svg:screen"), multiply = time_of("gegl:multiply"), over = time_of("gegl:over");
    for (const Setting& s : kSettings) {
      if (s.layer_mode < 0) continue;
      const double t = time_of(s.label);
      if (t <= 0 || svg <= 0 || multiply <= 0 || over <= 0) continue;
      std::printf("  %-42s %12.2f %14.2f %12.2f\n", (std::string(s.label) + "/" + family).c_str(), t / svg,
                  t / multiply, t / over);
    }
  }
  benchmark::Shutdown();
  for (auto& [family, in] : inputs) {
    g_clear_object(&in.backdrop);
    g_clear_object(&in.layer);
  }
  gegl_exit();
  return 0;
}
