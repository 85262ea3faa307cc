// Stylestack Classic: its interface, the nodes and chains it links for every switch and list
// value, and what the outline, shadow, gradient, image overlay and aureole stages do to a layer.
// Nothing here depends on how the bevel companion looks: pixel checks either compare the filter
// with itself or look at stages the bevel does not feed.
#include <gegl-plugin.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "harness/interface.h"

using namespace sx::test;

namespace {

constexpr const char* kOp = "sx:stylestack";
// Renders of one graph may differ by float rounding, depending on what GEGL had cached.
constexpr float kRounding = 1e-5f;

// Swaps only the first match and returns the text as it came when `from` is absent. A mistyped
// pattern therefore leaves an expected chain unedited, and the comparison that uses it fails. With
// "recolor >" and "recolor > outline >", a chain ending in "recolor > output" ends in "recolor >
// outline > output".
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The outline and the shadow start at opacity 0: they draw nothing and stay out of the chain.
const std::string kDefaultChain =
    "input > hubpicture > imageatop > clip > hubbevel > bevelmultiply > hubtint > recolor > output";

// The links every update makes besides the main chain: (node, pad, feeder).
struct Link {
  // The three fields go straight into feeder(node, pad), whose result must equal `from`.
  const char* node;
  const char* pad;
  const char* from;
};
// Four small branches leave the chain at a hub. The picture one runs hubpicture, picture, hues and
// back into imageatop's aux, which is why the hue settings act on the uploaded image and not on
// the text. The aux of the bevel, aureole and gradient blends is absent here because the node that
// receives it depends on a list value.
const Link kSideLinks[] = {{"picture", "input", "hubpicture"}, {"hues", "input", "picture"},
                           {"imageatop", "aux", "hues"},       {"bevel", "input", "hubbevel"},
                           {"tint", "input", "hubtint"},       {"recolor", "aux", "tint"},
                           // with the aureole off the glow stays on its hub, out of the output's reach
                           {"glow", "input", "hubglow"}};

// A solid square well inside the layer, so that an outline and an offset shadow fit around it.
GeglBuffer* square() {
  // The square covers 30 to 59 on both axes, leaving 30 empty pixels to the left and above and 36
  // to the right and below. An outline grown by 8 ends at 22 and 67, still well inside the 96
  // pixels.
  return make_buffer(96, 96, [](int x, int y) -> Pixel {
    if (x >= 30 && x < 60 && y >= 30 && y < 60) return {0.8f, 0.8f, 0.8f, 1.0f};
    return {0, 0, 0, 0};
  });
}

// Chebyshev distance from (x, y) to the nearest pixel the layer covers, up to `limit`.
int distance_to_layer(const Image& in, int x, int y, int limit) {
  // Tries growing squares around the pixel, so the first hit is the nearest one. For the square
  // layer, (25, 45) finds nothing up to d = 4 and reaches x = 30 at d = 5. A pixel the layer
  // itself covers gives 0, and even faint alpha counts as covered.
  for (int d = 0; d <= limit; ++d)
    for (int dy = -d; dy <= d; ++dy)
      for (int dx = -d; dx <= d; ++dx) {
        const int u = x + dx, v = y + dy;
        // The bounds are tested before alpha() is called, because the search square hangs over the
        // border for pixels near the edge.
        if (u >= 0 && v >= 0 && u < in.width && v < in.height && in.alpha(u, v) > 0) return d;
      }
  // One more than the limit stands for "farther than searched", so a caller can compare with any
  // distance up to the limit without a special case.
  return limit + 1;
}

}  // namespace

TEST(Stylestack, Keys) {
  // An assertion, not an expectation: with the operation unregistered, the key checks below would
  // have nothing to look at.
  ASSERT_TRUE(has_operation(kOp));
  expect_keys(kOp, {
                       {"name", "sx:stylestack"},
                       {"title", "Stylestack Classic"},
                       {"categories", "Generic"},
                       {"description",
                        "GEGL text styling and speciality image outlining filter from early 2023 before major "
                        "overhauls. Text recoloring only works if the color is white.  "},
                       {"gimp:menu-path", nullptr},
                       {"gimp:menu-label", nullptr},
                   });
}

// Pins the public interface of the filter: names, defaults, ranges, labels and the panel each
// property shows on. Saved settings and scripts address properties by these names and values, so a
// failure here means that users would notice the change.
TEST(Stylestack, PropertiesAndEnums) {
  using K = std::vector<std::pair<const char*, const char*>>;
  // These three conditions name the values of guiend checked further down. Renaming a value there
  // without changing the condition would leave the properties of that panel tied to a value that
  // no longer exists.
  const char* stroke = "guichange {strokeshadow}";
  const char* bevel = "guichange {aureolebevel}";
  const char* image = "guichange {imagegradient}";
  const char* offset_x = "Horizontal shadow offset";
  const char* offset_y = "Vertical shadow offset";
  const char* shadow_color = "The shadow's color (defaults to 'black')";
  const char* grow =
      "The distance to expand the shadow before blurring; a negative value will contract the shadow "
      "instead";
  // The designated initialisers have to follow the order in which PropertyRow declares its
  // members, and a member left out takes its default. The four offsets (x, y, xstroke, ystroke)
  // give a UI range but no min or max, which is what OffsetsAcceptAnyValue relies on. Each row of
  // kind 'e' names its enum type, and the values of those types are checked after the table.
  const std::vector<PropertyRow> rows = {
      {.name = "guichange", .kind = 'e', .fallback = "strokeshadow", .label = "Part of filter to be displayed",
       .blurb = "Change the GUI option", .enum_type = "guiend"},
      {.name = "blendmodebevel2", .kind = 'e', .fallback = "Multiply", .label = "Blend Mode of Bevel's emboss'",
       .keys = K{{"visible", bevel}}, .enum_type = "GeglBlendModeType"},
      {.name = "src", .kind = 'f', .fallback = "", .label = "Optional image file overlay upload ",
       .blurb = "Source image file path (png, jpg, raw, svg, bmp, tif, ...)", .keys = K{{"visible", image}}},
      {.name = "layeropacity", .kind = 'd', .fallback = "1", .label = "Opacity of Image File Overlay", .min = 0,
       .max = 1, .ui_min = 0, .ui_max = 1, .keys = K{{"visible", image}}},
      {.name = "optioncolor", .kind = 'c', .fallback = "#ffffff", .label = "Optional Color Overlay",
       .keys = K{{"visible", stroke}}},
      {.name = "depth", .kind = 'i', .fallback = "1", .label = "Bevel Depth --ENABLE BEVEL", .blurb = "Filter width",
       .min = 1, .max = 70, .ui_min = 1, .ui_max = 70, .keys = K{{"visible", bevel}}},
      {.name = "bevel1", .kind = 'd', .fallback = "90", .label = "Rotate Bevel Lighting (90 resets)",
       .blurb = "Elevation angle (degrees)", .min = 55, .max = 125, .ui_min = 55, .ui_max = 125,
       .keys = K{{"unit", "degree"}, {"visible", bevel}}},
      {.name = "radius1", .kind = 'd', .fallback = "7", .label = "Radius of Bevel", .min = 1, .max = 12, .ui_min = 1,
       .ui_max = 12, .gamma = 1.5, .keys = K{{"visible", bevel}}},
      {.name = "opacitystroke", .kind = 'd', .fallback = "0", .label = "Outline's Opacity --ENABLE OUTLINE",
       .min = 0, .max = 1, .ui_min = 0, .ui_max = 1, .small = 0.01, .big = 0.1, .keys = K{{"visible", stroke}}},
      {.name = "xstroke", .kind = 'd', .fallback = "0", .label = "Outline X Position", .blurb = offset_x,
       .ui_min = -10, .ui_max = 10, .small = 1, .big = 10, .keys = K{{"visible", stroke}}},
      {.name = "ystroke", .kind = 'd', .fallback = "0", .label = "Outline Y Position", .blurb = offset_y,
       .ui_min = -10, .ui_max = 10, .small = 1, .big = 10, .keys = K{{"visible", stroke}}},
      {.name = "grow_shape", .kind = 'e', .fallback = "circle", .label = "Grow shape",
       .blurb = "The shape to expand or contract the stroke in", .keys = K{{"visible", stroke}},
       .enum_type = "GeglstrokeGrowShapes"},
      {.name = "radiusstroke", .kind = 'd', .fallback = "0", .label = "Outline's Blur radius", .min = 0, .max = 3,
       .ui_min = 0, .ui_max = 3, .small = 1, .big = 5, .gamma = 1.5,
       .keys = K{{"unit", "pixel-distance"}, {"visible", stroke}}},
      {.name = "grow_radiusstroke", .kind = 'd', .fallback = "12", .label = "Outline's Grow radius",
       .blurb = "The distance to expand the stroke before blurring; a negative value will contract the stroke "
                "instead",
       .min = 0, .max = 100, .ui_min = 0, .ui_max = 50, .small = 1, .big = 5, .digits = 0, .gamma = 1.5,
       .keys = K{{"unit", "pixel-distance"}, {"visible", stroke}}},
      {.name = "colorstroke", .kind = 'c', .fallback = "#000000", .label = "Outline's Color", .blurb = shadow_color,
       .keys = K{{"visible", stroke}}},
      {.name = "opacity", .kind = 'd', .fallback = "0", .label = "Shadow/Glow Opacity --ENABLE SHADOW/GLOW",
       .min = 0, .max = 1, .ui_min = 0, .ui_max = 1, .small = 0.01, .big = 0.1, .keys = K{{"visible", stroke}}},
      {.name = "hue", .kind = 'd', .fallback = "0", .label = "Hue", .blurb = "Hue adjustment", .min = -180,
       .max = 180, .ui_min = -180, .ui_max = 180, .keys = K{{"visible", image}}},
      {.name = "chroma", .kind = 'd', .fallback = "0", .label = "Chroma", .blurb = "Chroma adjustment", .min = -100,
       .max = 100, .ui_min = -100, .ui_max = 100, .keys = K{{"visible", image}}},
      {.name = "lightness", .kind = 'd', .fallback = "0", .label = "Lightness", .blurb = "Lightness adjustment",
       .min = -100, .max = 100, .ui_min = -100, .ui_max = 100, .keys = K{{"visible", image}}},
      {.name = "x", .kind = 'd', .fallback = "10", .label = "Shadow/Glow X", .blurb = offset_x, .ui_min = -40,
       .ui_max = 40, .small = 1, .big = 10, .keys = K{{"unit", "pixel-distance"}, {"axis", "x"}, {"visible", stroke}}},
      {.name = "y", .kind = 'd', .fallback = "10", .label = "Shadow/Glow Y", .blurb = offset_y, .ui_min = -40,
       .ui_max = 40, .small = 1, .big = 10, .keys = K{{"unit", "pixel-distance"}, {"axis", "y"}, {"visible", stroke}}},
      {.name = "color", .kind = 'c', .fallback = "black", .label = "Shadow/Glow Color", .blurb = shadow_color,
       .keys = K{{"visible", stroke}}},
      {.name = "grow_radius", .kind = 'd', .fallback = "0", .label = "Shadow/Glow Grow radius", .blurb = grow,
       .min = 0, .max = 100, .ui_min = 0, .ui_max = 50, .small = 1, .big = 5, .digits = 0, .gamma = 1.5,
       .keys = K{{"unit", "pixel-distance"}, {"visible", stroke}}},
      {.name = "radius", .kind = 'd', .fallback = "12", .label = "Shadow/Glow Blur radius", .min = 0,
       .max = G_MAXDOUBLE, .ui_min = 0, .ui_max = 300, .small = 1, .big = 5, .gamma = 1.5,
       .keys = K{{"unit", "pixel-distance"}, {"visible", stroke}}},
      {.name = "aureole", .kind = 'b', .fallback = "false", .label = "Enable Aureole",
       .blurb = "Whether to add an aureole effect, which can be slow", .keys = K{{"visible", bevel}}},
      {.name = "blendmodeaureole2", .kind = 'e', .fallback = "Over", .label = "Blend Mode of Aureole",
       .keys = K{{"visible", bevel}}, .enum_type = "GeglBlendModeTypeau"},
      {.name = "aureoleradius", .kind = 'd', .fallback = "4.5", .label = "Aureole's Blur radius", .min = 0,
       .max = 30, .ui_min = 0, .ui_max = 30, .small = 1, .big = 5, .gamma = 1.5,
       .keys = K{{"unit", "pixel-distance"}, {"visible", bevel}}},
      {.name = "aureolegrow_radius", .kind = 'd', .fallback = "5", .label = "Aureole's Grow radius", .blurb = grow,
       .min = 1, .max = 30, .ui_min = 1, .ui_max = 30, .small = 1, .big = 5, .digits = 0, .gamma = 1.5,
       .keys = K{{"unit", "pixel-distance"}, {"visible", bevel}}},
      {.name = "aureoleopacity", .kind = 'd', .fallback = "1.4", .label = "Aureole's opacity", .min = 0, .max = 2,
       .ui_min = 0, .ui_max = 2, .small = 0.01, .big = 0.1, .keys = K{{"visible", bevel}}},
      {.name = "aureolevalue", .kind = 'c', .fallback = "#ff8f00", .label = "Aureole's Color",
       .blurb = "The color to paint over the input", .keys = K{{"visible", bevel}}},
      {.name = "fixoutline", .kind = 'd', .fallback = "75", .label = "Aureole's unmodified pixel fix",
       .blurb = "Neighborhood alpha percentile", .min = 50, .max = 85, .ui_min = 50, .ui_max = 85,
       .keys = K{{"visible", bevel}}},
      {.name = "gradient", .kind = 'b', .fallback = "false", .label = "Enable Gradient",
       .blurb = "Whether to add Gradient overlay", .keys = K{{"visible", image}}},
      {.name = "blendmodegradient2", .kind = 'e', .fallback = "Over", .label = "Blend Mode of Gradient",
       .keys = K{{"visible", image}}, .enum_type = "GeglBlendModeTypeg"},
      {.name = "start_x", .kind = 'd', .fallback = "659", .label = "Gradient X1",
       .keys = K{{"unit", "pixel-coordinate"}, {"axis", "x"}, {"visible", image}}},
      {.name = "start_y", .kind = 'd', .fallback = "49", .label = "Gradient Y1",
       .keys = K{{"unit", "pixel-coordinate"}, {"axis", "y"}, {"visible", image}}},
      {.name = "end_x", .kind = 'd', .fallback = "647", .label = "Gradient X2",
       .keys = K{{"unit", "pixel-coordinate"}, {"axis", "x"}, {"visible", image}}},
      {.name = "end_y", .kind = 'd', .fallback = "572", .label = "Gradient Y2",
       .keys = K{{"unit", "pixel-coordinate"}, {"axis", "y"}, {"visible", image}}},
      {.name = "start_color", .kind = 'c', .fallback = "#34ebd6", .label = "Gradient Start Color",
       .blurb = "The color at (x1, y1)", .keys = K{{"visible", image}}},
      {.name = "end_color", .kind = 'c', .fallback = "#fe18f2", .label = "Gradient End Color",
       .blurb = "The color at (x2, y2)", .keys = K{{"visible", image}}},
  };
  expect_properties(kOp, rows);

  // The numbers matter as much as the names: other tests here set lists by number, and
  // EachListValueLinksItsOwnBlendNode uses the number as an index into its node names.
  expect_enum("guiend", {{0, "strokeshadow", "Outline and Shadow"},
                         {1, "aureolebevel", "Bevel and Aureole"},
                         {2, "imagegradient", "Image file upload and Gradient"}});
  expect_enum("GeglBlendModeType", {{0, "Multiply", "Multiply"},
                                    {1, "GrainMerge", "GrainMerge"},
                                    {2, "Subtract", "Subtract"},
                                    {3, "GrainExtract", "GrainExtract"}});
  expect_enum("GeglstrokeGrowShapes", {{0, "square", "Square"}, {1, "circle", "Circle"}, {2, "diamond", "Diamond"}});
  // The aureole and the gradient lists share the values 0 to 8, so these are written once and the
  // differing tails are appended below.
  std::vector<EnumRow> aureole = {
      {0, "Over", "Over"},           {1, "GrainMerge", "GrainMerge"}, {2, "Addition", "Addition"},
      {3, "Softlight", "Softlight"}, {4, "Screen", "Screen"},         {5, "Multiply", "Multiply"},
      {6, "HSLColor", "HSLColor"},   {7, "Overlay", "Overlay"},       {8, "LinearLight", "LinearLight"}};
  // The copy has to be taken before the aureole's own tail is appended; taken later, the gradient
  // list would already hold HardLight at 9.
  std::vector<EnumRow> gradient = aureole;
  for (const EnumRow& r :
       std::vector<EnumRow>{{9, "HardLight", "HardLight"}, {10, "Burn", "Burn"}, {11, "LCHColor", "LCHColor"}})
    aureole.push_back(r);
  // HSVHue takes 9 in the gradient list and pushes the rest up by one, so HardLight is 9 for the
  // aureole but 10 for the gradient. The lists end at 11 and 12. The gradient's label is spelled
  // "Hardlight", unlike the aureole's.
  for (const EnumRow& r : std::vector<EnumRow>{
           {9, "HSVHue", "HSVHue"}, {10, "HardLight", "Hardlight"}, {11, "Burn", "Burn"}, {12, "LCHColor", "LCHColor"}})
    gradient.push_back(r);
  expect_enum("GeglBlendModeTypeau", aureole);
  expect_enum("GeglBlendModeTypeg", gradient);
}

TEST(Stylestack, InnerNodesAreMadeOnceWithTheirSettings) {
  Rig rig(text_layer(), kOp);
  // The 45 nodes are the 19 of the first table and the 26 layer-mode blends of the second. A new
  // inner node has to change this count and gain a row in one of the two.
  EXPECT_EQ(inner_count(rig.node), 45);
  const struct {
    const char* node;
    const char* operation;
  } fixed[] = {{"hues", "gegl:hue-chroma"},
               {"picture", "gegl:layer"},
               {"outline", "gegl:dropshadow"},
               {"shadow", "gegl:dropshadow"},
               {"glow", "sx:aureole"},
               {"imageatop", "gegl:src-atop"},
               {"gradover", "gegl:src-atop"},
               {"bevel", "sx:ridge"},
               {"tint", "gegl:color-overlay"},
               {"hubtint", "gegl:nop"},
               {"hubpicture", "gegl:nop"},
               {"hubbevel", "gegl:nop"},
               {"hubglow", "gegl:nop"},
               {"hubgradient", "gegl:nop"},
               {"recolor", "gegl:multiply"},
               {"bevelmultiply", "gegl:multiply"},
               {"gradient", "gegl:linear-gradient"},
               {"glowover", "gegl:src-atop"},
               {"clip", "gegl:crop"}};
  for (const auto& n : fixed) {
    // Only the bevel's row depends on a companion operation, so it alone is skipped when that
    // operation is not registered.
    if (std::string(n.operation) == "sx:ridge" && !has_operation("sx:ridge")) continue;
    EXPECT_TRUE(is_operation(inner(rig.node, n.node), n.operation))
        << n.node << " is " << operation_of(inner(rig.node, n.node));
  }
  // Every node of the second table is built on this operation, so without it the test stops here
  // instead of failing once per row.
  ASSERT_TRUE(has_operation("gimp:layer-mode"));
  const struct {
    const char* node;
    int mode;
    bool lab;
  } blends[] = {{"bevelgrainextract", 46, false}, {"bevelgrainmerge", 47, false}, {"bevelsubtract", 34, false},
                {"glowgrainmerge", 47, true},     {"glowaddition", 33, false},    {"glowoverlay", 23, false},
                {"glowmultiply", 30, false},      {"glowscreen", 31, false},      {"glowhslcolor", 39, false},
                {"glowsoftlight", 45, false},     {"glowlinearlight", 50, true},  {"gradgrainmerge", 47, true},
                {"gradaddition", 33, false},      {"gradoverlay", 23, false},     {"gradmultiply", 30, false},
                {"gradscreen", 31, false},        {"gradhslcolor", 39, false},    {"gradsoftlight", 45, false},
                {"gradhsvhue", 37, false},        {"gradlinearlight", 50, true},  {"glowhardlight", 44, false},
                {"gradhardlight", 44, false},     {"gradburn", 43, false},        {"glowburn", 43, false},
                {"gradlchcolor", 26, false},      {"glowlchcolor", 26, false}};
  GParamSpec* space = gegl_operation_find_property("gimp:layer-mode", "blend-space");
  // The default is read from the operation itself, so a blend that leaves blend-space alone is
  // compared with what the loaded version declares and not with a number fixed here.
  const int auto_space = g_value_get_enum(g_param_spec_get_default_value(space));
  for (const auto& b : blends) {
    GeglNode* node = inner(rig.node, b.node);
    ASSERT_TRUE(is_operation(node, "gimp:layer-mode")) << b.node;
    // No expected value is -1, so a property that gegl_node_get fails to fill in shows up as a
    // mismatch and cannot pass by accident.
    gint mode = -1, composite = -1, blend_space = -1;
    gegl_node_get(node, "layer-mode", &mode, "composite-mode", &composite, "blend-space", &blend_space, nullptr);
    EXPECT_EQ(mode, b.mode) << b.node;
    EXPECT_EQ(composite, 0) << b.node;
    // Four rows expect blend-space 3: grain merge and linear light, for the aureole and for the
    // gradient. bevelgrainmerge uses the same layer mode 47 but stays at the default, so the flag
    // belongs to the node and does not follow from the mode.
    EXPECT_EQ(blend_space, b.lab ? 3 : auto_space) << b.node;
  }
}

TEST(Stylestack, OuterPropertiesReachTheirInnerNodes) {
  Rig rig(text_layer(), kOp);
  // The outline and the shadow start invisible, from the defaults handed over at attach.
  gdouble outline_opacity = -1, shadow_opacity = -1;
  // Read before any property is set, so the zeros can only come from attach. The variables start
  // at -1 because 0 is the expected answer, and a read that did nothing would otherwise pass.
  gegl_node_get(inner(rig.node, "outline"), "opacity", &outline_opacity, nullptr);
  gegl_node_get(inner(rig.node, "shadow"), "opacity", &shadow_opacity, nullptr);
  EXPECT_EQ(outline_opacity, 0.0);
  EXPECT_EQ(shadow_opacity, 0.0);

  // Values differ from the outer defaults, so a link that is missing or crossed shows. Names do
  // not always match across the link: depth drives bevel2, and ystroke drives the outline's y.
  const struct {
    const char* outer;
    double value;
    const char* node;
    const char* property;
  } numbers[] = {
      {"layeropacity", 0.5, "picture", "opacity"},
      {"hue", 30, "hues", "hue"},
      {"chroma", 20, "hues", "chroma"},
      {"lightness", -10, "hues", "lightness"},
      {"x", 5, "shadow", "x"},
      {"y", -6, "shadow", "y"},
      {"ystroke", 3, "outline", "y"},
      {"xstroke", -2, "outline", "x"},
      {"opacity", 0.7, "shadow", "opacity"},
      {"grow_radius", 8, "shadow", "grow-radius"},
      {"radius", 20, "shadow", "radius"},
      {"opacitystroke", 0.4, "outline", "opacity"},
      {"radiusstroke", 2, "outline", "radius"},
      {"grow_radiusstroke", 30, "outline", "grow-radius"},
      {"depth", 5, "bevel", "bevel2"},
      {"radius1", 4, "bevel", "radius1"},
      {"bevel1", 100, "bevel", "bevel1"},
      {"aureolegrow_radius", 9, "glow", "grow-radius"},
      {"aureoleradius", 7, "glow", "radius"},
      {"aureoleopacity", 0.8, "glow", "opacity"},
      {"fixoutline", 80, "glow", "fixoutline"},
      {"start_x", 1, "gradient", "start-x"},
      {"start_y", 2, "gradient", "start-y"},
      {"end_x", 3, "gradient", "end-x"},
      {"end_y", 4, "gradient", "end-y"},
  };
  for (const auto& r : numbers) {
    SCOPED_TRACE(r.outer);
    if (std::string(r.node) == "bevel" && !has_operation("sx:ridge")) continue;
    // The two ends may have different types, so each GValue below is initialised from the param
    // spec at its own end.
    GParamSpec* outer = gegl_node_find_property(rig.node, r.outer);
    GeglNode* node = inner(rig.node, r.node);
    GParamSpec* target = gegl_node_find_property(node, r.property);
    ASSERT_NE(target, nullptr);
    GValue number = G_VALUE_INIT, set = G_VALUE_INIT, got = G_VALUE_INIT, back = G_VALUE_INIT;
    g_value_init(&number, G_TYPE_DOUBLE);
    g_value_init(&set, outer->value_type);
    g_value_init(&got, target->value_type);
    g_value_init(&back, G_TYPE_DOUBLE);
    g_value_set_double(&number, r.value);
    // The table holds doubles, while depth, for one, is an integer property. Its 5.0 becomes the
    // integer 5 for the outer property, is read from bevel2 in that property's own type, and turns
    // back into 5.0 for the comparison.
    g_value_transform(&number, &set);
    gegl_node_set_property(rig.node, r.outer, &set);
    gegl_node_get_property(node, r.property, &got);
    g_value_transform(&got, &back);
    EXPECT_DOUBLE_EQ(g_value_get_double(&back), r.value);
    // All four values were initialised in this pass of the loop, and each has to be unset before
    // the next pass declares them anew.
    for (GValue* v : {&number, &set, &got, &back}) g_value_unset(v);
  }

  const struct {
    const char* outer;
    const char* value;
    const char* node;
    const char* property;
  } colors[] = {{"color", "#102030", "shadow", "color"},
                {"colorstroke", "#ff0000", "outline", "color"},
                {"optioncolor", "#00ff00", "tint", "value"},
                {"aureolevalue", "#0000ff", "glow", "value2"},
                {"start_color", "#ffff00", "gradient", "start-color"},
                {"end_color", "#00ffff", "gradient", "end-color"}};
  for (const auto& r : colors) {
    GeglColor* c = gegl_color_new(r.value);
    gegl_node_set(rig.node, r.outer, c, nullptr);
    // This drops the reference gegl_color_new returned. The colour is read back from the inner
    // node only afterwards, so the test also shows that the value outlives the caller's reference.
    g_object_unref(c);
    GeglColor* got = nullptr;
    gegl_node_get(inner(rig.node, r.node), r.property, &got, nullptr);
    // Both sides go through color_text, so the colour object and the hex string are compared in
    // one common form.
    EXPECT_EQ(color_text(got), color_text(r.value)) << r.outer;
    // Reading an object property hands the caller a reference of its own, which has to be
    // released; the pointer stays null if no colour was set.
    if (got) g_object_unref(got);
  }

  // A picture reaches the image layer; a file that holds none reaches it as no file.
  const std::string overlay = temp_path("overlay.png");
  {
    // The picture is made by the test itself, so no image file has to be shipped. A save node
    // writes nothing until it is processed.
    Rig save(shapes(), "gegl:png-save");
    gegl_node_set(save.node, "path", overlay.c_str(), nullptr);
    gegl_node_process(save.node);
  }
  // The real picture comes first, so the missing file has to displace a path that is already set;
  // in the other order, a filter that ignored bad paths would pass too.
  for (const std::string& path : {overlay, std::string("/nowhere/overlay.png")}) {
    gegl_node_set(rig.node, "src", path.c_str(), nullptr);
    gchar* src = nullptr;
    gegl_node_get(inner(rig.node, "picture"), "src", &src, nullptr);
    EXPECT_STREQ(src, path == overlay ? overlay.c_str() : "");
    // A string read with gegl_node_get is a copy that belongs to the caller.
    g_free(src);
  }
  std::remove(overlay.c_str());

  // The grow shape shapes the outline only; the shadow keeps gegl:dropshadow's own.
  gint shadow_shape_before = -1, outline_shape = -1, shadow_shape = -1;
  // The shadow's shape is noted before the change and compared with itself afterwards, so the test
  // does not depend on which shape gegl:dropshadow uses by default.
  gegl_node_get(inner(rig.node, "shadow"), "grow-shape", &shadow_shape_before, nullptr);
  // 2 is the diamond. The outer default is the circle, 1, so an outline still holding its starting
  // value would not pass.
  gegl_node_set(rig.node, "grow_shape", 2, nullptr);
  gegl_node_get(inner(rig.node, "outline"), "grow-shape", &outline_shape, nullptr);
  gegl_node_get(inner(rig.node, "shadow"), "grow-shape", &shadow_shape, nullptr);
  EXPECT_EQ(outline_shape, 2);
  EXPECT_EQ(shadow_shape, shadow_shape_before);

  // The aureole node keeps its default mode.
  gint mode = -1;
  gegl_node_get(inner(rig.node, "glow"), "mode", &mode, nullptr);
  EXPECT_EQ(mode, 0);
}

// Expected chains are made by inserting stages into the default one. With both switches on, the
// gradient pair sits between imageatop and clip and the aureole pair between recolor and output,
// so the gradient lies under the bevel and the aureole goes on after the recolouring.
TEST(Stylestack, TheSwitchesAddAndRemoveTheAureoleAndGradientStages) {
  const struct {
    bool aureole, gradient;
    std::string chain;
  } rows[] = {
      {false, false, kDefaultChain},
      {true, false, replaced(kDefaultChain, "recolor >", "recolor > hubglow > glowover >")},
      {false, true, replaced(kDefaultChain, "imageatop >", "imageatop > hubgradient > gradover >")},
      {true, true,
       replaced(replaced(kDefaultChain, "recolor >", "recolor > hubglow > glowover >"), "imageatop >",
                "imageatop > hubgradient > gradover >")},
  };
  Rig rig(text_layer(), kOp);
  EXPECT_EQ(main_chain(rig.node), kDefaultChain);  // right after attach
  // Four states before and four after give 16 transitions, including those that change nothing.
  // All run on one rig, so a link left over from an earlier state would show up in a later one.
  for (const auto& before : rows)
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string("aureole ") + (row.aureole ? "on" : "off") + ", gradient " +
                   (row.gradient ? "on" : "off"));
      gegl_node_set(rig.node, "aureole", before.aureole, "gradient", before.gradient, nullptr);
      gegl_node_set(rig.node, "aureole", row.aureole, "gradient", row.gradient, nullptr);
      EXPECT_EQ(main_chain(rig.node), row.chain);
      for (const Link& l : kSideLinks) EXPECT_EQ(feeder(rig.node, l.node, l.pad), l.from) << l.node << "." << l.pad;
      // With no pad named, feeder reads the blend's second input: the main chain already shows
      // hubbevel on the first, while the bevel itself arrives here.
      EXPECT_EQ(feeder(rig.node, "bevelmultiply"), "bevel");
      // The aux is checked only while the stage is in the chain, because only then does it reach
      // the output.
      if (row.aureole) {
        EXPECT_EQ(feeder(rig.node, "glowover"), "glow");
      }
      if (row.gradient) {
        EXPECT_EQ(feeder(rig.node, "gradover"), "gradient");
      }
    }
}

TEST(Stylestack, AttachLinksEveryStageBeforeTheFirstUpdateTakesOver) {
  // The first update drops the aureole and the gradient from the main chain, but the links attach
  // made for them stay on the nodes it no longer uses.
  Rig rig(text_layer(), kOp);
  // Both stages are complete up to their blend node, but nothing on the way to the output reads
  // glowover or gradover while the switches are off. That is why these links can stay without
  // changing the image or the chain checked below.
  const Link initial[] = {{"hubgradient", "input", "imageatop"}, {"gradover", "input", "hubgradient"},
                          {"gradover", "aux", "gradient"},       {"hubglow", "input", "recolor"},
                          {"glowover", "input", "hubglow"},      {"glowover", "aux", "glow"},
                          {"glow", "input", "hubglow"}};
  for (const Link& l : initial) EXPECT_EQ(feeder(rig.node, l.node, l.pad), l.from) << l.node << "." << l.pad;
  EXPECT_EQ(main_chain(rig.node), kDefaultChain);
}

// The outline and the shadow join the chain as soon as they draw, and leave it again at 0.
TEST(Stylestack, OutlineAndShadowAreInTheChainWhileTheyDraw) {
  Rig rig(text_layer(), kOp);
  const Image plain = rig.render();
  // Opacity alone brings the outline in; there is no separate switch to set. The two stages are
  // added one at a time to show that neither needs the other.
  gegl_node_set(rig.node, "opacitystroke", 0.8, nullptr);
  EXPECT_EQ(main_chain(rig.node), replaced(kDefaultChain, "recolor >", "recolor > outline >"));
  gegl_node_set(rig.node, "opacity", 0.5, nullptr);
  // The outline comes first, so the shadow is cast by the outlined letters and not by the bare
  // ones.
  EXPECT_EQ(main_chain(rig.node), replaced(kDefaultChain, "recolor >", "recolor > outline > shadow >"));
  // Guards against a chain that names the right stages but draws nothing.
  EXPECT_GT(rig.render().max_difference(plain), 0.1f);
  gegl_node_set(rig.node, "opacitystroke", 0.0, "opacity", 0.0, nullptr);
  EXPECT_EQ(main_chain(rig.node), kDefaultChain);
  EXPECT_LT(rig.render().max_difference(plain), kRounding);
}

TEST(Stylestack, EachListValueLinksItsOwnBlendNode) {
  // The position in each vector is the enum value, so the order must match the lists in
  // PropertiesAndEnums: 4 bevel, 12 aureole and 13 gradient values. A value added there needs its
  // node added here at the same place.
  const std::vector<std::string> bevel = {"bevelmultiply", "bevelgrainmerge", "bevelsubtract", "bevelgrainextract"};
  const std::vector<std::string> aureole = {"glowover",        "glowgrainmerge", "glowaddition", "glowsoftlight",
                                            "glowscreen",      "glowmultiply",   "glowhslcolor", "glowoverlay",
                                            "glowlinearlight", "glowhardlight",  "glowburn",     "glowlchcolor"};
  const std::vector<std::string> gradient = {
      "gradover",    "gradgrainmerge",  "gradaddition", "gradsoftlight", "gradscreen", "gradmultiply", "gradhslcolor",
      "gradoverlay", "gradlinearlight", "gradhsvhue",   "gradhardlight", "gradburn",   "gradlchcolor"};
  Rig rig(text_layer(), kOp);
  // With the switches off, the aureole and gradient blends are not in the chain, and their list
  // values would leave nothing to compare.
  gegl_node_set(rig.node, "aureole", TRUE, "gradient", TRUE, nullptr);
  const std::string all = main_chain(rig.node);
  const struct {
    const char* property;
    // A reference, so the table copies no vector; the vectors are declared before it and live
    // until the end of the test.
    const std::vector<std::string>& nodes;
    const char* first;
    const char* aux;
  } lists[] = {{"blendmodebevel2", bevel, "bevelmultiply", "bevel"},
               {"blendmodeaureole2", aureole, "glowover", "glow"},
               {"blendmodegradient2", gradient, "gradover", "gradient"}};
  for (const auto& list : lists)
    for (std::size_t value = 0; value < list.nodes.size(); ++value) {
      SCOPED_TRACE(std::string(list.property) + " " + std::to_string(value));
      gegl_node_set(rig.node, list.property, static_cast<int>(value), nullptr);
      const std::string& node = list.nodes[value];
      // The arrows on both sides make the pattern match a whole node name. For blendmodeaureole2
      // at 9, "> glowover >" becomes "> glowhardlight >" and the rest of the chain must stay the
      // same.
      EXPECT_EQ(main_chain(rig.node), replaced(all, std::string("> ") + list.first + " >", "> " + node + " >"));
      EXPECT_EQ(feeder(rig.node, node.c_str()), list.aux);
      // Each expected chain is derived from the one with every list at 0, so the list has to go
      // back to 0 before the next one is tried.
      gegl_node_set(rig.node, list.property, 0, nullptr);
    }

  // Values outside a list are refused by GLib; the graph stays as it was.
  gegl_node_set(rig.node, "blendmodebevel2", 2, "blendmodeaureole2", 9, "blendmodegradient2", 9, nullptr);
  // The starting values are not 0, so a refused value that reset its list to the default would
  // change this chain.
  const std::string chosen = main_chain(rig.node);
  {
    LogCapture refused;
    // The refused values lie just outside their lists: 4 after the bevel's 3, 12 after the
    // aureole's 11, and -1 below the gradient's 0.
    gegl_node_set(rig.node, "blendmodebevel2", 4, nullptr);
    gegl_node_set(rig.node, "blendmodeaureole2", 12, nullptr);
    gegl_node_set(rig.node, "blendmodegradient2", -1, nullptr);
    EXPECT_FALSE(refused.messages().empty());
  }
  EXPECT_EQ(main_chain(rig.node), chosen);
  // These three confirm that the valid values took effect; without them, two equal but wrong
  // chains would satisfy the comparison above. They also show that the same 9 means hard light for
  // the aureole and HSV hue for the gradient.
  EXPECT_NE(chosen.find("> bevelsubtract > "), std::string::npos);
  EXPECT_NE(chosen.find("> glowhardlight > "), std::string::npos);
  EXPECT_NE(chosen.find("> gradhsvhue > "), std::string::npos);
}

TEST(Stylestack, SwitchingBackGivesTheSameGraphAndPixels) {
  // The reference comes from a second filter whose properties are never touched, so the rig under
  // test is compared with a clean start and not with its own past.
  Rig fresh(text_layer(), kOp);
  const Image reference = fresh.render();
  const std::string chain = trace(fresh.node);
  Rig rig(text_layer(), kOp);
  const int nodes = inner_count(rig.node);
  // Each change is made alone and undone before the next. The two blend lists of the aureole and
  // gradient are changed with their switches off, so a list that linked its stage in regardless
  // would be caught.
  const struct {
    const char* property;
    int value;
  } changes[] = {{"aureole", 1},           {"gradient", 1},           {"blendmodebevel2", 3}, {"blendmodebevel2", 1},
                 {"blendmodeaureole2", 5}, {"blendmodegradient2", 9}, {"guichange", 1},       {"guichange", 2}};
  for (const auto& c : changes) {
    SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.value));
    GValue before = G_VALUE_INIT, number = G_VALUE_INIT, value = G_VALUE_INIT;
    GParamSpec* spec = gegl_node_find_property(rig.node, c.property);
    g_value_init(&before, spec->value_type);
    g_value_init(&value, spec->value_type);
    g_value_init(&number, G_TYPE_INT);
    g_value_set_int(&number, c.value);
    // The table stores plain integers for two kinds of property: enum values are set directly,
    // while for the two switches the integer 1 is transformed into TRUE.
    if (G_VALUE_HOLDS_ENUM(&value)) {
      g_value_set_enum(&value, c.value);
    } else {
      g_value_transform(&number, &value);
    }
    gegl_node_get_property(rig.node, c.property, &before);
    gegl_node_set_property(rig.node, c.property, &value);
    // The changed state is rendered on purpose and its image discarded: it makes GEGL compute and
    // cache results that must not leak into the render after switching back.
    rig.render();
    gegl_node_set_property(rig.node, c.property, &before);
    EXPECT_EQ(trace(rig.node), chain);
    EXPECT_LT(rig.render().max_difference(reference), kRounding);
    for (GValue* v : {&before, &number, &value}) g_value_unset(v);
  }
  // Property changes re-link; they never add nodes, here or inside the aureole.
  const int glow_nodes = inner_count(inner(rig.node, "glow"));
  // The remainders by 12 and 13 run through all 156 pairs of aureole and gradient modes in the
  // first 156 steps, so 300 steps meet each pair at least once. The radius moves between 1 and 7
  // so that the aureole is updated along the way.
  for (int i = 0; i < 300; ++i)
    gegl_node_set(rig.node, "aureole", i % 2, "gradient", i % 3 == 0, "blendmodeaureole2", i % 12, "blendmodegradient2",
                  i % 13, "blendmodebevel2", i % 4, "aureoleradius", 1.0 + i % 7, nullptr);
  EXPECT_EQ(inner_count(rig.node), nodes);
  EXPECT_EQ(inner_count(inner(rig.node, "glow")), glow_nodes);
}

TEST(Stylestack, ThePanelSwitchChangesNothing) {
  Rig rig(text_layer(), kOp);
  // With both switches on and the outline and shadow visible, every optional stage is in the
  // chain, so a panel that touched one of them would change the trace or the image.
  gegl_node_set(rig.node, "aureole", TRUE, "gradient", TRUE, "opacitystroke", 1.0, "opacity", 0.8, nullptr);
  const Image reference = rig.render();
  const std::string chain = trace(rig.node);
  // The filter starts on panel 0, so in this order each step is a real change, and the last one
  // returns to the starting panel.
  for (int panel : {1, 2, 0}) {
    gegl_node_set(rig.node, "guichange", panel, nullptr);
    EXPECT_EQ(trace(rig.node), chain) << panel;
    EXPECT_LT(rig.render().max_difference(reference), kRounding) << panel;
  }
}

TEST(Stylestack, AtTheDefaultsTheOutlineAndShadowAddNothing) {
  Rig rig(text_layer(), kOp);
  // recolor is the last stage before the output at the defaults, so the whole filter must give
  // what that node gives.
  EXPECT_LT(rig.render().max_difference(rig.render(inner(rig.node, "recolor"))), kRounding);
}

TEST(Stylestack, AnOutlineSurroundsTheLetters) {
  Rig rig(square(), kOp);
  const Image in = rig.render(rig.source);
  GeglColor* red = gegl_color_new("#ff0000");
  // The blur and the offsets stay at their default of 0, so the outline has a hard edge and sits
  // evenly around the square. Red differs from both the grey square and the outline's default
  // black.
  gegl_node_set(rig.node, "opacitystroke", 1.0, "colorstroke", red, "grow_radiusstroke", 8.0, nullptr);
  g_object_unref(red);
  // The reference for the letters is the stage just below the outline, because the bevel and the
  // recolouring have already worked on the layer by then.
  const Image styled = rig.render(inner(rig.node, "recolor"));
  const Image out = rig.render();
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      // A circle of radius 8 reaches 8 pixels out from the sides but, counted in these steps, only
      // about 6 along a diagonal (8 / 1.41). Up to 6 must therefore be solid, 7 to 10 is left
      // unchecked, and beyond 10 must be empty. The limit of 12 lies past that last border, so
      // farther pixels, reported as 13, fall into the empty case.
      const int d = distance_to_layer(in, x, y, 12);
      const float* p = out.at(x, y);
      if (d == 0) {
        // the letters themselves stay as the stages below made them
        ASSERT_LT(std::fabs(p[3] - styled.alpha(x, y)), 1e-4f) << x << "," << y;
      } else if (d <= 6) {
        ASSERT_GT(p[3], 0.99f) << x << "," << y;
        ASSERT_NEAR(p[0], 1.0f, 1e-3f) << x << "," << y;
        ASSERT_NEAR(p[1], 0.0f, 1e-3f) << x << "," << y;
      } else if (d > 10) {
        // Exactly zero can be asked for because nothing is blurred.
        ASSERT_EQ(p[3], 0.0f) << x << "," << y;
      }
    }
}

TEST(Stylestack, TheShadowFallsAtItsOffset) {
  Rig rig(square(), kOp);
  // Without blur the shadow is a sharp copy of the square, moved right by 12 and up by 9: it
  // covers x 42 to 71 and y 21 to 50.
  gegl_node_set(rig.node, "opacity", 1.0, "radius", 0.0, "x", 12.0, "y", -9.0, nullptr);
  const Image in = rig.render(rig.source);
  const Image out = rig.render();
  // Beside the square, where only the shifted copy lands, and where nothing lands.
  EXPECT_GT(out.alpha(68, 25), 0.99f);
  EXPECT_LT(out.at(68, 25)[0], 1e-3f);  // black
  // The layer itself is empty at this point, so the alpha found there is the shadow's.
  EXPECT_EQ(in.alpha(68, 25), 0.0f);
  // The two empty points guard the signs of the offset. A shadow moved down instead of up would
  // cover y 39 to 68 and so reach (68, 65); one moved left as well would cover x 18 to 47 and
  // reach (20, 65).
  EXPECT_EQ(out.alpha(20, 65), 0.0f);
  EXPECT_EQ(out.alpha(68, 65), 0.0f);
}

TEST(Stylestack, TheGradientColoursTheLettersOnly) {
  Rig rig(text_layer(), kOp);
  const Image in = rig.render(rig.source);
  const Image off = rig.render();
  // Both ends lie at y = 0, so the ramp runs straight across and its colour depends on x alone.
  gegl_node_set(rig.node, "gradient", TRUE, "start_x", 0.0, "start_y", 0.0, "end_x", 160.0, "end_y", 0.0, nullptr);
  // Read at the blend node, before the bevel and the recolouring can alter the colours, and
  // compared with the bare gradient.
  const Image over = rig.render(inner(rig.node, "gradover"));
  const Image ramp = rig.render(inner(rig.node, "gradient"));
  int checked = 0;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      // Source-atop keeps the alpha of the layer beneath, so the gradient may not spill past the
      // letters.
      ASSERT_NEAR(over.alpha(x, y), in.alpha(x, y), 1e-4f);
      // At partly covered pixels the rendered colour carries more rounding from the alpha, so
      // colours are compared only where the letters are opaque. There an opaque gradient replaces
      // the colour entirely.
      if (in.alpha(x, y) < 1.0f) continue;
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(over.at(x, y)[c], ramp.at(x, y)[c], 1e-3f);
      ++checked;
    }
  // Fails if the loop skipped nearly everything, in which case the colour checks above would have
  // proved nothing.
  EXPECT_GT(checked, 300);
  EXPECT_GT(rig.render().max_difference(off), 0.1f);
}

TEST(Stylestack, TheImageOverlayPassesThroughTheHueAdjustment) {
  const std::string path = temp_path("stylestack-overlay.png");
  {
    // Plain opaque red makes both results easy to tell: red must dominate as loaded, and the half
    // turn of the hue must put green above it.
    GeglBuffer* red = make_buffer(160, 80, [](int, int) -> Pixel { return {1, 0, 0, 1}; });
    GeglNode* graph = gegl_node_new();
    GeglNode* src = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", red, nullptr);
    GeglNode* save = gegl_node_new_child(graph, "operation", "gegl:png-save", "path", path.c_str(), nullptr);
    gegl_node_link(src, save);
    gegl_node_process(save);
    // Releasing the graph frees its nodes; the buffer was created separately and has its own
    // reference to drop.
    g_object_unref(graph);
    g_object_unref(red);
  }
  {
    // The block ends the life of the rig, and with it the nodes that read the picture, before the
    // file is removed.
    Rig rig(text_layer(), kOp);
    const Image in = rig.render(rig.source);
    gegl_node_set(rig.node, "src", path.c_str(), nullptr);
    const Image red = rig.render(inner(rig.node, "imageatop"));
    gegl_node_set(rig.node, "hue", 180.0, nullptr);
    // The path is left as it was and only the hue is changed, so the difference must come from the
    // adjustment between the picture and the blend.
    const Image turned = rig.render(inner(rig.node, "imageatop"));
    int counted = 0;
    for (int y = 0; y < in.height; ++y)
      for (int x = 0; x < in.width; ++x) {
        ASSERT_NEAR(red.alpha(x, y), in.alpha(x, y), 1e-4f);
        if (in.alpha(x, y) < 1.0f) continue;
        ASSERT_GT(red.at(x, y)[0], 0.9f);
        ASSERT_LT(red.at(x, y)[1], 0.1f);
        // Only the order of the channels is checked, since a half turn of the hue at constant
        // lightness does not land on an exact RGB cyan.
        ASSERT_LT(turned.at(x, y)[0], turned.at(x, y)[1]);  // turned towards cyan
        ++counted;
      }
    EXPECT_GT(counted, 300);
  }
  g_remove(path.c_str());
}

TEST(Stylestack, TheAureoleBlendActsOnlyWhileTheAureoleIsOn) {
  Rig rig(text_layer(), kOp);
  const Image off = rig.render();
  // 5 is Multiply. It is set while the aureole is off and left in place, so the next render shows
  // that the choice was kept until the switch came on.
  gegl_node_set(rig.node, "blendmodeaureole2", 5, nullptr);
  EXPECT_LT(rig.render().max_difference(off), kRounding);
  gegl_node_set(rig.node, "aureole", TRUE, nullptr);
  const Image multiplied = rig.render();
  gegl_node_set(rig.node, "blendmodeaureole2", 0, nullptr);
  const Image over = rig.render();
  EXPECT_GT(multiplied.max_difference(off), 0.05f);
  EXPECT_GT(over.max_difference(off), 0.05f);
  // Together with the two lines above, all three pairs are compared; otherwise two modes that
  // linked the same blend could both pass merely by differing from the plain image.
  EXPECT_GT(over.max_difference(multiplied), 0.05f);
}

TEST(Stylestack, OffsetsAcceptAnyValue) {
  Rig rig(text_layer(), kOp);
  // Both stages have to be visible, or they would be out of the chain and the offsets would reach
  // no render.
  gegl_node_set(rig.node, "opacity", 1.0, "opacitystroke", 1.0, nullptr);
  // 1e300 is far beyond what an integer coordinate or a float can hold, so the render has to cope
  // with offsets it cannot represent as pixels.
  for (double v : {1e6, -1e9, 1e300}) {
    gegl_node_set(rig.node, "x", v, "y", -v, "xstroke", v, "ystroke", v, nullptr);
    gdouble x = 0, ystroke = 0;
    gegl_node_get(rig.node, "x", &x, "ystroke", &ystroke, nullptr);
    // Equality is exact on purpose: an offset quietly clamped to a range would differ.
    EXPECT_EQ(x, v);
    EXPECT_EQ(ystroke, v);
    // The sum cannot sensibly be negative, but the check also fails when it is NaN, since every
    // comparison with NaN is false.
    EXPECT_GE(rig.render().alpha_sum(), 0.0);  // renders, whatever lands where
  }
}

TEST(Stylestack, ColoursSetToNothingDoNotBreakTheRender) {
  Rig rig(text_layer(), kOp);
  // The aureole, gradient, outline and shadow are switched on so that the stages using five of the
  // six colours are in play; the recolouring, which uses optioncolor, is there at all times.
  gegl_node_set(rig.node, "aureole", TRUE, "gradient", TRUE, "opacity", 1.0, "opacitystroke", 1.0, nullptr);
  // Declared before the colours are cleared and alive until the end of the test, so it also covers
  // messages logged while rendering.
  LogCapture criticals;  // GEGL complains about each missing colour
  for (const char* colour : {"optioncolor", "colorstroke", "color", "aureolevalue", "start_color", "end_color"})
    gegl_node_set(rig.node, colour, nullptr, nullptr);
  const Image out = rig.render();
  // The layer must still be visible, which an empty result without a crash would not satisfy.
  EXPECT_GT(out.alpha_sum(), 0.0);
}

TEST(Stylestack, SameResultWithOneAndManyThreads) {
  Rig rig(text_layer(), kOp);
  // Every optional stage is on, so the comparison covers the whole chain and not just the default
  // path.
  gegl_node_set(rig.node, "aureole", TRUE, "gradient", TRUE, "opacity", 0.8, "opacitystroke", 1.0, nullptr);
  g_object_set(gegl_config(), "threads", 1, nullptr);
  const Image single = rig.render();
  g_object_set(gegl_config(), "threads", 4, nullptr);
  gegl_node_set(rig.node, "radius", 12.5, nullptr);  // drop the cache
  // 12 is the default radius, which the first render used, so both images are made with the same
  // settings.
  gegl_node_set(rig.node, "radius", 12.0, nullptr);
  const Image many = rig.render();
  EXPECT_LT(single.max_difference(many), kRounding);
}
