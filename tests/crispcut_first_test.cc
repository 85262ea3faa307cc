// Crispcut's distance metric is GEGL's own enum type, which GEGL registers only when the class of
// gegl:distance-transform is first built. In this process Crispcut's class is the first operation
// class built, before GEGL has built any (as a host does that walks the operation types itself),
// and Crispcut is the first node made: both it and GEGL's distance transform must still work, with
// one type between them.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

using namespace sx::test;

TEST(CrispcutFirst, ItsMetricIsGeglsOwnTypeAndTheDistanceTransformStillWorks) {
  LogCapture log;
  // The frame names the type after the module's source file.
  const GType type = g_type_from_name("GeglOpcrispcut_cc");
  ASSERT_NE(type, G_TYPE_INVALID);
  ASSERT_EQ(g_type_from_name("GeglDistanceMetric"), G_TYPE_INVALID) << "some class was built before this test";
  gpointer klass = g_type_class_ref(type);
  Rig crispcut(shapes(), "sx:crispcut");  // the first node of the process
  GParamSpec* ours = gegl_node_find_property(crispcut.node, "metric");
  ASSERT_NE(ours, nullptr);
  EXPECT_STREQ(g_type_name(ours->value_type), "GeglDistanceMetric");
  EXPECT_EQ(G_PARAM_SPEC_ENUM(ours)->default_value, 2);  // chebyshev
  const double plain = crispcut.render().alpha_sum();
  EXPECT_GT(plain, 0);
  for (int metric : {0, 1, 2}) {
    gegl_node_set(crispcut.node, "metric", metric, nullptr);
    int inner_metric = -1;
    gegl_node_get(inner(crispcut.node, "distance"), "metric", &inner_metric, nullptr);
    EXPECT_EQ(inner_metric, metric);
    EXPECT_GT(crispcut.render().alpha_sum(), 0) << metric;
  }

  // GEGL's own operation, made after Crispcut, has the very same type and draws its map.
  Rig distance(shapes(), "gegl:distance-transform");
  GParamSpec* gegls = gegl_node_find_property(distance.node, "metric");
  ASSERT_NE(gegls, nullptr);
  EXPECT_EQ(gegls->value_type, ours->value_type);
  gegl_node_set(distance.node, "metric", 2, nullptr);
  const Image map = distance.render();
  EXPECT_GT(map.at(20, 24)[0], map.at(9, 24)[0]);  // deeper inside the square, farther from its edge
  for (const std::string& m : log.messages()) ADD_FAILURE() << m;
  g_type_class_unref(klass);
}
