// Stylestack Gilded rendered, with the host's blend modes loaded. Only what the wiring itself
// decides is checked here; how the companions and the aureole draw is theirs.
#include "harness/harness.h"
#include "frame/connect.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

constexpr const char* kOp = "sx:stylestack2";

// The largest difference of alpha and of alpha-weighted colour: the colour of a transparent
// pixel carries nothing.
float difference(const Image& a, const Image& b) {
  if (a.data.size() != b.data.size()) return INFINITY;
  float worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const float* p = a.at(x, y);
      const float* q = b.at(x, y);
      worst = std::max(worst, std::fabs(p[3] - q[3]));
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::fabs(p[c] * p[3] - q[c] * q[3]));
    }
  return worst;
}

struct Setting {
  const char* name;
  double value;
};

void set_all(GeglNode* node, const std::vector<Setting>& settings) {
  for (const Setting& s : settings) set_number(node, s.name, s.value);
}

// A quarter of an 8-bit step: median blur left at its default precision rounds to 8 bits and
// misses this; what remains is babl dropping the colour of nearly transparent pixels.
constexpr float kUnchanged = 1e-3f;

}  // namespace

TEST(StylestackGildedPixels, DefaultsReturnTheInputUnchanged) {
  for (GeglBuffer* layer : {shapes(), text_layer()}) {
    Rig rig(layer, kOp);
    const Image in = rig.render(rig.source);
    EXPECT_LT(difference(rig.render(), in), kUnchanged);
  }
}

// Each row sets what belongs to an effect whose switch stays off, or what nothing reads.
TEST(StylestackGildedPixels, SettingsOfDisabledEffectsChangeNothing) {
  const std::vector<std::vector<Setting>> rows = {
      {{"bevelopacity", 0.3}, {"depth", 80}, {"typebevel", 1}, {"gaus", 9}, {"slideupblack", 1}},
      {{"specialoutline", 1}, {"blendmodebeveloutline", 2}, {"opacitystroke", 1}, {"grow_radiusstroke", 30}},
      {{"specialoutlineextra", 1}, {"osdepthextra", 30}, {"grow_radiusstrokeextraoutline", 40}},
      {{"blendmodeaureole2", 4}, {"aureoleopacity", 2}, {"aureolegrow_radius", 20}},
      {{"glassdepth", 60}, {"glassopacity", 0.4}, {"glassazimuth", 200}},
      {{"guichange", 5}, {"enableshadow", 0}, {"x", -30}, {"radius", 40}, {"grow_radius", 10}},
  };
  for (const auto& row : rows) {
    Rig rig(text_layer(), kOp);
    const Image in = rig.render(rig.source);
    set_all(rig.node, row);
    EXPECT_LT(difference(rig.render(), in), kUnchanged) << row.front().name;
  }
}

TEST(StylestackGildedPixels, TheCrispcutBevelIgnoresRadiusAndBlackBevel) {
  Rig rig(text_layer(), kOp);
  set_all(rig.node, {{"typebevel", 1}, {"blendmodebevel2", 1}});
  const Image before = rig.render();
  set_all(rig.node, {{"gaus", 12}, {"slideupblack", 0.8}});
  EXPECT_EQ(rig.render().max_difference(before), 0.0f);
}

TEST(StylestackGildedPixels, TheKnockOutRemovesTheTextButKeepsWhatLiesAroundIt) {
  if (!has_operation("gimp:layer-mode")) GTEST_SKIP() << "needs the host's split mode";
  Rig rig(text_layer(), kOp);
  const Image in = rig.render(rig.source);
  const bool outlined = has_operation("sx:contour");
  set_all(rig.node, {{"opacity", 1}, {"x", 6}, {"y", 6}, {"radius", 2}, {"enableoutline", outlined ? 1.0 : 0.0}});
  const Image styled = rig.render();
  set_number(rig.node, "knockout", 0.5);
  const Image half = rig.render();
  set_number(rig.node, "knockout", 1);
  const Image out = rig.render();

  int text = 0, around = 0;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      if (in.alpha(x, y) > 0.999f) {
        ++text;
        ASSERT_LT(out.alpha(x, y), 0.01f) << x << "," << y;
        ASSERT_NEAR(half.alpha(x, y), styled.alpha(x, y) - 0.5f, 0.02f) << x << "," << y;
      } else if (in.alpha(x, y) == 0.0f && styled.alpha(x, y) > 0.05f) {
        ++around;
        ASSERT_NEAR(out.alpha(x, y), styled.alpha(x, y), 1e-3f) << x << "," << y;
      }
    }
  EXPECT_GT(text, 500);
  EXPECT_GT(around, 500);  // the shadow, and the outline where one is drawn
}

TEST(StylestackGildedPixels, AureoleAndGlassLaidOnAtopStayOnTheText) {
  Rig rig(text_layer(), kOp);
  const Image in = rig.render(rig.source);
  set_all(rig.node, {{"aureole", 1}, {"blendmodeaureole2", 0}, {"enableglasstext", 1}});
  const Image out = rig.render();
  float worst = 0;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) worst = std::max(worst, std::fabs(out.alpha(x, y) - in.alpha(x, y)));
  EXPECT_LT(worst, kUnchanged);
}

TEST(StylestackGildedPixels, TheShadowFollowsItsOpacityWhateverEnableshadowSays) {
  Rig rig(text_layer(), kOp);
  const Image in = rig.render(rig.source);
  set_all(rig.node, {{"enableshadow", 0}, {"opacity", 0.8}});
  const Image out = rig.render();
  EXPECT_GT(out.alpha_sum(), in.alpha_sum() * 1.2);
  set_number(rig.node, "opacity", 0);
  EXPECT_LT(difference(rig.render(), in), kUnchanged);
}

TEST(StylestackGildedPixels, TheTextColourChangeRecolours) {
  Rig rig(text_layer(), kOp);
  GeglColor* red = gegl_color_new("#ff0000");
  gegl_node_set(rig.node, "optioncolor", red, nullptr);
  g_object_unref(red);
  const Image in = rig.render(rig.source);
  EXPECT_LT(difference(rig.render(), in), kUnchanged);  // the colour waits for its switch
  set_number(rig.node, "enablecolor", 1);
  const Image out = rig.render();
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x)
      if (in.alpha(x, y) > 0.5f) {
        ASSERT_NEAR(out.at(x, y)[0], 1.0f, 1e-2f);
        ASSERT_NEAR(out.at(x, y)[2], 0.0f, 1e-2f);
      }
}

// Many effects on at once; each toggle, and each panel switch, must come back to the same image.
TEST(StylestackGildedPixels, PanelsAndSwitchesToggledBackGiveTheSameImage) {
  Rig rig(text_layer(), kOp);
  set_all(rig.node, {{"enablecolor", 1},
                     {"enableoutline", 1},
                     {"opacity", 0.7},
                     {"blendmodebevel2", 1},
                     {"aureole", 1},
                     {"blendmodeaureole2", 4},
                     {"enableglasstext", 1},
                     {"knockout", 0.3},
                     {"microblur", 0.5}});
  const Image before = rig.render();
  for (int panel = 1; panel <= 5; ++panel) {
    set_number(rig.node, "guichange", panel);
    EXPECT_EQ(rig.render().max_difference(before), 0.0f) << "panel " << panel;
  }
  const std::vector<Setting> flips = {{"enablecolor", 0},     {"enableoutline", 0},      {"specialoutline", 1},
                                      {"enableextraoutline", 1}, {"specialoutlineextra", 1}, {"aureole", 0},
                                      {"enableglasstext", 0}, {"typebevel", 1},          {"blendmodebevel2", 5},
                                      {"blendmodeaureole2", 9}, {"enableshadow", 0}};
  for (const Setting& f : flips) {
    SCOPED_TRACE(f.name);
    GValue was = G_VALUE_INIT;
    gegl_node_get_property(rig.node, f.name, &was);
    set_number(rig.node, f.name, f.value);
    rig.render();
    gegl_node_set_property(rig.node, f.name, &was);
    g_value_unset(&was);
    EXPECT_EQ(rig.render().max_difference(before), 0.0f);
  }
}

TEST(StylestackGildedPixels, SameImageWithOneAndManyThreads) {
  Rig rig(text_layer(), kOp);
  set_all(rig.node, {{"enableoutline", 1}, {"opacity", 0.6}, {"blendmodebevel2", 2}, {"aureole", 1},
                     {"enableglasstext", 1}, {"enableextraoutline", 1}, {"knockout", 0.4}});
  gint threads = 1;
  g_object_get(gegl_config(), "threads", &threads, nullptr);
  g_object_set(gegl_config(), "threads", 1, nullptr);
  const Image single = rig.render();
  g_object_set(gegl_config(), "threads", 4, nullptr);
  set_number(rig.node, "knockout", 0.41);  // drop what is cached
  set_number(rig.node, "knockout", 0.4);
  const Image many = rig.render();
  g_object_set(gegl_config(), "threads", threads, nullptr);
  EXPECT_EQ(single.max_difference(many), 0.0f);
}

// A switched-off effect is computed no more, but the image is what it was when its branch was
// computed and dropped: bit for bit, with every effect off and with some on.
TEST(StylestackGildedPixels, SwitchedOffEffectsCostNothingAndChangeNoPixel) {
  for (const char* look : {"", "enableoutline=true aureole=true", "enableglasstext=true blendmodebevel2=Screen"}) {
    SCOPED_TRACE(look);
    Rig rig(text_layer(), "gegl:gegl");
    gegl_node_set(rig.node, "string", (std::string("sx:stylestack2 ") + look).c_str(), nullptr);
    const Image now = rig.render();
    // Feed every switched-off compositor its effect again, as before: each extent stage of the
    // frame is bypassed.
    int bypassed = 0;
    GSList* outer = gegl_node_get_children(rig.node);
    for (GSList* o = outer; o; o = o->next) {
      GSList* children = gegl_node_get_children(GEGL_NODE(o->data));
      for (GSList* l = children; l; l = l->next) {
        GeglNode* stage = GEGL_NODE(l->data);
        if (!g_str_has_suffix(operation_of(stage).c_str(), "extent")) continue;
        GeglNode* effect = gegl_node_get_producer(stage, "input", nullptr);
        GeglNode** consumers = nullptr;
        const gint n = gegl_node_get_consumers(stage, "output", &consumers, nullptr);
        for (gint i = 0; i < n && effect; ++i, ++bypassed) sx_connect(effect, "output", consumers[i], "aux");
        g_free(consumers);
      }
      g_slist_free(children);
    }
    g_slist_free(outer);
    EXPECT_GT(bypassed, 0);
    const Image before = rig.render();
    EXPECT_EQ(now.data, before.data);
  }
}

// The stages left out of the chain while they are neutral hand on their input bit for bit at
// those settings: left out, they change no pixel. Each is rebuilt alone, with the settings its
// inner node holds at the defaults, on a float layer. (The blur at 0 and the shadow at opacity 0
// pass the layer through premultiplied alpha and back, which moves the last bit of a few values;
// left out, they do not. The shadow's transparent surround only widens the extent.)
TEST(StylestackGildedPixels, StagesLeftOutWhileNeutralWouldChangeNoPixel) {
  Rig filter(text_layer(), "sx:stylestack2");
  for (const char* name : {"thin_bold", "mild_blur", "shadow", "knockout_split", "final_median"}) {
    SCOPED_TRACE(name);
    GeglNode* stage = inner(filter.node, name);
    ASSERT_NE(stage, nullptr);
    Rig alone(text_layer(), operation_of(stage).c_str());
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(operation_of(stage).c_str(), &n);
    for (guint i = 0; i < n; ++i) {
      GValue v = G_VALUE_INIT;
      g_value_init(&v, specs[i]->value_type);
      gegl_node_get_property(stage, specs[i]->name, &v);
      gegl_node_set_property(alone.node, specs[i]->name, &v);
      g_value_unset(&v);
    }
    g_free(specs);
    if (gegl_node_has_pad(alone.node, "aux")) {  // the knock-out splits off the text at opacity 0
      GeglNode* none = gegl_node_new_child(alone.graph, "operation", "gegl:opacity", "value", 0.0, nullptr);
      gegl_node_link(alone.source, none);
      sx_connect(none, "output", alone.node, "aux");
    }
    const Image out = alone.render(), in = alone.render(alone.source);
    if (std::string(name) == "mild_blur" || std::string(name) == "shadow")
      EXPECT_LT(out.max_difference(in), 1e-6f);
    else
      EXPECT_EQ(out.data, in.data);
  }
}
