// The companion operations on pixels: each does what its callers' labels say.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

constexpr Pixel kClear = {0, 0, 0, 0};

// An opaque square [30, 50) × [30, 50) on an 80 × 80 transparent layer.
GeglBuffer* square(Pixel color = {0.8f, 0.3f, 0.2f, 1.0f}) {
  return make_buffer(80, 80, [=](int x, int y) { return x >= 30 && x < 50 && y >= 30 && y < 50 ? color : kClear; });
}

// An antialiased disc of radius 22 in the middle of a 96 × 96 layer.
GeglBuffer* disc(Pixel color = {0.9f, 0.9f, 0.9f, 1.0f}) {
  return make_buffer(96, 96, [=](int x, int y) {
    const float d = std::hypot(x + 0.5f - 48, y + 0.5f - 48);
    Pixel p = color;
    p[3] = std::clamp(22.5f - d, 0.0f, 1.0f);
    return p[3] > 0 ? p : kClear;
  });
}

// The same disc drawn in 4 × 4 blocks, with hard, stepped edges.
GeglBuffer* jagged_disc() {
  return make_buffer(96, 96, [](int x, int y) {
    const int bx = x / 4 * 4 + 2, by = y / 4 * 4 + 2;
    return std::hypot(bx - 48.0f, by - 48.0f) < 22 ? Pixel{0.2f, 0.4f, 0.9f, 1.0f} : kClear;
  });
}

double angle_between(double a, double b) {
  double d = std::fmod(a - b + 540.0, 360.0) - 180.0;
  return d;
}

// Light from azimuths a quarter turn apart must turn the bright side by a quarter turn, always
// the same way round.
void expect_light_follows_azimuth(GeglNode* node, Rig& rig, const char* property = "azimuth") {
  double sides[4];
  for (int i = 0; i < 4; ++i) {
    set_number(node, property, 30.0 + 90 * i);
    sides[i] = bright_side(rig.render());
  }
  const double turn = angle_between(sides[1], sides[0]);
  EXPECT_NEAR(std::fabs(turn), 90, 20) << sides[0] << " " << sides[1];
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(angle_between(sides[i], sides[i - 1]), turn, 20) << i;
}

struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
};

Box extent(const Image& im, float threshold) {
  Box b;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      if (im.alpha(x, y) > threshold) {
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

float max_alpha_difference(const Image& a, const Image& b) {
  float worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) worst = std::max(worst, std::fabs(a.alpha(x, y) - b.alpha(x, y)));
  return worst;
}

float max_alpha(const Image& im) {
  float m = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) m = std::max(m, im.alpha(x, y));
  return m;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Contour

TEST(Contour, TheOutlineGrowsWithStrokeAndLeavesTheShapesOut) {
  Rig rig(square(), "sx:contour");
  gegl_node_set(rig.node, "grow-shape", 0, nullptr);  // square corners: the ring's area is exact
  int previous = -1;
  for (double stroke : {0.0, 1.0, 2.0, 4.0, 8.0}) {
    gegl_node_set(rig.node, "stroke", stroke, nullptr);
    Image out = rig.render();
    const int side = 20 + 2 * static_cast<int>(stroke);
    EXPECT_EQ(out.covered(), side * side - 400) << stroke;
    EXPECT_GT(out.covered(), previous);
    previous = out.covered();
    for (int y = 30; y < 50; ++y)
      for (int x = 30; x < 50; ++x) ASSERT_LT(out.alpha(x, y), 1e-4f) << stroke;
  }
}

TEST(Contour, GrowShapeSetsTheCornersOfTheOutline) {
  Rig rig(square(), "sx:contour");
  gegl_node_set(rig.node, "stroke", 4.0, nullptr);
  // Offsets from the square's bottom-right corner pixel (49, 49).
  const struct {
    int shape, dx, dy;
    bool covered;
  } cases[] = {
      {0, 4, 4, true},  {0, 4, 0, true},  {0, 5, 0, false},  // square: every pixel within 4 in x and y
      {1, 4, 3, false}, {1, 3, 3, true},  {1, 4, 1, true},   // circle: within a radius of about 4
      {2, 3, 2, false}, {2, 2, 2, true},  {2, 4, 0, true},   // diamond: within 4 steps
  };
  for (const auto& c : cases) {
    gegl_node_set(rig.node, "grow-shape", c.shape, nullptr);
    Image out = rig.render();
    EXPECT_EQ(out.alpha(49 + c.dx, 49 + c.dy) > 0.5f, c.covered) << c.shape << ": " << c.dx << "," << c.dy;
  }
}

TEST(Contour, ChainedContoursDrawEachRingAroundThePreviousOne) {
  Rig rig(square(), "sx:contour");
  GeglNode* second = gegl_node_new_child(rig.graph, "operation", "sx:contour", nullptr);
  gegl_node_link(rig.node, second);
  for (GeglNode* n : {rig.node, second}) gegl_node_set(n, "stroke", 4.0, "grow-shape", 0, nullptr);
  Image first = rig.render();
  Image ring2 = rig.render(second);
  const struct {
    int x, y;
    bool in_first, in_second;
  } points[] = {
      {52, 40, true, false},   // 3 outside the square: the first ring
      {55, 40, false, true},   // 6 outside: the second ring, around the first
      {60, 40, false, false},  // 11 outside: beyond both
      {47, 40, false, true},   // 3 inside the square: the second ring also runs inside the first
      {40, 40, false, false},  // the middle of the square
  };
  for (const auto& p : points) {
    EXPECT_EQ(first.alpha(p.x, p.y) > 0.5f, p.in_first) << p.x;
    EXPECT_EQ(ring2.alpha(p.x, p.y) > 0.5f, p.in_second) << p.x;
  }
}

TEST(Contour, OpacityAboveOneStrengthensTheSoftEdgeWithoutOverflowing) {
  Rig rig(square(), "sx:contour");
  gegl_node_set(rig.node, "stroke", 3.0, "blurstroke", 2.0, nullptr);
  double sums[3];
  int i = 0;
  for (double opacity : {0.5, 1.0, 2.5}) {
    gegl_node_set(rig.node, "opacitycontour", opacity, nullptr);
    Image out = rig.render();
    sums[i++] = out.alpha_sum();
    EXPECT_LE(max_alpha(out), 1.0f + 1e-4f) << opacity;
  }
  EXPECT_NEAR(sums[0] * 2, sums[1], sums[1] * 0.01);
  EXPECT_GT(sums[2], sums[1] * 1.3);
}

TEST(Contour, OffsetColorAndBlurShapeTheOutline) {
  Rig rig(square(), "sx:contour");
  GeglColor* color = gegl_color_new("#0a0028");
  gegl_node_set(rig.node, "stroke", 2.0, "colorcontour", color, "x", 6.0, "y", -4.0, nullptr);
  g_object_unref(color);
  Image out = rig.render();
  double r, g, b, a;
  color = gegl_color_new("#0a0028");
  gegl_color_get_rgba(color, &r, &g, &b, &a);
  g_object_unref(color);
  // Moved right and up: present beyond the right and top edges, none to the left.
  EXPECT_GT(out.alpha(54, 40), 0.5f);
  EXPECT_GT(out.alpha(40, 27), 0.5f);
  EXPECT_LT(out.alpha(29, 40), 1e-4f);
  const float* p = out.at(54, 40);
  EXPECT_NEAR(p[0], r, 1e-3);
  EXPECT_NEAR(p[1], g, 1e-3);
  EXPECT_NEAR(p[2], b, 1e-3);

  gegl_node_set(rig.node, "x", 0.0, "y", 0.0, nullptr);
  const int hard = rig.render().covered(0.01f);
  gegl_node_set(rig.node, "radius", 3.0, nullptr);
  EXPECT_GT(rig.render().covered(0.01f), hard + 100);
}

// ---------------------------------------------------------------------------------------------
// Ridge

TEST(Ridge, TheBevelIsGreyShadingWithTheLayersOwnAlpha) {
  for (int type : {0, 1}) {
    Rig rig(text_layer(), "sx:ridge");
    gegl_node_set(rig.node, "type", type, nullptr);
    Image in = rig.render(rig.source);
    Image out = rig.render();
    EXPECT_LT(max_alpha_difference(in, out), 1e-4f) << type;
    float lo = 1, hi = 0;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const float* p = out.at(x, y);
        if (p[3] < 0.5f) continue;
        ASSERT_NEAR(p[0], p[1], 1e-4f);
        ASSERT_NEAR(p[1], p[2], 1e-4f);
        lo = std::min(lo, p[0]);
        hi = std::max(hi, p[0]);
      }
    EXPECT_GT(hi - lo, 0.3f) << "a relief, not a flat grey: " << type;
  }
}

TEST(Ridge, TheLightSideMovesWithAzimuth) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    Rig rig(disc(), "sx:ridge");
    gegl_node_set(rig.node, "type", type, nullptr);
    expect_light_follows_azimuth(rig.node, rig);
  }
}

TEST(Ridge, ElevationNinetyLightsTheFlatFaceFully) {
  Rig rig(make_buffer(80, 80, [](int x, int y) {
            return x >= 10 && x < 70 && y >= 10 && y < 70 ? Pixel{0.5f, 0.5f, 0.5f, 1} : kClear;
          }),
          "sx:ridge");
  for (int type : {0, 1}) {
    gegl_node_set(rig.node, "type", type, "radius1", 4.0, "bevel1", 90.0, nullptr);
    EXPECT_NEAR(rig.render().at(40, 40)[0], 1.0f, 0.01f) << type;
    gegl_node_set(rig.node, "bevel1", 45.0, nullptr);
    EXPECT_NEAR(rig.render().at(40, 40)[0], std::sqrt(0.5f), 0.01f) << type;
  }
}

TEST(Ridge, TypeMetricAndSlideupblackEachChangeTheBevel) {
  Rig rig(text_layer("Sx", 160, 80, 56, "#000000"), "sx:ridge");
  Image normal = rig.render();
  gegl_node_set(rig.node, "slideupblack", 1.0, nullptr);
  Image lifted = rig.render();
  EXPECT_GT(lifted.max_difference(normal), 0.1f);
  gegl_node_set(rig.node, "type", 1, nullptr);
  Image euclidean = rig.render();
  EXPECT_GT(euclidean.max_difference(lifted), 0.1f);
  // A crispcut bevel is made from the silhouette alone: the lift does not reach it.
  gegl_node_set(rig.node, "slideupblack", 0.0, nullptr);
  EXPECT_EQ(rig.render().max_difference(euclidean), 0.0f);
  gegl_node_set(rig.node, "metric", 2, nullptr);
  EXPECT_GT(rig.render().max_difference(euclidean), 0.05f);
}

TEST(Ridge, TheThresholdDecidesWhichSoftPixelsRaiseTheBevel) {
  // A solid block beside a band of alpha 0.35: at th 0.3 the band is solid and gets its own
  // bevel; at th 0.5 it raises nothing and lies flat.
  Rig rig(make_buffer(96, 48, [](int x, int y) {
            if (y < 8 || y >= 40) return kClear;
            if (x >= 8 && x < 40) return Pixel{1, 1, 1, 1};
            if (x >= 56 && x < 88) return Pixel{1, 1, 1, 0.35f};
            return kClear;
          }),
          "sx:ridge");
  auto band_range = [&](double th) {
    gegl_node_set(rig.node, "th", th, nullptr);
    Image out = rig.render();
    float lo = 1, hi = 0;
    for (int y = 8; y < 40; ++y)
      for (int x = 56; x < 88; ++x) {
        lo = std::min(lo, out.at(x, y)[0]);
        hi = std::max(hi, out.at(x, y)[0]);
      }
    return hi - lo;
  };
  EXPECT_GT(band_range(0.3), 0.2f);
  EXPECT_LT(band_range(0.5), 0.02f);
  // A caller's threshold has no range; beyond 0 and 1 it acts as 0 and 1.
  EXPECT_NEAR(band_range(-1e9), band_range(0.0), 1e-6);
  EXPECT_NEAR(band_range(1e9), band_range(1.0), 1e-6);
}

// The shading stage of Ridge and Glaze is ours; put GEGL's emboss in its place with the same
// settings, and the pictures stay the same: at the settings callers pass, on text and on a layer
// opaque up to its border (where a smoothing that repeats the border meets the stage's extent).
TEST(Shading, RidgeAndGlazeLookAsTheyDidWithGeglsEmboss) {
  const struct {
    const char* op;
    std::vector<std::pair<const char*, double>> settings;
  } cases[] = {
      {"sx:ridge", {}},
      {"sx:ridge", {{"type", 1}, {"metric", 2}, {"radius1", 7}, {"bevel1", 45}, {"bevel2", 21}, {"th", 0.1}}},
      {"sx:ridge", {{"bevel1", 145}, {"bevel2", 92}, {"radius1", 4}, {"azimuth", 30}}},
      {"sx:ridge", {{"bevel1", 90}, {"bevel2", 7}, {"azimuth", 4}, {"th", 0.6}}},
      {"sx:ridge", {{"smooth", 2}, {"radius2", 3}, {"slideupblack", 1}, {"bevel2", 92}}},
      {"sx:glaze", {}},
      {"sx:glaze", {{"azimuth", 300.44}, {"depth", 28}, {"elevation", 46}, {"std-dev", 3}, {"blur", 0.994},
                    {"hyperopacity", 1.5}}},
      {"sx:glaze", {{"azimuth", 150.44}, {"depth", 19}, {"elevation", 30}, {"blur", 0}}},
  };
  auto opaque = [] {
    return make_buffer(96, 64, [](int x, int y) {
      return Pixel{0.5f + 0.4f * std::sin(x * 0.2f), 0.5f, 0.3f + 0.3f * std::cos(y * 0.15f), 1};
    });
  };
  for (const auto& c : cases)
    for (GeglBuffer* layer : {text_layer(), opaque()}) {
      Rig rig(layer, c.op);
      std::string what = c.op;
      for (const auto& [name, value] : c.settings) {
        set_number(rig.node, name, value);
        what += std::string(" ") + name + "=" + std::to_string(value);
      }
      SCOPED_TRACE(what + (rig.bounds.width == 96 ? " on an opaque layer" : " on text"));
      const Image ours = rig.render();
      GeglNode* stage = inner(rig.node, "emboss");
      ASSERT_TRUE(stage && is_operation(stage, "sx:shade"));
      double azimuth = 0, elevation = 0;
      int depth = 0;
      gegl_node_get(stage, "azimuth", &azimuth, "elevation", &elevation, "depth", &depth, nullptr);
      gegl_node_set(stage, "operation", "gegl:emboss", nullptr);
      gegl_node_set(stage, "azimuth", azimuth, "elevation", elevation, "depth", depth, nullptr);
      EXPECT_LT(ours.max_difference(rig.render()), 1e-3f);
    }
}

// ---------------------------------------------------------------------------------------------
// Facet

TEST(Facet, EveryBlendKeepsTheLayersAlphaAndLooksItsOwn) {
  Rig rig(text_layer(), "sx:facet");
  Image in = rig.render(rig.source);
  std::vector<Image> looks;
  for (int mode = 0; mode <= 10; ++mode) {
    gegl_node_set(rig.node, "blendmode", mode, nullptr);
    Image out = rig.render();
    EXPECT_LT(max_alpha_difference(in, out), 1e-4f) << mode;
    EXPECT_GT(out.max_difference(in), 0.05f) << mode;
    for (size_t other = 0; other < looks.size(); ++other)
      EXPECT_GT(out.max_difference(looks[other]), 0.01f) << mode << " looks like " << other;
    looks.push_back(std::move(out));
  }
}

TEST(Facet, OpacityScalesTheBevelAndOverdrivesAboveOne) {
  Rig rig(text_layer(), "sx:facet");
  Image in = rig.render(rig.source);
  gegl_node_set(rig.node, "opacity", 0.0, nullptr);
  EXPECT_LT(rig.render().max_difference(in), 1e-4f);
  auto change = [&](double opacity) {
    gegl_node_set(rig.node, "opacity", opacity, nullptr);
    Image out = rig.render();
    double sum = 0;
    for (size_t i = 0; i < out.data.size(); ++i) sum += std::fabs(out.data[i] - in.data[i]);
    return sum;
  };
  const double one = change(1.0);
  EXPECT_GT(change(3.0), one * 1.3);
  EXPECT_GT(change(4.9), change(3.0));
}

TEST(Facet, TheColorAndTheImageMultiplyTheText) {
  // White text, so what is left of each channel is what the colour and the image let through.
  Rig rig(disc({1, 1, 1, 1}), "sx:facet");
  GeglColor* red = gegl_color_new("#ff0000");
  gegl_node_set(rig.node, "coloroverlay", red, nullptr);
  g_object_unref(red);
  for (int mode : {1, 10}) {  // Multiply, EmbossBlend
    gegl_node_set(rig.node, "blendmode", mode, nullptr);
    Image out = rig.render();
    float green = 0, redmax = 0;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x)
        if (out.alpha(x, y) > 0.5f) {
          green = std::max({green, out.at(x, y)[1], out.at(x, y)[2]});
          redmax = std::max(redmax, out.at(x, y)[0]);
        }
    EXPECT_LT(green, 1e-3f) << mode;
    EXPECT_GT(redmax, 0.3f) << mode;
  }

  // An image black on its left half multiplies the left of the disc to black.
  gchar* path = g_strdup(temp_path("facet-image.png").c_str());
  {
    GeglNode* g = gegl_node_new();
    GeglBuffer* picture = make_buffer(96, 96, [](int x, int) {
      return x < 48 ? Pixel{0, 0, 0, 1} : Pixel{1, 1, 1, 1};
    });
    GeglNode* src = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", picture, nullptr);
    GeglNode* save = gegl_node_new_child(g, "operation", "gegl:png-save", "path", path, nullptr);
    gegl_node_link(src, save);
    gegl_node_process(save);
    g_object_unref(picture);
    g_object_unref(g);
  }
  GeglColor* white = gegl_color_new("#ffffff");
  gegl_node_set(rig.node, "coloroverlay", white, "blendmode", 1, nullptr);
  g_object_unref(white);
  Image plain = rig.render();
  gegl_node_set(rig.node, "src", path, nullptr);
  Image covered = rig.render();
  EXPECT_LT(luminance(covered.at(36, 48)), 1e-3f);
  EXPECT_NEAR(luminance(covered.at(60, 48)), luminance(plain.at(60, 48)), 0.02f);
  EXPECT_LT(max_alpha_difference(plain, covered), 1e-4f);
  // A file that cannot be read gives the text without an image.
  {
    LogCapture quiet;
    gegl_node_set(rig.node, "src", "/nonexistent/texture.png", nullptr);
    EXPECT_LT(rig.render().max_difference(plain), 1e-4f);
  }
  g_remove(path);
  g_free(path);
}

TEST(Facet, TheMedianAndBlursShapeTheBevelAndTheLightFollowsAzimuth) {
  Rig rig(disc(), "sx:facet");
  gegl_node_set(rig.node, "blendmode", 10, nullptr);
  Image base = rig.render();
  for (const char* property : {"size", "gaus", "box", "depth", "elevation"}) {
    GParamSpec* spec = gegl_node_find_property(rig.node, property);
    const double def = G_IS_PARAM_SPEC_DOUBLE(spec) ? G_PARAM_SPEC_DOUBLE(spec)->default_value
                                                      : G_PARAM_SPEC_INT(spec)->default_value;
    set_number(rig.node, property, def + 3);
    EXPECT_GT(rig.render().max_difference(base), 0.02f) << property;
    set_number(rig.node, property, def);
  }
  gegl_node_set(rig.node, "size", 4.0, nullptr);
  Image median = rig.render();
  gegl_node_set(rig.node, "alphapercentile", 90.0, nullptr);
  EXPECT_GT(rig.render().max_difference(median), 0.02f);
  gegl_node_set(rig.node, "size", 0.0, "alphapercentile", 50.0, nullptr);
  expect_light_follows_azimuth(rig.node, rig);
}

// ---------------------------------------------------------------------------------------------
// Glaze

TEST(Glaze, TheGlassStaysInsideTheLettersInItsColor) {
  Rig rig(text_layer(), "sx:glaze");
  GeglColor* color = gegl_color_new("#ff823f");
  gegl_node_set(rig.node, "color", color, nullptr);
  double r, g, b, a;
  gegl_color_get_rgba(color, &r, &g, &b, &a);
  g_object_unref(color);
  Image in = rig.render(rig.source);
  Image out = rig.render();
  int shine = 0;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      ASSERT_LE(out.alpha(x, y), in.alpha(x, y) + 1e-4f) << x << "," << y;
      if (out.alpha(x, y) > 0.05f) {
        ++shine;
        ASSERT_NEAR(out.at(x, y)[0], r, 2e-3) << x << "," << y;
        ASSERT_NEAR(out.at(x, y)[2], b, 2e-3) << x << "," << y;
      }
    }
  // Highlights, not a fill.
  EXPECT_GT(shine, in.covered() / 20);
  EXPECT_LT(out.alpha_sum(), in.alpha_sum() * 0.6);
}

TEST(Glaze, HyperopacityStrengthensTheShineAndTheLightFollowsAzimuth) {
  Rig rig(disc(), "sx:glaze");
  const double one = rig.render().alpha_sum();
  gegl_node_set(rig.node, "hyperopacity", 1.5, nullptr);
  Image strong = rig.render();
  EXPECT_GT(strong.alpha_sum(), one * 1.2);
  EXPECT_LE(max_alpha(strong), 1.0f + 1e-4f);
  gegl_node_set(rig.node, "hyperopacity", 1.0, nullptr);
  // The shine sits on the lit side: its alpha is what the bright-side measure weighs.
  double sides[2];
  for (int i = 0; i < 2; ++i) {
    gegl_node_set(rig.node, "azimuth", 30.0 + 180 * i, nullptr);
    Image out = rig.render();
    double vx = 0, vy = 0;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        vx += out.alpha(x, y) * (x - 48);
        vy += out.alpha(x, y) * (48 - y);
      }
    sides[i] = std::atan2(vy, vx) * 180 / G_PI;
  }
  EXPECT_NEAR(std::fabs(angle_between(sides[1], sides[0])), 180, 25);
}

TEST(Glaze, RetractAndBlurChangeTheShine) {
  Rig rig(text_layer(), "sx:glaze");
  Image base = rig.render();
  gegl_node_set(rig.node, "std-dev", 1.0, nullptr);
  EXPECT_GT(rig.render().max_difference(base), 0.05f);
  gegl_node_set(rig.node, "std-dev", 3.0, "blur", 2.0, nullptr);
  EXPECT_GT(rig.render().max_difference(base), 0.05f);
}

// Glaze draws its shine in fewer passes than the chain of GEGL stages it was first made of:
// that chain, rebuilt here, draws the same picture, over the same extent and border, at the
// settings callers pass and at the ends of every range, on text, on soft shapes and on a layer
// opaque up to its border. The chain rounds the shine to 16-bit steps, and so does Glaze (the
// filters after it round to 8 bits and sharpen, which would magnify any finer difference); a
// value a float's last bit away from halfway between two steps may round the other way, so a
// rare pixel lies one step (1.5e-5) apart.
TEST(Glaze, LooksAsTheChainOfGeglStagesDrew) {
  const std::vector<std::pair<const char*, double>> cases[] = {
      {},
      {{"azimuth", 300.44}, {"depth", 28}, {"elevation", 46}, {"std-dev", 3}, {"blur", 0.994}, {"hyperopacity", 1.5}},
      {{"azimuth", 150.44}, {"depth", 19}, {"elevation", 30}, {"blur", 0}},
      {{"azimuth", 23}, {"elevation", 40}, {"depth", 10}, {"std-dev", 1}, {"blur", 1}, {"hyperopacity", 0.3}},
      {{"azimuth", 0}, {"elevation", 0}, {"depth", 1}, {"std-dev", 0}, {"blur", 0}, {"hyperopacity", 0}},
      {{"azimuth", 360}, {"elevation", 90}, {"depth", 100}, {"std-dev", 50}, {"blur", 20}, {"hyperopacity", 5}},
      {{"elevation", 90}, {"std-dev", 10}, {"blur", 3}, {"hyperopacity", 2}},
      {{"elevation", 60}, {"depth", 50}, {"std-dev", 0.5}, {"blur", 0.999}},
  };
  const char* const colours[] = {"#ffffff", "#ff823f", "rgba(0.2, 0.9, 0.5, 0.6)"};
  auto opaque = [] {
    return make_buffer(96, 64, [](int x, int y) {
      return Pixel{0.5f + 0.4f * std::sin(x * 0.2f), 0.5f, 0.3f + 0.3f * std::cos(y * 0.15f), 1};
    });
  };
  int k = 0;
  for (const auto& settings : cases)
    for (GeglBuffer* layer : {text_layer(), shapes(), opaque()}) {
      Rig rig(layer, "sx:glaze");
      const char* colour_name = colours[k++ % 3];
      GeglColor* colour = gegl_color_new(colour_name);
      gegl_node_set(rig.node, "color", colour, nullptr);
      std::string what = std::to_string(rig.bounds.width) + " wide, " + colour_name;
      for (const auto& [name, value] : settings) {
        set_number(rig.node, name, value);
        what += std::string(" ") + name + "=" + std::to_string(value);
      }
      SCOPED_TRACE(what);
      double azimuth, elevation, std_dev, blur, opacity;
      int depth;
      gegl_node_get(rig.node, "azimuth", &azimuth, "elevation", &elevation, "depth", &depth, "std-dev", &std_dev,
                    "blur", &blur, "hyperopacity", &opacity, nullptr);
      const double face = std::clamp(std::sin(elevation * G_PI / 180.0), 0.0, 0.95);
      GeglColor* white = gegl_color_new("white");
      GeglNode* last = rig.source;
      for (GeglNode* stage : {
               gegl_node_new_child(rig.graph, "operation", "gegl:color-overlay", "value", white, nullptr),
               gegl_node_new_child(rig.graph, "operation", "gegl:gaussian-blur", "abyss-policy", 0, "std-dev-x",
                                   std_dev, "std-dev-y", std_dev, nullptr),
               gegl_node_new_child(rig.graph, "operation", "sx:shade", "azimuth", azimuth, "elevation", elevation,
                                   "depth", depth, nullptr),
               gegl_node_new_child(rig.graph, "operation", "gegl:gaussian-blur", "abyss-policy", 0, "std-dev-x", blur,
                                   "std-dev-y", blur, nullptr),
               gegl_node_new_child(rig.graph, "operation", "gegl:levels", "in-low", std::max(face - 0.08, 0.0),
                                   "in-high", 1.0, nullptr),
               gegl_node_new_child(rig.graph, "operation", "gegl:svg-luminancetoalpha", nullptr),
               gegl_node_new_child(rig.graph, "operation", "gegl:color-overlay", "value", colour, nullptr),
               gegl_node_new_child(rig.graph, "operation", "gegl:opacity", "value", opacity, nullptr),
               gegl_node_new_child(rig.graph, "operation", "gegl:convert-format", "format",
                                   babl_format("RGBA u16"), nullptr),
               gegl_node_new_child(rig.graph, "operation", "gegl:dst-in", nullptr),
           }) {
        gegl_node_link(last, stage);
        last = stage;
      }
      gegl_node_connect_to(rig.source, "output", last, "aux");
      g_object_unref(white);
      g_object_unref(colour);

      const GeglRectangle ours = gegl_node_get_bounding_box(rig.node), theirs = gegl_node_get_bounding_box(last);
      EXPECT_TRUE(gegl_rectangle_equal(&ours, &theirs))
          << ours.x << "," << ours.y << " " << ours.width << "x" << ours.height << " against " << theirs.x << ","
          << theirs.y << " " << theirs.width << "x" << theirs.height;
      const GeglRectangle around{rig.bounds.x - 4, rig.bounds.y - 4, rig.bounds.width + 8, rig.bounds.height + 8};
      const Image mine = render(rig.node, around), chain = render(last, around);
      EXPECT_LT(visible_difference(mine, chain), 1.0f / 65535 + 1e-6f);
      int apart = 0;
      for (int y = 0; y < mine.height; ++y)
        for (int x = 0; x < mine.width; ++x) {
          float worst = std::fabs(mine.alpha(x, y) - chain.alpha(x, y));
          for (int c = 0; c < 3; ++c)
            worst = std::max(worst, std::fabs(mine.at(x, y)[c] * mine.alpha(x, y) - chain.at(x, y)[c] * chain.alpha(x, y)));
          apart += worst > 1e-5f;
        }
      EXPECT_LE(apart, mine.width * mine.height / 1000);
    }
}

// ---------------------------------------------------------------------------------------------
// Dejag

TEST(Dejag, SmoothsSteppedEdgesWithinAPixelOfWhereTheyWere) {
  Rig rig(jagged_disc(), "sx:dejag");
  Image in = rig.render(rig.source);
  for (const auto& settings : {std::make_tuple(0.7, 1, 50.0), std::make_tuple(2.0, 1, 50.0),
                               std::make_tuple(1.0, 2, 50.0)}) {
    const auto [gaus, value, percentile] = settings;
    gegl_node_set(rig.node, "gaus", gaus, "value", value, "alpha-percentile2", percentile, nullptr);
    Image out = rig.render();
    const Box a = extent(in, 0.5f), b = extent(out, 0.5f);
    EXPECT_LE(std::abs(a.x0 - b.x0), 1) << gaus;
    EXPECT_LE(std::abs(a.y0 - b.y0), 1) << gaus;
    EXPECT_LE(std::abs(a.x1 - b.x1), 1) << gaus;
    EXPECT_LE(std::abs(a.y1 - b.y1), 1) << gaus;
    EXPECT_NEAR(out.covered(), in.covered(), in.covered() * 0.04) << gaus;
    // Stepped edges have no partial alpha; smoothed ones have.
    int partial = 0;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) partial += out.alpha(x, y) > 0.1f && out.alpha(x, y) < 0.9f;
    EXPECT_GT(partial, 100) << gaus;
    // The colour stays the text's own.
    EXPECT_NEAR(out.at(48, 48)[2], 0.9f, 1e-3f);
  }
}

TEST(Dejag, ThePercentileMovesTheEdgeAndZeroSettingsChangeNothing) {
  Rig rig(jagged_disc(), "sx:dejag");
  Image in = rig.render(rig.source);
  gegl_node_set(rig.node, "gaus", 0.0, "value", 2, nullptr);
  const int middle = rig.render().covered();
  gegl_node_set(rig.node, "alpha-percentile2", 90.0, nullptr);
  EXPECT_GT(rig.render().covered(), middle + 20);
  gegl_node_set(rig.node, "alpha-percentile2", 10.0, nullptr);
  EXPECT_LT(rig.render().covered(), middle - 20);
  gegl_node_set(rig.node, "value", 0, nullptr);
  EXPECT_EQ(rig.render().max_difference(in), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Sheen

TEST(Sheen, TurnsABevelIntoSilverAndColorsItAtColoropacity) {
  // The metal is made from shading, as its callers give it: a bevel of the text.
  Rig rig(text_layer(), "sx:ridge");
  GeglNode* metal = gegl_node_new_child(rig.graph, "operation", "sx:sheen", nullptr);
  gegl_node_link(rig.node, metal);
  Image bevel = rig.render();
  Image silver = rig.render(metal);
  EXPECT_LT(max_alpha_difference(bevel, silver), 1e-4f);
  float lo = 1, hi = 0;
  for (int y = 0; y < silver.height; ++y)
    for (int x = 0; x < silver.width; ++x) {
      const float* p = silver.at(x, y);
      if (p[3] < 0.5f) continue;
      ASSERT_NEAR(p[0], p[1], 2e-3f);
      ASSERT_NEAR(p[1], p[2], 2e-3f);
      lo = std::min(lo, p[0]);
      hi = std::max(hi, p[0]);
    }
  EXPECT_GT(hi - lo, 0.3f) << "bands of light and dark";

  GeglColor* gold = gegl_color_new("#ffc020");
  gegl_node_set(metal, "color", gold, "coloropacity", 0.9, nullptr);
  g_object_unref(gold);
  Image golden = rig.render(metal);
  double red = 0, blue = 0;
  for (int y = 0; y < golden.height; ++y)
    for (int x = 0; x < golden.width; ++x)
      if (golden.alpha(x, y) > 0.5f) {
        red += golden.at(x, y)[0];
        blue += golden.at(x, y)[2];
      }
  EXPECT_GT(red, blue * 2);
  for (int blend = 0; blend <= 5; ++blend) {
    gegl_node_set(metal, "blend", blend, nullptr);
    EXPECT_LT(max_alpha_difference(bevel, rig.render(metal)), 1e-4f) << blend;
  }
}

TEST(Sheen, SolarisationLightSmoothingAndLiquidShapeTheMetal) {
  Rig rig(text_layer(), "sx:ridge");
  GeglNode* metal = gegl_node_new_child(rig.graph, "operation", "sx:sheen", nullptr);
  gegl_node_link(rig.node, metal);
  Image base = rig.render(metal);
  for (const char* property : {"solar1", "solar2", "solar3", "light", "smooth"}) {
    GParamSpec* spec = gegl_node_find_property(metal, property);
    const double def = G_IS_PARAM_SPEC_DOUBLE(spec) ? G_PARAM_SPEC_DOUBLE(spec)->default_value
                                                      : G_PARAM_SPEC_INT(spec)->default_value;
    set_number(metal, property, def + 2);
    EXPECT_GT(rig.render(metal).max_difference(base), 0.02f) << property;
    set_number(metal, property, def);
  }
  // The panel switch only changes what the dialog shows: the re-render gives the same pixels,
  // however the work is split between threads this time.
  gegl_node_set(metal, "guichange", 1, nullptr);
  EXPECT_LT(rig.render(metal).max_difference(base), 1e-6f);
  // Liquid metal flows a little past the edges.
  gegl_node_set(metal, "liquid", 0.3, nullptr);
  EXPECT_GT(rig.render(metal).covered(0.01f), base.covered(0.01f));
}

// The shadow the frame puts in place of gegl:dropshadow where GEGL stops its opacity at 1
// draws what GEGL 0.4.42's gegl:dropshadow draws. Where the running GEGL's own shadow still
// has the old behaviour (everywhere on 0.4.42; opacity up to 1 and no shrinking on later GEGL),
// the two agree; elsewhere ours keeps the old look.
TEST(Shadow, DrawsWhatTheOriginalDropshadowDraws) {
  GParamSpec* range = gegl_operation_find_property("gegl:dropshadow", "opacity");
  const bool limited = G_PARAM_SPEC_DOUBLE(range)->maximum < 2;
  const struct {
    double x, y, radius, grow, opacity;
    int shape;
    const char* color;
  } cases[] = {
      {20, 20, 10, 0, 0.5, 1, "black"},  // the defaults
      {3, 2, 5, 3, 0.8, 1, "#ff0000"},   {-4, 5, 10, 2, 1, 0, "#102030"}, {1.5, 0.5, 4, 0, 1, 2, "#00ff00"},
      {1, 2, 3, 2.5, 1, 1, "#00ff00"},  // grows by whole pixels
      {1, 2, 3, -2, 1, 1, "#00ff00"},   // a negative grow grows nothing
      {3, 2, 5, 3, 1.7, 1, "#ff0000"},  {0, 0, 2, 4, 2, 2, "rgba(0.2,0.4,0.6,0.5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x << " radius " << c.radius << " grow " << c.grow << " opacity "
                                    << c.opacity);
    Rig rig(shapes(), "sx:shadow");
    GeglNode* theirs = gegl_node_new_child(rig.graph, "operation", "gegl:dropshadow", nullptr);
    gegl_node_link(rig.source, theirs);
    GeglColor* color = gegl_color_new(c.color);
    for (GeglNode* n : {rig.node, theirs}) {
      LogCapture refused;  // a later GEGL refuses an opacity above 1 for its own shadow
      gegl_node_set(n, "x", c.x, "y", c.y, "radius", c.radius, "grow-radius", c.grow, "grow-shape", c.shape, "color",
                    color, "opacity", c.opacity, nullptr);
    }
    g_object_unref(color);
    const Image ours = rig.render();
    EXPECT_GT(ours.alpha_sum(), rig.render(rig.source).alpha_sum());
    if (!limited || (c.opacity <= 1 && c.grow >= 0)) {  // fractional offsets resample a hair differently
      EXPECT_LT(ours.max_difference(rig.render(theirs)), 1e-3f);
    }
  }
}

// ---------------------------------------------------------------------------------------------

TEST(Companions, SamePixelsWithOneAndManyThreads) {
  for (const char* op : {"sx:contour", "sx:facet", "sx:ridge", "sx:glaze", "sx:dejag", "sx:sheen", "sx:shadow"}) {
    Rig rig(text_layer(), op);
    g_object_set(gegl_config(), "threads", 1, nullptr);
    Image single = rig.render();
    g_object_set(gegl_config(), "threads", 4, nullptr);
    // Drop the caches with a change and its undoing.
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op, &n);
    for (guint i = 0; i < n; ++i)
      if (G_IS_PARAM_SPEC_DOUBLE(specs[i])) {
        const double def = G_PARAM_SPEC_DOUBLE(specs[i])->default_value;
        gegl_node_set(rig.node, specs[i]->name, def + 0.25, nullptr);
        gegl_node_set(rig.node, specs[i]->name, def, nullptr);
        break;
      }
    g_free(specs);
    Image many = rig.render();
    EXPECT_LT(single.max_difference(many), 1e-5f) << op;
  }
}
