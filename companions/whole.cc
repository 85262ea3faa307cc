// Whole: hands its input on unchanged, always computed for the input's whole extent at once.
//
// GEGL's gegl:noise-reduction treats the edges of whatever piece of the image it is asked for
// as edges of the image: the same settings give other pixels when GEGL asks for the image in
// other pieces (another view, another thread count, another host's way of splitting a render).
// The frame puts this stage after every such operation, so that it is only ever asked for the
// whole image: its pixels no longer depend on how the work is split.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"

namespace {

struct WholeOp {
  GeglOperationFilter parent_instance;
};
struct WholeOpClass {
  GeglOperationFilterClass parent_class;
};

void prepare(GeglOperation* op) {
  const Babl* format = gegl_operation_get_source_format(op, "input");
  if (!format) format = babl_format("RGBA float");
  gegl_operation_set_format(op, "input", format);
  gegl_operation_set_format(op, "output", format);
}

GeglRectangle whole(GeglOperation* op) {
  const GeglRectangle* in = gegl_operation_source_get_bounding_box(op, "input");
  return in ? *in : GeglRectangle{};
}

GeglRectangle required_for_output(GeglOperation* op, const gchar*, const GeglRectangle*) { return whole(op); }
GeglRectangle cached_region(GeglOperation* op, const GeglRectangle*) { return whole(op); }

gboolean process(GeglOperation*, GeglBuffer* input, GeglBuffer* output, const GeglRectangle* result, gint) {
  gegl_buffer_copy(input, result, GEGL_ABYSS_NONE, output, result);
  return TRUE;
}

void class_init(gpointer klass, gpointer) {
  auto* operation_class = GEGL_OPERATION_CLASS(klass);
  operation_class->prepare = prepare;
  operation_class->get_required_for_output = required_for_output;
  operation_class->get_cached_region = cached_region;
  operation_class->threaded = FALSE;
  reinterpret_cast<GeglOperationFilterClass*>(klass)->process = process;
  gegl_operation_class_set_keys(operation_class, "name", "sx:whole", "title", "Whole", "categories", "hidden",
                                "reference-hash", "sx-whole-extent", "description",
                                "Hands the image on unchanged, always computed whole: what comes before it gives "
                                "the same pixels however a render is split.",
                                nullptr);
}

}  // namespace

SX_PLAIN_MODULE(WholeOp, WholeOpClass, GEGL_TYPE_OPERATION_FILTER, "GeglOpwhole_cc", class_init)
