// Aureole: its interface, the seven mode chains and their re-wiring, and what the glow looks like.
#include "harness/harness.h"
#include "harness/interface.h"

#include <gegl-plugin.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// Checks the operation from outside and inside. Keys, properties and enums are compared with
// tables. The tests after that build a Rig, change properties on its node, and look either at the
// inner graph, through inner, inner_count and trace, or at rendered pixels. Constructing the Rig
// comes before any use of set_mode, which needs the enum type to be registered. Properties stay
// set on a Rig until changed again, so the order of calls within a test matters.
constexpr const char* kOp = "sx:aureole";

// The seven modes, by nick, in enum order.
const char* const kModes[] = {"default", "invert", "defaultimage", "invertimage", "feb2024", "grainy", "beveled"};

// Turns a nick into the enum number that gegl_node_set takes. The type is found by name, which
// works only once the operation has registered it, so a node must exist first. The nick must
// belong to the enum, because the lookup result is dereferenced directly.
void set_mode(GeglNode* node, const char* nick) {
  // The reference keeps the class, and the value table that the lookup points into, alive until
  // the number has been read.
  auto* klass = static_cast<GEnumClass*>(g_type_class_ref(g_type_from_name("aureolelist")));
  gegl_node_set(node, "mode", g_enum_get_value_by_nick(klass, nick)->value, nullptr);
  g_type_class_unref(klass);
}

// A solid square large enough that the glow fades out before its centre.
GeglBuffer* square() {
  // The opaque part covers 10 to 69 on both axes, with a transparent margin of 10 pixels on each
  // side. So (11, 40) lies in the second column inside the left edge and (40, 40) is about 30
  // pixels from every edge.
  return make_buffer(80, 80, [](int x, int y) -> Pixel {
    if (x >= 10 && x < 70 && y >= 10 && y < 70) return {0.2f, 0.3f, 0.8f, 1.0f};
    return {0, 0, 0, 0};
  });
}

// A small picture file: red under the sample text's "S", green under its "x"; made wider and
// taller on request, the rest in blue.
std::string picture_file(int width = 160, int height = 80) {
  // Only the width goes into the name. Pictures of different widths can exist side by side, while
  // a second one of the same width replaces the first. The caller deletes the file.
  const std::string path = temp_path(("aureole-picture-" + std::to_string(width) + ".png").c_str());
  GeglBuffer* buffer = make_buffer(width, height, [](int x, int y) -> Pixel {
    // The blue starts where the default 160 by 80 picture ends, so a larger file has the same
    // pixels in that area and differs only outside it.
    if (x >= 160 || y >= 80) return Pixel{0, 0, 1, 1};
    return x < 48 ? Pixel{1, 0, 0, 1} : Pixel{0, 1, 0, 1};
  });
  GeglNode* graph = gegl_node_new();
  GeglNode* src = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
  GeglNode* save = gegl_node_new_child(graph, "operation", "gegl:png-save", "path", path.c_str(), nullptr);
  gegl_node_link(src, save);
  // The save node is a sink: nothing is written until it is processed, so this must come before
  // the graph is released.
  gegl_node_process(save);
  // Releasing the graph also frees its child nodes. The buffer has its own reference from
  // make_buffer and is released separately.
  g_object_unref(graph);
  g_object_unref(buffer);
  return path;
}

}  // namespace

TEST(Aureole, Keys) {
  // The menu label repeats the title with three dots added, and the description ends in two
  // spaces, which belong to the expected text.
  expect_keys(kOp, {
                       {"name", "sx:aureole"},
                       {"title", "Aureole (to blend)"},
                       {"description",
                        "GEGL does an aureole effect. For this filter to work you need to use the 'Normal' or "
                        "other blending options. Or a duplicate layer on top.  "},
                       {"gimp:menu-path", "<Image>/Filters/Text Styling"},
                       {"gimp:menu-label", "Aureole (to blend)..."},
                       {"categories", nullptr},
                   });
}

// Pins names, defaults, ranges and dialog texts, including the exact spacing inside the "visible"
// expressions. Those expressions say which modes show a setting;
// SettingsActOnlyInTheModesThatShowThem repeats them as lists of modes and must change together
// with them.
TEST(Aureole, PropertiesAndEnums) {
  // Both median settings use this text, but the one for fixoutline has an extra apostrophe at the
  // end, hence the second string.
  const char* fix_blurb =
      "Due to a bug I can't solve, not all pixels will be effected by aureole. Median blur solves that problem.";
  // Held in a named variable so that the pointer taken with c_str() stays valid for as long as
  // rows is in use.
  const std::string fix_blurb_quote = std::string(fix_blurb) + "'";
  const std::vector<PropertyRow> rows = {
      {.name = "mode", .kind = 'e', .fallback = "default", .label = "Mode:",
       .blurb = "Change the default mode of Aureole to an alternative mode where aureole inverts transparency and "
                "or allows image file uploads over it.",
       .enum_type = "aureolelist"},
      {.name = "bevelblendmode", .kind = 'e', .fallback = "hardlight", .label = "Emboss blend mode:",
       .keys = {{"visible", "mode {beveled  }"}}, .enum_type = "GeglBlendModeTypeau0"},
      {.name = "grow_shape", .kind = 'e', .fallback = "circleau", .label = "Grow shape",
       .blurb = "The shape to expand or contract the shadow in", .enum_type = "GeglDropshadowGrowShapeau"},
      {.name = "x", .kind = 'd', .fallback = "0", .label = "X", .blurb = "Horizontal shadow offset", .min = -20,
       .max = 20, .ui_min = -20, .ui_max = 20, .small = 1, .big = 2, .keys = {{"axis", "x"}}},
      {.name = "y", .kind = 'd', .fallback = "0", .label = "Y", .blurb = "Vertical shadow offset", .min = -20,
       .max = 20, .ui_min = -20, .ui_max = 20, .small = 1, .big = 2, .keys = {{"axis", "y"}}},
      {.name = "radius", .kind = 'd', .fallback = "9", .label = "Blur radius", .min = 0, .max = 60, .ui_min = 0,
       .ui_max = 40, .small = 1, .big = 5, .gamma = 1.5, .keys = {{"unit", "pixel-distance"}}},
      {.name = "grow_radius", .kind = 'd', .fallback = "4", .label = "Grow radius",
       .blurb = "The distance to expand the shadow before blurring. When using inverted modes this setting needs "
                "to be at a reasonable degree for it's effect to be noticable.",
       .min = 1, .max = 40, .ui_min = 1, .ui_max = 30, .small = 1, .big = 5, .digits = 0, .gamma = 1.5,
       .keys = {{"unit", "pixel-distance"}}},
      {.name = "noise", .kind = 'd', .fallback = "60", .label = "Increase Noise", .min = 10, .max = 100,
       .ui_min = 10, .ui_max = 100, .keys = {{"visible", "mode {grainy  }"}}},
      {.name = "noiserepeat", .kind = 'd', .fallback = "8", .label = "Repetition of noise", .min = 5, .max = 100,
       .ui_min = 5, .ui_max = 100, .keys = {{"visible", "mode {grainy  }"}}},
      {.name = "seed", .kind = 's', .fallback = "0", .label = "Noise seed", .keys = {{"visible", "mode {grainy  }"}}},
      {.name = "opacity", .kind = 'd', .fallback = "1.2", .label = "Opacity", .min = 0, .max = 2, .ui_min = 0,
       .ui_max = 2, .small = 0.01, .big = 0.1},
      {.name = "value2", .kind = 'c', .fallback = "#fbff00", .label = "Color",
       .blurb = "The color to paint over the input",
       .keys = {{"role", "color-primary"}, {"visible", "!mode {defaultimage, invertimage  }"}}},
      {.name = "fixoutline", .kind = 'd', .fallback = "60", .label = "Median to fix non-effected pixels on edges",
       .blurb = fix_blurb_quote.c_str(), .min = 50, .max = 100, .ui_min = 50, .ui_max = 100,
       .keys = {{"visible", "!mode {feb2024, grainy, beveled   }"}}},
      {.name = "fixoutline2", .kind = 'i', .fallback = "1", .label = "Median to fix non-effected pixels on edges 2",
       .blurb = fix_blurb, .min = 0, .max = 5, .ui_min = 0, .ui_max = 5,
       .keys = {{"visible", "mode {grainy, feb2024, beveled  }"}}},
      {.name = "image", .kind = 'f', .fallback = "", .label = "Upload image file",
       .blurb = "Upload image file for Aureole",
       .keys = {{"visible", "!mode {default, grainy, feb2024, beveled, invert  }"}}},
      {.name = "imageblur", .kind = 'd', .fallback = "0", .label = "Blur image uploaded",
       .blurb = "Blur image file upload only", .min = 0, .max = 20, .ui_min = 0, .ui_max = 20,
       .keys = {{"visible", "!mode {default, invert, grainy, beveled, feb2024  }"}}},
      {.name = "clippolicy", .kind = 'b', .fallback = "true", .label = "Clip setting (bug trade off)",
       .blurb = "Enable or disable the aureole's clip. When disabled it will create a border bug when blur radius "
                "is high. When enabled it will clip Gimp's layers to image size setting."},
  };
  expect_properties(kOp, rows);

  // The numbers matter as well as the nicks: other tests set the mode by value, such as 1 for
  // invert, 2 for defaultimage, 5 for grainy and 6 for beveled.
  expect_enum("aureolelist", {{0, "default", "Default Aureole"},
                              {1, "invert", "Invert Transparency"},
                              {2, "defaultimage", "Image Upload"},
                              {3, "invertimage", "Image Upload with Inverted Transparency"},
                              {4, "feb2024", "Feb 2024 Aureole (adjustment layer group compatible) "},
                              {5, "grainy", "Grainy Aureole"},
                              {6, "beveled", "Beveled Aureole"}});
  // These values are also the index into the emboss array of
  // EmbossBlendChoosesTheEmbossNodeOfTheBeveledChain, so a new order here needs the same order
  // there.
  expect_enum("GeglBlendModeTypeau0",
              {{0, "hardlight", "Hard Light"}, {1, "multiply", "Multiply"}, {2, "screen", "Screen"},
               {3, "grainmerge", "Grain Merge"}});
  expect_enum("GeglDropshadowGrowShapeau", {{0, "squareau", "Square"}, {1, "circleau", "Circle"}, {2, "diamondau", "Diamond"}});
}

// Looks at a node still in its default mode, so it also shows that the nodes used by the other
// modes exist before those modes are chosen.
TEST(Aureole, InnerNodesAreMadeOnceWithTheirSettings) {
  Rig rig(shapes(), kOp);
  // The 25 of the design and the two that cut an uploaded picture to the layer before its blur.
  EXPECT_EQ(inner_count(rig.node), 27);
  // The table has 27 rows, one for each node counted above. A node added to the operation needs
  // both a new row and a new count.
  const struct {
    const char* node;
    const char* operation;
  } nodes[] = {{"edge", "gegl:gegl"},         {"invert", "gegl:gegl"},         {"inside1", "gegl:src-in"},
               {"inside2", "gegl:src-in"},     {"inside3", "gegl:src-in"},      {"inside4", "gegl:src-in"},
               {"inside5", "gegl:src-in"},     {"grain", "gegl:noise-pick"},    {"place", "gegl:src-atop"},
               {"picture", "gegl:layer"},      {"hub3", "gegl:nop"},            {"hub2", "gegl:nop"},
               {"hub1", "gegl:nop"},           {"clip", "gegl:crop"},           {"picblur", "gegl:gaussian-blur"},
               {"glow", "gegl:dropshadow"},    {"tint", "gegl:color-overlay"},  {"paint", "gegl:color-overlay"},
               {"fix", "gegl:median-blur"},    {"fix2", "gegl:median-blur"},    {"embscreen", "gegl:gegl"},
               {"embhard", "gegl:gegl"},       {"embgrain", "gegl:gegl"},       {"embmultiply", "gegl:gegl"},
               {"pass", "gegl:dst"},           {"piccut", "gegl:crop"},         {"picreach", "gegl:gaussian-blur"}};
  for (const auto& n : nodes)
    EXPECT_TRUE(is_operation(inner(rig.node, n.node), n.operation))
        << n.node << " is " << operation_of(inner(rig.node, n.node));

  // These nodes hold a small graph written as text. The comparison is character for character, so
  // leading, doubled and trailing spaces count.
  const struct {
    const char* node;
    const char* text;
  } strings[] = {
      {"edge", "   id=1 dst-atop   aux=[  ref=1 distance-transform  ] xor srgb=true aux=[ ref=1 ] color-overlay "
               "value=#000000  "},
      {"invert", "  id=1 src-out aux=[ color value=black]  crop aux=[ ref=1 ] "},
      {"embscreen", "   id=1 screen aux=[ ref=1  emboss opacity value=0.7 ]  "},
      {"embhard", "   id=1 hard-light aux=[ ref=1  emboss opacity value=0.2 ] "},
      {"embgrain", "   id=1 gimp:layer-mode layer-mode=grain-merge blend-space=rgb-perceptual aux=[ ref=1  emboss "
                   "opacity value=0.5 ] "},
      {"embmultiply", "   id=1 gimp:layer-mode layer-mode=multiply aux=[ ref=1  emboss opacity value=0.5 ] "},
  };
  for (const auto& s : strings) {
    gchar* text = nullptr;
    // Reading a string property hands over a new copy, which is why each round frees it.
    gegl_node_get(inner(rig.node, s.node), "string", &text, nullptr);
    EXPECT_STREQ(text, s.text) << s.node;
    g_free(text);
  }

  GeglColor* tint = nullptr;
  // Reading an object property adds a reference, which the test must drop. The value checked here
  // is the fixed colour of tint; the user's colour goes to paint instead.
  gegl_node_get(inner(rig.node, "tint"), "value", &tint, nullptr);
  EXPECT_EQ(color_text(tint), color_text("#00ffffAA"));
  g_object_unref(tint);
  // The radius of fix is fixed at 1, and its percentile follows fixoutline. With fix2 it is the
  // other way round: the percentile stays at 100 and the radius follows fixoutline2, whose default
  // gives the 1 expected here.
  gint fix_radius = 0, fix2_radius = 0;
  gdouble fix2_percentile = 0;
  gegl_node_get(inner(rig.node, "fix"), "radius", &fix_radius, nullptr);
  gegl_node_get(inner(rig.node, "fix2"), "radius", &fix2_radius, "alpha-percentile", &fix2_percentile, nullptr);
  EXPECT_EQ(fix_radius, 1);
  EXPECT_EQ(fix2_radius, 1);
  EXPECT_DOUBLE_EQ(fix2_percentile, 100.0);
}

TEST(Aureole, OuterPropertiesReachTheirInnerNodes) {
  Rig rig(shapes(), kOp);
  // Where two rows reach the same setting they use different numbers: grow_radius sends 7 and
  // grow-radius sends 9. A second spelling that did nothing would leave the 7 behind and fail. The
  // values 4 and 6 for the blur's two axes are both sent through imageblur.
  const struct {
    const char* outer;
    double value;
    const char* node;
    const char* property;
  } numbers[] = {
      {"grow_radius", 7, "glow", "grow-radius"},  {"grow-radius", 9, "glow", "grow-radius"},
      {"radius", 13, "glow", "radius"},           {"opacity", 0.6, "glow", "opacity"},
      {"x", -3, "glow", "x"},                     {"y", 5, "glow", "y"},
      {"fixoutline", 77, "fix", "alpha-percentile"}, {"imageblur", 4, "picblur", "std-dev-x"},
      {"imageblur", 6, "picblur", "std-dev-y"},   {"noise", 42, "grain", "pct-random"},
  };
  for (const auto& r : numbers) {
    gegl_node_set(rig.node, r.outer, r.value, nullptr);
    // No row expects -1, so a read that leaves the variable untouched cannot pass.
    gdouble got = -1;
    gegl_node_get(inner(rig.node, r.node), r.property, &got, nullptr);
    EXPECT_DOUBLE_EQ(got, r.value) << r.outer;
  }
  // The arguments are variadic, so each literal must have the type its property reads: plain
  // integers for fixoutline2 and grow_shape, a double for noiserepeat, unsigned for seed. The
  // inner repeat is an integer, so 17.0 must arrive as 17.
  gegl_node_set(rig.node, "fixoutline2", 3, "noiserepeat", 17.0, "seed", 99u, "grow_shape", 2, nullptr);
  gint median = 0, repeat = 0, shape = 0;
  guint seed = 0;
  gegl_node_get(inner(rig.node, "fix2"), "radius", &median, nullptr);
  gegl_node_get(inner(rig.node, "grain"), "repeat", &repeat, "seed", &seed, nullptr);
  gegl_node_get(inner(rig.node, "glow"), "grow-shape", &shape, nullptr);
  EXPECT_EQ(median, 3);
  EXPECT_EQ(repeat, 17);
  EXPECT_EQ(seed, 99u);
  EXPECT_EQ(shape, 2);  // diamond in both enums

  GeglColor* red = gegl_color_new("#ff0000");
  const std::string picture = picture_file();
  // The mode is still the default one, whose chain does not contain picture. The path must reach
  // that node all the same, so that it is in place when an image mode is chosen.
  gegl_node_set(rig.node, "value2", red, "image", picture.c_str(), nullptr);
  g_object_unref(red);
  GeglColor* paint = nullptr;
  gchar* src = nullptr;
  gegl_node_get(inner(rig.node, "paint"), "value", &paint, nullptr);
  gegl_node_get(inner(rig.node, "picture"), "src", &src, nullptr);
  EXPECT_EQ(color_text(paint), color_text("#ff0000"));
  EXPECT_STREQ(src, picture.c_str());
  g_object_unref(paint);
  g_free(src);
  g_remove(picture.c_str());
}

// Compares the graph as text. A chain in braces is what feeds the aux pad of the node before it,
// traced from the input again, so a node feeding two branches is written twice. In defaultimage,
// hub1 appears both before place and inside its aux, because it supplies the glow and leads to the
// picture.
TEST(Aureole, EachModeLinksItsOwnChain) {
  const std::map<std::string, std::string> chains = {
      {"default", "input > edge > glow > tint > inside1{aux: input} > fix > paint > clip{aux: input} > output"},
      {"invert", "input > edge > glow > invert > tint > inside1{aux: input} > fix > paint > clip{aux: input} > output"},
      {"defaultimage",
       "input > edge > glow > tint > inside1{aux: input} > fix > paint > hub1 > place{aux: input > edge > glow > "
       "tint > inside1{aux: input} > fix > paint > hub1 > picture > piccut{aux: input > picreach} > picblur} > clip{aux: input} > output"},
      {"invertimage",
       "input > edge > glow > invert > tint > inside1{aux: input} > fix > paint > hub1 > place{aux: input > edge > "
       "glow > invert > tint > inside1{aux: input} > fix > paint > hub1 > picture > piccut{aux: input > picreach} > picblur} > clip{aux: input} > "
       "output"},
      {"feb2024", "input > fix2 > hub1 > inside2{aux: input > fix2 > hub1 > invert > glow > paint} > clip{aux: input} "
                  "> output"},
      {"grainy",
       "input > fix2 > hub3 > inside3{aux: input > fix2 > hub3 > invert > glow > paint > hub2 > inside5{aux: input > "
       "fix2 > hub3 > invert > glow > paint > hub2 > grain}} > clip{aux: input} > output"},
      {"beveled", "input > fix2 > hub1 > inside4{aux: input > fix2 > hub1 > invert > glow > paint > embhard} > "
                  "clip{aux: input} > output"},
  };
  Rig rig(shapes(), kOp);
  EXPECT_EQ(trace(rig.node), chains.at("default"));  // right after attach, before any change
  // Every mode after every other, so that links left over from the previous mode would show.
  for (const char* before : kModes)
    for (const char* mode : kModes) {
      // This makes 49 ordered pairs, including a mode followed by itself.
      set_mode(rig.node, before);
      set_mode(rig.node, mode);
      EXPECT_EQ(trace(rig.node), chains.at(mode)) << before << " then " << mode;
    }

  // Without the clip, pass ends every chain and nothing feeds its aux.
  gegl_node_set(rig.node, "clippolicy", FALSE, nullptr);
  // The clip stays off while the modes change, so this also shows that choosing a mode does not
  // bring it back.
  for (const char* mode : kModes) {
    set_mode(rig.node, mode);
    std::string expected = chains.at(mode);
    // The text being replaced is exactly 16 characters long and occurs once in each chain. For
    // default, the end becomes "paint > pass > output".
    expected.replace(expected.find("clip{aux: input}"), 16, "pass");
    EXPECT_EQ(trace(rig.node), expected) << mode;
  }
}

TEST(Aureole, EmbossBlendChoosesTheEmbossNodeOfTheBeveledChain) {
  Rig rig(shapes(), kOp);
  // Ordered by the values of bevelblendmode: 0 hardlight, 1 multiply, 2 screen, 3 grainmerge.
  const char* emboss[] = {"embhard", "embmultiply", "embscreen", "embgrain"};
  for (int value = 0; value < 4; ++value) {
    // Value 2, for example, must put embscreen after paint and leave the rest of the beveled chain
    // as it is.
    gegl_node_set(rig.node, "mode", 6, "bevelblendmode", value, nullptr);
    EXPECT_EQ(trace(rig.node), std::string("input > fix2 > hub1 > inside4{aux: input > fix2 > hub1 > invert > glow > "
                                           "paint > ") + emboss[value] + "} > clip{aux: input} > output");
  }
  {
    // The inner block limits the capture to the one call that is meant to be refused.
    LogCapture refused;
    gegl_node_set(rig.node, "bevelblendmode", 7, nullptr);  // no such value: GLib keeps the previous one
  }
  // The loop ended at value 3, so embgrain is the node that must still be linked after the refused
  // value.
  EXPECT_NE(trace(rig.node).find("embgrain"), std::string::npos);
}

TEST(Aureole, ReturningToAModeGivesTheSameGraphAndPixels) {
  // One node is never switched and supplies the reference; the other goes through the changes.
  // State left behind by a mode therefore cannot slip into both sides of the comparison.
  Rig fresh(text_layer(), kOp);
  Rig rig(text_layer(), kOp);
  const Image reference = fresh.render();
  const std::string chain = trace(fresh.node);
  const int nodes = inner_count(rig.node);
  for (const char* mode : kModes) {
    set_mode(rig.node, mode);
    // Rendering in the other mode, not just selecting it, gives cached results a chance to survive
    // into the default mode, where they would show as a difference.
    rig.render();
    set_mode(rig.node, "default");
    EXPECT_EQ(trace(rig.node), chain) << mode;
    EXPECT_EQ(rig.render().max_difference(reference), 0.0f) << mode;
  }
  for (const char* flag : {"clippolicy"}) {
    gegl_node_set(rig.node, flag, FALSE, nullptr);
    gegl_node_set(rig.node, flag, TRUE, nullptr);
    EXPECT_EQ(trace(rig.node), chain) << flag;
    EXPECT_EQ(rig.render().max_difference(reference), 0.0f) << flag;
  }
  // Property changes re-link; they never add nodes.
  for (int i = 0; i < 200; ++i)
    gegl_node_set(rig.node, "mode", i % 7, "bevelblendmode", i % 4, "clippolicy", i % 2, "radius", 1.0 + i % 9,
                  nullptr);
  // The loop passes through every pairing of the 7 modes with the 4 emboss blends, since those
  // repeat together only after 28 steps. At i = 13, for instance, it sets mode 6, blend 1, clip on
  // and radius 5. A node added by any of these changes would raise the count.
  EXPECT_EQ(inner_count(rig.node), nodes);
}

TEST(Aureole, TheGlowStaysInsideTheLetters) {
  Rig rig(text_layer(), kOp);
  // Renders the source node alone, giving the letters' own alpha to measure against.
  const Image in = rig.render(rig.source);
  for (const char* mode : kModes) {
    SCOPED_TRACE(mode);
    set_mode(rig.node, mode);
    gegl_node_set(rig.node, "grow_radius", 1.0, "radius", 2.0, nullptr);  // thin glow, so invert modes show too
    const Image out = rig.render();
    // An empty result would pass the containment check below, so some glow has to be present
    // first.
    EXPECT_GT(out.alpha_sum(), in.alpha_sum() * 0.05);
    // The median fix may fill one pixel around an edge, no more.
    EXPECT_EQ(alpha_beyond(in, out, 1), 0.0f);
  }
  // Without the median fix of the later modes the glow keeps to the letters' own pixels.
  gegl_node_set(rig.node, "fixoutline2", 0, nullptr);
  // Only these three chains contain fix2, the node that fixoutline2 controls. The other four go
  // through fix, whose radius does not follow that setting. The thin glow set in the loop above is
  // still in force.
  for (const char* mode : {"feb2024", "grainy", "beveled"}) {
    set_mode(rig.node, mode);
    EXPECT_EQ(alpha_beyond(in, rig.render(), 0), 0.0f) << mode;
  }
}

TEST(Aureole, TheGlowRunsAlongTheInnerEdgesInTheColourChosen) {
  Rig rig(square(), kOp);
  GeglColor* red = gegl_color_new("#ff0000");
  gegl_node_set(rig.node, "value2", red, nullptr);
  g_object_unref(red);
  const Image out = rig.render();
  // One sample sits just inside the left edge, the other in the middle, far beyond the reach of
  // the default grow and blur radii.
  const float edge = out.alpha(11, 40), centre = out.alpha(40, 40);
  EXPECT_GT(edge, 0.5f);
  EXPECT_LT(centre, 0.05f);
  // The square itself is mostly blue, so full red with no green shows that the chosen colour
  // replaces the layer's colour and is not mixed with it.
  EXPECT_NEAR(out.at(11, 40)[0], 1.0f, 1e-3f);
  EXPECT_NEAR(out.at(11, 40)[1], 0.0f, 1e-3f);
  // Inverting the transparency puts the glow in the middle instead.
  gegl_node_set(rig.node, "mode", 1, nullptr);
  const Image inverted = rig.render();
  EXPECT_GT(inverted.alpha(40, 40), 0.9f);
  // The edge need not be empty after inverting, since the blur leaves a gradient there; it only
  // has to be less than half as strong as the centre.
  EXPECT_LT(inverted.alpha(11, 40), inverted.alpha(40, 40) / 2);
}

// Renders each of the 6 settings in each of the 7 modes, before and after a change. The result
// must change where the dialog shows the setting and stay exactly the same where it does not.
TEST(Aureole, SettingsActOnlyInTheModesThatShowThem) {
  // Each setting paired with another value, and the modes whose dialog shows it.
  const struct {
    // The other value is kept as a double for all rows and converted to the property's own type
    // when used. It must differ from the value in force, or a shown setting would seem to do
    // nothing.
    const char* property;
    double other;
    std::vector<std::string> modes;
  } rows[] = {
      {"fixoutline", 100, {"default", "invert", "defaultimage", "invertimage"}},
      {"fixoutline2", 3, {"feb2024", "grainy", "beveled"}},
      {"bevelblendmode", 2, {"beveled"}},
      {"noise", 20, {"grainy"}},
      {"seed", 12345, {"grainy"}},
      {"imageblur", 8, {"defaultimage", "invertimage"}},
  };
  const std::string picture = picture_file();
  Rig rig(text_layer(), kOp);
  // A thin glow, so that the inverted modes leave something to fix.
  gegl_node_set(rig.node, "image", picture.c_str(), "grow_radius", 1.0, "radius", 2.0, nullptr);
  for (const auto& row : rows)
    for (const char* mode : kModes) {
      SCOPED_TRACE(std::string(row.property) + " in " + mode);
      set_mode(rig.node, mode);
      // The value type comes from the property itself, so one loop can handle doubles, integers,
      // the seed and the enum.
      GParamSpec* spec = gegl_node_find_property(rig.node, row.property);
      GValue before = G_VALUE_INIT, other = G_VALUE_INIT, number = G_VALUE_INIT;
      g_value_init(&before, spec->value_type);
      g_value_init(&other, spec->value_type);
      g_value_init(&number, G_TYPE_DOUBLE);
      g_value_set_double(&number, row.other);
      // Read after the mode is set and before the change, so that exactly this value can be put
      // back below.
      gegl_node_get_property(rig.node, row.property, &before);
      // GLib's built-in conversions from double cover the numeric types but not enums, so an enum
      // value is cast by hand.
      if (G_VALUE_HOLDS_ENUM(&other))
        g_value_set_enum(&other, static_cast<int>(row.other));
      else
        ASSERT_TRUE(g_value_transform(&number, &other));
      const Image a = rig.render();
      gegl_node_set_property(rig.node, row.property, &other);
      const Image b = rig.render();
      // Put back before the checks, so the next mode and the next row start from the same settings
      // whether or not a check fails.
      gegl_node_set_property(rig.node, row.property, &before);
      const bool shown = std::find(row.modes.begin(), row.modes.end(), mode) != row.modes.end();
      if (shown) {
        EXPECT_GT(visible_difference(a, b), 1e-3f);
      } else {
        EXPECT_EQ(visible_difference(a, b), 0.0f);
      }
      g_value_unset(&before);
      g_value_unset(&other);
      g_value_unset(&number);
    }
  g_remove(picture.c_str());
}

TEST(Aureole, AnUploadedImageColoursTheGlow) {
  const std::string picture = picture_file();
  Rig rig(text_layer(), kOp);
  gegl_node_set(rig.node, "mode", 2, nullptr);
  // No image is set yet, so this render has the glow in its plain paint colour although an image
  // mode is active.
  const Image plain = rig.render();
  gegl_node_set(rig.node, "image", picture.c_str(), nullptr);
  const Image pictured = rig.render();
  // The render has already read the picture, and both results are held as pixels, so the file is
  // no longer needed.
  g_remove(picture.c_str());
  // Same glow, the picture's colours in place of the paint: red on the left, green on the right.
  int left = 0, right = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      // The picture is laid over the glow with src-atop, which keeps the alpha of what lies below.
      // Only the colour may change, at every pixel.
      ASSERT_NEAR(pictured.alpha(x, y), plain.alpha(x, y), 1e-4f);
      // Faint pixels are left out of the colour count; their alpha has already been compared.
      if (pictured.alpha(x, y) < 0.5f) continue;
      const float* c = pictured.at(x, y);
      // The picture changes from red to green at x = 48. Columns 46 to 50 are counted on neither
      // side, so the letters' pixels close to that border do not matter.
      if (x < 46) left += c[0] > 0.9f && c[1] < 0.1f;
      if (x > 50) right += c[1] > 0.9f && c[0] < 0.1f;
    }
  // A minimum count rather than a test of every pixel, which also makes sure that glow was found
  // on both sides.
  EXPECT_GT(left, 50);
  EXPECT_GT(right, 50);

  // A file that cannot be read is no picture at all: the plain glow, with no trace of GEGL's
  // error message, which its loader would draw into the picture.
  gegl_node_set(rig.node, "image", "/nowhere/missing.png", nullptr);
  LogCapture quiet;
  // Exact equality with the render made before any image was set. Even a small part of a drawn
  // message would break it.
  EXPECT_EQ(rig.render().data, plain.data);
}

// A picture much larger than the layer is cut to the layer, and as far around it as the blur
// reaches, before it is blurred: its cost follows the layer, not the file. The look is the
// same as when the picture is just the layer's size plus that reach.
TEST(Aureole, AnUploadedPictureIsBlurredOnlyWhereTheLayerUsesIt) {
  const std::string large = picture_file(2000, 1500);
  Rig rig(text_layer(), kOp);
  gegl_node_set(rig.node, "mode", 2, "imageblur", 5.0, "image", large.c_str(), nullptr);
  const Image cut = rig.render();
  // The producer of picblur's input is the crop before it, so this box is the area the blur really
  // has to work on.
  const GeglRectangle blurred =
      gegl_node_get_bounding_box(gegl_node_get_producer(inner(rig.node, "picblur"), "input", nullptr));
  // The limit allows 40 pixels on each side of the 160 by 80 layer, which is 240 by 160 at most,
  // against 2000 by 1500 in the file.
  EXPECT_LE(blurred.width, 160 + 2 * 40);
  EXPECT_LE(blurred.height, 80 + 2 * 40);
  // This file is 200 by 120, and its width gives it another name than the large one. Both have the
  // same colours wherever they overlap.
  const std::string fitting = picture_file(160 + 40, 80 + 40);
  gegl_node_set(rig.node, "image", fitting.c_str(), nullptr);
  // Less than one step of an 8-bit channel is accepted, since the two blurs start from areas of
  // different size.
  EXPECT_LT(rig.render().max_difference(cut), 1.0f / 255);
  g_remove(large.c_str());
  g_remove(fitting.c_str());
}

TEST(Aureole, WithoutTheClipTheGlowMayReachBeyondTheLayer) {
  Rig rig(text_layer(), kOp);
  // A large offset together with a wide blur pushes the glow well past the layer, so that the clip
  // has something to cut.
  gegl_node_set(rig.node, "x", 20.0, "radius", 30.0, nullptr);
  GeglRectangle clipped = gegl_node_get_bounding_box(rig.node);
  // The clip takes its area from the input on its aux pad, so the result has exactly the layer's
  // bounds.
  EXPECT_TRUE(gegl_rectangle_equal(&clipped, &rig.bounds));
  const Image inside = rig.render();
  gegl_node_set(rig.node, "clippolicy", FALSE, nullptr);
  GeglRectangle open = gegl_node_get_bounding_box(rig.node);
  EXPECT_TRUE(gegl_rectangle_contains(&open, &rig.bounds));
  // Containing the layer is not enough: an equal box would mean that turning the clip off had no
  // effect.
  EXPECT_FALSE(gegl_rectangle_equal(&open, &rig.bounds));
  // Over the layer itself the two agree.
  EXPECT_LT(rig.render().max_difference(inside), 1e-6f);
}

TEST(Aureole, SameResultWithOneAndManyThreads) {
  Rig rig(text_layer(), kOp);
  // Grainy is the mode with a noise node. Its random choices have to come out the same however the
  // work is divided among threads.
  gegl_node_set(rig.node, "mode", 5, nullptr);
  g_object_set(gegl_config(), "threads", 1, nullptr);
  const Image single = rig.render();
  g_object_set(gegl_config(), "threads", 4, nullptr);
  // The radius ends at 9, its default, so both renders use the same settings and only the thread
  // count differs.
  gegl_node_set(rig.node, "radius", 9.5, nullptr);  // drop the cache
  gegl_node_set(rig.node, "radius", 9.0, nullptr);
  const Image many = rig.render();
  EXPECT_EQ(single.max_difference(many), 0.0f);
}

TEST(Aureole, AColourSetToNothingDoesNotBreakTheRender) {
  Rig rig(text_layer(), kOp);
  LogCapture criticals;  // GEGL complains about the missing colour
  // The first null is the colour, the second ends the argument list.
  gegl_node_set(rig.node, "value2", nullptr, nullptr);
  for (const char* mode : kModes) {
    set_mode(rig.node, mode);
    // The sum is not expected to have a particular value. What counts is that the render returns
    // in every mode; a sum that is not a number would fail too.
    EXPECT_GE(rig.render().alpha_sum(), 0.0) << mode;
  }
}
