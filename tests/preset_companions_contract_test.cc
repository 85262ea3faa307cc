// The companions of the three preset collections as their callers see them: every property the
// presets set, with the kind the suite relies on, and every call exactly as the presets write it.
//
// The calls are not retyped here: tests/fixtures/design/stylebook_{relief,assorted,treats}.jsonl
// hold every double-quoted text of the three preset sections of the design document, byte for
// byte, made with
//   tools/design/quoted-texts.py DOCUMENT "Stylebook relief presets" > tests/fixtures/design/stylebook_relief.jsonl
// (and "Stylebook assorted presets", "Stylebook treats presets" likewise). The test finds the calls
// of the seven companions in those graph strings itself.
#include "harness/harness.h"
#include "harness/interface.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

const char* const kOps[] = {"sx:hoop", "sx:aurum", "sx:lineisolate", "sx:spine", "sx:orbs", "sx:twinkles", "sx:depthcast"};

// The kind of every property the presets set: d double, i int, b boolean, e enum, c colour, s seed.
const std::map<std::string, std::map<std::string, char>>& contract() {
  static const std::map<std::string, std::map<std::string, char>> table = {
      {"sx:hoop", {}},
      {"sx:aurum",
       {{"blendmode", 'e'}, {"expand", 'd'}, {"elevation", 'd'}, {"medianradius", 'i'}, {"huerotate", 'd'},
        {"desaturate", 'd'}, {"light", 'd'}}},
      {"sx:lineisolate", {{"edgeamount", 'd'}, {"threshold", 'd'}, {"gaus", 'd'}, {"value", 'c'}}},
      {"sx:spine", {{"color", 'c'}, {"internalcubism", 'd'}, {"seed", 's'}, {"xstretch", 'd'}, {"ystretch", 'd'}}},
      {"sx:orbs",
       {{"amount", 'd'}, {"blur", 'd'}, {"color", 'c'}, {"neighborhood", 'e'}, {"opacity", 'd'}, {"seed", 's'},
        {"size", 'd'}}},
      {"sx:twinkles",
       {{"gamma", 'd'}, {"out-high", 'd'}, {"saturation", 'd'}, {"saturation-distance", 'd'}, {"seed", 's'},
        {"std-dev", 'd'}, {"value-distance", 'd'}}},
      {"sx:depthcast",
       {{"behindextrusion", 'b'}, {"center-x", 'd'}, {"center-y", 'd'}, {"depth", 'i'}, {"exposure", 'd'},
        {"factor", 'd'}}},
  };
  return table;
}

// One JSON string literal, as the extraction tool writes it.
std::string unquote(const std::string& line) {
  std::string out;
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    const char e = line[++i];
    if (e == 'n') out += '\n';
    else if (e == 't') out += '\t';
    else if (e == 'u') {
      const unsigned code = std::strtoul(line.substr(i + 1, 4).c_str(), nullptr, 16);
      i += 4;
      char utf8[8] = {};
      g_unichar_to_utf8(code, utf8);
      out += utf8;
    } else out += e;  // \" \\ \/
  }
  return out;
}

struct Call {
  std::string op;
  std::string stretch;  // the call as the preset writes it, from the operation's name to its last setting
  std::vector<std::pair<std::string, std::string>> settings;
  std::string where;  // "stylebook_treats, text 17"
};

// Every call of one of the seven companions in the three preset sections: the operation's name
// and the name=value settings that follow it.
const std::vector<Call>& calls() {
  static const std::vector<Call> found = [] {
    std::vector<Call> list;
    for (const char* section : {"stylebook_relief", "stylebook_assorted", "stylebook_treats"}) {
      std::ifstream in(std::string(SX_FIXTURES "/design/") + section + ".jsonl");
      int index = 0;
      for (std::string line; std::getline(in, line); ++index) {
        const std::string text = unquote(line);
        // Tokens with their positions.
        std::vector<std::pair<size_t, std::string>> tokens;
        for (size_t i = 0; i < text.size();) {
          while (i < text.size() && g_ascii_isspace(text[i])) ++i;
          const size_t start = i;
          while (i < text.size() && !g_ascii_isspace(text[i])) ++i;
          if (i > start) tokens.emplace_back(start, text.substr(start, i - start));
        }
        for (size_t t = 0; t < tokens.size(); ++t) {
          if (std::find(std::begin(kOps), std::end(kOps), tokens[t].second) == std::end(kOps)) continue;
          Call call{tokens[t].second, "", {}, std::string(section) + ", text " + std::to_string(index)};
          size_t end = tokens[t].first + tokens[t].second.size();
          for (size_t u = t + 1; u < tokens.size(); ++u) {
            const std::string& tok = tokens[u].second;
            const auto eq = tok.find('=');
            if (eq == std::string::npos || tok.rfind("id=", 0) == 0 || tok.rfind("ref=", 0) == 0 ||
                tok.rfind("aux=", 0) == 0)
              break;
            call.settings.emplace_back(tok.substr(0, eq), tok.substr(eq + 1));
            end = tokens[u].first + tok.size();
          }
          call.stretch = text.substr(tokens[t].first, end - tokens[t].first);
          list.push_back(std::move(call));
        }
      }
    }
    return list;
  }();
  return found;
}

// The node a graph string made for the operation (the only one, or the first).
GeglNode* child_of(GeglNode* graph, const char* operation) {
  GeglNode* found = nullptr;
  GSList* children = gegl_node_get_children(graph);
  for (GSList* l = children; l; l = l->next)
    if (operation_of(GEGL_NODE(l->data)) == operation) found = GEGL_NODE(l->data);
  g_slist_free(children);
  return found;
}

GType value_type(const char* op, const char* property) {
  GParamSpec* pspec = gegl_operation_find_property(op, property);
  return pspec ? G_PARAM_SPEC_VALUE_TYPE(pspec) : G_TYPE_INVALID;
}

}  // namespace

TEST(PresetCompanionsContract, EveryCompanionIsAHiddenMetaOperationWithInputAndOutputOnly) {
  std::set<std::string> hashes;
  for (const char* op : kOps) {
    SCOPED_TRACE(op);
    ASSERT_TRUE(has_operation(op));
    EXPECT_TRUE(g_type_is_a(gegl_operation_gtype_from_name(op), GEGL_TYPE_OPERATION_META));
    EXPECT_STREQ(gegl_operation_get_key(op, "categories"), "hidden");
    EXPECT_NE(gegl_operation_get_key(op, "title"), nullptr);
    EXPECT_GT(strlen(gegl_operation_get_key(op, "description")), 40u);
    EXPECT_EQ(gegl_operation_get_key(op, "gimp:menu-path"), nullptr);
    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", op, nullptr);
    EXPECT_TRUE(gegl_node_has_pad(node, "input"));
    EXPECT_TRUE(gegl_node_has_pad(node, "output"));
    EXPECT_FALSE(gegl_node_has_pad(node, "aux"));
    g_object_unref(graph);
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op, &n);
    for (guint i = 0; i < n; ++i) {
      EXPECT_NE(g_param_spec_get_nick(specs[i]), nullptr) << specs[i]->name;
      EXPECT_NE(g_param_spec_get_blurb(specs[i]), nullptr) << specs[i]->name;
    }
    g_free(specs);
  }
}

TEST(PresetCompanionsContract, EveryPropertyTheCallersSetHasTheKindTheyRelyOn) {
  for (const auto& [op, properties] : contract())
    for (const auto& [name, kind] : properties) {
      SCOPED_TRACE(op + " " + name);
      const GType type = value_type(op.c_str(), name.c_str());
      switch (kind) {
        case 'd': EXPECT_EQ(type, G_TYPE_DOUBLE); break;
        case 'i': EXPECT_EQ(type, G_TYPE_INT); break;
        case 'b': EXPECT_EQ(type, G_TYPE_BOOLEAN); break;
        case 'e': EXPECT_TRUE(G_TYPE_IS_ENUM(type)); break;
        case 'c': EXPECT_TRUE(g_type_is_a(type, GEGL_TYPE_COLOR)); break;
        // The frame's seed kind: unsigned, so that seeds up to 4214089293 are kept as written.
        case 's': EXPECT_EQ(type, G_TYPE_UINT); break;
      }
    }
}

// The contract table is exactly what the presets use: each property named in a call is in it,
// and each of its properties is named somewhere.
TEST(PresetCompanionsContract, TheCallsInThePresetsUseExactlyTheContractsProperties) {
  std::map<std::string, int> count;
  std::map<std::string, std::set<std::string>> named;
  for (const Call& c : calls()) {
    ++count[c.op];
    for (const auto& [name, value] : c.settings) {
      named[c.op].insert(name);
      EXPECT_TRUE(contract().at(c.op).count(name)) << c.where << ": " << c.op << " " << name;
    }
  }
  for (const auto& [op, properties] : contract())
    for (const auto& [name, kind] : properties) EXPECT_TRUE(named[op].count(name)) << op << " " << name;
  // The presets call hoop twice (relief 6 and 8), aurum once, lineisolate in relief 21 to 23 and
  // assorted 1, spine in assorted 18 to 20, orbs six times in each of treats 2 and 3, twinkles in
  // treats 0 and 6 and depthcast in treats 0, 1, 2 and 6.
  const std::map<std::string, int> expected = {{"sx:hoop", 2},  {"sx:aurum", 1},    {"sx:lineisolate", 4},
                                               {"sx:spine", 3}, {"sx:orbs", 12},     {"sx:twinkles", 2},
                                               {"sx:depthcast", 4}};
  EXPECT_EQ(count, expected);
}

// Each call, exactly as written, builds completely and quietly, and leaves its node holding every
// value it names, read back by the kind of the property.
TEST(PresetCompanionsContract, EveryCallBuildsAndHoldsTheValuesItWrites) {
  for (const Call& c : calls()) {
    SCOPED_TRACE(c.where + ": " + c.stretch);
    Rig rig(shapes(), "gegl:gegl");
    LogCapture log;
    gegl_node_set(rig.node, "string", c.stretch.c_str(), nullptr);
    const Image out = rig.render();
    for (float f : out.data) ASSERT_TRUE(std::isfinite(f));
    for (const auto& e : graph_string_errors(rig.graph)) ADD_FAILURE() << e;
    for (const auto& m : log.messages()) ADD_FAILURE() << m;
    GeglNode* node = child_of(rig.node, c.op.c_str());
    ASSERT_NE(node, nullptr);
    for (const auto& [name, text] : c.settings) {
      SCOPED_TRACE(name + "=" + text);
      GParamSpec* pspec = gegl_node_find_property(node, name.c_str());
      ASSERT_NE(pspec, nullptr);
      GValue v = G_VALUE_INIT;
      g_value_init(&v, G_PARAM_SPEC_VALUE_TYPE(pspec));
      gegl_node_get_property(node, name.c_str(), &v);
      switch (contract().at(c.op).at(name)) {
        case 'd': EXPECT_DOUBLE_EQ(g_value_get_double(&v), g_ascii_strtod(text.c_str(), nullptr)); break;
        case 'i': EXPECT_EQ(g_value_get_int(&v), std::atoi(text.c_str())); break;
        case 's': EXPECT_EQ(g_value_get_uint(&v), std::strtoul(text.c_str(), nullptr, 10)); break;
        case 'b': EXPECT_EQ(g_value_get_boolean(&v), text == "yes" || text == "true"); break;
        case 'e': {
          auto* klass = static_cast<GEnumClass*>(g_type_class_ref(G_PARAM_SPEC_VALUE_TYPE(pspec)));
          const GEnumValue* named = g_enum_get_value_by_nick(klass, text.c_str());
          ASSERT_NE(named, nullptr);
          EXPECT_EQ(g_value_get_enum(&v), named->value);
          g_type_class_unref(klass);
          break;
        }
        case 'c':
          EXPECT_EQ(color_text(GEGL_COLOR(g_value_get_object(&v))), color_text(text.c_str()));
          break;
      }
      g_value_unset(&v);
    }
  }
}

// Enum values are taken by number as well as by nick; a number outside the table is refused and
// the value stays.
TEST(PresetCompanionsContract, EnumsTakeTheirNumbersAndRefuseOthers) {
  const struct {
    const char* op;
    const char* property;
    const char* nick;
  } cases[] = {{"sx:orbs", "neighborhood", "circle"}, {"sx:aurum", "blendmode", "colordodge"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    auto* klass = static_cast<GEnumClass*>(g_type_class_ref(value_type(c.op, c.property)));
    const int number = g_enum_get_value_by_nick(klass, c.nick)->value;
    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", c.op, nullptr);
    for (guint i = 0; i < klass->n_values; ++i) {
      gegl_node_set(node, c.property, klass->values[i].value, nullptr);
      int got = -1;
      gegl_node_get(node, c.property, &got, nullptr);
      EXPECT_EQ(got, klass->values[i].value);
    }
    gegl_node_set(node, c.property, number, nullptr);
    {
      LogCapture refused;
      gegl_node_set(node, c.property, 999, nullptr);
      EXPECT_FALSE(refused.messages().empty());
    }
    int got = -1;
    gegl_node_get(node, c.property, &got, nullptr);
    EXPECT_EQ(got, number);
    g_object_unref(graph);
    g_type_class_unref(klass);
  }
}

// Beyond what the callers pass: every number at its lowest, then every number at its highest,
// all at once, renders finite pixels without a word from any inner operation (an inner node
// refusing a value it was handed would say so).
TEST(PresetCompanionsContract, EveryNumberAtItsLimitsTogetherRendersQuietly) {
  for (const char* op : kOps) {
    for (bool high : {false, true}) {
      SCOPED_TRACE(std::string(op) + (high ? " at the top" : " at the bottom"));
      Rig rig(shapes(), op);
      LogCapture log;
      guint n = 0;
      GParamSpec** specs = gegl_operation_list_properties(op, &n);
      for (guint i = 0; i < n; ++i) {
        GParamSpec* p = specs[i];
        if (G_IS_PARAM_SPEC_DOUBLE(p))
          gegl_node_set(rig.node, p->name, high ? G_PARAM_SPEC_DOUBLE(p)->maximum : G_PARAM_SPEC_DOUBLE(p)->minimum,
                        nullptr);
        else if (G_IS_PARAM_SPEC_INT(p))
          gegl_node_set(rig.node, p->name, high ? G_PARAM_SPEC_INT(p)->maximum : G_PARAM_SPEC_INT(p)->minimum, nullptr);
        else if (G_IS_PARAM_SPEC_UINT(p))
          gegl_node_set(rig.node, p->name, high ? G_MAXUINT32 : 0u, nullptr);
      }
      g_free(specs);
      const Image out = rig.render();
      for (float f : out.data) ASSERT_TRUE(std::isfinite(f));
      for (const auto& m : log.messages()) ADD_FAILURE() << m;
    }
  }
}
