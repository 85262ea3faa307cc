// The image filters on a 1024×768 opaque picture (the sample photo of tools/photo.h), beside
// gegl:dropshadow on the same picture in the same run:
//   render  first render of a fresh graph, at the defaults and at a heavier or other setting
//   change  one property change, update plus re-render
// Spokewarp's cost is its 1500-pixel horizontal blur, by design; it is also reported against a
// plain gegl:gaussian-blur of that deviation on the same picture.
#include "bench_support.h"

#include "tools/photo.h"

#include <gegl-plugin.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

using namespace sx::bench;

namespace {

// The lookups in main and the prefix test that leaves the baseline out of its own ratios all use
// this name, so the first case's name and one knob's op have to stay equal to it.
constexpr const char* kBaseline = "gegl:dropshadow";
constexpr const char* kWideBlur = "gegl:gaussian-blur std-dev-x=1500";

// Built on the first call and shared by every graph after that. Callers borrow the pointer; the
// single reference is dropped at the end of main.
GeglBuffer* picture() {
  static GeglBuffer* shared = [] {
    const int w = 1024, h = 768;
    GeglRectangle rect{0, 0, w, h};
    // Four floats per pixel with no row padding, 1024 * 768 * 4 = 3145728 in all, which is the
    // layout GEGL_AUTO_ROWSTRIDE assumes below.
    std::vector<float> pixels(static_cast<size_t>(w) * h * 4);
    sx_photo(pixels.data(), w, h);
    GeglBuffer* b = gegl_buffer_new(&rect, babl_format("RGBA float"));
    gegl_buffer_set(b, &rect, 0, babl_format("RGBA float"), pixels.data(), GEGL_AUTO_ROWSTRIDE);
    return b;
  }();
  return shared;
}

struct Case {
  std::string name;  // what the report shows before "/render"
  const char* op;
  // Values are held as doubles whatever the property's type; set() converts them.
  std::vector<std::pair<const char*, double>> settings;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {kBaseline, "gegl:dropshadow", {}},
      {kWideBlur, "gegl:gaussian-blur", {{"std-dev-x", 1500}}},
      {"sx:reliefcraft", "sx:reliefcraft", {}},
      {"sx:reliefcraft blendmode=GrainMerge mcb=12 denoise=4", "sx:reliefcraft",
       {{"blendmode", 7}, {"mcb", 12}, {"denoise", 4}}},
      {"sx:inkframe", "sx:inkframe", {}},
      {"sx:inkframe blendmode=Overlay smooth=5 mcb=4", "sx:inkframe", {{"blendmode", 2}, {"smooth", 5}, {"mcb", 4}}},
      {"sx:veinstone", "sx:veinstone", {}},
      {"sx:veinstone blend=lchcolor", "sx:veinstone", {{"blend", 4}}},
      {"sx:spokewarp", "sx:spokewarp", {}},
      {"sx:spokewarp disablepolar=true", "sx:spokewarp", {{"disablepolar", 1}}},
      {"sx:wedgecut", "sx:wedgecut", {}},
      {"sx:wedgecut dividers=12 grow=30", "sx:wedgecut", {{"dividers", 12}, {"grow", 30}}},
  };
  return list;
}

void set(GeglNode* node, const char* name, double value) {
  GParamSpec* pspec = gegl_node_find_property(node, name);
  if (!pspec) return;
  if (G_IS_PARAM_SPEC_DOUBLE(pspec))
    gegl_node_set(node, name, value, nullptr);
  else if (G_IS_PARAM_SPEC_BOOLEAN(pspec))
    gegl_node_set(node, name, value != 0, nullptr);
  else
    gegl_node_set(node, name, static_cast<int>(value), nullptr);
}

void apply(GeglNode* node, const Case& c) {
  for (const auto& [name, value] : c.settings) set(node, name, value);
}

// Each iteration builds a new graph, so no earlier result can be reused. The graph is on the heap
// so that its deletion falls inside the paused stretch; a local would be destroyed after timing
// resumes.
void first_render(benchmark::State& state, const Case& c) {
  for (auto _ : state) {
    state.PauseTiming();
    auto* g = new Graph(picture(), c.op);
    apply(g->node, c);
    state.ResumeTiming();
    g->render();
    state.PauseTiming();
    delete g;
    state.ResumeTiming();
  }
}

// A property a user drags in the dialog, between two values: the update and a full re-render.
struct Knob {
  const char* op;
  const char* property;
  // The two must differ, or iterations after the first would change nothing.
  double a, b;
};

const Knob kKnobs[] = {
    {"gegl:dropshadow", "radius", 10, 11},   {"sx:reliefcraft", "depth", 24, 25},
    {"sx:reliefcraft", "blendmode", 0, 3},   {"sx:inkframe", "sat", 1.3, 1.4},
    {"sx:inkframe", "blendmode", 0, 1},      {"sx:veinstone", "opacity", 0.6, 0.7},
    {"sx:veinstone", "blend", 3, 0},         {"sx:spokewarp", "depth", 100, 90},
    {"sx:wedgecut", "grow", 10, 11},
};

// The first render happens before the loop, so its cost stays out of the timing. For values 24 and
// 25 the iterations set 25, 24, 25 and so on, each one a real change.
void change(benchmark::State& state, const Knob& k) {
  Graph g(picture(), k.op);
  g.render();
  bool flip = false;
  for (auto _ : state) {
    set(g.node, k.property, flip ? k.a : k.b);
    g.render();
    flip = !flip;
  }
}

// Gives "sx:reliefcraft depth/change", but plain "gegl:dropshadow/change" for the baseline, the
// name main looks up. A second baseline knob would collide with it.
std::string knob_name(const Knob& k) {
  return std::string(k.op) + (std::string(k.op) == kBaseline ? "" : std::string(" ") + k.property) + "/change";
}

// Mean real times per benchmark, passed on to the console as they come.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // With repetitions, each run overwrites the last under the same key and the mean, reported after
  // them, is what stays. Without repetitions the single run's time stands.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
        times[run.run_name.str()] = run.GetAdjustedRealTime();
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  init(&argc, &argv);
  for (const Case& c : cases())
    benchmark::RegisterBenchmark((c.name + "/render").c_str(), first_render, c)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  for (const Knob& k : kKnobs)
    benchmark::RegisterBenchmark(knob_name(k).c_str(), change, k)->Unit(benchmark::kMillisecond)->UseRealTime();

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // UseRealTime appends "/real_time" to the registered name, so the key needs it too. A benchmark
  // that did not run, such as one filtered out, yields 0, which the callers test before dividing.
  auto time_of = [&](const std::string& name) {
    const auto it = reporter.times.find(name + "/real_time");
    return it == reporter.times.end() ? 0.0 : it->second;
  };
  std::printf("\nRatios to %s on the same 1024x768 picture, same run:\n", kBaseline);
  // One pass per family, each against its own baseline: a render of 50 ms beside a baseline of 20
  // ms prints 2.50. Times compare directly because every benchmark is registered in milliseconds.
  for (const auto& [family, base] :
       {std::pair{"render", time_of(std::string(kBaseline) + "/render")},
        std::pair{"change", time_of(std::string(kBaseline) + "/change")}})
    for (const auto& [name, time] : reporter.times)
      if (base > 0 && name.find(std::string("/") + family) != std::string::npos && name.rfind(kBaseline, 0) != 0)
        std::printf("  %-64s %8.2f\n", name.c_str(), time / base);
  const double blur = time_of(std::string(kWideBlur) + "/render");
  std::printf("\nSpokewarp against %s alone:\n", kWideBlur);
  // These must match the names in cases() exactly, or their lines are left out.
  for (const char* name : {"sx:spokewarp", "sx:spokewarp disablepolar=true"})
    if (blur > 0 && time_of(std::string(name) + "/render") > 0)
      std::printf("  %-64s %8.2f\n", name, time_of(std::string(name) + "/render") / blur);
  benchmark::Shutdown();
  // Released while GEGL is still up. The static pointer is not cleared, so picture() must not be
  // used after this.
  g_object_unref(picture());
  gegl_exit();
  return 0;
}
