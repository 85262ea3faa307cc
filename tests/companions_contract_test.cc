// The companion operations as their callers see them: names, keys, every property the filters
// set with every value they pass (numbers from code, nicks and numbers in graph strings, values
// arriving through redirects from the callers' own property types), and robustness.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

const char* const kCompanions[] = {"sx:contour",  "sx:facet",     "sx:ridge", "sx:glaze",       "sx:dejag",
                                   "sx:sheen",    "sx:shadow",    "sx:penumbra", "sx:wavefield", "sx:hoop",
                                   "sx:aurum",    "sx:lineisolate", "sx:spine", "sx:orbs",        "sx:twinkles",
                                   "sx:depthcast"};

enum class Kind { Double, Int, Enum, Color, Path };

// One property the suite sets, with the values it passes: numbers (from code, from graph
// strings or as the extremes of a redirected caller property) and nicks from graph strings.
struct Use {
  const char* op;
  const char* property;
  Kind kind;
  std::vector<double> numbers;
  std::vector<const char*> nicks = {};
};

const std::vector<Use>& uses() {
  static const std::vector<Use> table = {
      // Outline sizes: 7.0 from code, 1 to 8 in strings, the outline sizes (up to 100) and ring sizes.
      {"sx:contour", "stroke", Kind::Double, {7.0, 1, 2, 4, 6, 8, 0, 100, 19}},
      {"sx:contour", "opacitycontour", Kind::Double, {1.53, 1.8, 2.5, 0, 2}},
      {"sx:contour", "radius", Kind::Double, {0}},
      {"sx:contour", "blurstroke", Kind::Double, {2, 0, 12}},
      {"sx:contour", "colorcontour", Kind::Color, {}, {"#0a0028"}},
      {"sx:contour", "x", Kind::Double, {-15, 15, -200, 200}},
      {"sx:contour", "y", Kind::Double, {-15, 15, -200, 200}},
      {"sx:contour", "grow-shape", Kind::Enum, {0, 1, 2}, {"square", "circle", "diamond"}},
      // Emboss depths from 1 to 100 (ints from code and strings, a double 1 to 99 by redirect).
      {"sx:facet", "depth", Kind::Int, {4, 1, 3, 6, 9, 22, 40, 65, 99, 100}},
      {"sx:facet", "gaus", Kind::Double, {1.0, 8, 0, 5, 9, 10, 30}},
      {"sx:facet", "box", Kind::Int, {1, 2, 4, 0, 6}},
      {"sx:facet", "elevation", Kind::Double, {70.0, 7, 20, 35, 55, 80, 125}},
      {"sx:facet", "azimuth", Kind::Double, {20, 30, 48, 67, 90}},
      {"sx:facet", "blendmode", Kind::Enum, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
       {"Multiply", "ColorDodge", "Plus", "Hardlight", "Overlay"}},
      {"sx:facet", "opacity", Kind::Double, {4.9, 1.7, 3.0}},
      {"sx:facet", "coloroverlay", Kind::Color, {}, {"#90baff", "#a3e9ff"}},
      {"sx:facet", "size", Kind::Double, {0.3, 7}},
      {"sx:facet", "alphapercentile", Kind::Double, {5, 10, 75}},
      {"sx:facet", "src", Kind::Path, {}},
      {"sx:ridge", "type", Kind::Enum, {1, 0}, {"crispcut"}},
      {"sx:ridge", "bevel1", Kind::Double, {45, 90, 145, 30, 55, 125, 160, 0, 180}},
      {"sx:ridge", "bevel2", Kind::Int, {7, 21, 92, 1, 30, 70, 100}},
      {"sx:ridge", "radius1", Kind::Double, {4, 7, 1, 12, 30, 0.5, 5, 15, 40}},
      {"sx:ridge", "radius2", Kind::Double, {0}},
      {"sx:ridge", "smooth", Kind::Double, {0}},
      {"sx:ridge", "slideupblack", Kind::Double, {0, 1}},
      // A caller's threshold has no range at all.
      {"sx:ridge", "th", Kind::Double, {0.1, 0.60, 0.21, 0.195, 0.231, 0.5, -1e6, 1e6}},
      {"sx:ridge", "azimuth", Kind::Double, {4, 30, 40.0, 28, 60, 350}},
      {"sx:ridge", "metric", Kind::Enum, {}, {"chebyshev"}},
      {"sx:glaze", "azimuth", Kind::Double, {23, 30, 33, 150.44, 300.44, 0, 360}},
      {"sx:glaze", "elevation", Kind::Double, {46, 40, 45}},
      {"sx:glaze", "depth", Kind::Int, {19, 20, 28, 10, 100}},
      {"sx:glaze", "std-dev", Kind::Double, {3, 1}},
      {"sx:glaze", "blur", Kind::Double, {0.99400000000000002, 0.5, 1}},
      {"sx:glaze", "color", Kind::Color, {}, {"#ff823f", "#ff9a3f"}},
      {"sx:glaze", "hyperopacity", Kind::Double, {1.5, 0.3, 1}},
      {"sx:dejag", "gaus", Kind::Double, {0.7, 2}},
      {"sx:dejag", "value", Kind::Int, {1, 2}},
      {"sx:dejag", "alpha-percentile2", Kind::Double, {90, 0, 50, 100}},
      {"sx:sheen", "guichange", Kind::Enum, {1}},
      {"sx:sheen", "liquid", Kind::Double, {0.3, 0, 0.5}},
      {"sx:sheen", "solar1", Kind::Double, {5.2, 5, 6, 2.0, 2.8}},
      {"sx:sheen", "solar2", Kind::Double, {5.6, 4.5, 2.2, 2.8}},
      {"sx:sheen", "solar3", Kind::Double, {2.1, 2, 2.6, 0, 4}},
      {"sx:sheen", "light", Kind::Double, {0, -10, 7}},
      {"sx:sheen", "smooth", Kind::Int, {2, 0, 7}},
      {"sx:sheen", "color", Kind::Color, {}, {"#f8f2d4"}},
      {"sx:sheen", "blend", Kind::Enum, {3}},
      {"sx:sheen", "coloropacity", Kind::Double, {0, 0.9}},
      // Gritglyph 2's extrusion, by redirect over its whole ranges.
      {"sx:penumbra", "angle", Kind::Double, {72, -180, 180, 0}},
      {"sx:penumbra", "length", Kind::Double, {23, 0, 55}},
      {"sx:penumbra", "lightness", Kind::Double, {2.4, -30, 30}},
      // The lava presets' waves (their seeds, unsigned, are checked with the wave field itself).
      {"sx:wavefield", "xnoise", Kind::Double, {9}},
      {"sx:wavefield", "ynoise", Kind::Double, {9}},
      {"sx:wavefield", "color", Kind::Color, {}, {"#c65800"}},
  };
  return table;
}

GType expected_type(Kind kind) {
  switch (kind) {
    case Kind::Double: return G_TYPE_DOUBLE;
    case Kind::Int: return G_TYPE_INT;
    case Kind::Enum: return G_TYPE_ENUM;
    case Kind::Color: return GEGL_TYPE_COLOR;
    case Kind::Path: return G_TYPE_STRING;
  }
  return G_TYPE_INVALID;
}

// The nodes of `operation` that a graph string made inside `graph`.
std::vector<GeglNode*> nodes_of(GeglNode* graph, const char* operation) {
  std::vector<GeglNode*> found;
  GSList* children = gegl_node_get_children(graph);
  for (GSList* l = children; l; l = l->next)
    if (operation_of(GEGL_NODE(l->data)) == operation) found.push_back(GEGL_NODE(l->data));
  g_slist_free(children);
  return found;
}

double get_number(GeglNode* node, const char* property) {
  GParamSpec* spec = gegl_node_find_property(node, property);
  if (!spec) return NAN;
  GValue value = G_VALUE_INIT;
  g_value_init(&value, G_PARAM_SPEC_VALUE_TYPE(spec));
  gegl_node_get_property(node, property, &value);
  double v = NAN;
  if (G_VALUE_HOLDS_DOUBLE(&value)) v = g_value_get_double(&value);
  if (G_VALUE_HOLDS_INT(&value)) v = g_value_get_int(&value);
  if (G_VALUE_HOLDS_ENUM(&value)) v = g_value_get_enum(&value);
  g_value_unset(&value);
  return v;
}

}  // namespace

TEST(CompanionsContract, EveryCompanionIsAHiddenMetaOperationWithItsOwnKeys) {
  for (const char* op : kCompanions) {
    SCOPED_TRACE(op);
    ASSERT_TRUE(has_operation(op));
    EXPECT_TRUE(g_type_is_a(gegl_operation_gtype_from_name(op), GEGL_TYPE_OPERATION_META));
    EXPECT_STREQ(gegl_operation_get_key(op, "categories"), "hidden");
    const char* title = gegl_operation_get_key(op, "title");
    const char* description = gegl_operation_get_key(op, "description");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(description, nullptr);
    EXPECT_GT(strlen(description), 40u);
    EXPECT_EQ(gegl_operation_get_key(op, "gimp:menu-path"), nullptr);

    // Only input and output, no aux pad.
    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", op, nullptr);
    EXPECT_TRUE(gegl_node_has_pad(node, "input"));
    EXPECT_TRUE(gegl_node_has_pad(node, "output"));
    EXPECT_FALSE(gegl_node_has_pad(node, "aux"));
    g_object_unref(graph);

    // Every property has a label and a description.
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op, &n);
    for (guint i = 0; i < n; ++i) {
      EXPECT_NE(g_param_spec_get_nick(specs[i]), nullptr) << specs[i]->name;
      EXPECT_NE(g_param_spec_get_blurb(specs[i]), nullptr) << specs[i]->name;
    }
    g_free(specs);
  }
}

TEST(CompanionsContract, EveryPropertyTheSuiteSetsHasItsTypeAndAcceptsEveryValuePassed) {
  for (const Use& u : uses()) {
    SCOPED_TRACE(std::string(u.op) + " " + u.property);
    GParamSpec* spec = gegl_operation_find_property(u.op, u.property);
    ASSERT_NE(spec, nullptr);
    const GType type = G_PARAM_SPEC_VALUE_TYPE(spec);
    if (u.kind == Kind::Enum)
      ASSERT_TRUE(G_TYPE_IS_ENUM(type));
    else
      ASSERT_TRUE(g_type_is_a(type, expected_type(u.kind))) << g_type_name(type);

    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", u.op, nullptr);
    for (double v : u.numbers) {
      LogCapture log;  // a value outside the range would be refused with a warning
      GValue value = G_VALUE_INIT;
      if (u.kind == Kind::Double) {
        g_value_init(&value, G_TYPE_DOUBLE);
        g_value_set_double(&value, v);
      } else {
        // Numbers from code are ints, also for enums.
        g_value_init(&value, G_TYPE_INT);
        g_value_set_int(&value, static_cast<int>(v));
      }
      gegl_node_set_property(node, u.property, &value);
      g_value_unset(&value);
      EXPECT_TRUE(log.messages().empty()) << v << ": " << (log.messages().empty() ? "" : log.messages()[0]);
      EXPECT_DOUBLE_EQ(get_number(node, u.property), u.kind == Kind::Double ? v : std::trunc(v)) << v;
    }
    if (u.kind == Kind::Enum) {
      auto* klass = static_cast<GEnumClass*>(g_type_class_ref(type));
      for (const char* nick : u.nicks) EXPECT_NE(g_enum_get_value_by_nick(klass, nick), nullptr) << nick;
      g_type_class_unref(klass);
    }
    if (u.kind == Kind::Color) {
      for (const char* text : u.nicks) {
        GeglColor* c = gegl_color_new(text);
        gegl_node_set(node, u.property, c, nullptr);
        g_object_unref(c);
      }
    }
    g_object_unref(graph);
  }
}

TEST(CompanionsContract, FacetBlendModesAreNumberedAsTheCallersNumberThem) {
  const struct {
    int value;
    const char* nick;
    const char* label;
  } expected[] = {{0, "Hardlight", "HardLight"},        {1, "Multiply", "Multiply"},
                  {2, "ColorDodge", "ColorDodge"},      {3, "Plus", "Plus"},
                  {4, "Darken", "Darken"},              {5, "Lighten", "Lighten"},
                  {6, "Overlay", "Overlay"},            {7, "GrainMerge", "Grain Merge"},
                  {8, "Softlight", "Soft Light"},       {9, "Addition", "Addition"},
                  {10, "EmbossBlend", "ImageandColorOverlayMode"}};
  GParamSpec* spec = gegl_operation_find_property("sx:facet", "blendmode");
  ASSERT_NE(spec, nullptr);
  auto* klass = static_cast<GEnumClass*>(g_type_class_ref(G_PARAM_SPEC_VALUE_TYPE(spec)));
  ASSERT_EQ(klass->n_values, G_N_ELEMENTS(expected));
  for (const auto& e : expected) {
    const GEnumValue* v = g_enum_get_value(klass, e.value);
    ASSERT_NE(v, nullptr) << e.value;
    EXPECT_STREQ(v->value_nick, e.nick);
    EXPECT_STREQ(v->value_name, e.label);
  }
  g_type_class_unref(klass);
}

TEST(CompanionsContract, EnumTypesHaveNamesOfTheirOwn) {
  std::set<std::string> names;
  for (const char* op : kCompanions) {
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op, &n);
    for (guint i = 0; i < n; ++i) {
      if (!G_IS_PARAM_SPEC_ENUM(specs[i])) continue;
      const std::string name = g_type_name(G_PARAM_SPEC_VALUE_TYPE(specs[i]));
      // Prefixed with the companion's own name, so no filter of the suite can clash with them.
      const std::string own = std::string(op + 3);
      std::string lower = name;
      for (char& c : lower) c = static_cast<char>(g_ascii_tolower(c));
      EXPECT_EQ(lower.rfind("sx" + own, 0), 0u) << name;
      EXPECT_TRUE(names.insert(name).second) << name;
    }
    g_free(specs);
  }
  // contour shape, facet blend, ridge type and metric, sheen panel and blend, shadow shape, orbs
  // shape, aurum blend
  EXPECT_EQ(names.size(), 9u);
}

// Graph strings exactly as the filters write them; each companion's node must come out with the
// values they pass, and nothing may be reported.
TEST(CompanionsContract, CallersGraphStringsSetTheValuesTheyName) {
  const struct {
    const char* chain;
    const char* op;
    int index;  // which of the op's nodes in the chain
    const char* property;
    double expected;
  } cases[] = {
      {" id=1 dst-out aux=[ ref=1 median-blur abyss-policy=none radius=5 alpha-percentile=0 sx:contour radius=0 "
       "stroke=2 opacitycontour=1.8 sx:contour radius=0 stroke=2  opacitycontour=1.8 ] ",
       "sx:contour", 1, "opacitycontour", 1.8},
      {" id=1 sx:glaze over aux=[ ref=1 sx:contour stroke=1 colorcontour=#0a0028  blurstroke=2 opacitycontour=2.5 ] "
       "gray ",
       "sx:contour", 0, "blurstroke", 2},
      {" sx:ridge type=crispcut radius1=7 radius2=0 bevel1=45 bevel2=21 th=0.1 azimuth=40.0 slideupblack=0 "
       "metric=chebyshev smooth=0 ",
       "sx:ridge", 0, "metric", 2},
      {" sx:ridge type=crispcut radius1=7 radius2=0 bevel1=45 bevel2=21 th=0.1 azimuth=40.0 slideupblack=0 "
       "metric=chebyshev smooth=0 ",
       "sx:ridge", 0, "type", 1},
      {" id=1 gimp:layer-mode layer-mode=grain-extract aux=[ ref=1 sx:ridge  bevel1=145 bevel2=92 th=0.60 "
       "azimuth=30 ] ",
       "sx:ridge", 0, "bevel2", 92},
      {" id=0 multiply aux=[ ref=0   sx:ridge bevel2=7 bevel1=90 ] id=1 over aux=[ ref=1 sx:glaze  ] ", "sx:ridge", 0,
       "bevel1", 90},
      {" color-overlay value=white sx:facet gaus=8 box=4  opacity=3.0 coloroverlay=#90baff blendmode=Hardlight "
       "size=7 alphapercentile=5 ",
       "sx:facet", 0, "opacity", 3.0},
      {" color-overlay value=white sx:facet gaus=8 box=4  opacity=3.0 coloroverlay=#90baff blendmode=Hardlight "
       "size=7 alphapercentile=5 ",
       "sx:facet", 0, "size", 7},
      {" sx:facet  depth=6 blendmode=Multiply gaus=1 box=1 elevation=70.0 size=0.3 opacity=1.7 opacity value=0.95 ",
       "sx:facet", 0, "size", 0.3},
      {" sx:facet  depth=6 blendmode=Multiply gaus=1 box=1 elevation=70.0 size=0.3 opacity=1.7 opacity value=0.95 ",
       "sx:facet", 0, "blendmode", 1},
      {" id=replace gimp:layer-mode layer-mode=replace opacity=0.80 aux=[ ref=replace sx:dejag gaus=2 value=1 "
       "alpha-percentile2=90 ] gaussian-blur std-dev-x=0.5 ",
       "sx:dejag", 0, "gaus", 2},
      {" median-blur abyss-policy=none radius=0 sx:facet depth=4 sx:facet blendmode=ColorDodge ", "sx:facet", 1,
       "blendmode", 2},
      {" gaussian-blur sx:facet blendmode=Plus saturation scale=0.9 ", "sx:facet", 0, "blendmode", 3},
      {" id=5 gimp:layer-mode layer-mode=overlay opacity=1 aux=[ ref=5 sx:glaze azimuth=300.44 depth=28 "
       "elevation=46 std-dev=3 blur=0.99400000000000002 color=#ff9a3f hyperopacity=1.5 ] ",
       "sx:glaze", 0, "blur", 0.994},
      {" id=2 over aux=[ ref=2 sx:glaze azimuth=33 depth=19   ] sx:dejag value=2 ", "sx:dejag", 0, "value", 2},
      {" sx:dejag gaus=2 value=1 alpha-percentile2=90 ", "sx:dejag", 0, "alpha-percentile2", 90},
      // The metal's guichange and blend are passed as numbers from code, never by nick.
      {" sx:sheen liquid=0.3 solar1=5.2 solar2=5.6 solar3=2.1 light=0 smooth=2 color=#f8f2d4 ", "sx:sheen", 0,
       "solar2", 5.6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chain);
    GeglNode* graph = gegl_node_new();
    GeglNode* start = gegl_node_new_child(graph, "operation", "gegl:nop", nullptr);
    GeglNode* end = gegl_node_new_child(graph, "operation", "gegl:nop", nullptr);
    LogCapture log;
    GError* error = nullptr;
    gegl_create_chain(c.chain, start, end, 0.0, 0, nullptr, &error);
    EXPECT_EQ(error, nullptr) << (error ? error->message : "");
    g_clear_error(&error);
    for (const auto& m : log.messages()) ADD_FAILURE() << m;
    auto found = nodes_of(graph, c.op);
    ASSERT_GT(found.size(), static_cast<size_t>(c.index));
    // The chain is built front to back, and GEGL keeps its children newest first.
    GeglNode* node = found[found.size() - 1 - c.index];
    EXPECT_NEAR(get_number(node, c.property), c.expected, 1e-9) << c.property;
    g_object_unref(graph);
  }
}

// A redirect hands the caller's value over in the caller's own type: an int outline size, a
// double emboss depth, the caller's own grow-shape enum, a caller's boolean-free file path.
TEST(CompanionsContract, ValuesArrivingInTheCallersTypesAreConverted) {
  GeglNode* graph = gegl_node_new();
  GeglNode* contour = gegl_node_new_child(graph, "operation", "sx:contour", nullptr);
  GeglNode* facet = gegl_node_new_child(graph, "operation", "sx:facet", nullptr);
  GeglNode* ridge = gegl_node_new_child(graph, "operation", "sx:ridge", nullptr);
  // Any enum registered by someone else stands in for a caller's square/circle/diamond list.
  GeglNode* median = gegl_node_new_child(graph, "operation", "gegl:median-blur", nullptr);
  GParamSpec* foreign = gegl_node_find_property(median, "neighborhood");
  ASSERT_NE(foreign, nullptr);

  LogCapture log;
  GValue v = G_VALUE_INIT;
  g_value_init(&v, G_TYPE_INT);
  g_value_set_int(&v, 12);
  gegl_node_set_property(contour, "stroke", &v);
  g_value_unset(&v);
  EXPECT_DOUBLE_EQ(get_number(contour, "stroke"), 12);

  g_value_init(&v, G_PARAM_SPEC_VALUE_TYPE(foreign));
  g_value_set_enum(&v, 2);
  gegl_node_set_property(contour, "grow-shape", &v);
  g_value_unset(&v);
  EXPECT_DOUBLE_EQ(get_number(contour, "grow-shape"), 2);

  g_value_init(&v, G_TYPE_DOUBLE);
  g_value_set_double(&v, 24.0);
  gegl_node_set_property(facet, "depth", &v);
  g_value_unset(&v);
  EXPECT_DOUBLE_EQ(get_number(facet, "depth"), 24);

  g_value_init(&v, G_PARAM_SPEC_VALUE_TYPE(foreign));
  g_value_set_enum(&v, 1);
  gegl_node_set_property(facet, "blendmode", &v);
  gegl_node_set_property(ridge, "type", &v);
  g_value_unset(&v);
  EXPECT_DOUBLE_EQ(get_number(facet, "blendmode"), 1);
  EXPECT_DOUBLE_EQ(get_number(ridge, "type"), 1);
  EXPECT_TRUE(log.messages().empty());
  g_object_unref(graph);
}

// What a user or a caller can do must never crash, leak nodes or reach GEGL as a broken value.
TEST(CompanionsContract, HostileValuesNeitherCrashNorReport) {
  for (const char* op : kCompanions) {
    SCOPED_TRACE(op);
    Rig rig(shapes(), op);
    const int nodes = inner_count(rig.node);
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op, &n);
    LogCapture log;
    for (guint i = 0; i < n; ++i) {
      GParamSpec* p = specs[i];
      if (G_IS_PARAM_SPEC_DOUBLE(p)) {
        // The extremes of the range, and a hair beyond them, which GLib 2.74 keeps (later GLib
        // refuses it and the default stays).
        auto* d = G_PARAM_SPEC_DOUBLE(p);
        for (double v : {d->minimum, d->maximum, d->minimum - std::fabs(d->minimum) * 1e-12 - 1e-300}) {
          if (!std::isfinite(v) || std::fabs(v) > 1e6) continue;  // no range: stays unused here
          gegl_node_set(rig.node, p->name, v, nullptr);
          Image out = rig.render();
          for (float f : out.data) ASSERT_TRUE(std::isfinite(f)) << p->name << "=" << v;
          gegl_node_set(rig.node, p->name, d->default_value, nullptr);
        }
      } else if (GEGL_IS_PARAM_SPEC_COLOR(p)) {
        // Cleared, or holding values no colour has: drawn as the default colour, on a fresh
        // render and on a re-render alike.
        Rig fresh(shapes(), op);
        const Image plain = fresh.render();
        GeglColor* broken = gegl_color_new(nullptr);
        gegl_color_set_rgba(broken, NAN, INFINITY, 0.5, 1);
        for (GeglColor* c : {static_cast<GeglColor*>(nullptr), broken}) {
          gegl_node_set(rig.node, p->name, c, nullptr);
          const Image again = rig.render();
          for (float f : again.data) ASSERT_TRUE(std::isfinite(f)) << p->name;
          EXPECT_LE(again.max_difference(plain), 1e-5f) << p->name;
          Rig cleared(shapes(), op);
          gegl_node_set(cleared.node, p->name, c, nullptr);
          EXPECT_LE(cleared.render().max_difference(plain), 1e-5f) << p->name;
        }
        g_object_unref(broken);
      } else if (G_IS_PARAM_SPEC_STRING(p)) {
        gegl_node_set(rig.node, p->name, nullptr, nullptr);
        rig.render();
        gegl_node_set(rig.node, p->name, "/nonexistent/picture.png", nullptr);
        rig.render();
        gegl_node_set(rig.node, p->name, "", nullptr);
      } else if (G_IS_PARAM_SPEC_ENUM(p)) {
        gegl_node_set(rig.node, p->name, 999, nullptr);  // refused by GLib
      }
    }
    g_free(specs);
    // The out-of-range enum and the missing file are the only complaints allowed, and the
    // hair beyond a bound, which GLib 2.83 and later refuse where 2.74 kept it.
    for (const auto& m : log.messages())
      EXPECT_TRUE(m.find("999") != std::string::npos || m.find("nonexistent") != std::string::npos ||
                  m.find("enum") != std::string::npos || m.find("out of range") != std::string::npos)
          << m;
    EXPECT_EQ(inner_count(rig.node), nodes);
  }
}

TEST(CompanionsContract, ThousandsOfChangesKeepTheGraphTheSameSize) {
  for (const char* op : kCompanions) {
    Rig rig(shapes(), op);
    const int nodes = inner_count(rig.node);
    const std::string before = trace(rig.node);
    GParamSpec* first = nullptr;
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op, &n);
    for (guint i = 0; i < n && !first; ++i)
      if (G_IS_PARAM_SPEC_DOUBLE(specs[i])) first = specs[i];
    ASSERT_NE(first, nullptr) << op;
    const double def = G_PARAM_SPEC_DOUBLE(first)->default_value;
    for (int i = 0; i < 2000; ++i) gegl_node_set(rig.node, first->name, i % 2 ? def : def + 0.5, nullptr);
    gegl_node_set(rig.node, first->name, def, nullptr);
    g_free(specs);
    EXPECT_EQ(inner_count(rig.node), nodes) << op;
    EXPECT_EQ(trace(rig.node), before) << op;
  }
}
