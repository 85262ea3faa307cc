// Glint: the coloured highlights of a lit relief, kept to a layer.
//
// The input is a shading (grey with alpha, as a softened sx:shade leaves it). Its grey is raised
// by levels from `low` to 1, its luminance, premultiplied by its alpha, becomes the alpha of the
// highlight; that alpha is multiplied by `opacity` (above 1 faint shine turns solid), held
// within 0 and 1 and rounded to 16 bits, and multiplied by the alpha of the layer on the aux
// pad. The highlight is painted in `color` (its alpha darkens it, as a colour laid over black
// does; its components are held within 0 and 1).
//
// This is Glaze's levels, luminance to alpha, colour overlay, opacity, 16-bit clamp and dst-in,
// done in one pass over the pixels instead of six. It rounds where the 16-bit clamp rounded:
// the filters after Glaze round to 8 bits and sharpen, and would magnify the difference.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"

#include <algorithm>
#include <cmath>

namespace {

enum { PROP_0, PROP_LOW, PROP_COLOR, PROP_OPACITY };

struct GlintOp {
  GeglOperationPointComposer parent_instance;
  double low;
  GeglColor* color;
  double opacity;
};
struct GlintOpClass {
  GeglOperationPointComposerClass parent_class;
};

GObjectClass* parent_class = nullptr;

// babl premultiplies a colour whose alpha is below this as if its alpha were this.
constexpr float kAlphaFloor = 1.0f / 65536.0f;

void set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  auto* self = reinterpret_cast<GlintOp*>(object);
  switch (id) {
    case PROP_LOW: self->low = g_value_get_double(value); break;
    case PROP_COLOR:
      if (self->color) g_object_unref(self->color);
      self->color = GEGL_COLOR(g_value_dup_object(value));
      break;
    case PROP_OPACITY: self->opacity = g_value_get_double(value); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  auto* self = reinterpret_cast<GlintOp*>(object);
  switch (id) {
    case PROP_LOW: g_value_set_double(value, self->low); break;
    case PROP_COLOR: g_value_set_object(value, self->color); break;
    case PROP_OPACITY: g_value_set_double(value, self->opacity); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void finalize(GObject* object) {
  auto* self = reinterpret_cast<GlintOp*>(object);
  g_clear_object(&self->color);
  parent_class->finalize(object);
}

void prepare(GeglOperation* op) {
  const Babl* source = gegl_operation_get_source_format(op, "input");
  const Babl* space = source ? babl_format_get_space(source) : nullptr;
  gegl_operation_set_format(op, "input", babl_format_with_space("YA float", space));
  gegl_operation_set_format(op, "aux", babl_format_with_space("RGBA float", space));
  gegl_operation_set_format(op, "output", babl_format_with_space("RGBA float", space));
}

// The highlight is drawn as far as the shading reaches; beyond the layer it is transparent.
GeglRectangle bounding_box(GeglOperation* op) {
  const GeglRectangle* in = gegl_operation_source_get_bounding_box(op, "input");
  return in ? *in : GeglRectangle{};
}

// Held within 0 and 1 (NaN as 0) and rounded to a 16-bit step, as the stages' 16-bit clamp did.
float step(float v) {
  v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  return std::floor(v * 65535.0f + 0.5f) / 65535.0f;
}

gboolean process(GeglOperation* op, void* in_buf, void* aux_buf, void* out_buf, glong n, const GeglRectangle*,
                 gint) {
  const auto* self = reinterpret_cast<const GlintOp*>(op);
  const auto* in = static_cast<const float*>(in_buf);
  const auto* aux = static_cast<const float*>(aux_buf);
  auto* out = static_cast<float*>(out_buf);
  if (!aux) {
    std::fill(out, out + n * 4, 0.0f);
    return TRUE;
  }
  float colour[4] = {0, 0, 0, 0};
  if (self->color) gegl_color_get_pixel(self->color, babl_format("RGBA float"), colour);
  // The colour laid over black, in 16-bit steps.
  float paint[3];
  for (int c = 0; c < 3; ++c) paint[c] = step(colour[c] * colour[3]);
  const float low = static_cast<float>(self->low), scale = static_cast<float>(1.0 / (1.0 - self->low));
  const float opacity = static_cast<float>(self->opacity);
  // The sums below run in the order GEGL's stages run them, so that the value rounds to the
  // same 16-bit step theirs does.
  for (glong i = 0; i < n; ++i, in += 2, aux += 4, out += 4) {
    const float lifted = (in[0] - low) * scale;
    const float premultiplied = lifted * std::max(in[1], kAlphaFloor);
    const float luminance = 0.2125f * premultiplied + 0.7154f * premultiplied + 0.0721f * premultiplied;
    out[0] = paint[0];
    out[1] = paint[1];
    out[2] = paint[2];
    out[3] = step(luminance * opacity) * aux[3];
  }
  return TRUE;
}

void class_init(gpointer klass, gpointer) {
  parent_class = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
  auto* object_class = G_OBJECT_CLASS(klass);
  object_class->set_property = set_property;
  object_class->get_property = get_property;
  object_class->finalize = finalize;
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT);
  g_object_class_install_property(object_class, PROP_LOW,
                                  gegl_param_spec_double("low", "Low", "The grey that becomes the faintest highlight",
                                                         0.0, 0.95, 0.0, 0.0, 0.95, 1.0, flags));
  g_object_class_install_property(
      object_class, PROP_COLOR,
      gegl_param_spec_color_from_string("color", "Color", "The color of the highlights", "#ffffff", flags));
  g_object_class_install_property(
      object_class, PROP_OPACITY,
      gegl_param_spec_double("opacity", "Opacity", "Opacity of the highlights; above 1 makes faint shine solid", 0.0,
                             5.0, 1.0, 0.0, 2.0, 1.0, flags));

  auto* operation_class = GEGL_OPERATION_CLASS(klass);
  operation_class->prepare = prepare;
  operation_class->get_bounding_box = bounding_box;
  reinterpret_cast<GeglOperationPointComposerClass*>(klass)->process = process;
  gegl_operation_class_set_keys(operation_class, "name", "sx:glint", "title", "Glint", "categories", "hidden",
                                "reference-hash", "sx-glint-coloured-highlights", "description",
                                "Turns a lit relief's grey into highlights of a color: the light above a level "
                                "becomes their opacity, kept within the alpha of the layer on the aux pad.",
                                nullptr);
}

}  // namespace

SX_PLAIN_MODULE(GlintOp, GlintOpClass, GEGL_TYPE_OPERATION_POINT_COMPOSER, "GeglOpglint_cc", class_init)
