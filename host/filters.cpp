// gimp:threshold-alpha and gimp:desaturate, as GIMP 2.10 defines them.
#include <algorithm>

#include "host.h"

namespace sx::host {
namespace {

// The pads have no format of their own until prepare sets one, so the space is taken from whatever
// feeds the input. With nothing connected the result is null, which babl_format_with_space reads
// as sRGB.
const Babl* input_space(GeglOperation* op) {
  const Babl* source = gegl_operation_get_source_format(op, "input");
  return source ? babl_format_get_space(source) : nullptr;
}

// ---------------------------------------------------------------- threshold-alpha

struct ThresholdAlphaOp {
  // The parent has to stay the first member: the callbacks cast GObject and GeglOperation pointers
  // straight to this struct, which works only while both start at the same address.
  GeglOperationPointFilter parent_instance;
  double value;
};
struct ThresholdAlphaOpClass {
  GeglOperationPointFilterClass parent_class;
};

// GObject reserves property id 0, so the first entry only takes up that number and the real
// property gets 1.
enum { PROP_T0, PROP_VALUE };

// Both pads get the same format, so the process function can copy colour unchanged. Alpha is not
// multiplied into colour here; in a premultiplied format, changing alpha alone would change the
// colour it stands for. The process function also relies on four floats per pixel.
void threshold_prepare(GeglOperation* op) {
  const Babl* format = babl_format_with_space("RGBA float", input_space(op));
  gegl_operation_set_format(op, "input", format);
  gegl_operation_set_format(op, "output", format);
}

// Colour is kept; alpha becomes 1 strictly above the threshold and 0 otherwise.
gboolean threshold_process(GeglOperation* op, void* in_buf, void* out_buf, glong n,
                           const GeglRectangle*, gint) {
  // Narrowing the threshold first makes the comparison float against float. An alpha of 0.1 stored
  // as float then equals a threshold of 0.1 and becomes 0; against the double it would count as
  // slightly larger and become 1.
  const float value = static_cast<float>(reinterpret_cast<ThresholdAlphaOp*>(op)->value);
  const float* in = static_cast<const float*>(in_buf);
  float* out = static_cast<float*>(out_buf);
  for (glong i = 0; i < n; i++, in += 4, out += 4) {
    out[0] = in[0]; out[1] = in[1]; out[2] = in[2];
    // At a threshold of 0 every positive alpha becomes 1 and zero stays 0; at 1 nothing within the
    // normal range passes. A NaN alpha fails the comparison and gives 0.
    out[3] = in[3] > value ? 1.0f : 0.0f;
  }
  return TRUE;
}

void threshold_set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  // GObject has already clamped the number to the range of the property's declaration, so it is
  // stored without another check.
  if (id == PROP_VALUE) reinterpret_cast<ThresholdAlphaOp*>(object)->value = g_value_get_double(value);
  else G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void threshold_get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  if (id == PROP_VALUE) g_value_set_double(value, reinterpret_cast<ThresholdAlphaOp*>(object)->value);
  else G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void threshold_class_init(gpointer klass, gpointer) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  GeglOperationClass* operation_class = GEGL_OPERATION_CLASS(klass);
  // The accessors must be in place before the property is installed, because GObject refuses a
  // readable or writable property on a class that lacks them.
  object_class->set_property = threshold_set_property;
  object_class->get_property = threshold_get_property;
  operation_class->prepare = threshold_prepare;
  reinterpret_cast<GeglOperationPointFilterClass*>(klass)->process = threshold_process;
  // As a construct property, the default is written through threshold_set_property while each
  // object is being created, even if the caller names no value.
  g_object_class_install_property(
      object_class, PROP_VALUE,
      g_param_spec_double("value", "Value", "Alpha threshold", 0.0, 1.0, 0.5,
                          static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT |
                                                   G_PARAM_STATIC_STRINGS)));
  // Graphs find the operation by the name key, not by its GType name. The list is read in pairs up
  // to the closing null.
  gegl_operation_class_set_keys(operation_class,
                                "name", "gimp:threshold-alpha",
                                "title", "Threshold Alpha",
                                "categories", "color",
                                "description", "Makes alpha fully opaque above the threshold "
                                               "and fully transparent elsewhere",
                                nullptr);
}

// Runs before the construct property is applied, so the value is defined from the start; keep it
// equal to the declared default.
void threshold_instance_init(GTypeInstance* instance, gpointer) {
  reinterpret_cast<ThresholdAlphaOp*>(instance)->value = 0.5;
}

// ---------------------------------------------------------------- desaturate

struct DesaturateOp {
  GeglOperationPointFilter parent_instance;
  int mode;
  // Written at creation and in prepare, and only read while pixels are processed.
  float weights[3];  // luminance weights of the input's space, set in prepare
};
struct DesaturateOpClass {
  GeglOperationPointFilterClass parent_class;
};

enum { PROP_D0, PROP_MODE };

// The mode picks the working format, so prepare and process have to see the same mode: the
// weighted sum gives luminance or luma purely according to the format set here.
void desaturate_prepare(GeglOperation* op) {
  auto* self = reinterpret_cast<DesaturateOp*>(op);
  const Babl* space = input_space(op);
  // Luminance is measured on linear light; every other mode on the perceptual values.
  const char* name = self->mode == kDesatLuminance ? "RGBA float" : "R'G'B'A float";
  const Babl* format = babl_format_with_space(name, space);
  gegl_operation_set_format(op, "input", format);
  gegl_operation_set_format(op, "output", format);
  double r = 0.2224879, g = 0.7169038, b = 0.0606083;
  // babl overwrites the three starting numbers with the weights of the actual space. A null space
  // is replaced by sRGB, the one the format above falls back to, so weights and pixels agree.
  babl_space_get_rgb_luminance(space ? space : babl_space("sRGB"), &r, &g, &b);
  self->weights[0] = static_cast<float>(r);
  self->weights[1] = static_cast<float>(g);
  self->weights[2] = static_cast<float>(b);
}

// The grey formula is a template parameter, so each mode gets its own loop and the choice is made
// once per call rather than once per pixel.
template <class Grey>
void desaturate_rows(const float* in, float* out, glong n, Grey grey) {
  for (glong i = 0; i < n; i++, in += 4, out += 4) {
    // The grey is computed before anything is written, so the result holds even when input and
    // output are the same buffer.
    float g = grey(in);
    out[0] = out[1] = out[2] = g;
    out[3] = in[3];
  }
}

gboolean desaturate_process(GeglOperation* op, void* in_buf, void* out_buf, glong n,
                            const GeglRectangle*, gint) {
  const auto* self = reinterpret_cast<DesaturateOp*>(op);
  const float* in = static_cast<const float*>(in_buf);
  float* out = static_cast<float*>(out_buf);
  const float wr = self->weights[0], wg = self->weights[1], wb = self->weights[2];
  // For the perceptual pixel (0.8, 0.4, 0.2), lightness gives (0.8 + 0.2) / 2 = 0.5, average 1.4 /
  // 3 = 0.467 and value 0.8, while luma with sRGB weights gives about 0.477.
  switch (self->mode) {
    case kLightness:
      desaturate_rows(in, out, n, [](const float* p) {
        return (std::max({p[0], p[1], p[2]}) + std::min({p[0], p[1], p[2]})) * 0.5f;
      });
      break;
    case kAverage:
      desaturate_rows(in, out, n, [](const float* p) { return (p[0] + p[1] + p[2]) / 3.0f; });
      break;
    case kValue:
      desaturate_rows(in, out, n, [](const float* p) { return std::max({p[0], p[1], p[2]}); });
      break;
    default:  // luma and luminance differ only in the working format
      // Pure red in sRGB gives about 0.222 both ways, but for luma that is a perceptual value,
      // while for luminance it is linear light, about 0.51 once encoded. The weights add up to 1,
      // so greys keep their value.
      desaturate_rows(in, out, n, [=](const float* p) { return wr * p[0] + wg * p[1] + wb * p[2]; });
      break;
  }
  return TRUE;
}

void desaturate_set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  // Only the number is stored; the format and weights follow when prepare next runs.
  if (id == PROP_MODE) reinterpret_cast<DesaturateOp*>(object)->mode = g_value_get_enum(value);
  else G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void desaturate_get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  if (id == PROP_MODE) g_value_set_enum(value, reinterpret_cast<DesaturateOp*>(object)->mode);
  else G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec);
}

void desaturate_class_init(gpointer klass, gpointer) {
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  GeglOperationClass* operation_class = GEGL_OPERATION_CLASS(klass);
  object_class->set_property = desaturate_set_property;
  object_class->get_property = desaturate_get_property;
  operation_class->prepare = desaturate_prepare;
  reinterpret_cast<GeglOperationPointFilterClass*>(klass)->process = desaturate_process;
  // desaturate_mode_type must already return a registered type here, so register_enums has to come
  // before the first use of this class.
  g_object_class_install_property(
      object_class, PROP_MODE,
      g_param_spec_enum("mode", "Mode", "Which grey value to keep", desaturate_mode_type(),
                        kDesatLuminance,
                        static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT |
                                                 G_PARAM_STATIC_STRINGS)));
  gegl_operation_class_set_keys(operation_class,
                                "name", "gimp:desaturate",
                                "title", "Desaturate",
                                "categories", "color",
                                "description", "Turns colours into shades of grey",
                                nullptr);
}

void desaturate_instance_init(GTypeInstance* instance, gpointer) {
  auto* self = reinterpret_cast<DesaturateOp*>(instance);
  self->mode = kDesatLuminance;
  self->weights[0] = 0.2224879f;
  self->weights[1] = 0.7169038f;
  self->weights[2] = 0.0606083f;
}

}  // namespace

void register_threshold_alpha(GTypeModule* module) {
  // If the check turns the name down, nothing is registered and the caller is not told.
  if (!owns_or_free(module, "SxHostOpThresholdAlpha")) return;
  // GLib copies this structure during registration, so a local is enough. The fields go by
  // position, and the two sizes must be those of this operation's own structs, since GObject
  // allocates by them.
  const GTypeInfo info = {sizeof(ThresholdAlphaOpClass), nullptr, nullptr, threshold_class_init,
                          nullptr, nullptr, sizeof(ThresholdAlphaOp), 0, threshold_instance_init,
                          nullptr};
  g_type_module_register_type(module, GEGL_TYPE_OPERATION_POINT_FILTER, "SxHostOpThresholdAlpha",
                              &info, GTypeFlags(0));
}

void register_desaturate(GTypeModule* module) {
  // The enumeration is not needed yet at this point, only when the class is built.
  if (!owns_or_free(module, "SxHostOpDesaturate")) return;
  const GTypeInfo info = {sizeof(DesaturateOpClass), nullptr, nullptr, desaturate_class_init,
                          nullptr, nullptr, sizeof(DesaturateOp), 0, desaturate_instance_init,
                          nullptr};
  g_type_module_register_type(module, GEGL_TYPE_OPERATION_POINT_FILTER, "SxHostOpDesaturate",
                              &info, GTypeFlags(0));
}

}  // namespace sx::host
