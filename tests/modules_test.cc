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

// All our modules in one process: each registers its own operation under its own type name,
// and every enum type name is distinct (a clash would leave a property without a type and
// GLib would complain). Each operation then builds, renders its defaults and goes away
// without a single warning.
TEST(Modules, AllLoadTogetherAndRenderTheirDefaultsQuietly) {
  std::vector<std::string> ops;
  guint n = 0;
  gchar** all = gegl_list_operations(&n);
  for (guint i = 0; i < n; ++i)
    if (g_str_has_prefix(all[i], "sx:")) ops.emplace_back(all[i]);
  g_free(all);
  size_t modules = 0;
  for (const auto& file : built_modules()) modules += file.find("/host/") == std::string::npos;
  EXPECT_EQ(ops.size(), modules);

  std::set<std::string> type_names, hashes;
  for (const std::string& op : ops) {
    SCOPED_TRACE(op);
    const char* hash = gegl_operation_get_key(op.c_str(), "reference-hash");
    ASSERT_NE(hash, nullptr);
    EXPECT_TRUE(hashes.insert(hash).second) << "reference-hash " << hash << " is not the operation's own";
    LogCapture log;
    GType type = gegl_operation_gtype_from_name(op.c_str());
    EXPECT_TRUE(type_names.insert(g_type_name(type)).second);
    EXPECT_TRUE(g_str_has_prefix(g_type_name(type), "GeglOp"));
    Rig rig(text_layer(), op.c_str());
    EXPECT_STREQ(gegl_node_get_operation(rig.node), op.c_str());
    Image out = rig.render();
    EXPECT_EQ(out.width, rig.bounds.width);
    for (const auto& m : log.messages()) ADD_FAILURE() << m;
  }
}
