// Entry points of the host substitute module.  It is never installed where GIMP looks for
// plug-ins: inside GIMP these operation names belong to GIMP itself.
#include <cstring>

#include "host.h"

static const GeglModuleInfo module_info = {GEGL_MODULE_ABI_VERSION};

extern "C" G_MODULE_EXPORT const GeglModuleInfo* gegl_module_query(GTypeModule*) {
  return &module_info;
}

// GIMP's own programs ("gimp-2.10", "gimp-console-2.10", "gimp-3.0", ...) register the real
// operations under these names; should this module ever be copied where GIMP loads plug-ins,
// it stays out of GIMP's way.
static bool inside_gimp() {
  const char* name = g_get_prgname();
  return name && std::strncmp(name, "gimp", 4) == 0 && (name[4] == '\0' || name[4] == '-');
}

extern "C" G_MODULE_EXPORT gboolean gegl_module_register(GTypeModule* module) {
  if (inside_gimp()) return TRUE;
  sx::host::register_enums(module);
  sx::host::register_layer_mode(module);
  sx::host::register_threshold_alpha(module);
  sx::host::register_desaturate(module);
  return TRUE;
}
