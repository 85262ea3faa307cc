// The eight text surfaces on pixels: textures follow their seeds, outlines, trails and shadows go
// where their settings send them, choices change the look and switching back restores it, and
// threads change nothing. Inputs are small: Wobblegum and Magmacrag are slow by nature.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

constexpr Pixel kClear = {0, 0, 0, 0};

// The mean of one channel over the pixels with alpha above 0.5.
double mean_channel(const Image& im, int c) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      if (im.alpha(x, y) > 0.5f) {
        sum += im.at(x, y)[c];
        ++n;
      }
  return n ? sum / n : 0;
}

// GEGL's noise-reduction gives pixels that depend on how a render is split between threads (see
// the first test); tests that compare exact pixels of a filter that uses it render with one thread.
class OneThread {
 public:
  OneThread() {
    g_object_get(gegl_config(), "threads", &threads_, nullptr);
    g_object_set(gegl_config(), "threads", 1, nullptr);
  }
  ~OneThread() { g_object_set(gegl_config(), "threads", threads_, nullptr); }

 private:
  int threads_ = 1;
};

// A fresh graph of `op` on `input`, set by `settings`, rendered.
Image look(const char* op, GeglBuffer* input, const std::function<void(GeglNode*)>& settings = {}) {
  Rig rig(input, op);
  if (settings) settings(rig.node);
  return rig.render();
}

// The same shapes in another colour, with the same alpha.
GeglBuffer* recoloured_shapes() {
  GeglBuffer* base = shapes();
  const GeglRectangle* r = gegl_buffer_get_extent(base);
  std::vector<float> px(static_cast<size_t>(r->width) * r->height * 4);
  gegl_buffer_get(base, r, 1.0, babl_format("RGBA float"), px.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
  const int w = r->width;
  GeglBuffer* out = make_buffer(r->width, r->height, [&](int x, int y) -> Pixel {
    const float* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {0.1f, 0.9f, 0.5f, p[3]};
  });
  g_object_unref(base);
  return out;
}

// Alpha summed where the input has none.
double alpha_outside(const Image& input, const Image& out) {
  double sum = 0;
  for (int y = 0; y < input.height; ++y)
    for (int x = 0; x < input.width; ++x)
      if (input.alpha(x, y) == 0) sum += out.alpha(x, y);
  return sum;
}

std::string write_png(const char* name, const std::function<Pixel(int, int)>& fill, int w, int h) {
  const std::string path = temp_path(name);
  GeglBuffer* buffer = make_buffer(w, h, fill);
  GeglNode* graph = gegl_node_new();
  GeglNode* src = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
  GeglNode* save = gegl_node_new_child(graph, "operation", "gegl:png-save", "path", path.c_str(), nullptr);
  gegl_node_link(src, save);
  gegl_node_process(save);
  g_object_unref(graph);
  g_object_unref(buffer);
  return path;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Every filter

// GEGL's own gegl:noise-reduction gives pixels that depend on the piece of the image it is asked
// for (measured: a 60 × 40 piece differs from the same part of a whole render by up to 0.057 with
// four iterations), so how a render is split between threads, and which piece reaches GEGL's
// cache first, show in the filters that use it: up to 0.09 between one and four threads, and two
// renders of Frostgore with four threads once differed by 0.65. Those filters give the same pixels
// every time with one thread; the others, and Lumenrod with its smoothing off, whatever the count.
TEST(SurfacesPixels, SamePixelsWithOneAndFourThreads) {
  const OneThread restore;  // and the process's own count afterwards
  const struct {
    const char* op;
    bool noise_reduction;
  } cases[] = {{"sx:gritglyph", false}, {"sx:gritglyph2", true}, {"sx:glintype", false}, {"sx:lumenrod", true},
               {"sx:frostgore", true},  {"sx:wobblegum", false}, {"sx:magmacrag", false}, {"sx:huestreak", false}};
  auto shine = [](GeglNode* n) {
    if (gegl_node_find_property(n, "enable")) gegl_node_set(n, "enable", TRUE, nullptr);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    g_object_set(gegl_config(), "threads", 1, nullptr);
    const Image single = look(c.op, text_layer(), shine);
    const Image again = look(c.op, text_layer(), shine);
    EXPECT_GT(single.alpha_sum(), 0);
    EXPECT_EQ(single.max_difference(again), 0.0f);
    if (c.noise_reduction) continue;
    g_object_set(gegl_config(), "threads", 4, nullptr);
    EXPECT_EQ(single.max_difference(look(c.op, text_layer(), shine)), 0.0f);
  }
  g_object_set(gegl_config(), "threads", 1, nullptr);
  const Image single = look("sx:lumenrod", text_layer(), [](GeglNode* n) { gegl_node_set(n, "noisereduction", 0, nullptr); });
  g_object_set(gegl_config(), "threads", 4, nullptr);
  const Image many = look("sx:lumenrod", text_layer(), [](GeglNode* n) { gegl_node_set(n, "noisereduction", 0, nullptr); });
  EXPECT_EQ(single.max_difference(many), 0.0f);
}

// A seeded texture: the same seed gives the same pixels, another seed another grain.
TEST(SurfacesPixels, TexturesFollowTheirSeeds) {
  OneThread one;
  const struct {
    const char* op;
    const char* seed;
  } cases[] = {{"sx:gritglyph", "seed"},   {"sx:gritglyph", "seed2"},     {"sx:gritglyph2", "seed"},
               {"sx:frostgore", "seed"},   {"sx:wobblegum", "seed"},      {"sx:magmacrag", "rockseed"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.seed);
    auto with = [&](guint seed) {
      return look(c.op, text_layer(), [&](GeglNode* n) { gegl_node_set(n, c.seed, seed, nullptr); });
    };
    const Image a = with(7), again = with(7), other = with(8);
    EXPECT_EQ(a.max_difference(again), 0.0f);
    EXPECT_GT(visible_difference(a, other), 0.05f);
  }
}

// ---------------------------------------------------------------------------------------------
// Gritglyph

TEST(SurfacesPixels, GritglyphUsesOnlyTheAlphaShape) {
  const Image blue = look("sx:gritglyph", shapes());
  const Image green = look("sx:gritglyph", recoloured_shapes());
  EXPECT_LT(blue.max_difference(green), 1e-6f);
  // White rock, tinted by multiplication: a gold tint keeps red, drops blue.
  const Image gold = look("sx:gritglyph", shapes(), [](GeglNode* n) {
    GeglColor* c = gegl_color_new("#ffc000");
    gegl_node_set(n, "mvalue", c, nullptr);
    g_object_unref(c);
  });
  EXPECT_GT(mean_channel(blue, 0), 0.3);
  EXPECT_NEAR(mean_channel(blue, 0), mean_channel(blue, 2), 0.02);
  EXPECT_LT(mean_channel(gold, 2), 0.01);
  EXPECT_GT(mean_channel(gold, 0), 0.3);
}

TEST(SurfacesPixels, GritglyphOutlineGrowsWithItsRadius) {
  Rig rig(text_layer(), "sx:gritglyph");
  gegl_node_set(rig.node, "opacity", 1.0, nullptr);
  const Image input = rig.render(rig.source);
  double previous = -1;
  for (double grow : {0.0, 2.0, 4.0}) {
    gegl_node_set(rig.node, "grow-radius", grow, nullptr);
    const double outside = alpha_outside(input, rig.render());
    EXPECT_GT(outside, previous) << grow;
    previous = outside;
  }
}

// The image is multiplied in. An empty path leaves the rock as it is; for a file that is not
// there gegl:layer draws GEGL's error text instead, and that picture is multiplied in like any
// other: the rock keeps its shape.
TEST(SurfacesPixels, GritglyphImageOverlay) {
  const Image plain = look("sx:gritglyph", text_layer());
  const std::string red = write_png("gritglyph-red.png", [](int, int) { return Pixel{1, 0, 0, 1}; }, 160, 80);
  const Image tinted = look("sx:gritglyph", text_layer(), [&](GeglNode* n) { gegl_node_set(n, "src", red.c_str(), nullptr); });
  EXPECT_LT(mean_channel(tinted, 1), 0.01);
  EXPECT_NEAR(mean_channel(tinted, 0), mean_channel(plain, 0), 0.02);
  const Image cleared = look("sx:gritglyph", text_layer(), [&](GeglNode* n) {
    gegl_node_set(n, "src", red.c_str(), nullptr);
    gegl_node_set(n, "src", "", nullptr);
  });
  EXPECT_EQ(cleared.max_difference(plain), 0.0f);
  LogCapture quiet;  // GEGL reports the missing file
  const Image missing =
      look("sx:gritglyph", text_layer(), [](GeglNode* n) { gegl_node_set(n, "src", "/nowhere/texture.png", nullptr); });
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) ASSERT_NEAR(missing.alpha(x, y), plain.alpha(x, y), 1e-6f);
  g_unlink(red.c_str());
}

// ---------------------------------------------------------------------------------------------
// Gritglyph 2

// The extrusion enters a dst-atop as its aux, which keeps its input only where the aux has
// alpha: the extrusion carries the text's own silhouette, so the beveled text is kept whole,
// whatever the length and angle.
TEST(SurfacesPixels, Gritglyph2TextSurvivesItsShadow) {
  Rig rig(text_layer(), "sx:gritglyph2");
  for (const auto& [angle, length] : {std::pair{72.0, 23.0}, {72.0, 0.0}, {-120.0, 55.0}, {180.0, 10.0}}) {
    SCOPED_TRACE(testing::Message() << "angle " << angle << " length " << length);
    gegl_node_set(rig.node, "angle", angle, "length", length, nullptr);
    const Image text = rig.render(inner(rig.node, "split"));
    const Image kept = rig.render(inner(rig.node, "under"));
    const Image out = rig.render();
    int opaque = 0, lost = 0;
    for (int y = 0; y < text.height; ++y)
      for (int x = 0; x < text.width; ++x) {
        ASSERT_GE(kept.alpha(x, y), text.alpha(x, y) - 1e-3f) << x << "," << y;
        if (text.alpha(x, y) > 0.99f) {
          ++opaque;
          lost += out.alpha(x, y) < 0.5f;
        }
      }
    EXPECT_GT(opaque, 500);
    EXPECT_LT(lost, opaque / 50);
  }
}

// The extrusion reaches farther with its length, in the direction of its angle (clockwise from
// pointing right), and stays within the layer.
TEST(SurfacesPixels, Gritglyph2ExtrusionFollowsAngleAndLength) {
  // A bar in the middle of a tall layer, so that the extrusion has room above and below it.
  auto bar = [] {
    return make_buffer(120, 120, [](int x, int y) {
      return x >= 30 && x < 90 && y >= 50 && y < 70 ? Pixel{0.8f, 0.7f, 0.5f, 1} : kClear;
    });
  };
  auto coverage = [](const Image& im, int y0, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < im.width; ++x) sum += im.alpha(x, y);
    return sum;
  };
  auto at = [&](double angle, double length) {
    return look("sx:gritglyph2", bar(), [&](GeglNode* n) {
      gegl_node_set(n, "angle", angle, "length", length, "amountx", 0, "amounty", 0, nullptr);
    });
  };
  const Image none = at(90, 0), down = at(90, 30), longer = at(90, 45), up = at(-90, 30);
  EXPECT_LT(coverage(none, 75, 120), 60);
  EXPECT_GT(coverage(down, 75, 120), 600);
  EXPECT_GT(coverage(longer, 75, 120), coverage(down, 75, 120) + 300);
  EXPECT_LT(coverage(down, 0, 45), 60);
  EXPECT_GT(coverage(up, 0, 45), 600);
  EXPECT_LT(coverage(up, 75, 120), 60);
}

TEST(SurfacesPixels, Gritglyph2BlendAndPercentilesChangeWhatTheyShould) {
  OneThread one;
  const Image plain = look("sx:gritglyph2", text_layer());
  const Image multiply = look("sx:gritglyph2", text_layer(), [](GeglNode* n) { gegl_node_set(n, "blendmode3", 1, nullptr); });
  const Image embossed = look("sx:gritglyph2", text_layer(), [](GeglNode* n) { gegl_node_set(n, "blendmode3", 10, nullptr); });
  EXPECT_GT(visible_difference(plain, multiply), 0.05f);
  EXPECT_GT(visible_difference(plain, embossed), 0.05f);
  // Switching back restores the look.
  Rig rig(text_layer(), "sx:gritglyph2");
  gegl_node_set(rig.node, "blendmode3", 6, nullptr);
  rig.render();
  gegl_node_set(rig.node, "blendmode3", 0, nullptr);
  EXPECT_LT(visible_difference(rig.render(), plain), 1e-5f);
  // A thinner median: less rock.
  const Image thin = look("sx:gritglyph2", text_layer(), [](GeglNode* n) { gegl_node_set(n, "radius", -6, nullptr); });
  EXPECT_LT(thin.alpha_sum(), plain.alpha_sum());
}

// ---------------------------------------------------------------------------------------------
// Glintype

TEST(SurfacesPixels, GlintypeIsOffUntilEnabled) {
  Rig rig(text_layer(), "sx:glintype");
  const Image input = rig.render(rig.source);
  EXPECT_EQ(rig.render().max_difference(input), 0.0f);
  gegl_node_set(rig.node, "enable", TRUE, nullptr);
  const Image once = rig.render();
  EXPECT_GT(visible_difference(once, input), 0.1f);
  // The shine stays on the text's layer: the bare crop cuts the endless sinus back to the layer,
  // the first node upstream without an input; and alpha is the text's.
  const GeglRectangle box = gegl_node_get_bounding_box(rig.node);
  EXPECT_TRUE(gegl_rectangle_equal(&box, &rig.bounds));
  EXPECT_LT(std::fabs(once.alpha_sum() - input.alpha_sum()), input.alpha_sum() * 0.01);
  gegl_node_set(rig.node, "enable", FALSE, nullptr);
  EXPECT_EQ(rig.render().max_difference(input), 0.0f);
  gegl_node_set(rig.node, "enable", TRUE, nullptr);
  EXPECT_LT(rig.render().max_difference(once), 1e-6f);
}

TEST(SurfacesPixels, GlintypeBlendsDifferAndTheHiddenSettingsDoNothing) {
  auto with = [](const std::function<void(GeglNode*)>& more) {
    return look("sx:glintype", text_layer(), [&](GeglNode* n) {
      gegl_node_set(n, "enable", TRUE, nullptr);
      more(n);
    });
  };
  std::vector<Image> blends;
  for (int b = 0; b < 5; ++b) blends.push_back(with([&](GeglNode* n) { gegl_node_set(n, "blendmode", b, nullptr); }));
  for (int a = 0; a < 5; ++a)
    for (int b = a + 1; b < 5; ++b) EXPECT_GT(visible_difference(blends[a], blends[b]), 0.02f) << a << " " << b;
  const Image hidden = with([](GeglNode* n) {
    gegl_node_set(n, "tiling", FALSE, "perturbation", FALSE, "sinusmode", 2, "width", 40, "height", 30, nullptr);
  });
  EXPECT_EQ(hidden.max_difference(blends[4]), 0.0f);
  const Image seeded = with([](GeglNode* n) { gegl_node_set(n, "seed", 99u, nullptr); });
  EXPECT_GT(visible_difference(seeded, blends[4]), 0.02f);
}

// ---------------------------------------------------------------------------------------------
// Lumenrod

TEST(SurfacesPixels, LumenrodBlendsDifferAndSwitchingBackRestores) {
  OneThread one;
  const Image soft = look("sx:lumenrod", text_layer());
  Rig rig(text_layer(), "sx:lumenrod");
  for (int b = 0; b < 9; ++b) {
    if (b == 2) continue;
    gegl_node_set(rig.node, "blendmode", b, nullptr);
    EXPECT_GT(visible_difference(rig.render(), soft), 0.02f) << b;
  }
  gegl_node_set(rig.node, "blendmode", 2, nullptr);
  EXPECT_LT(visible_difference(rig.render(), soft), 1e-5f);
  // The colour reaches only the text's rectangle: the crop takes the endless colour back.
  const Image input = rig.render(rig.source);
  EXPECT_LT(alpha_outside(input, soft), 1e-3);
  const GeglRectangle box = gegl_node_get_bounding_box(rig.node);
  EXPECT_TRUE(gegl_rectangle_equal(&box, &rig.bounds));
}

TEST(SurfacesPixels, LumenrodGlowsAreOffUntilRaised) {
  OneThread one;
  const Image plain = look("sx:lumenrod", text_layer());
  const Image bloom = look("sx:lumenrod", text_layer(), [](GeglNode* n) { gegl_node_set(n, "strength", 40.0, nullptr); });
  const Image glow = look("sx:lumenrod", text_layer(), [](GeglNode* n) { gegl_node_set(n, "brightness", 0.2, nullptr); });
  EXPECT_GT(visible_difference(plain, bloom), 0.02f);
  EXPECT_GT(visible_difference(plain, glow), 0.02f);
  // Without its bloom and soft glow the chain gives the same pixels: both pass the image on.
  Rig rig(text_layer(), "sx:lumenrod");
  GeglNode* hue = gegl_node_get_producer(inner(rig.node, "bloom"), "input", nullptr);
  gegl_node_link(hue, gegl_node_get_output_proxy(rig.node, "output"));
  EXPECT_LT(visible_difference(rig.render(), plain), 2e-3f);
}

// ---------------------------------------------------------------------------------------------
// Frostgore

TEST(SurfacesPixels, FrostgoreIsBloodRedAndIceWhenTurned) {
  const Image blood = look("sx:frostgore", text_layer());
  EXPECT_GT(mean_channel(blood, 0), 2 * mean_channel(blood, 2));
  for (double hue : {180.0, -180.0}) {
    const Image ice = look("sx:frostgore", text_layer(), [&](GeglNode* n) { gegl_node_set(n, "hue", hue, nullptr); });
    EXPECT_GT(mean_channel(ice, 2), 2 * mean_channel(ice, 0)) << hue;
  }
  // Thicker with its median, longer icicles below the text.
  const Image thin = look("sx:frostgore", text_layer(), [](GeglNode* n) { gegl_node_set(n, "radius", 0, nullptr); });
  EXPECT_LT(thin.alpha_sum(), blood.alpha_sum());
  const Image icicles =
      look("sx:frostgore", text_layer(), [](GeglNode* n) { gegl_node_set(n, "icicle3", 100, nullptr); });
  EXPECT_GT(visible_difference(icicles, blood), 0.02f);
}

// ---------------------------------------------------------------------------------------------
// Wobblegum

TEST(SurfacesPixels, WobblegumKeepsItsGooOnTheSubject) {
  const Image empty = look("sx:wobblegum", make_buffer(48, 32, [](int, int) { return kClear; }));
  EXPECT_EQ(empty.alpha_sum(), 0.0);
  // On a layer this small the large tiles are few, and whether they find the small ones is up to
  // the seed: seed 1 puts plenty of goo on this block.
  Rig rig(make_buffer(120, 80, [](int x, int y) {
            return x >= 12 && x < 108 && y >= 12 && y < 68 ? Pixel{0.3f, 0.5f, 0.9f, 1} : kClear;
          }),
          "sx:wobblegum");
  gegl_node_set(rig.node, "seed", 1u, nullptr);
  const Image input = rig.render(rig.source);
  const Image goo = rig.render();
  EXPECT_GT(goo.alpha_sum(), 50.0);
  // The edge median reaches 2 pixels; beyond that nothing leaves the letters.
  for (int y = 0; y < input.height; ++y)
    for (int x = 0; x < input.width; ++x) {
      bool near = false;
      for (int dy = -2; dy <= 2 && !near; ++dy)
        for (int dx = -2; dx <= 2 && !near; ++dx) {
          const int u = x + dx, v = y + dy;
          near = u >= 0 && v >= 0 && u < input.width && v < input.height && input.alpha(u, v) > 0;
        }
      if (!near) {
        ASSERT_EQ(goo.alpha(x, y), 0.0f) << x << "," << y;
      }
    }
  // The goo takes its colour; its opacity doubles it.
  auto weighted = [](const Image& im, int c) {
    double sum = 0, weight = 0;
    for (int y = 0; y < im.height; ++y)
      for (int x = 0; x < im.width; ++x) {
        sum += im.alpha(x, y) * im.at(x, y)[c];
        weight += im.alpha(x, y);
      }
    return sum / weight;
  };
  GeglColor* green = gegl_color_new("#20e040");
  gegl_node_set(rig.node, "coloroverlay", green, nullptr);
  g_object_unref(green);
  const Image greened = rig.render();
  EXPECT_GT(weighted(greened, 1), weighted(goo, 1) + 0.2);
  EXPECT_GT(weighted(goo, 0), weighted(goo, 1) + 0.2);
  gegl_node_set(rig.node, "opacity", 1.0, nullptr);
  EXPECT_NEAR(rig.render().alpha_sum() * 2, greened.alpha_sum(), greened.alpha_sum() * 0.02);
}

// ---------------------------------------------------------------------------------------------
// Magmacrag

TEST(SurfacesPixels, MagmacragModesAndLavaPresetsEachLookTheirOwn) {
  Rig rig(shapes(), "sx:magmacrag");
  const Image lava = rig.render();
  std::vector<Image> looks;
  for (int type = 0; type < 3; ++type) {
    gegl_node_set(rig.node, "rocktype", type, nullptr);
    looks.push_back(rig.render());
  }
  EXPECT_LT(visible_difference(looks[2], lava), 1e-5f);  // back to the default
  EXPECT_GT(visible_difference(looks[0], looks[1]), 0.05f);
  EXPECT_GT(visible_difference(looks[1], looks[2]), 0.05f);
  // Each preset's wave seed gives other lava; the stone is the same.
  std::vector<Image> presets;
  for (int k = 0; k < 12; ++k) {
    gegl_node_set(rig.node, "lavapreset", k, nullptr);
    presets.push_back(rig.render());
  }
  for (int k = 1; k < 12; ++k) EXPECT_GT(visible_difference(presets[0], presets[k]), 0.02f) << k;
  gegl_node_set(rig.node, "lavapreset", 0, nullptr);
  EXPECT_LT(visible_difference(rig.render(), lava), 1e-5f);
  // In the stone modes the preset changes nothing.
  gegl_node_set(rig.node, "rocktype", 1, "lavapreset", 5, nullptr);
  EXPECT_LT(visible_difference(rig.render(), looks[1]), 1e-6f);
}

TEST(SurfacesPixels, MagmacragSettingsReachTheStone) {
  auto with = [](const std::function<void(GeglNode*)>& s) { return look("sx:magmacrag", shapes(), s); };
  const Image chipped = with([](GeglNode* n) { gegl_node_set(n, "rocktype", 0, nullptr); });
  const Image grey = with([](GeglNode* n) {
    GeglColor* c = gegl_color_new("#a0a0a0");
    gegl_node_set(n, "rocktype", 0, "colorrock", c, nullptr);
    g_object_unref(c);
  });
  EXPECT_GT(mean_channel(chipped, 0), mean_channel(chipped, 2) + 0.1);
  EXPECT_NEAR(mean_channel(grey, 0), mean_channel(grey, 2), 0.05);
  // Hidden in the volcanic modes, the colour still reaches the stone.
  const Image volcanic = with([](GeglNode* n) { gegl_node_set(n, "rocktype", 1, nullptr); });
  const Image volcanic_grey = with([](GeglNode* n) {
    GeglColor* c = gegl_color_new("#a0a0a0");
    gegl_node_set(n, "rocktype", 1, "colorrock", c, nullptr);
    g_object_unref(c);
  });
  EXPECT_GT(visible_difference(volcanic, volcanic_grey), 0.01f);
  // Thicker with its size control; the lava stronger with its intensity.
  const Image thick = with([](GeglNode* n) { gegl_node_set(n, "rocktype", 0, "sizecontrol", 6, nullptr); });
  EXPECT_GT(thick.alpha_sum(), chipped.alpha_sum());
  const Image lava = with({});
  const Image intense = with([](GeglNode* n) { gegl_node_set(n, "lavaintensity", 1.0, nullptr); });
  EXPECT_GT(visible_difference(lava, intense), 0.02f);
}

// ---------------------------------------------------------------------------------------------
// Huestreak

namespace {

// A 10 × 10 white square at (10, 15) on a 100 × 40 layer.
GeglBuffer* small_square() {
  return make_buffer(100, 40, [](int x, int y) {
    return x >= 10 && x < 20 && y >= 15 && y < 25 ? Pixel{1, 1, 1, 1} : kClear;
  });
}

// The colour nearest to the pixel among the five trail colours, or -1 for none.
int trail_colour(const float* p) {
  if (p[3] < 0.5f) return -1;
  const float colours[5][3] = {{0.98f, 0, 0}, {0.98f, 0.21f, 0}, {1, 1, 0}, {0, 0.98f, 0}, {0, 0.98f, 1}};
  int best = -1;
  float best_d = 0.1f;
  for (int k = 0; k < 5; ++k) {
    float d = 0;
    for (int c = 0; c < 3; ++c) d += std::fabs(p[c] - colours[k][c]);
    if (d < best_d) best = k, best_d = d;
  }
  return best;
}

}  // namespace

// The copies land at one to five times the offset behind the text, nearest red, farthest cyan;
// the text stays on top unchanged.
TEST(SurfacesPixels, HuestreakTrailsSitBehindTheTextAtTheirOffsets) {
  Rig rig(small_square(), "sx:huestreak");
  gegl_node_set(rig.node, "x", 10.0, "y", 0.0, nullptr);
  const Image out = rig.render();
  const Image input = rig.render(rig.source);
  for (int y = 15; y < 25; ++y)
    for (int x = 10; x < 20; ++x) ASSERT_EQ(std::vector<float>(out.at(x, y), out.at(x, y) + 4),
                                            std::vector<float>(input.at(x, y), input.at(x, y) + 4));
  for (int k = 0; k < 5; ++k) EXPECT_EQ(trail_colour(out.at(25 + 10 * k, 20)), k) << "copy " << k + 1;
  EXPECT_LT(out.alpha(75, 20), 0.01f);  // no sixth copy
  EXPECT_LT(out.alpha(25, 10), 0.01f);  // nothing beside the trail
  // Each bare crop cuts the growing trail back to the layer.
  const GeglRectangle box = gegl_node_get_bounding_box(rig.node);
  EXPECT_TRUE(gegl_rectangle_equal(&box, &rig.bounds));

  // With yellow hidden, green and cyan each move one step nearer.
  gegl_node_set(rig.node, "opacity3", 0.0, nullptr);
  const Image hidden = rig.render();
  const int expected[] = {0, 1, 3, 4};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(trail_colour(hidden.at(25 + 10 * k, 20)), expected[k]) << "copy " << k + 1;
  EXPECT_LT(hidden.alpha(65, 20), 0.01f);

  // With every opacity at 0 only the cleaned copy of the input lies behind it.
  for (const char* o : {"opacity", "opacity2", "opacity4", "opacity5"}) gegl_node_set(rig.node, o, 0.0, nullptr);
  EXPECT_LT(alpha_outside(input, rig.render()), 1e-3);
}

// Without an offset the copies lie under the text: outside it only what the cleaning median fills
// into narrow notches shows, and with the median off nothing does, until the copies are grown.
TEST(SurfacesPixels, HuestreakWithoutOffsetShowsOnlyWhatItGrows) {
  Rig rig(text_layer(), "sx:huestreak");
  gegl_node_set(rig.node, "x", 0.0, "y", 0.0, "radius", 0, nullptr);
  const Image input = rig.render(rig.source);
  EXPECT_EQ(alpha_outside(input, rig.render()), 0.0);
  gegl_node_set(rig.node, "gradius", 3.0, nullptr);
  const Image grown = rig.render();
  EXPECT_GT(alpha_outside(input, grown), 300.0);
  // Five strokes, one around the other: the outermost is cyan.
  int cyan = 0;
  for (int y = 0; y < grown.height; ++y)
    for (int x = 0; x < grown.width; ++x) cyan += input.alpha(x, y) == 0 && trail_colour(grown.at(x, y)) == 4;
  EXPECT_GT(cyan, 100);
}
