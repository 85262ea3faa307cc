// The three Stylebook collections as the design document gives them, read from the fixtures
// tools/design/stylebook-collection.py made from it (tests/fixtures/design/stylebook-*.jsonl):
// keys, list, the shared properties' texts, and per list value its nick, label and graph string.
#pragma once

#include <gtest/gtest.h>
#include <json-glib/json-glib.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace sx::test {

struct StylebookEntry {
  int value;
  std::string nick, label, graph;
  // An empty place: a single nop, blanks around it.
  bool empty() const {
    const auto a = graph.find_first_not_of(' '), b = graph.find_last_not_of(' ');
    return a != std::string::npos && graph.substr(a, b - a + 1) == "nop";
  }
};

struct Stylebook {
  std::string stem;  // relief, assorted, treats
  std::map<std::string, std::string> keys, labels, blurbs;
  std::string list_type, list_label;
  int default_value = -1;
  std::vector<StylebookEntry> entries;
  const char* op() const { return keys.at("name").c_str(); }
};

namespace stylebook_detail {

inline std::map<std::string, std::string> strings(JsonObject* object, const char* member) {
  std::map<std::string, std::string> out;
  JsonObject* inner = json_object_get_object_member(object, member);
  GList* names = json_object_get_members(inner);
  for (GList* l = names; l; l = l->next) {
    const char* name = static_cast<const char*>(l->data);
    out[name] = json_object_get_string_member(inner, name);
  }
  g_list_free(names);
  return out;
}

inline Stylebook read(const std::string& stem) {
  Stylebook book;
  book.stem = stem;
  std::ifstream in(std::string(SX_FIXTURES "/design/stylebook-") + stem + ".jsonl");
  EXPECT_TRUE(in.good()) << stem;
  JsonParser* parser = json_parser_new();
  bool first = true;
  for (std::string line; std::getline(in, line);) {
    GError* error = nullptr;
    if (!json_parser_load_from_data(parser, line.c_str(), static_cast<gssize>(line.size()), &error)) {
      ADD_FAILURE() << stem << ": " << error->message;
      g_error_free(error);
      continue;
    }
    JsonObject* o = json_node_get_object(json_parser_get_root(parser));
    if (first) {
      book.keys = strings(o, "keys");
      book.labels = strings(o, "labels");
      book.blurbs = strings(o, "blurbs");
      JsonObject* list = json_object_get_object_member(o, "list");
      book.list_type = json_object_get_string_member(list, "type");
      book.list_label = json_object_get_string_member(list, "label");
      book.default_value = static_cast<int>(json_object_get_int_member(list, "default"));
      first = false;
      continue;
    }
    book.entries.push_back({static_cast<int>(json_object_get_int_member(o, "value")),
                            json_object_get_string_member(o, "nick"), json_object_get_string_member(o, "label"),
                            json_object_get_string_member(o, "graph")});
  }
  g_object_unref(parser);
  return book;
}

}  // namespace stylebook_detail

// The three collections, read once.
inline const std::vector<Stylebook>& stylebooks() {
  static const std::vector<Stylebook> books = {stylebook_detail::read("relief"), stylebook_detail::read("assorted"),
                                               stylebook_detail::read("treats")};
  return books;
}

// Every operation a graph string names, as GEGL's parser reads it: a word without '=' that is
// not a bracket; a name without a namespace is GEGL's own.
inline std::set<std::string> operations_named(const std::string& graph) {
  std::set<std::string> names;
  std::istringstream words(graph);
  for (std::string w; words >> w;) {
    if (w.rfind("aux=[", 0) == 0) w = w.substr(5);  // "aux=[color" opens a block and names an operation
    if (w.empty() || w == "[" || w == "]" || w.find('=') != std::string::npos) continue;
    names.insert(w.find(':') == std::string::npos ? "gegl:" + w : w);
  }
  return names;
}

}  // namespace sx::test
