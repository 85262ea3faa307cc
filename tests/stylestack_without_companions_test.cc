// Stylestack Classic where the bevel companion is not registered: the filter still builds its
// whole graph, links every chain and renders, with the bevel stage passing the layer through.
#include "harness/harness.h"

#include <gtest/gtest.h>

using namespace sx::test;

TEST(StylestackWithoutCompanions, BuildsLinksAndRenders) {
  ASSERT_FALSE(has_operation("sx:ridge"));
  LogCapture log;
  Rig rig(text_layer(), "sx:stylestack");
  EXPECT_EQ(inner_count(rig.node), 45);
  EXPECT_TRUE(is_operation(inner(rig.node, "bevel"), "gegl:nop"));
  EXPECT_TRUE(log.contains("sx:ridge"));

  const Image in = rig.render(rig.source);
  const std::string chain = trace(rig.node);
  // Every switch and the bevel's own settings, which reach no operation now.
  gegl_node_set(rig.node, "aureole", TRUE, "gradient", TRUE, "depth", 9, "radius1", 3.0, "bevel1", 100.0,
                "blendmodebevel2", 1, "opacitystroke", 1.0, "opacity", 1.0, nullptr);
  const Image all = rig.render();
  EXPECT_GT(all.alpha_sum(), in.alpha_sum());  // outline and shadow around the letters
  gegl_node_set(rig.node, "aureole", FALSE, "gradient", FALSE, "blendmodebevel2", 0, "opacitystroke", 0.0,
                "opacity", 0.0, nullptr);
  EXPECT_EQ(trace(rig.node), chain);

  // With the bevel passing the layer through, nothing reaches beyond the letters.
  const Image out = rig.render();
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      if (in.alpha(x, y) == 0.0f) {
        ASSERT_LT(out.alpha(x, y), 1e-5f) << x << "," << y;
      }
  EXPECT_GT(out.alpha_sum(), in.alpha_sum() * 0.99);
}
