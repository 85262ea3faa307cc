// Test main: GEGL initialised once, as GIMP does it, with our build folders loaded.
#include "harness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sx::test {
GLogWriterFunc log_writer();
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  g_log_set_writer_func(sx::test::log_writer(), nullptr, nullptr);
  // GEGL hides its GPL3 operations unless the application says it is GPL3, as GIMP does;
  // it must be said before gegl_init().
  g_object_set(gegl_config(), "application-license", "GPL3", nullptr);
  gegl_init(nullptr, nullptr);
  std::stringstream folders(SX_TEST_FOLDERS);
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty()) gegl_load_module_directory(folder.c_str());
  const int result = RUN_ALL_TESTS();
  gegl_exit();
  return result;
}
