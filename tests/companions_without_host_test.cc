// The companions where GIMP's operations are missing (another GEGL program without our host
// substitute): the stages built on them pass the image through, and the rest still works.
#include "harness/harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sx::test;

TEST(CompanionsWithoutHost, EveryCompanionStillBuildsAndRenders) {
  ASSERT_FALSE(has_operation("gimp:layer-mode"));
  for (const char* op : {"sx:contour", "sx:facet", "sx:ridge", "sx:glaze", "sx:dejag", "sx:sheen"}) {
    LogCapture log;  // GEGL reports each missing operation
    Rig rig(text_layer(), op);
    Image in = rig.render(rig.source);
    Image out = rig.render();
    for (float f : out.data) ASSERT_TRUE(std::isfinite(f)) << op;
    EXPECT_GT(out.alpha_sum(), 0) << op;
    if (std::string(op) != "sx:contour" && std::string(op) != "sx:glaze") {
      EXPECT_NEAR(out.alpha_sum(), in.alpha_sum(), in.alpha_sum() * 0.02) << op;
    }
  }
}

TEST(CompanionsWithoutHost, TheRidgeStillBevelsWithoutItsAlphaThreshold) {
  Rig rig(text_layer(), "sx:ridge");
  LogCapture log;
  Image out = rig.render();
  float lo = 1, hi = 0;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      if (out.alpha(x, y) > 0.5f) {
        lo = std::min(lo, out.at(x, y)[0]);
        hi = std::max(hi, out.at(x, y)[0]);
      }
  EXPECT_GT(hi - lo, 0.3f);
}
