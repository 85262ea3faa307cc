// Every operation of the suite, and every gallery look, builds its whole graph on the running
// GEGL: no operation or property GEGL does not know, no graph string cut short.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace sx::test;

TEST(RendersComplete, EveryOperationAtItsDefaultsAndAtEveryChoice) {
  const auto names = our_operations();
  ASSERT_FALSE(names.empty());
  for (const std::string& op : names) expect_renders_completely(op.c_str(), shapes());
}

TEST(RendersComplete, EveryGalleryString) {
  GDir* dir = g_dir_open(SX_SOURCE_DIR "/tools/gallery", 0, nullptr);
  ASSERT_NE(dir, nullptr);
  int strings = 0;
  std::size_t k = 0;
  while (const char* file = g_dir_read_name(dir)) {
    if (!g_str_has_suffix(file, ".txt")) continue;
    std::ifstream in(std::string(SX_SOURCE_DIR "/tools/gallery/") + file);
    for (std::string line; std::getline(in, line);) {
      const auto bar = line.find('|');
      if (line.empty() || line[0] == '#' || bar == std::string::npos || !in_my_share(k++)) continue;
      const std::string graph = line.substr(bar + 1);
      SCOPED_TRACE(std::string(file) + ": " + graph);
      LogCapture log;
      Rig rig(text_layer(), "gegl:gegl");
      gegl_node_set(rig.node, "string", graph.c_str(), nullptr);
      rig.render();
      gchar* error = nullptr;
      gegl_node_get(rig.node, "error", &error, nullptr);
      EXPECT_TRUE(!error || !*error) << error;
      g_free(error);
      for (const std::string& e : graph_string_errors(rig.node)) ADD_FAILURE() << "graph string: " << e;
      for (const std::string& m : log.messages()) ADD_FAILURE() << m;
      ++strings;
    }
  }
  g_dir_close(dir);
  EXPECT_GT(strings, 10);
}

// The check itself: GEGL's parser reports these only in the node's error property.
TEST(RendersComplete, TheCheckSeesWhatTheParserReports) {
  for (const char* broken : {"nop sx:no-such-stage", "gaussian-blur no-such-property=3", "median-blur alpha_percentile=20"}) {
    Rig rig(shapes(), "gegl:nop");
    GeglNode* inside = gegl_node_new_child(rig.graph, "operation", "gegl:gegl", nullptr);
    LogCapture quiet;
    gegl_node_set(inside, "string", broken, nullptr);
    gegl_node_link(rig.node, inside);
    rig.render(inside);
    EXPECT_EQ(graph_string_errors(rig.graph).size(), 1u) << broken;
  }
}
