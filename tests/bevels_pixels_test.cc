// What the bevel family's filters draw: where the light falls, what each choice changes and
// what it leaves alone, and that no setting a caller can make breaks the render.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// GEGL's noise reduction, its box blur and its soft glow come out slightly differently depending
// on how GEGL splits their work between threads, and with several threads it splits the work
// anew at every render. The comparisons here are exact, so they render with one thread; one test
// compares thread counts.
class OneThread : public testing::Environment {
  void SetUp() override { g_object_set(gegl_config(), "threads", 1, nullptr); }
};
testing::Environment* const one_thread = testing::AddGlobalTestEnvironment(new OneThread);

const char* const kFilters[] = {"sx:crispcut",    "sx:torusline",  "sx:brasscrest",
                                "sx:mirrorplate", "sx:bubbleskin", "sx:lustrekit"};

// A light grey square, large enough for a bevel on every side.
GeglBuffer* square() {
  return make_buffer(80, 80, [](int x, int y) -> Pixel {
    if (x >= 20 && x < 60 && y >= 20 && y < 60) return {0.8f, 0.8f, 0.8f, 1};
    return {0, 0, 0, 0};
  });
}

// Mean grey of the opaque pixels in a rectangle.
double brightness(const Image& im, int x0, int y0, int x1, int y1) {
  double sum = 0;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (const float* p = im.at(x, y); p[3] > 0.5f) {
        sum += (p[0] + p[1] + p[2]) / 3;
        ++n;
      }
  return n ? sum / n : 0;
}

// The mean of one colour channel, weighted by alpha.
double channel(const Image& im, int c) {
  double sum = 0, weight = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      sum += im.at(x, y)[c] * im.alpha(x, y);
      weight += im.alpha(x, y);
    }
  return weight > 0 ? sum / weight : 0;
}

void set_colour(GeglNode* node, const char* name, const char* colour) {
  GeglColor* c = gegl_color_new(colour);
  gegl_node_set(node, name, c, nullptr);
  g_object_unref(c);
}

// A picture file: red on the left half, green on the right.
std::string picture_file() {
  const std::string path = temp_path("bevels-picture.png");
  GeglBuffer* buffer = make_buffer(160, 80, [](int x, int) -> Pixel { return x < 80 ? Pixel{1, 0, 0, 1} : Pixel{0, 1, 0, 1}; });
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
// Light and choices

TEST(BevelPixels, TheLitSideTurnsWithTheAzimuth) {
  const struct {
    const char* op;
    double side, top;  // light mostly from the right, and from above
  } cases[] = {{"sx:crispcut", 20, 90}, {"sx:torusline", 20, 90}, {"sx:mirrorplate", 30, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    Rig rig(square(), c.op);
    if (std::string(c.op) == "sx:crispcut") gegl_node_set(rig.node, "bevelcolorpolicy", TRUE, nullptr);
    auto across = [](const Image& im) { return brightness(im, 54, 22, 59, 58) - brightness(im, 21, 22, 26, 58); };
    auto down = [](const Image& im) { return brightness(im, 22, 21, 58, 26) - brightness(im, 22, 54, 58, 59); };
    gegl_node_set(rig.node, "azimuth", c.side, nullptr);
    const Image side = rig.render();
    gegl_node_set(rig.node, "azimuth", c.top, nullptr);
    const Image top = rig.render();
    EXPECT_GT(std::fabs(across(side)), std::fabs(across(top)) + 0.1);
    EXPECT_GT(std::fabs(down(top)), std::fabs(down(side)) + 0.05);
  }
  // Mirrorplate's light goes all the way round: from below, the top edge is the dark one.
  Rig rig(square(), "sx:mirrorplate");
  gegl_node_set(rig.node, "azimuth", 90.0, nullptr);
  const Image above = rig.render();
  gegl_node_set(rig.node, "azimuth", 270.0, nullptr);
  const Image below = rig.render();
  EXPECT_GT(brightness(above, 22, 21, 58, 26), brightness(above, 22, 54, 58, 59) + 0.3);
  EXPECT_LT(brightness(below, 22, 21, 58, 26), brightness(below, 22, 54, 58, 59) - 0.3);
}

// Every value of every list and every switch changes the picture, and going back gives the very
// same pixels as a node that never left the defaults. The panel switches change nothing.
TEST(BevelPixels, EachChoiceChangesTheLookAndSwitchingBackRestoresIt) {
  const struct {
    const char* op;
    const char* property;
    std::vector<int> values;
    int fallback;
  } cases[] = {
      {"sx:crispcut", "blendmode", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0},
      {"sx:crispcut", "bevelcolorpolicy", {1}, 0},
      {"sx:crispcut", "metric", {0, 1}, 2},
      {"sx:crispcut", "shape", {0, 2}, 1},
      {"sx:torusline", "rings", {0, 1, 2}, 3},
      {"sx:torusline", "blendrings", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
      {"sx:torusline", "blendbevel", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
      {"sx:torusline", "ringshape", {0, 2}, 1},
      {"sx:torusline", "colormode", {1}, 0},
      {"sx:brasscrest", "blendmode", {1, 2, 3, 4}, 0},
      {"sx:bubbleskin", "wildcolor", {1}, 0},
      {"sx:bubbleskin", "bubblestatus", {0}, 1},
      {"sx:lustrekit", "blendmode", {0, 1, 2, 3, 4, 5, 6, 8, 9, 10}, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.property);
    Rig fresh(text_layer(), c.op);
    const Image reference = fresh.render();
    Rig rig(text_layer(), c.op);
    for (int v : c.values) {
      set_number(rig.node, c.property, v);
      EXPECT_GT(rig.render().max_difference(reference), 1e-3f) << v;
    }
    set_number(rig.node, c.property, c.fallback);
    EXPECT_EQ(rig.render().max_difference(reference), 0.0f) << "back";
  }
  for (const auto& [op, property] : {std::pair{"sx:mirrorplate", "guichange"}, {"sx:lustrekit", "guichange"},
                                     {"sx:brasscrest", "advanced_options"}}) {
    Rig rig(text_layer(), op);
    const Image before = rig.render();
    set_number(rig.node, property, 1);
    EXPECT_EQ(rig.render().max_difference(before), 0.0f) << op;
  }
}

TEST(CrispcutPixels, ColourPriorityPaintsTheChosenColourElseTheLayersOwn) {
  Rig rig(text_layer("Sx", 160, 80, 56, "#2060d0"), "sx:crispcut");
  const Image own = rig.render();
  EXPECT_GT(channel(own, 2), channel(own, 0) + 0.1);  // the blue text stays blue
  gegl_node_set(rig.node, "bevelcolorpolicy", TRUE, nullptr);
  set_colour(rig.node, "color", "#ff3020");
  const Image red = rig.render();
  EXPECT_GT(channel(red, 0), channel(red, 2) + 0.2);
  set_colour(rig.node, "color", "#20ff30");
  const Image green = rig.render();
  EXPECT_GT(channel(green, 1), channel(green, 0) + 0.2);
  // The colour acts only in colour priority mode.
  gegl_node_set(rig.node, "bevelcolorpolicy", FALSE, nullptr);
  EXPECT_EQ(rig.render().max_difference(own), 0.0f);
}

// Transparent pixels away from the shapes stay transparent: these filters grow a shape by a
// few pixels at most (the bevel's size, the edge smoothing), Bubbleskin by its inflation.
TEST(BevelPixels, TransparencyFarFromTheShapesStaysTransparent) {
  for (const char* op : kFilters) {
    Rig rig(text_layer(), op);
    const Image in = rig.render(rig.source), out = rig.render();
    if (std::string(op) == "sx:bubbleskin") {
      EXPECT_GT(alpha_beyond(in, out, 5), 0.5f) << op;  // inflated
      EXPECT_EQ(alpha_beyond(in, out, 40), 0.0f) << op;
    } else {
      EXPECT_EQ(alpha_beyond(in, out, 5), 0.0f) << op;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Torusline

TEST(ToruslinePixels, EachRingCountDrawsItsOwnRingsAndTheBottomBevelFillsTheGaps) {
  Rig rig(square(), "sx:torusline");
  std::vector<Image> rings;
  for (int n = 0; n < 4; ++n) {
    gegl_node_set(rig.node, "rings", n, nullptr);
    rings.push_back(rig.render());
  }
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_GT(rings[a].max_difference(rings[b]), 0.05f) << a + 1 << " and " << b + 1;
  gegl_node_set(rig.node, "bottombevelopacity", 0.0, nullptr);
  const Image gaps = rig.render();
  EXPECT_LT(gaps.alpha_sum(), rings[3].alpha_sum() * 0.95);
  EXPECT_GT(gaps.alpha_sum(), 0);
  // Recolouring paints the bevel in the chosen colour.
  gegl_node_set(rig.node, "bottombevelopacity", 1.0, "colormode", TRUE, nullptr);
  set_colour(rig.node, "color", "#ff2000");
  const Image red = rig.render();
  EXPECT_GT(channel(red, 0), channel(red, 2) + 0.2);
}

// ---------------------------------------------------------------------------------------------
// Brasscrest

// Each of the five Crispcut children renders its own bevel, the one a Crispcut made with the
// same settings renders: not a pass-through, and no two alike.
TEST(BrasscrestPixels, EveryBevelChildRendersItsOwnCrispcutBevel) {
  Rig rig(text_layer(), "sx:brasscrest");
  const Image in = rig.render(rig.source);
  const int blends[] = {0, 2, 3, 4, 8};
  std::vector<Image> bevels;
  for (int i = 0; i < 5; ++i) {
    const std::string name = "bevel" + std::to_string(i);
    SCOPED_TRACE(name);
    gegl_node_set(rig.node, "blendmode", i, nullptr);  // links this child
    const Image child = rig.render(inner(rig.node, name.c_str()));
    EXPECT_GT(child.max_difference(in), 0.2f);
    Rig alone(text_layer(), "sx:crispcut");
    GeglColor* pink = gegl_color_new("#fc72fd");
    gegl_node_set(alone.node, "bevelcolorpolicy", TRUE, "color", pink, "bevelcontrol", 1.0, "blendmode", blends[i],
                  "elevation", 35.0, "depth", 24, nullptr);
    g_object_unref(pink);
    EXPECT_EQ(child.max_difference(alone.render()), 0.0f);
    for (const Image& other : bevels) EXPECT_GT(child.max_difference(other), 1e-3f);
    bevels.push_back(child);
  }
}

TEST(BrasscrestPixels, GoldAndSilver) {
  Rig rig(text_layer(), "sx:brasscrest");
  const Image gold = rig.render();
  EXPECT_GT(channel(gold, 0), channel(gold, 2) * 1.2);
  gegl_node_set(rig.node, "opacitycolor", 0.0, nullptr);
  const Image silver = rig.render();
  EXPECT_LT(std::fabs(channel(silver, 0) - channel(silver, 2)), 0.25 * (channel(gold, 0) - channel(gold, 2)));
  EXPECT_NEAR(silver.alpha_sum(), gold.alpha_sum(), 1e-3 * gold.alpha_sum());
}

TEST(BrasscrestPixels, TheSeedChangesOnlyTheGrain) {
  Rig rig(text_layer(), "sx:brasscrest");
  const Image first = rig.render();
  gegl_node_set(rig.node, "seed", 4242u, nullptr);
  const Image other = rig.render();
  float worst = 0;
  for (size_t i = 0; i < first.data.size(); ++i) worst = std::max(worst, std::fabs(first.data[i] - other.data[i]));
  EXPECT_GT(worst, 1e-3f);   // a different grain
  EXPECT_LT(worst, 0.5f);    // but only a faint one
  for (int y = 0; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x) ASSERT_EQ(first.alpha(x, y), other.alpha(x, y));
  // Without grain the seed has next to nothing to change: babl keeps the colour of the grain's
  // transparent pixels, and a trace of it (1/65536) reaches the metal, which may tip an 8-bit step.
  gegl_node_set(rig.node, "opacitynoise", 0.0, nullptr);
  const Image plain = rig.render();
  gegl_node_set(rig.node, "seed", 7u, nullptr);
  EXPECT_LE(visible_difference(rig.render(), plain), 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Mirrorplate, Bubbleskin, Lustrekit

// Created by name with nothing set, as the relief presets do, each is a complete look; the
// colour of the text under Mirrorplate and Lustrekit does not matter.
TEST(BevelPixels, MirrorplateAndLustrekitStartFromTheirOwnColour) {
  for (const char* op : {"sx:mirrorplate", "sx:lustrekit"}) {
    Rig blue(text_layer("Sx", 160, 80, 56, "#2060d0"), op);
    Rig red(text_layer("Sx", 160, 80, 56, "#e02010"), op);
    const Image a = blue.render(), b = red.render();
    EXPECT_GT(a.alpha_sum(), 0) << op;
    EXPECT_EQ(a.max_difference(b), 0.0f) << op;
  }
  Rig metal(text_layer(), "sx:mirrorplate");
  const Image m = metal.render();
  EXPECT_GT(m.covered(), metal.render(metal.source).covered() * 0.9);
  EXPECT_LT(std::fabs(channel(m, 0) - channel(m, 2)), 0.1);  // silver, not the tint it starts from
}

TEST(BubbleskinPixels, SwitchedOffItPassesTheLayerThroughUntouched) {
  Rig rig(text_layer(), "sx:bubbleskin");
  gegl_node_set(rig.node, "bubblestatus", FALSE, "gaus", 11.0, "hue", 90.0, "wildcolor", TRUE, nullptr);
  EXPECT_EQ(rig.render().max_difference(rig.render(rig.source)), 0.0f);
}

TEST(BubbleskinPixels, WildColourTakesTheHslColourInsteadOfHueAndLightness) {
  Rig rig(text_layer(), "sx:bubbleskin");
  const Image pink = rig.render();
  gegl_node_set(rig.node, "hue", 120.0, nullptr);
  EXPECT_GT(rig.render().max_difference(pink), 0.05f);
  gegl_node_set(rig.node, "wildcolor", TRUE, nullptr);
  const Image wild = rig.render();
  gegl_node_set(rig.node, "hue", -60.0, "lightness", 10.0, nullptr);
  EXPECT_EQ(rig.render().max_difference(wild), 0.0f);
  set_colour(rig.node, "hslcolor", "#30a0ff");
  const Image blue = rig.render();
  EXPECT_GT(channel(blue, 2), channel(blue, 0) + 0.2);
  // More inflation, a bigger balloon.
  gegl_node_set(rig.node, "gaus", 2.0, nullptr);
  const double small = rig.render().alpha_sum();
  gegl_node_set(rig.node, "gaus", 10.0, nullptr);
  EXPECT_GT(rig.render().alpha_sum(), small * 1.2);
}

// Lustrekit's darkening string multiplies the alpha by 6.5; held at 1 after it, the faint stages
// further down stay faint and the surface keeps its shading instead of turning white. Mirrorplate's
// hyper opacity strengthens the soft edges without leaving alpha above 1.
TEST(BevelPixels, StrengthenedAlphaStopsAtFullyOpaque) {
  Rig lustre(text_layer("Sx", 240, 120, 96), "sx:lustrekit");
  for (const char* n : {"darken_clamp", "tint_blend", "edge_blend", "soften_string"}) {
    const Image stage = lustre.render(inner(lustre.node, n));
    for (std::size_t i = 3; i < stage.data.size(); i += 4) ASSERT_LE(stage.data[i], 1.0f) << n;
  }
  const Image surface = lustre.render();
  double grey = 0, weight = 0;
  for (int y = 0; y < surface.height; ++y)
    for (int x = 0; x < surface.width; ++x)
      if (surface.alpha(x, y) > 0.5f) {
        grey += surface.at(x, y)[0] + surface.at(x, y)[1] + surface.at(x, y)[2];
        weight += 3;
      }
  ASSERT_GT(weight, 0);
  EXPECT_LT(grey / weight, 0.8);  // shaded, not a white cut-out
  // Without the edge outline, the difference is only a faint one.
  gegl_node_set(lustre.node, "sobelopacity", 0.0, nullptr);
  EXPECT_LT(visible_difference(lustre.render(), surface), 0.5f);

  Rig metal(text_layer(), "sx:mirrorplate");
  const Image plain = metal.render();
  gegl_node_set(metal.node, "opacity", 3.0, nullptr);
  const Image hyper = metal.render();
  float most = 0;
  for (int y = 0; y < hyper.height; ++y)
    for (int x = 0; x < hyper.width; ++x) {
      most = std::max(most, hyper.alpha(x, y));
      ASSERT_GE(hyper.alpha(x, y), plain.alpha(x, y));
    }
  EXPECT_LE(most, 1.0f);
  EXPECT_GT(hyper.alpha_sum(), plain.alpha_sum() * 1.02);
}

TEST(LustrekitPixels, TheEdgeOutlineAndTheWideningAct) {
  Rig rig(text_layer("Sx", 240, 120, 96), "sx:lustrekit");
  const Image plain = rig.render();
  gegl_node_set(rig.node, "sobelopacity", 0.0, nullptr);
  EXPECT_GT(rig.render().max_difference(plain), 1e-3f);
  // At radius 0 the widening median leaves the whitened text as it is (but for 8-bit rounding).
  gegl_node_set(rig.node, "radius", 0, nullptr);
  EXPECT_LE(visible_difference(rig.render(inner(rig.node, "widen")), rig.render(inner(rig.node, "whiten"))), 1.0f / 255);
}

// ---------------------------------------------------------------------------------------------
// Robustness

// Every double at the ends of its range and beyond (which GLib refuses), and NaN and the
// infinities (refused too): nothing crashes and no pixel is non-finite.
TEST(BevelPixels, ExtremeAndNonFiniteValuesNeverBreakTheRender) {
  for (const char* op : kFilters) {
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op, &n);
    Rig rig(shapes(), op);
    for (guint i = 0; i < n; ++i) {
      if (!G_IS_PARAM_SPEC_DOUBLE(specs[i]) && !G_IS_PARAM_SPEC_INT(specs[i])) continue;
      const char* name = specs[i]->name;
      const double lo = G_IS_PARAM_SPEC_DOUBLE(specs[i]) ? G_PARAM_SPEC_DOUBLE(specs[i])->minimum
                                                         : G_PARAM_SPEC_INT(specs[i])->minimum;
      const double hi = G_IS_PARAM_SPEC_DOUBLE(specs[i]) ? G_PARAM_SPEC_DOUBLE(specs[i])->maximum
                                                         : G_PARAM_SPEC_INT(specs[i])->maximum;
      GValue old = G_VALUE_INIT;
      g_value_init(&old, specs[i]->value_type);
      gegl_node_get_property(rig.node, name, &old);
      for (double v : {lo, hi}) {
        SCOPED_TRACE(std::string(op) + " " + name + "=" + std::to_string(v));
        LogCapture log;
        set_number(rig.node, name, v);
        expect_finite(rig.render(), "an extreme value");
        for (const std::string& m : log.messages()) ADD_FAILURE() << m;
      }
      if (G_IS_PARAM_SPEC_DOUBLE(specs[i])) {
        SCOPED_TRACE(std::string(op) + " " + name + " not finite");
        {
          LogCapture refused;
          for (double v : {double(NAN), double(INFINITY), -double(INFINITY)}) gegl_node_set(rig.node, name, v, nullptr);
        }
        expect_finite(rig.render(), "a refused value");
      }
      gegl_node_set_property(rig.node, name, &old);
      g_value_unset(&old);
    }
    g_free(specs);
  }
}

// A redirect holds an out-of-range value at the inner operation's end of its range.
TEST(BevelPixels, SliderPartsPastTheInnerRangeChangeNothing) {
  Rig lustre(text_layer(), "sx:lustrekit");
  gegl_node_set(lustre.node, "solar3", 20.0, nullptr);
  const Image at20 = lustre.render();
  gegl_node_set(lustre.node, "solar3", 30.0, nullptr);
  EXPECT_EQ(lustre.render().max_difference(at20), 0.0f);

  Rig crisp(text_layer(), "sx:crispcut");
  gegl_node_set(crisp.node, "transvalue", 1.0, nullptr);
  const Image at1 = crisp.render();
  for (double v : {5.0, 1e300}) {
    gegl_node_set(crisp.node, "transvalue", v, nullptr);
    EXPECT_EQ(crisp.render().max_difference(at1), 0.0f) << v;
  }
  gegl_node_set(crisp.node, "transvalue", 0.0, nullptr);
  const Image at0 = crisp.render();
  gegl_node_set(crisp.node, "transvalue", -4.0, nullptr);
  EXPECT_EQ(crisp.render().max_difference(at0), 0.0f);
  expect_finite(at0, "transvalue 0");
}

// A caller may clear a colour or fill it with NaN; the inner nodes then draw with the default.
TEST(BevelPixels, ColoursSetToNothingOrNonFiniteStillRender) {
  const struct {
    const char* op;
    const char* colour;
    const char* uses_it;  // the switch that puts the colour to use, or nullptr
  } cases[] = {{"sx:crispcut", "color", "bevelcolorpolicy"}, {"sx:torusline", "color", "colormode"},
               {"sx:brasscrest", "color", nullptr},          {"sx:bubbleskin", "hslcolor", "wildcolor"},
               {"sx:lustrekit", "color", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    Rig rig(shapes(), c.op);
    if (c.uses_it) set_number(rig.node, c.uses_it, 1);
    const Image fallback = rig.render();
    GeglColor* broken = gegl_color_new(nullptr);
    gegl_color_set_rgba(broken, NAN, INFINITY, 0.5, NAN);
    for (GeglColor* colour : {static_cast<GeglColor*>(nullptr), broken}) {
      LogCapture quiet;
      gegl_node_set(rig.node, c.colour, colour, nullptr);
      const Image out = rig.render();
      expect_finite(out, "a broken colour");
      EXPECT_EQ(out.max_difference(fallback), 0.0f);
    }
    g_object_unref(broken);
  }
}

// 1 and 4 threads draw the same pixels (Crispcut's edge smoothing to float precision). GEGL's own
// noise reduction and box blur do not: near the edges of the pieces GEGL splits their work into
// they come out differently, so where they act (Mirrorplate's and Bubbleskin's smoothing,
// Brasscrest's grain, Lustrekit's smoothing and blurred tint) a small share of the pixels take
// slightly other colours; the alpha never changes.
TEST(BevelPixels, OneAndFourThreadsDrawTheSamePixels) {
  const struct {
    const char* op;
    const char* setting;  // a setting that takes the grain out of the picture, or nullptr
    double value;
    bool exact;
  } cases[] = {{"sx:crispcut", nullptr, 0, true},          {"sx:torusline", nullptr, 0, true},
               {"sx:brasscrest", "opacitynoise", 0, true}, {"sx:brasscrest", nullptr, 0, false},
               {"sx:mirrorplate", nullptr, 0, false},      {"sx:bubbleskin", nullptr, 0, false},
               {"sx:lustrekit", nullptr, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + (c.setting ? std::string(" ") + c.setting : ""));
    auto render_with = [&](int threads) {
      g_object_set(gegl_config(), "threads", threads, nullptr);
      Rig rig(text_layer("Sx", 320, 160, 112), c.op);
      if (c.setting) set_number(rig.node, c.setting, c.value);
      return rig.render();
    };
    const Image one = render_with(1), four = render_with(4);
    if (c.exact) {
      EXPECT_LE(one.max_difference(four), 1e-6f);
      continue;
    }
    int differ = 0;
    for (int y = 0; y < one.height; ++y)
      for (int x = 0; x < one.width; ++x) {
        ASSERT_EQ(one.alpha(x, y), four.alpha(x, y));
        for (int k = 0; k < 3; ++k)
          if (one.alpha(x, y) > 0 && one.at(x, y)[k] != four.at(x, y)[k]) {
            ++differ;
            break;
          }
      }
    EXPECT_LT(differ, one.width * one.height / 10);
  }
  g_object_set(gegl_config(), "threads", 1, nullptr);
}

TEST(BevelPixels, ImageFilesThatCannotBeReadLeaveTheLook) {
  const std::string picture = picture_file();
  const std::pair<const char*, const char*> files[] = {
      {"sx:crispcut", "src"}, {"sx:torusline", "imageupload"}, {"sx:bubbleskin", "src"}};
  for (const auto& [op, name] : files) {
    SCOPED_TRACE(op);
    Rig rig(text_layer(), op);
    const Image plain = rig.render();
    gegl_node_set(rig.node, name, picture.c_str(), nullptr);
    const Image pictured = rig.render();
    EXPECT_GT(pictured.max_difference(plain), 0.1f);
    LogCapture quiet;  // GEGL reports the files it cannot read
    for (const char* bad : {"/nowhere/missing.png", ""}) {
      gegl_node_set(rig.node, name, bad, nullptr);
      expect_finite(rig.render(), bad);
    }
    gegl_node_set(rig.node, name, nullptr, nullptr);
    expect_finite(rig.render(), "no path");
  }
  g_remove(picture.c_str());
}
