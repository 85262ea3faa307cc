// Test main: GEGL initialised once, as GIMP does it, with our build folders loaded.
#include "harness.h"
#include "tools/gegl_session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sx::test {
GLogWriterFunc log_writer();
}

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  g_log_set_writer_func(sx::test::log_writer(), nullptr, nullptr);
  std::vector<std::string> folders;
  std::stringstream list(SX_TEST_FOLDERS);
  for (std::string folder; std::getline(list, folder, ':');)
    if (g_file_test(folder.c_str(), G_FILE_TEST_IS_DIR)) folders.push_back(folder);  // built ones only
  sx::start_gegl(folders, SX_GEGL_PLUGINS, /*pin=*/true);
  const int result = RUN_ALL_TESTS();
  gegl_exit();
  return result;
}
