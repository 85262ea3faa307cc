// Interface checks shared by the filters' tests: a property table row and an enum table row
// mirror the tables a filter is described by, and each is checked against what the operation
// class really installed.
#pragma once

#include <gegl.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace sx::test {

// A setting the declaration leaves to GEGL's derivation.
inline constexpr double kUnstated = NAN;

// One row of a property table; kUnstated or -1 where the declaration leaves a setting to GEGL.
struct PropertyRow {
  const char* name;
  char kind;             // d double, i int, b boolean, e enum, c colour, f file path, s seed
  const char* fallback;  // the default, as text: a number, "true"/"false", an enum nick, a colour
  const char* label;
  const char* blurb = nullptr;
  double min = kUnstated, max = kUnstated, ui_min = kUnstated, ui_max = kUnstated;
  double small = kUnstated, big = kUnstated;
  int digits = -1;
  double gamma = kUnstated;
  std::vector<std::pair<const char*, const char*>> keys = {};
  const char* enum_type = nullptr;
};

struct EnumRow {
  int value;
  const char* nick;
  const char* label;
};

// "r g b a" of a colour (or of a colour string), to compare colours as text.
std::string color_text(GeglColor* color);
std::string color_text(const char* spec);

// Checks one installed property of `operation` against its row.
void expect_property(const char* operation, GParamSpec* pspec, const PropertyRow& row);
// Checks the class keys of `operation`: each listed key has its value, nullptr meaning absent.
void expect_keys(const char* operation, const std::vector<std::pair<const char*, const char*>>& keys);

// Checks every property of `operation`, in order, against the table (names may be declared with
// '_', which GLib installs as '-').
void expect_properties(const char* operation, const std::vector<PropertyRow>& rows);
// Checks a registered enum type against its table, value by value.
void expect_enum(const char* type_name, const std::vector<EnumRow>& rows);

}  // namespace sx::test
