// Image files of every size, honest or not, behind every image-file property of ours.
#include "harness/harness.h"

#include <gegl-paramspecs.h>
#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// A real photo-sized picture (4000×3000), made once per process.
std::string large_picture() {
  static const std::string path = [] {
    std::string p = temp_path("large.jpg");
    GeglNode* graph = gegl_node_new();
    GeglNode* noise = gegl_node_new_child(graph, "operation", "gegl:simplex-noise", "scale", 5.0, nullptr);
    GeglNode* crop = gegl_node_new_child(graph, "operation", "gegl:crop", "width", 4000.0, "height", 3000.0, nullptr);
    GeglNode* save = gegl_node_new_child(graph, "operation", "gegl:jpg-save", "path", p.c_str(), nullptr);
    gegl_node_link_many(noise, crop, save, nullptr);
    gegl_node_process(save);
    g_object_unref(graph);
    return p;
  }();
  return path;
}

}  // namespace

// An image file costs what the layer needs, not what the file holds: a header that claims
// 100000×100000 pixels is refused before anything is decoded, and a photo-sized picture laid
// under a small layer is blurred only where it is used. Every choice of every operation with an
// image-file property, at its defaults and with all its numbers at the top of their dialog
// ranges, renders a 128×64 layer well within a deadline that only a hang can miss.
TEST(Robustness, ImageFilesCostWhatTheLayerNeeds) {
  const std::string files[] = {SX_FIXTURES "/files/lying-header.png", large_picture()};
  for (const std::string& op : our_operations()) {
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op.c_str(), &n);
    std::vector<GParamSpec*> paths, numbers;
    for (guint i = 0; i < n; ++i) {
      if (GEGL_IS_PARAM_SPEC_FILE_PATH(specs[i])) paths.push_back(specs[i]);
      if (GEGL_IS_PARAM_SPEC_DOUBLE(specs[i])) numbers.push_back(specs[i]);
    }
    for (GParamSpec* path : paths)
      for (const std::string& file : files) {
        SCOPED_TRACE(op + " " + path->name + "=" + file);
        LogCapture quiet;
        Rig rig(shapes(128, 64), op.c_str());
        gegl_node_set(rig.node, path->name, file.c_str(), nullptr);
        for (const std::string& choice : every_choice(op.c_str())) {
          const auto undo = apply_choice(rig.node, choice);
          for (bool top : {false, true}) {
            for (GParamSpec* number : numbers)
              set_number(rig.node, number->name,
                         top ? GEGL_PARAM_SPEC_DOUBLE(number)->ui_maximum : G_PARAM_SPEC_DOUBLE(number)->default_value);
            const gint64 start = g_get_monotonic_time();
            expect_finite(rig.render(), choice + (top ? ", numbers at their maximum" : ""));
            EXPECT_LT((g_get_monotonic_time() - start) / 1e6, 30.0) << choice << (top ? ", numbers at maximum" : "");
          }
          undo();
        }
      }
    g_free(specs);
  }
}
