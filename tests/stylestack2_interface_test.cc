// Stylestack Gilded as the host sees it: keys, the sixty-three properties in dialog order,
// the enumerations, and the six dialog panels chosen by guichange.
#include "harness/harness.h"
#include "harness/interface.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// Shared by the tests and by shown(), which lists the properties of this operation but reads the
// values from the node it is given, so that node has to be an instance of the same operation.
constexpr const char* kOp = "sx:stylestack2";

// One row per property, in declaration order. Ranges are value range then dialog range; `small`
// and `big` are the declared steps (0 where the declaration leaves them to the frame); gamma 1
// where none is declared. `panel` is the nick in the "visible" expression ("" for none).
struct Row {
  // Spelled with '_' as in the declaration. Comparisons with names that GLib stores go through
  // canonical() first, while the descriptions table is keyed by this spelling directly.
  const char* name;
  // Picks the switch branch in the two tests that walk the table. Neither switch has a default
  // branch, so a letter outside these five would leave the default and range of that row unchecked
  // without any failure.
  char kind;  // d double, i int, b boolean, e enum, c colour
  // Kept as text so one column serves all kinds: 'd' is parsed with g_ascii_strtod, 'i' with atoi,
  // 'b' is true just for the exact word "true", 'e' is the nick of the value, and 'c' is a string
  // for gegl_color_new.
  const char* def;
  // Read for kinds 'd' and 'i' alone; the other kinds carry zeros that nothing compares.
  double min, max, ui_min, ui_max;
  const char* label;
  // Must not be null, because the property test dereferences it to tell an empty panel from a
  // named one.
  const char* panel;
  // A small step of 0 skips the check of both steps, so a row with a declared big step needs its
  // small step as well. Gamma has no such escape: it is compared for each 'd' and 'i' row, hence
  // the explicit 1.
  double small, big, gamma;
  // Null here is compared as an empty string, which means the property must have no unit, not that
  // the unit is ignored.
  const char* unit;
  const char* axis;
};

// The upper limit of a double property with no practical maximum. "radius" uses it, with a slider
// that still stops at 90.
constexpr double kBig = G_MAXDOUBLE;
#define NONE nullptr

// Position matters: row i is matched with the i-th listed property and with param_id i + 1. A
// property inserted in the middle therefore needs its row at the same place, and its name at the
// matching place in the list of its panel further down.
const Row rows[] = {
    {"guichange", 'e', "strokeshadow", 0, 0, 0, 0, "Part of filter to be displayed", "", 0, 0, 1, NONE, NONE},
    {"enablecolor", 'b', "false", 0, 0, 0, 0, "Enable Color", "strokeshadow", 0, 0, 1, NONE, NONE},
    {"optioncolor", 'c', "White", 0, 0, 0, 0, "Text color change", "strokeshadow", 0, 0, 1, NONE, NONE},
    {"enableoutline", 'b', "false", 0, 0, 0, 0, "Enable Outline", "strokeshadow", 0, 0, 1, NONE, NONE},
    {"opacitystroke", 'd', "2.0", 0, 2, 0, 2, "Outline's Opacity", "strokeshadow", 0.01, 0.5, 1, NONE, NONE},
    {"grow_shape", 'e', "circle", 0, 0, 0, 0, "Outline's Base Shape", "strokeshadow", 0, 0, 1, NONE, NONE},
    {"radiusstroke", 'd', "0.0", 0, 12, 0, 3, "Ability for Outline to puff out", "strokeshadow", 0, 0, 1.5,
     "pixel-distance", NONE},
    {"grow_radiusstroke", 'i', "12", 0, 100, 0, 50, "Outline's Size", "strokeshadow", 1, 5, 1.5, "pixel-distance",
     NONE},
    {"colorstroke", 'c', "#000000", 0, 0, 0, 0, "Outline's Color", "strokeshadow", 0, 0, 1, NONE, NONE},
    {"enableshadow", 'b', "true", 0, 0, 0, 0, "Enable Drop Shadow", "", 0, 0, 1, NONE, NONE},
    {"opacity", 'd', "0.0", 0, 1, 0, 1, "Shadow/Glow Opacity --ENABLE SHADOW/GLOW", "strokeshadow", 0.01, 0.1, 1,
     NONE, NONE},
    {"x", 'd', "10.0", -200, 200, -40, 40, "Shadow/Glow Horizontal Distance", "strokeshadow", 0, 0, 1,
     "pixel-distance", "x"},
    {"y", 'd', "10.0", -200, 200, -40, 40, "Shadow/Glow Vertical Distance", "strokeshadow", 1, 10, 1,
     "pixel-distance", "y"},
    {"color", 'c', "black", 0, 0, 0, 0, "Shadow/Glow Color", "strokeshadow", 0, 0, 1, NONE, NONE},
    {"grow_radius", 'i', "0", 0, 100, 0, 50, "Shadow/Glow Grow size", "strokeshadow", 1, 5, 1.5, "pixel-distance",
     NONE},
    {"radius", 'd', "12.0", 0, kBig, 0, 90, "Shadow/Glow Blur intensity", "strokeshadow", 1, 5, 1.5,
     "pixel-distance", NONE},
    {"depth", 'i', "30", 1, 100, 1, 100, "Bevel Depth", "aureolebevel", 0, 0, 1, NONE, NONE},
    {"elevation", 'd', "60.0", 30, 160, 30, 160, "Rotate Bevel Depth Angle", "aureolebevel", 0, 0, 1, "degree",
     NONE},
    {"gaus", 'd', "2.0", 1, 30, 1, 15, "Radius of Bevel", "aureolebevel", 0.01, 0.2, 1.5, NONE, NONE},
    {"slideupblack", 'd', "0.0", 0, 1, 0, 1, "Black Bevel mode. ", "aureolebevel", 0.01, 0.5, 1, NONE, NONE},
    {"bevelopacity", 'd', "1.0", 0.15, 1, 0.15, 1, "Bevel's Opacity", "aureolebevel", 0.01, 0.5, 1, NONE, NONE},
    {"typebevel", 'e', "normalbevel", 0, 0, 0, 0, "Type of Bevel", "aureolebevel", 0, 0, 1, NONE, NONE},
    {"blendmodebevel2", 'e', "BevelOff", 0, 0, 0, 0, "Select blend or Enable/Disable Bevel", "aureolebevel", 0, 0,
     1, NONE, NONE},
    {"aureole", 'b', "false", 0, 0, 0, 0, "Enable Aureole", "aureolebevel", 0, 0, 1, NONE, NONE},
    {"blendmodeaureole2", 'e', "Over", 0, 0, 0, 0, "Blend Mode of Aureole", "aureolebevel", 0, 0, 1, NONE, NONE},
    {"aureoleradius", 'd', "4.5", 0, 30, 0, 30, "Aureole's Blur intensity", "aureolebevel", 0, 0, 1.5,
     "pixel-distance", NONE},
    {"aureolegrow_radius", 'i', "5", 1, 40, 1, 30, "Aureole's Size", "aureolebevel", 1, 5, 1.5, "pixel-distance",
     NONE},
    {"aureoleopacity", 'd', "1.4", 0, 2, 0, 2, "Aureole's Opacity", "aureolebevel", 0.01, 0.1, 1, NONE, NONE},
    {"aureolevalue", 'c', "#ff8f00", 0, 0, 0, 0, "Aureole's Color", "aureolebevel", 0, 0, 1, NONE, NONE},
    {"xaureole", 'd', "0.0", -15, 15, -15, 15, "Aureole Horizontal Distance", "aureolebevel", 1, 2, 1,
     "pixel-distance", "x"},
    {"yaureole", 'd', "0.0", -15, 15, -15, 15, "Aureole Vertical Distance", "aureolebevel", 0, 0, 1,
     "pixel-distance", "y"},
    {"xstroke", 'd', "0.0", -15, 15, -15, 15, "Outline Horizontal Position", "outlinespecial", 1, 10, 1, NONE,
     NONE},
    {"ystroke", 'd', "0.0", -15, 15, -15, 15, "Outline Vertical Position", "outlinespecial", 0, 0, 1, NONE, NONE},
    {"specialoutline", 'b', "false", 0, 0, 0, 0, "Enable Bevel on Outline", "outlinespecial", 0, 0, 1, NONE, NONE},
    {"blendmodebeveloutline", 'e', "Multiply", 0, 0, 0, 0, "Select blend of Bevel", "outlinespecial", 0, 0, 1, NONE,
     NONE},
    {"osdepth", 'i', "9", 1, 40, 1, 40, "Outline Bevel Depth", "outlinespecial", 0, 0, 1, NONE, NONE},
    {"osbevel", 'd', "80.0", 55, 125, 55, 125, "Rotate Outline Bevel Depth Angle (90 resets)", "outlinespecial", 0,
     0, 1, "degree", NONE},
    {"osradius", 'd', "5.0", 1, 10, 1, 10, "Radius of Outline Bevel", "outlinespecial", 0, 0, 1.5, NONE, NONE},
    {"microblur", 'd', "0.0", 0, 0.5, 0, 0.5, "Very Mild Blur on Original Text ", "misc", 0, 0, 1,
     "pixel-distance", NONE},
    {"thinboldenable", 'i', "0", 0, 5, 0, 5, "Slide up or down to Enable/Disable Thin to Thick slider", "misc", 0,
     0, 1, "pixel-distance", NONE},
    {"thinboldap", 'd', "50.0", 0, 100, 0, 100, "Thin to Thick text slider", "misc", 0, 0, 1, NONE, NONE},
    {"knockout", 'd', "0.0", 0, 1, 0, 1, "Knock out original text. (translucent text option)", "misc", 0.01, 0.1, 1,
     NONE, NONE},
    {"enableextraoutline", 'b', "false", 0, 0, 0, 0, "Enable Second Outline/Shadow/Glow", "extraosg", 0, 0, 1, NONE,
     NONE},
    {"opacitystrokeextraoutline", 'd', "2.0", 0, 2, 0, 2, "Extra Outline/Shadow/Glow's Opacity", "extraosg", 0.01,
     0.5, 1, NONE, NONE},
    {"xextraoutline", 'd', "0.0", -6, 6, -6, 6, "Extra Outline/Shadow/Glow Horizontal Distance", "extraosg", 0, 0,
     1, "pixel-distance", "x"},
    {"yextraoutline", 'd', "0.0", -6, 6, -6, 6, "Extra Outline/Shadow/Glow Vertical Distance", "extraosg", 0, 0, 1,
     "pixel-distance", "y"},
    {"grow_shapeextraoutline", 'e', "circle", 0, 0, 0, 0, "Extra Outline/Shadow/Glow's Base Shape", "extraosg", 0, 0,
     1, NONE, NONE},
    {"radiusstrokeextraoutline", 'd', "0.0", 0, 12, 0, 6, "Blur to make Extra Shadow/Glow", "extraosg", 0, 0, 1.5,
     "pixel-distance", NONE},
    {"grow_radiusstrokeextraoutline", 'i', "19", 0, 100, 0, 100, "Extra Outline's Size (must be past default outline)",
     "extraosg", 1, 5, 1.5, "pixel-distance", NONE},
    {"colorstrokeextraoutline", 'c', "#2400ff", 0, 0, 0, 0, "Extra Outline/Shadow/Glow's Color", "extraosg", 0, 0, 1,
     NONE, NONE},
    {"specialoutlineextra", 'b', "false", 0, 0, 0, 0, "Enable Bevel on Extra Outline", "extraosg", 0, 0, 1, NONE,
     NONE},
    {"blendmodebeveloutlineextra", 'e', "Multiply", 0, 0, 0, 0, "Select blend of Outline Bevel", "extraosg", 0, 0, 1,
     NONE, NONE},
    {"osdepthextra", 'i', "22", 1, 40, 1, 40, "Extra Outline's Bevel Depth", "extraosg", 0, 0, 1, NONE, NONE},
    {"osbevelextra", 'd', "80.0", 55, 125, 55, 125, "Rotate Extra Outline Bevel Depth Angle (90 resets)", "extraosg",
     0, 0, 1, "degree", NONE},
    {"osradiusextra", 'd', "5.0", 1, 10, 1, 10, "Radius of Extra Outline Bevel", "extraosg", 0.01, 0.2, 1.5, NONE,
     NONE},
    {"enableglasstext", 'b', "false", 0, 0, 0, 0, "Enable Glass on Text", "glasstextpartner", 0, 0, 1, NONE, NONE},
    {"glassazimuth", 'd', "30.0", 0, 360, 0, 360, "Azimuth", "glasstextpartner", 0, 0, 1, "degree", NONE},
    {"glassdepth", 'i', "20", 10, 100, 10, 100, "Depth", "glasstextpartner", 0, 0, 1, NONE, NONE},
    {"glasselevation", 'd', "45.0", 40, 46, 40, 46, "Elevation", "glasstextpartner", 0, 0, 1, "degree", NONE},
    {"glassretract", 'd', "3.0", 1, 3, 1, 3, "Retract Shine", "glasstextpartner", 0.1, 0.5, 3.0, "pixel-distance",
     NONE},
    {"glassblur", 'd', "0.5", 0.5, 1, 0.5, 1, "Blur Shine", "glasstextpartner", 0.1, 0.5, 3.0, "pixel-distance",
     NONE},
    {"glasscolor", 'c', "#ffffff", 0, 0, 0, 0, "Color", "glasstextpartner", 0, 0, 1, NONE, NONE},
    {"glassopacity", 'd', "1.0", 0.3, 1, 0.3, 1, "Opacity of Glass Text", "glasstextpartner", 0, 0, 1, NONE, NONE},
};

// Looked up by the name in the row, so order is free here. Absence is also a statement: a property
// without an entry, such as "opacity" or "gaus", is expected to have a null blurb. Texts are
// compared exactly, spelling and trailing spaces included.
const std::map<std::string, const char*> descriptions = {
    {"guichange", "Change the part of the GUI being displayed"},
    {"enablecolor", "Disable or Enable the color"},
    {"optioncolor", "Default fuctions like a color overlay on white but you can give it any color you want"},
    {"enableoutline", "Disable or Enable Outline"},
    {"grow_shape", "The shape to expand or contract the outline fill in"},
    {"grow_radiusstroke", "The distance to expand the outline."},
    {"colorstroke", "The outline's color"},
    {"enableshadow", "Enable Drop Shadow. This option is hidden via output extent."},
    {"x", "Horizontal shadow offset"},
    {"y", "Vertical shadow offset"},
    {"color", "The shadow's color (defaults to 'black')"},
    {"grow_radius",
     "The distance to expand the shadow before blurring; a negative value will contract the shadow instead"},
    {"depth", "Depth of bevel that works with some but not all blend modes"},
    {"elevation", "Elevation angle (degrees)"},
    {"slideupblack",
     "When in use Ridge works correctly on black Bevels when using blend modes like Grain Merge and Hardlight. All "
     "you have to do is select those blend modes for black text and then move this slider up. This same slider can "
     "also be used so bevel can apply to image file overlay's while ignoring their content."},
    {"typebevel",
     "Change between normal bevel and a crispcut style. Crispcut style has no radius so that slider will do nothing "
     "when crispcut is enabled. Black Bevel when used with crispcut will work on some blend modes (notably screen) "
     "but in a different way, where even its most miniscule value will enable the black bevel effect. The reason "
     "for this is because crispcuts code is different from normal bevel. "},
    {"aureole", "Whether to add an aureole effect"},
    {"aureoleradius", "Making blur intensity very low will make an InnerStroke"},
    {"aureolegrow_radius", "The distance to expand the aureole."},
    {"aureolevalue", "The color of the Aureole"},
    {"xaureole", "Horizontal shadow offset.  Anything other then zero makes aureole an inner shadow."},
    {"yaureole", "Vertical shadow offset. Anything other then zero makes aureole an inner shadow."},
    {"xstroke", "Horizontal outline fill offset"},
    {"ystroke", "Vertical outline fill offset"},
    {"specialoutline", "Turn on special outline abilities"},
    {"osdepth", "Depth of Outline Bevel that works with some but not all blend modes"},
    {"osbevel", "Elevation angle (degrees)"},
    {"microblur",
     "Applies a blur of 0.50 on the original text layer under all applied effects. This fixes rough surfaces and "
     "may enhance the bevel effect. If applied to an image it is as if you ran gaussian blur 0.50"},
    {"thinboldenable", "Sliding back to 0 will disable this effect. Thin to Thickness Slider"},
    {"thinboldap",
     "0 Makes text thin as possible. 100 makes text bold as possible. This is a median blur alpha percentile and "
     "should only be applied on text."},
    {"knockout", "Global opacity value that is always used on top of the optional auxiliary input buffer."},
    {"enableextraoutline", "Disable or Enable Outline"},
    {"xextraoutline", "Horizontal shadow offset"},
    {"yextraoutline", "Vertical shadow offset"},
    {"grow_shapeextraoutline", "The shape to expand or contract the outline fill in"},
    {"grow_radiusstrokeextraoutline", "The distance to expand the outline."},
    {"colorstrokeextraoutline", "The outline's color"},
    {"specialoutlineextra", "Turn on special outline abilities"},
    {"osdepthextra", "Depth of Outline Bevel that works with some but not all blend modes"},
    {"osbevelextra", "Elevation angle (degrees)"},
    {"enableglasstext", "Enable Glass Text"},
    {"glassazimuth", "Light angle (degrees)"},
    {"glassdepth", "Filter width"},
    {"glasselevation", "Elevation angle (degrees)"},
    {"glassretract", "Add a Gaussian Blur"},
    {"glassblur", "Add a very mild Gaussian Blur"},
    {"glasscolor", "The color to paint over the input of Glass Text"},
    {"glassopacity", "Opacity slider of Glass Text"},
};

// Mirrors GLib's GEnumValue: value, value_nick and value_name in that order of meaning. The nick
// is what defaults and "visible" expressions refer to; the label is the text for people.
struct EnumRow {
  int value;
  const char* nick;
  const char* label;
};

// One list for both outline shapes. The two properties share these values but still have separate
// enum types, which the enumeration test insists on.
const std::vector<EnumRow> grow_shapes = {{0, "square", "Square"}, {1, "circle", "Circle"}, {2, "diamond", "Diamond"}};
// Shared by the bevel blends of the first and the extra outline. Nick and label differ in places,
// as in "Hardlight" and "HardLight", and each is compared in its own column.
const std::vector<EnumRow> facet_blends = {{0, "Hardlight", "HardLight"}, {1, "Multiply", "Multiply"},
                                           {2, "ColorDodge", "ColorDodge"}, {3, "Plus", "Plus"},
                                           {4, "Darken", "Darken"},         {5, "Lighten", "Lighten"},
                                           {6, "Overlay", "Overlay"},       {7, "GrainMerge", "Grain Merge"},
                                           {8, "Softlight", "Soft Light"},  {9, "Addition", "Addition"}};

// One entry for each 'e' row of the property table, in any order, since entries are found by
// property name. GLib keeps type names in one registry for the whole process, so two enumerations
// cannot register the same name; that is why the names are pinned here along with the values.
const struct {
  const char* property;
  const char* type_name;
  std::vector<EnumRow> values;
} enums[] = {
    {"guichange",
     "guiendzzcrop299",
     {{0, "strokeshadow", "Color Fill, Outline and Shadow"},
      {1, "aureolebevel", "Bevel and Aureole"},
      {2, "outlinespecial", "Special Options for Outline and Shadow"},
      {3, "extraosg", "Add a extra (second) Outline Shadow Glow"},
      {4, "glasstextpartner", "Glass Text"},
      {5, "misc", "Misc Stuff"}}},
    {"grow_shape", "GeglstrokeGrowShapeszzcrop299", grow_shapes},
    {"grow_shapeextraoutline", "GeglstrokeGrowShapeszzextracrop299", grow_shapes},
    {"typebevel", "GeglBlendModeTypekrynbeveleffectscrop299", {{0, "normalbevel", "Normal Bevel"}, {1, "crispcut", "Crispcut"}}},
    {"blendmodebevel2",
     "GeglBlendModeTypezzcrop299",
     {{0, "BevelOff", "Bevel off "},
      {1, "Multiply", "Multiply Bevel"},
      {2, "GrainMerge", "Grain Merge Bevel"},
      {3, "GrainMergealt", "GrainMergeAlt Bevel"},
      {4, "Subtract", "Subtract Bevel"},
      {5, "GrainExtract", "Grain Extract Bevel"},
      {6, "ColorDodge", "Color Dodge Bevel"},
      {7, "HardLight", "Hard Light Bevel"},
      {8, "Screen", "Screen Bevel"}}},
    {"blendmodeaureole2",
     "GeglBlendModeTypeauzzcrop299",
     {{0, "Over", "Normal"},
      {1, "GrainMerge", "Grain Merge"},
      {2, "Addition", "Addition"},
      {3, "Softlight", "Soft Light"},
      {4, "Screen", "Screen"},
      {5, "Multiply", "Multiply"},
      {6, "HSLColor", "HSL Color"},
      {7, "Overlay", "Overlay"},
      {8, "LinearLight", "Linear Light"},
      {9, "HardLight", "Hard Light"},
      {10, "Burn", "Burn"},
      {11, "LCHColor", "LCh Color"},
      {12, "Hue", "HSV Hue"}}},
    {"blendmodebeveloutline", "GeglBlendModeTypezzbevoutlinestcrop299", facet_blends},
    {"blendmodebeveloutlineextra", "GeglBlendModeTypezzbevoutlinestextracrop299", facet_blends},
};

// The panels in the order of the enumeration, each with the properties it shows.
const struct {
  // Used as the trace label in failures. The panel is selected by its index in this array, so
  // entry 0 must be the enum value 0, "strokeshadow", and so on up to "misc" at 5.
  const char* nick;
  // Names in declaration order, because the comparison is between whole vectors. The six lists
  // hold 14, 15, 7, 13, 8 and 4 names, 61 in all; the remaining two of the 63 properties are
  // "guichange" and "enableshadow", which shown() leaves out.
  std::vector<std::string> shown;
} panels[] = {
    {"strokeshadow",
     {"enablecolor", "optioncolor", "enableoutline", "opacitystroke", "grow_shape", "radiusstroke",
      "grow_radiusstroke", "colorstroke", "opacity", "x", "y", "color", "grow_radius", "radius"}},
    {"aureolebevel",
     {"depth", "elevation", "gaus", "slideupblack", "bevelopacity", "typebevel", "blendmodebevel2", "aureole",
      "blendmodeaureole2", "aureoleradius", "aureolegrow_radius", "aureoleopacity", "aureolevalue", "xaureole",
      "yaureole"}},
    {"outlinespecial",
     {"xstroke", "ystroke", "specialoutline", "blendmodebeveloutline", "osdepth", "osbevel", "osradius"}},
    {"extraosg",
     {"enableextraoutline", "opacitystrokeextraoutline", "xextraoutline", "yextraoutline", "grow_shapeextraoutline",
      "radiusstrokeextraoutline", "grow_radiusstrokeextraoutline", "colorstrokeextraoutline", "specialoutlineextra",
      "blendmodebeveloutlineextra", "osdepthextra", "osbevelextra", "osradiusextra"}},
    {"glasstextpartner",
     {"enableglasstext", "glassazimuth", "glassdepth", "glasselevation", "glassretract", "glassblur", "glasscolor",
      "glassopacity"}},
    {"misc", {"microblur", "thinboldenable", "thinboldap", "knockout"}},
};

// Turns a colour into text so that two colours can be compared with one EXPECT_EQ and a failure
// prints readable numbers. Four decimals hide tiny rounding differences; opaque white gives
// "1.0000 1.0000 1.0000 1.0000". The reference stays with the caller.
std::string rgba(GeglColor* color) {
  double c[4];
  gegl_color_get_rgba(color, &c[0], &c[1], &c[2], &c[3]);
  char text[80];
  g_snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f", c[0], c[1], c[2], c[3]);
  return text;
}

// GLib writes property names with '-' where a declaration may use '_'.
std::string canonical(std::string name) {
  // Works on the by-value copy, so the caller's string is untouched: "grow_shape" becomes
  // "grow-shape", and a name without '_' comes back as it was.
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

// Converts a whole panel list, keeping its order, so it can be compared with the names shown()
// reads from the param specs.
std::vector<std::string> canonical(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  for (const auto& n : names) out.push_back(canonical(n));
  return out;
}

// Strips both ends and leaves inner blanks alone; a string of blanks becomes empty. The casts to
// unsigned char are needed because std::isspace is undefined for negative values, which a plain
// char can hold.
std::string trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  return s;
}

// Evaluates a dialog visibility expression against a node's current values: an enum property
// with a list of nicks in braces, or a boolean property alone, either negated by '!'.
bool holds(GeglNode* node, const std::string& expression) {
  std::string e = trim(expression);
  bool negate = false;
  // The negation is remembered and removed first, so the parsing below sees the same form either
  // way. Trimming again allows a blank between '!' and the name.
  if (!e.empty() && e[0] == '!') {
    negate = true;
    e = trim(e.substr(1));
  }
  // Without a brace, find gives npos and substr then takes the whole string, so both forms share
  // the next line. For "guichange {misc}" the brace is at 10 and the trimmed name is "guichange".
  const auto brace = e.find('{');
  const std::string name = trim(e.substr(0, brace));
  GParamSpec* pspec = gegl_node_find_property(node, name.c_str());
  // An EXPECT is used because gtest's ASSERT macros return void and cannot stand in a function
  // returning bool. The explicit return after it keeps the null spec from being dereferenced.
  EXPECT_NE(pspec, nullptr) << "expression names no property: " << expression;
  if (!pspec) return false;
  bool result = false;
  if (brace == std::string::npos) {
    EXPECT_TRUE(G_IS_PARAM_SPEC_BOOLEAN(pspec)) << expression;
    // Has to be a gboolean: the variadic getter writes an int-sized value through the pointer, and
    // a C++ bool would be too small for it.
    gboolean on = FALSE;
    gegl_node_get(node, name.c_str(), &on, nullptr);
    result = on;
  } else {
    EXPECT_TRUE(G_IS_PARAM_SPEC_ENUM(pspec)) << expression;
    // The expression has been trimmed, so the closing brace must be its very last character. The
    // length computed for the list below counts on that.
    EXPECT_EQ(e.back(), '}') << expression;
    // Enum properties are also collected as an int through the variadic getter, whatever their
    // enum type.
    gint value = 0;
    gegl_node_get(node, name.c_str(), &value, nullptr);
    // Takes a reference on the enum class so that its value table can be searched. It is given
    // back after the loop, and no path between the two leaves the function.
    auto* klass = static_cast<GEnumClass*>(g_type_class_ref(pspec->value_type));
    // Null when the current number is not a member of the enumeration; the loop tests for this
    // before it reads the nick.
    const GEnumValue* current = g_enum_get_value(klass, value);
    // The 2 stands for the two braces. With "guichange {misc}", size 16 and brace 10, this takes
    // 16 - 10 - 2 = 4 characters from index 11, which is "misc".
    std::string list = e.substr(brace + 1, e.size() - brace - 2);
    // Using <= gives even an empty list one pass, whose empty nick is then reported as unknown. On
    // "a, b" the passes start at 0 and 2; the second finds no comma, takes the end at 4 as its
    // stop, and the next start of 5 ends the loop.
    for (std::size_t start = 0; start <= list.size();) {
      std::size_t comma = list.find(',', start);
      if (comma == std::string::npos) comma = list.size();
      const std::string nick = trim(list.substr(start, comma - start));
      // Each nick is checked against the enumeration, and the loop does not stop at a match, so a
      // misspelt nick is reported even when another one in the list already makes the expression
      // true.
      EXPECT_NE(g_enum_get_value_by_nick(klass, nick.c_str()), nullptr) << "unknown nick " << nick;
      if (current && nick == current->value_nick) result = true;
      start = comma + 1;
    }
    g_type_class_unref(klass);
  }
  return negate ? !result : result;
}

// What the dialog lists below the panel switch: every property whose "visible" expression holds,
// or that has none, except the switch itself and what is hidden by its role.
std::vector<std::string> shown(GeglNode* node) {
  // Filled in the order in which GEGL lists the properties, which is what lets the panel test
  // check order as well as membership.
  std::vector<std::string> names;
  guint n = 0;
  // The call allocates the array but not the specs in it, which belong to the operation class.
  // Hence the single g_free at the end and no unref of the elements.
  GParamSpec** specs = gegl_operation_list_properties(kOp, &n);
  for (guint i = 0; i < n; ++i) {
    // The switch carries no "visible" expression, so without this it would be counted in the list
    // of each panel.
    if (std::string(specs[i]->name) == "guichange") continue;
    // The role has to be tested separately: "enableshadow" has no "visible" expression either and
    // would otherwise appear on all panels.
    if (const char* role = gegl_param_spec_get_property_key(specs[i], "role"); role && std::string(role) == "output-extent")
      continue;
    // A null result means that no condition was declared, and the property is then shown without
    // calling holds(), which needs a real expression.
    const char* visible = gegl_param_spec_get_property_key(specs[i], "visible");
    if (!visible || holds(node, visible)) names.emplace_back(specs[i]->name);
  }
  g_free(specs);
  return names;
}

}  // namespace

TEST(StylestackGildedInterface, Keys) {
  expect_keys(kOp, {
                       {"name", "sx:stylestack2"},
                       {"title", "Stylestack (Gilded Edition)"},
                       {"description", "GEGL text styling and specialty image outlining filter"},
                       {"gimp:menu-path", "<Image>/Filters/Text Styling"},
                       {"gimp:menu-label", "Stylestack (Gilded Edition)..."},
                       {"categories", nullptr},
                   });
  // A meta operation does its work through a graph of child nodes, so this pins the kind of base
  // class and not just the registered name.
  EXPECT_TRUE(g_type_is_a(gegl_operation_gtype_from_name(kOp), GEGL_TYPE_OPERATION_META));
  EXPECT_STREQ(g_type_name(gegl_operation_gtype_from_name(kOp)), "GeglOpstylestack2_cc");
}

TEST(StylestackGildedInterface, PropertiesFollowTheTableInOrder) {
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(kOp, &n);
  // Must stop the test on a mismatch, because the loop indexes both arrays with the same i and
  // would run past the end of a shorter table.
  ASSERT_EQ(n, G_N_ELEMENTS(rows));
  for (guint i = 0; i < n; ++i) {
    const Row& r = rows[i];
    GParamSpec* p = specs[i];
    // Adds the property name to each failure in this pass; the messages would otherwise show
    // values without saying which row they belong to.
    SCOPED_TRACE(r.name);
    EXPECT_EQ(p->name, canonical(r.name));
    // Ids start at 1 because GObject reserves 0, so row 0, "guichange", has id 1.
    EXPECT_EQ(p->param_id, i + 1);
    // Masking first lets other flags vary while requiring all of these bits at once. The construct
    // flag is the one that makes GObject apply the declared defaults when an instance is created,
    // which the next test depends on.
    EXPECT_EQ(p->flags & (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT),
              G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT);
    // An exact comparison, so the blank at the end of "Black Bevel mode. " is part of what is
    // expected.
    EXPECT_STREQ(g_param_spec_get_nick(p), r.label);
    auto d = descriptions.find(r.name);
    if (d == descriptions.end())
      EXPECT_EQ(g_param_spec_get_blurb(p), nullptr);
    else
      EXPECT_STREQ(g_param_spec_get_blurb(p), d->second);

    const char* visible = gegl_param_spec_get_property_key(p, "visible");
    // Tests the first character, so "" selects the branch that demands no expression at all.
    // Otherwise the text must match to the letter, for example "guichange {misc}" with one blank,
    // although holds() would accept looser spacing.
    if (*r.panel)
      EXPECT_EQ(visible ? std::string(visible) : "", std::string("guichange {") + r.panel + "}");
    else
      EXPECT_EQ(visible, nullptr);
    // Maps a missing key to an empty string, since a std::string must not be built from null. It
    // also lets the next four checks express "must be absent" as a comparison with "".
    auto key = [&](const char* k) {
      const char* v = gegl_param_spec_get_property_key(p, k);
      return std::string(v ? v : "");
    };
    EXPECT_EQ(key("unit"), r.unit ? r.unit : "");
    EXPECT_EQ(key("axis"), r.axis ? r.axis : "");
    // Checked for each row, not just for the one that has it, so a direction that turns up on
    // another property fails too. The role below works the same way for "enableshadow".
    EXPECT_EQ(key("direction"), std::string(r.name) == "glassazimuth" ? "ccw" : "");
    EXPECT_EQ(key("role"), std::string(r.name) == "enableshadow" ? "output-extent" : "");

    // Each branch asserts the spec type before casting, because the fields read afterwards exist
    // only in that type's struct.
    switch (r.kind) {
      case 'd': {
        ASSERT_TRUE(GEGL_IS_PARAM_SPEC_DOUBLE(p));
        // Two views of one object: the GLib part holds the default and the limits that values must
        // obey, the GEGL part holds the slider range, gamma and steps.
        auto* vs = G_PARAM_SPEC_DOUBLE(p);
        auto* ui = GEGL_PARAM_SPEC_DOUBLE(p);
        // g_ascii_strtod reads "12.0" the same way in any locale, where strtod could expect a
        // decimal comma.
        EXPECT_DOUBLE_EQ(vs->default_value, g_ascii_strtod(r.def, nullptr));
        EXPECT_DOUBLE_EQ(vs->minimum, r.min);
        EXPECT_DOUBLE_EQ(vs->maximum, r.max);
        EXPECT_DOUBLE_EQ(ui->ui_minimum, r.ui_min);
        EXPECT_DOUBLE_EQ(ui->ui_maximum, r.ui_max);
        EXPECT_DOUBLE_EQ(ui->ui_gamma, r.gamma);
        if (r.small > 0) {
          EXPECT_DOUBLE_EQ(ui->ui_step_small, r.small);
          EXPECT_DOUBLE_EQ(ui->ui_step_big, r.big);
        }
        break;
      }
      case 'i': {
        ASSERT_TRUE(GEGL_IS_PARAM_SPEC_INT(p));
        auto* vs = G_PARAM_SPEC_INT(p);
        auto* ui = GEGL_PARAM_SPEC_INT(p);
        EXPECT_EQ(vs->default_value, atoi(r.def));
        // The table holds doubles, so the integer limit is widened for the comparison; whole
        // numbers of this size convert exactly.
        EXPECT_EQ(vs->minimum, r.min);
        EXPECT_EQ(vs->maximum, r.max);
        EXPECT_EQ(ui->ui_minimum, r.ui_min);
        EXPECT_EQ(ui->ui_maximum, r.ui_max);
        EXPECT_DOUBLE_EQ(ui->ui_gamma, r.gamma);
        if (r.small > 0) {
          EXPECT_EQ(ui->ui_step_small, r.small);
          EXPECT_EQ(ui->ui_step_big, r.big);
        }
        break;
      }
      case 'b':
        ASSERT_TRUE(G_IS_PARAM_SPEC_BOOLEAN(p));
        EXPECT_EQ(G_PARAM_SPEC_BOOLEAN(p)->default_value, std::string(r.def) == "true");
        break;
      case 'e': {
        ASSERT_TRUE(G_IS_PARAM_SPEC_ENUM(p));
        // The spec already holds its enum class, so no reference is taken here, unlike in holds().
        // A default outside the enumeration gives null, which the assertion below catches before
        // the nick is read.
        const GEnumValue* def = g_enum_get_value(G_PARAM_SPEC_ENUM(p)->enum_class, G_PARAM_SPEC_ENUM(p)->default_value);
        ASSERT_NE(def, nullptr);
        EXPECT_STREQ(def->value_nick, r.def);
        break;
      }
      case 'c': {
        ASSERT_TRUE(GEGL_IS_PARAM_SPEC_COLOR(p));
        // Parsing the expected string with GEGL itself lets names such as "White" and hex forms
        // such as "#2400ff" go through one comparison. This new colour is owned here and released
        // below; the default read from the spec is not.
        GeglColor* expected = gegl_color_new(r.def);
        EXPECT_EQ(rgba(gegl_param_spec_color_get_default(p)), rgba(expected));
        g_object_unref(expected);
        break;
      }
    }
  }
  g_free(specs);
}

TEST(StylestackGildedInterface, AFreshInstanceHoldsEveryDefault) {
  // Checks the same defaults as the test above, but on a live node instead of the class's param
  // specs, and before anything has been set on it.
  Rig rig(shapes(), kOp);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Starts out without a type. The getter gives it the property's own type, which the enum
    // branch then reads back with G_VALUE_TYPE, so a new empty value is needed for each row.
    GValue v = G_VALUE_INIT;
    gegl_node_get_property(rig.node, r.name, &v);
    switch (r.kind) {
      case 'd': EXPECT_DOUBLE_EQ(g_value_get_double(&v), g_ascii_strtod(r.def, nullptr)); break;
      case 'i': EXPECT_EQ(g_value_get_int(&v), atoi(r.def)); break;
      case 'b': EXPECT_EQ(g_value_get_boolean(&v), std::string(r.def) == "true"); break;
      case 'e': {
        auto* klass = static_cast<GEnumClass*>(g_type_class_ref(G_VALUE_TYPE(&v)));
        EXPECT_STREQ(g_enum_get_value(klass, g_value_get_enum(&v))->value_nick, r.def);
        g_type_class_unref(klass);
        break;
      }
      case 'c': {
        // Borrowed from the value, which keeps the reference until g_value_unset; there is no
        // unref for it here.
        auto* colour = static_cast<GeglColor*>(g_value_get_object(&v));
        ASSERT_NE(colour, nullptr);
        GeglColor* expected = gegl_color_new(r.def);
        EXPECT_EQ(rgba(colour), rgba(expected));
        g_object_unref(expected);
        break;
      }
    }
    // Releases whatever the value holds, such as the colour object, before the next row starts
    // with a new one.
    g_value_unset(&v);
  }
}

TEST(StylestackGildedInterface, EnumerationsHaveTheirTablesAndDistinctTypeNames) {
  // Holds the types met so far, so each new one is compared with all earlier ones. The eight
  // enumerations make 28 pairs.
  std::vector<GType> seen;
  for (const auto& e : enums) {
    SCOPED_TRACE(e.property);
    GParamSpec* p = gegl_operation_find_property(kOp, e.property);
    // Both conditions are tested in one assertion, since the null test has to come before the type
    // test and everything below dereferences the spec.
    ASSERT_TRUE(p && G_IS_PARAM_SPEC_ENUM(p));
    EXPECT_STREQ(g_type_name(p->value_type), e.type_name);
    for (GType other : seen) EXPECT_NE(other, p->value_type);
    seen.push_back(p->value_type);
    GEnumClass* klass = G_PARAM_SPEC_ENUM(p)->enum_class;
    // n_values leaves out the terminating entry that GLib enum tables end with. A mismatch stops
    // the test, as the loop below indexes both tables.
    ASSERT_EQ(klass->n_values, e.values.size());
    // Compares by position as well as by number, so values that are merely listed in a different
    // order fail too.
    for (std::size_t i = 0; i < e.values.size(); ++i) {
      EXPECT_EQ(klass->values[i].value, e.values[i].value);
      EXPECT_STREQ(klass->values[i].value_nick, e.values[i].nick);
      EXPECT_STREQ(klass->values[i].value_name, e.values[i].label);
    }
  }
}

TEST(StylestackGildedInterface, EachPanelShowsExactlyItsPropertiesInOrder) {
  // One node serves all panels and nothing but the switch is changed between them, so a difference
  // between two lists comes from the switch alone.
  Rig rig(shapes(), kOp);
  // A fresh instance opens on the first panel.
  EXPECT_EQ(shown(rig.node), canonical(panels[0].shown));
  // Bound by reference so that the address of panel lies inside the array and yields its index; a
  // copy would not.
  for (const auto& panel : panels) {
    SCOPED_TRACE(panel.nick);
    gegl_node_set(rig.node, "guichange", &panel - panels, nullptr);
    // Equality of the full vectors catches three things at once: a property missing from its
    // panel, one leaking in from another panel, and a wrong order.
    EXPECT_EQ(shown(rig.node), canonical(panel.shown));
  }
}

// The slider range is a convenience of the dialog, while the value range is what a set call must
// respect. "radius" slides to 90 but takes 5000, and "x" slides between -40 and 40 but takes -200.
TEST(StylestackGildedInterface, WideValueRangesBehindNarrowSliders) {
  Rig rig(shapes(), kOp);
  struct {
    // Applied in order, and "x" occurs twice: first on its lower limit, then at 123. That last
    // value, together with the 5000 of "radius", is what the end of the test expects to find
    // again.
    const char* name;
    double value;
  } accepted[] = {{"radius", 5000.0}, {"x", -200.0}, {"y", 200.0}, {"x", 123.0}};
  for (const auto& a : accepted) {
    // The value travels through variadic arguments and is read as a double, so it must really be
    // one. The same goes for the literals below: 201.0 cannot be shortened to 201.
    gegl_node_set(rig.node, a.name, a.value, nullptr);
    gdouble got = 0;
    gegl_node_get(rig.node, a.name, &got, nullptr);
    EXPECT_DOUBLE_EQ(got, a.value) << a.name;
  }
  {
    // Lives in its own block so that it covers just the two sets that are meant to be refused and
    // is gone before the values are read back.
    LogCapture refused;
    // One step past the limit of 200; the -1 that follows is below the minimum of 0 for "radius".
    gegl_node_set(rig.node, "x", 201.0, nullptr);
    gegl_node_set(rig.node, "radius", -1.0, nullptr);
  }
  gdouble x = 0, radius = 0;
  gegl_node_get(rig.node, "x", &x, "radius", &radius, nullptr);
  // Shows that bad values are rejected and not clamped: clamping would have left 200 here and 0 in
  // "radius".
  EXPECT_DOUBLE_EQ(x, 123.0);
  EXPECT_DOUBLE_EQ(radius, 5000.0);
}
