// The bevel family's inner graphs: the nodes made in attach with their settings, the redirects,
// and the chains each update links from the current values.
#include "harness/harness.h"
#include "harness/interface.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// An inner node's property as text: numbers as "%g", enums by nick, colours as color_text().
std::string setting(GeglNode* node, const char* name) {
  // A null node and an unknown property name both give "(no <name>)" instead of a crash.
  // expect_redirects relies on this: it hands over the result of inner() unchecked, so a missing
  // inner node shows up as a text mismatch.
  GParamSpec* p = node ? gegl_node_find_property(node, name) : nullptr;
  if (!p) return std::string("(no ") + name + ")";
  GValue v = G_VALUE_INIT;
  // The value is initialised with the property's own type, so the read needs no conversion and the
  // branches below test the real type. A type that none of them names leaves the result empty.
  g_value_init(&v, p->value_type);
  gegl_node_get_property(node, name, &v);
  char text[64] = "";
  std::string out;
  if (G_VALUE_HOLDS_ENUM(&v)) {
    // The nick comes from the property's enum class and is compared with its case, so "Hardlight"
    // on sx:facet and "hardlight" on sx:crispcut are different texts. A number the enum does not
    // register reads as "?".
    const GEnumValue* e = g_enum_get_value(G_PARAM_SPEC_ENUM(p)->enum_class, g_value_get_enum(&v));
    out = e ? e->value_nick : "?";
  } else if (G_VALUE_HOLDS_BOOLEAN(&v)) {
    out = g_value_get_boolean(&v) ? "true" : "false";
  } else if (G_VALUE_HOLDS_DOUBLE(&v)) {
    // "%g" keeps six significant digits and drops trailing zeros, so 3.0 reads as "3" and 0.70 as
    // "0.7". Expected values in the tables must be written in that short form.
    g_snprintf(text, sizeof text, "%g", g_value_get_double(&v));
    out = text;
  } else if (G_VALUE_HOLDS_INT(&v)) {
    out = std::to_string(g_value_get_int(&v));
  } else if (G_VALUE_HOLDS_UINT(&v)) {
    out = std::to_string(g_value_get_uint(&v));
  } else if (G_VALUE_HOLDS_STRING(&v)) {
    // A null string reads as "(null)" and an unset path as "", so the rows that expect an empty
    // src do not accept a null one.
    out = g_value_get_string(&v) ? g_value_get_string(&v) : "(null)";
  } else if (G_VALUE_HOLDS(&v, GEGL_TYPE_COLOR)) {
    out = color_text(GEGL_COLOR(g_value_get_object(&v)));
  }
  // Unsetting frees the string or drops the object reference held by the value. By this point out
  // has its own copy of the text, so the order matters: the string getter's pointer dies here.
  g_value_unset(&v);
  return out;
}

// The document's own graph strings (see bevels_interface_test.cc for how the fixture was made).
std::string design_text(const char* deliverable, const char* prefix) {
  // Each fixture line is one quoted string. Its first and last characters are cut off and nothing
  // is unescaped, so the text is compared exactly as stored. The lines must not be empty, because
  // substr(1) on an empty string throws.
  std::ifstream in(std::string(SX_FIXTURES "/design/") + deliverable + ".jsonl");
  for (std::string line; std::getline(in, line);) {
    const std::string text = line.substr(1, line.size() - 2);
    // rfind with position 0 is a prefix test. The first matching line wins, so a prefix has to be
    // long enough to pick out its text, and a leading space in it counts: " gegl:gray" does not
    // match "gegl:gray".
    if (text.rfind(prefix, 0) == 0) return text;
  }
  // ADD_FAILURE can be used in a function that returns a value, which the ASSERT macros cannot.
  // The test is marked failed and carries on with an empty text.
  ADD_FAILURE() << "no text starts with " << prefix;
  return "";
}

// One expected inner node. Settings may be left out, as for "colortap", and then just the presence
// of the label and its operation are checked. Properties that a row does not list are not
// compared.
struct NodeRow {
  const char* label;
  const char* operation;
  std::vector<std::pair<const char*, std::string>> settings = {};  // colours as "#rrggbb"
};

// The operation's inner nodes, exactly these, each with the settings it must hold right after
// attach (creation settings, or what a redirect carried over from the outer default).
void expect_nodes(const char* operation, const std::vector<NodeRow>& rows) {
  // The checks below sit on lines shared by several tests, so the trace adds the operation's name
  // to each failure message.
  SCOPED_TRACE(operation);
  // A fresh rig with no property set: what is read below is the state left by attach and the outer
  // defaults.
  Rig rig(shapes(), operation);
  // The count and the lookups by label work together to make the list exact: an extra inner node
  // fails here, a missing one fails in the loop. This needs the labels in rows to be distinct.
  EXPECT_EQ(inner_count(rig.node), static_cast<int>(rows.size()));
  for (const NodeRow& r : rows) {
    GeglNode* n = inner(rig.node, r.label);
    // ASSERT leaves this helper, not the calling test: the remaining rows are skipped while the
    // test goes on to its next statement. It compiles here because the helper returns void.
    ASSERT_NE(n, nullptr) << r.label;
    EXPECT_TRUE(is_operation(n, r.operation)) << r.label << " is " << operation_of(n);
    for (const auto& [name, value] : r.settings) {
      // A leading '#' marks a colour, and it goes through color_text() because setting() formats
      // the node's colour the same way. Other expectations, including the empty string, are
      // compared as they are.
      const bool colour = !value.empty() && value[0] == '#';
      EXPECT_EQ(setting(n, name), colour ? color_text(value.c_str()) : value) << r.label << "." << name;
    }
  }
}

// One outer property, the number to set on it, and the inner property that has to follow. Enums
// are set by number and read back by nick, such as shape 2 as "diamond". Colours and paths do not
// fit a double, so the tests set those separately.
struct RedirectRow {
  const char* outer;
  double value;
  const char* node;
  const char* inner;
  const char* expected;  // the inner property afterwards, as setting() writes it
};

// Each outer property, set, reaches its inner node.
void expect_redirects(const char* operation, const std::vector<RedirectRow>& rows) {
  SCOPED_TRACE(operation);
  // All rows share one rig and run in order, so values set by earlier rows stay in force. A row
  // proves something only if its value differs from what the inner property already holds.
  Rig rig(shapes(), operation);
  for (const RedirectRow& r : rows) {
    // The inner property is read straight after the set, with no render between, so the redirect
    // has to act on the set itself.
    set_number(rig.node, r.outer, r.value);
    EXPECT_EQ(setting(inner(rig.node, r.node), r.inner), r.expected) << r.outer << " → " << r.node << "." << r.inner;
  }
}

void set_colour(GeglNode* node, const char* name, const char* colour) {
  // gegl_color_new returns a reference owned by this function. Setting the property does not take
  // it over, so it is released below.
  GeglColor* c = gegl_color_new(colour);
  gegl_node_set(node, name, c, nullptr);
  g_object_unref(c);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Crispcut

TEST(CrispcutGraph, NodesAndSettings) {
  // The expected string is read from the design fixture and then pinned, spaces included. The node
  // must hold the same characters, since setting() returns the string untrimmed.
  const std::string graying = design_text("crispcut", " gegl:gray");
  EXPECT_EQ(graying, " gegl:gray  hue-chroma lightness=3 ");
  expect_nodes("sx:crispcut",
               {{"medianzero1", "gegl:median-blur", {{"radius", "0"}, {"abyss-policy", "none"}}},
                {"medianzero2", "gegl:median-blur", {{"radius", "0"}, {"abyss-policy", "none"}}},
                {"sizerA", "gegl:median-blur", {{"abyss-policy", "none"}, {"radius", "3"}, {"neighborhood", "circle"}}},
                {"graying", "gegl:gegl", {{"string", graying}}},
                {"sizerB", "gegl:median-blur", {{"abyss-policy", "none"}, {"radius", "3"}, {"neighborhood", "circle"}}},
                {"densify1", "sx:densify", {{"alphadegree", "0.4"}}},
                {"densify2", "sx:densify", {{"alphadegree", "0.4"}}},
                {"dejag", "sx:dejag", {{"gaus", "0.7"}}},
                {"cutblack", "gegl:color-to-alpha", {{"color", "#000000"}, {"transparency-threshold", "0.05"}}},
                {"picture", "gegl:layer", {{"src", ""}}},
                {"colortap", "gegl:nop"},
                {"sharpener", "gegl:unsharp-mask", {{"std-dev", "0"}}},
                {"embosshub", "gegl:nop"},
                {"lighting", "gegl:levels", {{"out-low", "0"}}},
                {"prelevels", "gegl:levels", {{"out-low", "0.006"}}},
                {"emboss", "gegl:emboss", {{"azimuth", "67"}, {"elevation", "25"}, {"depth", "24"}}},
                {"smoother", "gegl:mean-curvature-blur", {{"iterations", "9"}}},
                {"recolor", "gegl:color-overlay", {{"value", "#ffffff"}}},
                {"distance", "gegl:distance-transform", {{"metric", "chebyshev"}}},
                {"boost", "gegl:opacity", {{"value", "2.5"}}},
                {"multiply", "gegl:multiply"},
                {"flatten", "gegl:multiply", {{"value", "1"}}},
                {"hardlight", "gegl:hard-light"},
                {"colordodge", "gegl:color-dodge"},
                {"darken", "gegl:darken"},
                {"lighten", "gegl:lighten"},
                {"plus", "gegl:plus"},
                {"colormul", "gegl:multiply", {{"value", "1"}}},
                {"tapmul", "gegl:multiply", {{"value", "1"}}},
                {"embossblend", "gegl:src"},
                {"grainmerge", "gimp:layer-mode", {{"layer-mode", "grain-merge"}, {"composite-mode", "union"}}},
                {"overlay", "gimp:layer-mode", {{"layer-mode", "overlay"}, {"composite-mode", "union"}}},
                {"softlight", "gimp:layer-mode", {{"layer-mode", "softlight"}, {"composite-mode", "union"}}},
                {"addition", "gimp:layer-mode", {{"layer-mode", "addition"}, {"composite-mode", "union"}}},
                {"imagemul", "gimp:layer-mode",
                 {{"layer-mode", "multiply"}, {"blend-space", "rgb-linear"}, {"composite-mode", "auto"}}}});
}

TEST(CrispcutGraph, Redirects) {
  // Size and shape each drive both sizerA and sizerB. The rows use a different number for each
  // node, 7 then 5 and 2 then 0, so neither check can pass on the creation values of radius 3 and
  // circle.
  expect_redirects("sx:crispcut", {{"size", 7, "sizerB", "radius", "7"},
                                   {"size", 5, "sizerA", "radius", "5"},
                                   {"shape", 2, "sizerB", "neighborhood", "diamond"},
                                   {"shape", 0, "sizerA", "neighborhood", "square"},
                                   {"smooth", 12.9, "smoother", "iterations", "12"},  // whole passes
                                   {"azimuth", 33, "emboss", "azimuth", "33"},
                                   {"elevation", 100, "emboss", "elevation", "100"},
                                   {"depth", 60, "emboss", "depth", "60"},
                                   {"metric", 0, "distance", "metric", "euclidean"},
                                   {"ollight", -0.15, "lighting", "out-low", "-0.15"},
                                   {"transvalue", 0.2, "cutblack", "transparency-threshold", "0.2"},
                                   {"sharpen", 4, "sharpener", "std-dev", "4"},
                                   {"bevelcontrol", 3.5, "flatten", "value", "3.5"}});
  // The colour and the file path need typed setters, so they are checked on a rig of their own,
  // outside the numeric table.
  Rig rig(shapes(), "sx:crispcut");
  set_colour(rig.node, "color", "#ff0000");
  gegl_node_set(rig.node, "src", SX_FIXTURES "/files/picture.png", nullptr);
  EXPECT_EQ(setting(inner(rig.node, "recolor"), "value"), color_text("#ff0000"));
  EXPECT_EQ(setting(inner(rig.node, "picture"), "src"), SX_FIXTURES "/files/picture.png");
}

// The outer value is kept as set; the inner operation holds what it can (0 to 1).
TEST(CrispcutGraph, TransvalueBeyondTheThresholdsRangeIsKeptOutsideAndHeldInside) {
  Rig rig(shapes(), "sx:crispcut");
  // Only the first element spells out std::pair; the others take their type from it. The cases are
  // above the range (5 gives 1), below it (-3 gives 0), far beyond it (1e300 gives 1) and inside
  // it (0.3 stays 0.3).
  for (const auto& [value, inside] : {std::pair{5.0, "1"}, {-3.0, "0"}, {1e300, "1"}, {0.3, "0.3"}}) {
    // A new capture for each value ties a logged message to the value that caused it. GLib warns
    // when a property is given a value outside its range, so an empty log shows that the value was
    // limited before it reached the inner property.
    LogCapture log;
    gegl_node_set(rig.node, "transvalue", value, nullptr);
    double kept = 0;
    gegl_node_get(rig.node, "transvalue", &kept, nullptr);
    EXPECT_EQ(kept, value);
    EXPECT_EQ(setting(inner(rig.node, "cutblack"), "transparency-threshold"), inside) << value;
    // The streamed part of a gtest check is evaluated only when the check fails, so front() is not
    // called on an empty list here.
    EXPECT_TRUE(log.messages().empty()) << log.messages().front();
  }
}

TEST(CrispcutGraph, EachBlendInBothColourModes) {
  // The order is that of the outer blendmode enum, because the index is also the number set below:
  // 0 is hardlight, 6 is overlay, 10 is embossblend. A change in the enum's order has to be
  // mirrored here.
  const char* blends[] = {"hardlight", "multiply", "colordodge", "plus",     "darken",     "lighten",
                          "overlay",   "grainmerge", "softlight", "addition", "embossblend"};
  // The expected text has the main chain on the first line and then one line for each aux input.
  // The blend's label occurs twice, as a link in the chain and as the owner of an aux branch that
  // starts at embosshub. With the mode off, colortap also feeds colormul, and recolor is not
  // linked.
  auto off = [](const std::string& b) {
    return "input > prelevels > sizerA > tapmul > colortap > sizerB > distance > flatten > smoother > medianzero1 > "
           "cutblack > embosshub > " + b + " > boost > medianzero2 > densify1 > graying > imagemul > colormul > "
           "lighting > dejag > densify2 > sharpener > output\n" + b + ".aux: embosshub emboss\n"
           "imagemul.aux: (nothing) picture\ncolormul.aux: colortap";
  };
  // With the mode on, recolor sits just before embosshub, so both inputs of the blend get the
  // recoloured picture. The nodes sizerA, tapmul, colortap, graying and colormul drop out of the
  // chain, and lighting moves ahead of imagemul.
  auto on = [](const std::string& b) {
    return "input > prelevels > sizerB > distance > flatten > smoother > medianzero1 > cutblack > recolor > "
           "embosshub > " + b + " > boost > medianzero2 > densify1 > lighting > imagemul > dejag > densify2 > "
           "sharpener > output\n" + b + ".aux: embosshub emboss\nimagemul.aux: (nothing) picture";
  };
  Rig rig(shapes(), "sx:crispcut");
  EXPECT_EQ(wiring(rig.node), off("hardlight"));  // right after attach
  const int nodes = inner_count(rig.node);
  // Going on, off, on for each blend covers the switch in both directions. As each blend ends with
  // the mode on, the next one starts with a change of blend alone: 11 blends times 3 steps make 33
  // updates.
  for (int v = 0; v < 11; ++v)
    for (bool colour : {true, false, true}) {
      gegl_node_set(rig.node, "bevelcolorpolicy", colour, "blendmode", v, nullptr);
      EXPECT_EQ(wiring(rig.node), colour ? on(blends[v]) : off(blends[v])) << blends[v] << (colour ? " on" : " off");
    }
  // After all those updates the count is the same, so an update links existing nodes and does not
  // add or drop any. Nodes outside the current chain still count.
  EXPECT_EQ(inner_count(rig.node), nodes);
}

// ---------------------------------------------------------------------------------------------
// Torusline

TEST(ToruslineGraph, NodesSettingsAndRedirects) {
  // The four rings are made alike, and their labels are what tells them apart in the wiring test.
  // The under bevel's azimuth and elevation are not listed, so nothing is claimed about them here.
  expect_nodes("sx:torusline",
               {{"picture", "gegl:layer", {{"src", ""}}},
                {"undershade", "gegl:opacity", {{"value", "1"}}},
                {"imagemul", "gegl:multiply"},
                {"topbevel", "sx:facet", {{"depth", "15"}, {"gaus", "1"}, {"azimuth", "67"}, {"elevation", "35"},
                                          {"blendmode", "Hardlight"}}},
                {"underbevel", "sx:facet", {{"depth", "1"}, {"gaus", "1"}, {"blendmode", "Hardlight"}}},
                {"bevelsizer", "gegl:median-blur", {{"alpha-percentile", "100"}, {"radius", "3"}}},
                {"cutout", "gegl:dst-out"},
                {"recolor", "gegl:color-overlay", {{"value", "#ff9f00"}}},
                {"under", "gegl:dst-over"},
                {"ringhub", "gegl:nop"},
                {"ringend", "gegl:median-blur", {{"radius", "0"}}},
                {"darkfix", "gegl:levels", {{"out-low", "0"}}},
                {"ring1", "sx:contour", {{"radius", "0"}, {"stroke", "6"}, {"grow-shape", "circle"}}},
                {"ring2", "sx:contour", {{"radius", "0"}, {"stroke", "6"}, {"grow-shape", "circle"}}},
                {"ring3", "sx:contour", {{"radius", "0"}, {"stroke", "6"}, {"grow-shape", "circle"}}},
                {"ring4", "sx:contour", {{"radius", "0"}, {"stroke", "6"}, {"grow-shape", "circle"}}},
                {"ringstart", "gegl:median-blur", {{"radius", "5"}, {"alpha-percentile", "0"}}}});
  // The two facets have separate outer blend properties: blendrings reaches topbevel and
  // blendbevel reaches underbevel. Different numbers, 8 for Softlight and 1 for Multiply, would
  // reveal a mix-up.
  std::vector<RedirectRow> rows = {{"bevelsize", 8, "bevelsizer", "radius", "8"},
                                   {"azimuth", 30, "topbevel", "azimuth", "30"},
                                   {"elevation", 60, "topbevel", "elevation", "60"},
                                   {"depth", 40, "topbevel", "depth", "40"},
                                   {"blendrings", 8, "topbevel", "blendmode", "Softlight"},
                                   {"blendbevel", 1, "underbevel", "blendmode", "Multiply"},
                                   {"darkbevelslider", 0.1, "darkfix", "out-low", "0.1"},
                                   {"bottombevelopacity", 0.25, "undershade", "value", "0.25"}};
  // One outer value feeds all four rings, so two rows are added for each ring, which makes 16 rows
  // with the eight above. Setting 9 again for a later ring changes nothing; that row checks that
  // the ring had already followed.
  for (const char* ring : {"ring1", "ring2", "ring3", "ring4"}) {
    rows.push_back({"ringsize", 9, ring, "stroke", "9"});
    rows.push_back({"ringshape", 2, ring, "grow-shape", "diamond"});
  }
  expect_redirects("sx:torusline", rows);
  Rig rig(shapes(), "sx:torusline");
  set_colour(rig.node, "color", "#00ff00");
  gegl_node_set(rig.node, "imageupload", SX_FIXTURES "/files/picture.png", nullptr);
  EXPECT_EQ(setting(inner(rig.node, "recolor"), "value"), color_text("#00ff00"));
  EXPECT_EQ(setting(inner(rig.node, "picture"), "src"), SX_FIXTURES "/files/picture.png");
}

TEST(ToruslineGraph, RingsAndRecolouring) {
  // Indexed by the outer rings value, which counts from zero: 0 links one ring and 3 links all
  // four.
  const char* rings[] = {"ring1", "ring1 ring2", "ring1 ring2 ring3", "ring1 ring2 ring3 ring4"};
  // Rings are added before ringend, so the aux branch keeps its start and end for any count.
  // Recolouring puts recolor first in the chain, ahead of the hub that feeds all the branches. For
  // n = 1 without colour the branch reads "ringhub ringstart ring1 ring2 ringend".
  auto expected = [&](int n, bool colour) {
    return std::string("input > ") + (colour ? "recolor > " : "") +
           "bevelsizer > darkfix > ringhub > cutout > topbevel > under > imagemul > output\n"
           "cutout.aux: ringhub ringstart " + rings[n] + " ringend\n"
           "under.aux: ringhub underbevel undershade\n"
           "imagemul.aux: (nothing) picture";
  };
  Rig rig(shapes(), "sx:torusline");
  EXPECT_EQ(wiring(rig.node), expected(3, false));  // four rings by default
  const int nodes = inner_count(rig.node);
  // Covers each change from one ring count to another, staying the same included, in both colour
  // modes: 4 x 4 x 2 = 32 cases. The starting count is set in a call of its own so that the chain
  // is really linked that way before the change under test.
  for (int before = 0; before < 4; ++before)
    for (int n = 0; n < 4; ++n)
      for (bool colour : {false, true}) {
        gegl_node_set(rig.node, "rings", before, nullptr);
        gegl_node_set(rig.node, "rings", n, "colormode", colour, nullptr);
        EXPECT_EQ(wiring(rig.node), expected(n, colour)) << before << " then " << n;
      }
  // No bottom bevel: the under bevel stays in the chain at zero opacity.
  gegl_node_set(rig.node, "bottombevelopacity", 0.0, nullptr);
  // The loops end with rings at 3 and colormode on, and this expectation depends on that.
  EXPECT_EQ(wiring(rig.node), expected(3, true));
  EXPECT_EQ(inner_count(rig.node), nodes);
}

// ---------------------------------------------------------------------------------------------
// Brasscrest

TEST(BrasscrestGraph, NodesSettingsAndRedirects) {
  // The five bevels share all their settings but the blend, so one builder makes their rows. Among
  // the shared ones, bevelcolorpolicy "true" decides which of the two crispcut chains each child
  // links.
  auto bevel = [](const char* name, const char* blend) {
    // The flat-surface control reaches every bevel at once: 1.0 by default, not the 1.5 made.
    return NodeRow{name, "sx:crispcut",
                   {{"bevelcolorpolicy", "true"}, {"color", "#fc72fd"}, {"bevelcontrol", "1"}, {"blendmode", blend},
                    {"elevation", "35"}, {"depth", "24"}, {"azimuth", "67"}, {"sharpen", "0"}, {"size", "3"}}};
  };
  expect_nodes("sx:brasscrest",
               {bevel("bevel0", "hardlight"),
                bevel("bevel1", "colordodge"),
                bevel("bevel2", "plus"),
                bevel("bevel3", "darken"),
                bevel("bevel4", "softlight"),
                {"metal", "sx:sheen",
                 {{"guichange", "color"}, {"liquid", "0"}, {"solar1", "5.2"}, {"solar2", "5.6"}, {"solar3", "2.1"},
                  {"light", "0"}, {"smooth", "2"}, {"color", "#f8f2d4"}, {"blend", "multiply"}, {"coloropacity", "0.9"}}},
                {"glow", "gegl:bloom", {{"strength", "29"}, {"radius", "8"}}},
                {"clip", "gegl:crop"},
                {"grainover", "gegl:over"},
                {"hub", "gegl:nop"},
                {"finish", "gegl:median-blur", {{"radius", "0"}, {"abyss-policy", "none"}}},
                {"grainsmooth", "gegl:noise-reduction", {{"iterations", "2"}}},
                {"lift", "gegl:levels", {{"in-low", "0.075"}}},
                {"grain", "gegl:noise-rgb",
                 {{"correlated", "false"}, {"independent", "false"}, {"linear", "false"}, {"gaussian", "false"},
                  {"red", "0.8"}, {"green", "0.2"}, {"blue", "0.2"}, {"seed", "0"}}},
                {"grainfade", "gegl:opacity", {{"value", "0.27"}}}});
  // opacitycolor goes to 0 before it goes to 0.9. The default is already 0.9, so the second row
  // would prove nothing without the first.
  std::vector<RedirectRow> rows = {{"solar1", 5.5, "metal", "solar1", "5.5"},
                                   {"solar2", 5, "metal", "solar2", "5"},
                                   {"solar3", 2.4, "metal", "solar3", "2.4"},
                                   {"liquid", 0.4, "metal", "liquid", "0.4"},
                                   {"opacitycolor", 0, "metal", "coloropacity", "0"},
                                   {"opacitycolor", 0.9, "metal", "coloropacity", "0.9"},
                                   {"bloom", 50, "glow", "strength", "50"},
                                   {"opacitynoise", 0.8, "grainfade", "value", "0.8"},
                                   {"smooth", 4, "grainsmooth", "iterations", "4"}};
  // Six outer properties fan out to all five bevels, whichever of them is linked at the moment. A
  // bevel outside the chain has to follow too, or it would show old values once chosen.
  for (const char* b : {"bevel0", "bevel1", "bevel2", "bevel3", "bevel4"}) {
    rows.push_back({"flatsurface", 2.5, b, "bevelcontrol", "2.5"});
    rows.push_back({"azimuth", 45, b, "azimuth", "45"});
    rows.push_back({"elevation", 20, b, "elevation", "20"});
    rows.push_back({"depth", 40, b, "depth", "40"});
    rows.push_back({"sharpen", 3, b, "sharpen", "3"});
    rows.push_back({"size", 6, b, "size", "6"});
  }
  expect_redirects("sx:brasscrest", rows);
  Rig rig(shapes(), "sx:brasscrest");
  set_colour(rig.node, "color", "#c0c0ff");
  // The setter reads its variable arguments by the property's type, hence the unsigned literal.
  gegl_node_set(rig.node, "seed", 1234u, nullptr);
  EXPECT_EQ(setting(inner(rig.node, "metal"), "color"), color_text("#c0c0ff"));
  EXPECT_EQ(setting(inner(rig.node, "grain"), "seed"), "1234");
  {
    LogCapture refused;  // beyond the range: GLib keeps the old value
    gegl_node_set(rig.node, "opacitycolor", 0.95, nullptr);
  }
  // This rig still had the default 0.9 when 0.95 was refused, so 0.9 means that nothing changed:
  // the value was not limited to the end of the range but dropped.
  EXPECT_EQ(setting(inner(rig.node, "metal"), "coloropacity"), "0.9");
}

TEST(BrasscrestGraph, TheBlendChoosesTheCrispcutMadeWithIt) {
  // The two arrays run in parallel and are indexed by the outer blendmode: value 2 links bevel2,
  // whose own blend is plus. Their order has to match the labels in the node table above.
  const char* bevels[] = {"bevel0", "bevel1", "bevel2", "bevel3", "bevel4"};
  const char* their_blend[] = {"hardlight", "colordodge", "plus", "darken", "softlight"};
  Rig rig(shapes(), "sx:brasscrest");
  const int nodes = inner_count(rig.node);
  // Goes through the blends in order, then jumps: 4 to 0, 0 to 4, 4 to 2. The wiring must depend
  // on the current value alone and not on the one before it.
  for (int v : {0, 1, 2, 3, 4, 0, 4, 2}) {
    gegl_node_set(rig.node, "blendmode", v, nullptr);
    // One bevel is linked at a time; the other four exist but do not appear in the text. The
    // clip's aux comes straight from the input, not from the bevel's result.
    EXPECT_EQ(wiring(rig.node), std::string("input > ") + bevels[v] +
                                    " > clip > metal > hub > grainover > glow > lift > finish > output\n"
                                    "clip.aux: input\ngrainover.aux: hub grain grainfade grainsmooth");
    // The emboss blend of the bevel matches the label chosen; no bevel follows the outer blend.
    EXPECT_EQ(setting(inner(rig.node, bevels[v]), "blendmode"), their_blend[v]);
  }
  // The dialog's switch changes only what the dialog shows.
  const std::string chain = wiring(rig.node);
  gegl_node_set(rig.node, "advanced_options", TRUE, nullptr);
  EXPECT_EQ(wiring(rig.node), chain);
  // Blend and size repeat every 5 and 9 steps, so 120 steps meet all 45 pairs of them. For example
  // i = 7 sets blend 2, size 8 and azimuth 27. The azimuth is written as 20.0 so that a double is
  // passed, as the property needs.
  for (int i = 0; i < 120; ++i)
    gegl_node_set(rig.node, "blendmode", i % 5, "size", 1 + i % 9, "azimuth", 20.0 + i % 70, nullptr);
  EXPECT_EQ(inner_count(rig.node), nodes);
}

// Each bevel child links its own chain through its own update, from its creation settings.
TEST(BrasscrestGraph, EveryBevelChildIsLinkedInColourPriorityMode) {
  Rig rig(shapes(), "sx:brasscrest");
  for (const char* b : {"bevel0", "bevel1", "bevel2", "bevel3", "bevel4"}) {
    const std::string chain = main_chain(inner(rig.node, b));
    // With colour priority off, sizerA would follow prelevels, so this opening tells the two modes
    // apart. It also shows that a child inside another operation has linked its chain without a
    // property being set from the test.
    EXPECT_EQ(chain.rfind("input > prelevels > sizerB > distance", 0), 0u) << b << ": " << chain;
    EXPECT_NE(chain.find("cutblack > recolor > embosshub"), std::string::npos) << b << ": " << chain;
  }
}

// ---------------------------------------------------------------------------------------------
// Mirrorplate

TEST(MirrorplateGraph, OneFixedChainWithItsRedirects) {
  // These rows pin the attach values of a chain that has no alternatives. metal_clamp is listed
  // without settings, so its pixel format is not checked here.
  expect_nodes("sx:mirrorplate",
               {{"metal_tint", "gegl:color-overlay", {{"value", "#ffb386"}}},
                {"metal_bevel", "sx:ridge", {{"type", "normal"}, {"th", "0.21"}, {"azimuth", "60"}, {"radius1", "7"},
                                             {"bevel1", "58"}}},
                {"metal_sheen", "sx:sheen", {{"solar1", "2.7"}, {"solar2", "2.8"}, {"solar3", "2.1"}, {"light", "0"},
                                             {"smooth", "2"}}},
                {"metal_bloom", "gegl:bloom", {{"strength", "6"}}},
                {"metal_sharpen", "gegl:unsharp-mask", {{"scale", "0.2"}}},
                {"metal_softglow", "gegl:softglow", {{"glow-radius", "3"}}},
                {"metal_denoise", "gegl:noise-reduction", {{"iterations", "4"}}},  // GEGL's own default
                {"metal_dejag", "sx:dejag", {{"alpha-percentile2", "50"}}},
                {"metal_opacity", "gegl:opacity", {{"value", "1"}}},
                {"metal_clamp", "gegl:convert-format"}});
  // Outer and inner names often differ here, as with bvradius and radius1. The three solar values
  // are distinct (2.1, 2.3, 3.5), so crossed redirects among them would fail.
  expect_redirects("sx:mirrorplate", {{"th", 0.5, "metal_bevel", "th", "0.5"},  // past the slider's end
                                      {"azimuth", 300, "metal_bevel", "azimuth", "300"},
                                      {"bvradius", 12, "metal_bevel", "radius1", "12"},
                                      {"bevelconfig", 70, "metal_bevel", "bevel1", "70"},
                                      {"solar1", 2.1, "metal_sheen", "solar1", "2.1"},
                                      {"solar2", 2.3, "metal_sheen", "solar2", "2.3"},
                                      {"solar3", 3.5, "metal_sheen", "solar3", "3.5"},
                                      {"lightmetal", -8, "metal_sheen", "light", "-8"},
                                      {"smoothmetal", 6, "metal_sheen", "smooth", "6"},
                                      {"glow", 40, "metal_bloom", "strength", "40"},
                                      {"sharpen", 0.7, "metal_sharpen", "scale", "0.7"},
                                      {"softglow", 6, "metal_softglow", "glow-radius", "6"},
                                      {"smoothedge", 80, "metal_dejag", "alpha-percentile2", "80"},
                                      {"opacity", 2.5, "metal_opacity", "value", "2.5"}});
  Rig rig(shapes(), "sx:mirrorplate");
  const std::string chain =
      "input > metal_tint > metal_bevel > metal_sheen > metal_bloom > metal_sharpen > metal_softglow > "
      "metal_denoise > metal_dejag > metal_opacity > metal_clamp > output";
  // The whole text is compared, so the lack of further lines also states that no node has an aux
  // input linked.
  EXPECT_EQ(wiring(rig.node), chain);
  // The glow has to be written 9.0: the argument is read as a double, and a plain 9 would be
  // passed as an int.
  gegl_node_set(rig.node, "guichange", 1, "glow", 9.0, nullptr);
  EXPECT_EQ(wiring(rig.node), chain);
}

// The glow accepts any strength; gegl:bloom overflows to non-finite pixels past about 1e40, so
// it is never handed a strength anywhere near that.
TEST(MirrorplateGraph, AHugeGlowStopsShortOfWhatTheBloomCannotRender) {
  Rig rig(shapes(), "sx:mirrorplate");
  gegl_node_set(rig.node, "glow", G_MAXDOUBLE, nullptr);
  double inner_strength = 0, outer = 0;
  gegl_node_get(inner(rig.node, "metal_bloom"), "strength", &inner_strength, nullptr);
  gegl_node_get(rig.node, "glow", &outer, nullptr);
  EXPECT_EQ(outer, G_MAXDOUBLE);
  // The bounds are loose on purpose of the check: the exact limit may move anywhere from 1e3 to
  // 1e30. The upper one stays ten powers of ten below the overflow, and the lower one makes sure
  // that strong glows are not cut down to small values.
  EXPECT_LE(inner_strength, 1e30);
  EXPECT_GE(inner_strength, 1e3);
  expect_finite(rig.render(), "a huge glow");
  // An ordinary value after the huge one must pass unchanged, so the limit leaves no trace. 12.5
  // is exact in binary, which allows a plain equality check.
  gegl_node_set(rig.node, "glow", 12.5, nullptr);
  gegl_node_get(inner(rig.node, "metal_bloom"), "strength", &inner_strength, nullptr);
  EXPECT_EQ(inner_strength, 12.5);
}

// ---------------------------------------------------------------------------------------------
// Bubbleskin

TEST(BubbleskinGraph, NodesSettingsAndRedirects) {
  const std::string fill = design_text("bubbleskin", " color-overlay");
  const std::string gloss = design_text("bubbleskin", " id=3 screen");
  // hue_rotate and fixed_hue start with equal values, as do lightness_shift and fixed_lightness.
  // The difference lies in their use: the redirects below drive the first of each pair, and the
  // wildcolor path links the second.
  expect_nodes("sx:bubbleskin",
               {{"bubble_blur", "gegl:gaussian-blur",
                 {{"abyss-policy", "none"}, {"clip-extent", "false"}, {"filter", "fir"}, {"std-dev-x", "6"},
                  {"std-dev-y", "6"}}},
                {"bubble_fill", "gegl:gegl", {{"string", fill}}},
                {"bubble_gloss", "gegl:gegl", {{"string", gloss}}},
                {"bubble_densify", "sx:densify", {{"alphadegree", "0.2"}}},
                {"hue_rotate", "gegl:hue-chroma", {{"hue", "0"}}},
                {"lightness_shift", "gegl:hue-chroma", {{"lightness", "-7"}}},
                {"fixed_lightness", "gegl:hue-chroma", {{"lightness", "-7"}}},
                {"fixed_hue", "gegl:hue-chroma", {{"hue", "0"}}},
                {"overlay_image", "gegl:layer", {{"src", ""}}},
                {"alpha_boost", "gegl:opacity", {{"value", "10"}}},
                {"saturate", "gegl:saturation", {{"scale", "1.2"}}},
                {"image_multiply", "gegl:multiply"},
                {"hsl_fill_opacity", "gegl:opacity", {{"value", "1"}}},
                {"smooth", "gegl:noise-reduction", {{"iterations", "1"}}},
                {"desaturate", "gimp:desaturate", {{"mode", "average"}}},
                {"hsl_fill", "gegl:color", {{"value", "#f88cfb"}}},
                {"hsl_blend", "gimp:layer-mode",
                 {{"layer-mode", "hsl-color"}, {"composite-mode", "auto"}, {"blend-space", "rgb-linear"}}},
                {"bubble_median", "gegl:median-blur", {{"abyss-policy", "none"}, {"radius", "0"}}}});
  // One outer gaus drives both blur directions. It is set to 9 for x and to 4 for y, so each
  // direction is checked against a value it did not hold at creation.
  expect_redirects("sx:bubbleskin", {{"gaus", 9, "bubble_blur", "std-dev-x", "9"},
                                     {"gaus", 4, "bubble_blur", "std-dev-y", "4"},
                                     {"hue", -90, "hue_rotate", "hue", "-90"},
                                     {"lightness", 12, "lightness_shift", "lightness", "12"},
                                     {"saturation", 0.3, "saturate", "scale", "0.3"}});
  Rig rig(shapes(), "sx:bubbleskin");
  set_colour(rig.node, "hslcolor", "#123456");
  gegl_node_set(rig.node, "src", SX_FIXTURES "/files/picture.png", nullptr);
  EXPECT_EQ(setting(inner(rig.node, "hsl_fill"), "value"), color_text("#123456"));
  EXPECT_EQ(setting(inner(rig.node, "overlay_image"), "src"), SX_FIXTURES "/files/picture.png");
}

TEST(BubbleskinGraph, ThePathForEachModeAndInflation) {
  const std::string head = "input > bubble_fill > bubble_blur > bubble_gloss > ";
  // This path ends in bubble_median for any inflation, so the median is part of the shared text.
  // The other path leaves it out, because there its place relative to saturate changes with the
  // inflation.
  const std::string plain = head + "hue_rotate > lightness_shift > saturate > alpha_boost > smooth > image_multiply > "
                                   "bubble_median";
  const std::string hsl = head + "fixed_hue > fixed_lightness > alpha_boost > smooth > desaturate > image_multiply > "
                                 "hsl_blend";
  // The aux lines begin with a newline because they are appended to a finished chain line. Their
  // order has to match the order in which wiring() writes them.
  const std::string image = "\nimage_multiply.aux: (nothing) overlay_image";
  const std::string fill = "\nhsl_blend.aux: (nothing) hsl_fill hsl_fill_opacity";
  // The inflation limit is tested from both sides: at 3.1 bubble_densify is absent, at 3.11 it is
  // linked. In the wildcolor path the same limit also moves saturate from before the median to
  // after it. With bubblestatus off, the input goes straight to the output whatever the other two
  // say.
  const struct {
    bool status, wild;
    double gaus;
    std::string wiring;
  } cases[] = {
      {true, false, 3.1, plain + " > output" + image},
      {true, false, 3.11, plain + " > bubble_densify > output" + image},
      {true, false, 6, plain + " > bubble_densify > output" + image},
      {true, true, 3.1, hsl + " > saturate > bubble_median > output" + image + fill},
      {true, true, 3.11, hsl + " > bubble_median > saturate > bubble_densify > output" + image + fill},
      {false, false, 6, "input > output"},
      {false, true, 3.1, "input > output"},
      {false, true, 8.5, "input > output"},
  };
  Rig rig(shapes(), "sx:bubbleskin");
  // Index 2 is the row with status on, wildcolor off and gaus 6. A row added above it would shift
  // the index.
  EXPECT_EQ(wiring(rig.node), cases[2].wiring);  // the defaults
  const int nodes = inner_count(rig.node);
  // Each of the 8 cases is reached from each of the 8, itself included, which makes 64 changes.
  // This covers leaving the bypass for a full chain as well as entering it, and checks that no old
  // link survives.
  for (const auto& before : cases)
    for (const auto& c : cases) {
      gegl_node_set(rig.node, "bubblestatus", before.status, "wildcolor", before.wild, "gaus", before.gaus, nullptr);
      gegl_node_set(rig.node, "bubblestatus", c.status, "wildcolor", c.wild, "gaus", c.gaus, nullptr);
      EXPECT_EQ(wiring(rig.node), c.wiring) << c.status << " " << c.wild << " " << c.gaus;
    }
  EXPECT_EQ(inner_count(rig.node), nodes);
}

// The relief presets create it from a graph string that sets the inflation alone.
TEST(BubbleskinGraph, AGraphStringSettingOnlyTheInflationGetsEveryOtherDefault) {
  const std::string graph = design_text("bubbleskin", "sx:bubbleskin gaus");
  EXPECT_EQ(graph, "sx:bubbleskin gaus=8.5");
  Rig rig(shapes(), "gegl:gegl");
  // The capture starts before the string is set, so messages from parsing, creation and rendering
  // are all collected for the last line of the test.
  LogCapture log;
  gegl_node_set(rig.node, "string", graph.c_str(), nullptr);
  EXPECT_GT(rig.render().alpha_sum(), 0);
  EXPECT_TRUE(graph_string_errors(rig.graph).empty());
  GeglNode* bubble = nullptr;
  // The caller owns the returned list but not the nodes in it. The list is freed after the search,
  // and the node found stays valid as long as its parent holds it.
  GSList* children = gegl_node_get_children(rig.node);
  for (GSList* l = children; l; l = l->next)
    if (operation_of(GEGL_NODE(l->data)) == "sx:bubbleskin") bubble = GEGL_NODE(l->data);
  g_slist_free(children);
  ASSERT_NE(bubble, nullptr);
  // The string names gaus alone, so 8.5 shows that it was read, and the next three values show
  // that the defaults were not disturbed.
  EXPECT_EQ(setting(bubble, "gaus"), "8.5");
  EXPECT_EQ(setting(bubble, "lightness"), "-7");
  EXPECT_EQ(setting(bubble, "saturation"), "1.2");
  EXPECT_EQ(setting(bubble, "bubblestatus"), "true");
  // 8.5 is above the 3.1 limit, so the chain must end with bubble_densify after the median. This
  // shows that the update ran with the value from the string and not just with the default wiring.
  EXPECT_NE(main_chain(bubble).find("bubble_median > bubble_densify > output"), std::string::npos);
  for (const std::string& m : log.messages()) ADD_FAILURE() << m;
}

// ---------------------------------------------------------------------------------------------
// Lustrekit

TEST(LustrekitGraph, NodesSettingsAndRedirects) {
  // Three nodes hold whole graph strings, which are compared with the design fixture. The four
  // taps and tail_nop carry no settings; they matter for the wiring, where the taps are the points
  // at which branches leave the chain.
  expect_nodes("sx:lustrekit",
               {// The facet's creation blend (3) gives way to the outer GrainMerge at once.
                {"lustre_facet", "sx:facet",
                 {{"blendmode", "GrainMerge"}, {"opacity", "4.9"}, {"coloroverlay", "#ffcc99"}, {"gaus", "3"},
                  {"box", "6"}, {"azimuth", "48"}, {"elevation", "29"}, {"depth", "24"}}},
                {"top_bevel", "sx:ridge", {{"type", "normal"}, {"radius1", "7"}, {"bevel1", "45"}, {"bevel2", "40"}}},
                {"tint", "gegl:color-overlay", {{"value", "#ffb957"}}},
                {"tint_blur", "gegl:box-blur", {{"radius", "30"}}},
                {"solarize", "gegl:alien-map",
                 {{"cpn-1-frequency", "1.5"}, {"cpn-2-frequency", "0.75"}, {"cpn-3-frequency", "3.8"}}},
                {"widen", "gegl:median-blur",
                 {{"neighborhood", "diamond"}, {"abyss-policy", "none"}, {"radius", "15"}, {"alpha-percentile", "30"}}},
                {"solarize_blend", "gimp:layer-mode",
                 {{"layer-mode", "replace"}, {"composite-mode", "auto"}, {"blend-space", "auto"}, {"opacity", "1"}}},
                {"edge_blend", "gimp:layer-mode",
                 {{"layer-mode", "replace"}, {"composite-mode", "auto"}, {"blend-space", "auto"}, {"opacity", "0.15"}}},
                {"edge_grey", "gimp:desaturate"},
                {"darken_string", "gegl:gegl", {{"string", design_text("lustrekit", " gimp:desaturate")}}},
                {"darken_clamp", "gegl:convert-format"},
                {"grain_string", "gegl:gegl", {{"string", design_text("lustrekit", " id=1 gimp:layer-mode")}}},
                {"soften_string", "gegl:gegl", {{"string", design_text("lustrekit", " id=1 src-in")}}},
                {"whiten", "gegl:color-overlay", {{"value", "#ffffff"}}},
                {"tail_nop", "gegl:nop"},
                {"solarize_tap", "gegl:nop"},
                {"tint_tap", "gegl:nop"},
                {"top_bevel_tap", "gegl:nop"},
                {"edge_tap", "gegl:nop"},
                {"edge_detect", "gegl:edge"},
                {"lustre_saturate", "gegl:saturation", {{"scale", "0.7"}}},
                {"denoise", "gegl:noise-reduction", {{"iterations", "12"}}},
                {"bloom", "gegl:bloom", {{"strength", "22"}}},
                {"top_bevel_blend", "gimp:layer-mode",
                 {{"layer-mode", "linear-light"}, {"composite-mode", "auto"}, {"opacity", "0.3"}}},
                {"tint_blend", "gimp:layer-mode",
                 {{"layer-mode", "hsl-color"}, {"composite-mode", "auto"}, {"opacity", "0.15"}}},
                {"lustre_median", "gegl:median-blur", {{"abyss-policy", "none"}, {"radius", "0"}}}});
  // The three outer opacities go to three different blend nodes, and their values (0.1, 0.8 and 0)
  // are all different from the creation values. Fractions are dropped for the facet's depth, so
  // 50.8 becomes 50 and not 51.
  expect_redirects("sx:lustrekit", {{"gaus", 7, "lustre_facet", "gaus", "7"},
                                    {"box", 2, "lustre_facet", "box", "2"},
                                    {"azimuth", 80, "lustre_facet", "azimuth", "80"},
                                    {"elevation", 70, "lustre_facet", "elevation", "70"},
                                    {"depth", 50.8, "lustre_facet", "depth", "50"},  // whole steps
                                    {"blendmode", 3, "lustre_facet", "blendmode", "Plus"},
                                    {"radius", 4, "widen", "radius", "4"},
                                    {"alphapercentile", 10, "widen", "alpha-percentile", "10"},
                                    {"saturation", 1.5, "lustre_saturate", "scale", "1.5"},
                                    {"smooth", 3, "denoise", "iterations", "3"},
                                    {"llopacity", 0.1, "top_bevel_blend", "opacity", "0.1"},
                                    {"amopacity", 0.8, "solarize_blend", "opacity", "0.8"},
                                    {"sobelopacity", 0, "edge_blend", "opacity", "0"},
                                    {"solar1", 4, "solarize", "cpn-1-frequency", "4"},
                                    {"solar2", 6, "solarize", "cpn-2-frequency", "6"},
                                    {"solar3", 12, "solarize", "cpn-3-frequency", "12"},
                                    // Past gegl:alien-map's end the slider changes nothing.
                                    {"solar3", 25, "solarize", "cpn-3-frequency", "20"},
                                    {"topbevelexpand", 30, "top_bevel", "radius1", "30"},
                                    {"topbevelelevation", 120, "top_bevel", "bevel1", "120"},
                                    {"topbeveldepth", 90, "top_bevel", "bevel2", "90"}});
  Rig rig(shapes(), "sx:lustrekit");
  set_colour(rig.node, "color", "#3040ff");
  EXPECT_EQ(setting(inner(rig.node, "tint"), "value"), color_text("#3040ff"));
  // The blend spaces GIMP 3 would reject never appear (composite space auto takes the blend space).
  for (const char* n : {"top_bevel_blend", "tint_blend"})
    EXPECT_EQ(setting(inner(rig.node, n), "composite-space"), "rgb-linear") << n;
}

TEST(LustrekitGraph, OneFixedChainAndFourBranches) {
  Rig rig(shapes(), "sx:lustrekit");
  // Each branch leaves from a nop that also feeds its blend directly. The blend thus gets the
  // untouched picture as input and the processed one as aux. For example solarize_tap goes
  // straight into solarize_blend and, through solarize, into its aux.
  const std::string expected =
      "input > whiten > widen > lustre_facet > solarize_tap > solarize_blend > darken_string > darken_clamp > tint_tap > "
      "tint_blend > "
      "denoise > bloom > lustre_saturate > top_bevel_tap > top_bevel_blend > edge_tap > edge_blend > grain_string > "
      "soften_string > lustre_median > tail_nop > output\n"
      "solarize_blend.aux: solarize_tap solarize\n"
      "tint_blend.aux: tint_tap tint tint_blur\n"
      "top_bevel_blend.aux: top_bevel_tap top_bevel\n"
      "edge_blend.aux: edge_tap edge_detect edge_grey";
  EXPECT_EQ(wiring(rig.node), expected);
  // A change of page, blend and radius must leave the links alone, since these values do not
  // choose a path in this operation.
  gegl_node_set(rig.node, "guichange", 1, "blendmode", 10, "radius", 0, nullptr);
  EXPECT_EQ(wiring(rig.node), expected);
  {
    LogCapture refused;  // below the range: GLib keeps the old value
    gegl_node_set(rig.node, "amopacity", 0.5, nullptr);
  }
  // The rig is fresh and amopacity was not set before, so "1" is the default that survived the
  // refused 0.5. The redirect table above uses 0.8, which is accepted.
  EXPECT_EQ(setting(inner(rig.node, "solarize_blend"), "opacity"), "1");
}
