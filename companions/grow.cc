// Grow: the largest value around each pixel of a grey mask, in a square, round or diamond
// neighbourhood of `radius` pixels. A picture in colour is read as its grey: it grows masks.
// With `alpha` set it grows a picture's alpha instead and leaves its colour black.
//
// This draws exactly what GEGL's median draws on a grey input ("Y" or "Y'", in any space; the
// contour's silhouette is one) with its percentile and alpha percentile at 100, abyss policy
// none and without high precision: bit for bit, over the same extent, under the same property
// names, so that either can stand in for the other. That median (GEGL 0.4.42 and 0.4.62 alike)
// works on perceptual grey ("Y' float"), rounds it to 8 bits, k = (int) (v * 255 + 0.5) in
// single precision after clipping to 0..1 (NaN to 0), and writes k / 255; beyond the input
// lies 0. Its neighbourhoods hold every pixel within `radius` in both directions (square),
// within dx² + dy² <= radius² + radius (circle: the disc of radius radius + 0.5) or within
// |dx| + |dy| <= radius (diamond).
//
// On a picture with alpha that median grows the alpha in the same way, unmoved by the colour and
// by premultiplication: in "R'G'B'A float" ("Y'A float" for grey), each alpha clipped, rounded
// and written as above. With `alpha` set this stage works in the median's format and writes that
// alpha bit for bit over the same extent, for a stage that reads only the alpha after it (a
// gegl:src-in painting a colour in it, which also takes its own format from this one). Colour is
// not grown: it is written as 0. A picture without alpha stays opaque over the grown extent.
//
// Rounding commutes with taking the largest value, so each pixel is rounded once, to a byte, and
// the largest bytes are found whole rows at a time: for the square along each row and then down
// each column; for the circle and the diamond row by row of the shape, the largest value of each
// row's span from two overlapping power-of-two windows. Where the median keeps a histogram per
// pixel, this costs O(log radius) byte comparisons per pixel for the square and O(radius) for
// the others, sixteen or more to an instruction.
#include <gegl.h>
#include <gegl-plugin.h>

#include "frame/plain_module.h"
#include "frame/properties.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

enum { PROP_0, PROP_RADIUS, PROP_NEIGHBORHOOD, PROP_ALPHA };
enum Shape { kSquare = 0, kCircle = 1, kDiamond = 2 };

const sx::EnumType neighborhood_type{"SxGrowNeighborhood",
                                     {{kSquare, "square", N_("Square")},
                                      {kCircle, "circle", N_("Circle")},
                                      {kDiamond, "diamond", N_("Diamond")}}};

constexpr int kMaxRadius = 400;

struct GrowOp {
  GeglOperationAreaFilter parent_instance;
  int radius;
  int neighborhood;
  gboolean alpha;
};
struct GrowOpClass {
  GeglOperationAreaFilterClass parent_class;
};

// Rows read at a time, and output columns worked through at a time: a call holds only a few
// rows of input and a band of output in memory, however large the piece GEGL hands it.
constexpr int kBand = 64;
constexpr int kStrip = 2048;

void set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  auto* self = reinterpret_cast<GrowOp*>(object);
  switch (id) {
    case PROP_RADIUS: self->radius = g_value_get_int(value); break;
    case PROP_NEIGHBORHOOD: self->neighborhood = g_value_get_enum(value); break;
    case PROP_ALPHA: self->alpha = g_value_get_boolean(value); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

void get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  auto* self = reinterpret_cast<GrowOp*>(object);
  switch (id) {
    case PROP_RADIUS: g_value_set_int(value, self->radius); break;
    case PROP_NEIGHBORHOOD: g_value_set_enum(value, self->neighborhood); break;
    case PROP_ALPHA: g_value_set_boolean(value, self->alpha); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
  }
}

int radius_of(const GrowOp* self) { return std::clamp(self->radius, 0, kMaxRadius); }

// The median's own format for the picture: perceptual grey or RGB, with alpha where it has one.
const char* median_format_of(const Babl* source) {
  const bool grey = source && (babl_get_model_flags(babl_format_get_model(source)) & BABL_MODEL_FLAG_GRAY);
  const bool alpha = source && babl_format_has_alpha(source);
  return grey ? (alpha ? "Y'A float" : "Y' float") : (alpha ? "R'G'B'A float" : "R'G'B' float");
}

void prepare(GeglOperation* op) {
  auto* area = GEGL_OPERATION_AREA_FILTER(op);
  const auto* self = reinterpret_cast<GrowOp*>(op);
  area->left = area->right = area->top = area->bottom = radius_of(self);
  const char* name = self->alpha ? median_format_of(gegl_operation_get_source_format(op, "input")) : "Y' float";
  const Babl* format = babl_format_with_space(name, sx::space_of_input(op));
  gegl_operation_set_format(op, "input", format);
  gegl_operation_set_format(op, "output", format);
}

GeglRectangle bounding_box(GeglOperation* op) {
  const GeglRectangle* in = gegl_operation_source_get_bounding_box(op, "input");
  if (!in || in->width <= 0 || in->height <= 0) return GeglRectangle{};
  return sx::grown_by(*in, radius_of(reinterpret_cast<GrowOp*>(op)));
}

// The median's 8-bit value of a perceptual grey.
inline uint8_t level(float v) {
  if (!(v > 0.0f)) return 0;  // NaN too
  if (v >= 1.0f) return 255;
  return static_cast<uint8_t>(static_cast<int>(v * 255.0f + 0.5f));
}

int log2_floor(int n) {
  int j = 0;
  while ((2 << j) <= n) ++j;
  return j;
}

// Half the width of the shape's row `d` rows from its centre.
int half_width(int shape, int r, int d) {
  if (shape == kSquare) return r;
  if (shape == kDiamond) return r - d;
  const int64_t reach = int64_t{r} * r + r - int64_t{d} * d;
  int w = static_cast<int>(std::sqrt(static_cast<double>(reach)));
  while (int64_t{w + 1} * (w + 1) <= reach) ++w;
  while (int64_t{w} * w > reach) --w;
  return w;
}

// to[i] = the largest of from[i] and ahead[i], for i < n.
inline void widen(uint8_t* __restrict to, const uint8_t* __restrict from, const uint8_t* __restrict ahead, int n) {
  for (int i = 0; i < n; ++i) to[i] = std::max(from[i], ahead[i]);
}

// into[i] = the largest of into[i] and ahead[i], for i < n.
inline void lift(uint8_t* __restrict into, const uint8_t* __restrict ahead, int n) {
  for (int i = 0; i < n; ++i) into[i] = std::max(into[i], ahead[i]);
}

// into[i] = the largest of into[i], a[i] and b[i], for i < n.
inline void gather(uint8_t* __restrict into, const uint8_t* __restrict a, const uint8_t* __restrict b, int n) {
  for (int i = 0; i < n; ++i) into[i] = std::max(into[i], std::max(a[i], b[i]));
}

// Where the grown value sits in a pixel of the stage's format.
struct Layout {
  int channels;  // floats per pixel
  int at;        // the grown one (grey or alpha)
};

struct Work {
  std::vector<float> read;     // input rows as read
  std::vector<uint8_t> table;  // one input row: level j holds, from each pixel, the largest of the 2^j from there
  std::vector<uint8_t> rows;   // square: the largest value along each input row, `width` per row
  std::vector<uint8_t> grown;  // output rows
  std::vector<float> out;
};

// The rows [top, top + rows) of the strip of `width` columns from x0.
void grow_band(const GrowOp* self, GeglBuffer* input, GeglBuffer* output, const Babl* format, Layout layout, int x0,
               int width, int top, int rows, Work& w) {
  const int r = radius_of(self), shape = self->neighborhood;
  const bool square = shape != kCircle && shape != kDiamond;
  const int span = width + 2 * r, in_rows = rows + 2 * r;
  const int size = 2 * r + 1, top_level = log2_floor(size), window = 1 << top_level;
  w.table.resize(static_cast<size_t>(span) * (top_level + 1));
  w.grown.assign(static_cast<size_t>(width) * rows, 0);
  if (square) w.rows.resize(static_cast<size_t>(width) * in_rows);

  // Each row of the shape, from its top: the table level and the two windows covering its span.
  struct Part {
    size_t first, second;
  };
  std::vector<Part> parts;
  if (!square)
    for (int dy = -r; dy <= r; ++dy) {
      const int half = half_width(shape, r, std::abs(dy)), length = 2 * half + 1, j = log2_floor(length);
      const size_t first = static_cast<size_t>(j) * span + (r - half);
      parts.push_back({first, first + (length - (1 << j))});
    }

  for (int chunk = 0; chunk < in_rows; chunk += kBand) {
    const int n = std::min(kBand, in_rows - chunk);
    w.read.resize(static_cast<size_t>(span) * n * layout.channels);
    const GeglRectangle rect{x0 - r, top - r + chunk, span, n};
    gegl_buffer_get(input, &rect, 1.0, format, w.read.data(), GEGL_AUTO_ROWSTRIDE, GEGL_ABYSS_NONE);
    for (int k = 0; k < n; ++k) {
      const int i = chunk + k;
      uint8_t* table = w.table.data();
      const float* from = &w.read[static_cast<size_t>(k) * span * layout.channels + layout.at];
      for (int x = 0; x < span; ++x) table[x] = level(from[static_cast<size_t>(x) * layout.channels]);
      for (int j = 0, valid = span; j < top_level; ++j) {
        valid -= 1 << j;
        const uint8_t* below = table + static_cast<size_t>(j) * span;
        widen(table + static_cast<size_t>(j + 1) * span, below, below + (1 << j), valid);
      }
      if (square) {
        const uint8_t* top_row = table + static_cast<size_t>(top_level) * span;
        widen(&w.rows[static_cast<size_t>(i) * width], top_row, top_row + (size - window), width);
        continue;
      }
      // This input row reaches the output rows it lies within the shape's reach of.
      for (int y = std::max(0, i - 2 * r); y <= std::min(rows - 1, i); ++y) {
        const Part& p = parts[i - y];
        gather(&w.grown[static_cast<size_t>(y) * width], table + p.first, table + p.second, width);
      }
    }
  }

  if (square) {
    // Down the columns, by windows of rows doubling in height.
    for (int j = 0, valid = in_rows; j < top_level; ++j) {
      const int step = 1 << j;
      valid -= step;
      for (int y = 0; y < valid; ++y) {
        uint8_t* row = &w.rows[static_cast<size_t>(y) * width];
        lift(row, row + static_cast<size_t>(step) * width, width);
      }
    }
    for (int y = 0; y < rows; ++y)
      widen(&w.grown[static_cast<size_t>(y) * width], &w.rows[static_cast<size_t>(y) * width],
            &w.rows[static_cast<size_t>(y + size - window) * width], width);
  }

  static const auto values = [] {
    std::vector<float> v(256);
    for (int k = 0; k < 256; ++k) v[k] = k / 255.0f;
    return v;
  }();
  w.out.assign(w.grown.size() * layout.channels, 0.0f);
  for (size_t i = 0; i < w.grown.size(); ++i) w.out[i * layout.channels + layout.at] = values[w.grown[i]];
  const GeglRectangle rect{x0, top, width, rows};
  gegl_buffer_set(output, &rect, 0, format, w.out.data(), GEGL_AUTO_ROWSTRIDE);
}

gboolean process(GeglOperation* op, GeglBuffer* input, GeglBuffer* output, const GeglRectangle* roi, gint) {
  if (!input || roi->width <= 0 || roi->height <= 0) return TRUE;
  const auto* self = reinterpret_cast<const GrowOp*>(op);
  const Babl* format = gegl_operation_get_format(op, "output");
  const int channels = babl_format_get_n_components(format);
  if (self->alpha && !babl_format_has_alpha(format)) {
    // Nothing to grow: opaque over the whole extent, as the median leaves it.
    const std::vector<float> black(static_cast<size_t>(roi->width) * channels, 0.0f);
    for (gint64 y = roi->y; y < gint64{roi->y} + roi->height; ++y) {
      const GeglRectangle row{roi->x, static_cast<int>(y), roi->width, 1};
      gegl_buffer_set(output, &row, 0, format, black.data(), GEGL_AUTO_ROWSTRIDE);
    }
    return TRUE;
  }
  const Layout layout{channels, channels - 1};  // grey alone, or alpha last
  // Bands at least as high as the neighbourhood: no input row is read more than twice.
  const int band = std::max(kBand, 2 * radius_of(self));
  Work work;
  for (gint64 x0 = roi->x; x0 < gint64{roi->x} + roi->width; x0 += kStrip) {
    const int width = static_cast<int>(std::min<gint64>(kStrip, gint64{roi->x} + roi->width - x0));
    for (gint64 top = roi->y; top < gint64{roi->y} + roi->height; top += band) {
      const int rows = static_cast<int>(std::min<gint64>(band, gint64{roi->y} + roi->height - top));
      grow_band(self, input, output, format, layout, static_cast<int>(x0), width, static_cast<int>(top), rows, work);
    }
  }
  return TRUE;
}

void class_init(gpointer klass, gpointer) {
  auto* object_class = G_OBJECT_CLASS(klass);
  object_class->set_property = set_property;
  object_class->get_property = get_property;
  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT);
  g_object_class_install_property(
      object_class, PROP_NEIGHBORHOOD,
      gegl_param_spec_enum("neighborhood", "Neighborhood", "The shape of the neighbourhood",
                           neighborhood_type.type(), kCircle, flags));
  GParamSpec* radius = gegl_param_spec_int("radius", "Radius", "How far the mask grows, in pixels", 0, kMaxRadius,
                                           3, 0, 100, 1.5, flags);
  gegl_param_spec_set_property_key(radius, "unit", "pixel-distance");
  g_object_class_install_property(object_class, PROP_RADIUS, radius);
  g_object_class_install_property(
      object_class, PROP_ALPHA,
      g_param_spec_boolean("alpha", "Alpha", "Grow the picture's alpha instead of its grey; the colour turns black",
                           FALSE, flags));

  auto* operation_class = GEGL_OPERATION_CLASS(klass);
  operation_class->prepare = prepare;
  operation_class->get_bounding_box = bounding_box;
  operation_class->threaded = TRUE;
  reinterpret_cast<GeglOperationFilterClass*>(klass)->process = process;
  gegl_operation_class_set_keys(operation_class, "name", "sx:grow", "title", "Grow", "categories", "hidden",
                                "reference-hash", "sx-grow-largest-around", "description",
                                "Grows a grey mask, or with alpha set a picture's alpha: each pixel takes the "
                                "largest value within the radius, in a square, round or diamond neighbourhood, "
                                "rounded to 8 bits.",
                                nullptr);
}

}  // namespace

SX_PLAIN_MODULE(GrowOp, GrowOpClass, GEGL_TYPE_OPERATION_AREA_FILTER, "GeglOpgrow_cc", class_init)
