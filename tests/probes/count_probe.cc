// A point operation for tests: passes its input on and counts the pixels it processes, so a
// test can tell whether GEGL computed a branch at all. Its "processed" property reads the count
// of all instances since it was last set to 0.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"

#include <atomic>
#include <cstring>

namespace {

std::atomic<long> processed{0};

struct CountOp {
  GeglOperationPointFilter parent_instance;
};
struct CountOpClass {
  GeglOperationPointFilterClass parent_class;
};

void prepare(GeglOperation* op) {
  gegl_operation_set_format(op, "input", babl_format("RGBA float"));
  gegl_operation_set_format(op, "output", babl_format("RGBA float"));
}

gboolean count(GeglOperation*, void* in, void* out, glong n, const GeglRectangle*, gint) {
  std::memcpy(out, in, static_cast<size_t>(n) * 4 * sizeof(float));
  processed += n;
  return TRUE;
}

void set_property(GObject*, guint, const GValue* value, GParamSpec*) { processed = g_value_get_int(value); }
void get_property(GObject*, guint, GValue* value, GParamSpec*) { g_value_set_int(value, static_cast<int>(processed)); }

void class_init(gpointer klass, gpointer) {
  auto* object_class = G_OBJECT_CLASS(klass);
  object_class->set_property = set_property;
  object_class->get_property = get_property;
  g_object_class_install_property(object_class, 1,
                                  g_param_spec_int("processed", "Processed", "Pixels processed so far", 0,
                                                   G_MAXINT, 0, G_PARAM_READWRITE));
  GEGL_OPERATION_CLASS(klass)->prepare = prepare;
  reinterpret_cast<GeglOperationPointFilterClass*>(klass)->process = count;
  gegl_operation_class_set_keys(GEGL_OPERATION_CLASS(klass), "name", "sx:count-probe", "categories", "hidden",
                                "description", "Counts the pixels it passes on.", nullptr);
}

}  // namespace

SX_PLAIN_MODULE(CountOp, CountOpClass, GEGL_TYPE_OPERATION_POINT_FILTER, "GeglOpcount_probe_cc", class_init)
