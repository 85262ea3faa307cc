// The three Stylebook collections: keys, properties and lists as the design document gives them,
// the 26 graph strings byte for byte, the nodes attach makes, and the chain every update links.
#include "harness/harness.h"
#include "harness/interface.h"
#include "stylebook_fixture.h"

#include "frame/graph.h"
#include "frame/hosts.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

std::string chain_with(int preset) {
  return "input > median > preset" + std::to_string(preset) + " > saturation > hue_chroma > output";
}

// The one nick the collections give otherwise than the design document: value 24 of two lists,
// which the document names "crazy24" like value 23 (see EveryNickNamesItsOwnValue).
std::optional<std::string> mended_nick(const Stylebook& book, int value) {
  if (value == 24 && (book.stem == "assorted" || book.stem == "treats")) return "crazy24b";
  return std::nullopt;
}

int list_value(GeglNode* node) {
  int v = -1;
  gegl_node_get(node, "crazybevel", &v, nullptr);
  return v;
}

double number(GeglNode* node, const char* name) {
  GValue v = G_VALUE_INIT;
  gegl_node_get_property(node, name, &v);
  GValue d = G_VALUE_INIT;
  g_value_init(&d, G_TYPE_DOUBLE);
  if (G_VALUE_HOLDS_ENUM(&v))
    g_value_set_double(&d, g_value_get_enum(&v));
  else
    g_value_transform(&v, &d);
  const double result = g_value_get_double(&d);
  g_value_unset(&v);
  return result;
}

// Every node anywhere below `root`.
int nodes_below(GeglNode* root) {
  int n = 0;
  GSList* children = gegl_node_get_children(root);
  for (GSList* l = children; l; l = l->next) n += 1 + nodes_below(GEGL_NODE(l->data));
  g_slist_free(children);
  return n;
}

}  // namespace

TEST(Stylebook, KeysAsTheDesignDocumentGivesThem) {
  for (const Stylebook& book : stylebooks()) {
    SCOPED_TRACE(book.op());
    ASSERT_EQ(book.keys.size(), 5u);
    std::vector<std::pair<const char*, const char*>> keys{{"categories", nullptr}};
    for (const auto& [key, value] : book.keys) keys.emplace_back(key.c_str(), value.c_str());
    expect_keys(book.op(), keys);
  }
}

TEST(Stylebook, PropertiesAndListsAsTheDesignDocumentGivesThem) {
  for (const Stylebook& book : stylebooks()) {
    SCOPED_TRACE(book.op());
    ASSERT_EQ(book.entries.size(), 26u);
    const std::vector<PropertyRow> rows = {
        {.name = "crazybevel", .kind = 'e', .fallback = book.entries.at(book.default_value).nick.c_str(),
         .label = book.list_label.c_str(), .blurb = book.blurbs.at("crazybevel").c_str(),
         .enum_type = book.list_type.c_str()},
        {.name = "radius", .kind = 'i', .fallback = "3", .label = book.labels.at("radius").c_str(),
         .blurb = book.blurbs.at("radius").c_str(), .min = 0, .max = 10, .ui_min = 0, .ui_max = 10,
         .keys = {{"unit", "pixel-distance"}}},
        {.name = "saturation", .kind = 'd', .fallback = "1", .label = book.labels.at("saturation").c_str(),
         .blurb = book.blurbs.at("saturation").c_str(), .min = 0, .max = 2, .ui_min = 0, .ui_max = 2,
         .keys = {{"unit", "pixel-distance"}}},
        {.name = "lightness", .kind = 'd', .fallback = "0", .label = book.labels.at("lightness").c_str(),
         .blurb = book.blurbs.at("lightness").c_str(), .min = -10, .max = 10, .ui_min = -10, .ui_max = 10,
         .keys = {{"unit", "pixel-distance"}}},
    };
    expect_properties(book.op(), rows);
    std::vector<std::string> nicks;
    for (const StylebookEntry& e : book.entries) nicks.push_back(mended_nick(book, e.value).value_or(e.nick));
    std::vector<EnumRow> list;
    for (const StylebookEntry& e : book.entries) list.push_back({e.value, nicks[e.value].c_str(), e.label.c_str()});
    expect_enum(book.list_type.c_str(), list);
  }
}

// GIMP 3 crashes as soon as a script creates a filter whose list gives two values one nick, so
// every value has a nick of its own.
TEST(Stylebook, EveryNickNamesItsOwnValue) {
  for (const Stylebook& book : stylebooks()) {
    auto* klass = static_cast<GEnumClass*>(g_type_class_ref(g_type_from_name(book.list_type.c_str())));
    ASSERT_NE(klass, nullptr) << book.list_type;
    for (guint i = 0; i < klass->n_values; ++i)
      EXPECT_EQ(g_enum_get_value_by_nick(klass, klass->values[i].value_nick)->value, klass->values[i].value)
          << book.op() << " " << klass->values[i].value_nick;
    g_type_class_unref(klass);
  }
}

// Nicks as graph strings and stored settings use them: "crazy24" names 23 as it always has.
TEST(Stylebook, NicksSelectTheirValues) {
  const struct {
    const char* op;
    const char* nick;
    int value;
  } cases[] = {
      {"sx:stylebook-relief", "crazy24", 23},    {"sx:stylebook-assorted", "crazy24", 23},
      {"sx:stylebook-treats", "crazy24", 23},    {"sx:stylebook-treats", "craz4", 3},
      {"sx:stylebook-assorted", "crazy24b", 24}, {"sx:stylebook-treats", "crazy24b", 24},
      {"sx:stylebook-assorted", "crazy25", 25},  {"sx:stylebook-relief", "crazy26", 25},
  };
  for (const auto& c : cases) {
    Rig rig(shapes(), "gegl:gegl");
    const std::string graph = std::string(c.op) + " crazybevel=" + c.nick;
    gegl_node_set(rig.node, "string", graph.c_str(), nullptr);
    GSList* children = gegl_node_get_children(rig.node);
    for (GSList* l = children; l; l = l->next) {
      if (operation_of(GEGL_NODE(l->data)) == c.op) {
        EXPECT_EQ(list_value(GEGL_NODE(l->data)), c.value) << graph;
      }
    }
    g_slist_free(children);
  }
}

// Each preset node holds its graph string byte for byte as the design document has it, after
// the frame's mending for the running host (which changes nothing where no stage needs it).
TEST(Stylebook, EveryPresetHoldsItsGraphString) {
  for (const Stylebook& book : stylebooks()) {
    Rig rig(shapes(), book.op());
    for (const StylebookEntry& e : book.entries) {
      SCOPED_TRACE(std::string(book.op()) + " preset " + std::to_string(e.value));
      GeglNode* preset = inner(rig.node, ("preset" + std::to_string(e.value)).c_str());
      ASSERT_NE(preset, nullptr);
      EXPECT_EQ(operation_of(preset), "gegl:gegl");
      gchar* held = nullptr;
      gegl_node_get(preset, "string", &held, nullptr);
      EXPECT_EQ(std::string(held ? held : ""), sx::prepare_graph_string(e.graph));
      g_free(held);
    }
  }
}

TEST(Stylebook, AttachMakesThePresetsThenTheThreeStages) {
  for (const Stylebook& book : stylebooks()) {
    SCOPED_TRACE(book.op());
    Rig rig(shapes(), book.op());
    // GEGL lists a node's children newest first; the proxies and the frame's own stages aside.
    std::vector<std::string> made;
    GSList* children = gegl_node_get_children(rig.node);
    for (GSList* l = children; l; l = l->next) {
      if (g_object_get_data(G_OBJECT(l->data), sx::kFrameStage)) continue;
      gchar* name = nullptr;
      g_object_get(l->data, "name", &name, nullptr);
      if (name && !g_str_has_prefix(name, "proxynop-")) made.insert(made.begin(), name);
      g_free(name);
    }
    g_slist_free(children);
    std::vector<std::string> expected;
    for (int k = 0; k < 26; ++k) expected.push_back("preset" + std::to_string(k));
    for (const char* stage : {"saturation", "median", "hue_chroma"}) expected.emplace_back(stage);
    EXPECT_EQ(made, expected);
    EXPECT_EQ(inner_count(rig.node), 29);

    GeglNode* median = inner(rig.node, "median");
    EXPECT_EQ(operation_of(median), "gegl:median-blur");
    EXPECT_EQ(number(median, "abyss-policy"), 0);
    EXPECT_EQ(number(median, "alpha-percentile"), 100);
    EXPECT_EQ(number(median, "percentile"), 50);  // the rest stays at GEGL's defaults
    EXPECT_EQ(operation_of(inner(rig.node, "saturation")), "gegl:saturation");
    EXPECT_EQ(operation_of(inner(rig.node, "hue_chroma")), "gegl:hue-chroma");
  }
}

TEST(Stylebook, PropertiesReachTheirStages) {
  for (const Stylebook& book : stylebooks()) {
    SCOPED_TRACE(book.op());
    Rig rig(shapes(), book.op());
    EXPECT_EQ(number(inner(rig.node, "median"), "radius"), 3);
    EXPECT_EQ(number(inner(rig.node, "saturation"), "scale"), 1);
    EXPECT_EQ(number(inner(rig.node, "hue_chroma"), "lightness"), 0);
    gegl_node_set(rig.node, "radius", 7, "saturation", 0.25, "lightness", -4.5, nullptr);
    EXPECT_EQ(number(inner(rig.node, "median"), "radius"), 7);
    EXPECT_EQ(number(inner(rig.node, "saturation"), "scale"), 0.25);
    EXPECT_EQ(number(inner(rig.node, "hue_chroma"), "lightness"), -4.5);
    EXPECT_EQ(number(inner(rig.node, "hue_chroma"), "chroma"), 0);
    EXPECT_EQ(number(inner(rig.node, "hue_chroma"), "hue"), 0);
  }
}

TEST(Stylebook, TheListLinksItsPresetBetweenTheStages) {
  for (const Stylebook& book : stylebooks()) {
    SCOPED_TRACE(book.op());
    Rig rig(shapes(), book.op());
    // Linked at once with the default, before any property is set.
    EXPECT_EQ(main_chain(rig.node), chain_with(book.default_value));
    for (int k : {7, 0, 25, 13}) {
      set_number(rig.node, "crazybevel", k);
      EXPECT_EQ(main_chain(rig.node), chain_with(k));
    }
    set_number(rig.node, "crazybevel", 7);
    gegl_node_set(rig.node, "radius", 1, nullptr);
    gegl_node_set(rig.node, "saturation", 1.5, nullptr);
    gegl_node_set(rig.node, "lightness", 2.0, nullptr);
    EXPECT_EQ(main_chain(rig.node), chain_with(7));
    // Nothing feeds an aux pad: the presets bring their own.
    EXPECT_EQ(wiring(rig.node), chain_with(7));
  }
}

// GLib refuses a value outside the list; the preset linked before stays.
TEST(Stylebook, AValueOutsideTheListLeavesTheLinkedPreset) {
  for (const Stylebook& book : stylebooks()) {
    SCOPED_TRACE(book.op());
    Rig rig(shapes(), book.op());
    set_number(rig.node, "crazybevel", 25);
    for (int wrong : {26, -1, 1000, G_MININT}) {
      LogCapture log;
      set_number(rig.node, "crazybevel", wrong);
      EXPECT_EQ(list_value(rig.node), 25);
      EXPECT_EQ(main_chain(rig.node), chain_with(25));
      EXPECT_FALSE(log.messages().empty()) << "GLib refuses " << wrong;
    }
    gegl_node_set(rig.node, "radius", 2, nullptr);  // and a later update keeps it
    EXPECT_EQ(main_chain(rig.node), chain_with(25));
  }
}

// A switch re-links: no node is made or dropped, however often the list changes.
TEST(Stylebook, SwitchingCreatesNothing) {
  for (const Stylebook& book : stylebooks()) {
    SCOPED_TRACE(book.op());
    Rig rig(shapes(), book.op());
    const int before = nodes_below(rig.node);
    for (int round = 0; round < 5; ++round)
      for (int k = 0; k < 26; ++k) {
        set_number(rig.node, "crazybevel", k);
        gegl_node_set(rig.node, "radius", round % 10, "lightness", k * 0.1, nullptr);
      }
    EXPECT_EQ(nodes_below(rig.node), before);
    EXPECT_EQ(inner_count(rig.node), 29);
  }
}

// The shared graphs are built whole: presets 0 to 3 of the relief collection hold nine outline
// stages each, preset 9 three.
TEST(Stylebook, TheRingPresetsBuildEveryOutline) {
  Rig rig(shapes(), "sx:stylebook-relief");
  for (auto [preset, outlines] : {std::pair{0, 9}, {1, 9}, {2, 9}, {3, 9}, {9, 3}}) {
    int n = 0;
    GSList* children = gegl_node_get_children(inner(rig.node, ("preset" + std::to_string(preset)).c_str()));
    for (GSList* l = children; l; l = l->next) n += operation_of(GEGL_NODE(l->data)) == "sx:contour";
    g_slist_free(children);
    EXPECT_EQ(n, outlines) << "preset " << preset;
  }
}
