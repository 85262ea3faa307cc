// The text surfaces where the companion operations are not loaded: the stages built on them pass
// the image through (in graph strings they are left out), and every filter still renders.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace sx::test;

TEST(SurfacesWithoutCompanions, EveryFilterStillRenders) {
  for (const char* companion : {"sx:facet", "sx:penumbra", "sx:wavefield", "sx:glaze", "sx:dejag", "sx:ridge"})
    ASSERT_FALSE(has_operation(companion)) << companion;
  for (const char* op : {"sx:gritglyph2", "sx:wobblegum", "sx:magmacrag"}) {
    SCOPED_TRACE(op);
    // GEGL names each missing operation; a lava preset's aux block held only the wave field, and
    // GEGL reports the block it could not connect.
    LogCapture expected;
    Rig rig(text_layer(), op);
    const Image out = rig.render();
    for (float v : out.data) ASSERT_TRUE(std::isfinite(v));
    EXPECT_GT(out.alpha_sum(), 0.0);  // Wobblegum leaves little goo on letters this small
  }
}

// Without the extrusion the dst-atop's aux is the text itself: Gritglyph 2 keeps its text.
TEST(SurfacesWithoutCompanions, Gritglyph2KeepsItsTextWithoutTheExtrusion) {
  LogCapture expected;
  Rig rig(text_layer(), "sx:gritglyph2");
  EXPECT_EQ(operation_of(inner(rig.node, "extrusion")), "gegl:nop");
  EXPECT_EQ(operation_of(inner(rig.node, "bevel")), "gegl:nop");
  const Image text = rig.render(inner(rig.node, "split"));
  const Image kept = rig.render(inner(rig.node, "under"));
  EXPECT_LT(kept.max_difference(text), 1e-5f);
}
