// The shadow's grow stage, our grow stage growing the layer's alpha, against the median it grew
// with before (put back in the same node): the same shadow, bit for bit and over the same
// extent, for every shape and for whole, fractional, negative and out-of-range grows, on hard
// and soft alpha, on values far outside 0..1, on grey, opaque and 8-bit layers; and the same bits
// on eight threads and rendered in pieces.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

using namespace sx::test;

namespace {

const char* const kShapes[] = {"square", "circle", "diamond"};

struct Settings {
  double grow;
  int shape;
  double blur = 2;
};

// The layer in another format, as GEGL converts it.
GeglBuffer* as(const char* format, GeglBuffer* layer) {
  GeglBuffer* converted = gegl_buffer_new(gegl_buffer_get_extent(layer), babl_format(format));
  gegl_buffer_copy(layer, nullptr, GEGL_ABYSS_NONE, converted, nullptr);
  g_object_unref(layer);
  return converted;
}

// Colours and alphas the frame's guard keeps from a filter, and steps of the 8-bit rounding.
GeglBuffer* out_of_range() {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const float values[] = {1e6f, -1e6f, 1.0000001f, -0.3f, 0.5f / 255.0f, std::nextafter(0.5f / 255.0f, 0.0f),
                          37.5f / 255.0f, 0.99803915f, nan, inf, -inf, 0.6f, 1.0f};
  return make_buffer(48, 40, [&](int x, int y) -> Pixel {
    const uint32_t h = (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) * 0x5bd1e995u;
    if ((h >> 7) % 4) return {0, 0, 0, 0};
    const auto v = [&](int k) { return values[(h >> (9 + 4 * k)) % std::size(values)]; };
    return {v(0), v(1), v(2), v(3)};
  });
}

// A fresh shadow (nothing from another render's cache), its grow stage ours or put back to the
// median with what the redirects gave it before: the radius truncated, the shape.
struct Shadow {
  Shadow(GeglBuffer* layer, const Settings& s, bool median) : rig(layer, "sx:shadow") {
    GeglColor* ink = gegl_color_new("#ff6a00");
    gegl_node_set(rig.node, "x", 3.0, "y", -2.0, "radius", s.blur, "grow-radius", s.grow, "opacity", 1.5, "color",
                  ink, nullptr);
    g_object_unref(ink);
    set_number(rig.node, "grow-shape", s.shape);
    GeglNode* stage = inner(rig.node, "grow");
    grows_with_ours = stage && is_operation(stage, "sx:grow");
    if (median && stage) {
      gegl_node_set(stage, "operation", "gegl:median-blur", nullptr);
      gegl_node_set(stage, "radius", static_cast<int>(s.grow), "percentile", 100.0, "alpha-percentile", 100.0,
                    "abyss-policy", 0, nullptr);
      set_number(stage, "neighborhood", s.shape);
    }
    extent = gegl_node_get_bounding_box(rig.node);
    // A margin beyond the extent: both are transparent there.
    seen = {extent.x - 2, extent.y - 2, extent.width + 4, extent.height + 4};
  }
  Image render(const GeglRectangle& roi) const { return sx::test::render(rig.node, roi); }
  Image render() const { return render(seen); }
  Rig rig;
  bool grows_with_ours = false;
  GeglRectangle extent, seen;
};

bool same_bits(const Image& a, const Image& b) {
  return a.data.size() == b.data.size() && std::memcmp(a.data.data(), b.data.data(), a.data.size() * sizeof(float)) == 0;
}

}  // namespace

TEST(ShadowGrow, DrawsWhatTheMedianDrewBitForBitOverTheSameExtent) {
  ASSERT_TRUE(has_operation("sx:grow"));
  LogCapture log;
  struct Layer {
    const char* name;
    GeglBuffer* (*make)();
    std::vector<double> grows;
  };
  const std::vector<double> every = {1, 2, 5, 12, 50, 100, 2.5, 1.5, 0.5, -2, -100};
  const std::vector<double> some = {1, 2.5, 12};
  const Layer layers[] = {
      {"hard and soft alpha", [] { return shapes(); }, every},
      {"out of range", out_of_range, every},
      {"grey", [] { return as("Y'A float", shapes()); }, some},
      {"opaque", [] { return as("R'G'B' float", shapes()); }, some},
      {"8-bit", [] { return as("R'G'B'A u8", shapes()); }, some},
  };
  for (const Layer& layer : layers)
    for (int shape = 0; shape < 3; ++shape)
      for (double grow : layer.grows) {
        SCOPED_TRACE(testing::Message() << layer.name << ", " << kShapes[shape] << ", grow " << grow);
        const Settings s{grow, shape, layer.make == out_of_range ? 0.0 : 2.0};
        const Shadow ours(layer.make(), s, false), theirs(layer.make(), s, true);
        EXPECT_TRUE(ours.grows_with_ours);
        EXPECT_TRUE(gegl_rectangle_equal(&ours.extent, &theirs.extent));
        EXPECT_TRUE(same_bits(ours.render(), theirs.render()));
      }
  EXPECT_TRUE(log.messages().empty()) << log.messages().front();
}

TEST(ShadowGrow, SameBitsOnEightThreadsAndInPieces) {
  for (const Settings s : {Settings{12, 1}, Settings{50, 0}, Settings{5, 2, 0}}) {
    SCOPED_TRACE(testing::Message() << kShapes[s.shape] << ", grow " << s.grow);
    const Image median = Shadow(text_layer(), s, true).render();

    g_object_set(gegl_config(), "threads", 8, nullptr);
    const Image many = Shadow(text_layer(), s, false).render();
    g_object_set(gegl_config(), "threads", 1, nullptr);
    EXPECT_TRUE(same_bits(many, median));

    // Pieces cut at odd places, each rendered on its own from one graph, as a host's tiles are.
    const Shadow ours(text_layer(), s, false);
    const GeglRectangle& all = ours.seen;
    const int cut_x = all.x + all.width / 3 + 1, cut_y = all.y + all.height / 2 - 3;
    int differing = 0;
    for (const GeglRectangle piece : {GeglRectangle{all.x, all.y, cut_x - all.x, cut_y - all.y},
                                      GeglRectangle{cut_x, all.y, all.x + all.width - cut_x, cut_y - all.y},
                                      GeglRectangle{all.x, cut_y, all.width, all.y + all.height - cut_y}}) {
      const Image part = ours.render(piece);
      for (int y = 0; y < piece.height; ++y)
        differing += std::memcmp(part.at(0, y), median.at(piece.x - all.x, piece.y - all.y + y),
                                 sizeof(float) * 4 * piece.width) != 0;
    }
    EXPECT_EQ(differing, 0);
  }
}
