// Densify with the host's blend modes available: interface, graph and pixels.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

using namespace sx::test;

TEST(Densify, Interface) {
  ASSERT_TRUE(has_operation("sx:densify"));
  EXPECT_STREQ(gegl_operation_get_key("sx:densify", "title"), "Densify 2");
  EXPECT_STREQ(gegl_operation_get_key("sx:densify", "categories"), "plugins");
  EXPECT_STREQ(gegl_operation_get_key("sx:densify", "description"),
               "A better version of Gimp's threshold alpha filter to increase alpha channel intensity without "
               "killing transparency.");
  EXPECT_NE(gegl_operation_get_key("sx:densify", "reference-hash"), nullptr);
  // GEGL gives null for a key an operation never declared, so these two checks hold that the
  // filter sets no GIMP menu keys.
  EXPECT_EQ(gegl_operation_get_key("sx:densify", "gimp:menu-path"), nullptr);
  EXPECT_EQ(gegl_operation_get_key("sx:densify", "gimp:menu-label"), nullptr);

  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties("sx:densify", &n);
  ASSERT_EQ(n, 1u);
  GParamSpec* p = specs[0];
  // Frees only the array; the specs belong to the operation class, so p stays valid for the checks
  // below.
  g_free(specs);
  EXPECT_STREQ(p->name, "alphadegree");
  EXPECT_STREQ(g_param_spec_get_nick(p), "Value");
  EXPECT_STREQ(g_param_spec_get_blurb(p), "Increase the Alpha channel intensity");
  ASSERT_TRUE(GEGL_IS_PARAM_SPEC_DOUBLE(p));
  EXPECT_DOUBLE_EQ(G_PARAM_SPEC_DOUBLE(p)->default_value, 0.4);
  EXPECT_DOUBLE_EQ(G_PARAM_SPEC_DOUBLE(p)->minimum, 0.0);
  EXPECT_DOUBLE_EQ(G_PARAM_SPEC_DOUBLE(p)->maximum, 0.95);
  EXPECT_DOUBLE_EQ(GEGL_PARAM_SPEC_DOUBLE(p)->ui_minimum, 0.0);
  EXPECT_DOUBLE_EQ(GEGL_PARAM_SPEC_DOUBLE(p)->ui_maximum, 0.95);
  EXPECT_DOUBLE_EQ(GEGL_PARAM_SPEC_DOUBLE(p)->ui_step_small, 0.01);
  EXPECT_DOUBLE_EQ(GEGL_PARAM_SPEC_DOUBLE(p)->ui_step_big, 0.01);
  EXPECT_EQ(GEGL_PARAM_SPEC_DOUBLE(p)->ui_digits, 3);
}

TEST(Densify, GraphIsTheSplitBlendOfTheLayerWithItsMask) {
  Rig rig(shapes(), "sx:densify");
  EXPECT_EQ(inner_count(rig.node), 6);
  // In a trace, the braces show what feeds a node's aux pad. The layer enters split directly, and
  // a second copy of it runs through the mask branch into split's aux.
  EXPECT_EQ(trace(rig.node), "input > split{aux: input > whiten > backdrop{aux: black} > lift > cut} > output");
  struct {
    const char* node;
    const char* operation;
  } ops[] = {{"lift", "gegl:levels"},           {"backdrop", "gegl:dst-over"}, {"split", "gimp:layer-mode"},
             {"cut", "gegl:color-to-alpha"}, {"black", "gegl:color"},       {"whiten", "gegl:color-overlay"}};
  for (const auto& o : ops)
    EXPECT_TRUE(is_operation(inner(rig.node, o.node), o.operation)) << o.node << " is " << operation_of(inner(rig.node, o.node));

  // Both start at values other than the expected ones, so a read that wrote nothing could not
  // pass.
  gint mode = 0, composite = 9;
  gegl_node_get(inner(rig.node, "split"), "layer-mode", &mode, "composite-mode", &composite, nullptr);
  EXPECT_EQ(mode, 60);
  EXPECT_EQ(composite, 0);
  gdouble threshold = 0;
  gegl_node_get(inner(rig.node, "cut"), "transparency-threshold", &threshold, nullptr);
  EXPECT_DOUBLE_EQ(threshold, 0.1);
}

TEST(Densify, AlphadegreeDrivesTheLiftAndRefusesValuesAboveItsRange) {
  Rig rig(shapes(), "sx:densify");
  GeglNode* lift = inner(rig.node, "lift");
  // Read before any property is set, so it shows that the default of 0.4 already reaches the inner
  // node on construction.
  gdouble low = 0;
  gegl_node_get(lift, "in-low", &low, nullptr);
  EXPECT_DOUBLE_EQ(low, 0.4);
  // The order matters: 0.0 comes last and is the value the refused setting below must leave in
  // place.
  for (double v : {0.95, 0.0}) {
    gegl_node_set(rig.node, "alphadegree", v, nullptr);
    gegl_node_get(lift, "in-low", &low, nullptr);
    EXPECT_DOUBLE_EQ(low, v);
    Image out = rig.render();
    EXPECT_GT(out.alpha_sum(), 0) << v;
  }
  {
    // Takes in GLib's warning about the out-of-range value for the length of this block.
    LogCapture quiet;
    gegl_node_set(rig.node, "alphadegree", 0.96, nullptr);
  }
  gegl_node_get(lift, "in-low", &low, nullptr);
  // 0.96 is refused outright, not clamped: a clamp to the maximum would read 0.95 here.
  EXPECT_DOUBLE_EQ(low, 0.0);
}

// The split blend takes the mask's alpha away from the layer's: the faint fringe of soft edges
// goes, the body of the shape and its colours stay, and nothing transparent becomes visible.
TEST(Densify, ClearsTheFaintFringeAndKeepsTheBody) {
  Rig rig(shapes(), "sx:densify");
  Image in = rig.render(rig.source);
  Image out = rig.render();
  int cleared = 0, faint = 0;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      const float a = in.alpha(x, y), b = out.alpha(x, y);
      SCOPED_TRACE(testing::Message() << x << "," << y << " alpha " << a);
      ASSERT_LE(b, a + 1e-4f);
      if (a == 0.0f) {
        ASSERT_LT(b, 1e-4f);
      }
      if (a == 1.0f) {
        ASSERT_NEAR(b, 1.0f, 1e-4f);
      }
      // The lower bound leaves out pixels that already count as cleared on input. An alpha of 0.3
      // that drops to 0.01 raises both counters; one that drops only to 0.05 raises faint alone
      // and fails the equality below.
      if (a > 0.02f && a < 0.5f) {
        ++faint;
        cleared += b < 0.02f;
      }
      // Colour is compared only where enough alpha is left for it to mean something.
      if (b > 0.05f) {
        for (int c = 0; c < 3; ++c) ASSERT_NEAR(out.at(x, y)[c], in.at(x, y)[c], 2e-3f);
      }
    }
  // Without this, a picture with no soft edges would pass the next check as 0 equal to 0.
  EXPECT_GT(faint, 100);
  EXPECT_EQ(cleared, faint);
  EXPECT_GT(out.covered(0.9f), 0);
}

TEST(Densify, ChainedNodesEachApplyTheFullEffect) {
  Rig rig(text_layer(), "sx:densify");
  GeglNode* soften = gegl_node_new_child(rig.graph, "operation", "gegl:gaussian-blur", "std-dev-x", 2.0,
                                         "std-dev-y", 2.0, nullptr);
  // Puts the blur ahead of the first filter, so the letters have a wide soft fringe for each pass
  // to work on.
  gegl_node_link_many(rig.source, soften, rig.node, nullptr);
  GeglNode* second = gegl_node_new_child(rig.graph, "operation", "sx:densify", nullptr);
  GeglNode* third = gegl_node_new_child(rig.graph, "operation", "sx:densify", nullptr);
  gegl_node_link_many(rig.node, second, third, nullptr);
  const double soft = rig.render(soften).alpha_sum();
  const double one = rig.render().alpha_sum();
  const double two = rig.render(second).alpha_sum();
  const double three = rig.render(third).alpha_sum();
  // With a blurred sum of 1000, the first pass must end below 990 and the third above 300.
  EXPECT_LT(one, soft * 0.99);
  EXPECT_LT(two, one * 0.999);
  EXPECT_LT(three, two);
  EXPECT_GT(three, soft * 0.3);  // the letters themselves survive
}

TEST(Densify, SameResultWithOneAndManyThreads) {
  Rig rig(text_layer(), "sx:densify");
  // The thread count belongs to GEGL's process-wide configuration, not to this rig.
  g_object_set(gegl_config(), "threads", 1, nullptr);
  Image single = rig.render();
  g_object_set(gegl_config(), "threads", 4, nullptr);
  // The value goes away and comes back, so both renders use 0.4; without the change, the second
  // could return the first one's cached pixels and prove nothing.
  gegl_node_set(rig.node, "alphadegree", 0.41, nullptr);  // drop the cache
  gegl_node_set(rig.node, "alphadegree", 0.4, nullptr);
  Image many = rig.render();
  EXPECT_EQ(single.max_difference(many), 0.0f);
}
