// Layers and colours no one should hand a filter, handed to every operation of ours: nothing
// corrupts memory, crashes or spreads non-finite values.
#include "harness/harness.h"

#include <gegl-paramspecs.h>
#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// The shapes layer with hostile values written into it: one pixel, a block, or every pixel.
enum class Where { Pixel, Block, Whole };

GeglBuffer* hostile_layer(float value, Where where) {
  GeglBuffer* layer = shapes(64, 48);
  GeglRectangle at = where == Where::Pixel ? GeglRectangle{20, 20, 1, 1}
                     : where == Where::Block ? GeglRectangle{14, 12, 12, 10}
                                             : GeglRectangle{0, 0, 64, 48};
  std::vector<float> pixels(static_cast<size_t>(at.width) * at.height * 4);
  gegl_buffer_get(layer, &at, 1.0, babl_format("RGBA float"), pixels.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  for (size_t i = 0; i < pixels.size(); ++i)
    if (i % 4 == 3 || where != Where::Pixel || i % 4 == 0) pixels[i] = value;  // alpha always, colour too
  gegl_buffer_set(layer, &at, 0, babl_format("RGBA float"), pixels.data(), GEGL_AUTO_ROWSTRIDE);
  return layer;
}

struct Threads {
  explicit Threads(int n) {
    g_object_get(gegl_config(), "threads", &saved, nullptr);
    g_object_set(gegl_config(), "threads", n, nullptr);
  }
  ~Threads() { g_object_set(gegl_config(), "threads", saved, nullptr); }
  int saved = 1;
};

}  // namespace

// Layers holding NaN, infinities, the largest floats or negative values: no operation corrupts
// memory or crashes (the sanitizer build watches), and where the layer is finite, so is the
// result. GEGL 0.4.42's high-precision median writes past its buffer on a neighbourhood of NaN.
TEST(Robustness, HostilePixelsNeitherCrashNorSpreadNonFiniteValues) {
  const struct {
    float value;
    const char* name;
  } values[] = {{NAN, "NaN"}, {INFINITY, "+inf"}, {-INFINITY, "-inf"}, {3e38f, "3e38"}, {-2.0f, "-2"}};
  const char* places[] = {"one pixel", "a block", "the whole layer"};
  for (const std::string& op : our_operations()) {
    for (int threads : {1, 8}) {
      Threads pool(threads);
      for (const auto& v : values)
        for (Where where : {Where::Pixel, Where::Block, Where::Whole}) {
          SCOPED_TRACE(op + ": " + v.name + " in " + places[static_cast<int>(where)] + ", " +
                       std::to_string(threads) + " threads");
          LogCapture quiet;
          Rig rig(hostile_layer(v.value, where), op.c_str());
          const Image out = rig.render();
          if (std::isfinite(v.value)) expect_finite(out, "a finite layer");
        }
    }
    // Every branch a choice links meets NaN too.
    Threads pool(8);
    LogCapture quiet;
    Rig rig(hostile_layer(NAN, Where::Block), op.c_str());
    for (const std::string& choice : every_choice(op.c_str())) {
      SCOPED_TRACE(op + ": NaN block at " + choice);
      const auto undo = apply_choice(rig.node, choice);
      rig.render();
      undo();
    }
  }
}

// Colours a caller can store but no one can pick (huge or non-finite components) draw as a
// sane colour: the pixels stay finite at every choice.
TEST(Robustness, AbsurdColoursDrawFinitePixels) {
  const double absurd[][4] = {{1e30, -1e30, 1e30, 1e30}, {NAN, 0.5, 0.5, 1}, {INFINITY, -INFINITY, 0, 1}, {-5, 40, 0.5, 7}};
  for (const std::string& op : our_operations()) {
    std::vector<std::string> colours;
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op.c_str(), &n);
    for (guint i = 0; i < n; ++i)
      if (GEGL_IS_PARAM_SPEC_COLOR(specs[i])) colours.emplace_back(specs[i]->name);
    g_free(specs);
    if (colours.empty()) continue;
    for (const auto& c : absurd) {
      LogCapture quiet;
      Rig rig(shapes(64, 48), op.c_str());
      GeglColor* colour = gegl_color_new(nullptr);
      gegl_color_set_rgba(colour, c[0], c[1], c[2], c[3]);
      for (const std::string& name : colours) gegl_node_set(rig.node, name.c_str(), colour, nullptr);
      g_object_unref(colour);
      for (const std::string& choice : every_choice(op.c_str())) {
        const auto undo = apply_choice(rig.node, choice);
        expect_finite(rig.render(), op + " with every colour rgba(" + std::to_string(c[0]) + ", " +
                                        std::to_string(c[1]) + ", " + std::to_string(c[2]) + ", " +
                                        std::to_string(c[3]) + ") at " + choice);
        undo();
      }
    }
  }
}

