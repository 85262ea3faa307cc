// Glint: the coloured highlights of a lit relief, kept to a layer.
//
// The input is a shading (grey with alpha, as sx:shade leaves it), first softened by `blur`, as
// GEGL's gaussian blur softens below a standard deviation of 1 (see kernel()). Its grey is raised
// by levels from `low` to 1, its luminance, premultiplied by its alpha, becomes the alpha of the
// highlight; that alpha is multiplied by `opacity` (above 1 faint shine turns solid), held
// within 0 and 1 and rounded to 16 bits, and multiplied by the alpha of the layer on the aux
// pad. The highlight is painted in `color` (its alpha darkens it, as a colour laid over black
// does; its components are held within 0 and 1).
//
// This is Glaze's softening, levels, luminance to alpha, colour overlay, opacity, 16-bit clamp
// and dst-in, done in one pass over the pixels instead of seven. It rounds where the 16-bit clamp rounded:
// the filters after Glaze round to 8 bits and sharpen, and would magnify the difference.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

enum { PROP_0, PROP_BLUR, PROP_LOW, PROP_COLOR, PROP_OPACITY };

struct GlintOp {
  GeglOperationComposer parent_instance;
  double blur;
  double low;
  GeglColor* color;
  double opacity;
};
struct GlintOpClass {
  GeglOperationComposerClass parent_class;
};

GObjectClass* parent_class = nullptr;

// babl premultiplies a colour whose alpha is below this as if its alpha were this.
constexpr float kAlphaFloor = 1.0f / 65536.0f;

void set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  auto* self = reinterpret_cast<GlintOp*>(object);
  switch (id) {
    case PROP_BLUR: self->blur = g_value_get_double(value); break;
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
    case PROP_BLUR: g_value_set_double(value, self->blur); break;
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
  const Babl* space = sx::space_of_input(op);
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

// Rows worked through at a time, as in our shading stage.
constexpr int kBand = 64;

// The softening: GEGL's gaussian blur below a standard deviation of 1 convolves with the
// gaussian sampled out to 3 standard deviations and normalised, in single precision, rows then
// columns, on premultiplied pixels, with nothing beyond the input's extent. This is that blur.
int radius_of(double blur) { return blur > 0 ? static_cast<int>(std::ceil(blur * 3)) : 0; }

std::vector<float> kernel(double blur) {
  const int radius = radius_of(blur);
  if (radius == 0) return {1.0f};
  // Weights in single precision, normalised in double, as GEGL's are to the last bit or so.
  const float sigma = static_cast<float>(blur);
  std::vector<float> weights(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i)
    sum += weights[i + radius] = std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma));
  for (float& w : weights) w = static_cast<float>(w / sum);
  return weights;
}

GeglRectangle required_for_output(GeglOperation* op, const gchar* pad, const GeglRectangle* roi) {
  if (std::string_view(pad) != "input") return *roi;
  return sx::grown_by(*roi, radius_of(reinterpret_cast<const GlintOp*>(op)->blur));
}

GeglRectangle invalidated_by_change(GeglOperation* op, const gchar* pad, const GeglRectangle* roi) {
  return required_for_output(op, pad, roi);
}

gboolean process(GeglOperation* op, GeglBuffer* input, GeglBuffer* aux, GeglBuffer* output, const GeglRectangle* roi,
                 gint) {
  if (roi->width <= 0 || roi->height <= 0) return TRUE;
  const auto* self = reinterpret_cast<const GlintOp*>(op);
  const Babl* in_format = gegl_operation_get_format(op, "input");
  const Babl* aux_format = gegl_operation_get_format(op, "aux");
  const Babl* out_format = gegl_operation_get_format(op, "output");
  float colour[4] = {0, 0, 0, 0};
  if (self->color) gegl_color_get_pixel(self->color, babl_format("RGBA float"), colour);
  // The colour laid over black, in 16-bit steps.
  float paint[3];
  for (int c = 0; c < 3; ++c) paint[c] = step(colour[c] * colour[3]);
  const float low = static_cast<float>(self->low), scale = static_cast<float>(1.0 / (1.0 - self->low));
  const float opacity = static_cast<float>(self->opacity);
  const std::vector<float> k = kernel(self->blur);
  const int r = static_cast<int>(k.size() / 2), taps = static_cast<int>(k.size());

  const int width = roi->width, span = width + 2 * r;
  std::vector<float> shading(static_cast<size_t>(span) * (kBand + 2 * r) * 2);
  std::vector<float> across(static_cast<size_t>(width) * (kBand + 2 * r) * 2);
  std::vector<float> layer(static_cast<size_t>(width) * kBand * 4);
  std::vector<float> shine(static_cast<size_t>(width) * kBand * 4);
  for (int top = roi->y; top < roi->y + roi->height; top += kBand) {
    const int rows = std::min(kBand, roi->y + roi->height - top), high = rows + 2 * r;
    const GeglRectangle read{roi->x - r, top - r, span, high};
    if (input)
      gegl_buffer_get(input, &read, 1.0, in_format, shading.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    else
      std::fill(shading.begin(), shading.end(), 0.0f);
    const GeglRectangle here{roi->x, top, width, rows};
    if (aux)
      gegl_buffer_get(aux, &here, 1.0, aux_format, layer.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    else
      std::fill(layer.begin(), layer.end(), 0.0f);
    if (r > 0) {
      // Premultiplied as babl premultiplies (a colour below its alpha floor keeps the floor).
      const size_t n = static_cast<size_t>(span) * high;
      for (size_t i = 0; i < n; ++i) shading[2 * i] *= std::max(shading[2 * i + 1], kAlphaFloor);
      for (int y = 0; y < high; ++y)
        for (int x = 0; x < width; ++x) {
          const float* p = &shading[(static_cast<size_t>(y) * span + x) * 2];
          float g = 0, a = 0;
          for (int i = 0; i < taps; ++i) {
            g += k[i] * p[2 * i];
            a += k[i] * p[2 * i + 1];
          }
          across[(static_cast<size_t>(y) * width + x) * 2] = g;
          across[(static_cast<size_t>(y) * width + x) * 2 + 1] = a;
        }
    }
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < width; ++x) {
        float grey, alpha;
        if (r > 0) {
          float g = 0, a = 0;
          for (int i = 0; i < taps; ++i) {
            const float* p = &across[(static_cast<size_t>(y + i) * width + x) * 2];
            g += k[i] * p[0];
            a += k[i] * p[1];
          }
          // Straight again, as babl takes the alpha out.
          grey = std::fabs(a) < kAlphaFloor ? g / kAlphaFloor : g * (1.0f / a);
          alpha = a;
        } else {
          grey = shading[(static_cast<size_t>(y) * span + x) * 2];
          alpha = shading[(static_cast<size_t>(y) * span + x) * 2 + 1];
        }
        // The sums below run in the order GEGL's stages run them, so that the value rounds to
        // the same 16-bit step theirs does.
        const float lifted = (grey - low) * scale;
        const float premultiplied = lifted * std::max(alpha, kAlphaFloor);
        const float luminance = 0.2125f * premultiplied + 0.7154f * premultiplied + 0.0721f * premultiplied;
        float* out = &shine[(static_cast<size_t>(y) * width + x) * 4];
        out[0] = paint[0];
        out[1] = paint[1];
        out[2] = paint[2];
        out[3] = step(luminance * opacity) * layer[(static_cast<size_t>(y) * width + x) * 4 + 3];
      }
    gegl_buffer_set(output, &here, 0, out_format, shine.data(), GEGL_AUTO_ROWSTRIDE);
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
  g_object_class_install_property(
      object_class, PROP_BLUR,
      gegl_param_spec_double("blur", "Blur",
                             "Softens the shading first: the standard deviation of a gaussian convolution out to 3 "
                             "of them (pixels)",
                             0.0, 1.0, 0.0, 0.0, 1.0, 1.0, flags));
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
  operation_class->get_required_for_output = required_for_output;
  operation_class->get_invalidated_by_change = invalidated_by_change;
  operation_class->threaded = TRUE;
  reinterpret_cast<GeglOperationComposerClass*>(klass)->process = process;
  gegl_operation_class_set_keys(operation_class, "name", "sx:glint", "title", "Glint", "categories", "hidden",
                                "reference-hash", "sx-glint-coloured-highlights", "description",
                                "Turns a lit relief's grey into highlights of a color: the light above a level "
                                "becomes their opacity, kept within the alpha of the layer on the aux pad.",
                                nullptr);
}

}  // namespace

SX_PLAIN_MODULE(GlintOp, GlintOpClass, GEGL_TYPE_OPERATION_COMPOSER, "GeglOpglint_cc", class_init)
