// What the five image filters do to a picture: the sample photo of tools/photo.h (a synthetic
// landscape, opaque, with hard edges and smooth gradients) stands in for the user's photograph.
#include "harness/harness.h"

#include "tools/photo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

GeglBuffer* photo(int width = 96, int height = 64) {
  std::vector<float> px(static_cast<size_t>(width) * height * 4);
  sx_photo(px.data(), width, height);
  return make_buffer(width, height, [&](int x, int y) {
    const float* p = &px[(static_cast<size_t>(y) * width + x) * 4];
    return Pixel{p[0], p[1], p[2], p[3]};
  });
}

GeglBuffer* transparent(int width = 96, int height = 64) {
  return make_buffer(width, height, [](int, int) { return Pixel{0, 0, 0, 0}; });
}

void set_colour(GeglNode* node, const char* property, const char* text) {
  GeglColor* c = gegl_color_new(text);
  gegl_node_set(node, property, c, nullptr);
  g_object_unref(c);
}

// Renders each value of an enum property in turn.
std::vector<Image> every_value(Rig& rig, const char* property, int count) {
  std::vector<Image> out;
  for (int v = 0; v < count; ++v) {
    set_number(rig.node, property, v);
    out.push_back(rig.render());
  }
  return out;
}

// GEGL's noise reduction (0.4.42 and 0.4.62 alike) smooths each piece of work as if its
// borders were the image's, so its output follows how GEGL splits the work between threads,
// and Inkframe's two noise-reduction stages with it. Renders of Inkframe that must agree are
// made with one thread.
struct OneThread {
  OneThread() {
    g_object_get(gegl_config(), "threads", &before, nullptr);
    g_object_set(gegl_config(), "threads", 1, nullptr);
  }
  ~OneThread() { g_object_set(gegl_config(), "threads", before, nullptr); }
  gint before = 1;
};

// GEGL 0.4.42's conversion to LCh rounds the last bit of a float differently from one chunk of
// work to the next, and a DCT denoise after it can tip a coefficient over its threshold: renders
// that must agree may differ by this much, far below anything visible.
constexpr float kRounding = 1e-3f;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Reliefcraft

TEST(ReliefcraftPixels, EachBlendStageGivesItsOwnReliefAndSwitchingBackRestoresIt) {
  Rig rig(photo(), "sx:reliefcraft");
  const Image first = rig.render();
  const std::vector<Image> reliefs = every_value(rig, "blendmode", 11);
  for (int a = 0; a < 11; ++a)
    for (int b = a + 1; b < 11; ++b) EXPECT_GT(reliefs[a].max_difference(reliefs[b]), 0.1f) << a << " and " << b;
  set_number(rig.node, "blendmode", 0);
  EXPECT_LE(rig.render().max_difference(first), kRounding);
}

// The emboss reaches past the layer, and GEGL's DCT denoise, fed an image that does not start
// where it renders, filled a band along the edges with values hundreds of times white.
TEST(ReliefcraftPixels, TheEdgesAreReliefLikeTheRest) {
  for (int blend : {0, 3, 10}) {
    Rig rig(photo(), "sx:reliefcraft");
    set_number(rig.node, "blendmode", blend);
    const Image out = rig.render();
    float brightest = 0;
    for (size_t i = 0; i < out.data.size(); ++i)
      if (i % 4 != 3) brightest = std::max(brightest, out.data[i]);
    EXPECT_LT(brightest, 1.3f) << "blend " << blend;
  }
}

TEST(ReliefcraftPixels, TheEmbossIsGreyAndTheColourOverlayTintsIt) {
  Rig rig(photo(), "sx:reliefcraft");
  const Image grey = rig.render();
  for (size_t i = 0; i < grey.data.size(); i += 4) {
    ASSERT_NEAR(grey.data[i], grey.data[i + 1], 1e-4f);
    ASSERT_NEAR(grey.data[i], grey.data[i + 2], 1e-4f);
  }
  // Orange multiplies red by 1, green by 0x80 (0.2158 in linear light) and blue by 0.
  set_colour(rig.node, "coloroverlay", "#ff8000");
  const Image tinted = rig.render();
  float red = 0, blue = 0;
  double green_ratio = 0;
  int n = 0;
  for (size_t i = 0; i < tinted.data.size(); i += 4) {
    red = std::max(red, std::fabs(tinted.data[i] - grey.data[i]));
    blue = std::max(blue, std::fabs(tinted.data[i + 2]));
    if (grey.data[i + 1] > 0.1f) green_ratio += tinted.data[i + 1] / grey.data[i + 1], ++n;
  }
  EXPECT_LE(red, kRounding);
  EXPECT_LE(blue, kRounding);
  EXPECT_NEAR(green_ratio / n, 0.2158, 0.01);
  set_colour(rig.node, "coloroverlay", "#ffffff");
  EXPECT_LE(rig.render().max_difference(grey), kRounding);
}

TEST(ReliefcraftPixels, TheImageFileMultipliesOnlyWhereItIsDark) {
  // A texture of the layer's size: white on the left, mid grey (0.2158 in linear light) on the
  // right.
  const std::string path = temp_path("reliefcraft-texture.png");
  {
    Rig save(make_buffer(96, 64, [](int x, int) { return x < 48 ? Pixel{1, 1, 1, 1} : Pixel{0.2158f, 0.2158f, 0.2158f, 1}; }),
             "gegl:png-save");
    gegl_node_set(save.node, "path", path.c_str(), nullptr);
    gegl_node_process(save.node);
  }
  Rig rig(photo(), "sx:reliefcraft");
  const Image plain = rig.render();
  gegl_node_set(rig.node, "src", path.c_str(), nullptr);
  const Image textured = rig.render();
  gegl_node_set(rig.node, "src", "", nullptr);
  EXPECT_LE(rig.render().max_difference(plain), kRounding);
  std::remove(path.c_str());

  // The denoise after the multiply softens the step between the halves over a few pixels.
  float white_side = 0;
  double grey_side = 0;
  int n = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      if (x < 40) white_side = std::max(white_side, std::fabs(textured.at(x, y)[0] - plain.at(x, y)[0]));
      if (x >= 56 && plain.at(x, y)[0] > 0.1f) grey_side += textured.at(x, y)[0] / plain.at(x, y)[0], ++n;
    }
  EXPECT_LE(white_side, kRounding);
  EXPECT_NEAR(grey_side / n, 0.2158, 0.02);
}

TEST(ReliefcraftPixels, TheSecondEmbossIgnoresTheOuterEmbossSettings) {
  Rig rig(photo(), "sx:reliefcraft");
  set_number(rig.node, "blendmode", 10);
  const Image before = rig.render();
  set_number(rig.node, "azimuth", 200.0);
  set_number(rig.node, "elevation", 80.0);
  set_number(rig.node, "depth", 3);
  EXPECT_LE(rig.render().max_difference(before), kRounding);
  set_number(rig.node, "blendmode", 0);
  const Image hardlight = rig.render();
  set_number(rig.node, "depth", 60);
  EXPECT_GT(rig.render().max_difference(hardlight), 0.1f);  // the hard-light blend's emboss follows them
}

// ---------------------------------------------------------------------------------------------
// Inkframe

// Ink: near-black pixels. They lie along the photo's edges, most edges get them, and elsewhere
// the paper keeps the photo's colours (brightened by hard light and overlay).
TEST(InkframePixels, DarkLinesOnLightPaperInEveryBlend) {
  const int w = 192, h = 128;
  Rig source(photo(w, h), "gegl:nop");
  const Image in = source.render();
  auto strong_edge = [&](int x, int y) {
    if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1) return false;
    const float gx = luminance(in.at(x + 1, y)) - luminance(in.at(x - 1, y));
    const float gy = luminance(in.at(x, y + 1)) - luminance(in.at(x, y - 1));
    return std::hypot(gx, gy) > 0.1f;
  };
  Rig rig(photo(w, h), "sx:inkframe");
  for (int blend = 0; blend < 3; ++blend) {
    SCOPED_TRACE("blend " + std::to_string(blend));
    set_number(rig.node, "blendmode", blend);
    const Image out = rig.render();
    auto ink = [&](int x, int y) { return x >= 0 && y >= 0 && x < w && y < h && luminance(out.at(x, y)) < 0.03f; };
    int inked = 0, inked_near_edge = 0, edges = 0, edges_inked = 0, flat = 0;
    double paper = 0, photo_there = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        bool near_edge = false, near_ink = false;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) near_edge |= strong_edge(x + dx, y + dy), near_ink |= ink(x + dx, y + dy);
        if (ink(x, y)) ++inked, inked_near_edge += near_edge;
        if (strong_edge(x, y)) ++edges, edges_inked += near_ink;
        if (!near_edge && !near_ink) ++flat, paper += luminance(out.at(x, y)), photo_there += luminance(in.at(x, y));
      }
    EXPECT_GT(inked, w * h / 40);
    EXPECT_GT(inked_near_edge, inked * 0.9);
    EXPECT_GT(edges_inked, edges / 2);
    EXPECT_GT(paper, 0.85 * photo_there);
  }
}

TEST(InkframePixels, BlendsDifferAndSwitchingBackRestoresTheDrawing) {
  OneThread one;
  Rig rig(photo(), "sx:inkframe");
  const std::vector<Image> blends = every_value(rig, "blendmode", 3);
  EXPECT_GT(blends[0].max_difference(blends[1]), 0.1f);
  EXPECT_GT(blends[0].max_difference(blends[2]), 0.1f);
  EXPECT_GT(blends[1].max_difference(blends[2]), 0.1f);
  set_number(rig.node, "blendmode", 0);
  EXPECT_EQ(rig.render().max_difference(blends[0]), 0.0f);
}

// ---------------------------------------------------------------------------------------------
// Veinstone

TEST(VeinstonePixels, FillsTheWholeAreaWhateverTheLayerHolds) {
  Rig on_photo(photo(), "sx:veinstone");
  Rig on_nothing(transparent(), "sx:veinstone");
  Rig on_shapes(shapes(), "sx:veinstone");
  const Image a = on_photo.render();
  EXPECT_EQ(a.max_difference(on_nothing.render()), 0.0f);
  EXPECT_EQ(a.max_difference(on_shapes.render()), 0.0f);
  EXPECT_EQ(a.covered(0.999f), 96 * 64);
}

TEST(VeinstonePixels, SixTintsDifferAndOpacityZeroLeavesTheStoneUntinted) {
  Rig rig(photo(), "sx:veinstone");
  const std::vector<Image> tints = every_value(rig, "blend", 6);
  for (int a = 0; a < 6; ++a)
    for (int b = a + 1; b < 6; ++b) EXPECT_GT(tints[a].max_difference(tints[b]), 0.02f) << a << " and " << b;

  set_number(rig.node, "opacity", 0.0);
  const std::vector<Image> bare = every_value(rig, "blend", 6);
  for (int b = 1; b < 6; ++b) EXPECT_EQ(bare[0].max_difference(bare[b]), 0.0f) << b;
  // The untinted stone is grey, the default tint #2ef7b7 is green.
  double spread = 0;
  for (size_t i = 0; i < bare[0].data.size(); i += 4)
    spread = std::max<double>(spread, std::fabs(bare[0].data[i] - bare[0].data[i + 1]));
  EXPECT_LT(spread, 0.02);
  EXPECT_GT(tints[3].data[1], tints[3].data[0]);
}

TEST(VeinstonePixels, SeedZeroRendersTheFixedSeedsTexture) {
  Rig rig(photo(), "sx:veinstone");
  gegl_node_set(rig.node, "seed", 1783907628u, nullptr);
  const Image fixed = rig.render();
  gegl_node_set(rig.node, "seed", 5u, nullptr);
  const Image five = rig.render();
  gegl_node_set(rig.node, "seed", 0u, nullptr);
  const Image zero = rig.render();
  EXPECT_EQ(zero.max_difference(fixed), 0.0f);
  EXPECT_GT(five.max_difference(fixed), 0.02f);
}

// ---------------------------------------------------------------------------------------------
// Spokewarp: kept small, its blur is 1500 pixels wide.

TEST(SpokewarpPixels, WithoutThePolarStageEveryRowIsOneColour) {
  Rig rig(photo(), "sx:spokewarp");
  set_number(rig.node, "disablepolar", 1);
  const Image out = rig.render();
  float along_rows = 0, between_rows = 0;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 4; ++c) {
        along_rows = std::max(along_rows, std::fabs(out.at(x, y)[c] - out.at(0, y)[c]));
        between_rows = std::max(between_rows, std::fabs(out.at(x, y)[c] - out.at(x, 0)[c]));
      }
  EXPECT_LT(along_rows, 0.02f);
  EXPECT_GT(between_rows, 0.2f);  // the rows keep the photo's colours from top to bottom
  EXPECT_EQ(out.covered(0.999f), 96 * 64);
}

// The wrap turns each row into a ring around the centre: the top row in the middle, the bottom
// row at the rim. At depth 100 the wheel is round and leaves the corners empty; at depth 0 it
// is square and fills them.
TEST(SpokewarpPixels, ThePolarStageWrapsTheRowsAroundTheCentre) {
  Rig rig(photo(), "sx:spokewarp");
  const Image wheel = rig.render();
  const Image plain = [&] {
    Rig flat(photo(), "sx:spokewarp");
    set_number(flat.node, "disablepolar", 1);
    return flat.render();
  }();
  EXPECT_LT(wheel.alpha(0, 0), 0.01f);
  EXPECT_LT(wheel.alpha(95, 63), 0.01f);
  EXPECT_GT(wheel.alpha(48, 32), 0.99f);
  // Same distance from the centre (48, 32), same colour: each pixel against its mirror image
  // through the centre.
  float ring = 0;
  for (int y = 4; y < 60; ++y)
    for (int x = 4; x < 92; ++x)
      if (wheel.alpha(x, y) > 0.99f && wheel.alpha(96 - x, 64 - y) > 0.99f)
        for (int c = 0; c < 3; ++c) ring = std::max(ring, std::fabs(wheel.at(x, y)[c] - wheel.at(96 - x, 64 - y)[c]));
  EXPECT_LT(ring, 0.03f);
  // The colours run from the middle outwards as the rows run downwards: the middle is sky blue,
  // and the wheel holds the photo's green mountain as a ring.
  EXPECT_GT(wheel.at(48, 32)[2], wheel.at(48, 32)[0]);
  EXPECT_NEAR(wheel.at(48, 32)[2], plain.at(48, 0)[2], 0.1f);

  set_number(rig.node, "depth", 0.0);
  const Image square = rig.render();
  EXPECT_GT(square.alpha(4, 4), 0.99f);
  EXPECT_GT(square.max_difference(wheel), 0.1f);
}

// ---------------------------------------------------------------------------------------------
// Wedgecut

namespace {

// How many opaque lines a circle around the centre crosses: the steps from clear to opaque
// along it, starting from a clear point.
int lines_crossed(const Image& out, double radius) {
  constexpr int kSteps = 3600;
  auto on = [&](int i) {
    const double a = 2 * std::numbers::pi * i / kSteps;
    return out.alpha(static_cast<int>(out.width / 2.0 + radius * std::cos(a)),
                     static_cast<int>(out.height / 2.0 + radius * std::sin(a))) > 0.5f;
  };
  int start = 0;
  while (start < kSteps && on(start)) ++start;
  int crossings = 0;
  for (int i = start + 1; i <= start + kSteps; ++i) crossings += on(i) && !on(i - 1);
  return crossings;
}

}  // namespace

TEST(WedgecutPixels, DrawsTheChosenNumberOfDividersInItsColourOnTransparency) {
  for (int dividers : {3, 4, 5, 6, 8, 12}) {
    SCOPED_TRACE(std::to_string(dividers) + " dividers");
    Rig rig(photo(200, 200), "sx:wedgecut");
    set_number(rig.node, "dividers", dividers);
    set_number(rig.node, "grow", 1.0);
    set_colour(rig.node, "color", "#00a0ff");
    const Image out = rig.render();
    EXPECT_EQ(lines_crossed(out, 70), dividers);
    int opaque = 0, clear = 0;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        const float a = out.alpha(x, y);
        clear += a < 0.01f;
        if (a < 0.99f) continue;  // clear, or the antialiased rim of a slanting line
        ++opaque;
        ASSERT_NEAR(out.at(x, y)[0], 0.0f, 1e-3f);
        ASSERT_NEAR(out.at(x, y)[1], 0.3515f, 1e-3f);  // 0xa0 in linear light
        ASSERT_NEAR(out.at(x, y)[2], 1.0f, 1e-3f);
      }
    EXPECT_GT(opaque, 200 * 2 * dividers / 2);
    EXPECT_GT(clear, 200 * 200 * 3 / 4);
  }
}

TEST(WedgecutPixels, GrowWidensTheLinesAndRotateTurnsThem) {
  Rig rig(photo(200, 200), "sx:wedgecut");
  set_number(rig.node, "grow", 1.0);
  const Image thin = rig.render();
  set_number(rig.node, "grow", 12.0);
  const Image thick = rig.render();
  EXPECT_GT(thick.covered(), 3 * thin.covered());
  // The default, four dividers turned by 90 degrees: a cross through the centre, along the axes.
  EXPECT_GT(thick.alpha(100, 10), 0.99f);
  EXPECT_GT(thick.alpha(10, 100), 0.99f);
  EXPECT_LT(thick.alpha(30, 30), 0.01f);
  set_number(rig.node, "rotate", 135.0);
  const Image turned = rig.render();
  EXPECT_GT(turned.alpha(30, 30), 0.99f);
  EXPECT_LT(turned.alpha(100, 10), 0.01f);
}

TEST(WedgecutPixels, TheInputsPixelsNeverReachTheOutput) {
  Rig on_photo(photo(), "sx:wedgecut");
  Rig on_nothing(transparent(), "sx:wedgecut");
  Rig on_shapes(shapes(), "sx:wedgecut");
  const Image a = on_photo.render();
  EXPECT_GT(a.covered(), 0);
  EXPECT_EQ(a.max_difference(on_nothing.render()), 0.0f);
  EXPECT_EQ(a.max_difference(on_shapes.render()), 0.0f);
}

// Both of its graph strings end in a bare crop, which takes the extent of the graph's source.
// Every GIMP layer is finite; below a generator, whose extent is endless, nothing is drawn, and
// nothing worse happens.
TEST(WedgecutPixels, BelowAGeneratorItDrawsNothing) {
  GeglNode* graph = gegl_node_new();
  GeglNode* source = gegl_node_new_child(graph, "operation", "gegl:color", nullptr);
  GeglNode* node = gegl_node_new_child(graph, "operation", "sx:wedgecut", nullptr);
  gegl_node_link(source, node);
  EXPECT_EQ(render(node, {0, 0, 96, 64}).covered(0.01f), 0);
  g_object_unref(graph);
}

// ---------------------------------------------------------------------------------------------
// Threads

// Inkframe is left out: its noise reduction follows the split (see OneThread).
TEST(ImageFiltersPixels, SameImageWithOneAndFourThreads) {
  gint threads = 1;
  g_object_get(gegl_config(), "threads", &threads, nullptr);
  for (const char* op : {"sx:reliefcraft", "sx:veinstone", "sx:spokewarp", "sx:wedgecut"}) {
    g_object_set(gegl_config(), "threads", 1, nullptr);
    Rig one(photo(256, 160), op);
    const Image single = one.render();
    g_object_set(gegl_config(), "threads", 4, nullptr);
    Rig four(photo(256, 160), op);
    EXPECT_LE(four.render().max_difference(single), std::string(op) == "sx:reliefcraft" ? kRounding : 0.0f) << op;
  }
  g_object_set(gegl_config(), "threads", threads, nullptr);
}
