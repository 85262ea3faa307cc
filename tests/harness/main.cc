// Test main: GEGL initialised once, as GIMP does it, with our build folders loaded.
#include "harness.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sx::test {
GLogWriterFunc log_writer();
}

namespace {

// GEGL unloads a module between uses; keeping every module mapped lets the sanitizers name the
// code that made an allocation, ours or GEGL's, when they report at exit.
void keep_loaded(const std::string& folder) {
  GDir* dir = g_dir_open(folder.c_str(), 0, nullptr);
  if (!dir) return;
  while (const char* name = g_dir_read_name(dir)) {
    const std::string path = folder + "/" + name;
    if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR))
      keep_loaded(path);
    else if (g_str_has_suffix(name, ".so"))
      dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
  }
  g_dir_close(dir);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  g_log_set_writer_func(sx::test::log_writer(), nullptr, nullptr);
  // GEGL hides its GPL3 operations unless the application says it is GPL3, as GIMP does;
  // it must be said before gegl_init().
  g_object_set(gegl_config(), "application-license", "GPL3", nullptr);
  keep_loaded(SX_GEGL_PLUGINS);
  gegl_init(nullptr, nullptr);
  std::stringstream folders(SX_TEST_FOLDERS);
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) continue;  // nothing of that kind built
    keep_loaded(folder);
    gegl_load_module_directory(folder.c_str());
  }
  const int result = RUN_ALL_TESTS();
  gegl_exit();
  return result;
}
