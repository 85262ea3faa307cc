// Shared by the benchmark programs: GEGL set up as GIMP sets it up, with our filters,
// companions and host substitute loaded, and the standard inputs.
//
// Timings on these machines are noise; every program measures a GEGL operation of its own on
// the same input in the same run and reports ratios against it.
#pragma once

#include <benchmark/benchmark.h>
#include <gegl.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace sx::bench {

// Call first in main: sets the licence, initialises GEGL and loads the module folders.
void init(int* argc, char*** argv);

// A 1024×256 text layer (coloured glyphs on transparency), made once and shared.
GeglBuffer* text_layer();
// The same text four times as large, 4096×1024: a layer whose live preview shows a part.
GeglBuffer* large_text_layer();

// A graph: buffer source → operation → (rendered by render()).
struct Graph {
  Graph(GeglBuffer* input, const char* operation);
  ~Graph();
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;
  void render();  // renders the whole input extent into a float buffer
  void render(const GeglRectangle& view);  // renders a part, as a preview of it does
  GeglNode* graph;
  GeglNode* source;
  GeglNode* node;
  GeglRectangle bounds;
  std::vector<float> pixels;
};

// The benchmark loop of a change: the graph's first double property nudged by `step` and back,
// each time the update and a full re-render.
void nudge_first_double(benchmark::State& state, Graph& g, const char* operation, double step);

// The "sx:" operations registered in this process, in name order.
std::vector<std::string> our_operations();

// Runs the registered benchmarks, then prints the time of every benchmark divided by the time of
// the baseline benchmark of the same family. Benchmarks are named "<operation>/<family>", so
// "sx:densify/render" is compared with "<baseline>/render". Times are wall-clock (GEGL works on
// threads of its own); each benchmark also reports the CPU time the whole process spent per
// iteration ("process_cpu_ms", set-up between timed parts included). A family without the
// baseline is compared with the first of `others` it has.
int run_and_report(const char* baseline, std::initializer_list<const char*> others = {});

}  // namespace sx::bench
