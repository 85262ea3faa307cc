// Building and re-linking a meta-operation's inner graph, in the notation of the filter
// descriptions:
//
//   g.chain({g.input(), edge, glow, g.output()});   input → edge → glow → output
//   g.aux(inside, g.input());                       inside.aux ← input
//   g.redirect("radius", glow, "radius");           outer radius → glow.radius
//   g.pick(props.mode, {{Mode::A, a}, {Mode::B, b}}, fallback)
#pragma once

#include <gegl.h>
#include <gegl-plugin.h>

#include <initializer_list>
#include <utility>
#include <variant>

namespace sx {

// A value to set on an inner node. It is converted to the type of the node's property: an
// integer may set a double or an enum, a string may set an enum (by nick) or a colour.
class Value {
 public:
  Value(int v) : v_(v) {}
  Value(unsigned v) : v_(static_cast<int>(v)) {}
  Value(double v) : v_(v) {}
  Value(bool v) : v_(v) {}
  Value(const char* v) : v_(v) {}
  Value(GeglColor* v) : v_(v) {}
  // Writes the value into `out`, already initialised to the target property's type.
  bool store(GValue* out) const;

 private:
  std::variant<int, double, bool, const char*, GeglColor*> v_;
};

struct Setting {
  const char* name;
  Value value;
};

void set(GeglNode* node, std::initializer_list<Setting> settings);

// Stages the frame adds on its own: the finite guard in front of a filter's graph and in front
// of each high-precision median (see hosts.h), the extent stage in front of the aux of each
// gegl:dst, and the whole-image stage after each noise reduction. Their nodes carry this object
// data key.
inline constexpr const char* kFrameStage = "sx-frame-stage";

// The layer as the filters inside a meta-operation node see it: its finite guard, or without
// one the input proxy.
GeglNode* filter_input(GeglNode* meta);

class Graph {
 public:
  explicit Graph(GeglOperation* operation) : op_(operation) {}

  // Made once, before the filter's attach: the guard that hands the layer on with every value
  // finite. Without the guard's module, the input proxy itself.
  static void guard_input(GeglOperation* operation);

  // The layer as the filter sees it (the guarded input).
  GeglNode* input() const;
  GeglNode* output() const;
  GeglOperation* operation() const { return op_; }

  // A child node labelled `name` (the label is the node's "name", shown by graph dumps).
  GeglNode* node(const char* name, const char* operation, std::initializer_list<Setting> settings = {}) const;

  // Links every node to the next, each feeding the next one's input pad. A null entry is a stage
  // left out: its neighbours are linked to each other. A high-precision median is fed through
  // its finite guard.
  void chain(std::initializer_list<GeglNode*> nodes) const;
  // target.aux ← source; into a gegl:dst (a switched-off effect) only the source's extent goes,
  // so nothing of the effect is computed.
  void aux(GeglNode* target, GeglNode* source) const;
  void redirect(const char* outer, GeglNode* inner, const char* inner_name) const;
  // The same, with the number held within [lo, hi] on the way: for an inner property whose own
  // range admits values its operation cannot compute with (huge ones that overflow to inf).
  void redirect(const char* outer, GeglNode* inner, const char* inner_name, double lo, double hi) const;

  // The node listed for `value`, or `fallback` for any value the table does not list.
  template <class E>
  static GeglNode* pick(E value, std::initializer_list<std::pair<E, GeglNode*>> table, GeglNode* fallback) {
    for (const auto& [key, node] : table)
      if (key == value) return node;
    return fallback;
  }

 private:
  GeglOperation* op_;
};

}  // namespace sx
