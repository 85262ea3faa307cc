// The host substitute against references rendered by GIMP 2.10's own operations, through both
// routes the filters use: numbers set from code, and nicks inside a gegl:gegl string.
#include "frame/connect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "harness/harness.h"
#include "host_fixtures.h"

namespace sx::test::host {
namespace {

constexpr float kAlphaVisible = 0.02f;

struct Error {
  float colour = 0, alpha = 0;
  int pixel = -1;
  void add(const float* got, const float* ref, int px) {
    float da = std::fabs(got[3] - ref[3]);
    float dc = 0;
    if (ref[3] > kAlphaVisible)
      for (int k = 0; k < 3; k++) dc = std::max(dc, std::fabs(got[k] - ref[k]) / colour_tolerance(ref[k]));
    dc /= 255.0f;  // back to units of 1/255 of the tolerance scale
    if (dc > colour || da > alpha) pixel = px;
    colour = std::max(colour, dc);
    alpha = std::max(alpha, da);
  }
  bool ok() const { return colour <= 1.0f / 255.0f + 1e-7f && alpha <= 1.0f / 255.0f; }
};

class HostFidelity : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    pixels_ = new Pixels(load_pixels());
    enums_ = new std::map<std::string, std::map<int, std::string>>(load_gimp_enums());
  }
  static void TearDownTestSuite() {
    delete pixels_;
    delete enums_;
  }

  // One row: the backdrop pixels.  For graph strings a second row holds the layer pixels, so
  // that the string can take its aux from the same input, shifted up by one row.
  static GeglBuffer* buffer(bool with_layer_row) {
    const int n = pixels_->count;
    GeglRectangle r{0, 0, n, with_layer_row ? 2 : 1};
    GeglBuffer* b = gegl_buffer_new(&r, babl_format("RGBA float"));
    GeglRectangle row{0, 0, n, 1};
    gegl_buffer_set(b, &row, 0, babl_format("RGBA float"), pixels_->backdrop.data(), GEGL_AUTO_ROWSTRIDE);
    if (with_layer_row) {
      row.y = 1;
      gegl_buffer_set(b, &row, 0, babl_format("RGBA float"), pixels_->layer.data(), GEGL_AUTO_ROWSTRIDE);
    }
    return b;
  }
  static GeglBuffer* layer_buffer() {
    const int n = pixels_->count;
    GeglRectangle r{0, 0, n, 1};
    GeglBuffer* b = gegl_buffer_new(&r, babl_format("RGBA float"));
    gegl_buffer_set(b, &r, 0, babl_format("RGBA float"), pixels_->layer.data(), GEGL_AUTO_ROWSTRIDE);
    return b;
  }

  // gimp:layer-mode set from code as the case says (settings left at -1 keep their defaults),
  // over `backdrop` with `layer` on its aux pad.
  static GeglNode* layer_mode_node(GeglNode* graph, const ModeCase& c, GeglBuffer* backdrop, GeglBuffer* layer) {
    GeglNode* src = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", backdrop, nullptr);
    GeglNode* aux = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", layer, nullptr);
    GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", c.mode, nullptr);
    if (c.composite_mode >= 0) gegl_node_set(node, "composite-mode", c.composite_mode, nullptr);
    if (c.blend_space >= 0) gegl_node_set(node, "blend-space", c.blend_space, nullptr);
    if (c.composite_space >= 0) gegl_node_set(node, "composite-space", c.composite_space, nullptr);
    if (c.opacity >= 0) gegl_node_set(node, "opacity", static_cast<double>(c.opacity), nullptr);
    gegl_node_link(src, node);
    sx_connect(aux, "output", node, "aux");
    return node;
  }

  static std::vector<float> render_row(GeglNode* node) {
    return sx::test::render(node, GeglRectangle{0, 0, pixels_->count, 1}).data;
  }

  static std::string nick(const char* gimp_type, int value) { return (*enums_)[gimp_type][value]; }

  static Pixels* pixels_;
  static std::map<std::string, std::map<int, std::string>>* enums_;
};

Pixels* HostFidelity::pixels_ = nullptr;
std::map<std::string, std::map<int, std::string>>* HostFidelity::enums_ = nullptr;

std::string describe(const ModeCase& c) {
  char text[160];
  std::snprintf(text, sizeof text, "mode %d cm %d bs %d cs %d opacity %g", c.mode, c.composite_mode,
                c.blend_space, c.composite_space, c.opacity);
  return text;
}

TEST_F(HostFidelity, LayerModeMatchesGimpFromCodeAndFromGraphStrings) {
  auto cases = load_mode_cases(pixels_->count);
  ASSERT_GT(cases.size(), 500u) << "layer-mode references missing";
  GeglBuffer* backdrop = buffer(false);
  GeglBuffer* layer = layer_buffer();
  GeglBuffer* both = buffer(true);

  std::map<int, Error> worst_code, worst_string;
  for (const auto& c : cases) {
    // Dissolve draws from GIMP's own random sequence; its behaviour is checked on its own.
    if (c.mode == 1) continue;
    const int n = pixels_->count;
    // GIMP 2.10 renders a composite space of auto with another blend space; GIMP 3 aborts on
    // it, and the substitute says so each time.
    const bool trips_gimp3 = c.composite_space == 0 && c.blend_space != 0;
    // Route 1: numbers set from code.
    {
      LogCapture log;
      GeglNode* graph = gegl_node_new();
      GeglNode* node = layer_mode_node(graph, c, backdrop, layer);
      auto got = render_row(node);
      EXPECT_EQ(log.contains("GIMP 3 aborts"), trips_gimp3) << describe(c);
      Error e;
      for (int i = 0; i < n; i++) e.add(&got[i * 4], &c.out[i * 4], i);
      EXPECT_TRUE(e.ok()) << "from code, " << describe(c) << ": colour " << e.colour * 255
                          << "/255, alpha " << e.alpha * 255 << "/255 at pixel " << e.pixel;
      Error& w = worst_code[c.mode];
      w.colour = std::max(w.colour, e.colour);
      w.alpha = std::max(w.alpha, e.alpha);
      g_object_unref(graph);
    }
    // Route 2: GIMP's nicks inside a graph string.
    {
      std::string s = "nop id=both gimp:layer-mode layer-mode=" + nick("GimpLayerMode", c.mode);
      if (c.composite_mode >= 0) s += " composite-mode=" + nick("GimpLayerCompositeMode", c.composite_mode);
      if (c.blend_space >= 0) s += " blend-space=" + nick("GimpLayerColorSpace", c.blend_space);
      if (c.composite_space >= 0) s += " composite-space=" + nick("GimpLayerColorSpace", c.composite_space);
      if (c.opacity >= 0) {
        char v[40];
        std::snprintf(v, sizeof v, " opacity=%.17g", static_cast<double>(c.opacity));
        s += v;
      }
      s += " aux=[ ref=both translate y=-1 ]";
      LogCapture log;
      GeglNode* graph = gegl_node_new();
      GeglNode* src = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", both, nullptr);
      GeglNode* meta = gegl_node_new_child(graph, "operation", "gegl:gegl", "string", s.c_str(), nullptr);
      gegl_node_link(src, meta);
      auto got = render_row(meta);
      Error e;
      for (int i = 0; i < n; i++) e.add(&got[i * 4], &c.out[i * 4], i);
      EXPECT_TRUE(e.ok()) << "graph string \"" << s << "\": colour " << e.colour * 255 << "/255, alpha "
                          << e.alpha * 255 << "/255 at pixel " << e.pixel;
      Error& w = worst_string[c.mode];
      w.colour = std::max(w.colour, e.colour);
      w.alpha = std::max(w.alpha, e.alpha);
      g_object_unref(graph);
    }
  }
  std::printf("worst error per mode against GIMP (units of 1/255; colour relative beyond 1.0)\n");
  for (const auto& [mode, e] : worst_code)
    std::printf("  %2d %-22s code: colour %.3f alpha %.3f   string: colour %.3f alpha %.3f\n", mode,
                nick("GimpLayerMode", mode).c_str(), e.colour * 255, e.alpha * 255,
                worst_string[mode].colour * 255, worst_string[mode].alpha * 255);
  g_object_unref(backdrop);
  g_object_unref(layer);
  g_object_unref(both);
}

// On perceptual buffers, composite-space auto follows the upstream curve.  GIMP aborts on a
// non-auto blend space with composite-space auto for the blending modes; ours blends in the
// resolved space instead, and must give finite pixels there.
TEST_F(HostFidelity, LayerModeOnPerceptualInputsMatchesGimp) {
  auto cases = load_mode_cases(pixels_->count, "layer-mode-perceptual.bin.gz");
  ASSERT_EQ(cases.size(), 72u) << "perceptual layer-mode references missing";
  GeglRectangle r{0, 0, pixels_->count, 1};
  GeglBuffer* backdrop = gegl_buffer_new(&r, babl_format("R'G'B'A float"));
  GeglBuffer* layer = gegl_buffer_new(&r, babl_format("R'G'B'A float"));
  gegl_buffer_set(backdrop, &r, 0, babl_format("RGBA float"), pixels_->backdrop.data(), GEGL_AUTO_ROWSTRIDE);
  gegl_buffer_set(layer, &r, 0, babl_format("RGBA float"), pixels_->layer.data(), GEGL_AUTO_ROWSTRIDE);
  int aborts = 0;
  for (const auto& c : cases) {
    if (c.mode == 1) continue;
    LogCapture log;  // GIMP 3 would abort on some of these: reported, checked above
    GeglNode* graph = gegl_node_new();
    GeglNode* node = layer_mode_node(graph, c, backdrop, layer);
    auto got = render_row(node);
    if (std::isnan(c.out[0])) {
      aborts++;
      for (float v : got) EXPECT_TRUE(std::isfinite(v)) << describe(c);
    } else {
      Error e;
      for (int i = 0; i < pixels_->count; i++) e.add(&got[i * 4], &c.out[i * 4], i);
      EXPECT_TRUE(e.ok()) << "perceptual input, " << describe(c) << ": colour " << e.colour * 255
                          << "/255, alpha " << e.alpha * 255 << "/255 at pixel " << e.pixel;
    }
    g_object_unref(graph);
  }
  EXPECT_EQ(aborts, 3);
  g_object_unref(backdrop);
  g_object_unref(layer);
}

// Graph strings name enum values by nick. GEGL 0.4.42 ignores anything else there (the property
// keeps its default); later GEGL stops reading the string at it, so the aux block is lost.
// Either way a number never selects a mode in a string.
TEST_F(HostFidelity, GraphStringsResolveNicksOnly) {
  GeglBuffer* both = buffer(true);
  auto render_string = [&](const std::string& s) {
    GeglNode* graph = gegl_node_new();
    GeglNode* src = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", both, nullptr);
    GeglNode* meta = gegl_node_new_child(graph, "operation", "gegl:gegl", "string", s.c_str(), nullptr);
    gegl_node_link(src, meta);
    auto out = render_row(meta);
    g_object_unref(graph);
    return out;
  };
  LogCapture quiet;
  const std::string aux = " aux=[ ref=both translate y=-1 ]";
  const auto plain = render_string("nop id=both gimp:layer-mode" + aux);
  const auto hardlight = render_string("nop id=both gimp:layer-mode layer-mode=hardlight-legacy" + aux);
  EXPECT_NE(plain, hardlight);
  const auto cut = render_string("nop id=both gimp:layer-mode");
  for (const char* other : {"18", "GIMP_LAYER_MODE_HARDLIGHT_LEGACY"}) {
    const auto got = render_string("nop id=both gimp:layer-mode layer-mode=" + std::string(other) + aux);
    EXPECT_TRUE(got == plain || got == cut) << other;
  }
  const auto luminance = render_string("nop id=both gimp:desaturate");
  EXPECT_EQ(render_string("nop id=both gimp:desaturate mode=2"), luminance);
  EXPECT_NE(render_string("nop id=both gimp:desaturate mode=average"), luminance);
  g_object_unref(both);
}

TEST_F(HostFidelity, ThresholdAlphaAndDesaturateMatchGimp) {
  auto cases = load_filter_cases(pixels_->count);
  ASSERT_EQ(cases.size(), 13u) << "filter references missing";
  GeglBuffer* input = buffer(false);
  for (const auto& c : cases) {
    const char* op = c.op == 0 ? "gimp:threshold-alpha" : "gimp:desaturate";
    std::string s = op;
    if (c.op == 0 && c.value >= 0) {
      char v[40];
      std::snprintf(v, sizeof v, " value=%.17g", static_cast<double>(c.value));
      s += v;
    }
    if (c.op == 1 && c.mode >= 0) s += " mode=" + nick("GimpDesaturateMode", c.mode);
    for (int route = 0; route < 2; route++) {
      GeglNode* graph = gegl_node_new();
      GeglNode* src = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", input, nullptr);
      GeglNode* node;
      if (route == 0) {
        node = gegl_node_new_child(graph, "operation", op, nullptr);
        if (c.op == 0 && c.value >= 0) gegl_node_set(node, "value", static_cast<double>(c.value), nullptr);
        if (c.op == 1 && c.mode >= 0) gegl_node_set(node, "mode", c.mode, nullptr);
      } else {
        node = gegl_node_new_child(graph, "operation", "gegl:gegl", "string", s.c_str(), nullptr);
      }
      gegl_node_link(src, node);
      auto got = render_row(node);
      Error e;
      for (int i = 0; i < pixels_->count; i++) {
        // threshold-alpha keeps the colour even where the alpha becomes 0: compare it everywhere
        float ref[4] = {c.out[i * 4], c.out[i * 4 + 1], c.out[i * 4 + 2], 1.0f};
        float g4[4] = {got[i * 4], got[i * 4 + 1], got[i * 4 + 2], 1.0f};
        e.add(g4, ref, i);
        e.alpha = std::max(e.alpha, std::fabs(got[i * 4 + 3] - c.out[i * 4 + 3]));
      }
      EXPECT_TRUE(e.ok()) << (route ? "graph string " : "from code ") << s << ": colour " << e.colour * 255
                          << "/255, alpha " << e.alpha * 255 << "/255 at pixel " << e.pixel;
      std::printf("  %-40s %s: colour %.3f alpha %.3f (1/255)\n", s.c_str(), route ? "string" : "code  ",
                  e.colour * 255, e.alpha * 255);
      g_object_unref(graph);
    }
  }
  g_object_unref(input);
}

}  // namespace
}  // namespace sx::test::host
