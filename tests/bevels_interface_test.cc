// The bevel family as the host sees it: keys, properties in dialog order, enumerations, and
// every text the dialog shows, taken from the design document rather than retyped.
#include "harness/harness.h"
#include "harness/interface.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// The double-quoted texts of one section of the design document, byte for byte, as
// tools/design/quoted-texts.py lists them: tests/fixtures/design/<deliverable>.jsonl was written
// by that tool from the filter's section.
class Design {
 public:
  // Loads one text per line of the fixture named by `deliverable`. A file that cannot be opened is
  // not reported separately: the stream fails, the loop never runs, and the emptiness check at the
  // end names the deliverable. That check is not fatal, so the test goes on and its later lookups
  // fail as well; read this first message before the others.
  explicit Design(const char* deliverable) {
    // SX_FIXTURES has to be a string literal, because it is joined to "/design/" by the compiler's
    // concatenation of adjacent literals.
    std::ifstream in(std::string(SX_FIXTURES "/design/") + deliverable + ".jsonl");
    // A line needs at least two characters to hold its opening and closing quote, so blank lines,
    // such as one at the end of the file, are skipped and do not become empty texts.
    for (std::string line; std::getline(in, line);)
      if (line.size() >= 2) texts_.push_back(unquote(line));
    // gtest's ASSERT macros return from the enclosing function and cannot be used in a
    // constructor, hence EXPECT here.
    EXPECT_FALSE(texts_.empty()) << deliverable;
  }
  // Compares whole strings exactly, so case, punctuation and outer spaces count: "Color Overlay "
  // in Lustrekit matches only a design text with the same trailing space. Do not trim or fold
  // either side.
  bool has(const std::string& text) const {
    // A linear scan is enough for a few dozen lookups in each test.
    for (const std::string& t : texts_)
      if (t == text) return true;
    return false;
  }
  // The one text that starts with `prefix`.
  const char* starting(const std::string& prefix) const {
    // Points into texts_ and copies nothing. The vector is not changed after construction, so the
    // pointer, and the c_str() taken from it, last as long as the Design object does.
    const std::string* found = nullptr;
    // The scan does not stop at the first hit, because a prefix that fits two different texts has
    // to be noticed. A text shorter than the prefix is compared over the length it has and does
    // not match.
    for (const std::string& t : texts_)
      if (t.compare(0, prefix.size(), prefix) == 0) {
        // The same text may stand in the section more than once, so repeats pass. Two different
        // texts fail: with "Color rotation" and "Color rotation. Some words" both present, the
        // prefix "Color rotation" is ambiguous, while "Color rotation. " with its full stop and
        // space picks the second one.
        EXPECT_TRUE(!found || *found == t) << "two texts start with \"" << prefix << "\"";
        // After an ambiguous match the later text wins, but the failure has already been recorded
        // by then.
        found = &t;
      }
    // An unknown prefix usually means that the wording in the fixture has changed, so the message
    // quotes the prefix to search for.
    EXPECT_NE(found, nullptr) << "no text starts with \"" << prefix << "\"";
    // The fallback is an empty string and not null, so callers can put the result straight into
    // their tables after the failure has been recorded.
    return found ? found->c_str() : "";
  }

 private:
  // One JSON string; the fixtures hold no escapes but quotes and backslashes.
  static std::string unquote(const std::string& json) {
    // Works by position: the first and last characters are dropped without checking that they are
    // quotes. A fixture with carriage returns at its line ends would therefore keep the closing
    // quote in each text, so the files need plain newlines.
    std::string out;
    // Written as i + 1 < size and not i < size - 1, since the size is unsigned and the subtraction
    // would wrap for an empty string.
    for (std::size_t i = 1; i + 1 < json.size(); ++i) {
      // Skips the backslash and lets the next line copy the character after it. For "a\"b" with
      // its outer quotes, i = 1 gives a, i = 2 is the backslash and moves to 3, which gives the
      // quote, and i = 4 gives b. An escape such as \n would come out as a plain n, so fixtures
      // must hold other characters raw. The bound keeps the closing quote from being taken as an
      // escaped character.
      if (json[i] == '\\' && i + 2 < json.size()) ++i;
      out += json[i];
    }
    return out;
  }
  // Kept in file order with repeats, and filled only by the constructor; starting() hands out
  // pointers into these strings, so adding or removing texts later would leave them dangling.
  std::vector<std::string> texts_;
};

// Every text the host shows for `operation` (title, description, menu label, labels,
// descriptions, enum labels of its own enums, dialog expressions) is one of the design's own.
void expect_texts_from(const char* operation, const Design& design) {
  // Adds the operation's name to each failure reported below, as the messages themselves name only
  // the key or the property.
  SCOPED_TRACE(operation);
  // A key the operation does not set comes back null and is passed over, as for the missing
  // categories of Torusline. Whether a key has to be there is a matter for the expect_keys tables.
  // The reference-hash is left out because it is not a text of the design.
  for (const char* key : {"name", "title", "categories", "description", "gimp:menu-path", "gimp:menu-label"})
    if (const char* value = gegl_operation_get_key(operation, key)) {
      EXPECT_TRUE(design.has(value)) << key << ": " << value;
    }
  // Set by the call below to the number of entries in the returned array; the loop relies on it.
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(operation, &n);
  for (guint i = 0; i < n; ++i) {
    GParamSpec* p = specs[i];
    // The label is checked without a null test because GLib falls back to the property's name when
    // no nick was given. A property left without a label thus fails here, unless its bare name
    // happens to be a design text.
    EXPECT_TRUE(design.has(g_param_spec_get_nick(p))) << p->name << " label: " << g_param_spec_get_nick(p);
    // A description, unlike a label, may be missing: Brasscrest's seed and Lustrekit's blendmode
    // have none in their tables.
    if (const char* blurb = g_param_spec_get_blurb(p)) {
      EXPECT_TRUE(design.has(blurb)) << p->name << ": " << blurb;
    }
    // These values are compared as whole strings, so the spacing inside an expression counts, as
    // in "! wildcolor" or "guichange {advancelustrekit}". Keys such as unit and direction are not
    // looked up in the design; they stand only in the property tables.
    for (const char* key : {"visible", "sensitive", "role"})
      if (const char* value = gegl_param_spec_get_property_key(p, key)) {
        EXPECT_TRUE(design.has(value)) << p->name << " " << key << ": " << value;
      }
    // GeglDistanceMetric belongs to GEGL, and its labels are not the design's to set, so it is
    // excluded by name. The name is wrapped in a std::string because comparing two char pointers
    // would compare addresses.
    if (G_IS_PARAM_SPEC_ENUM(p) && std::string(g_type_name(p->value_type)) != "GeglDistanceMetric") {
      // The class is held by the param spec, so it is borrowed here and must not be unreferenced.
      GEnumClass* klass = G_PARAM_SPEC_ENUM(p)->enum_class;
      // In these enumerations value_name carries the label the dialog shows, such as "Soft Light",
      // and value_nick the short word used as a default, such as softlight. Only the label is a
      // design text.
      for (guint k = 0; k < klass->n_values; ++k)
        EXPECT_TRUE(design.has(klass->values[k].value_name)) << p->name << ": " << klass->values[k].value_name;
    }
  }
  // Only the array belongs to the caller. The param specs in it stay with the operation's class
  // and must not be freed or unreferenced.
  g_free(specs);
}

// The largest double, used as the upper bound of a property without a practical limit:
// Mirrorplate's glow accepts up to this value although its slider ends at 14.
constexpr double kMax = G_MAXDOUBLE;

}  // namespace

// The pattern the other filter tests follow: load the design texts, check the keys, check the
// property table, check the filter's own enumerations, then sweep the live texts against the
// design. The Design object comes first and must outlive the tables, which hold pointers into it.
TEST(Crispcut, KeysPropertiesAndEnums) {
  // The argument is the name of the fixture file without its extension, not the operation name;
  // the two differ for Brasscrest.
  const Design d("crispcut");
  // Short values are written out here, while the long description is fetched by its opening words,
  // so a change to the rest of the sentence needs only a new fixture.
  expect_keys("sx:crispcut", {{"name", "sx:crispcut"},
                              {"title", "Crispcut"},
                              {"categories", "Artistic"},
                              {"description", d.starting("A heavy modification")},
                              {"gimp:menu-path", "<Image>/Filters/Text Styling"},
                              {"gimp:menu-label", "Crispcut..."}});
  // Only the presence of the hash is checked, not its value, which is why it stands apart from the
  // key table above.
  EXPECT_NE(gegl_operation_get_key("sx:crispcut", "reference-hash"), nullptr);
  // Rows stand in dialog order, so a new property goes where the dialog shows it. Designated
  // initializers must also follow the order in which the struct declares its members: name, kind,
  // fallback, label and blurb come first, the ranges next, keys last. The min and max fields are
  // the hard bounds, ui_min and ui_max the ends of the slider. Lookups heed case, so "Image file
  // Overlay" here and "Image file overlay" in Bubbleskin are not interchangeable. The leading
  // space in " bevelcolorpolicy" is part of the expected value.
  expect_properties(
      "sx:crispcut",
      {
          {.name = "bevelcolorpolicy", .kind = 'b', .fallback = "false", .label = "Enable Color Priority mode",
           .blurb = d.starting("This (when enabled)")},
          {.name = "size", .kind = 'i', .fallback = "3", .label = "Size of the Bevel",
           .blurb = d.starting("Median Radius"), .min = 1, .max = 9, .ui_min = 1, .ui_max = 9,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "bevelcontrol", .kind = 'd', .fallback = "1.0", .label = "Bevel's Flat Surface control",
           .blurb = d.starting("Moving this slider up"), .min = 1, .max = 6, .ui_min = 1, .ui_max = 6},
          {.name = "azimuth", .kind = 'd', .fallback = "67", .label = "Azimuth", .blurb = "Light angle (degrees)",
           .min = 20, .max = 90, .ui_min = 20, .ui_max = 90, .keys = {{"unit", "degree"}, {"direction", "ccw"}}},
          {.name = "elevation", .kind = 'd', .fallback = "25", .label = "Elevation",
           .blurb = d.starting("Elevation angle (degrees). This appears"), .min = 7, .max = 140, .ui_min = 7,
           .ui_max = 140, .keys = {{"unit", "degree"}}},
          {.name = "depth", .kind = 'i', .fallback = "24", .label = "Depth and or detail",
           .blurb = d.starting("Brings out depth"), .min = 8, .max = 100, .ui_min = 8, .ui_max = 100},
          {.name = "smooth", .kind = 'd', .fallback = "9", .label = "Smooth Bevel", .blurb = d.starting("Smooth the Bevel"),
           .min = 1, .max = 20, .ui_min = 1, .ui_max = 20},
          {.name = "sharpen", .kind = 'd', .fallback = "0", .label = "Sharpen Radius",
           .blurb = d.starting("Unsharp mask radius"), .min = 0, .max = 100, .ui_min = 0, .ui_max = 100},
          {.name = "blendmode", .kind = 'e', .fallback = "hardlight", .label = "Blend Mode of Internal Emboss",
           .blurb = d.starting("Blend mode of the internal emboss"), .enum_type = "GeglBlendModeTypecrispcut"},
          {.name = "metric", .kind = 'e', .fallback = "chebyshev", .label = "Distance Map Setting",
           .blurb = d.starting("Distance Map has three"), .enum_type = "GeglDistanceMetric"},
          {.name = "shape", .kind = 'e', .fallback = "circle", .label = "Internal Median Shape",
           .blurb = d.starting("Base shape structure"), .enum_type = "GeglMedianBlurNeighborhoodcrispcut"},
          {.name = "color", .kind = 'c', .fallback = "#ffffff", .label = "Color Overlay",
           .blurb = d.starting("If color priority mode"), .keys = {{"sensitive", " bevelcolorpolicy"}}},
          {.name = "src", .kind = 'f', .fallback = "", .label = d.starting("Image file Overlay"),
           .blurb = d.starting("Source image file path")},
          {.name = "ollight", .kind = 'd', .fallback = "0", .label = "Levels - Low output (lighting control)",
           .blurb = d.starting("Levels Low Output"), .min = -0.2, .max = 0, .ui_min = -0.2, .ui_max = 0},
          // No range of its own: any value is kept although the dialog stops at 0.3.
          {.name = "transvalue", .kind = 'd', .fallback = "0.05", .label = "Black artifact fix via transparency threshold",
           .blurb = d.starting("On non color priority"), .ui_min = 0, .ui_max = 0.3},
      });
  // Each row is number, nick, label. The fallback of the blendmode property names the nick, so
  // "hardlight" means row 0, shown as "HardLight". GType names are unique within a process, so an
  // enumeration of one filter cannot reuse the name of another's.
  expect_enum("GeglBlendModeTypecrispcut", {{0, "hardlight", "HardLight"},
                                            {1, "multiply", "Multiply"},
                                            {2, "colordodge", "Color Dodge"},
                                            {3, "plus", "Plus"},
                                            {4, "darken", "Darken"},
                                            {5, "lighten", "Lighten"},
                                            {6, "overlay", "Overlay"},
                                            {7, "grainmerge", "Grain Merge"},
                                            {8, "softlight", "Soft Light"},
                                            {9, "addition", "Addition"},
                                            {10, "embossblend", "Grayscale Multiply for Image uploads"}});
  // The default shape is circle, which is 1 and not the first row, so a zero value does not stand
  // for the default here.
  expect_enum("GeglMedianBlurNeighborhoodcrispcut", {{0, "square", "Square"}, {1, "circle", "Circle"}, {2, "diamond", "Diamond"}});
  // The metric is GEGL's own type, the one gegl:distance-transform declares.
  EXPECT_EQ(gegl_operation_find_property("sx:crispcut", "metric")->value_type,
            gegl_operation_find_property("gegl:distance-transform", "metric")->value_type);
  // The sweep asks only whether a text occurs somewhere in the design. It would still pass if the
  // labels of azimuth and elevation were swapped, since both are design texts; the property table
  // above is what ties each text to its property. Neither check replaces the other.
  expect_texts_from("sx:crispcut", d);
}

// Takes the same steps as the Crispcut test. Two enumerations share one list of rows here, because
// the bevel under the rings and the rings themselves each have a blend mode of their own.
TEST(Torusline, KeysPropertiesAndEnums) {
  const Design d("torusline");
  // The null in the categories row stands for a key the operation does not set.
  expect_keys("sx:torusline", {{"name", "sx:torusline"},
                               {"title", "Torusline"},
                               {"categories", nullptr},
                               {"description", "Make a Torusline effect"},
                               {"gimp:menu-path", "<Image>/Filters/Text Styling"},
                               {"gimp:menu-label", "Torusline..."}});
  EXPECT_NE(gegl_operation_get_key("sx:torusline", "reference-hash"), nullptr);
  // The enum defaults are nicks, and their case differs from Crispcut's: "Hardlight" here,
  // "hardlight" there. "Median radius" also has a small r in this design, where Crispcut's has a
  // capital. Copying a row from one table to another therefore needs both strings checked against
  // the fixture.
  expect_properties(
      "sx:torusline",
      {
          {.name = "rings", .kind = 'e', .fallback = "fourrings", .label = "Amount of rings:",
           .blurb = "Choose the amount of rings 1-4", .enum_type = "ringtime"},
          {.name = "bevelsize", .kind = 'i', .fallback = "3", .label = "Size of the bevel",
           .blurb = d.starting("Median radius"), .min = 1, .max = 9, .ui_min = 1, .ui_max = 9,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "ringsize", .kind = 'i', .fallback = "6", .label = "Ring size", .blurb = d.starting("Control the size"),
           .min = 4, .max = 9, .ui_min = 4, .ui_max = 9, .keys = {{"unit", "pixel-distance"}}},
          {.name = "azimuth", .kind = 'd', .fallback = "67", .label = "Azimuth of the bevel",
           .blurb = "Light angle (degrees)", .min = 20, .max = 90, .ui_min = 20, .ui_max = 90,
           .keys = {{"unit", "degree"}, {"direction", "ccw"}}},
          {.name = "elevation", .kind = 'd', .fallback = "35", .label = "Elevation of the bevel",
           .blurb = d.starting("Elevation angle"), .min = 7, .max = 70, .ui_min = 7, .ui_max = 70,
           .keys = {{"unit", "degree"}}},
          {.name = "depth", .kind = 'i', .fallback = "15", .label = "Depth and or detail of the bevel",
           .blurb = d.starting("Brings out depth"), .min = 4, .max = 65, .ui_min = 4, .ui_max = 65},
          {.name = "bottombevelopacity", .kind = 'd', .fallback = "1", .label = "Opacity of the bottom bevel.",
           .blurb = "Opacity of the bottom bevel. 0 disables it entirely", .min = 0, .max = 1, .ui_min = 0, .ui_max = 1},
          {.name = "blendbevel", .kind = 'e', .fallback = "Hardlight", .label = "Under bevel blend mode",
           .blurb = "Blend mode of the bevel under the rings", .enum_type = "underbevelblendmode"},
          {.name = "blendrings", .kind = 'e', .fallback = "Hardlight", .label = "Torusline blend mode",
           .blurb = d.starting("Blend mode of the torusline"), .enum_type = "toruslineblendmode"},
          {.name = "ringshape", .kind = 'e', .fallback = "circle", .label = "Shape of ring",
           .blurb = d.starting("Shape of the Rings"), .enum_type = "shapeofring"},
          {.name = "darkbevelslider", .kind = 'd', .fallback = "0", .label = "Dark color bevel fix",
           .blurb = d.starting("Slide up if"), .min = 0, .max = 0.12, .ui_min = 0, .ui_max = 0.12},
          {.name = "imageupload", .kind = 'f', .fallback = "", .label = "Image Overlay (use grayscale text)",
           .blurb = d.starting("Upload an image file")},
          {.name = "colormode", .kind = 'b', .fallback = "false", .label = "Recolor bevel",
           .blurb = d.starting("Recolor Bevel with")},
          {.name = "color", .kind = 'c', .fallback = "#ff9f00", .label = "Color of bevel",
           .blurb = d.starting("Optional Color Overlay"), .keys = {{"sensitive", "colormode"}}},
      });
  // The stored number is one less than the count of rings, and two rings make one structure: value
  // 3 is four rings or two structures, value 2 is three rings or one and a half. The default,
  // fourrings, is the last row.
  expect_enum("ringtime", {{0, "onering", "One Ring (half structure)"},
                           {1, "tworings", "Two Rings (one structure)"},
                           {2, "threerings", "Three Rings (one and a half structures)"},
                           {3, "fourrings", "Four Rings (two structures)"}});
  // One list serves both types below, so a mode added to only one of them needs the lists split.
  // Nick and label are separate strings even where they look alike: ColorDodge is the same in
  // both, while GrainMerge is shown as "Grain Merge".
  const std::vector<EnumRow> blends = {{0, "Hardlight", "HardLight"},  {1, "Multiply", "Multiply"},
                                       {2, "ColorDodge", "ColorDodge"}, {3, "Plus", "Plus"},
                                       {4, "Darken", "Darken"},         {5, "Lighten", "Lighten"},
                                       {6, "Overlay", "Overlay"},       {7, "GrainMerge", "Grain Merge"},
                                       {8, "Softlight", "Soft Light"},  {9, "Addition", "Addition"}};
  expect_enum("underbevelblendmode", blends);
  expect_enum("toruslineblendmode", blends);
  // The same three rows as Crispcut's median shapes, registered under a type name of its own;
  // again the default is circle, value 1.
  expect_enum("shapeofring", {{0, "square", "Square"}, {1, "circle", "Circle"}, {2, "diamond", "Diamond"}});
  expect_texts_from("sx:torusline", d);
}

TEST(Brasscrest, KeysPropertiesAndEnums) {
  // The fixture carries a 2 in its name although the operation is sx:brasscrest, so the file name
  // cannot be derived from the operation.
  const Design d("brasscrest2");
  expect_keys("sx:brasscrest", {{"name", "sx:brasscrest"},
                                {"title", "Brasscrest"},
                                {"categories", nullptr},
                                {"description", d.starting("A special filter")},
                                {"gimp:menu-path", "<Image>/Filters/Text Styling"},
                                {"gimp:menu-label", "Brasscrest..."}});
  EXPECT_NE(gegl_operation_get_key("sx:brasscrest", "reference-hash"), nullptr);
  // Shared by the five rows that the switch hides: sharpen, liquid, smooth, opacitynoise and seed.
  // The expression spells the property with an underscore, while GLib turns underscores in
  // property names into dashes, which is why the panel test at the end lists "advanced-options".
  const std::pair<const char*, const char*> advanced{"visible", "advanced_options"};
  // One description serves all three channels, so it is looked up once. The pointer leads into d
  // and stays valid until the end of the test.
  const char* solar = d.starting("Solarization is another name");
  // Hard bounds and slider ends are separate fields even where they agree. They part for
  // opacitynoise: its slider stops at 0.4 but the property accepts up to 1, so 0.8 is a legal
  // value that the slider cannot reach. The seed row has no description, which the sweep below
  // allows for.
  expect_properties(
      "sx:brasscrest",
      {
          {.name = "advanced_options", .kind = 'b', .fallback = "false", .label = "Detailed options",
           .blurb = "Show all settings for this plugin."},
          {.name = "blendmode", .kind = 'e', .fallback = "hardlight", .label = "Blend Mode of Crispcut's Internal Emboss",
           .blurb = "Blend mode of Crispcut's internal emboss", .enum_type = "goldcrispcut"},
          {.name = "color", .kind = 'c', .fallback = "#f8f2d4", .label = "Color Overlay of Metal",
           .blurb = "This filter can be any color not just gold."},
          {.name = "opacitycolor", .kind = 'd', .fallback = "0.9", .label = "Opacity of Color. (0% opacity = Silver)",
           .blurb = "Opacity of Color. Make opacity 0 for silver", .min = 0, .max = 0.9, .ui_min = 0, .ui_max = 0.9},
          {.name = "size", .kind = 'i', .fallback = "3", .label = "Size of the Bevel", .blurb = d.starting("Median Radius"),
           .min = 1, .max = 9, .ui_min = 1, .ui_max = 9, .keys = {{"unit", "pixel-distance"}}},
          {.name = "flatsurface", .kind = 'd', .fallback = "1", .label = "Bevel's Flat Surface control",
           .blurb = d.starting("Moving this slider up"), .min = 1, .max = 2.5, .ui_min = 1, .ui_max = 2.5},
          {.name = "azimuth", .kind = 'd', .fallback = "67", .label = "Azimuth", .blurb = "Light angle (degrees)",
           .min = 20, .max = 90, .ui_min = 20, .ui_max = 90, .keys = {{"unit", "degree"}, {"direction", "ccw"}}},
          {.name = "elevation", .kind = 'd', .fallback = "35", .label = "Elevation", .blurb = d.starting("Elevation angle"),
           .min = 7, .max = 70, .ui_min = 7, .ui_max = 70, .keys = {{"unit", "degree"}}},
          {.name = "depth", .kind = 'i', .fallback = "24", .label = "Depth and or detail",
           .blurb = d.starting("Brings out depth"), .min = 8, .max = 45, .ui_min = 8, .ui_max = 45},
          {.name = "sharpen", .kind = 'd', .fallback = "0", .label = "Sharpen Radius", .blurb = d.starting("Unsharp mask"),
           .min = 0, .max = 5, .ui_min = 0, .ui_max = 5, .keys = {advanced}},
          {.name = "liquid", .kind = 'd', .fallback = "0", .label = "Liquidify Metal", .blurb = d.starting("In default"),
           .min = 0, .max = 0.5, .ui_min = 0, .ui_max = 0.5, .small = 0, .big = 0.5, .keys = {advanced}},
          {.name = "solar1", .kind = 'd', .fallback = "5.2", .label = "Solarization of Red Channel", .blurb = solar,
           .min = 5, .max = 6, .ui_min = 5, .ui_max = 6, .small = 5, .big = 6},
          {.name = "solar2", .kind = 'd', .fallback = "5.6", .label = "Solarization of Green Channel", .blurb = solar,
           .min = 4.5, .max = 5.6, .ui_min = 4.5, .ui_max = 5.6, .small = 4.5, .big = 5.6},
          {.name = "solar3", .kind = 'd', .fallback = "2.1", .label = "Solarization of Blue Channel", .blurb = solar,
           .min = 2, .max = 2.6, .ui_min = 2, .ui_max = 2.6, .small = 2, .big = 5},
          {.name = "bloom", .kind = 'd', .fallback = "29", .label = "Bloom glow effect", .blurb = d.starting("This is Gimp's"),
           .min = 6, .max = 70, .ui_min = 6, .ui_max = 70},
          {.name = "smooth", .kind = 'i', .fallback = "2", .label = "Smooth Metal",
           .blurb = "Noise reduction to smooth the metal", .min = 1, .max = 4, .ui_min = 1, .ui_max = 4,
           .keys = {advanced}},
          {.name = "opacitynoise", .kind = 'd', .fallback = "0.27", .label = "Opacity of noise",
           .blurb = "Opacity of noise seed. 0 disables.", .min = 0, .max = 1, .ui_min = 0, .ui_max = 0.4,
           .keys = {advanced}},
          {.name = "seed", .kind = 's', .fallback = "0", .label = "Random seed of noise", .keys = {advanced}},
      });
  // The five nicks also exist in Crispcut's enumeration, but the numbers are not the same: plus is
  // 2 here and 3 there, softlight 4 here and 8 there. Code that passes a mode from one filter to
  // the other has to go by nick and not by number. The label differs too, "Hard Light" against
  // "HardLight".
  expect_enum("goldcrispcut", {{0, "hardlight", "Hard Light"},
                               {1, "colordodge", "Color Dodge"},
                               {2, "plus", "Plus"},
                               {3, "darken", "Darken"},
                               {4, "softlight", "Soft Light"}});
  expect_texts_from("sx:brasscrest", d);
}

TEST(Mirrorplate, KeysPropertiesAndEnums) {
  const Design d("mirrorplate");
  // The category is written in lower case here, unlike the "Artistic" of Crispcut and Bubbleskin,
  // and the sweep compares it with the design by case.
  expect_keys("sx:mirrorplate", {{"name", "sx:mirrorplate"},
                                 {"title", "Mirrorplate metal text styler"},
                                 {"categories", "artistic"},
                                 {"description", d.starting("Make metal mirrorplate")},
                                 {"gimp:menu-path", "<Image>/Filters/Text Styling"},
                                 {"gimp:menu-label", "Mirrorplate Text..."}});
  EXPECT_NE(gegl_operation_get_key("sx:mirrorplate", "reference-hash"), nullptr);
  // Marks a row that is shown only while guichange has the nick in braces. That nick is row 1 of
  // the enumeration checked below, so renaming it means changing the enumeration and this
  // expression together.
  const std::pair<const char*, const char*> advanced{"visible", "guichange {advancemirrorplatetext}"};
  // Several bounds are wider than their sliders: bvradius accepts 5 to 15 while the slider ends at
  // 9, and glow has no practical upper limit while its slider ends at 14. A glow of 20 is
  // therefore valid though it cannot be dragged to. Seven rows carry the advanced key, which
  // leaves eight for the basic panel.
  expect_properties(
      "sx:mirrorplate",
      {
          {.name = "guichange", .kind = 'e', .fallback = "defaultmirrorplatetext", .label = "Part of filter displayed",
           .blurb = "Change the GUI option", .enum_type = "guiendmirrorplatetextlist"},
          {.name = "bvradius", .kind = 'd', .fallback = "7", .label = "Radius of bevel", .blurb = d.starting("This setting"),
           .min = 5, .max = 15, .ui_min = 5, .ui_max = 9, .gamma = 1.5},
          {.name = "bevelconfig", .kind = 'd', .fallback = "58", .label = "Depth Angle", .blurb = d.starting("Emboss Elevation"),
           .min = 45, .max = 80, .ui_min = 45, .ui_max = 80, .keys = {{"unit", "degree"}}},
          {.name = "azimuth", .kind = 'd', .fallback = "60", .label = "Rotate Lighting", .blurb = "Light angle (degrees)",
           .min = 28, .max = 350, .ui_min = 28, .ui_max = 350, .keys = {{"unit", "degree"}, {"direction", "ccw"}}},
          {.name = "solar1", .kind = 'd', .fallback = "2.7", .label = "Solarization of Red Channel",
           .blurb = "Gimp's alien map filter adjusting Red Channel", .min = 2.0, .max = 2.8, .ui_min = 2.0, .ui_max = 2.8},
          {.name = "solar2", .kind = 'd', .fallback = "2.8", .label = "Solarization of Green Channel",
           .blurb = "Gimp's alien map filter adjusting Green Channel", .min = 2.2, .max = 2.8, .ui_min = 2.2, .ui_max = 2.8},
          {.name = "solar3", .kind = 'd', .fallback = "2.1", .label = "Solarization of Blue Channel",
           .blurb = "Gimp's alien map filter adjusting Blue Channel", .min = 0, .max = 4, .ui_min = 0, .ui_max = 4},
          {.name = "lightmetal", .kind = 'd', .fallback = "0", .label = "Darkness to Light", .blurb = "Lightness adjustment",
           .min = -10, .max = 7, .ui_min = -10, .ui_max = 7},
          {.name = "smoothmetal", .kind = 'i', .fallback = "2", .label = "Smooth metal",
           .blurb = "Smoothness via noise reduction", .min = 0, .max = 7, .ui_min = 0, .ui_max = 7, .keys = {advanced}},
          {.name = "glow", .kind = 'd', .fallback = "6", .label = "Glow effect (bloom)", .blurb = "Glow strength via gegl:bloom",
           .min = 0, .max = kMax, .ui_min = 0, .ui_max = 14, .keys = {advanced}},
          {.name = "softglow", .kind = 'd', .fallback = "3", .label = "Soft glow effect",
           .blurb = "Glow strength via gegl:softglow", .min = 1, .max = 7, .ui_min = 1, .ui_max = 7,
           .keys = {{"unit", "pixel-distance"}, advanced}},
          {.name = "sharpen", .kind = 'd', .fallback = "0.2", .label = "Sharpen Metal",
           .blurb = d.starting("Scaling factor"), .min = 0, .max = 0.9, .ui_min = 0, .ui_max = 0.9, .gamma = 3.0,
           .keys = {advanced}},
          {.name = "smoothedge", .kind = 'd', .fallback = "50", .label = "Median to smooth rough edges",
           .blurb = "Neighborhood alpha percentile", .min = 0, .max = 100, .ui_min = 0, .ui_max = 100, .keys = {advanced}},
          {.name = "opacity", .kind = 'd', .fallback = "1", .label = "Hyper Opacity for edges",
           .blurb = "Above 100 opacity for edges", .min = 1, .max = 3, .ui_min = 1, .ui_max = 3, .keys = {advanced}},
          // Any value at all, though the slider spans only 0.195 to 0.231.
          {.name = "th", .kind = 'd', .fallback = "0.21", .label = "Threshold Alpha of Bevel",
           .blurb = "Bevel's threshold Alpha", .ui_min = 0.195, .ui_max = 0.231, .keys = {advanced}},
      });
  // The default is value 0, the basic panel, so the rows marked as advanced start out hidden.
  expect_enum("guiendmirrorplatetextlist", {{0, "defaultmirrorplatetext", "Basic Metal Sliders"},
                                            {1, "advancemirrorplatetext", "Advance Metal Sliders and Edge Smooth"}});
  expect_texts_from("sx:mirrorplate", d);
}

// This filter has no enumerated property, so the test goes straight from the property table to the
// sweep.
TEST(Bubbleskin, KeysAndProperties) {
  const Design d("bubbleskin");
  expect_keys("sx:bubbleskin", {{"name", "sx:bubbleskin"},
                                {"title", "Bubbleskin"},
                                {"categories", "Artistic"},
                                {"description", d.starting("Make Bubbleskin text")},
                                {"gimp:menu-path", "<Image>/Filters/Text Styling"},
                                {"gimp:menu-label", "Bubbleskin..."}});
  EXPECT_NE(gegl_operation_get_key("sx:bubbleskin", "reference-hash"), nullptr);
  // The negated half of a pair of conditions: hue, lightness and src can be edited while wildcolor
  // is off, hslcolor while it is on. As wildcolor defaults to false, the first group starts
  // enabled. Saturation carries neither condition and stays available in both modes. The space
  // after the exclamation mark belongs to the expected string.
  const std::pair<const char*, const char*> hue_mode{"sensitive", "! wildcolor"};
  // The prefix for the hue description includes the full stop and the space, because the label
  // "Color rotation" is a design text as well and a shorter prefix would match both. The role key
  // on bubblestatus is among those the sweep compares with the design.
  expect_properties(
      "sx:bubbleskin",
      {
          {.name = "gaus", .kind = 'd', .fallback = "6", .label = "Balloonification of text",
           .blurb = d.starting("Makes the text blow up"), .min = 0.5, .max = 20, .ui_min = 0.5, .ui_max = 12, .gamma = 1.5},
          {.name = "hue", .kind = 'd', .fallback = "0", .label = "Color rotation", .blurb = d.starting("Color rotation. "),
           .min = -180, .max = 180, .ui_min = -180, .ui_max = 180, .keys = {hue_mode}},
          {.name = "lightness", .kind = 'd', .fallback = "-7", .label = "Lightness", .blurb = "Lightness adjustment",
           .min = -15, .max = 15, .ui_min = -15, .ui_max = 15, .keys = {hue_mode}},
          {.name = "saturation", .kind = 'd', .fallback = "1.2", .label = "Saturation",
           .blurb = d.starting("Saturation control"), .min = 0, .max = 2, .ui_min = 0, .ui_max = 2},
          {.name = "src", .kind = 'f', .fallback = "", .label = d.starting("Image file overlay"),
           .blurb = d.starting("Upload an image"), .keys = {hue_mode}},
          {.name = "wildcolor", .kind = 'b', .fallback = "false", .label = "Enable alternative HSL Color mode for Bubbleskin",
           .blurb = d.starting("Allow Bubbleskin")},
          {.name = "hslcolor", .kind = 'c', .fallback = "#f88cfb", .label = "HSL Color Overlay",
           .blurb = d.starting("Optional HSL Color"), .keys = {{"sensitive", "wildcolor"}}},
          {.name = "bubblestatus", .kind = 'b', .fallback = "true", .label = "Bubbleskin on/off switch",
           .blurb = d.starting("Disable Bubbleskin"), .keys = {{"role", "output-extent"}}},
      });
  expect_texts_from("sx:bubbleskin", d);
}

// The longest of the property tables, with 21 rows, 12 of them shown only on the advanced panel.
TEST(Lustrekit, KeysPropertiesAndEnums) {
  const Design d("lustrekit");
  expect_keys("sx:lustrekit", {{"name", "sx:lustrekit"},
                               {"title", "Lustrekit"},
                               {"categories", nullptr},
                               {"description", d.starting("Lustrekit text generation")},
                               {"gimp:menu-path", "<Image>/Filters/Text Styling"},
                               {"gimp:menu-label", "Lustrekit mega text styler..."}});
  EXPECT_NE(gegl_operation_get_key("sx:lustrekit", "reference-hash"), nullptr);
  // Works as in Mirrorplate, with this filter's own nick in the braces; guichange has the same
  // name in both operations but an enumeration of its own in each.
  const std::pair<const char*, const char*> advanced{"visible", "guichange {advancelustrekit}"};
  // The blendmode row has no description. The label "Color Overlay " ends in a space that must
  // stay, since texts are matched exactly. The saturation lookup uses "Saturation to control"
  // because "Saturation" alone would also match the label. For topbevelexpand the hard range, 0.5
  // to 40, goes past the slider at both ends, which run from 1 to 9.
  expect_properties(
      "sx:lustrekit",
      {
          {.name = "guichange", .kind = 'e', .fallback = "defaultlustrekit", .label = "Part of filter to be displayed",
           .blurb = "Change the GUI option", .enum_type = "guiendlustrekitlist"},
          {.name = "blendmode", .kind = 'e', .fallback = "GrainMerge", .label = "Blend Mode of Internal Emboss",
           .enum_type = "GeglBlendModeTypefacetlustrekit"},
          {.name = "smooth", .kind = 'i', .fallback = "12", .label = "Smooth Metal",
           .blurb = "Smooth the bevel using noise reduction", .min = 0, .max = 14, .ui_min = 0, .ui_max = 14,
           .keys = {advanced}},
          {.name = "solar1", .kind = 'd', .fallback = "1.5", .label = "Solarization of Red Channel",
           .blurb = d.starting("Alien Map on Red"), .min = 0.5, .max = 8, .ui_min = 0.5, .ui_max = 8, .keys = {advanced}},
          {.name = "solar2", .kind = 'd', .fallback = "0.75", .label = "Solarization of Green Channel",
           .blurb = d.starting("Alien Map on Green"), .min = 0.5, .max = 8, .ui_min = 0.5, .ui_max = 8, .keys = {advanced}},
          {.name = "solar3", .kind = 'd', .fallback = "3.8", .label = "Solarization of Blue Channel",
           .blurb = d.starting("Alien Map on Blue"), .min = 1, .max = 30, .ui_min = 1, .ui_max = 30, .keys = {advanced}},
          {.name = "radius", .kind = 'i', .fallback = "15", .label = "Median's Radius (wideness control)",
           .blurb = d.starting("Neighborhood radius"), .min = 0, .max = 30, .ui_min = 0, .ui_max = 30,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "alphapercentile", .kind = 'd', .fallback = "30", .label = "Median's Alpha Percentile (wideness control)",
           .blurb = "Neighborhood alpha percentile", .min = 0, .max = 30, .ui_min = 0, .ui_max = 30},
          {.name = "azimuth", .kind = 'd', .fallback = "48", .label = "Azimuth", .blurb = "Light angle (degrees)",
           .min = 30, .max = 90, .ui_min = 30, .ui_max = 90, .keys = {{"unit", "degree"}, advanced}},
          {.name = "elevation", .kind = 'd', .fallback = "29", .label = "Elevation",
           .blurb = "Rotate the brightest pixels of the bevel", .min = 20, .max = 80, .ui_min = 20, .ui_max = 80,
           .keys = {{"unit", "degree"}}},
          {.name = "depth", .kind = 'd', .fallback = "24", .label = "Depth and or detail of bevel",
           .blurb = d.starting("Emboss's depth"), .min = 1, .max = 99, .ui_min = 1, .ui_max = 99,
           .keys = {{"unit", "degree"}}},
          {.name = "gaus", .kind = 'd', .fallback = "3", .label = "Internal Gaussian Blur (fatness of bevel)",
           .blurb = "Gaussian Blur makes a normal fat bevel", .min = 0, .max = 9, .ui_min = 0, .ui_max = 9},
          {.name = "box", .kind = 'i', .fallback = "6", .label = "Internal Box Blur (makes sharper bevel)",
           .blurb = "Box Blur makes a sharper bevel", .min = 0, .max = 6, .ui_min = 0, .ui_max = 6, .gamma = 1.5},
          {.name = "color", .kind = 'c', .fallback = "#ffb957", .label = "Color Overlay ",
           .blurb = "The color of the gold/metallic bevel"},
          {.name = "saturation", .kind = 'd', .fallback = "0.7", .label = "Saturation",
           .blurb = d.starting("Saturation to control"), .min = 0, .max = 2, .ui_min = 0, .ui_max = 2, .keys = {advanced}},
          {.name = "amopacity", .kind = 'd', .fallback = "1", .label = "Opacity of Solarization Effect",
           .blurb = d.starting("Alien Map (three"), .min = 0.7, .max = 1, .ui_min = 0.7, .ui_max = 1, .small = 0.1,
           .big = 0.1, .keys = {advanced}},
          {.name = "llopacity", .kind = 'd', .fallback = "0.3", .label = "Opacity of linear light blended bevel",
           .blurb = d.starting("A bevel bumpmap"), .min = 0, .max = 0.35, .ui_min = 0, .ui_max = 0.35, .keys = {advanced}},
          {.name = "sobelopacity", .kind = 'd', .fallback = "0.15", .label = "Opacity of edge sobel",
           .blurb = d.starting("Edge sobel"), .min = 0, .max = 1, .ui_min = 0, .ui_max = 1, .keys = {advanced}},
          {.name = "topbevelexpand", .kind = 'd', .fallback = "7", .label = "Top blended bevel expansion",
           .blurb = d.starting("Make a normal bevel"), .min = 0.5, .max = 40, .ui_min = 1, .ui_max = 9, .gamma = 1.5,
           .keys = {advanced}},
          {.name = "topbevelelevation", .kind = 'd', .fallback = "45", .label = "Top blended bevel elevation",
           .blurb = "Elevation angle (degrees)", .min = 0, .max = 180, .ui_min = 0, .ui_max = 180,
           .keys = {{"unit", "degree"}, advanced}},
          {.name = "topbeveldepth", .kind = 'i', .fallback = "40", .label = "Top blended bevel depth",
           .blurb = d.starting("Emboss depth -"), .min = 1, .max = 100, .ui_min = 1, .ui_max = 100, .keys = {advanced}},
      });
  expect_enum("guiendlustrekitlist",
              {{0, "defaultlustrekit", "Basic Sliders"}, {1, "advancelustrekit", "All Sliders for technical users"}});
  // Rows 0 to 9 are the same as the blend modes of Torusline, and row 10 is an addition. The
  // default, GrainMerge, is value 7, unlike the other filters here, whose blend modes start at 0.
  expect_enum("GeglBlendModeTypefacetlustrekit", {{0, "Hardlight", "HardLight"},
                                                  {1, "Multiply", "Multiply"},
                                                  {2, "ColorDodge", "ColorDodge"},
                                                  {3, "Plus", "Plus"},
                                                  {4, "Darken", "Darken"},
                                                  {5, "Lighten", "Lighten"},
                                                  {6, "Overlay", "Overlay"},
                                                  {7, "GrainMerge", "Grain Merge"},
                                                  {8, "Softlight", "Soft Light"},
                                                  {9, "Addition", "Addition"},
                                                  {10, "EmbossBlend", "ImageandColorOverlayMode"}});
  expect_texts_from("sx:lustrekit", d);
}

// The panels of Mirrorplate and Lustrekit: the basic panel shows the properties without a
// "visible" key, the advanced panel shows them all.
TEST(BevelPanels, TheBasicPanelShowsTheDocumentedProperties) {
  // Brasscrest is held to the same rule, with a boolean switch in place of an enumeration. The
  // lists are in dialog order, and that order is part of the check. Names are written as GLib
  // stores them, hence the dash in "advanced-options". Giving a property a visible key, or taking
  // one away, means changing its list here as well as its row in the filter's own test.
  const std::map<std::string, std::vector<std::string>> basic = {
      {"sx:mirrorplate",
       {"guichange", "bvradius", "bevelconfig", "azimuth", "solar1", "solar2", "solar3", "lightmetal"}},
      {"sx:lustrekit", {"guichange", "blendmode", "radius", "alphapercentile", "elevation", "depth", "gaus", "box", "color"}},
      {"sx:brasscrest",
       {"advanced-options", "blendmode", "color", "opacitycolor", "size", "flatsurface", "azimuth", "elevation", "depth",
        "solar1", "solar2", "solar3", "bloom"}},
  };
  // The map yields the operations in order of name and not as written above; this does no harm,
  // since each is checked independently.
  for (const auto& [op, names] : basic) {
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op.c_str(), &n);
    std::vector<std::string> shown;
    // Any visible key at all takes a property off the basic list, whatever its expression says,
    // while a sensitive key has no effect because it does not hide the row. The switch itself has
    // no visible key and so appears in each list; if it hid itself, there would be no way back
    // from the basic panel.
    for (guint i = 0; i < n; ++i)
      if (!gegl_param_spec_get_property_key(specs[i], "visible")) shown.emplace_back(specs[i]->name);
    // The names were copied into strings above, so the array can go before the comparison. As
    // before, only the array is freed.
    g_free(specs);
    // Compares names and order in one step and prints both lists on failure. For Brasscrest, 18
    // properties less the 5 with a visible key must leave exactly the 13 listed.
    EXPECT_EQ(shown, names) << op;
  }
}
