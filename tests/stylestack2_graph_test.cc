// Stylestack Gilded's inner graph: the nodes made in attach, the redirects, and the chain and
// branches that every update links from the current switches and lists.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// The name doubles as the argument of every Rig below, so each test builds a fresh instance of
// this one operation.
constexpr const char* kOp = "sx:stylestack2";

// The alternatives chosen for one setting, named as the inner nodes are.
struct Choice {
  // The initial values spell the wiring of an untouched node, which the empty first case checks,
  // so a case names just the fields it departs from. Field order matters: designated initialisers
  // must follow it, and the case with everything switched on fills the thirteen names by position.
  std::string colour = "recolor_off";
  // The "off" blends are gegl:dst nodes, which hand on their input and ignore aux. The branch
  // behind them therefore stays linked without showing in the result.
  std::string bevel_blend = "bevel_off";
  // The bevel has no idle variant: bevel_normal or bevel_crispcut sits in the branch even while
  // bevel_off discards it.
  std::string bevel = "bevel_normal";
  std::string glass_blend = "glass_off";
  // An idle node is a gegl:nop that takes the place of the real stage, so the branch keeps its
  // shape and its length.
  std::string glass = "glass_idle";
  std::string aureole_blend = "aureole_off";
  std::string aureole = "aureole_idle";
  std::string outline_blend = "outline_off";
  std::string outline = "outline_idle";
  std::string outline_bevel = "outline_bevel_idle";
  std::string extra_blend = "extra_off";
  std::string extra = "extra_outline_idle";
  std::string extra_bevel = "extra_bevel_idle";
  // Stages that hand on their input unchanged at their settings are left out (final_median, at
  // radius 0, always is).
  bool thin_bold = false, mild_blur = false, shadow = false, knockout = false;
};

// Builds the text that wiring() is compared with: the main line, then one line per aux branch.
// With the defaults the main line reads "input > recolor_off > bevel_tap > bevel_off > glass_tap >
// glass_off > extra_tap > knockout_tap > aureole_tap > aureole_off > outline_tap > outline_off >
// extra_off > output", and five aux lines follow; knockout adds a sixth.
std::string expected(const Choice& c) {
  // A tap marks where a branch leaves the main line, and this need not be next to its blend. The
  // extra outline starts at extra_tap, ahead of the aureole and the outline, but is blended after
  // both; the knockout branch leaves early and returns last in the same way.
  return std::string("input > ") + (c.thin_bold ? "thin_bold > " : "") + (c.mild_blur ? "mild_blur > " : "") +
         c.colour + " > bevel_tap > " + c.bevel_blend + " > glass_tap > " + c.glass_blend +
         " > extra_tap > knockout_tap > aureole_tap > " + c.aureole_blend + " > outline_tap > " + c.outline_blend +
         " > " + c.extra_blend + " > " + (c.shadow ? "shadow > " : "") + (c.knockout ? "knockout_split > " : "") + "output" +
         "\n" + c.bevel_blend + ".aux: bevel_tap " + c.bevel + " bevel_opacity" +
         "\n" + c.glass_blend + ".aux: glass_tap " + c.glass +
         "\n" + c.aureole_blend + ".aux: aureole_tap " + c.aureole +
         "\n" + c.outline_blend + ".aux: outline_tap " + c.outline + " " + c.outline_bevel +
         "\n" + c.extra_blend + ".aux: extra_tap " + c.extra + " " + c.extra_bevel +
         (c.knockout ? "\nknockout_split.aux: knockout_tap knockout_opacity" : "");
}

// Reads a number, boolean or enum property of an inner node as a double.
double number(GeglNode* node, const char* name) {
  // Looking the property up first turns a misspelt or missing name into a failure that tells the
  // operation and the property. The NAN returned then equals nothing, so an EXPECT_EQ on the
  // result fails as well.
  GParamSpec* pspec = gegl_node_find_property(node, name);
  EXPECT_NE(pspec, nullptr) << operation_of(node) << " has no " << name;
  if (!pspec) return NAN;
  GValue v = G_VALUE_INIT;
  // The target must carry its type before g_value_transform can fill it, whereas raw starts empty
  // and takes on the type of the property when it is read.
  g_value_init(&v, G_TYPE_DOUBLE);
  GValue raw = G_VALUE_INIT;
  gegl_node_get_property(node, name, &raw);
  double result = NAN;
  // Enums and booleans are read with their own getters, and the other numeric types go through the
  // transform. A value that cannot become a double, such as a colour object, leaves the result at
  // NAN.
  if (G_VALUE_HOLDS_ENUM(&raw)) result = g_value_get_enum(&raw);
  else if (G_VALUE_HOLDS_BOOLEAN(&raw)) result = g_value_get_boolean(&raw);
  else if (g_value_transform(&raw, &v)) result = g_value_get_double(&v);
  g_value_unset(&raw);
  g_value_unset(&v);
  return result;
}

// Turns a colour into text so that two colours can be compared and a failure shows both. Four
// decimals hide tiny conversion differences, and "(null)" keeps a missing colour apart from opaque
// black, which gives "0.0000 0.0000 0.0000 1.0000".
std::string rgba(GeglColor* color) {
  if (!color) return "(null)";
  double c[4];
  gegl_color_get_rgba(color, &c[0], &c[1], &c[2], &c[3]);
  char text[80];
  g_snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f", c[0], c[1], c[2], c[3]);
  return text;
}

std::string colour_of(GeglNode* node, const char* name) {
  GeglColor* c = nullptr;
  // Reading an object property hands the caller a reference of its own, which is why the colour is
  // released once its text is made. A cleared property leaves c null and yields "(null)".
  gegl_node_get(node, name, &c, nullptr);
  std::string text = rgba(c);
  if (c) g_object_unref(c);
  return text;
}

// One double carries numbers, switches and list values alike, matching what set_number takes and
// number() returns. Colours do not fit and are handled apart.
struct Setting {
  const char* name;
  double value;
};

// Stores a value GLib would refuse (an enum value outside its list) straight into the property,
// then runs the update as GEGL does after a change.
void force(GeglNode* node, const char* name, int raw) {
  // The properties live on the operation object and not on the node, so both the class method and
  // the update below are called on the operation.
  GeglOperation* op = gegl_node_get_gegl_operation(node);
  GParamSpec* pspec = gegl_node_find_property(node, name);
  GValue v = G_VALUE_INIT;
  // The value has to be of the property's own enum type, because g_value_set_enum accepts no other
  // kind of holder and the setter reads it back as an enum.
  g_value_init(&v, pspec->value_type);
  g_value_set_enum(&v, raw);  // unchecked, unlike setting the property
  // Calling the class method directly skips the validation in g_object_set_property, which would
  // otherwise stop a value such as 99. It also skips the change notification, so nothing follows
  // from the store by itself.
  G_OBJECT_GET_CLASS(op)->set_property(G_OBJECT(op), pspec->param_id, &v, pspec);
  g_value_unset(&v);
  // The update must come after the store, since it links the graph from the values stored at that
  // moment. The cast requires a meta operation, so force() cannot be used on an ordinary filter
  // node.
  GEGL_OPERATION_META_CLASS(G_OBJECT_GET_CLASS(op))->update(op);
}

}  // namespace

// The table pairs each inner node with its operation and with selected property values as they
// stand before any setting is changed. A node added to the graph needs a row here, or the count
// check fails.
TEST(StylestackGildedGraph, AttachMakesEveryNodeWithItsSettings) {
  Rig rig(shapes(), kOp);
  struct Row {
    const char* node;
    const char* operation;
    std::vector<Setting> settings;
  } rows[] = {
      {"thin_bold", "gegl:median-blur", {{"abyss-policy", 0}, {"high-precision", 1}}},
      {"mild_blur", "gegl:gaussian-blur", {{"clip-extent", 0}, {"abyss-policy", 0}}},
      {"recolor", "gegl:color-overlay", {}},
      {"recolor_off", "gegl:nop", {}},
      {"bevel_tap", "gegl:nop", {}},
      {"bevel_normal", "sx:ridge", {}},
      {"bevel_crispcut", "sx:ridge", {{"type", 1}}},
      {"bevel_opacity", "gegl:opacity", {}},
      {"bevel_multiply", "gimp:layer-mode", {{"layer-mode", 30}, {"composite-mode", 0}}},
      {"bevel_grain_merge", "gimp:layer-mode", {{"layer-mode", 47}, {"composite-mode", 0}}},
      {"bevel_grain_merge_alt", "gimp:layer-mode",
       {{"layer-mode", 47}, {"composite-space", 2}, {"composite-mode", 0}, {"blend-space", 2}}},
      {"bevel_subtract", "gimp:layer-mode", {{"layer-mode", 34}, {"composite-mode", 0}}},
      {"bevel_grain_extract", "gimp:layer-mode", {{"layer-mode", 46}, {"composite-mode", 0}}},
      {"bevel_dodge", "gimp:layer-mode",
       {{"layer-mode", 42}, {"composite-mode", 0}, {"composite-space", 1}, {"blend-space", 1}}},
      {"bevel_hardlight", "gimp:layer-mode",
       {{"layer-mode", 44}, {"composite-mode", 0}, {"composite-space", 1}, {"blend-space", 0}}},
      {"bevel_screen", "gimp:layer-mode",
       {{"layer-mode", 31}, {"composite-mode", 0}, {"composite-space", 0}, {"blend-space", 0}}},
      {"bevel_off", "gegl:dst", {}},
      {"glass_tap", "gegl:nop", {}},
      {"glass", "sx:glaze", {}},
      {"glass_idle", "gegl:nop", {}},
      {"glass_atop", "gegl:src-atop", {}},
      {"glass_off", "gegl:dst", {}},
      {"extra_tap", "gegl:nop", {}},
      {"knockout_tap", "gegl:nop", {}},
      {"aureole_tap", "gegl:nop", {}},
      {"aureole_glow", "sx:aureole", {{"mode", 4}}},
      {"aureole_idle", "gegl:nop", {}},
      {"aureole_normal", "gegl:src-atop", {}},
      {"aureole_grain_merge", "gimp:layer-mode", {{"layer-mode", 47}, {"composite-mode", 0}, {"blend-space", 3}}},
      {"aureole_addition", "gimp:layer-mode", {{"layer-mode", 33}, {"composite-mode", 0}}},
      {"aureole_overlay", "gimp:layer-mode", {{"layer-mode", 23}, {"composite-mode", 0}}},
      {"aureole_multiply", "gimp:layer-mode", {{"layer-mode", 30}, {"composite-mode", 0}}},
      {"aureole_screen", "gimp:layer-mode", {{"layer-mode", 31}, {"composite-mode", 0}}},
      {"aureole_hsl_color", "gimp:layer-mode", {{"layer-mode", 39}, {"composite-mode", 0}}},
      {"aureole_softlight", "gimp:layer-mode", {{"layer-mode", 45}, {"composite-mode", 0}}},
      {"aureole_linear_light", "gimp:layer-mode", {{"layer-mode", 50}, {"composite-mode", 0}, {"blend-space", 3}}},
      {"aureole_burn", "gimp:layer-mode", {{"layer-mode", 43}, {"composite-mode", 0}}},
      {"aureole_hsv_hue", "gimp:layer-mode", {{"layer-mode", 37}, {"composite-mode", 0}}},
      {"aureole_hardlight", "gimp:layer-mode", {{"layer-mode", 44}, {"composite-mode", 0}}},
      {"aureole_lch_color", "gimp:layer-mode", {{"layer-mode", 26}, {"composite-mode", 0}, {"blend-space", 2}}},
      {"aureole_off", "gegl:dst", {}},
      {"outline_tap", "gegl:nop", {}},
      {"outline", "sx:contour", {}},
      {"outline_idle", "gegl:nop", {}},
      {"outline_bevel", "sx:facet", {}},
      {"outline_bevel_idle", "gegl:nop", {}},
      {"outline_behind", "gimp:layer-mode", {{"layer-mode", 29}, {"composite-mode", 0}}},
      {"outline_off", "gegl:dst", {}},
      {"extra_outline", "sx:contour", {}},
      {"extra_outline_idle", "gegl:nop", {}},
      {"extra_bevel", "sx:facet", {}},
      {"extra_bevel_idle", "gegl:nop", {}},
      {"extra_behind", "gimp:layer-mode", {{"layer-mode", 29}, {"composite-mode", 0}}},
      {"extra_off", "gegl:dst", {}},
      {"shadow", "gegl:dropshadow", {}},
      {"knockout_opacity", "gegl:opacity", {}},
      {"knockout_split", "gimp:layer-mode",
       {{"layer-mode", 60}, {"composite-mode", 0}, {"blend-space", 0}, {"composite-space", 0}}},
      {"final_median", "gegl:median-blur", {{"abyss-policy", 0}, {"radius", 0}, {"high-precision", 1}}},
  };
  // Comparing the totals catches a node that the table does not know; the loop below catches one
  // that the table names but the graph lacks.
  EXPECT_EQ(inner_count(rig.node), static_cast<int>(G_N_ELEMENTS(rows)));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.node);
    GeglNode* n = inner(rig.node, r.node);
    // This ends the test instead of noting a failure, because the lines after it use the node.
    ASSERT_NE(n, nullptr);
    if (!has_operation(r.operation)) {
      EXPECT_EQ(operation_of(n), "gegl:nop");  // GEGL's stand-in for what is not loaded
      continue;
    }
    EXPECT_TRUE(is_operation(n, r.operation)) << operation_of(n);
    for (const Setting& s : r.settings) EXPECT_EQ(number(n, s.name), s.value) << s.name;
  }
}

TEST(StylestackGildedGraph, EachSwitchAndListValueLinksItsAlternatives) {
  struct Case {
    // Applied from left to right, so a name may occur twice. One case sets thinboldenable to 2 and
    // later to 0, and expects thin_bold to have left the chain again.
    std::vector<Setting> settings;
    Choice choice;
  };
  std::vector<Case> cases = {
      {{}, {}},
      {{{"enablecolor", 1}}, {.colour = "recolor"}},
      {{{"typebevel", 1}}, {.bevel = "bevel_crispcut"}},
      {{{"typebevel", 1}, {"blendmodebevel2", 6}}, {.bevel_blend = "bevel_dodge", .bevel = "bevel_crispcut"}},
      {{{"enableglasstext", 1}}, {.glass_blend = "glass_atop", .glass = "glass"}},
      {{{"aureole", 1}}, {.aureole_blend = "aureole_normal", .aureole = "aureole_glow"}},
      // The list means nothing while the aureole is off.
      {{{"blendmodeaureole2", 5}}, {}},
      {{{"enableoutline", 1}}, {.outline_blend = "outline_behind", .outline = "outline"}},
      // The outline bevel follows its own switch, even under a disabled outline.
      {{{"specialoutline", 1}}, {.outline_bevel = "outline_bevel"}},
      {{{"enableoutline", 1}, {"specialoutline", 1}},
       {.outline_blend = "outline_behind", .outline = "outline", .outline_bevel = "outline_bevel"}},
      {{{"enableextraoutline", 1}}, {.extra_blend = "extra_behind", .extra = "extra_outline"}},
      {{{"specialoutlineextra", 1}}, {.extra_bevel = "extra_bevel"}},
      {{{"enableextraoutline", 1}, {"specialoutlineextra", 1}},
       {.extra_blend = "extra_behind", .extra = "extra_outline", .extra_bevel = "extra_bevel"}},
      // Nothing in the graph reads these.
      {{{"guichange", 3}, {"enableshadow", 0}}, {}},
      {{{"opacity", 0.8}}, {.shadow = true}},
      // Neutral stages come back as soon as their setting does something.
      {{{"thinboldenable", 2}}, {.thin_bold = true}},
      {{{"microblur", 0.5}}, {.mild_blur = true}},
      {{{"knockout", 1}}, {.knockout = true}},
      {{{"thinboldenable", 2}, {"microblur", 0.5}, {"knockout", 0.3}, {"thinboldenable", 0}},
       {.mild_blur = true, .knockout = true}},
      {{{"enablecolor", 1},
        {"blendmodebevel2", 8},
        {"typebevel", 1},
        {"enableglasstext", 1},
        {"aureole", 1},
        {"blendmodeaureole2", 12},
        {"enableoutline", 1},
        {"specialoutline", 1},
        {"enableextraoutline", 1},
        {"specialoutlineextra", 1}},
       {"recolor", "bevel_screen", "bevel_crispcut", "glass_atop", "glass", "aureole_hsv_hue", "aureole_glow",
        "outline_behind", "outline", "outline_bevel", "extra_behind", "extra_outline", "extra_bevel"}},
  };
  // The position in the table is the list value: 0 gives bevel_off, 6 gives bevel_dodge and 8
  // gives bevel_screen. A reordered list needs the same change here.
  const char* bevel_blends[] = {"bevel_off",           "bevel_multiply", "bevel_grain_merge",
                                "bevel_grain_merge_alt", "bevel_subtract", "bevel_grain_extract",
                                "bevel_dodge",         "bevel_hardlight", "bevel_screen"};
  // The bevel type is left alone, so the branch still holds bevel_normal and the blend is the one
  // difference from the default wiring.
  for (int v = 0; v < 9; ++v) cases.push_back({{{"blendmodebevel2", double(v)}}, {.bevel_blend = bevel_blends[v]}});
  // Indexed by list value, which is not the order of the nodes in the table above: value 3 is
  // aureole_softlight and value 12 is aureole_hsv_hue.
  const char* aureole_blends[] = {"aureole_normal",    "aureole_grain_merge", "aureole_addition", "aureole_softlight",
                                  "aureole_screen",    "aureole_multiply",    "aureole_hsl_color", "aureole_overlay",
                                  "aureole_linear_light", "aureole_hardlight", "aureole_burn",      "aureole_lch_color",
                                  "aureole_hsv_hue"};
  // The aureole is switched on first, since without it each of the thirteen values would give
  // aureole_off.
  for (int v = 0; v < 13; ++v)
    cases.push_back({{{"aureole", 1}, {"blendmodeaureole2", double(v)}},
                     {.aureole_blend = aureole_blends[v], .aureole = "aureole_glow"}});

  for (const Case& c : cases) {
    // A new rig per case keeps the settings of one case from leaking into the next.
    Rig rig(shapes(), kOp);
    std::string label;
    for (const Setting& s : c.settings) {
      set_number(rig.node, s.name, s.value);
      label += std::string(s.name) + "=" + std::to_string(s.value) + " ";
    }
    // The whole text is compared, aux lines included, so a stage linked to the wrong pad or left
    // in an unrelated branch fails too.
    EXPECT_EQ(wiring(rig.node), expected(c.choice)) << label;
  }
}

// Takes bad list values by two routes: one where they are refused before they are stored, and one
// where they are stored and the update has to cope with them.
TEST(StylestackGildedGraph, ListValuesOutsideTheTablesFallBack) {
  Rig rig(shapes(), kOp);
  set_number(rig.node, "aureole", 1);
  // None of the three lists stays at the choice it falls back to. A refused value, which keeps
  // bevel_subtract, aureole_addition and bevel_crispcut, can thus be told from a stored one, which
  // drops to the fallback.
  set_number(rig.node, "blendmodebevel2", 4);
  set_number(rig.node, "blendmodeaureole2", 2);
  set_number(rig.node, "typebevel", 1);
  {
    // Through the property system GLib refuses them and nothing changes.
    LogCapture refused;
    // The bevel list runs from 0 to 8 and the aureole list from 0 to 12, so 9 and 13 are the first
    // values past their ends.
    set_number(rig.node, "blendmodebevel2", 9);
    set_number(rig.node, "blendmodeaureole2", 13);
    EXPECT_FALSE(refused.messages().empty());
  }
  EXPECT_EQ(wiring(rig.node), expected({.bevel_blend = "bevel_subtract",
                                        .bevel = "bevel_crispcut",
                                        .aureole_blend = "aureole_addition",
                                        .aureole = "aureole_glow"}));
  // Stored directly, they fall to the default choice of their rule.
  for (int raw : {9, 99, -1}) {
    force(rig.node, "blendmodebevel2", raw);
    // The round with 9 stands for "one past the end" and is translated for each list, because 9 is
    // a valid aureole blend (aureole_hardlight). 99 and -1 lie outside all three lists and are
    // used as they are.
    force(rig.node, "blendmodeaureole2", raw == 9 ? 13 : raw);
    force(rig.node, "typebevel", raw == 9 ? 2 : raw);
    // The bevel falls to bevel_off and bevel_normal, the Choice defaults. The aureole falls to
    // aureole_normal and not to aureole_off, because its switch is still on and only the list
    // value is bad.
    EXPECT_EQ(wiring(rig.node), expected({.aureole_blend = "aureole_normal", .aureole = "aureole_glow"})) << raw;
  }
}

TEST(StylestackGildedGraph, TogglingBackRestoresTheGraphAndCreatesNoNode) {
  Rig rig(shapes(), kOp);
  const int nodes = inner_count(rig.node);
  // The starting point is not the default, so flipping the aureole off or the bevel blend to 0
  // really changes the wiring and there is something to restore.
  set_number(rig.node, "blendmodebevel2", 2);
  set_number(rig.node, "aureole", 1);
  set_number(rig.node, "blendmodeaureole2", 7);
  const std::string before = wiring(rig.node);
  const std::vector<Setting> flips = {
      {"enablecolor", 1},     {"enableoutline", 1},      {"specialoutline", 1},      {"enableextraoutline", 1},
      {"specialoutlineextra", 1}, {"enableglasstext", 1}, {"aureole", 0},             {"typebevel", 1},
      {"blendmodebevel2", 0}, {"blendmodeaureole2", 11}, {"guichange", 4},           {"enableshadow", 0}};
  for (const Setting& f : flips) {
    SCOPED_TRACE(f.name);
    // The old value is read from the node and not assumed, so a flip can be added to the list
    // without knowing what the setting stood at.
    const double was = number(rig.node, f.name);
    set_number(rig.node, f.name, f.value);
    set_number(rig.node, f.name, was);
    // Every flip is undone before the next, so a wiring that depends on earlier settings shows up
    // under the name of the flip that caused it.
    EXPECT_EQ(wiring(rig.node), before);
  }
  for (int i = 0; i < 200; ++i) {
    set_number(rig.node, flips[i % flips.size()].name, i % 2);
    set_number(rig.node, "x", i % 40);
  }
  // The count covers the flips as well as the 400 property changes of the loop above; an update
  // that made nodes instead of re-linking them would have raised it.
  EXPECT_EQ(inner_count(rig.node), nodes);
}

// Sets each outer property and reads the inner one it drives. The names often differ and can
// mislead: the outer depth reaches bevel2 of the ridge stages, while elevation reaches bevel1.
TEST(StylestackGildedGraph, RedirectsHandOuterValuesToInnerNodes) {
  struct Row {
    const char* outer;
    const char* node;
    const char* inner;
    // An outer property that drives two inner ones has a row for each, with different numbers:
    // depth is 44 for bevel_normal and 45 for bevel_crispcut. The second row cannot pass on a
    // value left by the first.
    double value;
    // When this is set, the row is checked as a colour and the number beside it is not used.
    const char* colour = nullptr;
  } rows[] = {
      {"x", "shadow", "x", 33},
      {"y", "shadow", "y", -21},
      {"opacity", "shadow", "opacity", 0.7},
      {"grow_radius", "shadow", "grow-radius", 7},
      {"radius", "shadow", "radius", 30},
      {"color", "shadow", "color", 0, "#123456"},
      {"ystroke", "outline", "y", 3},
      {"xstroke", "outline", "x", -4},
      {"grow_shape", "outline", "grow-shape", 2},
      {"opacitystroke", "outline", "opacitycontour", 1.25},
      {"radiusstroke", "outline", "blurstroke", 2.5},
      {"grow_radiusstroke", "outline", "stroke", 20},
      {"osdepth", "outline_bevel", "depth", 12},
      {"osradius", "outline_bevel", "gaus", 3.5},
      {"osbevel", "outline_bevel", "elevation", 100},
      {"colorstroke", "outline", "colorcontour", 0, "#00ff00"},
      {"blendmodebeveloutline", "outline_bevel", "blendmode", 6},
      {"depth", "bevel_normal", "bevel2", 44},
      {"depth", "bevel_crispcut", "bevel2", 45},
      {"gaus", "bevel_normal", "radius1", 7.5},
      {"elevation", "bevel_crispcut", "bevel1", 120},
      {"elevation", "bevel_normal", "bevel1", 121},
      {"slideupblack", "bevel_normal", "slideupblack", 0.4},
      {"bevelopacity", "bevel_opacity", "value", 0.6},
      {"aureolegrow_radius", "aureole_glow", "grow-radius", 9},
      {"aureoleradius", "aureole_glow", "radius", 11},
      {"aureoleopacity", "aureole_glow", "opacity", 0.8},
      {"aureolevalue", "aureole_glow", "value2", 0, "#0000ff"},
      {"xaureole", "aureole_glow", "x", 3},
      {"yaureole", "aureole_glow", "y", -2},
      {"optioncolor", "recolor", "value", 0, "#ff0000"},
      {"microblur", "mild_blur", "std-dev-x", 0.3},
      {"microblur", "mild_blur", "std-dev-y", 0.35},
      {"thinboldenable", "thin_bold", "radius", 3},
      {"thinboldap", "thin_bold", "alpha-percentile", 70},
      {"yextraoutline", "extra_outline", "y", 2},
      {"xextraoutline", "extra_outline", "x", -3},
      {"opacitystrokeextraoutline", "extra_outline", "opacitycontour", 1.5},
      {"radiusstrokeextraoutline", "extra_outline", "blurstroke", 4},
      {"grow_radiusstrokeextraoutline", "extra_outline", "stroke", 30},
      {"colorstrokeextraoutline", "extra_outline", "colorcontour", 0, "#ff00ff"},
      {"grow_shapeextraoutline", "extra_outline", "grow-shape", 0},
      {"blendmodebeveloutlineextra", "extra_bevel", "blendmode", 8},
      {"osdepthextra", "extra_bevel", "depth", 5},
      {"osradiusextra", "extra_bevel", "gaus", 2},
      {"osbevelextra", "extra_bevel", "elevation", 60},
      {"knockout", "knockout_opacity", "value", 0.9},
      {"glassazimuth", "glass", "azimuth", 200},
      {"glassdepth", "glass", "depth", 50},
      {"glasselevation", "glass", "elevation", 41},
      {"glassretract", "glass", "std-dev", 2},
      {"glassblur", "glass", "blur", 0.8},
      {"glasscolor", "glass", "color", 0, "#00ffff"},
      {"glassopacity", "glass", "hyperopacity", 0.5},
  };
  LogCapture quiet;  // redirects onto stand-ins for operations that are not loaded
  Rig rig(shapes(), kOp);
  // Counts the rows that were really compared, so the test cannot pass by skipping them all.
  int checked = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.outer) + " -> " + r.node + "." + r.inner);
    GeglNode* n = inner(rig.node, r.node);
    ASSERT_NE(n, nullptr);
    // Asking the node itself, rather than whether the operation exists, also catches a real
    // operation that lacks the property: it reaches the check below and fails there.
    if (!gegl_node_find_property(n, r.inner)) {
      EXPECT_EQ(operation_of(n), "gegl:nop");  // only a stand-in may lack the property
      continue;
    }
    ++checked;
    if (r.colour) {
      GeglColor* c = gegl_color_new(r.colour);
      gegl_node_set(rig.node, r.outer, c, nullptr);
      // Both sides go through rgba(), so the colours are compared by value and it does not matter
      // whether the inner node holds the same object.
      EXPECT_EQ(colour_of(n, r.inner), rgba(c));
      g_object_unref(c);
    } else {
      set_number(rig.node, r.outer, r.value);
      // Allows a few units in the last place, as values such as 0.7 have no exact binary form.
      EXPECT_DOUBLE_EQ(number(n, r.inner), r.value);
    }
  }
  EXPECT_GE(checked, 17);  // the GEGL and host rows at least
  // The crispcut bevel has no radius and no black-bevel adjustment of its own.
  if (GeglNode* crisp = inner(rig.node, "bevel_crispcut"); gegl_node_find_property(crisp, "radius1")) {
    // Relies on the loop above having run on this rig: it sent 7.5 through gaus and 0.4 through
    // slideupblack, and both should have reached bevel_normal alone.
    EXPECT_NE(number(crisp, "radius1"), 7.5);
    EXPECT_NE(number(crisp, "slideupblack"), 0.4);
  }
}

TEST(StylestackGildedGraph, AClearedColourLeavesTheShadowAndRecolourTheirDefault) {
  Rig rig(shapes(), kOp);
  LogCapture log;
  // Each null after a colour name is that property's value, and only the last one ends the list.
  // The opacity and the switch are set along with them so that the shadow and recolor stages are
  // linked when the graph is rendered below.
  gegl_node_set(rig.node, "color", nullptr, "optioncolor", nullptr, "opacity", 0.6, "enablecolor", TRUE, nullptr);
  // Starts from a pointer that is not null, so the null found afterwards must have been written by
  // the read. It is never dereferenced.
  GeglColor* stored = reinterpret_cast<GeglColor*>(1);
  gegl_node_get(rig.node, "color", &stored, nullptr);
  EXPECT_EQ(stored, nullptr);  // the property itself keeps what the caller set
  GeglColor* black = gegl_color_new("black");
  GeglColor* white = gegl_color_new("White");
  // The outer property is null while the inner one holds a real colour: black for the shadow,
  // white for the recolouring.
  EXPECT_EQ(colour_of(inner(rig.node, "shadow"), "color"), rgba(black));
  EXPECT_EQ(colour_of(inner(rig.node, "recolor"), "value"), rgba(white));
  // The picture itself is not examined. Rendering makes the stages use their colours, so that a
  // null reaching one of them would show in the log.
  Image out = rig.render();
  // GLib's failed precondition checks log a message containing the word "assertion", which is what
  // is searched for; other messages are let through.
  EXPECT_FALSE(log.contains("assertion")) << (log.messages().empty() ? "" : log.messages()[0]);
  // A colour set again reaches the shadow as before.
  GeglColor* red = gegl_color_new("#ff0000");
  // Shows that the null did not cut the link for good: a later colour has to replace the default
  // black.
  gegl_node_set(rig.node, "color", red, nullptr);
  EXPECT_EQ(colour_of(inner(rig.node, "shadow"), "color"), rgba(red));
  g_object_unref(red);
  g_object_unref(black);
  g_object_unref(white);
}
