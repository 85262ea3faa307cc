// The two entry points of a module that registers one operation written directly against GEGL's
// classes (the small helper stages and the test probes) rather than through the frame:
//
//   SX_PLAIN_MODULE(ShadeOp, ShadeOpClass, GEGL_TYPE_OPERATION_AREA_FILTER, "GeglOpshade_cc", class_init)
//
// Instance and Class are the operation's structs, Parent the GEGL class it derives from, TypeName
// its unique GType name, ClassInit its class initialiser.
#pragma once

#include <gegl-plugin.h>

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
