// Our shading stage (sx:shade) against GEGL's emboss, which it stands in for: the same pixels
// and the same extent on height fields with hard and soft edges, values beyond 0 and 1 and
// noise, at the settings its callers pass and at the ends of every range; and the same pixels
// however GEGL splits the work.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace sx::test;

namespace {

// A repeatable value in [0, 1) for a pixel and channel.
float hashed(int x, int y, int c) {
  uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
               static_cast<uint32_t>(c) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

struct Field {
  const char* name;
  GeglBuffer* (*make)();
};

const Field kFields[] = {
    // A white square with hard edges on transparency.
    {"hard square", [] {
       return make_buffer(64, 48, [](int x, int y) {
         return x >= 12 && x < 40 && y >= 8 && y < 36 ? Pixel{1, 1, 1, 1} : Pixel{0, 0, 0, 0};
       });
     }},
    // A coloured disc whose alpha falls off over eight pixels: the height is colour times alpha.
    {"soft disc", [] {
       return make_buffer(64, 48, [](int x, int y) {
         const float a = std::clamp((20.0f - std::hypot(x - 30.0f, y - 22.0f)) / 8.0f, 0.0f, 1.0f);
         return Pixel{0.8f, 0.3f, 0.1f, a};
       });
     }},
    // Colours from -1 to 4 under a soft alpha.
    {"HDR", [] {
       return make_buffer(64, 48, [](int x, int y) {
         const float a = std::clamp((22.0f - std::hypot(x - 32.0f, y - 24.0f)) / 5.0f, 0.0f, 1.0f);
         return Pixel{-1 + 5 * x / 64.0f, 4 - 5 * y / 48.0f, 2.5f, a};
       });
     }},
    {"noise", [] {
       return make_buffer(64, 48, [](int x, int y) {
         return Pixel{hashed(x, y, 0), hashed(x, y, 1), hashed(x, y, 2), hashed(x, y, 3)};
       });
     }},
    // Opaque up to the border: beyond it the height drops to 0.
    {"opaque ramp", [] {
       return make_buffer(64, 48, [](int x, int y) { return Pixel{0.01f * x, 0.01f * x, 0.004f * y, 1}; });
     }},
};

struct Light {
  double azimuth, elevation;
  int depth;
};

// The defaults, what Ridge and Glaze pass, and the ends of every range.
const Light kLights[] = {{30, 45, 20}, {40, 145, 92}, {300.44, 46, 28}, {4, 90, 7},
                         {0, 0, 100},  {150.44, 180, 1}, {360, 30, 21}};

}  // namespace

TEST(Shade, DrawsWhatGeglsEmbossDrawsOverTheSameExtent) {
  ASSERT_TRUE(has_operation("sx:shade"));
  for (const Field& field : kFields) {
    Rig rig(field.make(), "sx:shade");
    GeglNode* emboss = gegl_node_new_child(rig.graph, "operation", "gegl:emboss", nullptr);
    gegl_node_link(rig.source, emboss);
    for (const Light& light : kLights) {
      SCOPED_TRACE(testing::Message() << field.name << ", azimuth " << light.azimuth << " elevation "
                                      << light.elevation << " depth " << light.depth);
      for (GeglNode* n : {rig.node, emboss})
        gegl_node_set(n, "azimuth", light.azimuth, "elevation", light.elevation, "depth", light.depth, nullptr);
      const GeglRectangle theirs = gegl_node_get_bounding_box(emboss);
      const GeglRectangle ours = gegl_node_get_bounding_box(rig.node);
      EXPECT_TRUE(gegl_rectangle_equal(&ours, &theirs));
      EXPECT_LT(render(rig.node, theirs).max_difference(render(emboss, theirs)), 1e-4f);
    }
  }
}

TEST(Shade, SamePixelsOnOneAndManyThreadsAndInPieces) {
  // Each render on a fresh graph, so that none comes from another's cache.
  auto shade = [](int threads, const GeglRectangle* piece) {
    g_object_set(gegl_config(), "threads", threads, nullptr);
    Rig rig(make_buffer(640, 320,
                        [](int x, int y) {
                          const float v = hashed(x / 3, y / 3, 0) * 0.3f + 0.002f * x;
                          return Pixel{v, v, v, 1};
                        }),
            "sx:shade");
    gegl_node_set(rig.node, "depth", 60, "elevation", 35.0, nullptr);
    Image out = piece ? render(rig.node, *piece) : rig.render();
    g_object_set(gegl_config(), "threads", 1, nullptr);
    return out;
  };
  const Image whole = shade(1, nullptr);
  EXPECT_EQ(whole.max_difference(shade(8, nullptr)), 0.0f);
  // A piece cut at odd places.
  const GeglRectangle piece{101, 37, 203, 150};
  const Image part = shade(1, &piece);
  float worst = 0;
  for (int y = 0; y < piece.height; ++y)
    for (int x = 0; x < piece.width; ++x)
      for (int c = 0; c < 4; ++c)
        worst = std::max(worst, std::fabs(part.at(x, y)[c] - whole.at(x + piece.x, y + piece.y)[c]));
  EXPECT_EQ(worst, 0.0f);
}
