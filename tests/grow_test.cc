// Our grow stage (sx:grow) against the median it stands in for (GEGL's median at the 100th
// percentile, abyss none, without high precision): the same bits over the same extent for every
// shape, at radii from 0 to 200, on hard and soft masks and on values far outside 0..1; the same
// bits however GEGL splits the work; and the contour, which grows its silhouette with it, draws
// what it drew with the median.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace sx::test;

namespace {

// The stage's own format: the bits it writes, no conversion between.
std::vector<float> grey(GeglNode* node, const GeglRectangle& roi) {
  std::vector<float> out(static_cast<size_t>(roi.width) * roi.height, -1.0f);
  gegl_node_blit(node, 1.0, &roi, babl_format("Y' float"), out.data(), GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
  return out;
}

// Pixels whose bits differ.
int differing(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += std::memcmp(&a[i], &b[i], sizeof(float)) != 0;
  return n;
}

GeglBuffer* grey_buffer(const char* format, GeglRectangle rect, float (*fill)(int x, int y)) {
  GeglBuffer* buffer = gegl_buffer_new(&rect, babl_format(format));
  std::vector<float> v(static_cast<size_t>(rect.width) * rect.height);
  for (int y = 0; y < rect.height; ++y)
    for (int x = 0; x < rect.width; ++x) v[static_cast<size_t>(y) * rect.width + x] = fill(x, y);
  gegl_buffer_set(buffer, &rect, 0, babl_format(format), v.data(), GEGL_AUTO_ROWSTRIDE);
  return buffer;
}

// A repeatable value in [0, 1) for a pixel.
float hashed(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

// The largest value below 1/510, where the median's rounding turns from 0 to 1 (of 255).
const float kJustBelowStep = std::nextafter(0.5f / 255.0f + 1e-9f, 0.0f);

struct Mask {
  const char* name;
  const char* format;
  float (*fill)(int x, int y);
};

const Mask kMasks[] = {
    // Linear grey (the stage converts it to perceptual grey as the median does), hard edges,
    // a shape touching the border.
    {"hard", "Y float",
     [](int x, int y) -> float { return (x >= 6 && x < 20 && y >= 5 && y < 17) || (x >= 30 && y < 4) ? 1 : 0; }},
    // Perceptual grey as the contour's silhouette gives it: an anti-aliased disc and noise.
    {"soft", "Y' float",
     [](int x, int y) -> float {
       const float disc = std::clamp((9.0f - std::hypot(x - 14.0f, y - 11.0f)) / 4.0f, 0.0f, 1.0f);
       return x > 26 ? hashed(x, y) : disc;
     }},
    // What the frame's guard lets through (up to ±1e6), values next to the rounding's steps, and
    // what it never lets through (NaN, infinities).
    {"out of range", "Y' float",
     [](int x, int y) -> float {
       const float values[] = {1e6f,  -1e6f, 1.0000001f, -0.3f, 0.9980392f, 0.99803915f, kJustBelowStep,
                               0.5f / 255.0f, 2.5f / 255.0f, 37.5f / 255.0f, -0.0f,
                               std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity()};
       const uint32_t h = static_cast<uint32_t>(hashed(x, y) * 16777216.0f);
       return h % 5 ? 0.0f : values[h % std::size(values)];
     }},
};

const int kRadii[] = {0, 1, 2, 3, 5, 12, 50, 200};
const char* const kShapes[] = {"square", "circle", "diamond"};  // their numbers, in both

GeglNode* median(GeglNode* graph, int radius, int shape) {
  GeglNode* m = gegl_node_new_child(graph, "operation", "gegl:median-blur", "radius", radius, "percentile", 100.0,
                                    "alpha-percentile", 100.0, "abyss-policy", 0, nullptr);
  set_number(m, "neighborhood", shape);
  return m;
}

}  // namespace

TEST(Grow, DrawsWhatTheMedianDrawsBitForBitOverTheSameExtent) {
  ASSERT_TRUE(has_operation("sx:grow"));
  for (const Mask& mask : kMasks) {
    Rig rig(grey_buffer(mask.format, {3, -2, 40, 24}, mask.fill), "sx:grow");
    for (int shape = 0; shape < 3; ++shape)
      for (int radius : kRadii) {
        SCOPED_TRACE(testing::Message() << mask.name << ", " << kShapes[shape] << ", radius " << radius);
        GeglNode* theirs = median(rig.graph, radius, shape);
        gegl_node_link(rig.source, theirs);
        gegl_node_set(rig.node, "radius", radius, nullptr);
        set_number(rig.node, "neighborhood", shape);
        const GeglRectangle extent = gegl_node_get_bounding_box(theirs);
        const GeglRectangle ours = gegl_node_get_bounding_box(rig.node);
        EXPECT_TRUE(gegl_rectangle_equal(&ours, &extent));
        // A margin beyond the extent: both are 0 there.
        const GeglRectangle seen{extent.x - 2, extent.y - 2, extent.width + 4, extent.height + 4};
        EXPECT_EQ(differing(grey(rig.node, seen), grey(theirs, seen)), 0);
        gegl_node_remove_child(rig.graph, theirs);
      }
  }
}

TEST(Grow, SameBitsOnOneAndManyThreadsAndInPieces) {
  struct Case {
    int shape, radius;
  };
  for (const Case c : {Case{1, 12}, Case{0, 50}, Case{2, 7}}) {
    SCOPED_TRACE(testing::Message() << kShapes[c.shape] << ", radius " << c.radius);
    // Each render on a fresh graph, so that none comes from another's cache.
    auto grow = [&](int threads, const GeglRectangle* piece) {
      g_object_set(gegl_config(), "threads", threads, nullptr);
      Rig rig(grey_buffer("Y' float", {0, 0, 640, 320},
                          [](int x, int y) -> float { return hashed(x / 5, y / 5) > 0.97f ? hashed(x, y) : 0.0f; }),
              "sx:grow");
      gegl_node_set(rig.node, "radius", c.radius, nullptr);
      set_number(rig.node, "neighborhood", c.shape);
      const GeglRectangle all = gegl_node_get_bounding_box(rig.node);
      std::vector<float> out = grey(rig.node, piece ? *piece : all);
      g_object_set(gegl_config(), "threads", 1, nullptr);
      return out;
    };
    const std::vector<float> whole = grow(1, nullptr);
    EXPECT_EQ(differing(whole, grow(8, nullptr)), 0);
    // A piece cut at odd places, reaching past the layer's border.
    const GeglRectangle piece{-c.radius / 2 - 3, 37, 503, 150};
    const std::vector<float> part = grow(1, &piece);
    const int x0 = -c.radius, y0 = -c.radius, stride = 640 + 2 * c.radius;
    int worse = 0;
    for (int y = 0; y < piece.height; ++y)
      for (int x = 0; x < piece.width; ++x)
        worse += part[static_cast<size_t>(y) * piece.width + x] !=
                 whole[static_cast<size_t>(y + piece.y - y0) * stride + (x + piece.x - x0)];
    EXPECT_EQ(worse, 0);
  }
}

TEST(Grow, EndlessEmptyAndFarReachingInputsRenderQuietly) {
  LogCapture log;
  GeglNode* graph = gegl_node_new();
  GeglNode* colour = gegl_node_new_child(graph, "operation", "gegl:color", nullptr);
  GeglNode* grow = gegl_node_new_child(graph, "operation", "sx:grow", "radius", 400, nullptr);
  gegl_node_link(colour, grow);
  const GeglRectangle endless = gegl_node_get_bounding_box(grow);
  EXPECT_TRUE(gegl_rectangle_is_infinite_plane(&endless));
  for (int shape = 0; shape < 3; ++shape) {
    set_number(grow, "neighborhood", shape);
    for (const GeglRectangle roi : {GeglRectangle{-5, 7, 33, 9}, GeglRectangle{G_MAXINT / 2 - 40, G_MININT / 2, 40, 3}}) {
      const std::vector<float> out = grey(grow, roi);
      // gegl:color is opaque black: its grey, 0, everywhere.
      for (float v : out) ASSERT_EQ(v, 0.0f);
    }
  }
  g_object_unref(graph);

  // An empty layer grows nothing, at either end of the radius.
  for (int radius : {0, 400}) {
    Rig rig(gegl_buffer_new(GEGL_RECTANGLE(0, 0, 0, 0), babl_format("Y float")), "sx:grow");
    gegl_node_set(rig.node, "radius", radius, nullptr);
    const GeglRectangle box = gegl_node_get_bounding_box(rig.node);
    EXPECT_TRUE(gegl_rectangle_is_empty(&box));
    EXPECT_EQ(grey(rig.node, {0, 0, 4, 4}), std::vector<float>(16, 0.0f));
  }
  // A layer at the far end of the integers keeps its grown extent within them.
  Rig far(grey_buffer("Y float", {G_MAXINT / 2 - 8, G_MININT / 2 + 2, 8, 8}, [](int, int) -> float { return 1; }),
          "sx:grow");
  gegl_node_set(far.node, "radius", 400, nullptr);
  const GeglRectangle box = gegl_node_get_bounding_box(far.node);
  EXPECT_EQ(gint64{box.x} + box.width, G_MAXINT / 2);
  EXPECT_EQ(box.y, G_MININT / 2);
  EXPECT_TRUE(log.messages().empty()) << log.messages().front();
}

TEST(Grow, TheContourGrowsWithItAndDrawsWhatItDrewWithTheMedian) {
  struct Case {
    double stroke;
    int shape;
    double blurstroke;
  };
  for (const Case c : {Case{4, 1, 0}, Case{12.4, 0, 0}, Case{50, 1, 2}, Case{7, 2, 0}, Case{0, 1, 0}}) {
    SCOPED_TRACE(testing::Message() << "stroke " << c.stroke << ", " << kShapes[c.shape] << ", puff " << c.blurstroke);
    Rig rig(text_layer(), "sx:contour");
    gegl_node_set(rig.node, "stroke", c.stroke, "blurstroke", c.blurstroke, "opacitycontour", 1.8, nullptr);
    set_number(rig.node, "grow-shape", c.shape);
    GeglNode* stage = inner(rig.node, "grow");
    ASSERT_TRUE(stage && is_operation(stage, "sx:grow"));
    int radius = -1, shape = -1;
    gegl_node_get(stage, "radius", &radius, "neighborhood", &shape, nullptr);
    EXPECT_EQ(radius, std::lround(c.stroke));
    EXPECT_EQ(shape, c.shape);
    const GeglRectangle extent = gegl_node_get_bounding_box(rig.node);
    const Image ours = render(rig.node, extent);
    gegl_node_set(stage, "operation", "gegl:median-blur", nullptr);
    gegl_node_set(stage, "radius", radius, "percentile", 100.0, "alpha-percentile", 100.0, "abyss-policy", 0, nullptr);
    set_number(stage, "neighborhood", shape);
    const GeglRectangle theirs = gegl_node_get_bounding_box(rig.node);
    EXPECT_TRUE(gegl_rectangle_equal(&extent, &theirs));
    const Image median = render(rig.node, extent);
    EXPECT_EQ(std::memcmp(ours.data.data(), median.data.data(), ours.data.size() * sizeof(float)), 0);
  }
}
