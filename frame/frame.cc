// The GObject side of every filter: type registration, class set-up from the property list,
// property access, construction and release. Written once; no filter repeats any of it.
#include "frame.h"

#include <cmath>
#include <cstring>

namespace sx {
namespace {

// Null and empty texts come back as they are. Gettext answers the empty string with the
// catalogue's header, which would otherwise show up as a label.
const char* translate(const char* text) {
  return (text && *text) ? g_dgettext("gegl-0.4", text) : text;
}

// Because of G_PARAM_CONSTRUCT, GObject sets each property while the object is being built, to its
// default if the caller gives no value. The record is thus filled through set_property.
constexpr GParamFlags kFlags =
    static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT);

// A key that was not set reads as null, so it is tested before strcmp.
bool has_key(GParamSpec* pspec, const char* key, const char* value) {
  const char* v = gegl_param_spec_get_property_key(pspec, key);
  return v && std::strcmp(v, value) == 0;
}

// Fills in the dialog settings a declaration leaves out, as GEGL's own operations get them.
void derive_ui(GParamSpec* pspec, const PropertySpec& spec) {
  // The spec must already carry its property keys and its ranges, since both decide the steps and
  // digits chosen here. A declared step pair leaves the whole step block out, while the digits are
  // settled on their own.
  if (GEGL_IS_PARAM_SPEC_DOUBLE(pspec)) {
    auto* ui = GEGL_PARAM_SPEC_DOUBLE(pspec);
    auto* vs = G_PARAM_SPEC_DOUBLE(pspec);
    if (!spec.has_steps) {
      // Without a dialog range the slider spans the full permitted range, replacing the
      // placeholder limits of -100 and 100 given at creation.
      if (!spec.has_ui_range) {
        ui->ui_minimum = vs->minimum;
        ui->ui_maximum = vs->maximum;
      }
      // Angles are tested before the size of the range. A 0 to 360 degree property steps by 1 and
      // 15; by its maximum alone it would step by 1 and 10.
      if (has_key(pspec, "unit", "degree")) {
        ui->ui_step_small = 1.0;
        ui->ui_step_big = 15.0;
      } else if (ui->ui_maximum <= 5.0) {
        // The steps follow the upper end of the dialog range only. A slider that ends at 4 moves
        // by 0.001 and 0.1, one that ends at 60 by 1 and 10; above 5000 the steps from the spec's
        // creation stay.
        ui->ui_step_small = 0.001;
        ui->ui_step_big = 0.100;
      } else if (ui->ui_maximum <= 50) {
        ui->ui_step_small = 0.01;
        ui->ui_step_big = 1.00;
      } else if (ui->ui_maximum <= 500) {
        ui->ui_step_small = 1.0;
        ui->ui_step_big = 10.0;
      } else if (ui->ui_maximum <= 5000) {
        ui->ui_step_small = 1.0;
        ui->ui_step_big = 100.0;
      }
    }
    // The digits use the dialog maximum too: 4 gives three decimals, 60 gives two and 1000 gives
    // one.
    if (!spec.has_digits) ui->ui_digits = ui->ui_maximum <= 50.0 ? 3 : ui->ui_maximum <= 500 ? 2 : 1;
  } else if (GEGL_IS_PARAM_SPEC_INT(pspec)) {
    auto* ui = GEGL_PARAM_SPEC_INT(pspec);
    auto* vs = G_PARAM_SPEC_INT(pspec);
    if (!spec.has_steps) {
      if (!spec.has_ui_range) {
        ui->ui_minimum = vs->minimum;
        ui->ui_maximum = vs->maximum;
      }
      // Whole numbers never step by less than 1. A range of 1 to 8 with no steps declared falls in
      // the second case and gets 1 and 5.
      if (ui->ui_maximum <= 5) {
        ui->ui_step_small = 1;
        ui->ui_step_big = 2;
      } else if (ui->ui_maximum <= 50) {
        ui->ui_step_small = 1;
        ui->ui_step_big = 5;
      } else if (ui->ui_maximum <= 500) {
        ui->ui_step_small = 1;
        ui->ui_step_big = 10;
      } else if (ui->ui_maximum <= 5000) {
        ui->ui_step_small = 1;
        ui->ui_step_big = 100;
      }
    }
  }
}

// Numeric specs are created with the widest limits, so that any finite default is accepted, and
// are then narrowed by writing to their fields. The order matters: range, dialog range, steps,
// then the keys, and derive_ui last to fill what is still open.
GParamSpec* make_pspec(const PropertySpec& s) {
  const char* label = translate(s.label);
  GParamSpec* pspec = nullptr;
  switch (s.kind) {
    case Kind::Double: {
      pspec = gegl_param_spec_double(s.name, label, nullptr, -G_MAXDOUBLE, G_MAXDOUBLE, s.default_real, -100, 100,
                                     1.0, kFlags);
      auto* ui = GEGL_PARAM_SPEC_DOUBLE(pspec);
      auto* vs = G_PARAM_SPEC_DOUBLE(pspec);
      // The range sets both the hard limits and the dialog's; a dialog range then overrides only
      // the latter. With a range of 0.1 to 20 and a dialog range of 0.2 to 4, the slider ends at 4
      // but a value of 15 is still valid.
      if (s.has_range) {
        vs->minimum = ui->ui_minimum = s.minimum;
        vs->maximum = ui->ui_maximum = s.maximum;
      }
      if (s.has_ui_range) {
        ui->ui_minimum = s.ui_minimum;
        ui->ui_maximum = s.ui_maximum;
      }
      if (s.has_steps) {
        ui->ui_step_small = s.step_small;
        ui->ui_step_big = s.step_big;
      }
      if (s.has_gamma) ui->ui_gamma = s.ui_gamma;
      if (s.has_digits) ui->ui_digits = s.digits;
      break;
    }
    case Kind::Int: {
      pspec = gegl_param_spec_int(s.name, label, nullptr, G_MININT, G_MAXINT, static_cast<int>(s.default_real), -100,
                                  100, 1.0, kFlags);
      auto* ui = GEGL_PARAM_SPEC_INT(pspec);
      auto* vs = G_PARAM_SPEC_INT(pspec);
      if (s.has_range) {
        // Declarations keep numbers as doubles for every kind; the cast drops any fraction, so 2.9
        // would become 2.
        vs->minimum = ui->ui_minimum = static_cast<int>(s.minimum);
        vs->maximum = ui->ui_maximum = static_cast<int>(s.maximum);
      }
      if (s.has_ui_range) {
        ui->ui_minimum = static_cast<int>(s.ui_minimum);
        ui->ui_maximum = static_cast<int>(s.ui_maximum);
      }
      if (s.has_steps) {
        ui->ui_step_small = static_cast<int>(s.step_small);
        ui->ui_step_big = static_cast<int>(s.step_big);
      }
      if (s.has_gamma) ui->ui_gamma = s.ui_gamma;
      break;
    }
    case Kind::Boolean:
      pspec = g_param_spec_boolean(s.name, label, nullptr, s.default_real != 0, kFlags);
      break;
    case Kind::Enum:
      // GEGL's own enum spec: GIMP 3 hands only this kind on to scripts and plug-ins.
      pspec = gegl_param_spec_enum(s.name, label, nullptr, s.enum_type->type(), static_cast<int>(s.default_real), kFlags);
      break;
    case Kind::Color:
      pspec = gegl_param_spec_color_from_string(s.name, label, nullptr, s.default_text, kFlags);
      break;
    case Kind::FilePath:
      pspec = gegl_param_spec_file_path(s.name, label, nullptr, FALSE, FALSE, s.default_text, kFlags);
      break;
    case Kind::String:
      pspec = g_param_spec_string(s.name, label, nullptr, s.default_text, kFlags);
      break;
    case Kind::Seed:
      pspec = gegl_param_spec_seed(s.name, label, nullptr, kFlags);
      break;
  }
  // The spec was created with a null blurb, so nothing is lost here. The text has to be a heap
  // copy: kFlags does not mark it static, and GLib frees it with the spec.
  if (s.blurb) pspec->_blurb = g_strdup(translate(s.blurb));
  // The keys go in before derive_ui, which looks at "unit" to recognise angles.
  for (const auto& [key, value] : s.keys) gegl_param_spec_set_property_key(pspec, key, value);
  derive_ui(pspec, s);
  return pspec;
}

// Finds a property's field by byte offset: the start of the record, plus where Props begins in it,
// plus the field's place in Props. Nothing checks T, so it must be the type that belongs to
// spec.kind; a wrong one would read or overwrite neighbouring fields.
template <class T>
T& member(const detail::OperationInfo* info, GObject* object, const PropertySpec& spec) {
  auto* base = static_cast<unsigned char*>(detail::record_of(object)) + info->props_offset;
  return *reinterpret_cast<T*>(base + spec.offset);
}

}  // namespace

// Resolved on first use and then remembered. The type comes from another operation's property if
// an owner is named, else from a type already registered under this name, else from a new
// registration.
GType EnumType::type() const {
  if (type_) return type_;
  if (owner_) {
    // Finding the property builds the owning operation's class, which registers the type.
    GParamSpec* pspec = gegl_operation_find_property(owner_, owner_property_);
    // G_TYPE_NONE is not zero, so a lookup that finds no enum property is remembered as well and
    // not repeated.
    type_ = pspec && G_IS_PARAM_SPEC_ENUM(pspec) ? G_PARAM_SPEC_VALUE_TYPE(pspec) : G_TYPE_NONE;
    return type_;
  }
  // GEGL may unload a module and load it again; the type then already exists.
  type_ = g_type_from_name(type_name_);
  if (type_) return type_;
  // GLib keeps the table for the life of the process, so it holds copies of the texts rather
  // than pointers into a module that may be unloaded.
  auto* table = g_new0(GEnumValue, values_.size() + 1);
  // The table has one entry more than there are values. It stays zeroed, and GLib takes it as the
  // end of the list.
  for (std::size_t i = 0; i < values_.size(); ++i) {
    table[i].value = values_[i].value;
    table[i].value_nick = g_strdup(values_[i].nick);
    // A value without a label shows its nick. The translation is made once, at registration, and
    // stays in that language.
    table[i].value_name = g_strdup(values_[i].label ? translate(values_[i].label) : values_[i].nick);
  }
  type_ = g_enum_register_static(type_name_, table);
  return type_;
}

namespace detail {

gboolean register_operation(GTypeModule* module, OperationInfo* info, const char* source_file,
                            void (*class_init_fn)(gpointer, gpointer),
                            void (*instance_init_fn)(GTypeInstance*, gpointer), std::size_t instance_size,
                            std::size_t class_size) {
  GTypeInfo type_info{};
  // GTypeInfo stores sizes in 16 bits, so the class and instance structs must stay below 64 KiB.
  // The property record does not count towards this, as instance_init allocates it separately.
  type_info.class_size = static_cast<guint16>(class_size);
  type_info.class_init = class_init_fn;
  type_info.class_finalize = [](gpointer, gpointer) {};
  type_info.instance_size = static_cast<guint16>(instance_size);
  type_info.n_preallocs = 0;
  type_info.instance_init = instance_init_fn;

  // GType names may not contain dots, so "spine.cc" is registered as "GeglOpspine_cc". The name
  // must be unique in the process, hence two filters cannot share a source file name.
  gchar type_name[256];
  g_snprintf(type_name, sizeof type_name, "GeglOp%s", source_file);
  for (gchar* c = type_name; *c; ++c)
    if (*c == '.') *c = '_';

  info->type = gegl_module_register_type(module, gegl_operation_meta_get_type(), type_name, &type_info,
                                         static_cast<GTypeFlags>(0));
  return TRUE;
}

void class_init(gpointer klass, OperationInfo* info) {
  // Kept because construct and dispose both chain up through it.
  info->parent_class = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  auto* object_class = G_OBJECT_CLASS(klass);
  // The accessors have to be in place before any property is installed: GObject refuses a writable
  // property on a class without set_property, and a readable one without get_property.
  object_class->set_property = info->set_property;
  object_class->get_property = info->get_property;
  object_class->constructor = info->constructor;

  // GObject reserves id 0, so ids start at 1 and the property with id n is entry n - 1 of the
  // list. Both accessors rely on this, so the list must keep its order once the class exists.
  guint id = 1;
  for (const PropertySpec& spec : *info->specs) g_object_class_install_property(object_class, id++, make_pspec(spec));

  GEGL_OPERATION_CLASS(klass)->attach = info->attach;
  // A filter without an update or dispose of its own keeps the inherited one.
  if (info->update) GEGL_OPERATION_META_CLASS(klass)->update = info->update;
  if (info->dispose) object_class->dispose = info->dispose;

  const Keys& k = *info->keys;
  auto* op_class = GEGL_OPERATION_CLASS(klass);
  // Only the name is required; other keys are left out when null. Texts meant for people are
  // translated, identifiers and paths are passed as written.
  gegl_operation_class_set_key(op_class, "name", k.name);
  if (k.title) gegl_operation_class_set_key(op_class, "title", translate(k.title));
  if (k.categories) gegl_operation_class_set_key(op_class, "categories", k.categories);
  if (k.reference_hash) gegl_operation_class_set_key(op_class, "reference-hash", k.reference_hash);
  if (k.description) gegl_operation_class_set_key(op_class, "description", translate(k.description));
  if (k.menu_path) gegl_operation_class_set_key(op_class, "gimp:menu-path", k.menu_path);
  if (k.menu_label) gegl_operation_class_set_key(op_class, "gimp:menu-label", translate(k.menu_label));
}

void instance_init(GTypeInstance* instance, const OperationInfo* info) {
  // Runs before any property is set. The zeroed memory matters: set_property releases the old
  // colour or text first, and construct takes a null pointer to mean that nothing was set.
  reinterpret_cast<Instance*>(instance)->properties = g_malloc0(info->record_size);
}

void set_property(const OperationInfo* info, GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  if (id == 0 || id > info->specs->size()) {
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
    return;
  }
  const PropertySpec& spec = (*info->specs)[id - 1];
  switch (spec.kind) {
    case Kind::Double: {
      double v = g_value_get_double(value);
      // Inner operations never see a non-finite value; the previous one stays.
      if (std::isfinite(v)) member<double>(info, object, spec) = v;
      break;
    }
    case Kind::Int: member<int>(info, object, spec) = g_value_get_int(value); break;
    case Kind::Boolean: member<gboolean>(info, object, spec) = g_value_get_boolean(value); break;
    case Kind::Enum: member<gint>(info, object, spec) = g_value_get_enum(value); break;
    case Kind::Color: {
      auto& color = member<GeglColor*>(info, object, spec);
      // Dropping the old reference first is fine even if the same colour is set again, since the
      // GValue holds its own. The record then shares the new colour object by reference and does
      // not copy it.
      g_clear_object(&color);
      color = static_cast<GeglColor*>(g_value_dup_object(value));
      break;
    }
    case Kind::FilePath:
    case Kind::String: {
      auto& text = member<gchar*>(info, object, spec);
      g_free(text);
      // The record owns its copy; a null string is stored as null.
      text = g_value_dup_string(value);
      break;
    }
    case Kind::Seed: {
      auto& seed = member<Seed>(info, object, spec);
      seed.value = g_value_get_uint(value);
      // The generator is created once and reseeded afterwards, so its address stays the same for
      // whoever has been given it.
      if (seed.random)
        gegl_random_set_seed(seed.random, seed.value);
      else
        seed.random = gegl_random_new_with_seed(seed.value);
      break;
    }
  }
}

// Objects and strings are handed out as a new reference or a copy, so the record keeps ownership
// of its own. For a seed only the number is returned, not the generator.
void get_property(const OperationInfo* info, GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  if (id == 0 || id > info->specs->size()) {
    G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
    return;
  }
  const PropertySpec& spec = (*info->specs)[id - 1];
  switch (spec.kind) {
    case Kind::Double: g_value_set_double(value, member<double>(info, object, spec)); break;
    case Kind::Int: g_value_set_int(value, member<int>(info, object, spec)); break;
    case Kind::Boolean: g_value_set_boolean(value, member<gboolean>(info, object, spec)); break;
    case Kind::Enum: g_value_set_enum(value, member<gint>(info, object, spec)); break;
    case Kind::Color: g_value_set_object(value, member<GeglColor*>(info, object, spec)); break;
    case Kind::FilePath:
    case Kind::String: g_value_set_string(value, member<gchar*>(info, object, spec)); break;
    case Kind::Seed: g_value_set_uint(value, member<Seed>(info, object, spec).value); break;
  }
}

GObject* construct(const OperationInfo* info, GType type, guint n, GObjectConstructParam* params) {
  // The parent constructor sets the construct properties, so the loop below only fills gaps, such
  // as a colour that was set to null.
  GObject* object = info->parent_class->constructor(type, n, params);
  for (const PropertySpec& spec : *info->specs) {
    if (spec.kind == Kind::Color) {
      auto& color = member<GeglColor*>(info, object, spec);
      if (!color) color = gegl_color_new(spec.default_text ? spec.default_text : "black");
    } else if (spec.kind == Kind::Seed) {
      auto& seed = member<Seed>(info, object, spec);
      if (!seed.random) seed.random = gegl_random_new_with_seed(0);
    }
  }
  // Ties the release of the record to the object's own data, which GObject clears at finalization.
  // That comes after dispose, so the properties can still be read while the object is being
  // disposed of.
  g_object_set_data_full(object, "chant-data", object, info->destroy_notify);
  return object;
}

// Plain numbers need no release. The fields go first and the record last, because member finds
// them through it.
void destroy_notify(const OperationInfo* info, gpointer data) {
  auto* object = static_cast<GObject*>(data);
  for (const PropertySpec& spec : *info->specs) {
    switch (spec.kind) {
      case Kind::FilePath:
      case Kind::String: g_clear_pointer(&member<gchar*>(info, object, spec), g_free); break;
      case Kind::Color: g_clear_object(&member<GeglColor*>(info, object, spec)); break;
      case Kind::Seed: g_clear_pointer(&member<Seed>(info, object, spec).random, gegl_random_free); break;
      default: break;
    }
  }
  auto* instance = reinterpret_cast<Instance*>(object);
  g_clear_pointer(&instance->properties, g_free);
}

// GObject may dispose of an object more than once, so the pointer is cleared as it is freed. The
// block behind the record's first pointer is released by g_free, which runs no destructors:
// whatever is kept there must not need one.
void dispose(const OperationInfo* info, GObject* object) {
  auto** slot = static_cast<void**>(record_of(object));
  if (slot) g_clear_pointer(slot, g_free);
  info->parent_class->dispose(object);
}

}  // namespace detail
}  // namespace sx
