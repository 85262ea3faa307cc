// Every built module: exports only GEGL's two entry points, and all load into one process.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

std::vector<std::string> built_modules() {
  std::vector<std::string> files;
  for (const char* group : {"filters", "companions", "host"}) {
    std::string folder = std::string(SX_MODULE_ROOT) + "/" + group;
    GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
    if (!dir) continue;
    while (const char* name = g_dir_read_name(dir))
      if (g_str_has_suffix(name, ".so")) files.push_back(folder + "/" + name);
    g_dir_close(dir);
  }
  return files;
}

std::set<std::string> exported(const std::string& file) {
  std::set<std::string> symbols;
  std::string command = "nm -D --defined-only '" + file + "'";
  FILE* pipe = popen(command.c_str(), "r");
  char line[512];
  while (pipe && fgets(line, sizeof line, pipe)) {
    char type = 0;
    char name[400];
    if (sscanf(line, "%*s %c %399s", &type, name) == 2) symbols.insert(name);
  }
  if (pipe) pclose(pipe);
  return symbols;
}

}  // namespace

TEST(Modules, ExportOnlyTheTwoEntryPoints) {
  auto files = built_modules();
  ASSERT_FALSE(files.empty());
  for (const auto& file : files)
    EXPECT_EQ(exported(file), (std::set<std::string>{"gegl_module_query", "gegl_module_register"})) << file;
}

TEST(Modules, EveryOperationLoadsWithItsOwnTypeName) {
  // The operations each filter module registers, by module.
  const char* ours[] = {"sx:densify"};
  std::set<std::string> type_names;
  for (const char* op : ours) {
    ASSERT_TRUE(has_operation(op)) << op;
    GType type = gegl_operation_gtype_from_name(op);
    EXPECT_TRUE(type_names.insert(g_type_name(type)).second) << op;
    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", op, nullptr);
    EXPECT_STREQ(gegl_node_get_operation(node), op);
    g_object_unref(graph);
  }
}
