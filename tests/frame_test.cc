// The frame's behaviour, through a probe operation that declares every kind of property.
#include "harness/harness.h"
#include "frame/graph.h"
#include "frame/hosts.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

using namespace sx::test;

namespace {

GeglOperation* operation_of_node(GeglNode* node) { return gegl_node_get_gegl_operation(node); }

GParamSpec* find(const char* property) {
  return gegl_operation_find_property("sx:frame-probe", property);
}

std::string rgba(GeglColor* color) {
  double r, g, b, a;
  gegl_color_get_rgba(color, &r, &g, &b, &a);
  char text[64];
  g_snprintf(text, sizeof text, "%.3f %.3f %.3f %.3f", r, g, b, a);
  return text;
}

struct Probe {
  Probe() : graph(gegl_node_new()), node(gegl_node_new_child(graph, "operation", "sx:frame-probe", nullptr)) {}
  ~Probe() { g_object_unref(graph); }
  GeglNode* graph;
  GeglNode* node;
};

}  // namespace

TEST(Frame, TypeNameAndKeysFollowTheDeclaration) {
  ASSERT_TRUE(has_operation("sx:frame-probe"));
  EXPECT_STREQ(g_type_name(gegl_operation_gtype_from_name("sx:frame-probe")), "GeglOpframe_probe_cc");
  EXPECT_TRUE(g_type_is_a(gegl_operation_gtype_from_name("sx:frame-probe"), GEGL_TYPE_OPERATION_META));
  const struct {
    const char* key;
    const char* value;
  } keys[] = {{"name", "sx:frame-probe"},
              {"title", "Frame probe"},
              {"categories", "hidden"},
              {"reference-hash", "sx-frame-probe"},
              {"description", "Exercises every part of the plug-in frame."},
              {"gimp:menu-path", "<Image>/Filters/Text Styling"},
              {"gimp:menu-label", "Frame probe..."}};
  for (const auto& k : keys) EXPECT_STREQ(gegl_operation_get_key("sx:frame-probe", k.key), k.value) << k.key;
}

TEST(Frame, PropertiesInstallInOrderWithFlagsAndDerivedDialogSettings) {
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties("sx:frame-probe", &n);
  const char* names[] = {"amount", "angle", "wide",    "count", "enabled", "route",
                         "tint",   "picture", "caption", "seed", "metric"};
  ASSERT_EQ(n, G_N_ELEMENTS(names));
  for (guint i = 0; i < n; ++i) {
    EXPECT_STREQ(specs[i]->name, names[i]);
    EXPECT_EQ(specs[i]->param_id, i + 1);
    EXPECT_EQ(specs[i]->flags & (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT),
              G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT);
  }
  g_free(specs);

  struct Expected {
    const char* name;
    double min, max, ui_min, ui_max, small, big, gamma;
    int digits;
  } doubles[] = {
      // no dialog settings declared: range copied, steps and digits from the dialog maximum
      {"amount", 0, 10, 0, 10, 0.01, 1.0, 1.0, 3},
      // angles in degrees step by 1 and 15
      {"angle", 0, 360, 0, 360, 1, 15, 1.0, 2},
      // a declared dialog range is kept; steps come from it; declared digits stay
      {"wide", -1000, 1000, 0, 200, 1, 10, 1.5, 0},
  };
  for (const auto& e : doubles) {
    SCOPED_TRACE(e.name);
    GParamSpec* p = find(e.name);
    ASSERT_TRUE(GEGL_IS_PARAM_SPEC_DOUBLE(p));
    auto* ui = GEGL_PARAM_SPEC_DOUBLE(p);
    auto* vs = G_PARAM_SPEC_DOUBLE(p);
    EXPECT_DOUBLE_EQ(vs->minimum, e.min);
    EXPECT_DOUBLE_EQ(vs->maximum, e.max);
    EXPECT_DOUBLE_EQ(ui->ui_minimum, e.ui_min);
    EXPECT_DOUBLE_EQ(ui->ui_maximum, e.ui_max);
    EXPECT_DOUBLE_EQ(ui->ui_step_small, e.small);
    EXPECT_DOUBLE_EQ(ui->ui_step_big, e.big);
    EXPECT_DOUBLE_EQ(ui->ui_gamma, e.gamma);
    EXPECT_EQ(ui->ui_digits, e.digits);
  }
  auto* count = GEGL_PARAM_SPEC_INT(find("count"));
  EXPECT_EQ(G_PARAM_SPEC_INT(count)->maximum, 40);
  EXPECT_EQ(count->ui_step_small, 1);
  EXPECT_EQ(count->ui_step_big, 2);

  EXPECT_STREQ(g_param_spec_get_blurb(find("amount")), "How much");
  EXPECT_STREQ(g_param_spec_get_nick(find("amount")), "Amount");
  EXPECT_STREQ(gegl_param_spec_get_property_key(find("angle"), "unit"), "degree");
  EXPECT_STREQ(gegl_param_spec_get_property_key(find("angle"), "direction"), "ccw");
  EXPECT_STREQ(gegl_param_spec_get_property_key(find("route"), "visible"), "enabled");
  EXPECT_STREQ(gegl_param_spec_get_property_key(find("tint"), "role"), "color-primary");
  EXPECT_TRUE(GEGL_IS_PARAM_SPEC_FILE_PATH(find("picture")));
  EXPECT_TRUE(GEGL_IS_PARAM_SPEC_SEED(find("seed")));
}

TEST(Frame, EnumTypeIsRegisteredOnceWithItsTable) {
  GParamSpec* p = find("route");
  ASSERT_TRUE(GEGL_IS_PARAM_SPEC_ENUM(p));  // GIMP 3 shows scripts no other kind of enum
  EXPECT_STREQ(g_type_name(p->value_type), "SxProbeRoute");
  EXPECT_EQ(g_type_from_name("SxProbeRoute"), p->value_type);
  auto* klass = static_cast<GEnumClass*>(g_type_class_ref(p->value_type));
  ASSERT_EQ(klass->n_values, 3u);
  EXPECT_STREQ(klass->values[1].value_nick, "invert");
  EXPECT_STREQ(klass->values[1].value_name, "Invert");
  EXPECT_EQ(klass->values[2].value, 2);
  g_type_class_unref(klass);
}

// An enum of GEGL's own is the very type GEGL registers with its operation; the frame never
// makes a copy of it, which would break the operation for the whole process.
TEST(Frame, AnEnumOfGeglsOwnIsGeglsType) {
  GParamSpec* ours = find("metric");
  GParamSpec* gegls = gegl_operation_find_property("gegl:distance-transform", "metric");
  ASSERT_TRUE(GEGL_IS_PARAM_SPEC_ENUM(ours));
  EXPECT_EQ(ours->value_type, gegls->value_type);
  EXPECT_STREQ(g_type_name(ours->value_type), "GeglDistanceMetric");
  EXPECT_EQ(G_PARAM_SPEC_ENUM(ours)->default_value, 2);
  LogCapture log;
  Rig rig(shapes(), "sx:frame-probe");
  gegl_node_set(rig.node, "metric", 1, nullptr);
  int metric = -1;
  gegl_node_get(inner(rig.node, "distance"), "metric", &metric, nullptr);
  EXPECT_EQ(metric, 1);
  Rig distance(shapes(), "gegl:distance-transform");
  gegl_node_set(distance.node, "metric", 2, nullptr);
  EXPECT_GT(distance.render().alpha_sum(), 0);
  for (const auto& m : log.messages())
    if (m.find("absent-stage") == std::string::npos) ADD_FAILURE() << m;
}

TEST(Frame, ConstructionGivesEveryDefault) {
  Probe probe;
  gdouble amount, angle;
  gint count;
  gboolean enabled;
  gint route;
  GeglColor* tint = nullptr;
  gchar *picture = nullptr, *caption = nullptr;
  guint seed = 99;
  gegl_node_get(probe.node, "amount", &amount, "angle", &angle, "count", &count, "enabled", &enabled, "route", &route,
                "tint", &tint, "picture", &picture, "caption", &caption, "seed", &seed, nullptr);
  EXPECT_DOUBLE_EQ(amount, 1.5);
  EXPECT_DOUBLE_EQ(angle, 90);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(route, 0);
  ASSERT_NE(tint, nullptr);
  GeglColor* expected = gegl_color_new("#fbff00");
  EXPECT_EQ(rgba(tint), rgba(expected));
  EXPECT_STREQ(picture, "");
  EXPECT_STREQ(caption, "hello");
  EXPECT_EQ(seed, 0u);
  g_object_unref(expected);
  g_object_unref(tint);
  g_free(picture);
  g_free(caption);
}

TEST(Frame, ColoursAndStringsMayBeClearedAndReplaced) {
  Probe probe;
  gegl_node_set(probe.node, "tint", nullptr, nullptr);
  GeglColor* tint = reinterpret_cast<GeglColor*>(0x1);
  gegl_node_get(probe.node, "tint", &tint, nullptr);
  EXPECT_EQ(tint, nullptr);  // the default is substituted only while constructing

  GeglColor* red = gegl_color_new("red");
  gegl_node_set(probe.node, "tint", red, nullptr);
  g_object_unref(red);  // the operation holds its own reference
  gegl_node_get(probe.node, "tint", &tint, nullptr);
  EXPECT_EQ(rgba(tint), "1.000 0.000 0.000 1.000");
  g_object_unref(tint);

  for (const char* text : {"first", static_cast<const char*>(nullptr), "second", "third"}) {
    gegl_node_set(probe.node, "caption", text, "picture", text, nullptr);
    gchar *caption = nullptr, *picture = nullptr;
    gegl_node_get(probe.node, "caption", &caption, "picture", &picture, nullptr);
    EXPECT_STREQ(caption, text);
    EXPECT_STREQ(picture, text);
    g_free(caption);
    g_free(picture);
  }
}

TEST(Frame, SeedsCreateAndReseedTheirGenerator) {
  Probe probe;
  for (guint value : {7u, 7u, 123456u}) {
    gegl_node_set(probe.node, "seed", value, nullptr);
    guint seed = 0;
    gegl_node_get(probe.node, "seed", &seed, nullptr);
    EXPECT_EQ(seed, value);
  }
}

TEST(Frame, NonFiniteAndOutOfRangeDoublesLeaveThePreviousValue) {
  Probe probe;
  gegl_node_set(probe.node, "amount", 2.5, nullptr);
  LogCapture log;
  for (double bad : {double(NAN), double(INFINITY), -double(INFINITY), 10.5, -0.5}) {
    gegl_node_set(probe.node, "amount", bad, nullptr);
    gdouble amount = 0;
    gegl_node_get(probe.node, "amount", &amount, nullptr);
    EXPECT_DOUBLE_EQ(amount, 2.5) << bad;
  }
  EXPECT_FALSE(log.messages().empty());  // GLib reports each refusal
  // A value a hair beyond a bound: GLib 2.74 keeps it as set, GLib 2.83 and later refuse it.
  // Either way no filter may rely on ranges for safety; what is stored is one of the two.
  gegl_node_set(probe.node, "amount", -1e-300, nullptr);
  gdouble amount = 1;
  gegl_node_get(probe.node, "amount", &amount, nullptr);
  EXPECT_TRUE(amount == -1e-300 || amount == 2.5) << amount;
}

TEST(Frame, InvalidPropertyIdWarnsAndChangesNothing) {
  Probe probe;
  GObject* op = G_OBJECT(operation_of_node(probe.node));
  GParamSpec* pspec = find("amount");
  GValue value = G_VALUE_INIT;
  g_value_init(&value, G_TYPE_DOUBLE);
  g_value_set_double(&value, 7);
  LogCapture log;
  G_OBJECT_GET_CLASS(op)->set_property(op, 12, &value, pspec);
  G_OBJECT_GET_CLASS(op)->get_property(op, 99, &value, pspec);
  EXPECT_TRUE(log.contains("invalid property id 12 for \"amount\""));
  EXPECT_TRUE(log.contains("invalid property id 99"));
  EXPECT_DOUBLE_EQ(g_value_get_double(&value), 7);
  gdouble amount = 0;
  gegl_node_get(probe.node, "amount", &amount, nullptr);
  EXPECT_DOUBLE_EQ(amount, 1.5);
}

TEST(Frame, UpdateHookWaitsForAttach) {
  GType type = gegl_operation_gtype_from_name("sx:frame-probe");
  // An operation object with no node: attach has never run, so there is no state record.
  GObject* op = G_OBJECT(g_object_new(type, "route", 1, nullptr));
  GEGL_OPERATION_META_CLASS(G_OBJECT_GET_CLASS(op))->update(GEGL_OPERATION(op));
  g_object_unref(op);
}

TEST(Frame, AttachLinksTheDefaultChainAndUpdatesRelink) {
  Probe probe;
  EXPECT_EQ(trace(probe.node), "input > blur > paint > output");  // renders without any property change
  gegl_node_set(probe.node, "route", 1, nullptr);
  EXPECT_EQ(trace(probe.node), "input > invert > paint > output");
  gegl_node_set(probe.node, "route", 2, nullptr);
  EXPECT_EQ(trace(probe.node), "input > none > paint > output");
  gegl_node_set(probe.node, "route", 0, nullptr);
  EXPECT_EQ(trace(probe.node), "input > blur > paint > output");
  gegl_node_set(probe.node, "enabled", FALSE, nullptr);
  EXPECT_EQ(trace(probe.node), "input > blur > none > paint > output");
  gegl_node_set(probe.node, "enabled", TRUE, nullptr);
  EXPECT_EQ(trace(probe.node), "input > blur > paint > output");
  EXPECT_EQ(inner_count(probe.node), 9);
}

TEST(Frame, AMissingOperationIsReportedOnceAndPassesThrough) {
  LogCapture log;
  Probe probe;
  int reports = 0;
  for (const auto& m : log.messages()) reports += m.find("absent-stage") != std::string::npos || m.find("depth") != std::string::npos;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(is_operation(inner(probe.node, "missing"), "gegl:nop"));
}

TEST(Frame, RedirectsAndCreationSettingsReachInnerNodes) {
  Probe probe;
  GeglNode* blur = inner(probe.node, "blur");
  ASSERT_NE(blur, nullptr);
  gdouble x = 0, y = 0;
  gegl_node_get(blur, "std-dev-x", &x, "std-dev-y", &y, nullptr);
  EXPECT_DOUBLE_EQ(x, 1.5);  // redirected from amount's default
  EXPECT_DOUBLE_EQ(y, 2.0);  // an integer setting converted to the double property
  gegl_node_set(probe.node, "amount", 4.0, nullptr);
  gegl_node_get(blur, "std-dev-x", &x, nullptr);
  EXPECT_DOUBLE_EQ(x, 4.0);
}

// A cleared or non-finite colour stays in the property (callers read back what they set), but the
// inner operation it is redirected to draws with the declared default instead of failing.
TEST(Frame, ColourRedirectsHandOnTheDefaultForUnusableColours) {
  Rig rig(shapes(), "sx:frame-probe");
  GeglNode* paint = inner(rig.node, "paint");
  GeglColor* blue = gegl_color_new("#0000ff");
  GeglColor* broken = gegl_color_new("#0000ff");
  gegl_color_set_rgba(broken, NAN, 0, INFINITY, 1);
  const std::string fallback = rgba(gegl_param_spec_color_get_default(find("tint")));
  struct Case {
    GeglColor* set;
    std::string inner;
  } cases[] = {{blue, "0.000 0.000 1.000 1.000"}, {nullptr, fallback}, {broken, fallback}, {blue, "0.000 0.000 1.000 1.000"}};
  for (const Case& c : cases) {
    LogCapture log;
    gegl_node_set(rig.node, "tint", c.set, nullptr);
    GeglColor* got = nullptr;
    gegl_node_get(paint, "value", &got, nullptr);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(rgba(got), c.inner);
    g_object_unref(got);
    Image out = rig.render();
    EXPECT_GT(out.alpha_sum(), 0);
    EXPECT_TRUE(log.messages().empty()) << log.messages().front();
  }
  g_object_unref(blue);
  g_object_unref(broken);
}

// GEGL's gegl:layer crashes on a NULL path, and when its path changes while a crop further
// down depends on it; neither may happen through a filter's image-file property.
TEST(Frame, ImageFilePathsOfAnyKindNeverCrash) {
  const std::string empty = temp_path("probe-empty.png"), text = temp_path("probe-text.png");
  g_file_set_contents(empty.c_str(), "", 0, nullptr);
  g_file_set_contents(text.c_str(), "not an image", -1, nullptr);
  LogCapture quiet;  // GEGL reports every file it cannot read
  Rig rig(shapes(), "sx:file-probe");
  // Only a picture reaches the inner node; whatever holds none reaches it as no file, so GEGL
  // never draws its notice of an unreadable file into the layer.
  const char* picture = SX_FIXTURES "/files/picture.png";
  const char* paths[] = {"/no/such/file.png", empty.c_str(), text.c_str(), nullptr, g_get_tmp_dir(), "",
                         picture, "/no/such/other.png", nullptr};
  for (const char* path : paths) {
    SCOPED_TRACE(path ? path : "NULL");
    gegl_node_set(rig.node, "path", path, nullptr);
    gchar* held = nullptr;
    gegl_node_get(inner(rig.node, "picture"), "src", &held, nullptr);
    EXPECT_STREQ(held, path == picture ? picture : "");
    g_free(held);
    const Image out = rig.render();
    EXPECT_GT(out.alpha_sum(), 0);
  }
  EXPECT_EQ(trace(rig.node), "input > atop{aux: input > picture} > clip{aux: input > atop{aux: input > picture}} > output");
  std::remove(empty.c_str());
  std::remove(text.c_str());
}

TEST(Frame, ManyPropertyChangesAddNoNodes) {
  Probe probe;
  const int before = inner_count(probe.node);
  for (int i = 0; i < 2000; ++i)
    gegl_node_set(probe.node, "route", i % 3, "amount", (i % 100) / 10.0, "caption", "x", nullptr);
  EXPECT_EQ(inner_count(probe.node), before);
}

TEST(Frame, ManyInstancesComeAndGo) {
  for (int i = 0; i < 200; ++i) {
    Probe probe;
    gegl_node_set(probe.node, "route", i % 3, "seed", static_cast<guint>(i), nullptr);
  }
}

// GIMP 3 aborts on a layer-mode node with composite-space auto and another blend space, and
// GEGL 0.4.56 and later stop gegl:dropshadow at opacity 1. Nodes made by a filter, from code or
// from a graph string, never show either.
TEST(Frame, LayerModeSpacesAndShadowsAreSafeOnEveryHost) {
  LogCapture log;  // the host substitute reports the state GIMP 3 aborts on
  Probe probe;
  int composite = -1, blend = -1;
  gegl_node_get(inner(probe.node, "blend"), "composite-space", &composite, "blend-space", &blend, nullptr);
  EXPECT_EQ(composite, 0);
  EXPECT_EQ(blend, 0);
  GeglNode* split = nullptr;
  GSList* children = gegl_node_get_children(inner(probe.node, "graph"));
  for (GSList* l = children; l; l = l->next)
    if (operation_of(GEGL_NODE(l->data)) == "gimp:layer-mode") split = GEGL_NODE(l->data);
  g_slist_free(children);
  ASSERT_NE(split, nullptr);
  gegl_node_get(split, "composite-space", &composite, "blend-space", &blend, nullptr);
  EXPECT_EQ(composite, 0);
  EXPECT_EQ(blend, 0);
  GeglNode* shadow = inner(probe.node, "shadow");
  EXPECT_EQ(operation_of(shadow), sx::operation_for("gegl:dropshadow"));
  gdouble opacity = 0;
  gegl_node_get(shadow, "opacity", &opacity, nullptr);
  EXPECT_DOUBLE_EQ(opacity, 1.5);
  for (const auto& m : log.messages())
    if (m.find("absent-stage") == std::string::npos) ADD_FAILURE() << m;  // the probe's missing stage
}

TEST(Frame, GraphStringsAreHandedOnUnchangedUnlessAHostNeedsIt) {
  // Where the running GEGL stops gegl:dropshadow at 1, the suite's own shadow takes its place.
  GParamSpec* opacity = gegl_operation_find_property("gegl:dropshadow", "opacity");
  const bool limited = G_PARAM_SPEC_DOUBLE(opacity)->maximum < 2;
  const std::string shadow = limited ? "sx:shadow" : "dropshadow";
  const struct {
    const char* in;
    std::string out;
  } cases[] = {
      {"  id=1 dst-atop   aux=[  ref=1 distance-transform  ] xor srgb=true aux=[ ref=1 ] ",
       "  id=1 dst-atop   aux=[  ref=1 distance-transform  ] xor srgb=true aux=[ ref=1 ] "},
      {"gimp:layer-mode layer-mode=overlay composite-space=rgb-perceptual blend-space=lab",
       "gimp:layer-mode layer-mode=overlay composite-space=rgb-perceptual blend-space=lab"},
      {"gimp:layer-mode blend-space=auto composite-space=auto", "gimp:layer-mode blend-space=auto composite-space=auto"},
      // the default blend space is not auto: it goes along with the composite space
      {"id=1 gimp:layer-mode layer-mode=split composite-space=auto aux=[ ref=1 ] ",
       "id=1 gimp:layer-mode blend-space=auto layer-mode=split composite-space=auto aux=[ ref=1 ] "},
      // set in this order, GIMP 3 would see auto with the default blend space in between
      {"gimp:layer-mode layer-mode=screen composite-space=auto blend-space=auto",
       "gimp:layer-mode blend-space=auto layer-mode=screen composite-space=auto "},
      {"gimp:layer-mode blend-space=lab composite-space=auto", "gimp:layer-mode blend-space=auto  composite-space=auto"},
      // settings after an aux block belong to the stage before it; a nested stage is its own
      {"id=x gimp:layer-mode aux=[ ref=x gimp:layer-mode composite-space=0 ] composite-space=auto opacity=0.5",
       "id=x gimp:layer-mode blend-space=auto aux=[ ref=x gimp:layer-mode blend-space=auto composite-space=0 ] "
       "composite-space=auto opacity=0.5"},
      {"median-blur radius=0 dropshadow x=4.79 opacity=1.04 color=#000000",
       "median-blur radius=0 " + shadow + " x=4.79 opacity=1.04 color=#000000"},
      {"gegl:text string=\"composite-space=auto gimp:layer-mode\" size=20",
       "gegl:text string=\"composite-space=auto gimp:layer-mode\" size=20"},
      // a noise reduction is always asked for the whole image
      {"noise-reduction iterations=1 id=x gaussian-blur aux=[ ref=x noise-reduction ]",
       "noise-reduction iterations=1 sx:whole id=x gaussian-blur aux=[ ref=x noise-reduction sx:whole ]"},
  };
  for (const auto& c : cases) EXPECT_EQ(sx::prepare_graph_string(c.in), c.out) << c.in;
}

// A switched-off effect leaves the chain through a gegl:dst, which drops its aux: nothing that
// feeds that aux is computed while it is off. Switched on, the same branch is computed.
TEST(Frame, AnEffectSwitchedOffCostsNothing) {
  Rig rig(shapes(), "gegl:gegl");  // a meta-operation the graph helpers can build inside
  sx::Graph g(gegl_node_get_gegl_operation(rig.node));
  GeglNode* effect = g.node("effect", "sx:count-probe");
  GeglNode* off = g.node("off", "gegl:dst");
  GeglNode* on = g.node("on", "gegl:over");
  g.chain({g.input(), effect});
  auto processed = [&] {
    int n = 0;
    gegl_node_get(effect, "processed", &n, nullptr);
    return n;
  };
  for (GeglNode* blend : {off, on, off}) {
    g.chain({g.input(), blend, g.output()});
    g.aux(blend, effect);
    gegl_node_set(effect, "processed", 0, nullptr);
    const Image out = rig.render();
    EXPECT_EQ(processed() > 0, blend == on) << (blend == on ? "on" : "off");
    EXPECT_EQ(out.max_difference(rig.render(rig.source)) < 1e-6f, blend == off);  // dst rounds through premultiplied
  }
}
