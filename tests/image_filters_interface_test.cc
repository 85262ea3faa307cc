// The five image filters as the host sees them and as they are wired: keys, properties and
// enums; every text and graph string against the design document's own; inner nodes with their
// settings; redirects; the chain each choice links; Veinstone's seed rule.
//
// fixtures/design/<deliverable>.jsonl hold the quoted texts of each filter's section of the
// design document, byte for byte, as tools/design/quoted-texts.py lists them:
//   tools/design/quoted-texts.py DOCUMENT "Reliefcraft" > tests/fixtures/design/reliefcraft.jsonl
// (and likewise "Inkframe", "Veinstone", "Spokewarp", "Wedgecut").
#include "harness/harness.h"
#include "harness/interface.h"

#include "frame/hosts.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// ---------------------------------------------------------------------------------------------
// The design document's texts

// One JSON string per line, as json.dumps writes it (non-ASCII characters left as they are).
std::vector<std::string> design_texts(const char* deliverable) {
  // Works as a small scanner rather than a JSON parser: it collects what lies between double
  // quotes and skips everything else, so line feeds between the strings need no handling. The
  // directory and "/design/" are string literals joined at compile time.
  const std::vector<char> bytes = read_file(std::string(SX_FIXTURES "/design/") + deliverable + ".jsonl");
  std::vector<std::string> texts;
  std::string current;
  // True between an opening quote and its closing one. This flag and the partly built current are
  // all the state the loop carries from byte to byte.
  bool inside = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (!inside) {
      if (c == '"') inside = true, current.clear();
      continue;
    }
    if (c == '"') {
      // An empty pair of quotes still adds an empty string, so callers have to allow for empty
      // entries; the graph string test checks for them before it calls back().
      texts.push_back(current);
      inside = false;
    } else if (c == '\\' && i + 1 < bytes.size()) {
      // Moves on to the letter after the backslash, so an escaped quote is added to the text here
      // instead of ending the string on the next turn of the loop.
      const char e = bytes[++i];
      switch (e) {
        case 'n': current += '\n'; break;
        case 't': current += '\t'; break;
        case 'r': current += '\r'; break;
        case 'u': {
          const std::string hex(&bytes[i + 1], 4);
          char utf8[8] = {};
          g_unichar_to_utf8(static_cast<gunichar>(std::stoul(hex, nullptr, 16)), utf8);
          current += utf8;
          // i stands on the u, so adding 4 puts it on the last hex digit, and the loop's own
          // increment then steps past the escape.
          i += 4;
          break;
        }
        default: current += e;  // \" \\ \/
      }
    } else {
      current += c;
    }
  }
  return texts;
}

// Ties an operation's registered name to the base name of its fixture file, which design_texts
// turns into a path.
struct Filter {
  const char* op;
  const char* deliverable;
};

// The graph string test picks filters out of this array by index and pairs each with an expected
// count, so a new or moved entry means updating that table as well.
const Filter kFilters[] = {{"sx:reliefcraft", "reliefcraft"},
                           {"sx:inkframe", "inkframe"},
                           {"sx:veinstone", "veinstone"},
                           {"sx:spokewarp", "spokewarp"},
                           {"sx:wedgecut", "wedgecut"}};

// ---------------------------------------------------------------------------------------------
// Reading inner nodes

double number(GeglNode* node, const char* property) {
  // Gives enum, boolean and numeric properties alike as a double, so one table column can hold the
  // expected value of each. The lookup comes first because the GValue below has to be initialised
  // with the property's own type before GEGL can fill it.
  GParamSpec* pspec = gegl_node_find_property(node, property);
  if (!pspec) {
    ADD_FAILURE() << operation_of(node) << " has no " << property;
    // NaN equals nothing, itself included, so a caller comparing the result with EXPECT_EQ,
    // EXPECT_NEAR or EXPECT_DOUBLE_EQ fails too, instead of passing on a made-up zero.
    return NAN;
  }
  GValue v = G_VALUE_INIT, d = G_VALUE_INIT;
  g_value_init(&v, pspec->value_type);
  gegl_node_get_property(node, property, &v);
  g_value_init(&d, G_TYPE_DOUBLE);
  // GLib registers no transform from enum or boolean to double, so g_value_transform would leave d
  // at 0 for both. They are converted by hand: an enum gives its number, a boolean 1 or 0.
  if (G_VALUE_HOLDS_ENUM(&v))
    g_value_set_double(&d, g_value_get_enum(&v));
  else if (G_VALUE_HOLDS_BOOLEAN(&v))
    g_value_set_double(&d, g_value_get_boolean(&v) ? 1 : 0);
  else
    g_value_transform(&v, &d);
  const double out = g_value_get_double(&d);
  g_value_unset(&v);
  g_value_unset(&d);
  return out;
}

// Describes a colour property as text, so that two colours can be compared as strings and a
// failure prints something readable. The getter hands over a reference, which is dropped once the
// text is made.
std::string colour_of(GeglNode* node, const char* property) {
  GeglColor* c = nullptr;
  gegl_node_get(node, property, &c, nullptr);
  std::string text = color_text(c);
  if (c) g_object_unref(c);
  return text;
}

// The getter returns a copy that has to be freed here. A null string comes back as an empty one,
// so callers cannot tell an unset property from an empty one.
std::string string_of(GeglNode* node, const char* property) {
  gchar* text = nullptr;
  gegl_node_get(node, property, &text, nullptr);
  std::string out = text ? text : "";
  g_free(text);
  return out;
}

// Every node inside `node`, at any depth (graph strings make children of their own).
int descendants(GeglNode* node) {
  // Counts each child and then what lies below it, without counting the node itself: a node with
  // two children, one of which has three of its own, gives 5. The list belongs to this function
  // but the nodes in it do not, hence g_slist_free without a destroy function.
  int n = 0;
  GSList* children = gegl_node_get_children(node);
  for (GSList* l = children; l; l = l->next) n += 1 + descendants(GEGL_NODE(l->data));
  g_slist_free(children);
  return n;
}

// Stores an enum value through the class's own setter, past GLib's check of the table, and
// tells GEGL as a property change would.
void store_raw_enum(GeglNode* node, const char* property, int raw) {
  // The property belongs to the operation object, not to the GeglNode around it, so both the class
  // lookup and the setter call go through the operation.
  GObject* operation = G_OBJECT(gegl_node_get_gegl_operation(node));
  GParamSpec* pspec = g_object_class_find_property(G_OBJECT_GET_CLASS(operation), property);
  GValue v = G_VALUE_INIT;
  g_value_init(&v, pspec->value_type);
  g_value_set_enum(&v, raw);
  // The setter is called straight from the class, so the property number that
  // g_object_set_property would look up has to be passed by hand; it tells the setter which
  // property the value is for.
  G_OBJECT_GET_CLASS(operation)->set_property(operation, pspec->param_id, &v, pspec);
  g_value_unset(&v);
  // A direct call to the setter emits no notify signal, unlike g_object_set_property. Without this
  // line nothing that listens for the change would hear of it, and the chain would not be linked
  // anew for the stored value.
  g_object_notify_by_pspec(operation, pspec);
}

// Chooses an enum value by its nick and sends its number through set_number, the ordinary route,
// whereas store_raw_enum goes round it. A failed ASSERT returns from this helper alone: the
// calling test goes on with the choice it had before.
void set_enum_nick(GeglNode* node, const char* property, const char* nick) {
  GParamSpec* pspec = gegl_node_find_property(node, property);
  const GEnumValue* v = g_enum_get_value_by_nick(G_PARAM_SPEC_ENUM(pspec)->enum_class, nick);
  ASSERT_NE(v, nullptr) << nick;
  set_number(node, property, v->value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Keys, properties, enums

TEST(ImageFilters, Keys) {
  // Across these five filters, either categories has a value and both menu keys are null, or
  // categories is null and both menu keys are set. The stray quote that ends this description
  // belongs to the expected text, since EveryTextIsTheDesignDocumentsOwn compares whole strings.
  expect_keys("sx:reliefcraft",
              {{"name", "sx:reliefcraft"},
               {"title", "Reliefcraft"},
               {"categories", "Artistic"},
               {"description",
                "A fork of Gimp's emboss filter that allows texture overlays, blend mode swapping, and smoothing "
                "filters. Use alpha lock on transparent images.'"},
               {"gimp:menu-path", nullptr},
               {"gimp:menu-label", nullptr}});
  expect_keys("sx:inkframe", {{"name", "sx:inkframe"},
                              {"title", "Inkframe"},
                              {"categories", nullptr},
                              {"description", "Make a image into a cartoon."},
                              {"gimp:menu-path", "<Image>/Filters/Artistic"},
                              {"gimp:menu-label", "Inkframe..."}});
  expect_keys("sx:veinstone", {{"name", "sx:veinstone"},
                               {"title", "Veinstone"},
                               {"categories", nullptr},
                               {"description", "Render Veinstone"},
                               {"gimp:menu-path", "<Image>/Filters/Render/Fun"},
                               {"gimp:menu-label", "Veinstone..."}});
  // The blank at the end of the description is part of the text. Trimming it here or in the filter
  // would break the exact comparison with the design document.
  expect_keys("sx:spokewarp", {{"name", "sx:spokewarp"},
                               {"title", "Spokewarp"},
                               {"categories", "Artistic"},
                               {"description", "Make a spokewarp effect "},
                               {"gimp:menu-path", nullptr},
                               {"gimp:menu-label", nullptr}});
  expect_keys("sx:wedgecut",
              {{"name", "sx:wedgecut"},
               {"title", "Wedgecut"},
               {"categories", nullptr},
               {"description",
                "Render equally spaced dividers in the style of a sliced pie. Though the default setting is a generic "
                "four corners structure. If it is rotated it will match the 'pie slices' look. Once a divider is "
                "made a user can manually put transformed images inside of it. "},
               {"gimp:menu-path", "<Image>/Filters/Render/Fun"},
               {"gimp:menu-label", "Wedgecut..."}});
}

TEST(ImageFilters, PropertiesAndEnums) {
  // The kind letter gives the property's type: e for an enum, d a double, i an integer, b a
  // boolean, s a seed, f a file path and c a colour. The fallback is the default written as text,
  // for an enum its nick. Designated initialisers have to follow the order in which the members
  // are declared.
  expect_properties(
      "sx:reliefcraft",
      {{.name = "blendmode", .kind = 'e', .fallback = "Hardlight", .label = "Blend Mode of Internal Emboss",
        .enum_type = "GeglBlendModeTypefacetem"},
       {.name = "azimuth", .kind = 'd', .fallback = "67", .label = "Azimuth", .blurb = "Light angle (degrees)",
        .min = 0, .max = 360, .ui_min = 0, .ui_max = 360, .small = 1, .big = 15,
        .keys = {{"unit", "degree"}, {"direction", "ccw"}}},
       {.name = "elevation", .kind = 'd', .fallback = "25", .label = "Elevation", .blurb = "Elevation angle (degrees)",
        .min = 0, .max = 180, .ui_min = 0, .ui_max = 180, .small = 1, .big = 15, .keys = {{"unit", "degree"}}},
       {.name = "depth", .kind = 'i', .fallback = "24", .label = "Depth (makes darker)", .blurb = "Filter width",
        .min = 1, .max = 100, .ui_min = 1, .ui_max = 100},
       {.name = "gaus", .kind = 'd', .fallback = "1", .label = "Internal Gaussian Blur",
        .blurb = "Standard deviation for the XY axis", .min = 0, .max = 3.5, .ui_min = 0, .ui_max = 3.5},
       {.name = "mcb", .kind = 'i', .fallback = "1", .label = "Smooth", .blurb = "Controls the number of iterations",
        .min = 0, .max = 46, .ui_min = 0, .ui_max = 46},
       {.name = "denoise", .kind = 'd', .fallback = "1", .label = "Smooth 2 (will only work in Gimp 2.10.32+)",
        .blurb = "Denoise filter", .min = 0, .max = 9.5, .ui_min = 0, .ui_max = 9.5},
       {.name = "sharpen", .kind = 'd', .fallback = "0.2", .label = "Sharpen",
        .blurb = "Scaling factor for unsharp-mask, the strength of effect", .min = 0, .max = 4.5, .ui_min = 0,
        .ui_max = 4.5, .gamma = 3.0},
       {.name = "src", .kind = 'f', .fallback = "", .label = "Image file Overlay",
        .blurb = "Source image file path (png, jpg, raw, svg, bmp, tif, ...)"},
       {.name = "lightness", .kind = 'd', .fallback = "0", .label = "Lightness that can help image file and color overlay",
        .blurb = "Lightness adjustment", .min = -12, .max = 26, .ui_min = -12, .ui_max = 26},
       {.name = "coloroverlay", .kind = 'c', .fallback = "#ffffff", .label = "Forced Color Overlay",
        .blurb = "The color to paint over the input"}});
  // Each row holds the number, the nick and the label. The nick is what set_enum_nick and the
  // fallback above use, and it may differ from the label, as with GrainMerge and Grain Merge. The
  // numbers run from 0 to 10, which is why the wiring test takes 11 and -1 as values outside the
  // table.
  expect_enum("GeglBlendModeTypefacetem", {{0, "Hardlight", "HardLight"},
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

  expect_properties(
      "sx:inkframe",
      {{.name = "blendmode", .kind = 'e', .fallback = "Hardlight", .label = "Blend Mode of Lighting and Chroma",
        .enum_type = "GeglBlendModeType2"},
       {.name = "sat", .kind = 'd', .fallback = "1.3", .label = "Chroma", .blurb = "Scale, strength of effect",
        .min = 0, .max = 15, .ui_min = 0, .ui_max = 15},
       {.name = "lightness", .kind = 'd', .fallback = "0", .label = "Lightness", .blurb = "Lightness adjustment",
        .min = 0, .max = 18, .ui_min = 0, .ui_max = 18},
       {.name = "radius1", .kind = 'd', .fallback = "1.2", .label = "Difference of Gaussian 1", .min = 0.5, .max = 2,
        .ui_min = 0.5, .ui_max = 2, .gamma = 1.5},
       {.name = "radius2", .kind = 'd', .fallback = "0.53", .label = "Difference of Gaussian 2", .min = 0, .max = 1,
        .ui_min = 0, .ui_max = 1, .gamma = 1.5},
       {.name = "smooth", .kind = 'i', .fallback = "3", .label = "Domain Smooth Settings",
        .blurb = "Number of filtering iterations. A value between 2 and 4 is usually enough.", .min = 1, .max = 5,
        .ui_min = 1, .ui_max = 5},
       {.name = "in_low", .kind = 'd', .fallback = "0.007", .label = "Low Levels input",
        .blurb = "Input luminance level to become lowest output", .min = 0.002, .max = 0.01, .ui_min = 0.002,
        .ui_max = 0.01},
       {.name = "in_high", .kind = 'd', .fallback = "0.009", .label = "High Levels input",
        .blurb = "Input luminance level to become white", .min = 0.006, .max = 0.03, .ui_min = 0.006,
        .ui_max = 0.03},
       {.name = "mcb", .kind = 'i', .fallback = "2", .label = "Smooth Final Image",
        .blurb = "Controls the number of iterations", .min = 0, .max = 4, .ui_min = 0, .ui_max = 4}});
  // With 0 to 2 taken, 3 is the first number outside the table, and the Inkframe wiring test
  // stores it to reach the fallback.
  expect_enum("GeglBlendModeType2", {{0, "Hardlight", "HardLight"}, {1, "Multiply", "Multiply"}, {2, "Overlay", "Overlay"}});

  expect_properties(
      "sx:veinstone",
      {{.name = "seed", .kind = 's', .fallback = "0", .label = "Seed for Veinstone Texture",
        .blurb = "Seed Texture of the Veinstone. Sometimes the seed will end up lousy. If that is the case just press "
                 "seed again until you find a decent texture."},
       {.name = "blend", .kind = 'e', .fallback = "softlight", .label = "Blend Mode of Color",
        .blurb = "Blend Mode Color Overlay of the Veinstone.", .enum_type = "veinstoneclownworld"},
       {.name = "color", .kind = 'c', .fallback = "#2ef7b7", .label = "Color Overlay of the Veinstone"},
       {.name = "opacity", .kind = 'd', .fallback = "0.6", .label = "Color Opacity (zero removes)",
        .blurb = "Opacity of the Veinstone's color overlay. Sliding this to 0 will remove the color overlay.",
        .min = 0, .max = 1, .ui_min = 0, .ui_max = 1}});
  // The nick of value 0 is spelt multipy while its label is Multiply. Lookups by nick are exact,
  // so VeinstoneLinksTheChosenTint uses the same spelling, and a change here has to be made there
  // and in the filter together.
  expect_enum("veinstoneclownworld", {{0, "multipy", "Multiply"},
                                      {1, "grainmerge", "Grain Merge"},
                                      {2, "hslcolor", "HSL Color"},
                                      {3, "softlight", "Soft Light"},
                                      {4, "lchcolor", "LCh Color"},
                                      {5, "Lighten", "Lighten Only"}});

  // The sensitive key on depth and radius holds a condition for the dialog: both sliders are
  // greyed out while disablepolar is on. It governs the dialog and not the value, which can still
  // be set and still reaches its inner node.
  expect_properties(
      "sx:spokewarp",
      {{.name = "zoom", .kind = 'd', .fallback = "0", .label = "Zoom", .blurb = "Rescale overall image size",
        .min = -100, .max = 100, .ui_min = -100, .ui_max = 100},
       {.name = "disablepolar", .kind = 'b', .fallback = "false", .label = "Normal Pixel Stretch",
        .blurb = "Make a pixel stretch wheel or square"},
       {.name = "depth", .kind = 'd', .fallback = "100", .label = "0 for Square - 100 for Circle",
        .blurb = "Square to circle transition", .min = 0, .max = 100, .ui_min = 0, .ui_max = 100,
        .keys = {{"unit", "percent"}, {"sensitive", "! disablepolar"}}},
       {.name = "radius", .kind = 'i', .fallback = "1", .label = "Smooth to hide one pixel slit",
        .blurb = "Median blur takes care of the occasional one pixel slit", .min = 0, .max = 6, .ui_min = 0,
        .ui_max = 6, .keys = {{"unit", "pixel-distance"}, {"sensitive", "! disablepolar"}}}});

  // The grow property is the one in these tables whose dialog range is narrower than what it
  // accepts: the slider ends at 20, while a caller can set up to 50. For the others ui_min and
  // ui_max equal min and max.
  expect_properties(
      "sx:wedgecut",
      {{.name = "dividers", .kind = 'i', .fallback = "4", .label = "Amount of Dividers",
        .blurb = "How many dividers are present. Three is the minimum number and twelve is the max. Due to how this "
                 "plugin works it is not possible to go below 3. ",
        .min = 3, .max = 12, .ui_min = 3, .ui_max = 12},
       {.name = "rotate", .kind = 'd', .fallback = "90", .label = "Rotate Dividers", .blurb = "Rotate dividers.",
        .min = 90, .max = 360, .ui_min = 90, .ui_max = 360, .gamma = 3.0},
       {.name = "grow", .kind = 'd', .fallback = "10", .label = "Grow Divider Border", .min = 1, .max = 50,
        .ui_min = 1, .ui_max = 20, .gamma = 3.0},
       {.name = "color", .kind = 'c', .fallback = "#000000", .label = "Color of Divider",
        .blurb = "Change the color of the divider."}});
}

// The tables above are typed; this holds them, and the code, to the document's own texts.
TEST(ImageFilters, EveryTextIsTheDesignDocumentsOwn) {
  for (const Filter& f : kFilters) {
    SCOPED_TRACE(f.op);
    const std::vector<std::string> list = design_texts(f.deliverable);
    // Tells an empty fixture apart from wrong texts: without it, each label of the filter would be
    // reported as unknown. An ASSERT in the test body ends the whole test, so the filters after
    // this one are not looked at.
    ASSERT_FALSE(list.empty());
    const std::set<std::string> texts(list.begin(), list.end());
    // The comparison is exact, blanks and punctuation included, and it runs one way: a text in the
    // code has to be in the document, but a document text that no filter carries goes unreported.
    // A null text means the key or blurb is not set, which leaves nothing to compare.
    auto expect_known = [&](const char* text, const std::string& what) {
      if (!text) return;
      EXPECT_TRUE(texts.count(text)) << what << ": \"" << text << "\"";
    };
    // The name key is left out of this list; its value is checked by the Keys test.
    for (const char* key : {"title", "categories", "description", "gimp:menu-path", "gimp:menu-label"})
      expect_known(gegl_operation_get_key(f.op, key), key);
    guint n = 0;
    // GEGL gives the caller the array but keeps the param specs in it. They stay usable after the
    // g_free below, which releases nothing but the array.
    GParamSpec** specs = gegl_operation_list_properties(f.op, &n);
    for (guint i = 0; i < n; ++i) {
      GParamSpec* p = specs[i];
      // GLib answers with the property's name when no nick was given, so a property without a
      // label is checked as if its name were the label. A missing blurb comes back as null and is
      // skipped.
      expect_known(g_param_spec_get_nick(p), std::string(p->name) + " label");
      expect_known(g_param_spec_get_blurb(p), std::string(p->name) + " blurb");
      guint n_keys = 0;
      gchar** keys = gegl_operation_list_property_keys(f.op, p->name, &n_keys);
      for (guint k = 0; k < n_keys; ++k)
        expect_known(gegl_param_spec_get_property_key(p, keys[k]), std::string(p->name) + " " + keys[k]);
      g_free(keys);
      // An enum brings one more text for each of its values. GEGL shows value_name as the label in
      // dialogs, so that is the field looked up, and not the nick.
      if (G_IS_PARAM_SPEC_ENUM(p)) {
        const GEnumClass* klass = G_PARAM_SPEC_ENUM(p)->enum_class;
        for (guint k = 0; k < klass->n_values; ++k) expect_known(klass->values[k].value_name, "enum label");
      }
    }
    g_free(specs);
  }
}

// Every graph string an instance carries is one of the document's, as the frame hands it to
// GEGL on this host. The document gives in words the line feed that ends the strings closed by
// a colon.
TEST(ImageFilters, GraphStringsAreTheDesignDocumentsOwn) {
  // The number beside each filter is how many of its direct children are gegl:gegl nodes, and it
  // agrees with the node tables of InnerNodesWithTheirSettings: Inkframe's 4 are presmooth, grey,
  // invert and postsmooth. The filter is held by reference, which is sound because kFilters
  // outlives the test.
  const struct {
    const Filter& filter;
    int strings;
  } cases[] = {{kFilters[0], 0}, {kFilters[1], 4}, {kFilters[2], 3}, {kFilters[3], 1}, {kFilters[4], 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filter.op);
    const std::vector<std::string> texts = design_texts(c.filter.deliverable);
    Rig rig(shapes(), c.filter.op);
    int strings = 0;
    GSList* children = gegl_node_get_children(rig.node);
    // Visits the direct children alone. The nodes that GEGL builds from a graph string sit one
    // level deeper, inside the gegl:gegl node, and are not counted.
    for (GSList* l = children; l; l = l->next) {
      GeglNode* child = GEGL_NODE(l->data);
      if (operation_of(child) != "gegl:gegl") continue;
      ++strings;
      const std::string carried = string_of(child, "string");
      bool found = false;
      for (const std::string& t : texts) {
        // The document's text takes the same road through prepare_graph_string as the filter's
        // own, so both sides are compared in the form GEGL receives. Comparing the raw text would
        // fail for each string that holds a colon standing alone.
        found |= carried == sx::prepare_graph_string(t);
        // Tries the text again with the line feed the document leaves out. A text ending in
        // "rgb-clip  :" becomes "rgb-clip  :" plus a line feed, and once prepared it ends in two
        // blanks and the line feed. The check for an empty text comes first because back() on an
        // empty string is undefined.
        if (!t.empty() && t.back() == ':') found |= carried == sx::prepare_graph_string(t + "\n");
      }
      EXPECT_TRUE(found) << "\"" << carried << "\"";
    }
    g_slist_free(children);
    // The loop judges the strings it finds and would pass if there were none. The count makes a
    // graph string that was dropped or added fail as well.
    EXPECT_EQ(strings, c.strings);
  }
}

// GEGL's parser knows no operation ':' and says so in the node's error; the frame drops a colon
// that stands alone and leaves every other byte as it is.
TEST(ImageFilters, AColonStandingAloneIsDroppedOnTheWayToGegl) {
  // The blanks on both sides of a dropped colon stay, so "gegl:crop : gegl:nop" keeps two between
  // its names. A colon inside a name such as gimp:desaturate is kept, and so is one between blanks
  // inside a quoted value.
  const struct {
    const char* given;
    const char* handed;
  } cases[] = {
      {" invert-gamma rgb-clip  :\n", " invert-gamma rgb-clip  \n"},
      {" gimp:desaturate mode=value  :\n", " gimp:desaturate mode=value  \n"},
      {"gegl:crop : gegl:nop", "gegl:crop  gegl:nop"},
      {"gegl:text string=\"a : b\"", "gegl:text string=\"a : b\""},
      {"over aux=[ color value=#000000 ]", "over aux=[ color value=#000000 ]"},
  };
  for (const auto& c : cases) EXPECT_EQ(sx::prepare_graph_string(c.given), c.handed) << c.given;
}

// ---------------------------------------------------------------------------------------------
// Inner nodes and redirects

TEST(ImageFilters, InnerNodesWithTheirSettings) {
  // For each filter the count equals the length of its list, so an inner node added without a row
  // here fails on the count, and one that is renamed or given another operation fails on its row.
  // The blends that are not chosen are listed too: they exist from the start and are merely left
  // unlinked.
  const struct {
    const char* op;
    int count;
    std::vector<std::pair<const char*, const char*>> nodes;
  } cases[] = {
      {"sx:reliefcraft",
       26,
       {{"split", "gegl:nop"},
        {"multiply", "gegl:multiply"},
        {"image_multiply", "gegl:multiply"},
        {"hardlight", "gegl:hard-light"},
        {"colordodge", "gegl:color-dodge"},
        {"darken", "gegl:darken"},
        {"lighten", "gegl:lighten"},
        {"plus", "gegl:plus"},
        {"fade", "gegl:opacity"},
        {"grey", "gegl:gray"},
        {"colour_multiply", "gegl:multiply"},
        {"colour_fill", "gegl:color-overlay"},
        {"blur", "gegl:gaussian-blur"},
        {"emboss", "gegl:emboss"},
        {"image", "gegl:layer"},
        {"lightness", "gegl:hue-chroma"},
        {"smooth", "gegl:mean-curvature-blur"},
        {"sharpen", "gegl:unsharp-mask"},
        {"saturation", "gegl:saturation"},
        {"grainmerge", "gimp:layer-mode"},
        {"overlay", "gimp:layer-mode"},
        {"softlight", "gimp:layer-mode"},
        {"addition", "gimp:layer-mode"},
        {"emboss2", "gegl:emboss"},
        {"clip", "gegl:crop"},
        {"denoise", "gegl:denoise-dct"}}},
      {"sx:inkframe",
       14,
       {{"start", "gegl:nop"},
        {"multiply", "gegl:multiply"},
        {"hardlight", "gegl:hard-light"},
        {"overlay", "gegl:overlay"},
        {"colour", "gegl:hue-chroma"},
        {"curvature", "gegl:mean-curvature-blur"},
        {"presmooth", "gegl:gegl"},
        {"grey", "gegl:gegl"},
        {"invert", "gegl:gegl"},
        {"postsmooth", "gegl:gegl"},
        {"levels", "gegl:levels"},
        {"denoise", "gegl:noise-reduction"},
        {"dog", "gegl:difference-of-gaussians"},
        {"domain", "gegl:domain-transform"}}},
      {"sx:veinstone",
       15,
       {{"clear", "gegl:gegl"},
        {"pattern", "gegl:gegl"},
        {"finish", "gegl:gegl"},
        {"noise_a", "gegl:noise-solid"},
        {"noise_b", "gegl:noise-solid"},
        {"hardlight", "gegl:hard-light"},
        {"difference", "gegl:difference"},
        {"split", "gegl:nop"},
        {"colour", "gegl:color-overlay"},
        {"grainmerge", "gimp:layer-mode"},
        {"multiply", "gimp:layer-mode"},
        {"lchcolor", "gimp:layer-mode"},
        {"hslcolor", "gimp:layer-mode"},
        {"lighten", "gimp:layer-mode"},
        {"softlight", "gimp:layer-mode"}}},
      {"sx:spokewarp",
       4,
       {{"stretch", "gegl:gegl"},
        {"lens", "gegl:lens-distortion"},
        {"median", "gegl:median-blur"},
        {"polar", "gegl:polar-coordinates"}}},
      {"sx:wedgecut",
       6,
       {{"canvas", "gegl:gegl"},
        {"lines", "gegl:gegl"},
        {"harden", "gegl:gegl"},
        {"thicken", "gegl:dropshadow"},
        {"wedges", "gegl:mirrors"},
        {"paint", "gegl:color-overlay"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    Rig rig(shapes(), c.op);
    EXPECT_EQ(inner_count(rig.node), c.count);
    for (const auto& [name, operation] : c.nodes)
      EXPECT_TRUE(is_operation(inner(rig.node, name), operation)) << name << " is " << operation_of(inner(rig.node, name));
  }

  // Settings made at creation; everything else keeps GEGL's defaults.
  const struct {
    // The value column holds what number() returns, so an enum setting appears as its number and a
    // boolean as 0 or 1: srgb at 1 means true. The seed of noise_b is listed as 0 because
    // Veinstone's seed property drives noise_a and leaves this one alone.
    const char* op;
    const char* node;
    const char* property;
    double value;
  } settings[] = {
      {"sx:reliefcraft", "blur", "filter", 1},  // fir
      {"sx:reliefcraft", "grainmerge", "layer-mode", 47},
      {"sx:reliefcraft", "grainmerge", "composite-mode", 1},
      {"sx:reliefcraft", "overlay", "layer-mode", 23},
      {"sx:reliefcraft", "overlay", "composite-mode", 3},
      {"sx:reliefcraft", "softlight", "layer-mode", 45},
      {"sx:reliefcraft", "softlight", "composite-mode", 1},
      {"sx:reliefcraft", "addition", "layer-mode", 33},
      {"sx:reliefcraft", "addition", "composite-mode", 1},
      {"sx:reliefcraft", "emboss2", "azimuth", 30},  // GEGL's defaults
      {"sx:reliefcraft", "emboss2", "elevation", 45},
      {"sx:reliefcraft", "emboss2", "depth", 20},
      {"sx:inkframe", "overlay", "srgb", 1},
      {"sx:veinstone", "noise_a", "x-size", 0.7},
      {"sx:veinstone", "noise_a", "y-size", 0.13},
      {"sx:veinstone", "noise_a", "detail", 15},
      {"sx:veinstone", "noise_b", "x-size", 1.9},
      {"sx:veinstone", "noise_b", "y-size", 2.2},
      {"sx:veinstone", "noise_b", "detail", 15},
      {"sx:veinstone", "noise_b", "seed", 0},
      {"sx:veinstone", "grainmerge", "layer-mode", 47},
      {"sx:veinstone", "multiply", "layer-mode", 30},
      {"sx:veinstone", "lchcolor", "layer-mode", 26},
      {"sx:veinstone", "hslcolor", "layer-mode", 39},
      {"sx:veinstone", "lighten", "layer-mode", 36},
      {"sx:veinstone", "softlight", "layer-mode", 45},
      {"sx:wedgecut", "thicken", "x", 0},
      {"sx:wedgecut", "thicken", "y", 0},
      {"sx:wedgecut", "thicken", "radius", 0},
      {"sx:wedgecut", "thicken", "opacity", 2},
      {"sx:wedgecut", "wedges", "r-angle", 90},
  };
  for (const auto& s : settings) {
    // A fresh rig for each row means that what is read is the state right after creation,
    // untouched by any other row.
    Rig rig(shapes(), s.op);
    EXPECT_DOUBLE_EQ(number(inner(rig.node, s.node), s.property), s.value) << s.op << " " << s.node << "." << s.property;
  }

  // Veinstone's six blends composite in auto mode. A composite space left to auto takes the
  // blend space with it (GIMP 3 aborts on any other pair), so the grain-merge blend's linear RGB
  // and the LCh blend's LAB become auto, as the frame settles every layer-mode node.
  Rig vein(shapes(), "sx:veinstone");
  for (const char* name : {"grainmerge", "multiply", "lchcolor", "hslcolor", "lighten", "softlight"}) {
    GeglNode* n = inner(vein.node, name);
    EXPECT_EQ(number(n, "composite-mode"), 0) << name;
    // Both spaces are read as enum numbers and judged as a pair, because it is the combination
    // that matters to GIMP 3, not either value alone.
    EXPECT_FALSE(sx::layer_mode_spaces_trip_gimp3(static_cast<int>(number(n, "composite-space")),
                                                  static_cast<int>(number(n, "blend-space"))))
        << name;
  }
}

TEST(ImageFilters, OuterPropertiesReachTheirInnerNodes) {
  // Each value differs from the default of its outer property, so a redirect that does nothing
  // shows up. The 0.4 row for denoise expects 1, which is also what the default gives; it pins the
  // lower bound of sigma. One outer property may drive several targets: gaus sets both axes of the
  // blur, and opacity all six blends, linked or not.
  const struct {
    const char* op;
    const char* outer;
    double value;
    const char* node;
    const char* property;
    double expected;
  } cases[] = {
      {"sx:reliefcraft", "gaus", 2.5, "blur", "std-dev-x", 2.5},
      {"sx:reliefcraft", "gaus", 2.5, "blur", "std-dev-y", 2.5},
      {"sx:reliefcraft", "azimuth", 120, "emboss", "azimuth", 120},
      {"sx:reliefcraft", "elevation", 60, "emboss", "elevation", 60},
      {"sx:reliefcraft", "depth", 40, "emboss", "depth", 40},
      {"sx:reliefcraft", "lightness", -5, "lightness", "lightness", -5},
      {"sx:reliefcraft", "mcb", 7, "smooth", "iterations", 7},
      {"sx:reliefcraft", "sharpen", 1.5, "sharpen", "scale", 1.5},
      {"sx:reliefcraft", "denoise", 4, "denoise", "sigma", 4},
      // The denoise's sigma starts at 1: the slider's first step does nothing more.
      {"sx:reliefcraft", "denoise", 0.4, "denoise", "sigma", 1},
      {"sx:inkframe", "in_high", 0.02, "levels", "in-high", 0.02},
      {"sx:inkframe", "in_low", 0.005, "levels", "in-low", 0.005},
      {"sx:inkframe", "smooth", 4, "domain", "n-iterations", 4},
      {"sx:inkframe", "sat", 3, "colour", "chroma", 3},
      {"sx:inkframe", "radius1", 1.7, "dog", "radius1", 1.7},
      {"sx:inkframe", "radius2", 0.8, "dog", "radius2", 0.8},
      {"sx:inkframe", "lightness", 6, "colour", "lightness", 6},
      {"sx:inkframe", "mcb", 3, "curvature", "iterations", 3},
      {"sx:veinstone", "seed", 77, "noise_a", "seed", 77},
      {"sx:veinstone", "opacity", 0.3, "multiply", "opacity", 0.3},
      {"sx:veinstone", "opacity", 0.3, "grainmerge", "opacity", 0.3},
      {"sx:veinstone", "opacity", 0.3, "lighten", "opacity", 0.3},
      {"sx:veinstone", "opacity", 0.3, "hslcolor", "opacity", 0.3},
      {"sx:veinstone", "opacity", 0.3, "lchcolor", "opacity", 0.3},
      {"sx:veinstone", "opacity", 0.3, "softlight", "opacity", 0.3},
      {"sx:spokewarp", "zoom", -40, "lens", "zoom", -40},
      {"sx:spokewarp", "radius", 4, "median", "radius", 4},
      {"sx:spokewarp", "depth", 30, "polar", "depth", 30},
      {"sx:wedgecut", "rotate", 200, "wedges", "r-angle", 200},
      {"sx:wedgecut", "dividers", 7, "wedges", "n-segs", 7},
      {"sx:wedgecut", "grow", 17, "thicken", "grow-radius", 17},
  };
  for (const auto& c : cases) {
    Rig rig(shapes(), c.op);
    // The seed is an unsigned integer, and gegl_node_set reads its variable arguments by the
    // property's type. The double from the table therefore has to be cast before it is passed.
    if (std::string(c.outer) == "seed")
      gegl_node_set(rig.node, c.outer, static_cast<guint>(c.value), nullptr);
    else
      set_number(rig.node, c.outer, c.value);
    EXPECT_NEAR(number(inner(rig.node, c.node), c.property), c.expected, 1e-12)
        << c.op << " " << c.outer << " → " << c.node << "." << c.property;
  }

  // Colours are objects rather than numbers, so they get a table of their own. The red used below
  // is none of the three defaults, so a node still holding its first colour cannot pass.
  const struct {
    const char* op;
    const char* outer;
    const char* node;
  } colours[] = {{"sx:reliefcraft", "coloroverlay", "colour_fill"},
                 {"sx:veinstone", "color", "colour"},
                 {"sx:wedgecut", "color", "paint"}};
  for (const auto& c : colours) {
    Rig rig(shapes(), c.op);
    GeglColor* red = gegl_color_new("#c02010");
    gegl_node_set(rig.node, c.outer, red, nullptr);
    g_object_unref(red);
    // Both sides are turned into text by color_text, so the comparison does not depend on how GEGL
    // stores or rounds the components.
    EXPECT_EQ(colour_of(inner(rig.node, c.node), "value"), color_text("#c02010")) << c.op;
  }

  Rig relief(shapes(), "sx:reliefcraft");
  gegl_node_set(relief.node, "src", SX_FIXTURES "/files/picture.png", nullptr);
  EXPECT_EQ(string_of(inner(relief.node, "image"), "src"), SX_FIXTURES "/files/picture.png");
}

// ---------------------------------------------------------------------------------------------
// Re-wiring

TEST(ImageFilters, ReliefcraftLinksTheChosenBlendBetweenGreyAndBlur) {
  // A single rig serves the whole test, so each choice is linked over the one before it. A link
  // left behind by an earlier choice would show up in a later chain.
  Rig rig(shapes(), "sx:reliefcraft");
  // Ten blends and the second emboss share one place in the chain, between grey and blur.
  // Everything around that place is the same for each choice, so the expected string varies in
  // that one name.
  const auto chain = [](const char* blend) {
    return std::string("input > grey > ") + blend +
           " > blur > fade > smooth > sharpen > saturation > image_multiply > split > colour_multiply > lightness > "
           "clip > denoise > output";
  };
  const struct {
    const char* nick;
    const char* blend;
  } cases[] = {{"Multiply", "multiply"},     {"ColorDodge", "colordodge"}, {"Plus", "plus"},
               {"Darken", "darken"},         {"Lighten", "lighten"},       {"Overlay", "overlay"},
               {"GrainMerge", "grainmerge"}, {"Softlight", "softlight"},   {"Addition", "addition"},
               {"Hardlight", "hardlight"}};
  for (const auto& c : cases) {
    set_enum_nick(rig.node, "blendmode", c.nick);
    EXPECT_EQ(main_chain(rig.node), chain(c.blend)) << c.nick;
    // main_chain shows the path through the input pads, so the second input of the blend needs a
    // check of its own: grey comes in on the main path and emboss on aux.
    EXPECT_EQ(feeder(rig.node, c.blend, "aux"), "emboss") << c.nick;
  }
  // These side branches do not depend on the choice, so one look after all ten re-links is enough.
  // The aux of clip comes straight from the filter's input and bypasses the whole chain.
  EXPECT_EQ(feeder(rig.node, "emboss", "input"), "grey");
  EXPECT_EQ(feeder(rig.node, "image_multiply", "aux"), "image");
  EXPECT_EQ(feeder(rig.node, "colour_multiply", "aux"), "colour_fill");
  EXPECT_EQ(feeder(rig.node, "colour_fill", "input"), "split");
  EXPECT_EQ(feeder(rig.node, "clip", "aux"), "input");

  // The second emboss has no aux pad: nothing is connected to it, and GEGL has nothing to
  // refuse, however often the filter re-links while it is chosen.
  {
    // The capture begins before the choice is made, so it also sees what GEGL logs while linking,
    // and it ends with the block.
    LogCapture log;
    set_enum_nick(rig.node, "blendmode", "EmbossBlend");
    for (int depth : {30, 31, 32}) set_number(rig.node, "depth", depth);
    // Rendering comes before the log is checked, so messages that appear only during processing
    // count as well.
    rig.render();
    EXPECT_EQ(main_chain(rig.node), chain("emboss2"));
    EXPECT_EQ(feeder(rig.node, "emboss2", "input"), "grey");
    // The message after the assertion is evaluated only when it fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(log.messages().empty()) << log.messages().front();
  }
  // Coming back from the choice without an aux link shows that the link from emboss is made again
  // and not just left standing.
  set_enum_nick(rig.node, "blendmode", "Hardlight");
  EXPECT_EQ(main_chain(rig.node), chain("hardlight"));
  EXPECT_EQ(feeder(rig.node, "hardlight", "aux"), "emboss");

  // Values outside the table are refused by GLib; stored past it, they pick hard light.
  for (int raw : {11, -1}) {
    // Darken is chosen before each raw value, so finding hard light afterwards proves that the
    // filter linked anew. 11 lies just past the last entry of the table and -1 just before the
    // first.
    set_enum_nick(rig.node, "blendmode", "Darken");
    store_raw_enum(rig.node, "blendmode", raw);
    EXPECT_EQ(main_chain(rig.node), chain("hardlight")) << raw;
  }
}

TEST(ImageFilters, InkframeBlendsTheLinesWithTheColourCopy) {
  Rig rig(shapes(), "sx:inkframe");
  const auto chain = [](const char* blend) {
    return std::string("input > start > denoise > presmooth > dog > grey > levels > invert > ") + blend +
           " > postsmooth > domain > curvature > output";
  };
  // Hardlight stands at both ends of the list: first as the default on a new rig, then as a choice
  // returned to from Overlay.
  for (const auto& [nick, blend] : std::vector<std::pair<const char*, const char*>>{
           {"Hardlight", "hardlight"}, {"Multiply", "multiply"}, {"Overlay", "overlay"}, {"Hardlight", "hardlight"}}) {
    set_enum_nick(rig.node, "blendmode", nick);
    EXPECT_EQ(main_chain(rig.node), chain(blend)) << nick;
    // The colour copy branches off at start, ahead of the denoise, so it carries the picture as it
    // came in while the main path turns into lines. The blend joins the two, with the lines on
    // input and the copy on aux.
    EXPECT_EQ(feeder(rig.node, blend, "aux"), "colour") << nick;
    EXPECT_EQ(feeder(rig.node, "colour", "input"), "start") << nick;
  }
  // Multiply is set first because it is not the fallback. The chain then has to survive two
  // changes that concern the colour node alone, and the raw value below has to move it visibly to
  // hard light.
  set_enum_nick(rig.node, "blendmode", "Multiply");
  set_number(rig.node, "sat", 4.0);
  set_number(rig.node, "lightness", 2.0);
  EXPECT_EQ(main_chain(rig.node), chain("multiply"));
  store_raw_enum(rig.node, "blendmode", 3);
  EXPECT_EQ(main_chain(rig.node), chain("hardlight"));
}

TEST(ImageFilters, VeinstoneLinksTheChosenTint) {
  Rig rig(shapes(), "sx:veinstone");
  // The one place that varies is between split and output. Split feeds both the chosen blend and
  // the colour node, whose flat tint reaches the blend through aux.
  const auto chain = [](const char* blend) {
    return std::string("input > clear > pattern > hardlight > finish > split > ") + blend + " > output";
  };
  EXPECT_EQ(main_chain(rig.node), chain("softlight"));  // the default
  // Nicks and inner node names are separate columns because they do not always match: multipy
  // picks multiply, and Lighten picks lighten. Softlight comes last, so it is linked here from
  // another choice and not just met as the default.
  const struct {
    const char* nick;
    const char* blend;
  } cases[] = {{"multipy", "multiply"}, {"grainmerge", "grainmerge"}, {"hslcolor", "hslcolor"},
               {"lchcolor", "lchcolor"}, {"Lighten", "lighten"},      {"softlight", "softlight"}};
  for (const auto& c : cases) {
    set_enum_nick(rig.node, "blend", c.nick);
    EXPECT_EQ(main_chain(rig.node), chain(c.blend)) << c.nick;
    EXPECT_EQ(feeder(rig.node, c.blend, "aux"), "colour") << c.nick;
  }
  // The marble pattern's side branch is fixed: the two noises meet in difference, and the result
  // goes to the aux of hardlight. It is the same for each tint, so it is checked once.
  EXPECT_EQ(feeder(rig.node, "colour", "input"), "split");
  EXPECT_EQ(feeder(rig.node, "hardlight", "aux"), "difference");
  EXPECT_EQ(feeder(rig.node, "difference", "input"), "noise_a");
  EXPECT_EQ(feeder(rig.node, "difference", "aux"), "noise_b");
  // 6 is the first number past the table. The fallback here is softlight, Veinstone's default,
  // where the other two filters fall back to hard light.
  store_raw_enum(rig.node, "blend", 6);
  EXPECT_EQ(main_chain(rig.node), chain("softlight"));
}

TEST(ImageFilters, SpokewarpLinksThePolarStageUnlessItIsOff) {
  Rig rig(shapes(), "sx:spokewarp");
  EXPECT_EQ(main_chain(rig.node), "input > lens > stretch > polar > median > output");
  // Turning the option on takes polar out and joins stretch directly to median. The last check of
  // this test puts it back and expects the same order as at the start.
  set_number(rig.node, "disablepolar", 1);
  EXPECT_EQ(main_chain(rig.node), "input > lens > stretch > median > output");
  set_number(rig.node, "radius", 3);  // greyed out in the dialog, still driving the median
  EXPECT_EQ(number(inner(rig.node, "median"), "radius"), 3);
  set_number(rig.node, "disablepolar", 0);
  EXPECT_EQ(main_chain(rig.node), "input > lens > stretch > polar > median > output");
}

TEST(ImageFilters, WedgecutIsOneFixedChain) {
  Rig rig(shapes(), "sx:wedgecut");
  const std::string chain = "input > canvas > wedges > lines > thicken > paint > harden > output";
  // The chain is read before and after two changes. Both properties go to inner nodes, dividers to
  // wedges and grow to thicken, so neither has a reason to re-link.
  EXPECT_EQ(main_chain(rig.node), chain);
  set_number(rig.node, "dividers", 9);
  set_number(rig.node, "grow", 3.0);
  EXPECT_EQ(main_chain(rig.node), chain);
}

// ---------------------------------------------------------------------------------------------
// Veinstone's seed rule, through the property as a host sets it

TEST(ImageFilters, VeinstoneNeverHandsSeedZeroToTheNoise) {
  constexpr guint kFixed = 1783907628u;
  Rig rig(shapes(), "sx:veinstone");
  // Reads the filter's own property and the noise node's seed together, because the rule holds for
  // both: the replacement is written back to the property, so a host sees the seed that is really
  // in use. Both variables are guint, as the getter writes through their addresses.
  const auto seeds = [&] {
    guint outer = 0, inner_seed = 0;
    gegl_node_get(rig.node, "seed", &outer, nullptr);
    gegl_node_get(inner(rig.node, "noise_a"), "seed", &inner_seed, nullptr);
    return std::pair{outer, inner_seed};
  };
  EXPECT_EQ(seeds(), std::pair(kFixed, kFixed));  // the default 0, replaced in attach
  gegl_node_set(rig.node, "seed", 5u, nullptr);
  // Any seed but zero has to pass through unchanged; 5 stands for those.
  EXPECT_EQ(seeds(), std::pair(5u, 5u));
  // Sets zero by hand after another seed was in use, which shows that the replacement also happens
  // on a property change and not just for the default at creation.
  gegl_node_set(rig.node, "seed", 0u, nullptr);
  EXPECT_EQ(seeds(), std::pair(kFixed, kFixed));
}

// ---------------------------------------------------------------------------------------------
// Many changes

TEST(ImageFilters, ManyPropertyChangesLeaveTheNodeCountAlone) {
  for (const Filter& f : kFilters) {
    SCOPED_TRACE(f.op);
    Rig rig(shapes(), f.op);
    // Taken once the filter is built, and at full depth, so nodes that GEGL makes from graph
    // strings are part of the number and a string parsed twice would raise it.
    const int before = descendants(rig.node);
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(f.op, &n);
    // The same rig goes through all the rounds, so changes pile up as they would in a long session
    // with the dialog open. Seed, colour and file path properties match none of the branches below
    // and keep their values.
    for (int round = 0; round < 100; ++round)
      for (guint i = 0; i < n; ++i) {
        GParamSpec* p = specs[i];
        if (G_IS_PARAM_SPEC_ENUM(p)) {
          const GEnumClass* klass = G_PARAM_SPEC_ENUM(p)->enum_class;
          // Walks through the enum in order and starts over at its end: with Reliefcraft's 11
          // modes, round 11 is back at the first. The choice thus changes with each round, and so
          // does the wiring.
          set_number(rig.node, p->name, klass->values[round % klass->n_values].value);
        } else if (G_IS_PARAM_SPEC_BOOLEAN(p)) {
          set_number(rig.node, p->name, round % 2);
        } else if (G_IS_PARAM_SPEC_DOUBLE(p)) {
          const auto* d = G_PARAM_SPEC_DOUBLE(p);
          // Minimum, maximum and middle take turns by round number. An enum of 11 values or a
          // boolean has a different cycle, so its choices meet different numbers as the rounds go
          // on.
          const double values[] = {d->minimum, d->maximum, (d->minimum + d->maximum) / 2};
          set_number(rig.node, p->name, values[round % 3]);
        } else if (G_IS_PARAM_SPEC_INT(p)) {
          const auto* d = G_PARAM_SPEC_INT(p);
          // The middle is an integer division, so Wedgecut's dividers from 3 to 12 get 7.
          const int values[] = {d->minimum, d->maximum, (d->minimum + d->maximum) / 2};
          set_number(rig.node, p->name, values[round % 3]);
        }
      }
    g_free(specs);
    // Re-linking has to reuse the nodes made at creation. If each change made even one new node
    // and left the old one in place, the count would have grown well past the first reading by
    // now.
    EXPECT_EQ(descendants(rig.node), before);
    // Looks for graph strings that GEGL could not take after all these changes; each error is
    // reported as a failure of its own.
    for (const std::string& e : graph_string_errors(rig.node)) ADD_FAILURE() << e;
  }
}
