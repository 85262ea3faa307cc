#include "graph.h"

#include "connect.h"
#include "hosts.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

// Exported by libgegl but left out of its installed headers; GEGL knows gegl:dst as svg:dst.
extern "C" GType gegl_operation_gtype_from_name(const gchar* name);

namespace sx {
namespace {

bool set_enum(GValue* out, const char* text) {
  auto* klass = static_cast<GEnumClass*>(g_type_class_ref(G_VALUE_TYPE(out)));
  const GEnumValue* v = g_enum_get_value_by_nick(klass, text);
  if (!v) v = g_enum_get_value_by_name(klass, text);
  if (v) g_value_set_enum(out, v->value);
  g_type_class_unref(klass);
  return v != nullptr;
}

// GEGL reports an operation it does not know and puts a pass-through in its place; settings and
// redirects aimed at that stand-in would only repeat the report once per property.
constexpr const char* kStandIn = "sx-stand-in";

bool is_stand_in(GeglNode* node) { return g_object_get_data(G_OBJECT(node), kStandIn) != nullptr; }

}  // namespace

bool Value::store(GValue* out) const {
  const GType type = G_VALUE_TYPE(out);
  if (const char* const* text = std::get_if<const char*>(&v_)) {
    if (G_TYPE_IS_ENUM(type)) return set_enum(out, *text);
    if (g_type_is_a(type, GEGL_TYPE_COLOR)) {
      g_value_take_object(out, gegl_color_new(*text));
      return true;
    }
    if (type == G_TYPE_STRING) {
      g_value_set_string(out, *text);
      return true;
    }
    GValue source = G_VALUE_INIT;
    g_value_init(&source, G_TYPE_STRING);
    g_value_set_static_string(&source, *text);
    const bool ok = g_value_transform(&source, out);
    g_value_unset(&source);
    return ok;
  }
  if (GeglColor* const* color = std::get_if<GeglColor*>(&v_)) {
    if (!g_type_is_a(type, GEGL_TYPE_COLOR)) return false;
    g_value_set_object(out, *color);
    return true;
  }
  double number = 0;
  if (const int* i = std::get_if<int>(&v_)) number = *i;
  if (const double* d = std::get_if<double>(&v_)) number = *d;
  if (const bool* b = std::get_if<bool>(&v_)) number = *b ? 1 : 0;
  switch (G_TYPE_FUNDAMENTAL(type)) {
    case G_TYPE_DOUBLE: g_value_set_double(out, number); return true;
    case G_TYPE_FLOAT: g_value_set_float(out, static_cast<float>(number)); return true;
    case G_TYPE_INT: g_value_set_int(out, static_cast<int>(number)); return true;
    case G_TYPE_UINT: g_value_set_uint(out, static_cast<unsigned>(number)); return true;
    case G_TYPE_BOOLEAN: g_value_set_boolean(out, number != 0); return true;
    case G_TYPE_ENUM: g_value_set_enum(out, static_cast<int>(number)); return true;
    default: return false;
  }
}

namespace {

std::string canonical(const char* name) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '_', '-');
  return n;
}

int enum_setting(GeglNode* node, const std::vector<std::pair<GParamSpec*, GValue>>& values, const char* name) {
  for (const auto& [pspec, value] : values)
    if (canonical(pspec->name) == name) return g_value_get_enum(&value);
  GParamSpec* pspec = gegl_node_find_property(node, name);
  if (!pspec || !G_IS_PARAM_SPEC_ENUM(pspec)) return -1;
  GValue current = G_VALUE_INIT;
  g_value_init(&current, pspec->value_type);
  gegl_node_get_property(node, name, &current);
  const int v = g_value_get_enum(&current);
  g_value_unset(&current);
  return v;
}

// A layer-mode node never holds a composite space of auto with another blend space, not even
// between two settings (see hosts.h): the blend space follows and is set first.
void settle_layer_mode_spaces(GeglNode* node, std::vector<std::pair<GParamSpec*, GValue>>& values) {
  const int composite = enum_setting(node, values, "composite-space");
  const int blend = enum_setting(node, values, "blend-space");
  if (composite < 0 || blend < 0) return;
  auto is_blend = [](const auto& entry) { return canonical(entry.first->name) == "blend-space"; };
  if (layer_mode_spaces_trip_gimp3(composite, blend)) {
    for (auto& entry : values)
      if (is_blend(entry)) g_value_unset(&entry.second);
    values.erase(std::remove_if(values.begin(), values.end(), is_blend), values.end());
    GParamSpec* pspec = gegl_node_find_property(node, "blend-space");
    GValue none = G_VALUE_INIT;
    g_value_init(&none, pspec->value_type);
    g_value_set_enum(&none, 0);
    values.insert(values.begin(), {pspec, none});
  }
  std::stable_partition(values.begin(), values.end(), is_blend);
}

}  // namespace

void set(GeglNode* node, std::initializer_list<Setting> settings) {
  if (is_stand_in(node)) return;
  const char* op = gegl_node_get_operation(node);
  std::vector<std::pair<GParamSpec*, GValue>> values;
  for (const Setting& s : settings) {
    GParamSpec* pspec = gegl_node_find_property(node, s.name);
    if (!pspec) {
      g_warning("%s has no property %s", op, s.name);
      continue;
    }
    GValue value = G_VALUE_INIT;
    g_value_init(&value, G_PARAM_SPEC_VALUE_TYPE(pspec));
    if (!s.value.store(&value)) {
      g_warning("%s: value for %s does not fit", op, s.name);
      g_value_unset(&value);
      continue;
    }
    if (std::strcmp(op, "gegl:gegl") == 0 && canonical(pspec->name) == "string" && g_value_get_string(&value))
      g_value_take_string(&value, g_strdup(prepare_graph_string(g_value_get_string(&value)).c_str()));
    values.emplace_back(pspec, value);
  }
  if (std::strcmp(op, "gimp:layer-mode") == 0) settle_layer_mode_spaces(node, values);
  // One notification for all settings: the node is never seen half set.
  GObject* operation = G_OBJECT(gegl_node_get_gegl_operation(node));
  g_object_freeze_notify(operation);
  for (auto& [pspec, value] : values) {
    gegl_node_set_property(node, pspec->name, &value);
    g_value_unset(&value);
  }
  g_object_thaw_notify(operation);
}

namespace {

constexpr const char* kFinite = "sx:finite";
constexpr const char* kGuardedInput = "sx-guarded-input";
constexpr const char* kGuard = "sx-guard";
constexpr const char* kExtent = "sx-extent";
constexpr const char* kWhole = "sx-whole";

GeglNode* frame_stage(GeglNode* parent, const char* label, const char* operation = kFinite) {
  if (!gegl_has_operation(operation)) return nullptr;
  GeglNode* guard = gegl_node_new_child(parent, "operation", operation, nullptr);
  g_object_set(guard, "name", label, nullptr);
  g_object_set_data(G_OBJECT(guard), kFrameStage, GINT_TO_POINTER(1));
  return guard;
}

bool high_precision(const char* operation, std::initializer_list<Setting> settings) {
  if (std::strcmp(operation, "gegl:median-blur") != 0) return false;
  for (const Setting& s : settings) {
    GValue v = G_VALUE_INIT;
    g_value_init(&v, G_TYPE_BOOLEAN);
    const bool on = canonical(s.name) == "high-precision" && s.value.store(&v) && g_value_get_boolean(&v);
    g_value_unset(&v);
    if (on) return true;
  }
  return false;
}

}  // namespace

void Graph::guard_input(GeglOperation* operation) {
  GeglNode* proxy = gegl_node_get_input_proxy(operation->node, "input");
  if (GeglNode* guard = frame_stage(operation->node, "input-guard")) {
    gegl_node_link(proxy, guard);
    g_object_set_data(G_OBJECT(operation->node), kGuardedInput, guard);
  }
}

GeglNode* filter_input(GeglNode* meta) {
  auto* guard = static_cast<GeglNode*>(g_object_get_data(G_OBJECT(meta), kGuardedInput));
  return guard ? guard : gegl_node_get_input_proxy(meta, "input");
}

GeglNode* Graph::input() const { return filter_input(op_->node); }

GeglNode* Graph::output() const { return gegl_node_get_output_proxy(op_->node, "output"); }

GeglNode* Graph::node(const char* name, const char* operation, std::initializer_list<Setting> settings) const {
  const char* wanted = operation_for(operation);
  GeglNode* n = gegl_node_new_child(op_->node, "operation", wanted, nullptr);
  if (name) g_object_set(n, "name", name, nullptr);
  // Known operations may report another name of theirs (gegl:overlay is svg:overlay); an
  // unknown one has become GEGL's pass-through.
  if (wanted && gegl_has_operation(wanted))
    set(n, settings);
  else
    g_object_set_data(G_OBJECT(n), kStandIn, GINT_TO_POINTER(1));
  // gegl:dst hands on its input and drops its aux, yet GEGL computes whatever feeds the aux in
  // full: it is how a switched-off effect leaves the chain. Its aux is fed through a stage that
  // keeps the aux's extent and computes nothing of it.
  if (GeglOperation* made_op = gegl_node_get_gegl_operation(n);
      made_op && G_OBJECT_TYPE(made_op) == gegl_operation_gtype_from_name("gegl:dst"))
    if (GeglNode* extent = frame_stage(op_->node, name ? (std::string(name) + "-extent").c_str() : "extent", "sx:extent"))
      g_object_set_data(G_OBJECT(n), kExtent, extent);
  // GEGL's noise reduction draws the edges of whatever piece it is asked for as edges of the
  // image; followed by a stage that always asks it for the whole image, its pixels no longer
  // depend on how a render is split.
  if (std::strcmp(wanted, "gegl:noise-reduction") == 0)
    if (GeglNode* whole = frame_stage(op_->node, name ? (std::string(name) + "-whole").c_str() : "whole", "sx:whole"))
      g_object_set_data(G_OBJECT(n), kWhole, whole);
  // A non-finite neighbourhood makes GEGL 0.4.42's high-precision median write past its buffer.
  if (high_precision(wanted, settings))
    if (GeglNode* guard = frame_stage(op_->node, name ? (std::string(name) + "-guard").c_str() : "guard"))
      g_object_set_data(G_OBJECT(n), kGuard, guard);
  return n;
}

namespace {

// What a node's consumers read: the node itself, or the stage the frame put after it.
GeglNode* handed_on(GeglNode* n) {
  auto* whole = static_cast<GeglNode*>(g_object_get_data(G_OBJECT(n), kWhole));
  return whole ? whole : n;
}

}  // namespace

void Graph::chain(std::initializer_list<GeglNode*> nodes) const {
  GeglNode* previous = nullptr;
  for (GeglNode* n : nodes) {
    if (!n) continue;
    if (previous) {
      if (auto* guard = static_cast<GeglNode*>(g_object_get_data(G_OBJECT(n), kGuard))) {
        gegl_node_link(previous, guard);
        previous = guard;
      }
      gegl_node_link(previous, n);
    }
    if (GeglNode* after = handed_on(n); after != n) gegl_node_link(n, after);
    previous = handed_on(n);
  }
}

void Graph::aux(GeglNode* target, GeglNode* source) const {
  if (GeglNode* after = handed_on(source); after != source) {
    gegl_node_link(source, after);
    source = after;
  }
  if (auto* extent = static_cast<GeglNode*>(g_object_get_data(G_OBJECT(target), kExtent))) {
    gegl_node_link(source, extent);
    source = extent;
  }
  sx_connect(source, "output", target, "aux");
}

namespace {

// A property without a range (a gradient's end points, an offset) may hold 1e300: inner
// operations square such values and draw NaN, and an offset of a hundred thousand pixels
// stretches the extents on the way so far that a small render takes minutes. Such a property
// hands on the nearest value within twenty thousand pixels, wider than any text layer.
constexpr double kFarthest = 2e4;

gboolean within_reach(GBinding*, const GValue* from, GValue* to, gpointer) {
  GValue clamped = G_VALUE_INIT;
  g_value_init(&clamped, G_TYPE_DOUBLE);
  g_value_set_double(&clamped, std::clamp(g_value_get_double(from), -kFarthest, kFarthest));
  const gboolean ok = g_value_transform(&clamped, to);
  g_value_unset(&clamped);
  return ok;
}

// No colour anyone can pick comes near these bounds; beyond them, products on the way overflow
// to infinities.
constexpr double kColourLimit = 1e4;

// A caller may clear a colour or fill it with non-finite values; inner operations get the
// property's default colour instead, which they can draw with. Huge components are clamped.
gboolean usable_colour(GBinding*, const GValue* from, GValue* to, gpointer outer_pspec) {
  auto* color = static_cast<GeglColor*>(g_value_get_object(from));
  double rgba[4] = {0, 0, 0, 0};
  if (color) gegl_color_get_rgba(color, &rgba[0], &rgba[1], &rgba[2], &rgba[3]);
  bool finite = color != nullptr, huge = false;
  for (double c : rgba) {
    finite = finite && std::isfinite(c);
    huge = huge || std::fabs(c) > kColourLimit;
  }
  if (!finite) {
    g_value_set_object(to, gegl_param_spec_color_get_default(static_cast<GParamSpec*>(outer_pspec)));
  } else if (huge) {
    GeglColor* sane = gegl_color_duplicate(color);
    for (double& c : rgba) c = std::clamp(c, -kColourLimit, kColourLimit);
    gegl_color_set_rgba(sane, rgba[0], rgba[1], rgba[2], rgba[3]);
    g_value_take_object(to, sane);
  } else {
    g_value_set_object(to, color);
  }
  return TRUE;
}

// A file path handed on to an inner node (a gegl:layer, as a rule). GEGL 0.4's gegl:layer
// rebuilds its loader when the path changes, and a crop further down whose aux depends on the
// layer then asks for the layer's extent halfway through that rebuild and crashes. So the
// inner node is taken out of the graph while its path changes, and put back as it was. It also
// crashes on a NULL path, which a caller may set: the inner node gets "" (no file) instead.
struct FileRedirect {
  GeglNode* inner;
  gchar* outer;
  gchar* inner_name;
  static void free(gpointer data, GClosure*) {
    auto* r = static_cast<FileRedirect*>(data);
    g_free(r->outer);
    g_free(r->inner_name);
    g_free(r);
  }
};

// Only a file that holds a picture reaches the inner node; anything else reaches it as no file
// at all. For a file it cannot read, gegl:layer draws GEGL's error message into the picture,
// which the filters would lay over the user's layer. And GEGL decodes an image file whole, at
// the size its header claims, before any of it is used: a header claiming more than a quarter
// of a gigapixel (a broken or hostile file: no photo comes near it) would hold the host for
// minutes and fill its memory. Reading the claim costs the header alone.
constexpr double kMostPixels = 2.5e8;

bool holds_a_picture(const char* path) {
  if (!g_file_test(path, G_FILE_TEST_IS_REGULAR)) return false;
  GeglNode* graph = gegl_node_new();
  GeglNode* load = gegl_node_new_child(graph, "operation", "gegl:load", "path", path, nullptr);
  const GeglRectangle claimed = gegl_node_get_bounding_box(load);
  g_object_unref(graph);
  const double pixels = static_cast<double>(claimed.width) * claimed.height;
  return pixels > 0 && pixels <= kMostPixels;
}

void hand_on_path(GObject* operation, GParamSpec*, gpointer data) {
  auto* r = static_cast<FileRedirect*>(data);
  gchar* path = nullptr;
  g_object_get(operation, r->outer, &path, nullptr);
  if (path && *path && !holds_a_picture(path)) g_clear_pointer(&path, g_free);
  GeglNode** nodes = nullptr;
  const gchar** pads = nullptr;
  const gint n = gegl_node_get_consumers(r->inner, "output", &nodes, &pads);
  std::vector<std::pair<GeglNode*, std::string>> consumers;
  for (gint i = 0; i < n; ++i) consumers.emplace_back(nodes[i], pads[i]);
  g_free(nodes);
  g_free(pads);
  for (const auto& [node, pad] : consumers) gegl_node_disconnect(node, pad.c_str());
  gegl_node_set(r->inner, r->inner_name, path ? path : "", nullptr);
  for (const auto& [node, pad] : consumers) sx_connect(r->inner, "output", node, pad.c_str());
  g_free(path);
}

struct Bounds {
  double lo, hi;
  GParamSpec* inner;
};

// Holds the number within the bounds and within the inner property's range, and converts it to
// the inner property's type as GEGL's own redirect does (a double truncated to an int).
gboolean bounded_number(GBinding*, const GValue* from, GValue* to, gpointer data) {
  const auto* b = static_cast<const Bounds*>(data);
  GValue number = G_VALUE_INIT;
  g_value_init(&number, G_TYPE_DOUBLE);
  if (!g_value_transform(from, &number)) return FALSE;
  const double v = std::clamp(g_value_get_double(&number), b->lo, b->hi);
  g_value_set_double(&number, std::isfinite(v) ? v : b->lo);
  const bool ok = g_value_transform(&number, to);
  g_value_unset(&number);
  if (ok) g_param_value_validate(b->inner, to);
  return ok;
}

}  // namespace

void Graph::redirect(const char* outer, GeglNode* inner, const char* inner_name, double lo, double hi) const {
  if (is_stand_in(inner)) return;
  GParamSpec* inner_pspec = gegl_node_find_property(inner, inner_name);
  if (!inner_pspec) {
    redirect(outer, inner, inner_name);  // reported as any other redirect to a missing property
    return;
  }
  auto* bounds = g_new(Bounds, 1);
  *bounds = {lo, hi, inner_pspec};
  g_object_bind_property_full(op_, outer, gegl_node_get_gegl_operation(inner), inner_name, G_BINDING_SYNC_CREATE,
                              bounded_number, nullptr, bounds, g_free);
}

void Graph::redirect(const char* outer, GeglNode* inner, const char* inner_name) const {
  if (is_stand_in(inner)) return;
  GParamSpec* outer_pspec = g_object_class_find_property(G_OBJECT_GET_CLASS(op_), outer);
  if (outer_pspec && GEGL_IS_PARAM_SPEC_FILE_PATH(outer_pspec) && gegl_node_find_property(inner, inner_name)) {
    auto* r = g_new0(FileRedirect, 1);
    *r = {inner, g_strdup(outer), g_strdup(inner_name)};
    gchar* signal = g_strconcat("notify::", outer_pspec->name, nullptr);
    g_signal_connect_data(op_, signal, G_CALLBACK(hand_on_path), r, FileRedirect::free, G_CONNECT_AFTER);
    g_free(signal);
    hand_on_path(G_OBJECT(op_), outer_pspec, r);
    return;
  }
  if (outer_pspec && G_IS_PARAM_SPEC_DOUBLE(outer_pspec) && gegl_node_find_property(inner, inner_name) &&
      std::max(-G_PARAM_SPEC_DOUBLE(outer_pspec)->minimum, G_PARAM_SPEC_DOUBLE(outer_pspec)->maximum) > kFarthest) {
    g_object_bind_property_full(op_, outer, gegl_node_get_gegl_operation(inner), inner_name, G_BINDING_SYNC_CREATE,
                                within_reach, nullptr, nullptr, nullptr);
    return;
  }
  if (outer_pspec && GEGL_IS_PARAM_SPEC_COLOR(outer_pspec) && gegl_node_find_property(inner, inner_name)) {
    g_object_bind_property_full(op_, outer, gegl_node_get_gegl_operation(inner), inner_name, G_BINDING_SYNC_CREATE,
                                usable_colour, nullptr, outer_pspec, nullptr);
    return;
  }
  gegl_operation_meta_redirect(op_, outer, inner, inner_name);
}

}  // namespace sx
