// Outside GIMP and without our substitute, the split blend is missing: GEGL puts a pass-through
// in its place and the layer comes out unchanged, but the filter still builds and renders.
#include "harness/harness.h"

#include <gtest/gtest.h>

using namespace sx::test;

TEST(DensifyWithoutHost, PassesTheLayerThrough) {
  ASSERT_FALSE(has_operation("gimp:layer-mode"));
  LogCapture log;  // GEGL reports the missing operation
  Rig rig(shapes(), "sx:densify");
  EXPECT_EQ(inner_count(rig.node), 6);
  EXPECT_EQ(rig.render().max_difference(rig.render(rig.source)), 0.0f);
}
