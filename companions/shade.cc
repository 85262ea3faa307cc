// Shade: lights a height field, the grey picture of an embossed relief.
//
// The height of a pixel is its luminance times its alpha. Its slope is the difference between
// the three pixels on either side (to the right minus to the left, below minus above, each side
// summed), times `depth`; the surface normal (-slope x, -slope y, 1) is lit by a distant light
// from `azimuth` (counter-clockwise from the right) at `elevation` above the image, and the
// pixel's grey is the cosine between the two, 0 where the light falls behind the slope. A flat
// face is therefore lit with the sine of the elevation. Outside the image the height is 0. The
// picture keeps the input's alpha.
//
// This is what GEGL's emboss draws in its emboss mode, to a few millionths, with the same
// property names, ranges and defaults, so that either can stand in for the other. It exists
// because GEGL 0.4.42's emboss runs on one thread: this one lets GEGL share every render out
// among its threads.
//
// Heights are summed in double precision: the largest floats a layer can hold would overflow
// in single precision and leave NaN where the input was finite.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum { PROP_0, PROP_AZIMUTH, PROP_ELEVATION, PROP_DEPTH };

struct ShadeOp {
  GeglOperationAreaFilter parent_instance;
  double azimuth;
  double elevation;
  int depth;
};
struct ShadeOpClass {
  GeglOperationAreaFilterClass parent_class;
};

// Rows worked through at a time: a band of input this high (plus one row above and below) is
// all a call holds in memory, however large the piece GEGL hands it.
constexpr int kBand = 64;

void set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  auto* self = reinterpret_cast<ShadeOp*>(object);
  switch (id) {
    case PROP_AZIMUTH: self->azimuth = g_value_get_double(value); break;
    case PROP_ELEVATION: self->elevation = g_value_get_double(value); break;
    case PROP_DEPTH: self->depth = g_value_get_int(value); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  auto* self = reinterpret_cast<ShadeOp*>(object);
  switch (id) {
    case PROP_AZIMUTH: g_value_set_double(value, self->azimuth); break;
    case PROP_ELEVATION: g_value_set_double(value, self->elevation); break;
    case PROP_DEPTH: g_value_set_int(value, self->depth); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void prepare(GeglOperation* op) {
  auto* area = GEGL_OPERATION_AREA_FILTER(op);
  area->left = area->right = area->top = area->bottom = 1;
  const Babl* space = sx::space_of_input(op);
  gegl_operation_set_format(op, "input", babl_format_with_space("RGBA float", space));
  gegl_operation_set_format(op, "output", babl_format_with_space("YA float", space));
}

// The picture reaches three pixels beyond the input, transparent there (the input's alpha is 0
// beyond it), as GEGL's emboss draws it: a stage after it that repeats the picture's border
// (a clamping blur) then sees the same border with either.
constexpr int kMargin = 3;

GeglRectangle bounding_box(GeglOperation* op) {
  const GeglRectangle* in = gegl_operation_source_get_bounding_box(op, "input");
  if (!in || in->width <= 0 || in->height <= 0) return GeglRectangle{};
  return sx::grown_by(*in, kMargin);
}

gboolean process(GeglOperation* op, GeglBuffer* input, GeglBuffer* output, const GeglRectangle* roi, gint) {
  if (!input || roi->width <= 0 || roi->height <= 0) return TRUE;
  const auto* self = reinterpret_cast<const ShadeOp*>(op);
  const Babl* in_format = gegl_operation_get_format(op, "input");
  const Babl* out_format = gegl_operation_get_format(op, "output");
  double wr = 0, wg = 0, wb = 0;
  babl_space_get_rgb_luminance(babl_format_get_space(in_format), &wr, &wg, &wb);

  const double azimuth = self->azimuth * G_PI / 180.0, elevation = self->elevation * G_PI / 180.0;
  // Image rows run downwards: a light from 90 degrees comes from the top.
  const double lx = std::cos(azimuth) * std::cos(elevation);
  const double ly = -std::sin(azimuth) * std::cos(elevation);
  const double lz = std::sin(elevation);
  const double depth = self->depth;

  const int width = roi->width, span = width + 2;
  std::vector<float> pixels(static_cast<size_t>(span) * (kBand + 2) * 4);
  std::vector<double> height(static_cast<size_t>(span) * (kBand + 2));
  std::vector<double> column(span);
  std::vector<float> shaded(static_cast<size_t>(width) * kBand * 2);

  for (int top = roi->y; top < roi->y + roi->height; top += kBand) {
    const int rows = std::min(kBand, roi->y + roi->height - top);
    const GeglRectangle read{roi->x - 1, top - 1, span, rows + 2};
    gegl_buffer_get(input, &read, 1.0, in_format, pixels.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    const size_t n = static_cast<size_t>(span) * (rows + 2);
    for (size_t i = 0; i < n; ++i) {
      const float* p = &pixels[i * 4];
      height[i] = (wr * p[0] + wg * p[1] + wb * p[2]) * p[3];
    }
    for (int row = 0; row < rows; ++row) {
      const double* above = &height[static_cast<size_t>(row) * span];
      const double* here = above + span;
      const double* below = here + span;
      for (int x = 0; x < span; ++x) column[x] = above[x] + here[x] + below[x];
      const float* alpha = &pixels[(static_cast<size_t>(row + 1) * span + 1) * 4 + 3];
      float* out = &shaded[static_cast<size_t>(row) * width * 2];
      for (int x = 0; x < width; ++x) {
        const double nx = -(column[x + 2] - column[x]) * depth;
        const double ny = -((below[x] + below[x + 1] + below[x + 2]) - (above[x] + above[x + 1] + above[x + 2])) * depth;
        const double lit = nx * lx + ny * ly + lz;
        double grey = lit > 0 ? lit / std::sqrt(nx * nx + ny * ny + 1.0) : 0.0;
        if (!(grey <= 1.0)) grey = grey > 1.0 ? 1.0 : 0.0;  // infinite heights give NaN
        out[x * 2] = static_cast<float>(grey);
        out[x * 2 + 1] = alpha[x * 4];
      }
    }
    const GeglRectangle write{roi->x, top, width, rows};
    gegl_buffer_set(output, &write, 0, out_format, shaded.data(), GEGL_AUTO_ROWSTRIDE);
  }
  return TRUE;
}

void class_init(gpointer klass, gpointer) {
  auto* object_class = G_OBJECT_CLASS(klass);
  object_class->set_property = set_property;
  object_class->get_property = get_property;
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT);
  GParamSpec* azimuth = gegl_param_spec_double("azimuth", "Azimuth", "Light angle (degrees)", 0.0, 360.0, 30.0, 0.0,
                                               360.0, 1.0, flags);
  gegl_param_spec_set_property_key(azimuth, "unit", "degree");
  gegl_param_spec_set_property_key(azimuth, "direction", "ccw");
  g_object_class_install_property(object_class, PROP_AZIMUTH, azimuth);
  GParamSpec* elevation = gegl_param_spec_double("elevation", "Elevation", "Elevation angle (degrees)", 0.0, 180.0,
                                                 45.0, 0.0, 180.0, 1.0, flags);
  gegl_param_spec_set_property_key(elevation, "unit", "degree");
  g_object_class_install_property(object_class, PROP_ELEVATION, elevation);
  g_object_class_install_property(
      object_class, PROP_DEPTH,
      gegl_param_spec_int("depth", "Depth", "How strongly slopes are shaded", 1, 100, 20, 1, 100, 1.0, flags));

  auto* operation_class = GEGL_OPERATION_CLASS(klass);
  operation_class->prepare = prepare;
  operation_class->get_bounding_box = bounding_box;
  operation_class->threaded = TRUE;
  reinterpret_cast<GeglOperationFilterClass*>(klass)->process = process;
  gegl_operation_class_set_keys(operation_class, "name", "sx:shade", "title", "Shade", "categories", "hidden",
                                "reference-hash", "sx-shade-lit-heights", "description",
                                "Lights the image as a relief whose height is its luminance: grey shading from a "
                                "distant light, the input's alpha kept.",
                                nullptr);
}

}  // namespace

SX_PLAIN_MODULE(ShadeOp, ShadeOpClass, GEGL_TYPE_OPERATION_AREA_FILTER, "GeglOpshade_cc", class_init)
