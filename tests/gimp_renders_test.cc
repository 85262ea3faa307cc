// Our filters outside GIMP, with our substitute for GIMP's blend operations, against renders
// of the same filters made inside GIMP 2.10 with GIMP's own operations
// (tools/gimp-check/check-gimp.sh writes them, one file per operation).
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

struct Fixture {
  int width = 0, height = 0;
  std::vector<float> rgba;
};

Fixture read_fixture(const std::string& path) {
  Fixture f;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return f;
  gint32 size[2] = {0, 0};
  if (std::fread(size, sizeof size, 1, file) == 1 && size[0] > 0 && size[1] > 0 && size[0] * size[1] < (1 << 22)) {
    f.rgba.resize(static_cast<size_t>(size[0]) * size[1] * 4);
    if (std::fread(f.rgba.data(), sizeof(float), f.rgba.size(), file) == f.rgba.size()) {
      f.width = size[0];
      f.height = size[1];
    }
  }
  std::fclose(file);
  return f;
}

std::vector<std::string> referenced_operations() {
  std::vector<std::string> ops;
  GDir* dir = g_dir_open(SX_FIXTURES "/gimp", 0, nullptr);
  if (!dir) return ops;
  while (const char* name = g_dir_read_name(dir)) {
    std::string file = name;
    if (file == "input.bin" || !g_str_has_suffix(name, ".bin")) continue;
    std::string op = file.substr(0, file.size() - 4);
    op[op.find('-')] = ':';  // sx-densify.bin holds sx:densify
    ops.push_back(op);
  }
  g_dir_close(dir);
  std::sort(ops.begin(), ops.end());
  return ops;
}

}  // namespace

TEST(GimpRenders, OurFiltersMatchGimpsOwnRenders) {
  const Fixture input = read_fixture(SX_FIXTURES "/gimp/input.bin");
  ASSERT_GT(input.width, 0);
  const auto ops = referenced_operations();
  ASSERT_FALSE(ops.empty());
  for (const std::string& op : ops) {
    SCOPED_TRACE(op);
    std::string file = op;
    file[file.find(':')] = '-';
    const Fixture expected = read_fixture(SX_FIXTURES "/gimp/" + file + ".bin");
    ASSERT_EQ(expected.width, input.width);
    Rig rig(make_buffer(input.width, input.height,
                        [&](int x, int y) {
                          const float* p = &input.rgba[(static_cast<size_t>(y) * input.width + x) * 4];
                          return Pixel{p[0], p[1], p[2], p[3]};
                        }),
            op.c_str());
    const Image ours = rig.render();
    float worst_alpha = 0, worst_colour = 0;
    for (size_t i = 0; i < ours.data.size(); i += 4) {
      worst_alpha = std::max(worst_alpha, std::fabs(ours.data[i + 3] - expected.rgba[i + 3]));
      if (expected.rgba[i + 3] > 0.02f)
        for (int c = 0; c < 3; ++c) worst_colour = std::max(worst_colour, std::fabs(ours.data[i + c] - expected.rgba[i + c]));
    }
    EXPECT_LE(worst_alpha, 1.0f / 255);
    EXPECT_LE(worst_colour, 1.0f / 255);
    std::printf("%-24s worst alpha %.5f, worst colour %.5f\n", op.c_str(), worst_alpha, worst_colour);
  }
}
