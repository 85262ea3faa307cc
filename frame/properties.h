// Property declarations: one value per property, read like a table.
//
//   sx::real(&Props::radius, "radius", N_("Blur radius"), 9.0)
//       .range(0, 60).ui_range(0, 40).gamma(1.5).steps(1, 5).meta("unit", "pixel-distance")
//
// Each declaration names the member of the filter's property struct that holds the value, so
// attach and update_graph read `props.radius`, never a string lookup. Labels, descriptions and
// enum labels are marked with N_() and translated in "gegl-0.4" when the class is built.
#pragma once

#include <gegl.h>

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#ifndef N_
#define N_(text) (text)
#endif

namespace sx {

// A seed property: the value and its random generator (made on first use).
struct Seed {
  guint32 value;
  GeglRandom* random;
};

// One entry of an enum table: value, nick, label (the label is translated at registration).
struct EnumValue {
  int value;
  const char* nick;
  const char* label;
};

// An enum type, registered with GLib the first time a property uses it and kept for the
// life of the process. The type name is global: every enum of the suite has its own.
class EnumType {
 public:
  EnumType(const char* type_name, std::initializer_list<EnumValue> values)
      : type_name_(type_name), values_(values) {}
  EnumType(const char* type_name, const std::vector<EnumValue>& values) : type_name_(type_name), values_(values) {}
  // GEGL's own enum type of an operation's property (GeglDistanceMetric of
  // gegl:distance-transform, say). GEGL registers such a type only when that operation's class
  // is first built, so it is taken from there, never registered a second time: a copy under
  // GEGL's name would make GEGL's own registration fail for the whole process.
  static EnumType of_operation(const char* operation, const char* property) {
    EnumType t(nullptr, {});
    t.owner_ = operation;
    t.owner_property_ = property;
    return t;
  }
  GType type() const;  // registers (or looks up) on first call
  const char* name() const { return type_name_; }
  const std::vector<EnumValue>& values() const { return values_; }

 private:
  const char* type_name_;
  std::vector<EnumValue> values_;
  const char* owner_ = nullptr;
  const char* owner_property_ = nullptr;
  mutable GType type_ = 0;
};

enum class Kind { Double, Int, Boolean, Enum, Color, FilePath, String, Seed };

// Everything stated about one property. The builder methods return the declaration itself so
// that a property reads as one expression.
struct PropertySpec {
  Kind kind;
  const char* name;
  const char* label;
  const char* blurb = nullptr;
  std::size_t offset = 0;  // of the member inside the filter's property struct

  double default_real = 0;  // double, int, boolean and enum defaults
  const char* default_text = nullptr;  // color, file path and string defaults
  const EnumType* enum_type = nullptr;

  bool has_range = false;
  double minimum = 0, maximum = 0;
  bool has_ui_range = false;
  double ui_minimum = 0, ui_maximum = 0;
  bool has_steps = false;
  double step_small = 0, step_big = 0;
  bool has_digits = false;
  int digits = 0;
  bool has_gamma = false;
  double ui_gamma = 1;
  std::vector<std::pair<const char*, const char*>> keys;  // dialog metadata, in order
};

template <class P>
struct Property : PropertySpec {
  Property&& blurb(const char* text) && { PropertySpec::blurb = text; return std::move(*this); }
  Property&& range(double lo, double hi) && {
    has_range = true; minimum = lo; maximum = hi;
    return std::move(*this);
  }
  Property&& ui_range(double lo, double hi) && {
    has_ui_range = true; ui_minimum = lo; ui_maximum = hi;
    return std::move(*this);
  }
  Property&& steps(double small, double big) && {
    has_steps = true; step_small = small; step_big = big;
    return std::move(*this);
  }
  Property&& digits(int n) && { has_digits = true; PropertySpec::digits = n; return std::move(*this); }
  Property&& gamma(double g) && { has_gamma = true; ui_gamma = g; return std::move(*this); }
  Property&& meta(const char* key, const char* value) && {
    keys.emplace_back(key, value);
    return std::move(*this);
  }
  // Shorthands for the metadata keys the filters use most.
  Property&& visible(const char* expression) && { return std::move(*this).meta("visible", expression); }
  Property&& unit(const char* unit_name) && { return std::move(*this).meta("unit", unit_name); }
  Property&& axis(const char* axis_name) && { return std::move(*this).meta("axis", axis_name); }
};

namespace detail {
template <class P, class M>
std::size_t offset_of(M P::*member) {
  static_assert(std::is_standard_layout_v<P> && std::is_trivial_v<P>,
                "a property struct holds plain members only");
  alignas(P) static const unsigned char probe[sizeof(P)] = {};
  const P* p = reinterpret_cast<const P*>(probe);
  return static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(&(p->*member)) - probe);
}

template <class P, class M>
Property<P> declare(Kind kind, M P::*member, const char* name, const char* label) {
  Property<P> p{};
  p.kind = kind;
  p.name = name;
  p.label = label;
  p.offset = offset_of(member);
  return p;
}
}  // namespace detail

template <class P>
Property<P> real(double P::*member, const char* name, const char* label, double def) {
  auto p = detail::declare(Kind::Double, member, name, label);
  p.default_real = def;
  return p;
}

template <class P>
Property<P> integer(int P::*member, const char* name, const char* label, int def) {
  auto p = detail::declare(Kind::Int, member, name, label);
  p.default_real = def;
  return p;
}

// gboolean is an int, so booleans are declared on an sx::Flag member to keep the kinds apart.
struct Flag {
  gboolean value;
  explicit operator bool() const { return value != FALSE; }
};

template <class P>
Property<P> boolean(Flag P::*member, const char* name, const char* label, bool def) {
  auto p = detail::declare(Kind::Boolean, member, name, label);
  p.default_real = def ? 1 : 0;
  return p;
}

template <class P, class E>
Property<P> choice(E P::*member, const char* name, const char* label, const EnumType& type, E def) {
  static_assert(sizeof(E) == sizeof(gint), "an enum member is a 32-bit value");
  auto p = detail::declare(Kind::Enum, member, name, label);
  p.enum_type = &type;
  p.default_real = static_cast<double>(static_cast<int>(def));
  return p;
}

template <class P>
Property<P> color(GeglColor* P::*member, const char* name, const char* label, const char* def) {
  auto p = detail::declare(Kind::Color, member, name, label);
  p.default_text = def;
  return p;
}

template <class P>
Property<P> file_path(gchar* P::*member, const char* name, const char* label, const char* def = "") {
  auto p = detail::declare(Kind::FilePath, member, name, label);
  p.default_text = def;
  return p;
}

template <class P>
Property<P> string(gchar* P::*member, const char* name, const char* label, const char* def) {
  auto p = detail::declare(Kind::String, member, name, label);
  p.default_text = def;
  return p;
}

template <class P>
Property<P> seed(Seed P::*member, const char* name, const char* label) {
  return detail::declare(Kind::Seed, member, name, label);
}

// The property list of one filter, in declaration order (ids 1, 2, 3, ...).
template <class P>
struct Properties {
  Properties(std::initializer_list<Property<P>> list) : specs(list.begin(), list.end()) {}
  std::vector<PropertySpec> specs;
};

}  // namespace sx
