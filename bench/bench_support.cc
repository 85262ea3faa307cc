/*
 * Prepares GEGL and Google Benchmark, builds the shared text inputs, renders operations in small
 * graphs and prints each benchmark's time as a ratio to a baseline. `init` has to come first and
 * `run_and_report` last, because the latter releases the shared layers and shuts GEGL down. In
 * between, benchmarks wrap a layer in a `Graph` and time its `render`. `RatioReporter` gathers the
 * times as they are reported, and the ratios are worked out from its map once all runs are over.
 */
#include "bench_support.h"

#include "tools/gegl_session.h"

#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace sx::bench {

void init(int* argc, char*** argv) {
  benchmark::Initialize(argc, *argv);
  // The cache size below is set on GEGL's configuration object, so GEGL is started first.
  sx::start_gegl(sx::module_folders(SX_MODULE_ROOT, {"filters", "companions", "host"}), SX_GEGL_PLUGINS);
  // Large renders stay in memory: a benchmark that swaps tiles to disk measures the disk.
  g_object_set(gegl_config(), "tile-cache-size", static_cast<guint64>(4) << 30, nullptr);
}

namespace {

// Created on first request and owned here: callers borrow the pointer and must not unref it.
GeglBuffer* shared_text = nullptr;
GeglBuffer* shared_large_text = nullptr;

// Canvas, font size and offset all grow with `scale`: 4 gives 4096×1024, size 720 and offset (96,
// 64). The caller owns the returned reference.
GeglBuffer* make_text(double scale) {
  GeglRectangle rect{0, 0, static_cast<int>(1024 * scale), static_cast<int>(256 * scale)};
  auto* b = gegl_buffer_new(&rect, babl_format("R'G'B'A float"));
  GeglNode* g = gegl_node_new();
  GeglColor* c = gegl_color_new("#2060d0");
  GeglNode* t = gegl_node_new_child(g, "operation", "gegl:text", "string", "Text Style", "font", "DejaVu Sans Bold",
                                    "size", 180.0 * scale, "color", c, nullptr);
  GeglNode* move = gegl_node_new_child(g, "operation", "gegl:translate", "x", 24.0 * scale, "y", 16.0 * scale, nullptr);
  GeglNode* sink = gegl_node_new_child(g, "operation", "gegl:write-buffer", "buffer", b, nullptr);
  gegl_node_link_many(t, move, sink, nullptr);
  gegl_node_process(sink);
  g_object_unref(c);
  g_object_unref(g);
  return b;
}

}  // namespace

GeglBuffer* text_layer() {
  if (!shared_text) shared_text = make_text(1);
  return shared_text;
}

GeglBuffer* large_text_layer() {
  if (!shared_large_text) shared_large_text = make_text(4);
  return shared_large_text;
}

// The first pass sets `a + step`, since the graph already stands at `a`; from 10 with step 0.5 the
// values run 10.5, 10, 10.5, so every pass is a real change.
void nudge_first_double(benchmark::State& state, Graph& g, const char* operation, double step) {
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(operation, &n);
  const char* knob = nullptr;
  double a = 0;
  for (guint i = 0; i < n && !knob; ++i)
    if (G_IS_PARAM_SPEC_DOUBLE(specs[i])) {
      knob = specs[i]->name;
      gegl_node_get(g.node, knob, &a, nullptr);
    }
  // Frees only the array; the specs, and so the name in `knob`, belong to the operation's class.
  g_free(specs);
  bool flip = false;
  for (auto _ : state) {
    gegl_node_set(g.node, knob, flip ? a : a + step, nullptr);
    g.render();
    flip = !flip;
  }
}

Graph::Graph(GeglBuffer* input, const char* operation) {
  graph = gegl_node_new();
  source = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", input, nullptr);
  node = gegl_node_new_child(graph, "operation", operation, nullptr);
  gegl_node_link(source, node);
  bounds = *gegl_buffer_get_extent(input);
  // Four floats per pixel, 1,048,576 for the 1024×256 layer. The cast comes first so that the
  // product is computed in `size_t`.
  pixels.resize(static_cast<size_t>(bounds.width) * bounds.height * 4);
}

Graph::~Graph() { g_object_unref(graph); }

void Graph::render() {
  gegl_node_blit(node, 1.0, &bounds, babl_format("RGBA float"), pixels.data(), GEGL_AUTO_ROWSTRIDE,
                 GEGL_BLIT_DEFAULT);
}

// Rows are packed from the start of `pixels`, so `view` must not hold more pixels than `bounds`.
void Graph::render(const GeglRectangle& view) {
  gegl_node_blit(node, 1.0, &view, babl_format("RGBA float"), pixels.data(), GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
}

std::vector<std::string> our_operations() {
  std::vector<std::string> names;
  guint n = 0;
  gchar** all = gegl_list_operations(&n);
  for (guint i = 0; i < n; ++i)
    if (g_str_has_prefix(all[i], "sx:") && !g_str_has_prefix(all[i], "sx:frame-probe")) names.emplace_back(all[i]);
  g_free(all);
  return names;
}

namespace {

// User plus system time: 1.5 s and 0.25 s give 1750 ms.
double process_cpu_ms() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Collects mean real times per benchmark while passing everything to the console, and adds the
// CPU time of the whole process (GEGL's worker threads included) since the previous report.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    const double now = process_cpu_ms();
    std::vector<Run> with_cpu = runs;
    double iterations = 0;
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration) iterations += static_cast<double>(run.iterations);
    // A report holding only aggregates has no iterations to divide by, so it gets no counter.
    for (Run& run : with_cpu)
      if (iterations > 0) run.counters["process_cpu_ms"] = (now - last_) / iterations;
    last_ = now;
    ConsoleReporter::ReportRuns(with_cpu);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
        times[run.run_name.str()] = run.GetAdjustedRealTime();
  }
  // Keyed without the aggregate's name, so a mean replaces the single repetitions. Times are in
  // each benchmark's own unit, which must therefore match within a family.
  std::map<std::string, double> times;

 private:
  // Starts at construction, which keeps the cost of `init` out of the first benchmark's figure.
  double last_ = process_cpu_ms();
};

// "sx:densify/render/real_time" is of the family "render/real_time".
std::string family(const std::string& name) {
  const auto slash = name.find('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

int run_and_report(const char* baseline, std::initializer_list<const char*> others) {
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::vector<const char*> baselines{baseline};
  baselines.insert(baselines.end(), others.begin(), others.end());
  std::map<std::string, std::pair<const char*, double>> base;  // family: its baseline and its time
  // A baseline's own benchmarks are "<baseline>/<family>": "gegl:dropshadow grow-radius=5/render"
  // is a case compared with "gegl:dropshadow/render", not a baseline.
  auto of = [](const std::string& name, const char* b) { return name.rfind(std::string(b) + "/", 0) == 0; };
  // Baselines are tried in order and the first to have a family keeps it, so `others` only fill
  // gaps.
  for (const char* b : baselines)
    for (const auto& [name, time] : reporter.times)
      if (of(name, b) && !base.count(family(name))) base[family(name)] = {b, time};
  std::printf("\nRatios to %s (same input, same run):\n", baseline);
  for (const auto& [name, time] : reporter.times) {
    auto it = base.find(family(name));
    // Skips families without a baseline, the baseline's own entry and times that can't be divided
    // by. With a baseline at 4 ms, a 6 ms benchmark prints 1.50.
    if (it == base.end() || of(name, it->second.first) || it->second.second <= 0) continue;
    if (it->second.first == baseline)
      std::printf("  %-60s %8.2f\n", name.c_str(), time / it->second.second);
    else
      std::printf("  %-60s %8.4f (to %s)\n", name.c_str(), time / it->second.second, it->second.first);
  }
  benchmark::Shutdown();
  // The buffers go before `gegl_exit`; one that was never requested is still null, which
  // `g_clear_object` accepts.
  g_clear_object(&shared_text);
  g_clear_object(&shared_large_text);
  gegl_exit();
  return 0;
}

}  // namespace sx::bench
