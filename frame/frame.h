// The plug-in frame: everything a filter module shares. A filter states its keys, its property
// list, an attach function and, where it re-links its graph after property changes, an update
// function and the state record that holds the nodes it re-links:
//
//   struct Props { double alphadegree; };
//   void attach(sx::Context<Props>& g) { ... }
//   const sx::Operation<Props> operation{.keys = {...}, .properties = {...}, .attach = attach};
//   SX_MODULE(operation)
//
// The GObject plumbing (type registration, class and instance set-up, property access,
// construction, destroy notify, dispose) lives in frame.cc, written once for every module.
#pragma once

#include "graph.h"
#include "properties.h"

#include <gegl.h>
#include <gegl-plugin.h>

#include <type_traits>

namespace sx {

// Class keys, in the order they are set. Leave out what the filter does not have.
struct Keys {
  const char* name;
  const char* title = nullptr;
  const char* categories = nullptr;
  const char* reference_hash = nullptr;
  const char* description = nullptr;
  const char* menu_path = nullptr;
  const char* menu_label = nullptr;
};

// What attach and update see: the graph helpers, the property values and the state record.
template <class P, class S = void>
struct Context : Graph {
  Context(GeglOperation* op, const P& p, S& s) : Graph(op), props(p), state(s) {}
  const P& props;
  S& state;
};

template <class P>
struct Context<P, void> : Graph {
  Context(GeglOperation* op, const P& p) : Graph(op), props(p) {}
  const P& props;
};

template <class P, class S = void>
struct Operation {
  using props_type = P;
  using state_type = S;
  Keys keys;
  Properties<P> properties;
  void (*attach)(Context<P, S>&);
  void (*update)(Context<P, S>&) = nullptr;
};

namespace detail {

// The property record: the user-data slot, then the filter's values.
template <class P>
struct Record {
  void* user_data;
  P props;
};

struct Instance {
  GeglOperationMeta parent;
  void* properties;
};

// The type-erased description of one module's operation, filled at registration.
struct OperationInfo {
  const Keys* keys = nullptr;
  const std::vector<PropertySpec>* specs = nullptr;
  std::size_t record_size = 0;
  std::size_t props_offset = 0;
  GType type = 0;
  GObjectClass* parent_class = nullptr;
  void (*attach)(GeglOperation*) = nullptr;
  void (*update)(GeglOperation*) = nullptr;
  void (*dispose)(GObject*) = nullptr;
  void (*set_property)(GObject*, guint, const GValue*, GParamSpec*) = nullptr;
  void (*get_property)(GObject*, guint, GValue*, GParamSpec*) = nullptr;
  GObject* (*constructor)(GType, guint, GObjectConstructParam*) = nullptr;
  GDestroyNotify destroy_notify = nullptr;
};

gboolean register_operation(GTypeModule* module, OperationInfo* info, const char* source_file,
                            void (*class_init)(gpointer, gpointer), void (*instance_init)(GTypeInstance*, gpointer),
                            std::size_t instance_size, std::size_t class_size);
void class_init(gpointer klass, OperationInfo* info);
void instance_init(GTypeInstance* instance, const OperationInfo* info);
void set_property(const OperationInfo* info, GObject* object, guint id, const GValue* value, GParamSpec* pspec);
void get_property(const OperationInfo* info, GObject* object, guint id, GValue* value, GParamSpec* pspec);
GObject* construct(const OperationInfo* info, GType type, guint n, GObjectConstructParam* params);
void destroy_notify(const OperationInfo* info, gpointer object);
void dispose(const OperationInfo* info, GObject* object);

inline void* record_of(gpointer operation) { return static_cast<Instance*>(operation)->properties; }

// One instantiation per module: the static type id, parent class and the trampolines GLib
// calls, each handing over to the shared code above.
template <const auto& Def>
struct Module {
  using Op = std::remove_cvref_t<decltype(Def)>;
  using P = typename Op::props_type;
  using S = typename Op::state_type;
  static constexpr bool kHasState = !std::is_void_v<S>;
  static_assert(!kHasState || std::is_trivial_v<S>, "a state record holds node handles only");

  static inline OperationInfo info;

  static Record<P>* record(GeglOperation* op) { return static_cast<Record<P>*>(record_of(op)); }

  static void run(GeglOperation* op, void (*fn)(Context<P, S>&)) {
    Record<P>* rec = record(op);
    if constexpr (kHasState) {
      Context<P, S> ctx(op, rec->props, *static_cast<S*>(rec->user_data));
      fn(ctx);
    } else {
      Context<P> ctx(op, rec->props);
      fn(ctx);
    }
  }

  static void attach(GeglOperation* op) {
    Graph::guard_input(op);
    if constexpr (kHasState) record(op)->user_data = g_new0(S, 1);
    run(op, Def.attach);
    // Link the chain for the defaults right away, so a node whose properties are never
    // changed still renders.
    if (Def.update) update(op);
  }

  static void update(GeglOperation* op) {
    if (!record(op) || !record(op)->user_data) return;  // not attached yet
    run(op, Def.update);
  }

  static void class_init_cb(gpointer klass, gpointer) { detail::class_init(klass, &info); }
  static void instance_init_cb(GTypeInstance* i, gpointer) { detail::instance_init(i, &info); }
  static void set_cb(GObject* o, guint id, const GValue* v, GParamSpec* p) { set_property(&info, o, id, v, p); }
  static void get_cb(GObject* o, guint id, GValue* v, GParamSpec* p) { get_property(&info, o, id, v, p); }
  static GObject* construct_cb(GType t, guint n, GObjectConstructParam* params) { return construct(&info, t, n, params); }
  static void destroy_cb(gpointer o) { destroy_notify(&info, o); }
  static void dispose_cb(GObject* o) { dispose(&info, o); }

  static gboolean register_type(GTypeModule* module, const char* source_file) {
    info.keys = &Def.keys;
    info.specs = &Def.properties.specs;
    info.record_size = sizeof(Record<P>);
    info.props_offset = offsetof(Record<P>, props);
    info.attach = attach;
    info.update = Def.update ? update : nullptr;
    info.dispose = kHasState ? dispose_cb : nullptr;
    info.set_property = set_cb;
    info.get_property = get_cb;
    info.constructor = construct_cb;
    info.destroy_notify = destroy_cb;
    return register_operation(module, &info, source_file, class_init_cb, instance_init_cb, sizeof(Instance),
                              sizeof(GeglOperationMetaClass));
  }
};

inline constexpr GeglModuleInfo kModuleInfo = {GEGL_MODULE_ABI_VERSION};

}  // namespace detail
}  // namespace sx

// The module's two entry points, the only symbols it exports.
#define SX_MODULE(definition)                                                                   \
  extern "C" __attribute__((visibility("default"))) const GeglModuleInfo* gegl_module_query(    \
      GTypeModule*) {                                                                           \
    return &sx::detail::kModuleInfo;                                                           \
  }                                                                                             \
  extern "C" __attribute__((visibility("default"))) gboolean gegl_module_register(              \
      GTypeModule* module) {                                                                    \
    return sx::detail::Module<definition>::register_type(module, __FILE_NAME__);               \
  }
