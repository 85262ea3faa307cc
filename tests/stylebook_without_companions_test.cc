// The Stylebook collections where the companion operations are not installed: every preset
// still renders, a preset that names no companion builds completely, and a stage built on a
// missing companion is left out of its preset.
#include "harness/harness.h"
#include "stylebook_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sx::test;

namespace {

GeglBuffer* sample() { return text_layer("Sx", 96, 64, 40); }

bool names_a_missing_operation(const StylebookEntry& e) {
  for (const std::string& op : operations_named(e.graph))
    if (!has_operation(op.c_str())) return true;
  return false;
}

}  // namespace

TEST(StylebookWithoutCompanions, EveryPresetStillRenders) {
  ASSERT_FALSE(has_operation("sx:contour"));
  int missing = 0;
  for (const Stylebook& book : stylebooks()) {
    // GEGL may complain about an aux block left without its operation, and where GEGL's own
    // shadow is limited to an opacity of 1 and the suite's stand-in is missing too, about 2.
    LogCapture log;
    Rig rig(sample(), book.op());
    for (const StylebookEntry& e : book.entries) {
      SCOPED_TRACE(std::string(book.op()) + " preset " + std::to_string(e.value));
      set_number(rig.node, "crazybevel", e.value);
      const Image out = rig.render();
      for (float v : out.data) ASSERT_TRUE(std::isfinite(v));
      gchar* error = nullptr;
      gegl_node_get(inner(rig.node, ("preset" + std::to_string(e.value)).c_str()), "error", &error, nullptr);
      const std::string reported = error ? error : "";
      g_free(error);
      if (names_a_missing_operation(e)) {
        EXPECT_NE(reported.find("No such op 'sx:"), std::string::npos) << reported;
        ++missing;
      } else {
        EXPECT_EQ(reported, "");
      }
    }
  }
  EXPECT_GT(missing, 10);
}

// "Gold Rings" is a ring bevel and a gold surface, both companions: without them the preset is
// as empty as the places with no content.
TEST(StylebookWithoutCompanions, AMissingStageIsLeftOut) {
  LogCapture log;
  Rig rig(sample(), "sx:stylebook-relief");
  set_number(rig.node, "crazybevel", 11);
  const Image empty = rig.render();
  set_number(rig.node, "crazybevel", 6);
  EXPECT_LT(rig.render().max_difference(empty), 1e-5f);  // GEGL's threads round apart by a hair
}
