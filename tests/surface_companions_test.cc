// The text surfaces' two companions on pixels, as their callers use them: sx:penumbra under
// Gritglyph 2's dst-atop, sx:wavefield alone in an aux block of Magmacrag's lava presets.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace sx::test;

namespace {

constexpr Pixel kClear = {0, 0, 0, 0};
constexpr Pixel kBar = {0.9f, 0.6f, 0.2f, 1};

// A 20 × 20 square in the middle of a 120 × 120 layer, room for a shadow on every side.
GeglBuffer* square() {
  return make_buffer(120, 120, [](int x, int y) { return x >= 50 && x < 70 && y >= 50 && y < 70 ? kBar : kClear; });
}

double alpha_in(const Image& im, int x0, int y0, int x1, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) sum += im.alpha(x, y);
  return sum;
}

Image penumbra(GeglBuffer* input, double angle, double length, double lightness = 0) {
  Rig rig(input, "sx:penumbra");
  gegl_node_set(rig.node, "angle", angle, "length", length, "lightness", lightness, nullptr);
  return rig.render();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Penumbra

TEST(Penumbra, WithoutLengthTheLayerPassesUnchanged) {
  Rig rig(text_layer(), "sx:penumbra");
  gegl_node_set(rig.node, "length", 0.0, nullptr);
  EXPECT_EQ(rig.render().max_difference(rig.render(rig.source)), 0.0f);
}

// The angle points the shadow: 0 right, then clockwise, 90 down, 180 left, -90 up.
TEST(Penumbra, TheShadowFallsWhereItsAnglePoints) {
  const struct {
    double angle;
    int x0, y0, x1, y1;  // the side the shadow must fill
  } sides[] = {{0, 70, 50, 90, 70}, {90, 50, 70, 70, 90}, {180, 30, 50, 50, 70}, {-90, 50, 30, 70, 50}, {-180, 30, 50, 50, 70}};
  for (const auto& s : sides) {
    SCOPED_TRACE(testing::Message() << "angle " << s.angle);
    const Image out = penumbra(square(), s.angle, 20);
    EXPECT_GT(alpha_in(out, s.x0, s.y0, s.x1, s.y1), 0.95 * 400);
    // Nothing on the opposite side.
    const int ox0 = 120 - s.x1, oy0 = 120 - s.y1, ox1 = 120 - s.x0, oy1 = 120 - s.y0;
    EXPECT_LT(alpha_in(out, ox0, oy0, ox1, oy1), 1.0);
  }
  // Between two axes, between two sides: 45 is down and to the right.
  const Image diagonal = penumbra(square(), 45, 20);
  EXPECT_GT(alpha_in(diagonal, 72, 72, 80, 80), 0.95 * 64);
  EXPECT_LT(alpha_in(diagonal, 40, 72, 48, 80), 1.0);
}

// The shadow reaches `length` pixels from the layer, without gaps, whatever the length.
TEST(Penumbra, TheShadowIsAsLongAsItsLength) {
  for (double length : {5.0, 23.0, 40.0}) {
    SCOPED_TRACE(testing::Message() << "length " << length);
    const Image out = penumbra(square(), 0, length);
    // The last copy lands a fraction of a pixel into the shadow's end: a soft edge of 2 pixels.
    const int end = 70 + static_cast<int>(length);
    for (int x = 70; x < end - 2; ++x) ASSERT_GT(out.alpha(x, 60), 0.99f) << x;
    EXPECT_LT(out.alpha(end + 2, 60), 0.05f);
  }
  // A one-pixel line smeared sideways leaves no gap between its copies, at most a ripple.
  const Image line = penumbra(make_buffer(120, 40, [](int x, int y) { return x == 20 && y >= 10 && y < 30 ? kBar : kClear; }),
                              0, 55);
  for (int x = 20; x < 74; ++x) ASSERT_GT(line.alpha(x, 20), 0.75f) << x;
}

// The layer lies on top, untouched: the output holds the layer's own silhouette, so a dst-atop
// whose aux it is keeps the layer whole.
TEST(Penumbra, TheLayerStaysOnTopOfItsShadow) {
  Rig rig(text_layer(), "sx:penumbra");
  gegl_node_set(rig.node, "angle", 72.0, "length", 23.0, "lightness", -30.0, nullptr);
  const Image input = rig.render(rig.source);
  const Image out = rig.render();
  for (int y = 0; y < input.height; ++y)
    for (int x = 0; x < input.width; ++x) {
      ASSERT_GE(out.alpha(x, y), input.alpha(x, y) - 1e-5f);
      if (input.alpha(x, y) == 1.0f) {
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out.at(x, y)[c], input.at(x, y)[c], 1e-5f);
      }
    }
  // In a dst-atop the layer is kept on top of its shadow, within the shadow's alpha: the same
  // picture, but for how the soft edges of the two mix.
  GeglNode* keep = gegl_node_new_child(rig.graph, "operation", "gegl:dst-atop", nullptr);
  gegl_node_link(rig.source, keep);
  gegl_node_connect_to(rig.node, "output", keep, "aux");
  const Image kept = rig.render(keep);
  for (int y = 0; y < input.height; ++y)
    for (int x = 0; x < input.width; ++x) {
      ASSERT_NEAR(kept.alpha(x, y), out.alpha(x, y), 1e-5f);
      if (input.alpha(x, y) == 0.0f || input.alpha(x, y) == 1.0f) {
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(kept.at(x, y)[c], out.at(x, y)[c], 1e-5f);
      }
    }
}

// The shadow is the layer's own colour, lighter or darker by `lightness`.
TEST(Penumbra, LightnessShadesTheShadowOnly) {
  auto shadow_light = [](const Image& im) {
    const float* p = im.at(85, 60);
    return 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
  };
  const Image plain = penumbra(square(), 0, 30), lighter = penumbra(square(), 0, 30, 30), darker = penumbra(square(), 0, 30, -30);
  EXPECT_NEAR(plain.at(85, 60)[0], kBar[0], 0.01);
  EXPECT_NEAR(plain.at(85, 60)[1], kBar[1], 0.01);
  EXPECT_GT(shadow_light(lighter), shadow_light(plain) + 0.05);
  EXPECT_LT(shadow_light(darker), shadow_light(plain) - 0.05);
  for (const Image* im : {&lighter, &darker}) EXPECT_LT(std::fabs(im->at(60, 60)[1] - kBar[1]), 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Wavefield

namespace {

// The wave field rendered alone, with nothing on its input, over `roi`.
Image field(const GeglRectangle& roi, const char* settings = "") {
  GeglNode* graph = gegl_node_new();
  GeglNode* node = gegl_node_new_child(graph, "operation", "gegl:gegl", "string",
                                       (std::string("sx:wavefield ") + settings).c_str(), nullptr);
  // The string's wave field is the first stage: its input is the gegl:gegl node's, left empty.
  const Image im = render(node, roi);
  g_object_unref(graph);
  return im;
}

Image standalone(const GeglRectangle& roi, guint seed = 0) {
  GeglNode* graph = gegl_node_new();
  GeglNode* node = gegl_node_new_child(graph, "operation", "sx:wavefield", "seed", seed, nullptr);
  const Image im = render(node, roi);
  g_object_unref(graph);
  return im;
}

constexpr GeglRectangle kField{0, 0, 256, 128};

}  // namespace

// With nothing on its input it draws waves in its colour: crests solid, troughs clear.
TEST(Wavefield, AGeneratorOfWavesInItsColour) {
  LogCapture log;
  const Image im = standalone(kField);
  float low = 1, high = 0;
  int painted = 0, off = 0;
  GeglColor* c = gegl_color_new("#3fa9ff");
  double rgba[4];
  gegl_color_get_rgba(c, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
  g_object_unref(c);
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      low = std::min(low, im.alpha(x, y));
      high = std::max(high, im.alpha(x, y));
      if (im.alpha(x, y) > 0.05f) {
        ++painted;
        for (int k = 0; k < 3; ++k) off += std::fabs(im.at(x, y)[k] - rgba[k]) > 1e-3;
      }
    }
  EXPECT_LT(low, 0.02f);
  EXPECT_GT(high, 0.98f);
  EXPECT_GT(painted, im.width * im.height / 20);
  EXPECT_LT(painted, im.width * im.height * 3 / 4);
  EXPECT_EQ(off, 0);
  EXPECT_TRUE(log.messages().empty());
}

// Its field is endless and the same however it is cut into tiles: GIMP renders it piece by piece.
TEST(Wavefield, TheFieldIsEndlessAndTheSameInEveryPiece) {
  GeglNode* graph = gegl_node_new();
  GeglNode* node = gegl_node_new_child(graph, "operation", "sx:wavefield", nullptr);
  const GeglRectangle box = gegl_node_get_bounding_box(node);
  EXPECT_TRUE(gegl_rectangle_is_infinite_plane(&box));
  g_object_unref(graph);
  const Image whole = standalone(kField);
  const Image piece = standalone({100, 40, 64, 64});
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(piece.at(x, y)[c], whole.at(x + 100, y + 40)[c]);
  // Sound left of and above the origin too, where a layer's margins are asked for.
  for (const GeglRectangle& r : {GeglRectangle{-40, -40, 128, 128}, GeglRectangle{40000, -30000, 128, 128},
                                 GeglRectangle{-500000, 500000, 64, 64}}) {
    const Image far = standalone(r);
    for (float v : far.data) ASSERT_TRUE(std::isfinite(v) && v >= 0 && v <= 1.0001f) << r.x << "," << r.y << ": " << v;
    EXPECT_GT(far.alpha_sum(), far.width * far.height / 50.0) << r.x << "," << r.y;
  }
}

TEST(Wavefield, SeedsChooseTheSea) {
  const Image a = standalone(kField, 7), again = standalone(kField, 7), other = standalone(kField, 8);
  EXPECT_EQ(a.max_difference(again), 0.0f);
  EXPECT_GT(a.max_difference(other), 0.5f);
  // Seeds up to 2832664790 (the first lava preset's), as a number and in a graph string.
  const Image big = standalone(kField, 2832664790u), parsed = field(kField, "seed=2832664790");
  EXPECT_EQ(big.max_difference(parsed), 0.0f);
  EXPECT_GT(big.max_difference(a), 0.5f);
}

// More waves across make smaller waves: the crests cross a row more often.
TEST(Wavefield, WaveCountsAndCrestsShapeTheField) {
  auto crossings = [](const Image& im) {
    int n = 0;
    for (int y = 0; y < im.height; y += 8)
      for (int x = 1; x < im.width; ++x) n += (im.alpha(x - 1, y) > 0.3f) != (im.alpha(x, y) > 0.3f);
    return n;
  };
  const Image few = field(kField, "xnoise=3 ynoise=3"), many = field(kField, "xnoise=12 ynoise=12");
  EXPECT_GT(crossings(many), 2 * crossings(few));
  const Image swell = field(kField, "crest=1"), thin = field(kField, "crest=12");
  EXPECT_GT(swell.alpha_sum(), 2 * thin.alpha_sum());
}

// As the lava presets use it: the first stage of an aux block, added onto the stone in a legacy
// addition. The texture shows inside the layer, builds completely and says nothing.
TEST(Wavefield, AddedOntoALayerAsTheLavaPresetsAddIt) {
  LogCapture log;
  Rig rig(text_layer(), "gegl:gegl");
  gegl_node_set(rig.node, "string",
                "gimp:layer-mode layer-mode=addition-legacy opacity=0.70   aux=[ sx:wavefield  xnoise=9 ynoise=9  "
                "seed=2832664790  color=#c65800 ]",
                nullptr);
  const Image input = rig.render(rig.source);
  const Image out = rig.render();
  EXPECT_TRUE(graph_string_errors(rig.graph).empty());
  EXPECT_TRUE(log.messages().empty());
  int lit = 0;
  for (int y = 0; y < input.height; ++y)
    for (int x = 0; x < input.width; ++x) {
      ASSERT_NEAR(out.alpha(x, y), input.alpha(x, y), 1e-5f);  // the legacy addition keeps the layer's alpha
      if (input.alpha(x, y) > 0.99f) lit += out.at(x, y)[0] > input.at(x, y)[0] + 0.05f;
    }
  EXPECT_GT(lit, 100);
}

TEST(SurfaceCompanions, SamePixelsWithOneAndFourThreads) {
  for (const char* op : {"sx:penumbra", "sx:wavefield"}) {
    g_object_set(gegl_config(), "threads", 1, nullptr);
    const Image single = Rig(text_layer(), op).render();
    g_object_set(gegl_config(), "threads", 4, nullptr);
    const Image many = Rig(text_layer(), op).render();
    EXPECT_EQ(single.max_difference(many), 0.0f) << op;
  }
  g_object_set(gegl_config(), "threads", 1, nullptr);
}
