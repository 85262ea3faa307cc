// Stylestack Gilded where the companion operations are not loaded: every stage built on one is
// a pass-through, and the filter still links and renders with every effect switched on.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace sx::test;

TEST(StylestackGildedWithoutCompanions, EveryEffectOnStillRenders) {
  for (const char* companion : {"sx:ridge", "sx:contour", "sx:facet", "sx:glaze"})
    ASSERT_FALSE(has_operation(companion)) << companion;
  LogCapture expected_warnings;  // GEGL names each missing operation and unknown property
  Rig rig(text_layer(), "sx:stylestack2");
  for (const char* node : {"bevel_normal", "bevel_crispcut", "glass", "outline", "outline_bevel", "extra_outline",
                           "extra_bevel"})
    EXPECT_EQ(operation_of(inner(rig.node, node)), "gegl:nop") << node;
  EXPECT_TRUE(expected_warnings.contains("sx:ridge"));

  const Image in = rig.render(rig.source);
  gegl_node_set(rig.node, "enablecolor", TRUE, "enableoutline", TRUE, "specialoutline", TRUE, "enableextraoutline",
                TRUE, "specialoutlineextra", TRUE, "blendmodebevel2", 1, "typebevel", 1, "aureole", TRUE,
                "enableglasstext", TRUE, "opacity", 0.6, "knockout", 0.2, "thinboldenable", 1, "microblur", 0.3,
                nullptr);
  const Image out = rig.render();
  for (float v : out.data) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(out.alpha_sum(), in.alpha_sum());  // the shadow at least
  EXPECT_GT(out.covered(), in.covered() / 2);
}
