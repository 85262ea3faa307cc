// Silhouette: a layer's shape, white, with the layer's alpha.
//
// What a white colour overlay draws, in two channels instead of four: a grey-with-alpha picture
// whose grey is white wherever the layer has alpha. A blur after it (the retraction of Glaze's
// shine) then blurs two channels where a white layer would cost it four, and gives the same
// values: the picture is handed on premultiplied, as babl premultiplies white, which keeps white
// at its alpha floor where the alpha is below it.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"

#include <cmath>

namespace {

struct SilhouetteOp {
  GeglOperationPointFilter parent_instance;
};
struct SilhouetteOpClass {
  GeglOperationPointFilterClass parent_class;
};

constexpr float kAlphaFloor = 1.0f / 65536.0f;

void prepare(GeglOperation* op) {
  const Babl* space = sx::space_of_input(op);
  gegl_operation_set_format(op, "input", babl_format_with_space("RGBA float", space));
  gegl_operation_set_format(op, "output", babl_format_with_space("YaA float", space));
}

gboolean process(GeglOperation*, void* in_buf, void* out_buf, glong n, const GeglRectangle*, gint) {
  const auto* in = static_cast<const float*>(in_buf);
  auto* out = static_cast<float*>(out_buf);
  for (glong i = 0; i < n; ++i, in += 4, out += 2) {
    const float alpha = in[3];
    out[0] = std::fabs(alpha) < kAlphaFloor ? kAlphaFloor : alpha;
    out[1] = alpha;
  }
  return TRUE;
}

void class_init(gpointer klass, gpointer) {
  auto* operation_class = GEGL_OPERATION_CLASS(klass);
  operation_class->prepare = prepare;
  reinterpret_cast<GeglOperationPointFilterClass*>(klass)->process = process;
  gegl_operation_class_set_keys(operation_class, "name", "sx:silhouette", "title", "Silhouette", "categories",
                                "hidden", "reference-hash", "sx-silhouette-white-shape", "description",
                                "The layer's shape in white, with its alpha, as grey with alpha.", nullptr);
}

}  // namespace

SX_PLAIN_MODULE(SilhouetteOp, SilhouetteOpClass, GEGL_TYPE_OPERATION_POINT_FILTER, "GeglOpsilhouette_cc",
                class_init)
