// The two entry points of a module that registers one operation written directly against GEGL's
// classes (the small helper stages and the test probes) rather than through the frame:
//
//   SX_PLAIN_MODULE(ShadeOp, ShadeOpClass, GEGL_TYPE_OPERATION_AREA_FILTER, "GeglOpshade_cc", class_init)
//
// Instance and Class are the operation's structs, Parent the GEGL class it derives from, TypeName
// its unique GType name, ClassInit its class initialiser. Below it, what such stages share when
// they choose their formats and grow their extents.
#pragma once

#include <gegl-plugin.h>

#include <algorithm>

namespace sx {

// The colour space of what arrives on the input pad (nullptr, babl's default, before anything
// is connected): the stage works in it, as GEGL's own stages do.
inline const Babl* space_of_input(GeglOperation* op) {
  const Babl* source = gegl_operation_get_source_format(op, "input");
  return source ? babl_format_get_space(source) : nullptr;
}

// A rectangle grown by `margin` on every side. An endless one (a generator upstream) stays
// endless, and nothing grows past the integers: the edges stay within half their range.
inline GeglRectangle grown_by(const GeglRectangle& r, gint64 margin) {
  if (gegl_rectangle_is_infinite_plane(&r)) return r;
  auto held = [](gint64 v) { return static_cast<gint>(std::clamp<gint64>(v, G_MININT / 2, G_MAXINT / 2)); };
  const gint x = held(gint64{r.x} - margin), y = held(gint64{r.y} - margin);
  return GeglRectangle{x, y, held(gint64{r.x} + r.width + margin) - x, held(gint64{r.y} + r.height + margin) - y};
}

}  // namespace sx

#define SX_PLAIN_MODULE(Instance, Class, Parent, TypeName, ClassInit)                                               \
  extern "C" __attribute__((visibility("default"))) const GeglModuleInfo* gegl_module_query(GTypeModule*) {         \
    static const GeglModuleInfo info = {GEGL_MODULE_ABI_VERSION};                                                   \
    return &info;                                                                                                   \
  }                                                                                                                 \
  extern "C" __attribute__((visibility("default"))) gboolean gegl_module_register(GTypeModule* module) {            \
    const GTypeInfo info = {sizeof(Class), nullptr, nullptr, ClassInit, nullptr, nullptr, sizeof(Instance), 0,      \
                            nullptr};                                                                               \
    gegl_module_register_type(module, Parent, TypeName, &info, static_cast<GTypeFlags>(0));                         \
    return TRUE;                                                                                                    \
  }
