// Outside GIMP and without our substitute every layer-mode blend is a pass-through that ignores
// its aux: the filter still links, renders, and at its defaults gives the layer back.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sx::test;

TEST(StylestackGildedWithoutHost, BuildsAndRendersWithEveryBlendMissing) {
  ASSERT_FALSE(has_operation("gimp:layer-mode"));
  LogCapture log;  // GEGL reports each missing operation and each aux pad a stand-in lacks
  Rig rig(text_layer(), "sx:stylestack2");
  EXPECT_EQ(inner_count(rig.node), 58);
  EXPECT_EQ(operation_of(inner(rig.node, "knockout_split")), "gegl:nop");
  const Image in = rig.render(rig.source);
  EXPECT_LT(rig.render().max_difference(in), 1e-3f);

  gegl_node_set(rig.node, "enableoutline", TRUE, "blendmodebevel2", 3, "aureole", TRUE, "blendmodeaureole2", 6,
                "enableglasstext", TRUE, "opacity", 0.5, "knockout", 1.0, nullptr);
  const Image out = rig.render();
  for (float v : out.data) ASSERT_TRUE(std::isfinite(v));
  EXPECT_GT(out.alpha_sum(), in.alpha_sum());  // the drop shadow is GEGL's own
}
