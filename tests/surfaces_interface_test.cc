// The eight text surfaces as the host sees them: keys, properties and enums, every text against
// the design document, the inner nodes with their settings and graph strings, the wiring and its
// re-linking, and the redirects.
//
// tests/fixtures/design/<deliverable>.jsonl holds every double-quoted text of the filter's
// section of the design document, one JSON string a line, made with
//   tools/design/quoted-texts.py DOCUMENT "Gritglyph 2" > tests/fixtures/design/gritglyph2.jsonl
// Graph strings are compared with those texts, never retyped here.
#include "harness/harness.h"
#include "harness/interface.h"

#include "frame/hosts.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace sx::test;

namespace {

// ---------------------------------------------------------------------------------------------
// The design document's texts

// One line of the fixture: a JSON string.
std::string json_string(const std::string& line) {
  // The loop runs from index 1 to one before the last character, so the two enclosing quotes stay
  // out of the result. A line holding "a\nb" between its quotes gives three characters: a, a line
  // feed, b. The bound i + 1 < size also holds for an empty or one-character line, where nothing
  // is read and the result is empty.
  std::string out;
  for (std::size_t i = 1; i + 1 < line.size(); ++i) {
    if (line[i] != '\\') {
      out += line[i];
      continue;
    }
    // Steps from the backslash to the character that selects the escape. The for loop's own
    // increment then moves past that character, so a two-character escape is consumed whole and
    // its second half is not copied again as plain text.
    const char c = line[++i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'u': out += static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16)); i += 4; break;
      default: out += c;  // \" \\ \/
    }
  }
  return out;
}

// Reads one fixture into memory, a text per line and in file order. It returns a value, so it
// can't use ASSERT, which needs a void function. A missing or empty file therefore fails the
// expectation with the fixture's name, and callers go on with an empty list.
std::vector<std::string> design_texts(const char* deliverable) {
  std::vector<std::string> texts;
  std::ifstream in(std::string(SX_FIXTURES "/design/") + deliverable + ".jsonl");
  // A line of fewer than two characters has no room for a pair of quotes, so blank lines are
  // skipped instead of turning into empty texts that a search could match.
  for (std::string line; std::getline(in, line);)
    if (line.size() >= 2) texts.push_back(json_string(line));
  EXPECT_FALSE(texts.empty()) << deliverable;
  return texts;
}

// Compares whole strings byte for byte, with no trimming and no substring match. A null text is
// never among the texts, so a key or label that is absent can't pass as found.
bool among(const std::vector<std::string>& texts, const char* text) {
  return text && std::find(texts.begin(), texts.end(), text) != texts.end();
}

// One filter under test. The deliverable is the base name of its fixture, so "gritglyph2" leads to
// design/gritglyph2.jsonl, while op is the name GEGL knows it by.
struct Filter {
  const char* op;
  const char* deliverable;
  int graph_strings;  // gegl:gegl nodes it makes
};

// The tests that apply to all eight filters run over this table. Magmacrag's 14 graph strings are
// its volcanic stage, its magma stage and the twelve lava presets; the twos are glow and surface
// in Gritglyph 2, blood and finish in Frostgore. Adding a graph string to a filter means raising
// its count here as well as its row list further down.
const Filter kFilters[] = {{"sx:gritglyph", "gritglyph", 0}, {"sx:gritglyph2", "gritglyph2", 2},
                           {"sx:glintype", "glintype", 0},   {"sx:lumenrod", "lumenrod", 1},
                           {"sx:frostgore", "frostgore", 2}, {"sx:wobblegum", "wobblegum", 0},
                           {"sx:magmacrag", "magmacrag", 14}, {"sx:huestreak", "huestreak", 0}};

// The graph strings an instance may carry: the document's texts, and what follows from them.
std::vector<std::string> graph_string_texts(const Filter& f) {
  std::vector<std::string> texts = design_texts(f.deliverable);
  // The count is taken before the loop because the loop appends to the same vector. With
  // texts.size() as the bound, Lumenrod's added strings would be visited too, each would add
  // another with one more line feed, and the loop would not end.
  const std::size_t n = texts.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Lumenrod's invert string is its quoted text followed by one line feed.
    if (std::string(f.deliverable) == "lumenrod") texts.push_back(texts[i] + "\n");
    // Lava preset k is the lava template with its wave seed replaced by the k-th seed.
    const std::string seed = "seed=2832664790";
    // Texts that contain the template's seed are expanded with eleven other seeds. The template
    // itself stays in the list as the first preset, which makes twelve for each such text.
    if (std::string(f.deliverable) == "magmacrag" && texts[i].find(seed) != std::string::npos)
      for (const char* other : {"3520", "73520", "753345", "94334", "9354", "122354", "3563554", "57454", "35654",
                                "53426", "89452"}) {
        // A fresh copy of the template is taken for each seed, since after the first replacement
        // the original seed can no longer be found in that copy. It also keeps push_back away from
        // a string inside the vector it may be moving.
        std::string preset = texts[i];
        // Replaces the 15 characters of "seed=2832664790" whatever the length of the new number.
        // With 3520 the string gets 6 characters shorter, and the text on both sides of the seed
        // stays as the document has it.
        preset.replace(preset.find(seed), seed.size(), std::string("seed=") + other);
        texts.push_back(preset);
      }
  }
  return texts;
}

// Collects the direct children that run a graph string and does not descend into the nodes those
// strings build. The pointers are borrowed from the graph, so they are good only while the
// caller's Rig lives.
std::vector<GeglNode*> graph_string_nodes(GeglNode* meta) {
  std::vector<GeglNode*> found;
  GSList* children = gegl_node_get_children(meta);
  for (GSList* l = children; l; l = l->next)
    if (operation_of(GEGL_NODE(l->data)) == "gegl:gegl") found.push_back(GEGL_NODE(l->data));
  // Frees the list cells that gegl_node_get_children allocated. The nodes in it still belong to
  // the graph and must not be released here.
  g_slist_free(children);
  return found;
}

// Reads the graph string back as the node holds it. GEGL hands out an allocated copy, which is
// freed after it has been moved into a std::string; an unset string comes back as an empty one.
std::string string_of(GeglNode* node) {
  gchar* text = nullptr;
  gegl_node_get(node, "string", &text, nullptr);
  std::string s = text ? text : "";
  g_free(text);
  return s;
}

// ---------------------------------------------------------------------------------------------
// Inner nodes

// A setting of an inner node as text: numbers as %g, enums by nick, colours as their values.
std::string setting_text(GeglNode* node, const char* name) {
  // An unknown property gives a fixed text instead of a crash or a failed assertion in here.
  // Compared with an expected value it fails in the caller, where the message shows the node's
  // label and the name that was misspelt or has gone.
  GParamSpec* p = gegl_node_find_property(node, name);
  if (!p) return "(no such property)";
  GValue v = G_VALUE_INIT;
  // The value is initialised with the property's own type, so GEGL returns it unconverted and the
  // chain of type tests below sees what the property really is.
  g_value_init(&v, p->value_type);
  gegl_node_get_property(node, name, &v);
  // Stays empty for a type that no branch below handles, such as unsigned integers and strings.
  // Seeds are unsigned, which is why the redirect test reads them with gegl_node_get and not
  // through this function.
  std::string text;
  char buffer[64];
  if (G_VALUE_HOLDS_DOUBLE(&v)) {
    // %g keeps six significant digits and drops trailing zeros: 1.0 becomes "1", 0.3 stays "0.3",
    // 10000 stays "10000". Expected values in the tables have to be written in this form, so "1.0"
    // would not match.
    g_snprintf(buffer, sizeof buffer, "%g", g_value_get_double(&v));
    text = buffer;
  } else if (G_VALUE_HOLDS_INT(&v)) {
    text = std::to_string(g_value_get_int(&v));
  } else if (G_VALUE_HOLDS_BOOLEAN(&v)) {
    text = g_value_get_boolean(&v) ? "true" : "false";
  } else if (G_VALUE_HOLDS_ENUM(&v)) {
    // The lookup gives null when the number is no member of the enum. The question mark then makes
    // the comparison fail visibly where reading the nick would dereference null.
    GEnumValue* e = g_enum_get_value(G_PARAM_SPEC_ENUM(p)->enum_class, g_value_get_enum(&v));
    text = e ? e->value_nick : "?";
  } else if (G_VALUE_HOLDS(&v, GEGL_TYPE_COLOR)) {
    text = color_text(GEGL_COLOR(g_value_get_object(&v)));
  }
  // Drops what the value holds, for a colour its reference to the object. It has to come after the
  // text is made, because the colour is read through that reference.
  g_value_unset(&v);
  return text;
}

// One expected inner node. The settings default to an empty list, so a row of just a label and an
// operation checks that the node exists and what it runs. Settings that an outer property drives
// are mostly left out and covered by the redirect test.
struct NodeRow {
  const char* label;
  const char* operation;
  // name and value as setting_text gives them; a colour is written as its colour string
  std::vector<std::pair<const char*, const char*>> settings = {};
};

// Checks the rows against a freshly made filter, so the settings seen are the ones it starts with.
// The count and the lookups complete each other: a missing node fails its lookup, and an extra
// node, which no row would name, shows up in the count.
void expect_nodes(const char* op, const std::vector<NodeRow>& rows) {
  SCOPED_TRACE(op);
  Rig rig(shapes(), op);
  EXPECT_EQ(inner_count(rig.node), static_cast<int>(rows.size()));
  for (const NodeRow& row : rows) {
    GeglNode* node = inner(rig.node, row.label);
    // A failed ASSERT leaves this function, not the test that called it. The remaining rows of
    // this filter are skipped because the null node can't be asked for anything, and the caller
    // goes on with the next filter.
    ASSERT_NE(node, nullptr) << row.label;
    EXPECT_TRUE(is_operation(node, row.operation)) << row.label << " is " << operation_of(node);
    for (const auto& [name, value] : row.settings) {
      // Colours are recognised by their leading # and sent through the same color_text that
      // setting_text uses, so both sides have the same form. The plain "#ffffff" would not have to
      // equal that form.
      const std::string want = value[0] == '#' ? color_text(value) : value;
      EXPECT_EQ(setting_text(node, name), want) << row.label << "." << name;
    }
  }
}

// Sets an enum by nick.
void set_nick(GeglNode* node, const char* name, const char* nick) {
  // The nick is looked up in the enum class that the property's own spec holds, so the caller
  // needs neither the type's name nor the number. A wrong name or nick fails here and returns
  // without setting anything; the calling test carries on with the old value.
  GParamSpec* p = gegl_node_find_property(node, name);
  ASSERT_NE(p, nullptr) << name;
  const GEnumValue* v = g_enum_get_value_by_nick(G_PARAM_SPEC_ENUM(p)->enum_class, nick);
  ASSERT_NE(v, nullptr) << nick;
  gegl_node_set(node, name, v->value, nullptr);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys

TEST(SurfacesInterface, Keys) {
  // The keys are retyped here in full and checked a second time against the design document
  // further down. Spelling and blanks are part of the expected bytes. Entries with nullptr have no
  // text to compare: Glintype, Lumenrod, Wobblegum and Huestreak have neither menu key, Frostgore
  // and Magmacrag no categories.
  const char* text_styling = "<Image>/Filters/Text Styling";
  expect_keys("sx:gritglyph",
              {{"name", "sx:gritglyph"},
               {"title", "Gritglyph"},
               {"categories", "Aristic"},
               {"description", "Gritglyph with GEGL. Color and Image overlay work best if the gritglyph is white.  "},
               {"gimp:menu-path", text_styling},
               {"gimp:menu-label", "Gritglyph (original)..."}});
  // The description is one string: the compiler joins adjacent literals without adding anything
  // between them. The blank before each closing quote is therefore part of the text, including the
  // one after the last full stop.
  expect_keys("sx:gritglyph2",
              {{"name", "sx:gritglyph2"},
               {"title", "Gritglyph 2"},
               {"categories", "Aristic"},
               {"description",
                "GEGL generates specialized beveled text like a rock. Filter HIGHLY RECOMMENDS the user to use their "
                "image file overlay texture. Textures provided in gritglyph 2 repo. This filter has two required "
                "dependency filters; facet and depthcast 2. Both are useful filters on their own and are required for "
                "gritglyph 2 to work. "},
               {"gimp:menu-path", text_styling},
               {"gimp:menu-label", "Gritglyph 2..."}});
  expect_keys("sx:glintype",
              {{"name", "sx:glintype"},
               {"title", "Glintype"},
               {"categories", "hidden"},
               {"description",
                "GEGL renders a shiny effect on text. This won't work on normal images. Only Text! Users are specified "
                "to use Gimp/GEGL blend modes and opacity slider with this"},
               {"gimp:menu-path", nullptr},
               {"gimp:menu-label", nullptr}});
  expect_keys("sx:lumenrod", {{"name", "sx:lumenrod"},
                              {"title", "Lumenrod"},
                              {"categories", "Artistic"},
                              {"description", "Makes a image neon like a lumenrod"},
                              {"gimp:menu-path", nullptr},
                              {"gimp:menu-label", nullptr}});
  expect_keys("sx:frostgore",
              {{"name", "sx:frostgore"},
               {"title", "Frostgore"},
               {"categories", nullptr},
               {"description",
                "Transform plain text into a 'Rudezu to Icicle text style' The reason this filter's name is "
                "'frostgore' is because when red it looks like blood themed horror-esque text but when blue/aqua it "
                "looks like ice themed text."},
               {"gimp:menu-path", text_styling},
               {"gimp:menu-label", "Frostgore..."}});
  expect_keys("sx:wobblegum",
              {{"name", "sx:wobblegum"},
               {"title", "Wobblegum"},
               {"categories", "Aristic"},
               {"description",
                "GEGL puts Jelly/Goo spots on a subject/object. You are expected to use a duplicate layer above and "
                "Gimp's layer mask or eraser to remove undersirable goo regions. This works well with the hard light "
                "blend mode on union or normal at 60-80% opacity. This filter is expected to be extremely slow. "},
               {"gimp:menu-path", nullptr},
               {"gimp:menu-label", nullptr}});
  expect_keys("sx:magmacrag",
              {{"name", "sx:magmacrag"},
               {"title", "Magmacrag"},
               {"categories", nullptr},
               {"description",
                "This filter has 3 modes (Chipped Rock, Volcanic Rock, and Lava Rock). Classic Gimp fans should know "
                "that 'chipped rock' is inspired by the script fu 'chip away'. "},
               {"gimp:menu-path", text_styling},
               {"gimp:menu-label", "Magmacrag"}});
  expect_keys("sx:huestreak",
              {{"name", "sx:huestreak"},
               {"title", "Huestreak (probably broke in Gimp 2.99/3)"},
               {"categories", "hidden"},
               {"description", "GEGL Huestreak - Sliding a colors opacity to 0 will hide a trail/stroke."},
               {"gimp:menu-path", nullptr},
               {"gimp:menu-label", nullptr}});
  // The insertion reports false when the hash is already in the set, so two filters sharing a
  // reference hash fail at the second one. This catches a hash copied along with a filter's
  // source.
  std::set<std::string> hashes;
  for (const Filter& f : kFilters) {
    const char* hash = gegl_operation_get_key(f.op, "reference-hash");
    // Comes before the insertion because building a std::string from a null pointer is undefined.
    // The first filter without a hash ends the test.
    ASSERT_NE(hash, nullptr) << f.op;
    EXPECT_TRUE(hashes.insert(hash).second) << f.op;
  }
}

// ---------------------------------------------------------------------------------------------
// Properties and enums

constexpr double kMax = G_MAXDOUBLE;
// These texts are shared by several tables. The neighborhood text serves both median radii of
// Gritglyph, the one of Gritglyph 2 and the one of Huestreak; the grow text serves Gritglyph and
// Huestreak; the image text serves the two file properties. A change to one of them changes the
// expectation for all its users.
const char* const kNeighborhood = "Neighborhood radius, a negative value will calculate with inverted percentiles";
const char* const kGrowBlurb =
    "The distance to expand the shadow before blurring; a negative value will contract the shadow instead";
const char* const kImageBlurb = "Source image file path (png, jpg, raw, svg, bmp, tif, ...)";

// The kind letters stand for int (i), double (d), seed (s), colour (c), file path (f), enum (e)
// and boolean (b). Members a row leaves out take their defaults, and those named must follow the
// order of the struct's declaration, as C++ demands of designated initialisers. Names are written
// with underscores here and with hyphens in the redirect test; GLib treats the two alike.
TEST(SurfacesInterface, GritglyphProperties) {
  expect_properties(
      "sx:gritglyph",
      {
          {.name = "size", .kind = 'i', .fallback = "1", .label = "Internal Median Blur Radius", .blurb = kNeighborhood,
           .min = 0, .max = 10, .ui_min = 0, .ui_max = 10, .keys = {{"unit", "pixel-distance"}}},
          {.name = "alpha_percentile", .kind = 'd', .fallback = "48", .label = "Internal Median Blur Alpha percentile",
           .blurb = "Neighborhood alpha percentile", .min = 0, .max = 100, .ui_min = 0, .ui_max = 100},
          {.name = "amountx", .kind = 'i', .fallback = "30", .label = "Rockification Horizontal",
           .blurb = "Horizontal spread amount", .min = 0, .max = 112, .ui_min = 0, .ui_max = 112,
           .keys = {{"unit", "pixel-distance"}, {"axis", "x"}}},
          {.name = "amounty", .kind = 'i', .fallback = "22", .label = "Rockification Vertical",
           .blurb = "Vertical spread amount", .min = 0, .max = 112, .ui_min = 0, .ui_max = 112,
           .keys = {{"unit", "pixel-distance"}, {"axis", "y"}}},
          {.name = "seed", .kind = 's', .fallback = "0", .label = "Random seed", .blurb = "Seed of the Gritglyph"},
          {.name = "gaussian", .kind = 'd', .fallback = "1.8", .label = "Internal Gaussian Blur",
           .blurb = "Gaussian Blur to expand the gritglyph", .min = 0.24, .max = 4.0, .ui_min = 0.24, .ui_max = 4.0,
           .gamma = 3.0, .keys = {{"unit", "pixel-distance"}, {"axis", "x"}}},
          {.name = "shift", .kind = 'i', .fallback = "3", .label = "Horizontal Shift",
           .blurb = "Apply the shift filter on the gritglyph", .min = 0, .max = 10, .ui_min = 0, .ui_max = 10,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "seed2", .kind = 's', .fallback = "0", .label = "Random seed",
           .blurb = "Another Seed of the gritglyph"},
          {.name = "size2", .kind = 'i', .fallback = "5", .label = "Internal Median Blur Radius",
           .blurb = kNeighborhood, .min = 0, .max = 10, .ui_min = 0, .ui_max = 10,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "azimuth", .kind = 'd', .fallback = "180", .label = "Light Rotation",
           .blurb = "Light angle (degrees)", .min = 0, .max = 360, .ui_min = 0, .ui_max = 360,
           .keys = {{"unit", "degree"}, {"direction", "ccw"}}},
          {.name = "elevation", .kind = 'd', .fallback = "97", .label = "Elevation of Emboss",
           .blurb = "Elevation angle (degrees)", .min = 0, .max = 180, .ui_min = 0, .ui_max = 180,
           .keys = {{"unit", "degree"}}},
          {.name = "mvalue", .kind = 'c', .fallback = "#ffffff", .label = "Color Overlay (for white text)",
           .blurb = "This uses the multiply blend mode so it will only work proper on white and grayscale text."},
          {.name = "src", .kind = 'f', .fallback = "", .label = "Optional Image file overlay", .blurb = kImageBlurb},
          {.name = "x", .kind = 'd', .fallback = "1", .label = "X outline", .blurb = "Horizontal shadow offset",
           .ui_min = -6, .ui_max = 6, .small = 1, .big = 10, .keys = {{"unit", "pixel-distance"}, {"axis", "x"}}},
          {.name = "y", .kind = 'd', .fallback = "1", .label = "Y outline", .blurb = "Vertical shadow offset",
           .ui_min = -6, .ui_max = 6, .small = 1, .big = 10, .keys = {{"unit", "pixel-distance"}, {"axis", "y"}}},
          {.name = "radius", .kind = 'd', .fallback = "0.5", .label = "Outline Blur radius", .min = 0, .max = kMax,
           .ui_min = 0, .ui_max = 1.0, .small = 1, .big = 5, .gamma = 1.5, .keys = {{"unit", "pixel-distance"}}},
          {.name = "grow_radius", .kind = 'd', .fallback = "0", .label = "Outline Grow radius", .blurb = kGrowBlurb,
           .min = -5, .max = 5, .ui_min = -5, .ui_max = 5, .small = 1, .big = 5, .digits = 0, .gamma = 1.5,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "color", .kind = 'c', .fallback = "black", .label = "Outline Color",
           .blurb = "The shadow's color (defaults to 'black')"},
          {.name = "opacity", .kind = 'd', .fallback = "0.2", .label = "Outline Opacity", .min = 0, .max = 2,
           .small = 0.01, .big = 0.1},
          {.name = "exposure", .kind = 'd', .fallback = "0.5", .label = "Darkness to light",
           .blurb = "Exposure's darkness to light", .ui_min = -2, .ui_max = 2},
      });
}

// The limits here matter to the tests below. The depth starts at 10, so setting it to 1 is
// refused, while inlow has slider limits only, which is why the redirect test can push it to -2
// and to 1e300.
TEST(SurfacesInterface, Gritglyph2PropertiesAndEnum) {
  expect_properties(
      "sx:gritglyph2",
      {
          {.name = "amountx", .kind = 'i', .fallback = "30", .label = "Rockification Horizontal",
           .blurb = "Horizontal spread amount", .min = 0, .max = 80, .keys = {{"unit", "pixel-distance"}, {"axis", "x"}}},
          {.name = "amounty", .kind = 'i', .fallback = "22", .label = "Rockification Vertical",
           .blurb = "Vertical spread amount", .min = 0, .max = 80, .keys = {{"unit", "pixel-distance"}, {"axis", "y"}}},
          {.name = "seed", .kind = 's', .fallback = "0", .label = "Random seed"},
          {.name = "blendmode3", .kind = 'e', .fallback = "Hardlight", .label = "Blend Mode of Internal Emboss",
           .enum_type = "GeglBlendModeTypefacet3"},
          {.name = "depth", .kind = 'i', .fallback = "100", .label = "Bevel Depth and or Detail",
           .blurb = "Depending on the blend mode this will either add depth and or bring out details", .min = 10,
           .max = 100},
          {.name = "gaus", .kind = 'd', .fallback = "5", .label = "Internal Gaussian Blur (fatness of bevel)",
           .blurb = "Gaussian Blur makes a normal fat bevel", .min = 0, .max = 5, .ui_min = 0, .ui_max = 5},
          {.name = "box", .kind = 'i', .fallback = "1", .label = "Internal Box Blur (makes sharper bevel)",
           .blurb = "Box Blur makes a sharper bevel", .min = 0, .max = 6, .ui_min = 0, .ui_max = 6, .gamma = 1.5},
          {.name = "radius", .kind = 'i', .fallback = "2", .label = "Median's Radius", .blurb = kNeighborhood,
           .min = -40, .max = 40, .ui_min = -40, .ui_max = 40, .keys = {{"unit", "pixel-distance"}}},
          {.name = "alpha_percentile", .kind = 'd', .fallback = "63",
           .label = "Median's Alpha Percentile (Wideness control)", .blurb = "Neighborhood alpha percentile",
           .min = 25, .max = 75},
          {.name = "alphapercentile", .kind = 'd', .fallback = "10",
           .label = "Median's Alpha Percentile 2 (Wideness control)", .blurb = "Neighborhood alpha percentile",
           .min = 10, .max = 75},
          {.name = "coloroverlay", .kind = 'c', .fallback = "#ffffff", .label = "Color Overlay (uses Multiply blend mode)",
           .blurb = "The color to paint over the gritglyph. If the color is white or grayscale this will change it to "
                    "any color"},
          {.name = "inlow", .kind = 'd', .fallback = "0.09", .label = "Lightness to Darkness meter",
           .blurb = "Levels in Low for lightness", .ui_min = 0, .ui_max = 0.25},
          {.name = "layer", .kind = 'f', .fallback = "", .label = "Image file overlay (color white recommended)",
           .blurb = kImageBlurb},
          {.name = "angle", .kind = 'd', .fallback = "72", .label = "Angle of Extrusion", .blurb = "LongShadow angle",
           .min = -180, .max = 180, .keys = {{"unit", "degree"}, {"direction", "cw"}}},
          {.name = "length", .kind = 'd', .fallback = "23", .label = "Length of Extrusion", .blurb = "LongShadow length",
           .min = 0, .max = 55, .ui_min = 0, .ui_max = 55},
          {.name = "lightness", .kind = 'd', .fallback = "2.4", .label = "Darkness to Lightness of Extrusion",
           .blurb = "Lightness adjustment for the LongShadow", .min = -30, .max = 30},
      });
  // A row gives the number, the nick and the label, and the last two may differ: 10 has the nick
  // EmbossBlend but is labelled ImageandColorOverlayMode. The numbers run from 0 to 10 without a
  // gap, so 11 is the first one refused.
  expect_enum("GeglBlendModeTypefacet3", {{0, "Hardlight", "HardLight"},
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
}

TEST(SurfacesInterface, GlintypePropertiesAndEnums) {
  // Seven properties carry this key: tiling, perturbation, both colours, sinusmode, width and
  // height. Being marked says nothing about having an effect. The two colours do reach the sinus
  // node, as the redirect test checks, while the other five reach nothing, as the last test
  // checks.
  const std::pair<const char*, const char*> hidden{"role", "output-extent"};
  expect_properties(
      "sx:glintype",
      {
          {.name = "opacity", .kind = 'd', .fallback = "1", .label = "Opacity of Gloss Shine",
           .blurb = "Global opacity value that is always used on top of the optional auxiliary input buffer.",
           .min = 0.1, .max = 1.0, .ui_min = 0.1, .ui_max = 1.0},
          {.name = "x_scale", .kind = 'd', .fallback = "28", .label = "X Scale of Gloss Shine",
           .blurb = "Scale value for x axis", .min = 15, .max = 60, .ui_min = 15, .ui_max = 60,
           .keys = {{"unit", "pixel-distance"}, {"axis", "x"}}},
          {.name = "y_scale", .kind = 'd', .fallback = "56", .label = "Y Scale of Gloss Shine",
           .blurb = "Scale value for y axis", .min = 15, .max = 150, .ui_min = 15, .ui_max = 150,
           .keys = {{"unit", "pixel-distance"}, {"axis", "y"}}},
          {.name = "complexity", .kind = 'd', .fallback = "0.8", .label = "Complexity of Gloss Shine",
           .blurb = "Complexity factor", .min = 0.1, .max = 1.0},
          {.name = "seed", .kind = 's', .fallback = "0", .label = "Random seed"},
          {.name = "tiling", .kind = 'b', .fallback = "true", .label = "Force tiling",
           .blurb = "If set, the pattern generated will tile", .keys = {hidden}},
          {.name = "perturbation", .kind = 'b', .fallback = "true", .label = "Distorted",
           .blurb = "If set, the pattern will be a little more distorted", .keys = {hidden}},
          {.name = "color1", .kind = 'c', .fallback = "#ffffff", .label = "Color 1", .keys = {hidden}},
          {.name = "color2", .kind = 'c', .fallback = "#000000", .label = "Color 2", .keys = {hidden}},
          {.name = "blendmode", .kind = 'e', .fallback = "Replace", .label = "Blend Mode of Shine",
           .enum_type = "GeglBlendModeTypeshineg"},
          {.name = "enable", .kind = 'b', .fallback = "false", .label = "Enable Shine for Stylestack",
           .blurb = "This option is only for Stylestack"},
          {.name = "sinusmode", .kind = 'e', .fallback = "linear", .label = "Sinus Mode", .keys = {hidden},
           .enum_type = "GeglSinusgloss"},
          {.name = "blend_power", .kind = 'd', .fallback = "-0.6", .label = "Dark to light intensity",
           .blurb = "Intensity of the Gloss Shine Effect", .min = -0.9, .max = 0.0},
          {.name = "width", .kind = 'i', .fallback = "1024", .label = "Width", .blurb = "Width of the generated buffer",
           .min = 0, .max = G_MAXINT, .ui_min = 0, .ui_max = 4096,
           .keys = {{"unit", "pixel-distance"}, {"axis", "x"}, hidden}},
          {.name = "height", .kind = 'i', .fallback = "768", .label = "Height",
           .blurb = "Height of the generated buffer", .min = 0, .max = G_MAXINT, .ui_min = 0, .ui_max = 4096,
           .keys = {{"unit", "pixel-distance"}, {"axis", "y"}, hidden}},
      });
  // Nick and label part ways at value 4, whose nick is Replace and whose label is Multiply. It is
  // the default, and the node it links is the one labelled multiply. Value 0, GrainMergeAlt, links
  // the perceptual grain merge and value 1 the plain one.
  expect_enum("GeglBlendModeTypeshineg", {{0, "GrainMergeAlt", "GrainMergeAlt"},
                                          {1, "GrainMerge", "GrainMerge"},
                                          {2, "Hardlight", "Hardlight"},
                                          {3, "Addition", "Addition"},
                                          {4, "Replace", "Multiply"}});
  expect_enum("GeglSinusgloss", {{0, "linear", "Linear"}, {1, "bilinear", "Bilinear"}, {2, "sinusoidal", "Sinusoidal"}});
}

// Strength and softness have no practical upper limit, only a slider that ends at 50 and 77. A
// number typed or scripted can be far larger, and for strength the redirect test shows it held at
// 10000 on its way to the bloom. The soft glow's radius may go to 150 here but is passed on only
// up to 50.
TEST(SurfacesInterface, LumenrodPropertiesAndEnum) {
  expect_properties(
      "sx:lumenrod",
      {
          {.name = "color", .kind = 'c', .fallback = "#ffacf9", .label = "Color of Lumenrod",
           .blurb = "The color to render')"},
          {.name = "blendmode", .kind = 'e', .fallback = "softlight", .label = "Internal Blend Mode of Lumenrod",
           .enum_type = "GeglBlendModeTypelumenrod"},
          {.name = "noisereduction", .kind = 'i', .fallback = "2", .label = "Smooth Original Image",
           .blurb = "Smooths the image with noise reduction", .min = 0, .max = 6, .ui_min = 0, .ui_max = 6},
          {.name = "sat", .kind = 'd', .fallback = "0", .label = "Saturation", .blurb = "Saturation Color enhancement",
           .min = 0, .max = 15, .ui_min = 0, .ui_max = 15},
          {.name = "lightness", .kind = 'd', .fallback = "0", .label = "Darkness to light",
           .blurb = "Lightness adjustment", .min = -24, .max = 7},
          {.name = "strength", .kind = 'd', .fallback = "0", .label = "Bloom Glow Strength (turns on Bloom)",
           .blurb = "Glow strength", .min = 0, .max = kMax, .ui_min = 0, .ui_max = 50},
          {.name = "softness", .kind = 'd', .fallback = "7", .label = "Bloom Glow Softness",
           .blurb = "Bloom's softness setting", .min = 7, .max = kMax, .ui_min = 7, .ui_max = 77},
          {.name = "radius", .kind = 'd', .fallback = "10", .label = "Bloom Glow Radius", .blurb = "Glow radius",
           .min = 0, .max = 100, .ui_min = 0, .ui_max = 100, .gamma = 2.0, .keys = {{"unit", "pixel-distance"}}},
          {.name = "brightness", .kind = 'd', .fallback = "0", .label = "Soft Glow Brightness (turns on Softglow)",
           .min = 0, .max = 0.25},
          {.name = "glow_radius", .kind = 'd', .fallback = "10", .label = "Soft Glow radius", .min = 1, .max = 150,
           .keys = {{"unit", "pixel-distance"}}},
      });
  // The numbers are the index into the blend list of the linking test below, so the two have to
  // stay in the same order. The default softlight is 2, which there is the soft-light node.
  expect_enum("GeglBlendModeTypelumenrod", {{0, "grainmerge", "GrainMerge"},
                                            {1, "hslcolor", "HSLColor"},
                                            {2, "softlight", "SoftLight"},
                                            {3, "overlay", "Overlay"},
                                            {4, "burn", "Burn"},
                                            {5, "lchcolor", "LChColor"},
                                            {6, "multiply", "Multiply"},
                                            {7, "linearlight", "LinearLight"},
                                            {8, "hardlight", "HardLight"}});
}

// The three icicle lengths drive the strength of the three wind nodes, one each, and a single seed
// feeds all three. The hue range is a full turn, so both of its ends give the same colour.
TEST(SurfacesInterface, FrostgoreProperties) {
  expect_properties(
      "sx:frostgore",
      {
          {.name = "radius", .kind = 'i', .fallback = "3", .label = "Size Control",
           .blurb = "Median Radius for size control of the frostgore text", .min = 0, .max = 10, .ui_min = 0,
           .ui_max = 10, .keys = {{"unit", "pixel-distance"}}},
          {.name = "icicle1", .kind = 'i', .fallback = "1", .label = "Icicle control 1", .min = 1, .max = 100},
          {.name = "icicle2", .kind = 'i', .fallback = "21", .label = "Icicle control 2",
           .blurb = "Length of second layer of icicles", .min = 1, .max = 100},
          {.name = "icicle3", .kind = 'i', .fallback = "30", .label = "Icicle control 3",
           .blurb = "Length of third layer of icicles", .min = 1, .max = 100},
          {.name = "seed", .kind = 's', .fallback = "0", .label = "Random seed for icicles"},
          {.name = "hue", .kind = 'd', .fallback = "0", .label = "Hue Rotation",
           .blurb = "Color rotation. Either '-180/180' with lightness tweaks is Aqua Blue which resembles Ice text "
                    "styles. Default '0' is Blood Red",
           .min = -180, .max = 180},
          {.name = "light", .kind = 'd', .fallback = "0", .label = "Light Tweak",
           .blurb = "Lightness adjustment for the entire text style", .min = 0, .max = 15},
      });
}

// Some limits are wider than the sliders. The oilify radius may be 2 although its slider starts at
// 4, and the goo spacing may be 1.0 although its slider ends at 0.6. The redirect test uses both
// values, so narrowing the limits to the slider range would break it.
TEST(SurfacesInterface, WobblegumProperties) {
  expect_properties(
      "sx:wobblegum",
      {
          {.name = "depth", .kind = 'i', .fallback = "100", .label = "Bevel Goo Depth (makes darker)",
           .blurb = "Internal Bevel Filter width", .min = 10, .max = 100},
          {.name = "opacity", .kind = 'd', .fallback = "2", .label = "Opacity to make Goo more prominent", .min = 1,
           .max = 2, .small = 0.01, .big = 0.1},
          {.name = "mask_radius", .kind = 'i', .fallback = "6", .label = "Internal Oilify",
           .blurb = "Radius of circle around pixel, can also be scaled per pixel by a buffer on the aux pad.",
           .min = 2, .max = 12, .ui_min = 4, .ui_max = 12, .keys = {{"unit", "pixel-distance"}}},
          {.name = "coloroverlay", .kind = 'c', .fallback = "#fc5ae8", .label = "Color of Goo",
           .blurb = "The color to paint the goo"},
          {.name = "snn", .kind = 'i', .fallback = "30", .label = "Make Splat Effect Stronger",
           .blurb = "SNN Mean to make a splat effect", .min = 8, .max = 60, .ui_min = 8, .ui_max = 60, .gamma = 1.5,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "tile_size2", .kind = 'd', .fallback = "34", .label = "Major Goo Size",
           .blurb = "This slider mostly dicates the size of large goo", .min = 8, .max = 70,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "tile_size", .kind = 'd', .fallback = "17", .label = "Minor Goo Size",
           .blurb = "This slider mostly dictates the size of small goo", .min = 8, .max = 20,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "tile_saturation", .kind = 'd', .fallback = "0.55", .label = "Goo Spacing",
           .blurb = "At lower values this will space the Goo", .min = 0.22, .max = 1.0, .ui_min = 0.22, .ui_max = 0.6},
          {.name = "seed", .kind = 's', .fallback = "0", .label = "Goo Random seed"},
          {.name = "alpha_percentile", .kind = 'd', .fallback = "63", .label = "Median's Alpha Percentile",
           .blurb = "Neighborhood alpha percentile", .min = 51, .max = 76},
      });
}

// The visible keys are conditions on the rock type, written with its enum nicks. The rock colour
// shows when the type is neither of the two volcanic ones, which leaves chippedrock; lava
// intensity and preset show for volcaniclava only. Renaming a nick in rockselect means changing
// these conditions too.
TEST(SurfacesInterface, MagmacragPropertiesAndEnums) {
  expect_properties(
      "sx:magmacrag",
      {
          {.name = "rocktype", .kind = 'e', .fallback = "volcaniclava", .label = "Rock Type",
           .blurb = "Choose between chipped rock, volcanic rock and volcanic rock with lava.",
           .enum_type = "rockselect"},
          {.name = "colorrock", .kind = 'c', .fallback = "#ffb247", .label = "Rock's Color",
           .blurb = "The rock's color", .keys = {{"visible", "!rocktype {volcanicnolava, volcaniclava}"}}},
          {.name = "sizecontrol", .kind = 'i', .fallback = "0", .label = "Size control of gritglyph",
           .blurb = "Size Control of all rocks", .min = 0, .max = 10, .ui_min = 0, .ui_max = 10,
           .keys = {{"unit", "pixel-distance"}}},
          {.name = "depth", .kind = 'i', .fallback = "3", .label = "Depth",
           .blurb = "Emboss depth -Brings out depth and detail of the rock", .min = 1, .max = 20, .ui_min = 1,
           .ui_max = 20},
          {.name = "elevation", .kind = 'd', .fallback = "70", .label = "Elevation",
           .blurb = "Elevation angle of the rock.)", .min = 20, .max = 140, .ui_min = 20, .ui_max = 140, .small = 0.1,
           .big = 1.5, .keys = {{"unit", "degree"}}},
          {.name = "lavaintensity", .kind = 'd', .fallback = "0.3", .label = "Intensify Lava",
           .blurb = "This slider will intensify the lava.", .min = 0, .max = 1, .ui_min = 0, .ui_max = 1,
           .small = 0.01, .big = 0.5, .keys = {{"visible", "rocktype {volcaniclava}"}}},
          {.name = "rockseed", .kind = 's', .fallback = "0", .label = "Rock Seed",
           .blurb = "Seed for the structure of the rock"},
          {.name = "lavapreset", .kind = 'e', .fallback = "lava1", .label = "Lava Preset",
           .blurb = "This list contains twelve different seeds for the lava.",
           .keys = {{"visible", "rocktype {volcaniclava}"}}, .enum_type = "lavapreset"},
      });
  expect_enum("rockselect", {{0, "chippedrock", "Chipped Rock"},
                             {1, "volcanicnolava", "Volcanic Rock  (No Lava)"},
                             {2, "volcaniclava", "Volcanic Rock with Lava"}});
  // Value k is lava followed by k+1, labelled Lava and k+1.
  std::vector<std::string> nicks, labels;
  // Builds nick and label for the twelve presets by rule: k = 0 gives "lava1" and "Lava 1", k = 11
  // gives "lava12" and "Lava 12". The value starts at 0 while the text starts at 1.
  for (int k = 0; k < 12; ++k) {
    nicks.push_back("lava" + std::to_string(k + 1));
    labels.push_back("Lava " + std::to_string(k + 1));
  }
  // The rows are built in a second loop, after both vectors have reached their final size. Taking
  // c_str() while they still grow would leave pointers into strings that a reallocation has moved.
  std::vector<EnumRow> presets;
  for (int k = 0; k < 12; ++k) presets.push_back({k, nicks[k].c_str(), labels[k].c_str()});
  expect_enum("lavapreset", presets);
}

TEST(SurfacesInterface, HuestreakPropertiesAndEnum) {
  // The fixed rows come first; the five colour and opacity pairs follow from a loop, since they
  // differ only in name, label and default colour. The median radius is added after them.
  std::vector<PropertyRow> rows = {
      {.name = "shape", .kind = 'e', .fallback = "circlehs", .label = "Grow shape",
       .blurb = "The shape to expand or contract the shadow in", .enum_type = "GeglDropshadowGrowShapehs"},
      {.name = "x", .kind = 'd', .fallback = "13", .label = "X", .blurb = "Horizontal shadow offset", .ui_min = -300,
       .ui_max = 300, .small = 1, .big = 10, .keys = {{"unit", "pixel-distance"}, {"axis", "x"}}},
      {.name = "y", .kind = 'd', .fallback = "5.4", .label = "Y", .blurb = "Vertical shadow offset", .ui_min = -300,
       .ui_max = 300, .small = 1, .big = 10, .keys = {{"unit", "pixel-distance"}, {"axis", "y"}}},
      {.name = "gradius", .kind = 'd', .fallback = "0", .label = "Grow radius", .blurb = kGrowBlurb, .min = 0,
       .max = 25, .ui_min = 0, .ui_max = 25, .small = 1, .big = 5, .digits = 0, .gamma = 1.5,
       .keys = {{"unit", "pixel-distance"}}},
  };
  const char* colors[] = {"#fd0002", "#fe7e00", "#ffff01", "#00fe01", "#00feff"};
  // The first of the five has no number, the others count from 2. The names are written out
  // because a row is given pointers, and string literals outlive the vector while strings put
  // together inside the loop would not.
  const char* color_names[] = {"color", "color2", "color3", "color4", "color5"};
  const char* color_labels[] = {"Color", "Color2", "Color3", "Color4", "Color5"};
  const char* opacity_names[] = {"opacity", "opacity2", "opacity3", "opacity4", "opacity5"};
  const char* opacity_labels[] = {"Opacity", "Opacity2", "Opacity3", "Opacity4", "Opacity5"};
  for (int i = 0; i < 5; ++i) {
    // Pushes a colour and then its opacity, so the pairs interleave: color, opacity, color2,
    // opacity2 and so on. For i = 1 the colour is "#fe7e00" and its opacity defaults to 1, as for
    // the other four.
    rows.push_back({.name = color_names[i], .kind = 'c', .fallback = colors[i], .label = color_labels[i]});
    rows.push_back({.name = opacity_names[i], .kind = 'd', .fallback = "1", .label = opacity_labels[i], .min = 0,
                    .max = 1, .small = 0.5, .big = 1.0});
  }
  rows.push_back({.name = "radius", .kind = 'i', .fallback = "2",
                  .label = "Median Blur to treat off color pixel outline bug", .blurb = kNeighborhood, .min = 0,
                  .max = 4, .ui_min = 0, .ui_max = 4, .keys = {{"unit", "pixel-distance"}}});
  expect_properties("sx:huestreak", rows);
  // The nicks end in hs, yet the trails' own property reads plain "square" and "diamond" in the
  // redirect test. The outer enum is thus a separate type whose choice has to be carried over to
  // the drop shadow's enum.
  expect_enum("GeglDropshadowGrowShapehs", {{0, "squarehs", "Square"}, {1, "circlehs", "Circle"}, {2, "diamondhs", "Diamond"}});
}

// Every label, description, enum label, title and menu label is one of the design document's
// texts, byte for byte: a stray blank or bracket in the document is kept.
TEST(SurfacesInterface, EveryTextIsTheDesignDocumentsOwn) {
  // The tables above are typed by hand and could repeat a mistake made in the filter. This test
  // takes the live texts from GEGL and looks each one up in the fixture, so filter and table can't
  // agree on a wrong text unnoticed.
  for (const Filter& f : kFilters) {
    SCOPED_TRACE(f.op);
    const std::vector<std::string> texts = design_texts(f.deliverable);
    for (const char* key : {"title", "description", "gimp:menu-label", "categories"})
      if (const char* value = gegl_operation_get_key(f.op, key)) {
        EXPECT_TRUE(among(texts, value)) << key << ": " << value;
      }
    guint n = 0;
    // The array is allocated for the caller and freed with g_free after the loop. The specs in it
    // belong to the operation's class and are not released.
    GParamSpec** specs = gegl_operation_list_properties(f.op, &n);
    for (guint i = 0; i < n; ++i) {
      // GLib gives the property's name when it has no nick. A property whose label was forgotten
      // is therefore looked up by its name, and fails unless the document happens to quote that
      // too.
      EXPECT_TRUE(among(texts, g_param_spec_get_nick(specs[i]))) << specs[i]->name;
      // Some properties have no description, such as Gritglyph's outline blur radius, and then
      // there is nothing to look up.
      if (const char* blurb = g_param_spec_get_blurb(specs[i])) {
        EXPECT_TRUE(among(texts, blurb)) << specs[i]->name;
      }
      // The lava presets' labels follow a rule the document states in words.
      if (G_IS_PARAM_SPEC_ENUM(specs[i]) && std::string(g_type_name(specs[i]->value_type)) != "lavapreset") {
        // An enum value has two texts: value_name holds the label a user reads and value_nick the
        // word used in graph strings. Only the labels are looked up here; the nicks are covered by
        // the enum tables.
        const GEnumClass* klass = G_PARAM_SPEC_ENUM(specs[i])->enum_class;
        for (guint k = 0; k < klass->n_values; ++k)
          EXPECT_TRUE(among(texts, klass->values[k].value_name)) << klass->values[k].value_name;
      }
    }
    g_free(specs);
  }
}

// ---------------------------------------------------------------------------------------------
// Graph strings

TEST(SurfacesInterface, EveryGraphStringIsTheDesignDocumentsOwn) {
  for (const Filter& f : kFilters) {
    SCOPED_TRACE(f.op);
    // The permitted strings include those derived from the document's texts, so Lumenrod's
    // trailing line feed and the eleven reseeded lava templates count as the document's own.
    const std::vector<std::string> texts = graph_string_texts(f);
    Rig rig(shapes(), f.op);
    const auto nodes = graph_string_nodes(rig.node);
    // Without this count a filter that had lost a graph string would pass, since the loop below
    // only judges the strings that are there. For the four filters with a count of 0 it is the
    // only check with any effect.
    EXPECT_EQ(nodes.size(), static_cast<std::size_t>(f.graph_strings));
    std::set<std::string> seen;
    for (GeglNode* node : nodes) {
      const std::string s = string_of(node);
      bool found = false;
      // The document's text goes through the same preparation as the filter's before the two are
      // compared, because the node holds the prepared string. Comparing the raw text would fail
      // for a string the preparation changes, such as Lumenrod's with its lone colon.
      for (const std::string& t : texts) found = found || sx::prepare_graph_string(t) == s;
      EXPECT_TRUE(found) << "not in the design document: \"" << s << "\"";
      seen.insert(s);
    }
    // A set drops repeats, so it ends up smaller than the node list when two nodes hold the same
    // text. For Magmacrag this means 14 different strings: two presets with the same seed would
    // both be found in the document but fail here.
    EXPECT_EQ(seen.size(), nodes.size()) << "two nodes hold the same string";
  }
}

// Lumenrod's string ends in a lone ':', which names no operation: left out, it builds silently.
TEST(SurfacesInterface, TheStrayColonIsLeftOutOfTheInvertString) {
  // Only the colon goes. The two blanks before it and the line feed after it stay, so the rest of
  // the string remains byte for byte what the document says.
  EXPECT_EQ(sx::prepare_graph_string(" gimp:desaturate invert-gamma  :\n"), " gimp:desaturate invert-gamma  \n");
  EXPECT_EQ(sx::prepare_graph_string(" a=: b"), " a=: b");  // a colon inside a value stays
  Rig rig(shapes(), "sx:lumenrod");
  rig.render();
  EXPECT_TRUE(graph_string_errors(rig.node).empty());
  GeglNode* invert = inner(rig.node, "invert-string");
  // A gegl:gegl node builds the operations of its string as its own children. Listing them shows
  // that the part before the colon was really built, which an empty error list alone would not
  // prove.
  GSList* children = gegl_node_get_children(invert);
  std::vector<std::string> ops;
  for (GSList* l = children; l; l = l->next) ops.push_back(operation_of(GEGL_NODE(l->data)));
  g_slist_free(children);
  // The string says invert-gamma without a prefix, and GEGL completes such a name with "gegl:".
  // The child is therefore looked for under its full name.
  EXPECT_NE(std::find(ops.begin(), ops.end(), "gegl:invert-gamma"), ops.end());
}

// ---------------------------------------------------------------------------------------------
// Inner nodes

TEST(SurfacesInterface, InnerNodesAndTheirSettings) {
  // The rows give labels and operations; how the nodes are linked is the subject of the wiring
  // tests. Gritglyph's list has one setting, the white of the fill, because most of its other
  // nodes are driven by outer properties.
  expect_nodes("sx:gritglyph", {{"fill", "gegl:color-overlay", {{"value", "#ffffff"}}},
                                {"median-a", "gegl:median-blur"},
                                {"median-b", "gegl:median-blur"},
                                {"blur", "gegl:gaussian-blur"},
                                {"spread", "gegl:noise-spread"},
                                {"harden", "gimp:threshold-alpha"},
                                {"jitter", "gegl:shift"},
                                {"emboss", "gegl:emboss"},
                                {"tint-mul", "gegl:multiply"},
                                {"image-mul", "gegl:multiply"},
                                {"split", "gegl:nop"},
                                {"image", "gegl:layer"},
                                {"tint", "gegl:color-overlay"},
                                {"brighten", "gegl:exposure"},
                                {"outline", "gegl:dropshadow"}});
  expect_nodes("sx:gritglyph2", {{"bevel", "sx:facet"},
                                 {"extrusion", "sx:penumbra"},
                                 {"tint", "gegl:color-overlay"},
                                 {"median", "gegl:median-blur"},
                                 {"tint-mul", "gegl:multiply"},
                                 {"spread", "gegl:noise-spread"},
                                 {"under", "gegl:dst-atop"},
                                 {"glow-string", "gegl:gegl"},
                                 {"surface-string", "gegl:gegl"},
                                 {"harden", "gimp:threshold-alpha"},
                                 {"split", "gegl:nop"},
                                 {"darken", "gegl:levels"}});
  // All five blend nodes exist from the start, although at most one of them is linked at a time.
  // Their settings are checked here because an unlinked node would otherwise go unnoticed. The two
  // grain merges differ in their spaces: the perceptual one sets both composite and blend space.
  expect_nodes("sx:glintype",
               {{"opacity", "gegl:opacity"},
                {"sinus", "gegl:sinus"},
                {"crop-a", "gegl:crop"},
                {"crop-b", "gegl:crop"},
                {"multiply", "gimp:layer-mode",
                 {{"layer-mode", "multiply"}, {"composite-space", "rgb-perceptual"}, {"composite-mode", "auto"},
                  {"blend-space", "rgb-perceptual"}}},
                {"hardlight", "gimp:layer-mode",
                 {{"layer-mode", "hardlight"}, {"composite-mode", "auto"}, {"blend-space", "auto"}}},
                {"addition", "gimp:layer-mode", {{"layer-mode", "addition"}, {"composite-mode", "auto"}}},
                {"grain-merge", "gimp:layer-mode", {{"layer-mode", "grain-merge"}, {"composite-mode", "auto"}}},
                {"grain-merge-perceptual", "gimp:layer-mode",
                 {{"layer-mode", "grain-merge"}, {"composite-space", "rgb-perceptual"}, {"composite-mode", "auto"},
                  {"blend-space", "rgb-perceptual"}}}});
  // As in Glintype, the nine blend nodes are all present and wait to be linked. Burn, multiply and
  // linear light blend in perceptual RGB and lch-color in Lab; for the others no blend space is
  // expected here.
  expect_nodes("sx:lumenrod",
               {{"colour", "gegl:color"},
                {"crop", "gegl:crop"},
                {"bloom", "gegl:bloom"},
                {"softglow", "gegl:softglow"},
                {"split", "gegl:nop"},
                {"hsl-color", "gimp:layer-mode", {{"layer-mode", "hsl-color"}, {"composite-mode", "auto"}}},
                {"grain-merge", "gimp:layer-mode", {{"layer-mode", "grain-merge"}, {"composite-mode", "auto"}}},
                {"soft-light", "gimp:layer-mode", {{"layer-mode", "softlight"}, {"composite-mode", "auto"}}},
                {"hardlight", "gimp:layer-mode", {{"layer-mode", "hardlight"}, {"composite-mode", "auto"}}},
                {"overlay", "gimp:layer-mode", {{"layer-mode", "overlay"}, {"composite-mode", "auto"}}},
                {"burn", "gimp:layer-mode",
                 {{"layer-mode", "burn"}, {"composite-mode", "auto"}, {"blend-space", "rgb-perceptual"}}},
                {"lch-color", "gimp:layer-mode",
                 {{"layer-mode", "lch-color"}, {"composite-mode", "auto"}, {"blend-space", "lab"}}},
                {"multiply", "gimp:layer-mode",
                 {{"layer-mode", "multiply"}, {"composite-mode", "auto"}, {"blend-space", "rgb-perceptual"}}},
                {"linear-light", "gimp:layer-mode",
                 {{"layer-mode", "linear-light"}, {"composite-mode", "auto"}, {"blend-space", "rgb-perceptual"}}},
                {"hue-chroma", "gegl:hue-chroma"},
                {"noise-reduction", "gegl:noise-reduction"},
                {"invert-string", "gegl:gegl"}});
  // Starts with the five nodes outside the icicle layers. The layers add four nodes each and the
  // last two add a glow, so the filter has 5 + 12 + 2 = 19 inner nodes.
  std::vector<NodeRow> frost = {{"blood-string", "gegl:gegl"},
                                {"finish-string", "gegl:gegl"},
                                {"thicken", "gegl:median-blur", {{"alpha-percentile", "100"}}},
                                {"smooth", "gegl:noise-reduction", {{"iterations", "4"}}},
                                {"tint", "gegl:hue-chroma"}};
  const char* const layers[3][4] = {{"split-1", "wind-1", "overlay-1", "oil-1"},
                                     {"split-2", "wind-2", "overlay-2", "oil-2"},
                                     {"split-3", "wind-3", "overlay-3", "oil-3"}};
  // The three layers are built alike, so one loop states their settings. The wind's strength and
  // seed are left out because the icicle sliders and the shared seed drive them.
  for (const auto& layer : layers) {
    frost.push_back({layer[0], "gegl:nop"});
    frost.push_back({layer[1], "gegl:wind", {{"direction", "bottom"}, {"style", "blast"}, {"threshold", "4"}}});
    frost.push_back({layer[2], "gimp:layer-mode",
                     {{"layer-mode", "overlay"}, {"opacity", "0.2"}, {"blend-space", "rgb-linear"}}});
    frost.push_back({layer[3], "gegl:oilify", {{"mask-radius", "2"}}});
  }
  // Only the second and third layers end in a glow; the first goes straight from its oilify node
  // to its overlay. That is why these two rows stand outside the loop.
  frost.push_back({"glow-2", "gegl:softglow", {{"brightness", "0.3"}}});
  frost.push_back({"glow-3", "gegl:softglow", {{"brightness", "0.3"}}});
  expect_nodes("sx:frostgore", frost);
  // Wobblegum has no property for the bevel's blend mode, so Softlight is a fixed setting of the
  // inner node and is checked here. The same goes for the white of the overlay and for the
  // median's radius of 2, whose percentile alone can be changed from outside.
  expect_nodes("sx:wobblegum", {{"goo-bevel", "sx:facet", {{"blendmode", "Softlight"}}},
                                {"clip", "gegl:src-in"},
                                {"minor-tiles", "gegl:cubism"},
                                {"major-tiles", "gegl:cubism"},
                                {"oilify", "gegl:oilify"},
                                {"whiten", "gegl:color-overlay", {{"value", "#ffffff"}}},
                                {"splat", "gegl:snn-mean"},
                                {"strengthen", "gegl:opacity"},
                                {"split", "gegl:nop"},
                                {"smooth", "gegl:median-blur", {{"radius", "2"}, {"abyss-policy", "none"}}}});
  // Several of these values are defaults of outer properties that have already arrived: depth 3,
  // elevation 70 and colour #ffb247 on the emboss and colour nodes. A redirect that worked only on
  // a later change would leave the inner operation's own default here and fail.
  std::vector<NodeRow> magma = {
      {"cubism", "gegl:cubism", {{"tile-size", "4"}}},
      {"core-blur", "gegl:gaussian-blur",
       {{"std-dev-x", "1.5"}, {"std-dev-y", "1.5"}, {"clip-extent", "false"}, {"abyss-policy", "none"}}},
      {"pass-median-1", "gegl:median-blur", {{"radius", "0"}, {"abyss-policy", "none"}}},
      {"pass-median-2", "gegl:median-blur", {{"radius", "0"}, {"abyss-policy", "none"}}},
      {"pass-median-3", "gegl:median-blur", {{"radius", "0"}, {"abyss-policy", "none"}}},
      {"core-median", "gegl:median-blur", {{"radius", "15"}, {"alpha-percentile", "0"}, {"abyss-policy", "none"}}},
      {"emboss", "gegl:emboss", {{"type", "bumpmap"}, {"depth", "3"}, {"elevation", "70"}, {"azimuth", "90"}}},
      {"alpha-boost", "gegl:opacity", {{"value", "4"}}},
      {"core-fade", "gegl:opacity", {{"value", "0.5"}}},
      {"shadow", "gegl:dropshadow",
       {{"x", "0"}, {"y", "0"}, {"opacity", "0.9"}, {"grow-radius", "1"}, {"radius", "1"}}},
      {"cell-noise", "gegl:cell-noise", {{"iterations", "15"}}},
      {"colour", "gegl:color-overlay", {{"value", "#ffb247"}}},
      {"volcanic-stage", "gegl:gegl"},
      {"split-point", "gegl:nop"},
      {"lava-tap", "gegl:nop"},
      {"magma-tap", "gegl:nop"},
      {"screen", "gegl:screen"},
      {"noise-blend", "gimp:layer-mode",
       {{"layer-mode", "hardlight"}, {"composite-mode", "auto"}, {"opacity", "0.5"}, {"blend-space", "rgb-perceptual"}}},
      {"magma-stage", "gegl:gegl"},
      {"lava-blend", "gimp:layer-mode", {{"layer-mode", "replace"}, {"composite-mode", "auto"}, {"opacity", "0.9"}}},
      // Its opacity follows lavaintensity (0.3) from the start.
      {"magma-blend", "gimp:layer-mode", {{"layer-mode", "replace"}, {"composite-mode", "auto"}, {"opacity", "0.3"}}},
      {"size-median", "gegl:median-blur", {{"alpha-percentile", "100"}, {"abyss-policy", "none"}}},
  };
  // Node labels count from 0 while the enum's nicks count from 1, so lava-preset-0 belongs to
  // lava1 and lava-preset-11 to lava12. The list is also indexed by the seed check at the end of
  // this test.
  static const char* const presets[] = {"lava-preset-0", "lava-preset-1", "lava-preset-2", "lava-preset-3",
                                        "lava-preset-4", "lava-preset-5", "lava-preset-6", "lava-preset-7",
                                        "lava-preset-8", "lava-preset-9", "lava-preset-10", "lava-preset-11"};
  // The presets bring the filter to 22 + 12 = 34 inner nodes. All twelve exist at once, and
  // choosing a preset changes only which one is linked.
  for (const char* p : presets) magma.push_back({p, "gegl:gegl"});
  expect_nodes("sx:magmacrag", magma);
  // Twelve nodes in all: the median, the node that puts the trails behind the layer, and five
  // pairs of a drop shadow and a crop. The median's radius is not listed because an outer property
  // sets it.
  std::vector<NodeRow> hue = {{"clean", "gegl:median-blur", {{"alpha-percentile", "50"}}}, {"behind", "gegl:dst-over"}};
  static const char* const trails[] = {"trail-1", "trail-2", "trail-3", "trail-4", "trail-5"};
  static const char* const crops[] = {"crop-1", "crop-2", "crop-3", "crop-4", "crop-5"};
  for (const char* t : trails) hue.push_back({t, "gegl:dropshadow", {{"radius", "0"}}});
  for (const char* c : crops) hue.push_back({c, "gegl:crop"});
  expect_nodes("sx:huestreak", hue);

  // Each lava preset holds its own seed, in the order of the list.
  Rig rig(shapes(), "sx:magmacrag");
  // Entry k must be found in node lava-preset-k. The blank searched for on either side of the
  // number makes it end there, so seed 3520 would not be satisfied by 35201. Swapped presets would
  // still pass the test of the strings as a set; they fail here.
  const char* seeds[] = {"2832664790", "3520", "73520", "753345", "94334", "9354",
                         "122354",     "3563554", "57454", "35654",  "53426", "89452"};
  for (int k = 0; k < 12; ++k)
    EXPECT_NE(string_of(inner(rig.node, presets[k])).find(std::string(" seed=") + seeds[k] + " "), std::string::npos)
        << k;
}

// ---------------------------------------------------------------------------------------------
// Wiring

TEST(SurfacesInterface, FixedGraphsAreWiredAsDescribed) {
  // The first line of a wiring is the main chain. Each further line names an aux input, the node
  // where its branch leaves the chain, and the nodes on the branch in order: "overlay-1.aux:
  // split-1 wind-1 oil-1" means split-1 feeds wind-1, that feeds oil-1, and that feeds overlay-1's
  // aux. "(nothing)" marks a branch whose first node has no input.
  const struct {
    const char* op;
    const char* wiring;
  } cases[] = {
      {"sx:gritglyph",
       "input > fill > median-a > spread > blur > jitter > median-b > emboss > harden > image-mul > outline > brighten "
       "> split > tint-mul > output\n"
       "image-mul.aux: (nothing) image\n"
       "tint-mul.aux: split tint"},
      {"sx:gritglyph2",
       "input > median > spread > harden > bevel > glow-string > split > under > surface-string > darken > tint-mul > "
       "output\n"
       "under.aux: split extrusion\n"
       "tint-mul.aux: (nothing) tint"},
      {"sx:frostgore",
       "input > thicken > blood-string > split-1 > overlay-1 > smooth > split-2 > overlay-2 > split-3 > overlay-3 > "
       "finish-string > tint > output\n"
       "overlay-1.aux: split-1 wind-1 oil-1\n"
       "overlay-2.aux: split-2 wind-2 oil-2 glow-2\n"
       "overlay-3.aux: split-3 wind-3 oil-3 glow-3"},
      {"sx:wobblegum",
       "input > clip > split > smooth > strengthen > output\n"
       "clip.aux: input minor-tiles whiten major-tiles oilify splat goo-bevel"},
      {"sx:huestreak",
       "input > behind > output\n"
       "behind.aux: input trail-1 crop-1 trail-2 crop-2 trail-3 crop-3 trail-4 crop-4 trail-5 crop-5 clean"},
  };
  for (const auto& c : cases) {
    Rig rig(shapes(), c.op);
    EXPECT_EQ(wiring(rig.node), c.wiring) << c.op;
    // Nothing re-links them: a change of every kind leaves the wiring as it was.
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(c.op, &n);
    for (guint i = 0; i < n; ++i)
      if (G_IS_PARAM_SPEC_DOUBLE(specs[i]) || G_IS_PARAM_SPEC_INT(specs[i]) || G_IS_PARAM_SPEC_ENUM(specs[i])) {
        // Not all the properties accept 1: Gritglyph 2's depth starts at 10 and Wobblegum's
        // percentile at 51. The capture takes in the warnings for those refused values, which are
        // no failure here. A refused value leaves that property untouched, and the wiring must
        // hold either way.
        LogCapture quiet;
        set_number(rig.node, specs[i]->name, 1);
      }
    g_free(specs);
    // The changes pile up on one rig, so this compares the graph after all of them together and
    // not after each one. Seeds, colours, files and booleans are not changed here.
    EXPECT_EQ(wiring(rig.node), c.wiring) << c.op << " after changes";
  }
}

TEST(SurfacesInterface, GlintypeShinesOnlyWhenEnabledThroughTheChosenBlend) {
  Rig rig(shapes(), "sx:glintype");
  // Enable is false by default, and then the input goes straight to the output: the blend nodes
  // and the sinus exist but are not linked to it.
  EXPECT_EQ(wiring(rig.node), "input > output");
  // Indexed by the enum's value, so the order is that of GeglBlendModeTypeshineg. The last entry
  // is multiply because value 4, with the nick Replace, stands for it.
  const char* blends[] = {"grain-merge-perceptual", "grain-merge", "hardlight", "addition", "multiply"};
  gegl_node_set(rig.node, "enable", TRUE, nullptr);
  for (int value = 0; value < 5; ++value) {
    gegl_node_set(rig.node, "blendmode", value, nullptr);
    EXPECT_EQ(wiring(rig.node), std::string("input > ") + blends[value] + " > crop-b > output\n" + blends[value] +
                                    ".aux: (nothing) sinus opacity crop-a")
        << value;
  }
  gegl_node_set(rig.node, "enable", FALSE, nullptr);
  EXPECT_EQ(wiring(rig.node), "input > output");
  gegl_node_set(rig.node, "blendmode", 2, nullptr);  // a blend change while off keeps it off
  EXPECT_EQ(wiring(rig.node), "input > output");
  // Switching on has to use the blend chosen while the shine was off, here hardlight, and not
  // multiply, which was the last one linked. This fails if the filter acts on a blend change only
  // while enabled and then forgets it.
  gegl_node_set(rig.node, "enable", TRUE, nullptr);
  EXPECT_EQ(wiring(rig.node), "input > hardlight > crop-b > output\nhardlight.aux: (nothing) sinus opacity crop-a");
}

TEST(SurfacesInterface, LumenrodLinksTheChosenBlend) {
  const char* blends[] = {"grain-merge", "hsl-color", "soft-light", "overlay", "burn",
                          "lch-color",   "multiply",  "linear-light", "hardlight"};
  // Builds the expected wiring for one blend node; its name is all that varies. The colour node
  // fills an endless plane, so the crop behind the blend takes the untouched input on its aux and
  // cuts the result back to the layer's extent.
  auto expected = [](const std::string& blend) {
    return "input > noise-reduction > invert-string > split > " + blend +
           " > crop > hue-chroma > bloom > softglow > output\n" + blend + ".aux: (nothing) colour\ncrop.aux: input";
  };
  Rig rig(shapes(), "sx:lumenrod");
  EXPECT_EQ(wiring(rig.node), expected("soft-light"));
  // Runs through all 81 ordered pairs, including a value set again over itself. Changing from one
  // blend to another must also undo the old links, and a leftover link might show only after a
  // certain predecessor, so testing each value once would not be enough.
  for (int before = 0; before < 9; ++before)
    for (int value = 0; value < 9; ++value) {
      gegl_node_set(rig.node, "blendmode", before, nullptr);
      gegl_node_set(rig.node, "blendmode", value, nullptr);
      EXPECT_EQ(wiring(rig.node), expected(blends[value])) << before << " then " << value;
    }
}

TEST(SurfacesInterface, MagmacragLinksOneChainPerRockType) {
  // The part that all three rock types share. It ends at pass-median-3, and the types differ only
  // in what is linked between that node and the output.
  const std::string trunk =
      "input > size-median > colour > split-point > noise-blend > cubism > pass-median-1 > emboss > alpha-boost > "
      "pass-median-2 > screen > shadow > pass-median-3";
  // Starts with a line feed because it is appended to a finished chain line. These two branches
  // hang on trunk nodes, so they are there for each rock type and come before the aux lines that
  // the lava mode adds.
  const std::string branches =
      "\nnoise-blend.aux: (nothing) cell-noise\nscreen.aux: split-point core-median core-blur core-fade";
  // Expected wiring for the lava mode with preset k. The preset sits in the main chain between the
  // two blends: lava-blend mixes in the volcanic stage taken before it, magma-blend mixes in the
  // magma stage taken after it.
  auto lava = [&](int k) {
    return trunk + " > lava-tap > lava-blend > lava-preset-" + std::to_string(k) + " > magma-tap > magma-blend > output" +
           branches + "\nlava-blend.aux: lava-tap volcanic-stage\nmagma-blend.aux: magma-tap magma-stage";
  };
  // Indexed by the rock type's value. The volcanic stage plays two parts: for type 1 it stands in
  // the main chain and for type 2 it feeds an aux input. Changing between the two has to take it
  // out of one place before it is put in the other.
  const std::string chains[] = {trunk + " > output" + branches, trunk + " > volcanic-stage > output" + branches,
                                lava(0)};
  Rig rig(shapes(), "sx:magmacrag");
  EXPECT_EQ(wiring(rig.node), chains[2]);  // the defaults: lava rock with lava preset 0
  // All nine ordered pairs of rock types run on the same rig, so links left behind by an earlier
  // change would also show. The preset stays at its default throughout, which is why lava(0)
  // serves as the chain for type 2.
  for (int before = 0; before < 3; ++before)
    for (int type = 0; type < 3; ++type) {
      gegl_node_set(rig.node, "rocktype", before, nullptr);
      gegl_node_set(rig.node, "rocktype", type, nullptr);
      EXPECT_EQ(wiring(rig.node), chains[type]) << before << " then " << type;
    }
  // Depends on the loops above having ended with rock type 2. In the other modes no preset is
  // linked, and the wiring would not follow k.
  for (int k = 0; k < 12; ++k) {
    gegl_node_set(rig.node, "lavapreset", k, nullptr);
    EXPECT_EQ(wiring(rig.node), lava(k)) << k;
  }
  // In the stone modes the preset changes nothing.
  gegl_node_set(rig.node, "rocktype", 0, "lavapreset", 3, nullptr);
  EXPECT_EQ(wiring(rig.node), chains[0]);
}

// Values past the end of a list are refused by GLib before any filter sees them, so the rules for
// them (lava preset 0 above 11, nothing re-linked for another rock type, multiply or soft light
// for another blend) cannot be reached: the value and the graph stay as they were.
TEST(SurfacesInterface, OutOfRangeChoicesAreRefusedAndTheGraphStays) {
  const struct {
    const char* op;
    const char* property;
    // In each row this differs from the property's default: lava7 where the default is lava1, burn
    // where it is softlight. A refused value that quietly reset the property would therefore be
    // noticed.
    const char* before;  // nick set first
    // The first number past the end of the list, for example 12 for the presets that run from 0 to
    // 11. One row uses -1 to try the lower end.
    int bad;
  } cases[] = {{"sx:magmacrag", "rocktype", "chippedrock", 3},     {"sx:magmacrag", "lavapreset", "lava7", 12},
               {"sx:magmacrag", "lavapreset", "lava7", -1},        {"sx:lumenrod", "blendmode", "burn", 9},
               {"sx:glintype", "blendmode", "Hardlight", 5},       {"sx:gritglyph2", "blendmode3", "Plus", 11},
               {"sx:huestreak", "shape", "diamondhs", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.property + "=" + std::to_string(c.bad));
    Rig rig(shapes(), c.op);
    // While Glintype is off its wiring is input to output whatever the blend, and comparing the
    // wiring would prove nothing. Switching it on puts the chosen blend into the chain.
    if (std::string(c.op) == "sx:glintype") gegl_node_set(rig.node, "enable", TRUE, nullptr);
    set_nick(rig.node, c.property, c.before);
    const std::string before = wiring(rig.node);
    const std::string value = setting_text(rig.node, c.property);
    {
      // The capture covers just the one refused change, so a message in it can only come from
      // that. The block ends it before the state is read back.
      LogCapture refused;
      set_number(rig.node, c.property, c.bad);
      EXPECT_FALSE(refused.messages().empty());
    }
    EXPECT_EQ(setting_text(rig.node, c.property), value);
    EXPECT_EQ(wiring(rig.node), before);
  }
}

// ---------------------------------------------------------------------------------------------
// Redirects

TEST(SurfacesInterface, OuterPropertiesReachTheirInnerNodes) {
  // Numbers: outer property, value, inner node, its property, what it holds then.
  const struct {
    // A row sets one outer property and names the inner property that must follow, with the text
    // setting_text should give. An empty text marks a seed, which is compared as a number instead.
    // Rows that set the same outer property show one value reaching several nodes, as Frostgore's
    // seed reaches its three winds.
    const char* op;
    const char* outer;
    double value;
    const char* node;
    const char* inner;
    const char* expected;
  } cases[] = {
      {"sx:gritglyph", "size", 4, "median-a", "radius", "4"},
      {"sx:gritglyph", "shift", 7, "jitter", "shift", "7"},
      {"sx:gritglyph", "seed2", 12, "jitter", "seed", ""},
      {"sx:gritglyph", "amountx", 50, "spread", "amount-x", "50"},
      {"sx:gritglyph", "amounty", 60, "spread", "amount-y", "60"},
      {"sx:gritglyph", "seed", 13, "spread", "seed", ""},
      {"sx:gritglyph", "size2", 9, "median-b", "radius", "9"},
      {"sx:gritglyph", "gaussian", 2.5, "blur", "std-dev-x", "2.5"},
      {"sx:gritglyph", "gaussian", 2.5, "blur", "std-dev-y", "2.5"},
      {"sx:gritglyph", "azimuth", 33, "emboss", "azimuth", "33"},
      {"sx:gritglyph", "elevation", 44, "emboss", "elevation", "44"},
      {"sx:gritglyph", "alpha-percentile", 77, "median-a", "alpha-percentile", "77"},
      {"sx:gritglyph", "radius", 0.75, "outline", "radius", "0.75"},
      {"sx:gritglyph", "opacity", 1.5, "outline", "opacity", "1.5"},
      {"sx:gritglyph", "x", -4, "outline", "x", "-4"},
      {"sx:gritglyph", "y", 3, "outline", "y", "3"},
      {"sx:gritglyph", "grow-radius", -3, "outline", "grow-radius", "-3"},
      {"sx:gritglyph", "exposure", -1.5, "brighten", "exposure", "-1.5"},
      {"sx:gritglyph2", "gaus", 3.5, "bevel", "gaus", "3.5"},
      {"sx:gritglyph2", "box", 4, "bevel", "box", "4"},
      {"sx:gritglyph2", "depth", 40, "bevel", "depth", "40"},
      {"sx:gritglyph2", "alphapercentile", 33, "bevel", "alphapercentile", "33"},
      {"sx:gritglyph2", "blendmode3", 10, "bevel", "blendmode", "EmbossBlend"},
      {"sx:gritglyph2", "radius", -40, "median", "radius", "-40"},
      {"sx:gritglyph2", "alpha-percentile", 70, "median", "alpha-percentile", "70"},
      {"sx:gritglyph2", "amountx", 80, "spread", "amount-x", "80"},
      {"sx:gritglyph2", "amounty", 5, "spread", "amount-y", "5"},
      {"sx:gritglyph2", "seed", 21, "spread", "seed", ""},
      {"sx:gritglyph2", "angle", -180, "extrusion", "angle", "-180"},
      {"sx:gritglyph2", "angle", 180, "extrusion", "angle", "180"},
      {"sx:gritglyph2", "length", 55, "extrusion", "length", "55"},
      {"sx:gritglyph2", "lightness", -30, "extrusion", "lightness", "-30"},
      {"sx:gritglyph2", "inlow", 0.6, "darken", "in-low", "0.6"},
      {"sx:gritglyph2", "inlow", -2, "darken", "in-low", "-2"},
      // Far beyond what levels can mean, the value is held at 1000 on the way.
      {"sx:gritglyph2", "inlow", 1e300, "darken", "in-low", "1000"},
      {"sx:glintype", "opacity", 0.4, "opacity", "value", "0.4"},
      {"sx:glintype", "seed", 5, "sinus", "seed", ""},
      {"sx:glintype", "complexity", 0.3, "sinus", "complexity", "0.3"},
      {"sx:glintype", "x-scale", 40, "sinus", "x-scale", "40"},
      {"sx:glintype", "y-scale", 100, "sinus", "y-scale", "100"},
      {"sx:glintype", "blend-power", -0.9, "sinus", "blend-power", "-0.9"},
      {"sx:lumenrod", "sat", 12, "hue-chroma", "chroma", "12"},
      {"sx:lumenrod", "lightness", -20, "hue-chroma", "lightness", "-20"},
      {"sx:lumenrod", "noisereduction", 5, "noise-reduction", "iterations", "5"},
      {"sx:lumenrod", "brightness", 0.2, "softglow", "brightness", "0.2"},
      {"sx:lumenrod", "glow-radius", 30, "softglow", "glow-radius", "30"},
      // The soft glow's radius stops at 50: the rest of the slider is held there.
      {"sx:lumenrod", "glow-radius", 150, "softglow", "glow-radius", "50"},
      {"sx:lumenrod", "radius", 60, "bloom", "radius", "60"},
      {"sx:lumenrod", "softness", 40, "bloom", "softness", "40"},
      {"sx:lumenrod", "strength", 35, "bloom", "strength", "35"},
      {"sx:lumenrod", "strength", 1e300, "bloom", "strength", "10000"},
      {"sx:frostgore", "icicle1", 5, "wind-1", "strength", "5"},
      {"sx:frostgore", "icicle2", 50, "wind-2", "strength", "50"},
      {"sx:frostgore", "icicle3", 100, "wind-3", "strength", "100"},
      {"sx:frostgore", "seed", 8, "wind-1", "seed", ""},
      {"sx:frostgore", "seed", 8, "wind-2", "seed", ""},
      {"sx:frostgore", "seed", 8, "wind-3", "seed", ""},
      {"sx:frostgore", "radius", 0, "thicken", "radius", "0"},
      {"sx:frostgore", "hue", -180, "tint", "hue", "-180"},
      {"sx:frostgore", "light", 15, "tint", "lightness", "15"},
      {"sx:wobblegum", "tile-size", 9, "minor-tiles", "tile-size", "9"},
      {"sx:wobblegum", "tile-size2", 70, "major-tiles", "tile-size", "70"},
      {"sx:wobblegum", "tile-saturation", 1.0, "minor-tiles", "tile-saturation", "1"},
      {"sx:wobblegum", "seed", 3, "minor-tiles", "seed", ""},
      {"sx:wobblegum", "seed", 3, "major-tiles", "seed", ""},
      {"sx:wobblegum", "mask-radius", 2, "oilify", "mask-radius", "2"},
      {"sx:wobblegum", "opacity", 1.25, "strengthen", "value", "1.25"},
      {"sx:wobblegum", "depth", 10, "goo-bevel", "depth", "10"},
      {"sx:wobblegum", "snn", 60, "splat", "radius", "60"},
      {"sx:wobblegum", "alpha-percentile", 51, "smooth", "alpha-percentile", "51"},
      {"sx:magmacrag", "sizecontrol", 10, "size-median", "radius", "10"},
      {"sx:magmacrag", "depth", 20, "emboss", "depth", "20"},
      {"sx:magmacrag", "elevation", 140, "emboss", "elevation", "140"},
      {"sx:magmacrag", "lavaintensity", 1, "magma-blend", "opacity", "1"},
      {"sx:magmacrag", "rockseed", 4, "cubism", "seed", ""},
      {"sx:huestreak", "shape", 2, "trail-1", "grow-shape", "diamond"},
      {"sx:huestreak", "shape", 0, "trail-5", "grow-shape", "square"},
      {"sx:huestreak", "gradius", 25, "trail-3", "grow-radius", "25"},
      {"sx:huestreak", "opacity", 0.1, "trail-1", "opacity", "0.1"},
      {"sx:huestreak", "opacity2", 0.2, "trail-2", "opacity", "0.2"},
      {"sx:huestreak", "opacity3", 0.3, "trail-3", "opacity", "0.3"},
      {"sx:huestreak", "opacity4", 0.4, "trail-4", "opacity", "0.4"},
      {"sx:huestreak", "opacity5", 0.5, "trail-5", "opacity", "0.5"},
      {"sx:huestreak", "x", -250, "trail-4", "x", "-250"},
      {"sx:huestreak", "y", 250, "trail-2", "y", "250"},
      {"sx:huestreak", "radius", 4, "clean", "radius", "4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + c.outer + " → " + c.node + "." + c.inner);
    // A new filter for each row, so a value set by one row can't make another pass.
    Rig rig(shapes(), c.op);
    GeglNode* node = inner(rig.node, c.node);
    ASSERT_NE(node, nullptr);
    // Tests the first character, which is the terminator for an empty text. This is how the seed
    // rows are told from the others.
    if (*c.expected) {
      set_number(rig.node, c.outer, c.value);
      EXPECT_EQ(setting_text(node, c.inner), c.expected);
    } else {  // seeds, unsigned
      // The variable arguments of gegl_node_set carry no type, so the double from the table has to
      // be converted to the unsigned integer that the property expects. Passed as it is, it would
      // be read as something else.
      gegl_node_set(rig.node, c.outer, static_cast<guint>(c.value), nullptr);
      // Starts at 0, and no seed in the table is 0. If the read stored nothing or the inner seed
      // were still at 0, the comparison would fail.
      guint seed = 0;
      gegl_node_get(node, c.inner, &seed, nullptr);
      EXPECT_EQ(seed, static_cast<guint>(c.value));
    }
  }

  // Colours and file paths.
  const struct {
    const char* op;
    const char* outer;
    const char* node;
    const char* inner;
  } colours[] = {{"sx:gritglyph", "mvalue", "tint", "value"},         {"sx:gritglyph", "color", "outline", "color"},
                 {"sx:gritglyph2", "coloroverlay", "bevel", "coloroverlay"}, {"sx:glintype", "color1", "sinus", "color1"},
                 {"sx:glintype", "color2", "sinus", "color2"},       {"sx:lumenrod", "color", "colour", "value"},
                 {"sx:wobblegum", "coloroverlay", "goo-bevel", "coloroverlay"},
                 {"sx:magmacrag", "colorrock", "colour", "value"},    {"sx:huestreak", "color", "trail-1", "color"},
                 {"sx:huestreak", "color2", "trail-2", "color"},     {"sx:huestreak", "color3", "trail-3", "color"},
                 {"sx:huestreak", "color4", "trail-4", "color"},     {"sx:huestreak", "color5", "trail-5", "color"}};
  // The teal used here is none of the filters' default colours, so an inner node that shows it
  // must have received it through the redirect.
  for (const auto& c : colours) {
    SCOPED_TRACE(std::string(c.op) + " " + c.outer);
    Rig rig(shapes(), c.op);
    GeglColor* teal = gegl_color_new("#118877");
    gegl_node_set(rig.node, c.outer, teal, nullptr);
    // Gives up the test's own reference before the colour is read back. What is compared next is
    // thus what the inner node holds by itself, not an object the test keeps alive.
    g_object_unref(teal);
    EXPECT_EQ(setting_text(inner(rig.node, c.node), c.inner), color_text("#118877"));
  }
  // Two properties that carry a path. Gritglyph's goes to an image node of its own, Gritglyph 2's
  // to the src property of the bevel. Nothing is rendered, so this shows that the path arrives
  // unchanged, not that the picture is read.
  for (const auto& [op, outer, node, property] :
       {std::tuple{"sx:gritglyph", "src", "image", "src"}, std::tuple{"sx:gritglyph2", "layer", "bevel", "src"}}) {
    Rig rig(shapes(), op);
    gegl_node_set(rig.node, outer, SX_FIXTURES "/files/picture.png", nullptr);
    gchar* path = nullptr;
    gegl_node_get(inner(rig.node, node), property, &path, nullptr);
    EXPECT_STREQ(path, SX_FIXTURES "/files/picture.png") << op;
    g_free(path);
  }
}

// Glintype's extent settings and sinus mode are kept for callers and reach nothing.
TEST(SurfacesInterface, GlintypesHiddenSettingsReachNothing) {
  Rig rig(shapes(), "sx:glintype");
  GeglNode* sinus = inner(rig.node, "sinus");
  // These are properties of the inner sinus node. The last one, blend-mode, is the counterpart to
  // watch for the outer sinusmode; the other four have the same names outside and inside.
  const std::vector<std::string> names = {"tiling", "perturbation", "width", "height", "blend-mode"};
  std::vector<std::string> before;
  // Remembers the node's values as found, so the test holds whatever they are and asks only that
  // they do not move.
  for (const auto& n : names) before.push_back(setting_text(sinus, n.c_str()));
  // Each value differs from the outer default (true, true, 1024, 768 and linear), so a redirect
  // would have something to pass on. They are set in one call and checked together afterwards.
  gegl_node_set(rig.node, "tiling", FALSE, "perturbation", FALSE, "width", 64, "height", 32, "sinusmode", 2, nullptr);
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(setting_text(sinus, names[i].c_str()), before[i]) << names[i];
}
