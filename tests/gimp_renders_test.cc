// Every gallery look of every filter, rendered outside GIMP with our substitute for GIMP's
// blend operations, against the same graph rendered inside GIMP 2.10 (fixtures/gimp) and
// inside GIMP 3 (fixtures/gimp3) with GIMP's own operations and GEGL
// (tools/gimp-check/check-gimp.sh --references writes the fixtures, on each host).
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<float> rgba;
};

Picture read_picture(const std::string& path) {
  const std::vector<char> bytes = read_file(path);
  Picture p;
  gint32 size[2] = {0, 0};
  if (bytes.size() < sizeof size) return p;
  std::memcpy(size, bytes.data(), sizeof size);
  const size_t n = static_cast<size_t>(size[0]) * size[1] * 4;
  if (size[0] <= 0 || size[1] <= 0 || bytes.size() != sizeof size + n * sizeof(float)) return p;
  p.width = size[0];
  p.height = size[1];
  p.rgba.resize(n);
  std::memcpy(p.rgba.data(), bytes.data() + sizeof size, n * sizeof(float));
  return p;
}

struct Case {
  std::string name, graph;
  bool on_photo = false;
};

// Cases after a line "# input: photo" are laid on the sample photo (photo.bin.gz), the others
// on the layer (input.bin.gz).
std::vector<Case> read_cases(const std::string& folder) {
  std::vector<Case> cases;
  std::ifstream in(folder + "/cases.txt");
  bool on_photo = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# input:", 0) == 0) on_photo = line.find("photo") != std::string::npos;
    const auto bar = line.find('|');
    if (bar == std::string::npos || line[0] == '#') continue;
    std::string name = line.substr(0, bar), graph = line.substr(bar + 1);
    name.erase(name.find_last_not_of(' ') + 1);
    graph.erase(0, graph.find_first_not_of(' '));
    cases.push_back({name, graph, on_photo});
  }
  return cases;
}

// A linear value as an 8-bit image stores it (the sRGB curve), in steps of 1/255.
float encoded(float v) { return v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f; }

// Looks whose render inside GIMP itself is not steady, held to the bounds measured over several
// reference runs instead of 1/255; everything else in them still counts.
struct Known {
  const char* name;
  float alpha, colour;
  int border;  // pixels along the layer's edges left out
  const char* why;
};
const Known kKnown[] = {
    {"gritglyph2-5", 1.0f / 255, 0.06f, 0, "GIMP's own render moves by up to 0.05 in a few pixels from run to run"},
    {"gritglyph2-4", 1.0f / 255, 0.01f, 0,
     "the bloom after the rock texture stretches the last bits of a few pixels; in one CI run in a fresh "
     "root (babl measuring its conversion paths afresh, under load) they moved by 0.0076, in no rerun since"},
    {"stylebook_relief-20", 1.0f / 255, 0.012f, 0, "GIMP's own render moves by up to 2.2/255 from run to run"},
    {"stylebook_assorted-14", 1.0f / 255, 0.007f, 4, "GIMP reads past the layer's edges otherwise: the toothpaste differs in a band 4 pixels wide"},
    {"stylebook_assorted-15", 1.0f / 255, 0.007f, 4, "GIMP reads past the layer's edges otherwise: the toothpaste differs in a band 4 pixels wide"},
    {"inkframe-5", 1.0f / 255, 0.02f, 0,
     "levels from 0.002 to 0.006 stretch the last bits of babl's conversions 250 times; babl picks its "
     "conversion paths by measuring them, and in a loaded fresh root another path moved this look by 0.015"},
    {"stylebook_assorted-22", 1.0f / 255, 0.1f, 0, "lava of up to 76 times white: GIMP 3 and ours up to 8.4% apart there"},
};

const Known* known(const std::string& name) {
  for (const Known& k : kKnown)
    if (name == k.name) return &k;
  return nullptr;
}

}  // namespace

class GimpRenders : public testing::TestWithParam<const char*> {};

TEST_P(GimpRenders, EveryGalleryLookMatchesGimpsOwnRender) {
  const std::string folder = std::string(SX_FIXTURES "/") + GetParam();
  const Picture layer = read_picture(folder + "/input.bin.gz");
  ASSERT_GT(layer.width, 0);
  const auto cases = read_cases(folder);
  ASSERT_FALSE(cases.empty());
  // GEGL's own operations differ a little from release to release (GEGL 0.4.62's saturation
  // stage, say, meets other formats than 0.4.42's): a host's references are held against our
  // renders on that host's GEGL, and only shown beside them on another.
  std::string made_with;
  std::ifstream(folder + "/gegl-version.txt") >> made_with;
  const bool same_gegl = made_with == std::to_string(GEGL_MAJOR_VERSION) + "." + std::to_string(GEGL_MINOR_VERSION) +
                                          "." + std::to_string(GEGL_MICRO_VERSION);
  Picture photo;
  // One thread, as the references were rendered: GEGL's noise reduction and box blur depend a
  // little on how their work is split between threads.
  gint threads = 1;
  g_object_get(gegl_config(), "threads", &threads, nullptr);
  g_object_set(gegl_config(), "threads", 1, nullptr);
  std::size_t k = 0;
  for (const Case& c : cases) {
    if (!in_my_share(k++)) continue;
    SCOPED_TRACE(c.name + ": " + c.graph);
    if (c.on_photo && photo.width == 0) {
      photo = read_picture(folder + "/photo.bin.gz");
      ASSERT_GT(photo.width, 0);
    }
    const Picture& input = c.on_photo ? photo : layer;
    const Picture expected = read_picture(folder + "/" + c.name + ".bin.gz");
    ASSERT_EQ(expected.width, input.width);
    Rig rig(make_buffer(input.width, input.height,
                        [&](int x, int y) {
                          const float* p = &input.rgba[(static_cast<size_t>(y) * input.width + x) * 4];
                          return Pixel{p[0], p[1], p[2], p[3]};
                        }),
            "gegl:gegl");
    gegl_node_set(rig.node, "string", c.graph.c_str(), nullptr);
    const Image ours = rig.render();
    const Known* k = known(c.name);
    const int border = k ? k->border : 0;
    float worst_alpha = 0, worst_colour = 0;
    for (size_t i = 0; i < ours.data.size(); i += 4) {
      const int x = static_cast<int>(i / 4) % ours.width, y = static_cast<int>(i / 4) / ours.width;
      if (x < border || y < border || x >= ours.width - border || y >= ours.height - border) continue;
      worst_alpha = std::max(worst_alpha, std::fabs(ours.data[i + 3] - expected.rgba[i + 3]));
      // Colour as it composites: weighted by its alpha, so that the colour of a pixel that is
      // almost transparent (where the last bit of alpha moves it far) counts as little as it shows.
      if (expected.rgba[i + 3] > 0.02f)
        for (int k = 0; k < 3; ++k) {
          // Filters that end in an 8-bit median round there, and GIMP 2.10's render before that
          // rounding differs from run to run in the last bits: a colour may land one 8-bit step
          // away, which above mid-grey is more than 1/255 in linear light. Such a step counts as 1/255.
          const float a = ours.data[i + k], b = expected.rgba[i + k];
          const float one_step = std::fabs(encoded(a) - encoded(b)) <= 1.5f / 255 ? 1.0f / 255 : 1.0f;
          // Above 1 (glowing lava, say) a difference counts relative to the value.
          const float apart = std::fabs(a - b) / std::max(1.0f, std::fabs(b));
          worst_colour = std::max(worst_colour, std::min(apart, one_step) * expected.rgba[i + 3]);
        }
    }
    if (same_gegl) {
      EXPECT_LE(worst_alpha, k ? k->alpha : 1.0f / 255) << (k ? k->why : "");
      EXPECT_LE(worst_colour, k ? k->colour : 1.0f / 255) << (k ? k->why : "");
    }
    std::printf("%-6s %-16s worst alpha %.5f, worst colour %.5f%s\n", GetParam(), c.name.c_str(), worst_alpha,
                worst_colour, same_gegl ? "" : " (made with another GEGL: not held to it)");
  }
  g_object_set(gegl_config(), "threads", threads, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Hosts, GimpRenders, testing::Values("gimp", "gimp3"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param) == "gimp" ? "Gimp2_10" : "Gimp3";
                         });
