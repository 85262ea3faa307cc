// The host substitute's gimp:layer-mode beside GEGL's own compositors, on the same two
// 2048×2048 buffers in the same run.  GEGL 0.4.42 has no svg:multiply; its sibling svg:screen
// (same SVG compositor family, same premultiplied formats, a formula of the same cost) stands
// in for it, next to gegl:multiply (plain RGBA product) and gegl:over.  Two families: buffers stored as linear
// "RGBA float" (what the layer mode works in by default), with every mode the filters use, and
// as perceptual "R'G'B'A float", with a few of them.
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
  int composite_mode = -1;  // -1: left at the default (union), as graph strings leave it
  int blend_space = -1;  // -1: left at the default (rgb-linear)
  int composite_space = -1;  // -1: left at the default (rgb-linear)
  double opacity = -1;  // -1: left at the default (1)
  bool perceptual_family = false;  // also measured on perceptual buffers
};

constexpr int kAuto = 0, kUnion = 1, kPerceptual = 2, kLab = 3;

// Every mode the filters use, with the settings they create it with: from code mostly with
// composite-mode auto, in graph strings mostly with the defaults; the blend and composite spaces
// are the ones the filters pass (a perceptual or Lab blend space means a colour conversion there
// and back for every pixel).
const Setting kSettings[] = {
    {"svg:screen", "svg:screen", -1, -1, -1, -1, -1, true},
    {"gegl:multiply", "gegl:multiply", -1, -1, -1, -1, -1, true},
    {"gegl:over", "gegl:over", -1, -1, -1, -1, -1, true},
    {"normal", "gimp:layer-mode", 28, -1, -1, -1, -1, true},
    {"behind", "gimp:layer-mode", 29, kAuto},
    {"multiply", "gimp:layer-mode", 30, kAuto, -1, -1, -1, true},
    {"multiply bs=perceptual", "gimp:layer-mode", 30, kAuto, kPerceptual},
    {"multiply cs=bs=perceptual", "gimp:layer-mode", 30, kAuto, kPerceptual, kPerceptual},
    {"screen", "gimp:layer-mode", 31, kAuto},
    {"screen bs=perceptual", "gimp:layer-mode", 31, kAuto, kPerceptual},
    {"overlay", "gimp:layer-mode", 23, kAuto},
    {"overlay bs=perceptual", "gimp:layer-mode", 23, -1, kPerceptual},
    {"addition", "gimp:layer-mode", 33, kAuto},
    {"subtract", "gimp:layer-mode", 34, kAuto},
    {"lighten-only", "gimp:layer-mode", 36, kAuto},
    {"hsv-hue", "gimp:layer-mode", 37, kAuto},
    {"hsl-color", "gimp:layer-mode", 39, kAuto, -1, -1, -1, true},
    {"hsl-color bs=perceptual", "gimp:layer-mode", 39, kAuto, kPerceptual},
    {"dodge", "gimp:layer-mode", 42, kAuto},
    {"burn", "gimp:layer-mode", 43, kAuto},
    {"burn bs=perceptual", "gimp:layer-mode", 43, kAuto, kPerceptual},
    {"hardlight", "gimp:layer-mode", 44, kAuto},
    {"hardlight bs=perceptual", "gimp:layer-mode", 44, kAuto, kPerceptual},
    {"softlight", "gimp:layer-mode", 45, kAuto},
    {"grain-extract", "gimp:layer-mode", 46, kAuto},
    {"grain-merge", "gimp:layer-mode", 47, kAuto},
    {"grain-merge bs=perceptual", "gimp:layer-mode", 47, kAuto, kPerceptual},
    {"grain-merge cs=bs=perceptual", "gimp:layer-mode", 47, kAuto, kPerceptual, kPerceptual},
    {"grain-merge bs=lab", "gimp:layer-mode", 47, kAuto, kLab, -1, -1, true},
    {"linear-light", "gimp:layer-mode", 50, kAuto},
    {"linear-light bs=perceptual", "gimp:layer-mode", 50, kAuto, kPerceptual},
    {"linear-light bs=lab", "gimp:layer-mode", 50, kAuto, kLab},
    {"split", "gimp:layer-mode", 60, kAuto},
    {"replace", "gimp:layer-mode", 62, -1, -1, -1, 0.9},
    {"lch-color bs=perceptual", "gimp:layer-mode", 26, kAuto, kPerceptual, -1, -1, true},
    {"lch-color bs=lab", "gimp:layer-mode", 26, kAuto, kLab},
    // the modes graph strings name
    {"addition-legacy", "gimp:layer-mode", 7},
    {"color-erase", "gimp:layer-mode", 57},
    {"darken-only", "gimp:layer-mode", 35},
    {"difference bs=perceptual", "gimp:layer-mode", 32, kAuto, kPerceptual, -1, 0.3},
    {"exclusion", "gimp:layer-mode", 52},
    {"hardlight-legacy", "gimp:layer-mode", 18},
    {"hsv-value", "gimp:layer-mode", 40},
    {"lch-hue", "gimp:layer-mode", 24, kAuto},
    {"linear-burn cs=perceptual", "gimp:layer-mode", 53, -1, -1, kPerceptual},
    {"luminance", "gimp:layer-mode", 56, -1, -1, -1, 0.65},
};

// LCh modes work on colour angles; every other mode is held to the tighter target.
bool is_lch(const Setting& s) { return s.layer_mode == 24 || s.layer_mode == 26; }
constexpr double kTarget = 1.2, kLchTarget = 2.0;

std::string name_of(const Setting& s, const std::string& family) {
  std::string label = s.layer_mode >= 0 ? "gimp:layer-mode[" + std::string(s.label) + "]" : s.label;
  for (char& c : label)
    if (c == ' ') c = ',';
  return label + "/" + family;
}

void blend(benchmark::State& state, Setting setting, std::string family) {
  Inputs& in = inputs_for(family);
  GeglNode* graph = gegl_node_new();
  GeglNode* backdrop = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", in.backdrop, nullptr);
  GeglNode* layer = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", in.layer, nullptr);
  GeglNode* node = gegl_node_new_child(graph, "operation", setting.operation, nullptr);
  if (setting.layer_mode >= 0) gegl_node_set(node, "layer-mode", setting.layer_mode, nullptr);
  if (setting.composite_mode >= 0) gegl_node_set(node, "composite-mode", setting.composite_mode, nullptr);
  if (setting.blend_space >= 0) gegl_node_set(node, "blend-space", setting.blend_space, nullptr);
  if (setting.composite_space >= 0) gegl_node_set(node, "composite-space", setting.composite_space, nullptr);
  if (setting.opacity >= 0) gegl_node_set(node, "opacity", setting.opacity, nullptr);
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
    for (const Setting& s : kSettings) {
      if (std::string(family) == "perceptual" && !s.perceptual_family) continue;
      benchmark::RegisterBenchmark(name_of(s, family).c_str(), blend, s, std::string(family))
          ->Unit(benchmark::kMillisecond)
          ->MinTime(0.3)
          ->Repetitions(5)
          ->ReportAggregatesOnly(true);
    }
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);

  std::printf("\nRatios of median CPU times, one thread, %d×%d (same buffers, same run; targets: %.1fx "
              "gegl:multiply, LCh modes %.1fx)\n", kSize, kSize, kTarget, kLchTarget);
  std::printf("  %-52s %12s %14s %12s\n", "", "/svg:screen", "/gegl:multiply", "/gegl:over");
  int misses = 0;
  for (const char* family : {"linear", "perceptual"}) {
    auto time_of = [&](const Setting& s) {
      auto it = summary.times.find(name_of(s, family));
      if (it != summary.times.end()) return it->second;
      // Google Benchmark appends the run's settings to the name.
      for (const auto& [name, t] : summary.times)
        if (name.rfind(name_of(s, family) + "/", 0) == 0) return t;
      return 0.0;
    };
    const double svg = time_of(kSettings[0]), multiply = time_of(kSettings[1]), over = time_of(kSettings[2]);
    for (const Setting& s : kSettings) {
      if (s.layer_mode < 0) continue;
      const double t = time_of(s);
      if (t <= 0 || svg <= 0 || multiply <= 0 || over <= 0) continue;
      const bool miss = t / multiply > (is_lch(s) ? kLchTarget : kTarget);
      misses += miss;
      std::printf("  %-52s %12.2f %14.2f %12.2f%s\n", name_of(s, family).c_str(), t / svg, t / multiply,
                  t / over, miss ? "  over target" : "");
    }
  }
  std::printf("%d over target\n", misses);
  benchmark::Shutdown();
  for (auto& [family, in] : inputs) {
    g_clear_object(&in.backdrop);
    g_clear_object(&in.layer);
  }
  gegl_exit();
  return 0;
}
