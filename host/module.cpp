// Entry points of the host substitute module.  It is never installed where GIMP looks for
// plug-ins: inside GIMP these operation names belong to GIMP itself.
#include "host.h"

static const GeglModuleInfo module_info = {GEGL_MODULE_ABI_VERSION};

extern "C" G_MODULE_EXPORT const GeglModuleInfo* gegl_module_query(GTypeModule*) {
  return &module_info;
}

extern "C" G_MODULE_EXPORT gboolean gegl_module_register(GTypeModule* module) {
  sx::host::register_enums(module);
  sx::host::register_layer_mode(module);
  sx::host::register_threshold_alpha(module);
  sx::host::register_desaturate(module);
  return TRUE;
}
