/*
 * Builds small layers as GEGL buffers, runs operations on them, measures the float pixels that
 * come back and writes a meta-operation's inner graph as text. A test makes a buffer, hands it to
 * a Rig, which takes over the reference, and renders a node into an Image for the measuring
 * functions. The graph printers walk backwards from the output proxy and look through the frame's
 * own stages. GLib messages go through one log writer, which gives warnings and criticals to the
 * newest live LogCapture once log_writer() has been installed.
 */
#include "harness.h"

#include "frame/graph.h"
#include "frame/hosts.h"

#include <gegl-plugin.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>

#include <unistd.h>

namespace sx::test {

double Image::alpha_sum() const {
  double sum = 0;
  for (size_t i = 3; i < data.size(); i += 4) sum += data[i];
  return sum;
}

int Image::covered(float threshold) const {
  int n = 0;
  for (size_t i = 3; i < data.size(); i += 4) n += data[i] > threshold;
  return n;
}

float visible_difference(const Image& a, const Image& b) {
  if (a.data.size() != b.data.size()) return INFINITY;
  float worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      // Alpha is compared on its own as well, since black pixels of different opacity have equal
      // premultiplied colours. For colour, 1.0 and 0.8 at alpha 0.5 differ by 0.1, and two finite
      // colours at alpha 0 not at all.
      worst = std::max(worst, std::fabs(a.alpha(x, y) - b.alpha(x, y)));
      for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::fabs(a.at(x, y)[c] * a.alpha(x, y) - b.at(x, y)[c] * b.alpha(x, y)));
    }
  return worst;
}

float alpha_beyond(const Image& in, const Image& out, int margin) {
  float worst = 0;
  for (int y = 0; y < in.height; ++y)
    for (int x = 0; x < in.width; ++x) {
      bool near = false;
      // The neighbourhood is a square of 2 * margin + 1 pixels a side, 5 by 5 for a margin of 2.
      // Both loops stop at the first covered pixel, and neighbours outside the image count as
      // uncovered.
      for (int dy = -margin; dy <= margin && !near; ++dy)
        for (int dx = -margin; dx <= margin && !near; ++dx) {
          const int u = x + dx, v = y + dy;
          near = u >= 0 && v >= 0 && u < in.width && v < in.height && in.alpha(u, v) > 0;
        }
      if (!near) worst = std::max(worst, out.alpha(x, y));
    }
  return worst;
}

// The centroid and the mean luminance, both weighted by alpha, must be known before the second
// pass can weigh each offset by its deviation from the mean. Opaque pixels of luminance 0 at x = 0
// and 1 at x = 1 give a centre and a mean of 0.5 and vx = 0.25 + 0.25, so 0 degrees. An image
// without alpha gives NaN, as n is 0.
double bright_side(const Image& im) {
  double n = 0, cx = 0, cy = 0, mean = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const float a = im.alpha(x, y);
      n += a;
      cx += a * x;
      cy += a * y;
      mean += a * luminance(im.at(x, y));
    }
  cx /= n;
  cy /= n;
  mean /= n;
  double vx = 0, vy = 0;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      const double w = im.alpha(x, y) * (luminance(im.at(x, y)) - mean);
      vx += w * (x - cx);
      // Rows count downwards, so the difference is reversed to make up positive.
      vy += w * (cy - y);
    }
  return std::atan2(vy, vx) * 180 / G_PI;
}

float Image::max_difference(const Image& other) const {
  if (other.data.size() != data.size()) return INFINITY;
  float worst = 0;
  for (size_t i = 0; i < data.size(); ++i) worst = std::max(worst, std::fabs(data[i] - other.data[i]));
  return worst;
}

bool has_operation(const char* name) { return gegl_has_operation(name); }

bool in_my_share(std::size_t k) {
  // A test that goes through every operation may run as several processes at once (see
  // tests/CMakeLists.txt), each taking its share.
  const char* shard = g_getenv("SX_SHARD");
  const char* shards = g_getenv("SX_SHARDS");
  // With neither variable set this is share 0 of 1, which takes every k. Share 1 of 3 takes 1, 4,
  // 7 and so on; the lower bound of 1 keeps the modulo from dividing by zero.
  const std::size_t index = shard ? static_cast<std::size_t>(atoi(shard)) : 0;
  const std::size_t count = shards ? static_cast<std::size_t>(std::max(1, atoi(shards))) : 1;
  return k % count == index;
}

std::vector<std::string> our_operations() {
  std::vector<std::string> ops;
  guint n = 0;
  std::size_t k = 0;
  gchar** all = gegl_list_operations(&n);
  // k advances only on names with our prefix, as && skips the right side otherwise, so shares are
  // counted among our operations alone. They fit together only if each process lists the same
  // operations in the same order.
  for (guint i = 0; i < n; ++i)
    if (g_str_has_prefix(all[i], "sx:") && in_my_share(k++)) ops.emplace_back(all[i]);
  g_free(all);
  return ops;
}

void expect_finite(const Image& image, const std::string& what) {
  for (float v : image.data)
    if (!std::isfinite(v)) {
      ADD_FAILURE() << what << " gave a non-finite pixel value";
      return;
    }
}

GeglBuffer* make_buffer(int width, int height, const std::function<Pixel(int, int)>& fill) {
  GeglRectangle rect{0, 0, width, height};
  GeglBuffer* buffer = gegl_buffer_new(&rect, babl_format("RGBA float"));
  std::vector<float> data(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Pixel p = fill(x, y);
      std::copy(p.begin(), p.end(), &data[(static_cast<size_t>(y) * width + x) * 4]);
    }
  gegl_buffer_set(buffer, &rect, 0, babl_format("RGBA float"), data.data(), GEGL_AUTO_ROWSTRIDE);
  return buffer;
}

GeglBuffer* shapes(int width, int height) {
  return make_buffer(width, height, [=](int x, int y) -> Pixel {
    // hard-edged square
    if (x >= 8 && x < 32 && y >= 8 && y < 40) return {0.9f, 0.2f, 0.1f, 1.0f};
    // soft-edged disc
    const float dx = x - width * 0.62f, dy = y - height * 0.45f;
    const float d = std::sqrt(dx * dx + dy * dy);
    // Alpha is 1 up to 10 pixels from the centre and falls to 0 at 16: a distance of 13 gives 3 /
    // 6 = 0.5.
    if (d < 16) return {0.1f, 0.3f, 0.9f, std::clamp((16 - d) / 6.0f, 0.0f, 1.0f)};
    // band of partial alpha
    if (y >= height - 12 && y < height - 4 && x >= 8 && x < width - 8) return {0.2f, 0.8f, 0.2f, 0.35f};
    return {0, 0, 0, 0};
  });
}

GeglBuffer* text_layer(const char* text, int width, int height, double size, const char* color) {
  GeglRectangle rect{0, 0, width, height};
  GeglBuffer* buffer = gegl_buffer_new(&rect, babl_format("R'G'B'A float"));
  GeglNode* graph = gegl_node_new();
  GeglColor* c = gegl_color_new(color);
  GeglNode* t = gegl_node_new_child(graph, "operation", "gegl:text", "string", text, "font", "DejaVu Sans Bold",
                                    "size", size, "color", c, nullptr);
  GeglNode* shift = gegl_node_new_child(graph, "operation", "gegl:translate", "x", size * 0.15, "y", 0.0, nullptr);
  GeglNode* sink = gegl_node_new_child(graph, "operation", "gegl:write-buffer", "buffer", buffer, nullptr);
  gegl_node_link_many(t, shift, sink, nullptr);
  // Processing the sink fills the buffer before this call returns, so the graph can be released
  // right after.
  gegl_node_process(sink);
  g_object_unref(c);
  g_object_unref(graph);
  return buffer;
}

// The source node holds its own reference to the input, so the caller's is dropped here, after the
// extent has been copied out of the buffer. Without an operation, node stays null and render() has
// to be given a node.
Rig::Rig(GeglBuffer* input, const char* operation) {
  graph = gegl_node_new();
  source = gegl_node_new_child(graph, "operation", "gegl:buffer-source", "buffer", input, nullptr);
  bounds = *gegl_buffer_get_extent(input);
  g_object_unref(input);
  node = operation ? gegl_node_new_child(graph, "operation", operation, nullptr) : nullptr;
  if (node) gegl_node_link(source, node);
}

Rig::~Rig() { g_object_unref(graph); }

// The qualified name is needed: a plain render() would find this member and not the free function.
Image Rig::render(GeglNode* which) const { return sx::test::render(which ? which : node, bounds); }

Image render(GeglNode* node, const GeglRectangle& roi) {
  Image image;
  image.width = roi.width;
  image.height = roi.height;
  // The blit writes straight into this vector, packed at four floats a pixel. The top left corner
  // of roi becomes pixel (0, 0), wherever roi lies.
  image.data.assign(static_cast<size_t>(roi.width) * roi.height * 4, 0.0f);
  gegl_node_blit(node, 1.0, &roi, babl_format("RGBA float"), image.data.data(), GEGL_AUTO_ROWSTRIDE,
                 GEGL_BLIT_DEFAULT);
  return image;
}

namespace {

std::string name_of(GeglNode* node) {
  gchar* name = nullptr;
  g_object_get(node, "name", &name, nullptr);
  std::string text = name ? name : "";
  g_free(name);
  return text;
}

// The frame's own stages (the finite guards) are not part of a filter's documented graph: the
// guard of the input reads as the input, a median's guard is looked through.
bool is_input(GeglNode* meta, GeglNode* node) {
  return node == gegl_node_get_input_proxy(meta, "input") || node == sx::filter_input(meta);
}

bool is_frame_stage(GeglNode* node) { return node && g_object_get_data(G_OBJECT(node), sx::kFrameStage); }

GeglNode* producer(GeglNode* node, const char* pad) {
  GeglNode* from = gegl_node_has_pad(node, pad) ? gegl_node_get_producer(node, pad, nullptr) : nullptr;
  // Steps back over frame stages to the node that does the filter's work: for a > guard > b, the
  // producer of b is a. The guard of the input stops the walk, because it stands for the input
  // itself.
  while (from && is_frame_stage(from) && gegl_node_has_pad(from, "input") &&
         from != sx::filter_input(gegl_node_get_parent(from)))
    from = gegl_node_get_producer(from, "input", nullptr);
  return from;
}

std::string label(GeglNode* meta, GeglNode* node) {
  if (is_input(meta, node)) return "input";
  if (node == gegl_node_get_output_proxy(meta, "output")) return "output";
  if (std::string name = name_of(node); !name.empty()) return name;
  const char* op = gegl_node_get_operation(node);
  return op ? op : "?";
}

std::string describe(GeglNode* meta, GeglNode* node) {
  if (is_input(meta, node)) return "input";
  std::string text;
  // The recursion writes everything upstream before this node. A node that feeds two pads is
  // written out at both: with a on both pads of b the text is "input > a > b{aux: input > a}".
  if (GeglNode* from = producer(node, "input")) text = describe(meta, from) + " > ";
  text += label(meta, node);
  for (const char* pad : {"aux", "aux2"})
    if (GeglNode* from = producer(node, pad)) text += std::string("{") + pad + ": " + describe(meta, from) + "}";
  return text;
}

GeglNode* source_of(GeglNode* node, const char* pad) { return node ? producer(node, pad) : nullptr; }

// From the input to the output proxy along input pads.
std::deque<GeglNode*> main_nodes(GeglNode* meta) {
  std::deque<GeglNode*> main;
  // The walk goes backwards, so nodes are put in at the front. 512 nodes bound its length, and a
  // chain that never reaches the input starts at the last node found.
  for (GeglNode* n = gegl_node_get_output_proxy(meta, "output"); n && main.size() < 512; n = source_of(n, "input")) {
    main.push_front(n);
    // Going on from a guard that stands for the input could reach the proxy behind it and list the
    // input twice.
    if (is_input(meta, n)) break;
  }
  return main;
}

}  // namespace

std::string trace(GeglNode* meta) { return describe(meta, gegl_node_get_output_proxy(meta, "output")); }

std::string main_chain(GeglNode* meta) {
  std::string text;
  for (GeglNode* n : main_nodes(meta)) text += (text.empty() ? "" : " > ") + label(meta, n);
  return text;
}

std::string feeder(GeglNode* meta, const char* node, const char* pad) {
  // A name that inner() does not find and a pad with nothing on it both end as "(none)".
  GeglNode* from = source_of(inner(meta, node), pad);
  return from ? label(meta, from) : "(none)";
}

std::string wiring(GeglNode* meta) {
  const std::deque<GeglNode*> main = main_nodes(meta);
  std::string text;
  for (GeglNode* n : main) text += (text.empty() ? "" : " > ") + label(meta, n);
  for (GeglNode* n : main) {
    GeglNode* a = source_of(n, "aux");
    if (!a) continue;
    std::deque<std::string> branch;
    // Follows the branch back along input pads until it meets the main chain. That node is added
    // after the loop, or "(nothing)" when the branch has a source of its own. An effect fed by a
    // and feeding b's aux gives "b.aux: a effect".
    for (; a && std::find(main.begin(), main.end(), a) == main.end() && branch.size() < 512; a = source_of(a, "input"))
      branch.push_front(label(meta, a));
    branch.push_front(a ? label(meta, a) : "(nothing)");
    text += "\n" + label(meta, n) + ".aux:";
    for (const auto& b : branch) text += " " + b;
  }
  return text;
}


GeglNode* inner(GeglNode* meta, const char* name) {
  GeglNode* found = nullptr;
  GSList* children = gegl_node_get_children(meta);
  for (GSList* l = children; l; l = l->next) {
    // The search goes on after a match, so of several children with the same name the last in the
    // list is returned. Children of children are not searched.
    if (name_of(GEGL_NODE(l->data)) == name) found = GEGL_NODE(l->data);
  }
  g_slist_free(children);
  return found;
}

int inner_count(GeglNode* meta) {
  GeglNode* in = gegl_node_get_input_proxy(meta, "input");
  GeglNode* out = gegl_node_get_output_proxy(meta, "output");
  int n = 0;
  GSList* children = gegl_node_get_children(meta);
  for (GSList* l = children; l; l = l->next)
    n += l->data != in && l->data != out && !is_frame_stage(GEGL_NODE(l->data));
  g_slist_free(children);
  return n;
}

std::string operation_of(GeglNode* node) {
  const char* op = node ? gegl_node_get_operation(node) : nullptr;
  return op ? op : "";
}

void set_number(GeglNode* node, const char* name, double number) {
  GParamSpec* pspec = gegl_node_find_property(node, name);
  ASSERT_NE(pspec, nullptr) << operation_of(node) << " has no " << name;
  GValue v = G_VALUE_INIT;
  // The value takes the property's own type, so the setter has to match it. Casts to int cut off
  // the fraction: 2.9 becomes 2.
  g_value_init(&v, pspec->value_type);
  if (G_IS_PARAM_SPEC_BOOLEAN(pspec))
    g_value_set_boolean(&v, number != 0);
  else if (G_IS_PARAM_SPEC_ENUM(pspec))
    g_value_set_enum(&v, static_cast<int>(number));
  else if (G_IS_PARAM_SPEC_INT(pspec))
    g_value_set_int(&v, static_cast<int>(number));
  else
    g_value_set_double(&v, number);
  gegl_node_set_property(node, name, &v);
  g_value_unset(&v);
}

bool is_operation(GeglNode* node, const char* name) {
  name = sx::operation_for(name);  // what the frame creates for that name on this GEGL
  const char* op = node ? gegl_node_get_operation(node) : nullptr;
  // Types are compared and not names, since the aliases of an operation share one type. A null
  // node or a name unknown to GEGL gives false.
  return op && gegl_has_operation(name) && gegl_operation_gtype_from_name(op) == gegl_operation_gtype_from_name(name);
}

std::vector<std::string> graph_string_errors(GeglNode* root) {
  std::vector<std::string> errors;
  GSList* children = gegl_node_get_children(root);
  for (GSList* l = children; l; l = l->next) {
    GeglNode* child = GEGL_NODE(l->data);
    if (operation_of(child) == "gegl:gegl") {
      gchar* error = nullptr;
      gegl_node_get(child, "error", &error, nullptr);
      if (error && *error) errors.push_back(name_of(child) + ": " + error);
      g_free(error);
    }
    for (std::string& e : graph_string_errors(child)) errors.push_back(std::move(e));
  }
  g_slist_free(children);
  return errors;
}

std::vector<std::string> every_choice(const char* operation) {
  std::vector<std::string> choices{""};
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(operation, &n);
  // An enum adds all its values, the default included, and a boolean only its other value;
  // properties of other kinds are not varied. One enum of three values and one boolean give 1 + 3
  // + 1 = 5 choices.
  for (guint i = 0; i < n; ++i) {
    GParamSpec* p = specs[i];
    if (G_IS_PARAM_SPEC_ENUM(p)) {
      GEnumClass* klass = G_PARAM_SPEC_ENUM(p)->enum_class;
      for (guint k = 0; k < klass->n_values; ++k)
        choices.push_back(std::string(p->name) + "=" + klass->values[k].value_nick);
    } else if (G_IS_PARAM_SPEC_BOOLEAN(p)) {
      choices.push_back(std::string(p->name) + (G_PARAM_SPEC_BOOLEAN(p)->default_value ? "=false" : "=true"));
    }
  }
  g_free(specs);
  return choices;
}

// The choice has to be one that every_choice() gave for this node's operation, as the lookups
// below count on finding the property and the nick.
std::function<void()> apply_choice(GeglNode* node, const std::string& choice) {
  if (choice.empty()) return [] {};
  const auto eq = choice.find('=');
  const std::string name = choice.substr(0, eq), text = choice.substr(eq + 1);
  GParamSpec* pspec = gegl_node_find_property(node, name.c_str());
  // The old value sits on the heap because the returned function can be copied, and its copies
  // share this one pointer. g_value_init needs the zeroed memory.
  auto* old = g_new0(GValue, 1);
  g_value_init(old, pspec->value_type);
  gegl_node_get_property(node, name.c_str(), old);
  GValue value = G_VALUE_INIT;
  g_value_init(&value, pspec->value_type);
  if (G_IS_PARAM_SPEC_ENUM(pspec))
    g_value_set_enum(&value, g_enum_get_value_by_nick(G_PARAM_SPEC_ENUM(pspec)->enum_class, text.c_str())->value);
  else
    g_value_set_boolean(&value, text == "true");
  gegl_node_set_property(node, name.c_str(), &value);
  g_value_unset(&value);
  // Undoing also frees the old value, so it has to be called exactly once, while the node is still
  // alive.
  return [node, name, old] {
    gegl_node_set_property(node, name.c_str(), old);
    g_value_unset(old);
    g_free(old);
  };
}

void expect_renders_completely(const char* operation, GeglBuffer* input) {
  Rig rig(input, operation);
  for (const std::string& choice : every_choice(operation)) {
    SCOPED_TRACE(std::string(operation) + " " + (choice.empty() ? "at its defaults" : choice));
    // One node serves all choices, so each is undone before the next. The capture starts before
    // the setting changes and is read after the undo, so messages from both steps count too.
    LogCapture log;
    const auto undo = apply_choice(rig.node, choice);
    for (float v : rig.render().data)
      if (!std::isfinite(v)) {
        ADD_FAILURE() << "non-finite output";
        break;
      }
    // Checked before the undo, while the graph is still the one built for this choice.
    for (const std::string& e : graph_string_errors(rig.node)) ADD_FAILURE() << "graph string: " << e;
    undo();
    for (const std::string& m : log.messages()) ADD_FAILURE() << m;
  }
}

std::string temp_path(const char* name) {
  return std::string(g_get_tmp_dir()) + "/sx-" + std::to_string(getpid()) + "-" + name;
}

std::vector<char> read_file(const std::string& path) {
  std::vector<char> out;
  GFile* file = g_file_new_for_path(path.c_str());
  if (GFileInputStream* raw = g_file_read(file, nullptr, nullptr)) {
    GInputStream* in = G_INPUT_STREAM(raw);
    GConverter* unzip = nullptr;
    if (g_str_has_suffix(path.c_str(), ".gz")) {
      unzip = G_CONVERTER(g_zlib_decompressor_new(G_ZLIB_COMPRESSOR_FORMAT_GZIP));
      in = g_converter_input_stream_new(in, unzip);
    }
    char chunk[65536];
    // A read error ends the loop as the end of the file does, and the bytes read so far are kept.
    for (gssize n; (n = g_input_stream_read(in, chunk, sizeof chunk, nullptr, nullptr)) > 0;)
      out.insert(out.end(), chunk, chunk + n);
    // Only with a decompressor is "in" a stream of its own to release; otherwise it is raw, which
    // is released below.
    if (unzip) {
      g_object_unref(in);
      g_object_unref(unzip);
    }
    g_object_unref(raw);
  }
  g_object_unref(file);
  return out;
}

namespace {
std::mutex log_mutex;
// Live captures in order of creation, not owned.
std::vector<LogCapture*> captures;
}  // namespace

LogCapture::LogCapture() {
  std::lock_guard lock(log_mutex);
  captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(log_mutex);
  // Erased by address and not popped, so captures may end in any order.
  captures.erase(std::find(captures.begin(), captures.end(), this));
}

bool LogCapture::contains(const std::string& text) const {
  return std::any_of(messages_.begin(), messages_.end(),
                     [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

GLogWriterOutput LogCapture::writer(GLogLevelFlags level, const GLogField* fields, gsize n, gpointer data) {
  {
    // The block ends the lock before the code below reports a failure or calls the default writer,
    // so neither runs while holding the mutex.
    std::lock_guard lock(log_mutex);
    // The level is tested as a mask because it can carry flags besides the level itself. An outer
    // capture does not see what a newer one receives.
    if (!captures.empty() && (level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL))) {
      for (gsize i = 0; i < n; ++i)
        if (std::strcmp(fields[i].key, "MESSAGE") == 0)
          captures.back()->messages_.emplace_back(static_cast<const char*>(fields[i].value));
      // A captured message is not printed, and a captured critical does not fail the test by
      // itself: the test has to look at messages().
      return G_LOG_WRITER_HANDLED;
    }
  }
  // A critical nobody expected is a fault, whoever logs it: GEGL about a graph we built, or
  // the host substitute about a layer-mode state that would abort GIMP 3.
  if (level & G_LOG_LEVEL_CRITICAL) {
    for (gsize i = 0; i < n; ++i)
      if (std::strcmp(fields[i].key, "MESSAGE") == 0)
        ADD_FAILURE() << "critical: " << static_cast<const char*>(fields[i].value);
  }
  return g_log_writer_default(level, fields, n, data);
}

// Installed by the test main before anything logs.
GLogWriterFunc log_writer() { return &LogCapture::writer; }

}  // namespace sx::test
