// Finite: passes an image on with every value finite and within ±1e6, and its alpha within 0
// and 1: NaN becomes 0, larger magnitudes (infinities among them) are clamped. Every value an
// image of any depth can hold in earnest passes bit for bit.
//
// The frame puts this stage in front of every filter's own graph and in front of every
// high-precision median: GEGL 0.4.42's gegl:median-blur writes past its buffer on a
// neighbourhood of NaN, and a layer of absurd values (3e38, say) would otherwise overflow to
// infinities on the way and come out as NaN. Integer pixels are always finite, so they pass
// through untouched, without a copy.
//
// It is a point operation, not a meta-operation: the one stage of the suite that touches pixels
// itself, because no GEGL operation turns NaN into a number.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"

#include <cmath>

namespace {

constexpr float kLimit = 1e6f;

struct FiniteOp {
  GeglOperationPointFilter parent_instance;
};
struct FiniteOpClass {
  GeglOperationPointFilterClass parent_class;
};

GeglOperationClass* parent_class = nullptr;

// Straight-alpha float data is cleaned in its own format; premultiplied, half and double data
// as straight float.
bool cleanable(const Babl* format) {
  return format && babl_format_get_type(format, 0) == babl_type("float") &&
         !(babl_get_model_flags(babl_format_get_model(format)) & BABL_MODEL_FLAG_ASSOCIATED);
}

void prepare(GeglOperation* op) {
  const Babl* source = gegl_operation_get_source_format(op, "input");
  const Babl* format = cleanable(source)
                           ? source
                           : babl_format_with_space("RGBA float", sx::space_of_input(op));
  gegl_operation_set_format(op, "input", format);
  gegl_operation_set_format(op, "output", format);
}

float within(float v, float lo, float hi) { return std::isnan(v) ? 0.0f : v > hi ? hi : v < lo ? lo : v; }

gboolean clean(GeglOperation* op, void* in_buf, void* out_buf, glong n, const GeglRectangle*, gint) {
  const Babl* format = gegl_operation_get_format(op, "output");
  const int components = babl_format_get_n_components(format);
  // Alpha beyond 1 is no coverage at all; composited, it multiplies the values under it.
  const int alpha = babl_format_has_alpha(format) ? components - 1 : -1;
  const float* in = static_cast<const float*>(in_buf);
  float* out = static_cast<float*>(out_buf);
  for (glong p = 0; p < n; ++p, in += components, out += components)
    for (int c = 0; c < components; ++c) out[c] = c == alpha ? within(in[c], 0, 1) : within(in[c], -kLimit, kLimit);
  return TRUE;
}

// Integer data cannot hold a non-finite value: it is handed on as it is.
gboolean process(GeglOperation* op, GeglOperationContext* context, const gchar* output_pad,
                 const GeglRectangle* roi, gint level) {
  const Babl* source = gegl_operation_get_source_format(op, "input");
  const Babl* type = source ? babl_format_get_type(source, 0) : nullptr;
  if (source && type != babl_type("float") && type != babl_type("half") && type != babl_type("double")) {
    GObject* input = gegl_operation_context_get_object(context, "input");
    if (input) gegl_operation_context_take_object(context, "output", g_object_ref(input));
    return TRUE;
  }
  return parent_class->process(op, context, output_pad, roi, level);
}

void class_init(gpointer klass, gpointer) {
  parent_class = GEGL_OPERATION_CLASS(g_type_class_peek_parent(klass));
  auto* operation_class = GEGL_OPERATION_CLASS(klass);
  operation_class->prepare = prepare;
  operation_class->process = process;
  reinterpret_cast<GeglOperationPointFilterClass*>(klass)->process = clean;
  gegl_operation_class_set_keys(operation_class, "name", "sx:finite", "title", "Finite", "categories", "hidden",
                                "reference-hash", "sx-finite-values", "description",
                                "Passes the image on with NaN made 0 and every value clamped to plus or minus a "
                                "million, so that no later stage meets a value it cannot handle.",
                                nullptr);
}

}  // namespace

SX_PLAIN_MODULE(FiniteOp, FiniteOpClass, GEGL_TYPE_OPERATION_POINT_FILTER, "GeglOpfinite_cc", class_init)
