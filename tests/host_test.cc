// The host substitute's interface, whole-buffer behaviour and robustness.  Its pixels are
// compared with GIMP's in host_fidelity_test.cc.
#include "frame/connect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "harness/harness.h"
#include "host_fixtures.h"

namespace sx::test::host {
namespace {

// The operations the substitute must register. The interface test asserts that they exist before
// it looks up their properties, and a later test renders each of them with nothing connected.
const char* const kOperations[] = {"gimp:layer-mode", "gimp:threshold-alpha", "gimp:desaturate"};

// Looks a property up by its installed name and gives null when the operation has none of that
// name, so callers have to assert on the result before reading it.
GParamSpec* find_property(const char* op, const char* name) {
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(op, &n);
  GParamSpec* found = nullptr;
  for (guint i = 0; i < n; i++)
    if (std::string(specs[i]->name) == name) found = specs[i];
  // Only the array belongs to the caller. The specs stay owned by the operation's class, so the
  // one returned remains valid after this.
  g_free(specs);
  return found;
}

// Builds a throwaway node, because pads exist only once a node has its operation. The names are
// copied into the set, so they outlive the graph that is released here.
std::set<std::string> pads(const char* op, bool inputs) {
  GeglNode* graph = gegl_node_new();
  GeglNode* node = gegl_node_new_child(graph, "operation", op, nullptr);
  gchar** list = inputs ? gegl_node_list_input_pads(node) : gegl_node_list_output_pads(node);
  std::set<std::string> names;
  // A null list counts as no pads. Otherwise the list ends with a null entry, and g_strfreev
  // accepts both forms.
  for (int i = 0; list && list[i]; i++) names.insert(list[i]);
  g_strfreev(list);
  g_object_unref(graph);
  return names;
}

// ---------------------------------------------------------------- interface

TEST(HostInterface, PropertiesPadsAndEnumsAreGimps) {
  for (const char* op : kOperations) ASSERT_TRUE(has_operation(op)) << op;

  auto gimp_enums = load_gimp_enums();
  auto props = load_lines("interface.txt", "prop");
  // The reader gives an empty list when the fixture can't be opened, and the loop below would then
  // pass without checking anything. The fixed count rules that out.
  ASSERT_EQ(props.size(), 7u);
  std::set<std::string> our_type_names;
  for (const auto& p : props) {
    // prop <op> <name> double <default> <min> <max> | prop <op> <name> enum <default> <min> <max> <GimpType>
    SCOPED_TRACE(p[1] + " " + p[2]);
    GParamSpec* spec = find_property(p[1].c_str(), p[2].c_str());
    ASSERT_NE(spec, nullptr);
    EXPECT_TRUE(spec->flags & G_PARAM_READWRITE);
    if (p[3] == "double") {
      ASSERT_TRUE(G_IS_PARAM_SPEC_DOUBLE(spec));
      auto* d = G_PARAM_SPEC_DOUBLE(spec);
      EXPECT_DOUBLE_EQ(d->default_value, std::stod(p[4]));
      EXPECT_DOUBLE_EQ(d->minimum, std::stod(p[5]));
      EXPECT_DOUBLE_EQ(d->maximum, std::stod(p[6]));
    } else {
      ASSERT_TRUE(G_IS_PARAM_SPEC_ENUM(spec));
      auto* e = G_PARAM_SPEC_ENUM(spec);
      EXPECT_EQ(e->default_value, std::stoi(p[4]));
      // GLib computes an enum class's minimum and maximum from its registered values, so these two
      // lines check the ends of the value table itself, not a separately declared range.
      EXPECT_EQ(e->enum_class->minimum, std::stoi(p[5]));
      EXPECT_EQ(e->enum_class->maximum, std::stoi(p[6]));
      // Same numbers and nicks as GIMP's, under a type name of our own.
      const auto& gimp = gimp_enums[p[7]];
      // Looking up an unknown type name in the map creates an empty entry instead of failing.
      // Without this check the value loop would have nothing to visit.
      ASSERT_FALSE(gimp.empty()) << p[7];
      // Equal counts, together with every GIMP value being found below, leave no room for an extra
      // value on our side.
      EXPECT_EQ(e->enum_class->n_values, gimp.size());
      for (const auto& [value, nick] : gimp) {
        GEnumValue* ours = g_enum_get_value(e->enum_class, value);
        ASSERT_NE(ours, nullptr) << value;
        EXPECT_EQ(nick, ours->value_nick) << value;
      }
      // GType names are unique within a process, so an enum registered under GIMP's own name would
      // collide with GIMP's. Searching backwards from position 0 can match only at the start,
      // which makes it a prefix test: the result is 0 for a match.
      std::string type = g_type_name(spec->value_type);
      EXPECT_NE(type, p[7]);
      EXPECT_EQ(type.rfind("SxHost", 0), 0u) << type;
      our_type_names.insert(type);
    }
  }
  EXPECT_EQ(our_type_names.size(), 4u);  // blend-space and composite-space share one type
  std::set<std::string> op_types;
  for (const char* op : kOperations) op_types.insert(g_type_name(gegl_operation_gtype_from_name(op)));
  for (const auto& t : op_types) {
    // Operation classes and enums share the one GType name space, so a class may not carry the
    // name of an enum collected above, nor start with GIMP's prefix.
    EXPECT_EQ(our_type_names.count(t), 0u) << t;
    EXPECT_EQ(t.rfind("Gimp", 0), std::string::npos) << t;
  }

  for (const auto& p : load_lines("interface.txt", "pad")) {
    // pad <op> in|out <name>
    EXPECT_EQ(pads(p[1].c_str(), p[2] == "in").count(p[3]), 1u) << p[1] << " " << p[3];
  }
  // The fixture rows prove only that the listed pads exist. These sizes prove that there are no
  // others: three for layer-mode, which takes input, aux and aux2, and one for desaturate.
  EXPECT_EQ(pads("gimp:layer-mode", true).size(), 3u);
  EXPECT_EQ(pads("gimp:desaturate", true).size(), 1u);
}

// ---------------------------------------------------------------- whole-buffer behaviour

class HostWhole : public testing::Test {
 protected:
  // A missing fixture reads as a count of 0. Stopping here keeps the test bodies from running with
  // it, since the helper below takes a remainder by the count.
  void SetUp() override { px_ = load_pixels(); ASSERT_GT(px_.count, 0); }

  // The 8×6 backdrop at (0,0) and 8×6 layer at (4,2) that the references used.
  GeglBuffer* block(const std::vector<float>& src, int x, int y) const {
    std::vector<float> data(48 * 4);
    // Fills 8 × 6 = 48 pixels and starts again from the first when the fixture has fewer: with 40
    // pairs, pixel 40 would repeat pixel 0.
    for (int i = 0; i < 48; i++)
      for (int c = 0; c < 4; c++) data[i * 4 + c] = src[(i % px_.count) * 4 + c];
    GeglRectangle r{x, y, 8, 6};
    GeglBuffer* b = gegl_buffer_new(&r, babl_format("RGBA float"));
    gegl_buffer_set(b, &r, 0, babl_format("RGBA float"), data.data(), GEGL_AUTO_ROWSTRIDE);
    return b;
  }
  // Lays all the pixels out on one line from x = 0, so that backdrop pixel i lies exactly under
  // layer pixel i and the output index is the fixture index.
  GeglBuffer* row(const std::vector<float>& src) const {
    GeglRectangle r{0, 0, px_.count, 1};
    GeglBuffer* b = gegl_buffer_new(&r, babl_format("RGBA float"));
    gegl_buffer_set(b, &r, 0, babl_format("RGBA float"), src.data(), GEGL_AUTO_ROWSTRIDE);
    return b;
  }

  Pixels px_;
};

// The graph owns the new node and frees it with itself. The caller keeps its own reference to the
// buffer, which is why one buffer can feed a new graph on each pass of a loop.
GeglNode* source(GeglNode* graph, GeglBuffer* buffer) {
  return gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", buffer, nullptr);
}

// Only bounding boxes are asked for; no pixel is rendered. The backdrop covers (0,0) to (8,6) and
// the layer (4,2) to (12,8), so their union is 12 × 8 at (0,0) and their intersection 4 × 4 at
// (4,2). The offset makes the four possible extents differ from one another.
TEST_F(HostWhole, OutputExtentFollowsTheResolvedCompositeModeAsInGimp) {
  GeglBuffer* backdrop = block(px_.backdrop, 0, 0);
  GeglBuffer* layer = block(px_.layer, 4, 2);
  auto lines = load_lines("whole.txt", "extent");
  ASSERT_EQ(lines.size(), 90u);
  for (const auto& w : lines) {
    // extent <mode> <composite-mode> <opacity> <x> <y> <width> <height>
    GeglNode* graph = gegl_node_new();
    // The property list is a C variable argument list: enum values must be passed as int and
    // opacity as double, and the closing null ends it. Passing an integer for opacity would be
    // misread.
    GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", std::stoi(w[1]),
                                         "composite-mode", std::stoi(w[2]), "opacity", std::stod(w[3]), nullptr);
    gegl_node_link(source(graph, backdrop), node);
    sx_connect(source(graph, layer), "output", node, "aux");
    GeglRectangle r = gegl_node_get_bounding_box(node);
    // The rectangles are compared as vectors so that a failure prints all four numbers of both.
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
              (std::vector<int>{std::stoi(w[4]), std::stoi(w[5]), std::stoi(w[6]), std::stoi(w[7])}))
        << "mode " << w[1] << " composite-mode " << w[2] << " opacity " << w[3];
    g_object_unref(graph);
  }
  // A colour layer is infinite: union grows without bound, the clipped modes do not.
  for (const auto& w : load_lines("whole.txt", "colorextent")) {
    GeglNode* graph = gegl_node_new();
    // The layer mode is fixed at 57 here; the fixture row supplies the composite mode in word 2
    // and the expected rectangle in words 3 to 6.
    GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", 57,
                                         "composite-mode", std::stoi(w[2]), nullptr);
    GeglColor* white = gegl_color_new("#ffffff");
    GeglNode* colour = gegl_node_new_child(graph, "operation", "gegl:color", "value", white, nullptr);
    // The node holds its own reference to the colour once the property is set, so the local one
    // can go at once.
    g_object_unref(white);
    gegl_node_link(source(graph, backdrop), node);
    sx_connect(colour, "output", node, "aux");
    GeglRectangle r = gegl_node_get_bounding_box(node);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
              (std::vector<int>{std::stoi(w[3]), std::stoi(w[4]), std::stoi(w[5]), std::stoi(w[6])}))
        << "composite-mode " << w[2];
    g_object_unref(graph);
  }
  g_object_unref(backdrop);
  g_object_unref(layer);
}

// The three kinds differ in what is wired up. The first leaves the input pad unconnected, the
// second connects a buffer of zero size to it, and the third connects the backdrop but leaves aux
// open.
TEST_F(HostWhole, NoBackdropGivesTheFadedLayerAndNoLayerPassesTheBackdrop) {
  GeglBuffer* backdrop = row(px_.backdrop);
  GeglBuffer* layer = row(px_.layer);
  GeglRectangle nothing{0, 0, 0, 0};
  GeglBuffer* empty = gegl_buffer_new(&nothing, babl_format("RGBA float"));
  int checked = 0;
  for (const char* kind : {"nobackdrop", "emptybackdrop", "nolayer"}) {
    for (const auto& w : load_lines("whole.txt", kind)) {
      // <kind> <mode> <composite-mode> <opacity> <npix × RGBA>
      GeglNode* graph = gegl_node_new();
      GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", std::stoi(w[1]),
                                           "composite-mode", std::stoi(w[2]), "opacity", std::stod(w[3]), nullptr);
      const std::string k = kind;
      if (k != "nolayer") sx_connect(source(graph, layer), "output", node, "aux");
      if (k == "emptybackdrop") gegl_node_link(source(graph, empty), node);
      if (k == "nolayer") gegl_node_link(source(graph, backdrop), node);
      auto got = render(node, GeglRectangle{0, 0, px_.count, 1}).data;
      // Checked before any indexing into the words. The pixels start at word 4 with four words
      // each, so the alpha of pixel 2 is word 4 + 8 + 3 = 15.
      ASSERT_EQ(w.size(), 4u + px_.count * 4);
      for (int i = 0; i < px_.count; i++) {
        const float ref_alpha = std::stof(w[4 + i * 4 + 3]);
        EXPECT_NEAR(got[i * 4 + 3], ref_alpha, 1.0f / 255) << k << " mode " << w[1] << " pixel " << i;
        // Colour is skipped where the reference is almost transparent: with straight alpha it
        // hardly shows there, and small differences in alpha can move it far.
        for (int c = 0; c < 3 && ref_alpha > 0.02f; c++) {
          const float ref = std::stof(w[4 + i * 4 + c]);
          // The tolerance grows with the reference above 1: it is 1/255 for 0.5 but 4/255 for 4.0.
          EXPECT_NEAR(got[i * 4 + c], ref, colour_tolerance(ref)) << k << " mode " << w[1] << " pixel " << i;
        }
      }
      checked++;
      g_object_unref(graph);
    }
  }
  // Totals the rows of all three kinds, so a kind missing from the fixture fails here although its
  // own loop simply ran zero times.
  EXPECT_EQ(checked, 48);
  g_object_unref(empty);
  g_object_unref(backdrop);
  g_object_unref(layer);
}

// The mask on aux2 multiplies the layer's alpha (replace: the opacity), as in GIMP.
TEST_F(HostWhole, MaskOnAux2MatchesGimp) {
  GeglBuffer* backdrop = row(px_.backdrop);
  GeglBuffer* layer = row(px_.layer);
  GeglRectangle r{0, 0, px_.count, 1};
  // Y is babl's linear single-channel format, so the ramp reaches the operation without a tone
  // curve being applied.
  GeglBuffer* mask = gegl_buffer_new(&r, babl_format("Y float"));
  std::vector<float> ramp(px_.count);
  // Runs from exactly 0 at the first pixel to exactly 1 at the last, so a fully hidden and a fully
  // shown layer pixel are both covered. With five pixels it would be 0, 0.25, 0.5, 0.75 and 1.
  for (int i = 0; i < px_.count; i++) ramp[i] = i / float(px_.count - 1);
  gegl_buffer_set(mask, &r, 0, babl_format("Y float"), ramp.data(), GEGL_AUTO_ROWSTRIDE);
  auto lines = load_lines("whole.txt", "mask");
  ASSERT_EQ(lines.size(), 20u);
  for (const auto& w : lines) {
    // mask <mode> <composite-mode> <opacity> <npix × RGBA>
    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", std::stoi(w[1]),
                                         "composite-mode", std::stoi(w[2]), "opacity", std::stod(w[3]), nullptr);
    gegl_node_link(source(graph, backdrop), node);
    sx_connect(source(graph, layer), "output", node, "aux");
    sx_connect(source(graph, mask), "output", node, "aux2");
    auto got = render(node, r).data;
    ASSERT_EQ(w.size(), 4u + px_.count * 4);
    for (int i = 0; i < px_.count; i++) {
      const float ref_alpha = std::stof(w[4 + i * 4 + 3]);
      EXPECT_NEAR(got[i * 4 + 3], ref_alpha, 1.0f / 255) << "mode " << w[1] << " cm " << w[2] << " pixel " << i;
      for (int c = 0; c < 3 && ref_alpha > 0.02f; c++) {
        const float ref = std::stof(w[4 + i * 4 + c]);
        EXPECT_NEAR(got[i * 4 + c], ref, colour_tolerance(ref)) << "mode " << w[1] << " cm " << w[2] << " pixel " << i;
      }
    }
    g_object_unref(graph);
  }
  g_object_unref(mask);
  g_object_unref(backdrop);
  g_object_unref(layer);
}

// Dissolve scatters whole layer pixels: none at opacity 0, all at 1, about that share between.
TEST_F(HostWhole, DissolveShowsTheLayerOnAShareOfPixelsEqualToItsAlpha) {
  // Both buffers are fully opaque, so the layer's share of the pixels depends on the opacity
  // alone.
  GeglBuffer* backdrop = make_buffer(64, 64, [](int, int) -> Pixel { return {0.2f, 0.3f, 0.4f, 1.0f}; });
  GeglBuffer* layer = make_buffer(64, 64, [](int, int) -> Pixel { return {0.9f, 0.1f, 0.5f, 1.0f}; });
  for (double opacity : {0.0, 0.45, 1.0}) {
    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", 1, "opacity",
                                         opacity, nullptr);
    gegl_node_link(source(graph, backdrop), node);
    sx_connect(source(graph, layer), "output", node, "aux");
    Image a = render(node, GeglRectangle{0, 0, 64, 64});
    Image b = render(node, GeglRectangle{0, 0, 64, 64});
    // A second render must repeat the first exactly: the scatter may not change between two
    // renders of the same node.
    EXPECT_EQ(a.max_difference(b), 0.0f);
    int shown = 0;
    for (int y = 0; y < 64; y++)
      for (int x = 0; x < 64; x++) {
        const float* p = a.at(x, y);
        // Exact comparison works because dissolve picks one pixel or the other and mixes nothing.
        // Red and green are enough to tell the two colours apart, and a blended pixel would match
        // neither.
        const bool is_layer = p[0] == 0.9f && p[1] == 0.1f;
        EXPECT_TRUE(is_layer || (p[0] == 0.2f && p[1] == 0.3f));
        shown += is_layer;
      }
    // 4096 is 64 × 64. At 0.45 about 1843 layer pixels are expected, and the margin of 0.03 allows
    // roughly 123 either way, nearly four standard deviations for independent draws.
    EXPECT_NEAR(shown / 4096.0, opacity, 0.03) << opacity;
    g_object_unref(graph);
  }
  g_object_unref(backdrop);
  g_object_unref(layer);
}

// A point operation: splitting the work over threads must not change a pixel.
TEST(HostThreads, SeveralThreadsGiveTheSamePixelsAsOne) {
  // Alpha cycles through sevenths of the pattern from 0 to 1 in steps of 1/6, so transparent,
  // partial and opaque pixels fall in every part of the image, whichever way it is split.
  GeglBuffer* backdrop = make_buffer(300, 200, [](int x, int y) -> Pixel {
    return {x / 300.0f, y / 200.0f, 0.5f, (x + y) % 7 / 6.0f};
  });
  GeglBuffer* layer = make_buffer(300, 200, [](int x, int y) -> Pixel {
    return {1.0f - y / 200.0f, 0.3f, x / 150.0f, (x * y) % 5 / 4.0f};
  });
  int threads = 1;
  // The configuration is shared by the whole process, so the thread count is saved here and put
  // back at the end; otherwise later tests would run with four threads.
  g_object_get(gegl_config(), "threads", &threads, nullptr);
  // Mode 1 is dissolve, whose scatter must depend on the pixel's place and not on which thread
  // reaches it.
  for (int mode : {1, 26, 30, 39, 57, 60, 62}) {
    Image one, many;
    for (int t : {1, 4}) {
      g_object_set(gegl_config(), "threads", t, nullptr);
      GeglNode* graph = gegl_node_new();
      GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", mode,
                                           "composite-mode", 0, "blend-space", 3, nullptr);
      gegl_node_link(source(graph, backdrop), node);
      sx_connect(source(graph, layer), "output", node, "aux");
      (t == 1 ? one : many) = render(node, GeglRectangle{0, 0, 300, 200});
      g_object_unref(graph);
    }
    EXPECT_EQ(one.max_difference(many), 0.0f) << "mode " << mode;
  }
  g_object_set(gegl_config(), "threads", threads, nullptr);
  g_object_unref(backdrop);
  g_object_unref(layer);
}

// ---------------------------------------------------------------- row builds and conversions

// Sets an environment variable for the lifetime of the guard; the operation reads it when a
// node is prepared.
class Environment {
 public:
  // Replaces a value that is already set.
  Environment(const char* name, const char* value) : name_(name) { g_setenv(name, value, TRUE); }
  // Leaves the variable absent, which the comparisons below rely on: the render made outside the
  // guard on the next pass must not see it.
  ~Environment() { g_unsetenv(name_); }

 private:
  // The pointer is kept without a copy, so the name has to outlive the guard. The callers pass
  // string literals.
  const char* name_;
};

// Filled by position in the tables below. For example {30, 0, 2, 1, 1} sets layer-mode 30,
// composite-mode 0, blend-space 2, composite-space 1 and opacity 1.
struct Setting {
  int mode, cm, bs, cs;
  double opacity;
};

// Builds a new graph on every call. That is what lets an environment guard around the call take
// effect, since a fresh node has to be prepared each time.
std::vector<float> render_setting(GeglBuffer* backdrop, GeglBuffer* layer, const Setting& s) {
  GeglNode* graph = gegl_node_new();
  GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", s.mode, "composite-mode",
                                       s.cm, "blend-space", s.bs, "composite-space", s.cs, "opacity", s.opacity,
                                       nullptr);
  gegl_node_link(source(graph, backdrop), node);
  sx_connect(source(graph, layer), "output", node, "aux");
  auto out = render(node, *gegl_buffer_get_extent(backdrop)).data;
  g_object_unref(graph);
  return out;
}

// A row of pixel pairs that visits every branch: ordinary colours, 0 and 1, grey, HDR and
// negative values, transparent and opaque pixels; 67 of them, so that no vector width divides it.
std::pair<GeglBuffer*, GeglBuffer*> mixed_row(float spread) {
  // 67 is 8 × 8 + 3, so after blocks of 4, 8 or 16 pixels three are left over and the code for the
  // remainder runs too.
  const int n = 67;
  // The caller owns both buffers. The spread scales backdrop red and layer green: with 3, red
  // climbs from 0 to 3 while green falls from 2.8 to -0.2; with 1, nothing exceeds 1.
  return {make_buffer(n, 1, [&](int x, int) -> Pixel {
            const float u = x / float(n - 1);
            return {u * spread, std::fmod(u * 7.0f, 1.0f), x % 5 == 0 ? 0.0f : 1.0f - u, x % 7 == 0 ? 0.0f : 0.3f + 0.7f * u};
          }),
          make_buffer(n, 1, [&](int x, int) -> Pixel {
            // The special values repeat at other intervals than in the backdrop, so they meet in
            // different combinations: at x = 11 a transparent layer lies over a visible backdrop,
            // and at x = 7 it is the other way round.
            const float u = x / float(n - 1);
            return {x % 3 == 0 ? 0.5f : std::fmod(u * 3.0f, 1.0f), (1.0f - u) * spread - 0.2f, x % 4 == 0 ? 1.0f : u * u,
                    x % 6 == 0 ? 1.0f : x % 11 == 0 ? 0.0f : 0.2f + 0.8f * (1.0f - u)};
          })};
}

// The rows are built once for every processor and once for those with AVX2; both must give the
// very same bits for every mode under every setting.
TEST(HostRows, EveryBuildGivesTheSamePixels) {
  auto [backdrop, layer] = mixed_row(3.0f);
  LogCapture gimp3_states;  // composite-space auto with a blend space is reported; checked elsewhere
  int differ = 0;
  for (int mode = 0; mode < 64; mode++)
    for (int cm = 0; cm <= 4; cm++)
      for (int bs = 0; bs <= 3; bs++)
        for (int cs = 0; cs <= 3; cs++) {
          // An opacity below 1 keeps the opacity factor at work in the comparison. The loops make
          // 64 × 5 × 4 × 4 = 5120 settings, each rendered twice.
          const Setting s{mode, cm, bs, cs, 0.8};
          const auto best = render_setting(backdrop, layer, s);
          std::vector<float> baseline;
          {
            // The inner block ends the guard before the next setting, so the first render of each
            // pair runs without the variable.
            Environment env("SX_HOST_ROWS", "baseline");
            baseline = render_setting(backdrop, layer, s);
          }
          // Comparing bytes is stricter than comparing floats, as it tells 0 from -0. The counter
          // advances only on a difference and goes on past ten, so the total stays right while
          // only the first ten are printed.
          if (std::memcmp(best.data(), baseline.data(), best.size() * sizeof(float)) != 0 && differ++ < 10)
            ADD_FAILURE() << "mode " << mode << " cm " << cm << " bs " << bs << " cs " << cs;
        }
  EXPECT_EQ(differ, 0);
  g_object_unref(backdrop);
  g_object_unref(layer);
}

// Where the filters blend in another space, the conversions are ours; they must keep babl's
// pixels to float rounding, and a block holding a value beyond what babl's curve converts exactly
// must be babl's throughout.
TEST(HostRows, OurConversionsKeepBablsPixels) {
  // In each row the blend space and the composite space differ and neither is 0, so each one makes
  // the operation convert between two spaces.
  const Setting settings[] = {
      {30, 0, 2, 1, 1}, {31, 0, 2, 1, 1}, {23, 0, 2, 1, 0.71}, {32, 0, 2, 1, 0.3}, {39, 0, 2, 1, 0.15},
      {43, 0, 2, 1, 0.16}, {44, 0, 2, 1, 0.5}, {47, 0, 2, 1, 1}, {50, 0, 2, 1, 0.05}, {26, 0, 3, 1, 1},
      {47, 0, 3, 1, 1}, {50, 0, 3, 1, 1}, {53, 1, 1, 2, 0.011}, {26, 0, 2, 1, 1}, {26, 1, 2, 1, 0.7},
      {27, 2, 1, 2, 1}, {26, 3, 3, 1, 0.4}, {47, 4, 3, 1, 1},
  };
  struct Case {
    float spread;
    bool exact;  // values beyond babl's exact curve: babl's bits
  };
  // With a spread of 1 the channels stay between -0.2 and 1 and small rounding differences are
  // allowed. With 40 they go far beyond 1, where the exact rule applies.
  for (const Case c : {Case{1.0f, false}, Case{40.0f, true}}) {
    auto [backdrop, layer] = mixed_row(c.spread);
    for (const Setting& s : settings) {
      const auto ours = render_setting(backdrop, layer, s);
      std::vector<float> babl;
      {
        Environment env("SX_HOST_CONVERSIONS", "babl");
        babl = render_setting(backdrop, layer, s);
      }
      const bool curve = s.bs != 3;  // Lab is ours throughout, whatever the values
      float worst = 0;
      // The error is absolute up to 1 and relative beyond: 0.0002 off a value of 20 counts as
      // 0.00001.
      for (size_t i = 0; i < ours.size(); i++)
        worst = std::max(worst, std::fabs(ours[i] - babl[i]) / std::max(1.0f, std::fabs(babl[i])));
      // Three limits result: zero for the large spread outside blend space 3, 1e-4 for the large
      // spread within it, and 2e-5 for the small spread in either.
      if (c.exact && curve)
        EXPECT_EQ(worst, 0.0f) << "mode " << s.mode << " bs " << s.bs << " cs " << s.cs << ", spread " << c.spread;
      else
        EXPECT_LE(worst, c.exact ? 1e-4f : 2e-5f) << "mode " << s.mode << " bs " << s.bs << " cs " << s.cs
                                                 << ", spread " << c.spread;
    }
    g_object_unref(backdrop);
    g_object_unref(layer);
  }
}

// ---------------------------------------------------------------- bad input

TEST(HostBadInput, OutOfRangeAndNonFiniteSettingsAreRefused) {
  LogCapture quiet;
  GeglNode* graph = gegl_node_new();
  GeglNode* mode = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", 30, "opacity", 0.6,
                                       "composite-mode", 2, "blend-space", 2, "composite-space", 3, nullptr);
  // Refused means left unchanged, not clamped: after 1.5 the opacity must still be 0.6, not 1. The
  // bad values go to the same node one after another, and as none of them could bring 0.6 back,
  // one check at the end covers them all.
  for (double bad : std::initializer_list<double>{1.5, -0.1, NAN, INFINITY, -INFINITY}) gegl_node_set(mode, "opacity", bad, nullptr);
  // Valid modes run from 0 to 63, so 64 is the first one past the end; likewise 5 for the
  // composite mode and 4 for the two spaces.
  for (int bad : {64, -1, 1000}) gegl_node_set(mode, "layer-mode", bad, nullptr);
  for (int bad : {5, -1}) gegl_node_set(mode, "composite-mode", bad, nullptr);
  for (int bad : {4, -1}) {
    gegl_node_set(mode, "blend-space", bad, nullptr);
    gegl_node_set(mode, "composite-space", bad, nullptr);
  }
  double opacity;
  int layer_mode, cm, bs, cs;
  // Values are written through the pointers, so each variable must have the property's own type:
  // double for opacity, int for the enums.
  gegl_node_get(mode, "opacity", &opacity, "layer-mode", &layer_mode, "composite-mode", &cm, "blend-space", &bs,
                "composite-space", &cs, nullptr);
  EXPECT_EQ(opacity, 0.6);
  EXPECT_EQ((std::vector<int>{layer_mode, cm, bs, cs}), (std::vector<int>{30, 2, 2, 3}));

  GeglNode* threshold = gegl_node_new_child(graph, "operation", "gimp:threshold-alpha", "value", 0.25, nullptr);
  for (double bad : std::initializer_list<double>{1.01, -0.5, NAN, INFINITY}) gegl_node_set(threshold, "value", bad, nullptr);
  double value;
  gegl_node_get(threshold, "value", &value, nullptr);
  EXPECT_EQ(value, 0.25);

  GeglNode* desaturate = gegl_node_new_child(graph, "operation", "gimp:desaturate", "mode", 2, nullptr);
  for (int bad : {5, -1}) gegl_node_set(desaturate, "mode", bad, nullptr);
  int dmode;
  gegl_node_get(desaturate, "mode", &dmode, nullptr);
  EXPECT_EQ(dmode, 2);
  g_object_unref(graph);
}

// Every mode under every setting, HDR and negative colours included: finite results, and no
// abort (a non-auto blend space with composite-space auto among them).
TEST(HostBadInput, EverySettingGivesFiniteResultsOnHdrAndNegativeColours) {
  // Includes values far above 1, negative ones, a channel close to zero that would make a quotient
  // very large, and a fully transparent pixel.
  const std::vector<Pixel> colours = {{0, 0, 0, 1},     {1, 1, 1, 1},       {40, -3, 0.5f, 1}, {-0.4f, 2, 7, 0.6f},
                                      {0.5f, 0.5f, 0.5f, 0.5f}, {1e-8f, 1, 0, 1}, {0.3f, 0.2f, 0.1f, 0}};
  const int n = static_cast<int>(colours.size());
  GeglBuffer* backdrop = make_buffer(n, n, [&](int x, int) { return colours[x]; });
  // The backdrop varies along x and the layer along y, so the 7 × 7 image holds every pairing of
  // the seven colours, each with itself included.
  GeglBuffer* layer = make_buffer(n, n, [&](int, int y) { return colours[y]; });
  int bad = 0;
  LogCapture gimp3_states;  // composite-space auto with a blend space is reported; see below
  for (int mode = 0; mode < 64; mode++)
    for (int cm = 0; cm <= 4; cm++)
      for (int bs = 0; bs <= 3; bs++)
        for (int cs = 0; cs <= 3; cs++) {
          GeglNode* graph = gegl_node_new();
          GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", mode,
                                               "composite-mode", cm, "blend-space", bs, "composite-space", cs,
                                               "opacity", 0.7, nullptr);
          gegl_node_link(source(graph, backdrop), node);
          sx_connect(source(graph, layer), "output", node, "aux");
          for (float v : render(node, GeglRectangle{0, 0, n, n}).data)
            if (!std::isfinite(v)) {
              ADD_FAILURE() << "mode " << mode << " cm " << cm << " bs " << bs << " cs " << cs << ": " << v;
              bad++;
              // One bad value is enough for a setting, so the counter counts settings and not
              // pixels.
              break;
            }
          g_object_unref(graph);
          // Leaves all four loops after the eleventh failing setting. The graph is already
          // released at this point, and the label leads to the release of the two buffers.
          if (bad > 10) goto done;
        }
done:
  g_object_unref(backdrop);
  g_object_unref(layer);
}

// GIMP 3 aborts the moment a layer-mode node holds composite-space auto with another blend
// space, on any property change. The substitute reports that state as a critical, when it is
// set and when it is rendered, so a test sees what would take GIMP 3 down.
TEST(HostGimp3, CompositeSpaceAutoWithAnotherBlendSpaceIsReported) {
  // One property change and whether the report is expected directly after it.
  struct Step {
    const char* property;
    int value;
    bool reported;
  };
  // The steps of one case act on the same node, so the state carries over. In the last case both
  // spaces reach 0 quietly, and moving the blend space to 2 then brings about the reported state.
  const std::vector<std::vector<Step>> cases = {
      {{"composite-space", 0, true}},                                  // the default blend space is 1
      {{"blend-space", 0, false}, {"composite-space", 0, false}},      // safe order
      {{"composite-space", 0, true}, {"blend-space", 0, false}},       // unsafe in between
      {{"composite-space", 2, false}, {"blend-space", 3, false}},
      {{"blend-space", 0, false}, {"composite-space", 0, false}, {"blend-space", 2, true}},
  };
  for (const auto& steps : cases) {
    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", 31, nullptr);
    for (const Step& step : steps) {
      // A new capture for each step, so a report from an earlier step can't be taken for one from
      // this step.
      LogCapture log;
      gegl_node_set(node, step.property, step.value, nullptr);
      EXPECT_EQ(log.contains("GIMP 3 aborts"), step.reported) << step.property << "=" << step.value;
    }
    g_object_unref(graph);
  }
  // Set in one call, the node is seen once, with both values.
  GeglNode* graph = gegl_node_new();
  // Has to exist before the node, because the properties are set inside the call that creates it.
  LogCapture log;
  gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", 31, "composite-space", 0, "blend-space",
                      0, nullptr);
  EXPECT_FALSE(log.contains("GIMP 3 aborts"));
  g_object_unref(graph);
}

// (Clipped to the missing layer, or intersected with it, the output is empty, as in GIMP.)
TEST(HostBadInput, WithoutALayerEveryModePassesTheBackdropThrough) {
  // Red runs from -0.5 to 1.5 and alpha from 0 to 1. As the comparison below allows no difference,
  // negative and large values, and the colour under zero alpha, must come through untouched.
  GeglBuffer* backdrop = make_buffer(5, 1, [](int x, int) -> Pixel { return {x * 0.5f - 0.5f, 3.0f, 0.25f, x * 0.25f}; });
  GeglRectangle r{0, 0, 5, 1};
  // The reference goes through the same render helper from the bare source node, so the only
  // difference between the two results is the layer-mode node.
  Image original;
  {
    GeglNode* graph = gegl_node_new();
    original = render(source(graph, backdrop), r);
    g_object_unref(graph);
  }
  for (int mode = 0; mode < 64; mode++) {
    GeglNode* graph = gegl_node_new();
    // The composite mode cycles through 0 to 2 and so avoids 3 and 4, the two with empty output
    // here. The composite space cycles through 1 to 3 and never takes 0.
    GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", mode,
                                         "composite-mode", mode % 3, "composite-space", 1 + mode % 3, nullptr);
    gegl_node_link(source(graph, backdrop), node);
    EXPECT_EQ(render(node, r).max_difference(original), 0.0f) << "mode " << mode;
    g_object_unref(graph);
  }
  g_object_unref(backdrop);
}

// The bounding box must be empty, yet asking for a 4 × 4 area must still work and give transparent
// pixels.
TEST(HostBadInput, NothingConnectedRendersNothing) {
  for (const char* op : kOperations) {
    GeglNode* graph = gegl_node_new();
    GeglNode* node = gegl_node_new_child(graph, "operation", op, nullptr);
    GeglRectangle r = gegl_node_get_bounding_box(node);
    EXPECT_TRUE(gegl_rectangle_is_empty(&r)) << op;
    Image out = render(node, GeglRectangle{0, 0, 4, 4});
    EXPECT_EQ(out.alpha_sum(), 0.0) << op;
    g_object_unref(graph);
  }
}

// Non-finite colours must not bring the process down.
TEST(HostBadInput, NonFiniteColoursDoNotCrash) {
  // Besides NaN and infinities there are finite values whose product overflows a float, such as
  // 1e30 squared, and alphas outside 0 to 1.
  const std::vector<Pixel> colours = {{NAN, 0.5f, 0.5f, 1}, {INFINITY, -INFINITY, 0, 1}, {0.5f, 0.5f, 0.5f, NAN},
                                      {1e30f, -1e30f, 1e30f, 1}, {0.2f, 0.2f, 0.2f, 2.0f}, {0.2f, 0.2f, 0.2f, -1.0f}};
  const int n = static_cast<int>(colours.size());
  GeglBuffer* backdrop = make_buffer(n, n, [&](int x, int) { return colours[x]; });
  GeglBuffer* layer = make_buffer(n, n, [&](int, int y) { return colours[y]; });
  for (int mode = 0; mode < 64; mode++)
    for (int bs : {0, 1, 3}) {
      GeglNode* graph = gegl_node_new();
      // Taking the remainder by 5 spreads all five composite modes over the modes without adding
      // another loop.
      GeglNode* node = gegl_node_new_child(graph, "operation", "gimp:layer-mode", "layer-mode", mode,
                                           "composite-mode", mode % 5, "blend-space", bs, nullptr);
      gegl_node_link(source(graph, backdrop), node);
      sx_connect(source(graph, layer), "output", node, "aux");
      // Only the size is checked, 6 × 6 × 4 = 144 floats; the values may be anything, since the
      // inputs are not finite themselves.
      EXPECT_EQ(render(node, GeglRectangle{0, 0, n, n}).data.size(), static_cast<size_t>(n * n * 4));
      g_object_unref(graph);
    }
  for (int m = 0; m < 5; m++) {
    GeglNode* graph = gegl_node_new();
    GeglNode* desaturate = gegl_node_new_child(graph, "operation", "gimp:desaturate", "mode", m, nullptr);
    GeglNode* threshold = gegl_node_new_child(graph, "operation", "gimp:threshold-alpha", nullptr);
    // Chained so that whatever desaturate makes of these colours also goes through
    // threshold-alpha. The null ends the list of nodes.
    gegl_node_link_many(source(graph, backdrop), desaturate, threshold, nullptr);
    EXPECT_EQ(render(threshold, GeglRectangle{0, 0, n, n}).data.size(), static_cast<size_t>(n * n * 4));
    g_object_unref(graph);
  }
  g_object_unref(backdrop);
  g_object_unref(layer);
}

}  // namespace
}  // namespace sx::test::host
