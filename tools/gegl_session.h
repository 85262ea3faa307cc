// GEGL started the way GIMP starts it, with module folders of our build loaded. Shared by the
// tests, the benchmarks and the tools.
#pragma once

#include <dlfcn.h>
#include <gegl.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace sx {

// `root`/`group` for every group whose folder exists (a build may have no companions yet).
inline std::vector<std::string> module_folders(const std::string& root, std::initializer_list<const char*> groups) {
  std::vector<std::string> folders;
  for (const char* group : groups) {
    std::string folder = root + "/" + group;
    if (g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) folders.push_back(folder);
  }
  return folders;
}

// GEGL unloads a module between uses; keeping every module mapped lets the sanitizers name the
// code that made an allocation, ours or GEGL's, when they report at exit.
inline void keep_mapped(const std::string& folder) {
  GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
  if (!dir) return;
  while (const char* name = g_dir_read_name(dir)) {
    const std::string path = folder + "/" + name;
    if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR))
      keep_mapped(path);
    else if (g_str_has_suffix(name, ".so"))
      dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  }
  g_dir_close(dir);
}

// GEGL's own operations come from `gegl_plugins` alone, ours from `folders`: a user's GEGL
// plug-in folder, where an installed copy of the suite may live, is never searched. With `pin`,
// every module stays mapped until exit.
inline void start_gegl(const std::vector<std::string>& folders, const char* gegl_plugins, bool pin = false) {
  g_setenv("GEGL_PATH", gegl_plugins, TRUE);
  if (pin) keep_mapped(gegl_plugins);
  // GEGL hides its GPL3 operations unless the application says it is GPL3, as GIMP does; it
  // must be said before gegl_init().
  g_object_set(gegl_config(), "application-license", "GPL3", nullptr);
  gegl_init(nullptr, nullptr);
  for (const std::string& folder : folders) {
    if (pin) keep_mapped(folder);
    gegl_load_module_directory(folder.c_str());
  }
}

}  // namespace sx
