// The bevel family where the companion operations are not loaded: every stage built on one is a
// pass-through, and each filter still attaches, links and renders at every choice.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace sx::test;

TEST(BevelsWithoutCompanions, EveryFilterStillRendersAtEveryChoice) {
  for (const char* companion : {"sx:ridge", "sx:contour", "sx:facet", "sx:sheen", "sx:dejag"})
    ASSERT_FALSE(has_operation(companion)) << companion;
  const struct {
    const char* op;
    std::vector<const char*> stand_ins;  // nodes whose companion is missing
  } cases[] = {{"sx:crispcut", {"dejag"}},
               {"sx:torusline", {"topbevel", "underbevel", "ring1", "ring2", "ring3", "ring4"}},
               {"sx:brasscrest", {"metal"}},
               {"sx:mirrorplate", {"metal_bevel", "metal_sheen", "metal_dejag"}},
               {"sx:bubbleskin", {}},
               {"sx:lustrekit", {"lustre_facet", "top_bevel"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    LogCapture expected_warnings;  // GEGL names each missing operation
    Rig rig(text_layer(), c.op);
    for (const char* node : c.stand_ins) EXPECT_EQ(operation_of(inner(rig.node, node)), "gegl:nop") << node;
    for (const std::string& choice : every_choice(c.op)) {
      const auto eq = choice.find('=');
      if (!choice.empty()) {
        GParamSpec* p = gegl_node_find_property(rig.node, choice.substr(0, eq).c_str());
        const std::string value = choice.substr(eq + 1);
        if (G_IS_PARAM_SPEC_ENUM(p))
          set_number(rig.node, p->name, g_enum_get_value_by_nick(G_PARAM_SPEC_ENUM(p)->enum_class, value.c_str())->value);
        else
          set_number(rig.node, p->name, value == "true");
      }
      const Image out = rig.render();
      for (float v : out.data) ASSERT_TRUE(std::isfinite(v)) << choice;
    }
    EXPECT_GT(rig.render().alpha_sum(), 0);
  }
}
