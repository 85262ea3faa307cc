// Test harness: GEGL set up once as GIMP sets it up, small synthetic layers, rendering to
// float RGBA, and a readable dump of an operation's inner graph.
#pragma once

#include <gegl.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

// Exported by libgegl but left out of its installed headers.
extern "C" GType gegl_operation_gtype_from_name(const gchar* name);

namespace sx::test {

using Pixel = std::array<float, 4>;  // straight (not premultiplied) linear RGBA

struct Image {
  int width = 0, height = 0;
  std::vector<float> data;  // "RGBA float", row by row
  const float* at(int x, int y) const { return &data[(static_cast<size_t>(y) * width + x) * 4]; }
  float alpha(int x, int y) const { return at(x, y)[3]; }
  double alpha_sum() const;
  int covered(float threshold = 0.5f) const;  // pixels with alpha above threshold
  float max_difference(const Image& other) const;
};

// The largest difference of two images as seen: premultiplied, so that the colour of fully
// transparent pixels does not count (infinite when their sizes differ).
float visible_difference(const Image& a, const Image& b);
// The largest output alpha at pixels farther than `margin` pixels (in both directions) from
// every pixel the layer `in` covers.
float alpha_beyond(const Image& in, const Image& out, int margin);
// Luminance of a linear RGB pixel.
inline float luminance(const float* p) { return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]; }
// Direction, in degrees with y pointing up, from the centre of the covered pixels towards their
// brighter side (each pixel weighted by how much brighter than average it is and by its alpha).
double bright_side(const Image& im);

// Fails the test, once, when the image holds a NaN or an infinity.
void expect_finite(const Image& image, const std::string& what);

// True when GEGL knows the operation (our build folders are loaded by the test main).
bool has_operation(const char* name);
// Every operation of ours ("sx:") that is loaded; under SX_SHARD=i and SX_SHARDS=n, every n-th
// of them from the i-th on.
std::vector<std::string> our_operations();
// Whether the k-th of a list of cases is this process's share (see our_operations).
bool in_my_share(std::size_t k);

// A buffer of `width`×`height` filled from `fill`, in "RGBA float".
GeglBuffer* make_buffer(int width, int height, const std::function<Pixel(int x, int y)>& fill);
// A layer with a hard-edged square, a soft-edged disc and a band of partial alpha on transparency.
GeglBuffer* shapes(int width = 96, int height = 64);
// Text as GIMP's text layers hold it: coloured glyphs, antialiased, on transparency.
GeglBuffer* text_layer(const char* text = "Sx", int width = 160, int height = 80, double size = 56,
                       const char* color = "#2060d0");

// A graph in which a buffer source feeds the operation under test.
struct Rig {
  explicit Rig(GeglBuffer* input, const char* operation = nullptr);
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;
  GeglNode* graph;
  GeglNode* source;
  GeglNode* node;  // the operation under test (nullptr when none was named)
  GeglRectangle bounds;  // the input's extent
  Image render(GeglNode* which = nullptr) const;  // renders `which` (default: node) over `bounds`
};

Image render(GeglNode* node, const GeglRectangle& roi);

// The inner graph of a meta-operation node, from its input proxy to its output proxy, written
// forward as "input > a > b{aux: input > c} > output". Inner nodes show their label (the node's
// name) or, unlabelled, their operation name.
std::string trace(GeglNode* meta);
// The main chain alone, from the input to the output along input pads: "input > a > b > output".
std::string main_chain(GeglNode* meta);
// The label of the node feeding `pad` of the labelled inner node, or "(none)".
std::string feeder(GeglNode* meta, const char* node, const char* pad = "aux");
// The main chain, then for every node on it the branch feeding its aux pad, written from the
// main-chain node the branch starts at:
//   input > a > b > output
//   b.aux: a > effect
std::string wiring(GeglNode* meta);
// The labelled inner node, or nullptr.
GeglNode* inner(GeglNode* meta, const char* name);
// Inner nodes besides the two proxies.
int inner_count(GeglNode* meta);
std::string operation_of(GeglNode* node);
// Sets a double, int, boolean or enum property of a node from a number.
void set_number(GeglNode* node, const char* name, double number);
// True when the node runs the named operation, under that name or one of its aliases, or the
// stand-in the frame creates for it on this GEGL.
bool is_operation(GeglNode* node, const char* name);

// Every gegl:gegl node anywhere inside `root` (inside meta-operations and inside other graph
// strings too) whose string did not build completely, as "label: error". GEGL's parser reports
// a missing operation or an unknown property only there.
std::vector<std::string> graph_string_errors(GeglNode* root);

// The settings a filter is checked at: its defaults, then each value of each enum and each
// boolean flipped, one after the other. Each is "" (the defaults) or "name=nick".
std::vector<std::string> every_choice(const char* operation);

// Sets one of every_choice()'s settings on a node of that operation; returns what undoes it.
std::function<void()> apply_choice(GeglNode* node, const std::string& choice);

// Renders `operation` on `input` at each of every_choice(); fails on any GEGL warning or
// critical, and on any inner graph string that did not build (see graph_string_errors).
void expect_renders_completely(const char* operation, GeglBuffer* input);

// A path in the temporary folder that only this test process uses.
std::string temp_path(const char* name);

// The bytes of a file, uncompressed on the way when its name ends in ".gz"; empty when unreadable.
std::vector<char> read_file(const std::string& path);

// Captures GLib log messages (warnings and criticals) while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& messages() const { return messages_; }
  bool contains(const std::string& text) const;
  static GLogWriterOutput writer(GLogLevelFlags, const GLogField*, gsize, gpointer);

 private:
  std::vector<std::string> messages_;
};

}  // namespace sx::test
