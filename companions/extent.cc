// Extent: a transparent image exactly as large as its input, made without computing the input.
//
// A switched-off effect leaves the chain through a gegl:dst, which hands on its input and
// drops its aux; but GEGL computes whatever feeds that aux in full, and the aux still widens
// the result's extent. The frame feeds such an aux through this stage: the extent stays what
// it was, and nothing of the effect is computed while it is off.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"

namespace {

struct ExtentOp {
  GeglOperationFilter parent_instance;
};
struct ExtentOpClass {
  GeglOperationFilterClass parent_class;
};

void prepare(GeglOperation* op) {
  gegl_operation_set_format(op, "input", babl_format("RGBA float"));
  gegl_operation_set_format(op, "output", babl_format("RGBA float"));
}

GeglRectangle required_for_output(GeglOperation*, const gchar*, const GeglRectangle*) { return GeglRectangle{}; }

// Nothing to draw: the output buffer is left transparent.
gboolean process(GeglOperation*, GeglBuffer*, GeglBuffer*, const GeglRectangle*, gint) { return TRUE; }

void class_init(gpointer klass, gpointer) {
  auto* operation_class = GEGL_OPERATION_CLASS(klass);
  operation_class->prepare = prepare;
  operation_class->get_required_for_output = required_for_output;
  reinterpret_cast<GeglOperationFilterClass*>(klass)->process = process;
  gegl_operation_class_set_keys(operation_class, "name", "sx:extent", "title", "Extent", "categories", "hidden",
                                "reference-hash", "sx-extent-only", "description",
                                "A transparent image as large as the input, made without computing the input: "
                                "what a switched-off effect still contributes.",
                                nullptr);
}

}  // namespace

SX_PLAIN_MODULE(ExtentOp, ExtentOpClass, GEGL_TYPE_OPERATION_FILTER, "GeglOpextent_cc", class_init)
