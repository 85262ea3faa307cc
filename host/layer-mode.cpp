// gimp:layer-mode: blends the layer on `aux` onto the backdrop on `input` with one of GIMP's
// layer modes, then composites the two, as GIMP 2.10's operation does.
//
// The work is split so that nothing inside the pixel loops depends on the settings: `prepare`
// picks the working format, the conversions to and from the blend space, one blend row function
// and one compositing row function; `process` runs them over blocks of pixels held as planes
// (rows.h).
#include <cstring>

#include "host.h"
#include "rows.h"

namespace sx::host {
namespace {

static_assert(kLayerModeCount == kModeSlots);

inline void put(float* out, const float* p, float a) {
  out[0] = p[0]; out[1] = p[1]; out[2] = p[2]; out[3] = a;
}

// ---------------------------------------------------------------- mode table

enum class Kind { kGeneric, kSubtractive, kLegacy, kSpecial };

struct ModeInfo {
  Kind kind;
  ColorSpace composite_space;  // what composite-space auto resolves to
  CompositeMode composite_mode;  // what composite-mode auto resolves to
};

constexpr ModeInfo special(ColorSpace cs, CompositeMode cm) { return {Kind::kSpecial, cs, cm}; }
constexpr ModeInfo generic() { return {Kind::kGeneric, kRgbLinear, kClipToBackdrop}; }
constexpr ModeInfo legacy() { return {Kind::kLegacy, kRgbPerceptual, kClipToBackdrop}; }

constexpr ModeInfo kModes[kLayerModeCount] = {
    /* 0 normal-legacy */ special(kRgbPerceptual, kUnion),
    /* 1 dissolve (handled in process) */ special(kRgbPerceptual, kUnion),
    /* 2 behind-legacy */ special(kRgbPerceptual, kUnion),
    /* 3 … 21 */ legacy(), legacy(), legacy(), legacy(), legacy(), legacy(), legacy(), legacy(), legacy(), legacy(),
    legacy(), legacy(), legacy(), legacy(), legacy(), legacy(), legacy(), legacy(), legacy(),
    /* 22 color-erase-legacy */ {Kind::kSubtractive, kRgbPerceptual, kClipToBackdrop},
    /* 23 … 27 */ generic(), generic(), generic(), generic(), generic(),
    /* 28 normal */ special(kRgbLinear, kUnion),
    /* 29 behind */ special(kRgbLinear, kUnion),
    /* 30 … 56 */ generic(), generic(), generic(), generic(), generic(), generic(), generic(), generic(), generic(),
    generic(), generic(), generic(), generic(), generic(), generic(), generic(), generic(), generic(), generic(),
    generic(), generic(), generic(), generic(), generic(), generic(), generic(), generic(),
    /* 57 color-erase */ {Kind::kSubtractive, kRgbLinear, kClipToBackdrop},
    /* 58 erase */ special(kSpaceAuto, kClipToBackdrop),
    /* 59 merge */ special(kRgbLinear, kUnion),
    /* 60 split */ special(kSpaceAuto, kClipToBackdrop),
    /* 61 pass-through */ special(kRgbLinear, kUnion),
    /* 62 replace */ special(kRgbLinear, kUnion),
    /* 63 anti-erase */ special(kSpaceAuto, kUnion),
};
static_assert(kModes[22].kind == Kind::kSubtractive && kModes[57].kind == Kind::kSubtractive &&
              kModes[56].kind == Kind::kGeneric && kModes[63].composite_mode == kUnion);

bool is_alpha_only(int mode) { return mode == kSplit || mode == kErase || mode == kAntiErase; }
bool is_trivial(int mode) {
  switch (mode) {
    case kNormal: case kNormalLegacy: case kDissolve: case kSplit: case kErase: case kMerge:
    case kPassThrough: case kReplace:
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- the operation

// How the colours reach the blend space and come back.
enum class Conversion {
  kNone,          // blend in the working format
  kBabl,          // babl, both ways
  kOurs,          // ours (rows.h)
  kSelection,     // none where babl's curve there and back gives the very numbers (prepare)
  kLab,           // a blend in Lab in one pass (rows.h)
};

struct Plan {
  const RowKit* kit;
  Rows rows;                  // the whole pixel work where there is no conversion
  LabRows lab_rows;           // or where it blends in Lab in one pass
  BlendRows blend;            // the steps of a blend in another space
  MixRows mix;
  Conversion conversion;
  const SpaceConversion* ours;
  const LabSpace* lab;
  float curve_in_top;         // for our perceptual curve: the largest value it takes on the way in
  float curve_out_top;        // and on the way back (0: no curve)
  const Babl* to_blend;       // babl's conversions
  const Babl* from_blend;
  bool dissolve;
  bool layer_only;            // no backdrop: the layer, faded
  CompositeMode composite_mode;
  Luma luma;
};

struct LayerModeOp {
  GeglOperationPointComposer3 parent_instance;
  int layer_mode;
  double opacity;
  int blend_space;
  int composite_space;
  int composite_mode;
  Plan plan;
};

struct LayerModeOpClass {
  GeglOperationPointComposer3Class parent_class;
};

enum { PROP_0, PROP_LAYER_MODE, PROP_OPACITY, PROP_BLEND_SPACE, PROP_COMPOSITE_SPACE, PROP_COMPOSITE_MODE };

gpointer g_parent_class = nullptr;

LayerModeOp* self_of(gpointer p) { return reinterpret_cast<LayerModeOp*>(p); }

int valid_mode(int m) { return m >= 0 && m < kLayerModeCount ? m : kNormal; }

CompositeMode resolved_composite_mode(const LayerModeOp* self) {
  int cm = self->composite_mode;
  if (cm < kUnion || cm > kIntersection) cm = kModes[valid_mode(self->layer_mode)].composite_mode;
  return static_cast<CompositeMode>(cm);
}

// GIMP 3 aborts when a layer-mode node holds composite-space auto with another blend space,
// on every property change and in prepare. Outside GIMP that state is reported the same way,
// as a critical, so that tests catch it before a user's GIMP does.
void report_gimp3_abort(const LayerModeOp* self) {
  if (self->composite_space == kSpaceAuto && self->blend_space != kSpaceAuto)
    g_critical("gimp:layer-mode: composite-space auto with blend-space %d (GIMP 3 aborts on this)",
               self->blend_space);
}

void notify(GObject* object, GParamSpec* pspec) {
  report_gimp3_abort(self_of(object));
  if (G_OBJECT_CLASS(g_parent_class)->notify) G_OBJECT_CLASS(g_parent_class)->notify(object, pspec);
}

// babl converts sRGB's curve as exactly as a float allows up to 16 on the way to perceptual and
// below 2 on the way back; beyond that, how closely depends on the neighbouring pixel (colour.h).
constexpr float kToPerceptualTop = 16.0f, kToLinearTop = 1.999f;
// The linear value whose perceptual value is kToLinearTop.
constexpr float kLinearRoundTripTop = 4.9f;

// The blends the filters put in another space, which our conversions serve: every one is smooth
// in its inputs (or, for burn, checked against GIMP's renders at its singular points), so that
// the 1e-6 between our conversions and babl's stays 1e-6 in the result.  Blends that divide or
// step freely (dodge, divide, hard mix, color erase, …) would magnify it near their singular
// points, and keep babl's conversions, as GIMP has them.  So does hsl-color: its hue and
// saturation jump near grey, and Lustrekit's blurred tint, hsl-colour blended in perceptual RGB
// and brightened by a strong bloom after, shows the 1e-6 as more than 2/255 against GIMP's render.
bool ours_for(int mode, int cs, int bs) {
  if (cs == kRgbLinear && bs == kRgbPerceptual) {
    switch (mode) {
      case kOverlay: case kMultiply: case kScreen: case kDifference: case kBurn:
      case kHardlight: case kGrainMerge: case kLinearLight:
        return true;
      default:
        return false;
    }
  }
  if (cs == kRgbLinear && bs == kLab) return mode == kLchColor || mode == kGrainMerge || mode == kLinearLight;
  if (cs == kRgbPerceptual && bs == kRgbLinear) return mode == kLinearBurn;
  return false;
}

// SX_HOST_CONVERSIONS=babl in the environment leaves every conversion to babl (the tests compare).
bool our_conversions() { return g_strcmp0(g_getenv("SX_HOST_CONVERSIONS"), "babl") != 0; }

// sRGB's matrices to and from XYZ as babl has them (read off babl's own conversion of the three
// primaries), and the D50 white in the s15.16 numbers of ICC profiles.
const LabSpace* lab_space() {
  static const LabSpace space = [] {
    LabSpace s{};
    const Babl* rgb = babl_format_with_space("RGBA float", babl_space("sRGB"));
    const Babl* xyz = babl_format("CIE XYZ alpha float");
    const float unit[12] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1};
    float column[12];
    babl_process(babl_fish(rgb, xyz), unit, column, 3);
    for (int c = 0; c < 3; c++)
      for (int r = 0; r < 3; r++) s.to_xyz[3 * r + c] = column[4 * c + r];
    babl_process(babl_fish(xyz, rgb), unit, column, 3);
    for (int c = 0; c < 3; c++)
      for (int r = 0; r < 3; r++) s.from_xyz[3 * r + c] = column[4 * c + r];
    const double white[3] = {63190.0 / 65536.0, 1.0, 54061.0 / 65536.0};
    for (int k = 0; k < 3; k++) {
      s.white[k] = static_cast<float>(white[k]);
      s.white_inverse[k] = static_cast<float>(1.0 / white[k]);
    }
    return s;
  }();
  return &space;
}

// Chooses the working format, conversions and row functions once per render.
void prepare(GeglOperation* op) {
  LayerModeOp* self = self_of(op);
  report_gimp3_abort(self);
  const int mode = valid_mode(self->layer_mode);
  const ModeInfo& info = kModes[mode];

  const Babl* upstream = gegl_operation_get_source_format(op, "input");
  if (!upstream) upstream = gegl_operation_get_source_format(op, "aux");
  const Babl* space = upstream ? babl_format_get_space(upstream) : nullptr;

  CompositeMode cm = resolved_composite_mode(self);
  int cs = self->composite_space;
  if (cs < kRgbLinear || cs > kLab) cs = info.composite_space;
  if (is_alpha_only(mode) && cm != kUnion) cs = kSpaceAuto;
  if (is_trivial(mode) && cm == kClipToLayer) cs = kSpaceAuto;
  if (cs == kSpaceAuto) {
    cs = kRgbLinear;
    if (upstream) {
      BablModelFlag flags = babl_get_model_flags(babl_format_get_model(upstream));
      if (!(flags & BABL_MODEL_FLAG_LINEAR) &&
          (flags & (BABL_MODEL_FLAG_NONLINEAR | BABL_MODEL_FLAG_PERCEPTUAL)))
        cs = kRgbPerceptual;
    }
  }

  auto format_for = [space](int s) {
    const char* name = s == kRgbPerceptual ? "R'G'B'A float" : s == kLab ? "CIE Lab alpha float" : "RGBA float";
    return babl_format_with_space(name, space);
  };
  const Babl* format = format_for(cs);
  gegl_operation_set_format(op, "input", format);
  gegl_operation_set_format(op, "aux", format);
  gegl_operation_set_format(op, "aux2", babl_format_with_space("Y float", space));
  gegl_operation_set_format(op, "output", format);

  const RowKit& kit = row_kit();
  Plan plan{};
  plan.kit = &kit;
  plan.composite_mode = cm;
  plan.dissolve = mode == kDissolve;
  {
    double r = 0.2224879, g = 0.7169038, b = 0.0606083;
    babl_space_get_rgb_luminance(space ? space : babl_space("sRGB"), &r, &g, &b);
    plan.luma = Luma{static_cast<float>(r), static_cast<float>(g), static_cast<float>(b)};
  }
  GeglRectangle* backdrop = gegl_operation_source_get_bounding_box(op, "input");
  plan.layer_only = !backdrop || gegl_rectangle_is_empty(backdrop);

  const int slot = cm - kUnion;
  plan.rows = kit.rows[mode][slot];
  if (info.kind == Kind::kGeneric || info.kind == Kind::kSubtractive) {
    plan.blend = kit.blend[mode];
    plan.mix = info.kind == Kind::kGeneric ? kit.generic[slot] : kit.subtractive[slot];
    // blend-space auto blends in the working space itself.  The conversion always starts
    // from the resolved working space, so a blend space set beside composite-space auto
    // (which stops GIMP 2.10 on an assertion) simply blends in that space.
    const int bs = self->blend_space;
    if (bs >= kRgbLinear && bs <= kLab && bs != cs) {
      const Babl* blend_format = format_for(bs);
      plan.to_blend = babl_fish(format, blend_format);
      plan.from_blend = babl_fish(blend_format, format);
      plan.conversion = Conversion::kBabl;
      // Our conversions know sRGB only, the three pairs of spaces the filters use, and serve the
      // blends the filters put in another space (see ours_for).
      if ((!space || space == babl_space("sRGB")) && ours_for(mode, cs, bs) && our_conversions()) {
        if (cs == kRgbLinear && bs == kRgbPerceptual) {
          plan.ours = &kit.linear_perceptual;
          plan.curve_in_top = kToPerceptualTop;
          plan.curve_out_top = kToLinearTop;
        } else if (cs == kRgbPerceptual && bs == kRgbLinear) {
          plan.ours = &kit.perceptual_linear;
          plan.curve_in_top = kToLinearTop;
          plan.curve_out_top = kToPerceptualTop;
        } else if (cs == kRgbLinear && bs == kLab) {
          plan.ours = &kit.linear_lab;
        }
      }
      if (plan.ours) {
        plan.conversion = Conversion::kOurs;
        plan.lab = lab_space();
        if (mode == kLchColor && bs == kLab) {
          plan.conversion = Conversion::kLab;
          plan.lab_rows = kit.lch_color_lab[slot];
        }
      }
      // LCh colour and lightness take whole channels from one side or the other, and between two
      // RGB spaces each channel converts on its own: there and back again gives the very numbers
      // wherever babl's curve is exact both ways, so these blend in the working format there.
      if ((mode == kLchColor || mode == kLchLightness) && bs != kLab && cs != kLab &&
          (!space || space == babl_space("sRGB")) && our_conversions()) {
        plan.conversion = Conversion::kSelection;
        plan.curve_in_top = cs == kRgbLinear ? kLinearRoundTripTop : kToLinearTop;
      }
    }
  }
  if (plan.layer_only) {
    plan.rows = kit.layer_only;
    plan.conversion = Conversion::kNone;
  }
  self->plan = plan;
}

// A cheap, stable per-pixel random number in [0, 1) for dissolve.
inline float dissolve_noise(int x, int y) {
  guint32 h = static_cast<guint32>(x) * 0x9E3779B1u ^ static_cast<guint32>(y) * 0x85EBCA77u;
  h ^= h >> 15; h *= 0x2C1B3C6Du; h ^= h >> 12; h *= 0x297A2D39u; h ^= h >> 15;
  return (h >> 8) * (1.0f / 16777216.0f);
}

void process_dissolve(const LayerModeOp* self, const float* b, const float* l, const float* m,
                      float* out, glong n, const GeglRectangle* roi) {
  const float o = static_cast<float>(self->opacity);
  const CompositeMode cm = self->plan.composite_mode;
  for (glong i = 0; i < n; i++) {
    const float* bp = b + 4 * i;
    const float* lp = l + 4 * i;
    float* op = out + 4 * i;
    float la = lp[3] * o * (m ? m[i] : 1.0f);
    int x = roi->x + static_cast<int>(i % roi->width), y = roi->y + static_cast<int>(i / roi->width);
    bool take = dissolve_noise(x, y) < la;
    switch (cm) {
      case kUnion: put(op, take ? lp : bp, take ? 1.0f : bp[3]); break;
      case kClipToBackdrop: put(op, take ? lp : bp, bp[3]); break;
      case kClipToLayer: put(op, lp, take ? 1.0f : 0.0f); break;
      default: put(op, take ? lp : bp, take ? bp[3] : 0.0f); break;
    }
  }
}

// The mask value of every pixel where no mask is connected.
struct Ones {
  float v[kBlock];
  constexpr Ones() : v() {
    for (float& x : v) x = 1.0f;
  }
};
constexpr Ones kOnes;

// The blend through babl's conversions to and from the blend space, interleaved.  babl converts
// groups of four pixels with vector code and a short remainder with scalar code that rounds
// differently; padding every run to a multiple of four keeps a pixel's result independent of
// where GEGL happened to split the work.
void blend_through_babl(const Plan& plan, const float* bp, const float* lp, const float* m, float o, float* out, int n) {
  alignas(64) float conv_b[kBlock * 4], conv_l[kBlock * 4], tail_b[kBlock * 4], tail_l[kBlock * 4];
  alignas(64) Block xb, xl, c;
  const int n4 = (n + 3) & ~3;
  const float* bsrc = bp;
  const float* lsrc = lp;
  if (n4 != n) {
    std::memcpy(tail_b, bp, sizeof(float) * 4 * n);
    std::memcpy(tail_l, lp, sizeof(float) * 4 * n);
    std::memset(tail_b + 4 * n, 0, sizeof(float) * 4 * (n4 - n));
    std::memset(tail_l + 4 * n, 0, sizeof(float) * 4 * (n4 - n));
    bsrc = tail_b;
    lsrc = tail_l;
  }
  babl_process(plan.to_blend, bsrc, conv_b, n4);
  babl_process(plan.to_blend, lsrc, conv_l, n4);
  plan.kit->unpack(conv_b, xb, n4);
  plan.kit->unpack(conv_l, xl, n4);
  plan.blend(xb, xl, c, n4, plan.luma);
  plan.kit->pack(c, conv_b, n4);
  babl_process(plan.from_blend, conv_b, conv_l, n4);
  plan.kit->unpack(conv_l, xb, n);
  plan.mix(bp, lp, xb, m, o, out, n);
}

// The blend through our conversions to and from the blend space.  Where a value lies beyond
// what babl converts as exactly as a float allows (see colour.h), the block goes through babl
// as a whole, so that babl sees the same runs of pixels as it always has.
void blend_through_ours(const Plan& plan, const float* bp, const float* lp, const float* m, float o, float* out, int n) {
  const RowKit& kit = *plan.kit;
  const SpaceConversion& conv = *plan.ours;
  if (plan.curve_in_top > 0.0f && !(kit.rows_below(bp, n, plan.curve_in_top) && kit.rows_below(lp, n, plan.curve_in_top)))
    return blend_through_babl(plan, bp, lp, m, o, out, n);
  alignas(64) Block xb, xl, c;
  conv.in(bp, xb, n, *plan.lab);
  conv.in(lp, xl, n, *plan.lab);
  plan.blend(xb, xl, c, n, plan.luma);
  if (plan.curve_out_top > 0.0f && !kit.planes_below(c, n, plan.curve_out_top))
    return blend_through_babl(plan, bp, lp, m, o, out, n);
  conv.out(c, xb, n, *plan.lab);
  plan.mix(bp, lp, xb, m, o, out, n);
}

gboolean process(GeglOperation* op, void* in_buf, void* aux_buf, void* aux2_buf, void* out_buf,
                 glong samples, const GeglRectangle* roi, gint) {
  const LayerModeOp* self = self_of(op);
  const Plan& plan = self->plan;
  const float* b = static_cast<const float*>(in_buf);
  const float* l = static_cast<const float*>(aux_buf);
  const float* m = static_cast<const float*>(aux2_buf);
  float* out = static_cast<float*>(out_buf);
  const float o = static_cast<float>(self->opacity);

  if (!l) {
    if (b) std::memcpy(out, b, sizeof(float) * 4 * samples);
    else std::memset(out, 0, sizeof(float) * 4 * samples);
    return TRUE;
  }
  if (!b || plan.layer_only) {
    for (glong start = 0; start < samples; start += kBlock) {
      const int n = static_cast<int>(std::min<glong>(kBlock, samples - start));
      plan.kit->layer_only(l + 4 * start, l + 4 * start, m ? m + start : kOnes.v, o, out + 4 * start, n, plan.luma);
    }
    return TRUE;
  }
  if (plan.dissolve) {
    process_dissolve(self, b, l, m, out, samples, roi);
    return TRUE;
  }

  for (glong start = 0; start < samples; start += kBlock) {
    const int n = static_cast<int>(std::min<glong>(kBlock, samples - start));
    const float* bp = b + 4 * start;
    const float* lp = l + 4 * start;
    const float* mp = m ? m + start : kOnes.v;
    float* op = out + 4 * start;
    switch (plan.conversion) {
      case Conversion::kNone:
        plan.rows(bp, lp, mp, o, op, n, plan.luma);
        break;
      case Conversion::kOurs:
        blend_through_ours(plan, bp, lp, mp, o, op, n);
        break;
      case Conversion::kLab:
        plan.lab_rows(bp, lp, mp, o, op, n, *plan.lab);
        break;
      case Conversion::kSelection:
        if (plan.kit->rows_below(bp, n, plan.curve_in_top) && plan.kit->rows_below(lp, n, plan.curve_in_top))
          plan.rows(bp, lp, mp, o, op, n, plan.luma);
        else
          blend_through_babl(plan, bp, lp, mp, o, op, n);
        break;
      case Conversion::kBabl:
        blend_through_babl(plan, bp, lp, mp, o, op, n);
        break;
    }
  }
  return TRUE;
}

bool keeps_backdrop(const LayerModeOp* self) {
  const int mode = valid_mode(self->layer_mode);
  if (kModes[mode].kind == Kind::kLegacy) return true;
  CompositeMode cm = resolved_composite_mode(self);
  return cm == kUnion || cm == kClipToBackdrop;
}

// Whole-buffer shortcuts: without a layer (or with a fully transparent one on a mode that keeps
// the backdrop) the backdrop passes through untouched.
gboolean operation_process(GeglOperation* op, GeglOperationContext* context, const gchar* output_pad,
                           const GeglRectangle* result, gint level) {
  LayerModeOp* self = self_of(op);
  GObject* input = gegl_operation_context_get_object(context, "input");
  GObject* aux = gegl_operation_context_get_object(context, "aux");
  if (input && (!aux || (self->opacity == 0.0 && keeps_backdrop(self)))) {
    gegl_operation_context_take_object(context, "output", G_OBJECT(g_object_ref(input)));
    return TRUE;
  }
  return GEGL_OPERATION_CLASS(g_parent_class)->process(op, context, output_pad, result, level);
}

GeglRectangle get_bounding_box(GeglOperation* op) {
  LayerModeOp* self = self_of(op);
  GeglRectangle none = {0, 0, 0, 0};
  const GeglRectangle* in = gegl_operation_source_get_bounding_box(op, "input");
  const GeglRectangle* aux = gegl_operation_source_get_bounding_box(op, "aux");
  const bool has_in = in && !gegl_rectangle_is_empty(in);
  if (!has_in) return aux ? *aux : none;
  // Without a layer the backdrop passes through, within the extent the composite mode allows.
  GeglRectangle layer = aux ? *aux : none;
  // A layer at opacity 0 contributes nothing beyond the backdrop.
  if (self->opacity == 0.0) gegl_rectangle_intersect(&layer, &layer, in);
  GeglRectangle r;
  switch (resolved_composite_mode(self)) {
    case kClipToBackdrop: return *in;
    case kClipToLayer: return layer;
    case kIntersection: gegl_rectangle_intersect(&r, in, &layer); return r;
    default: gegl_rectangle_bounding_box(&r, in, &layer); return r;
  }
}

void set_property(GObject* object, guint id, const GValue* value, GParamSpec* pspec) {
  LayerModeOp* self = self_of(object);
  switch (id) {
    case PROP_LAYER_MODE: self->layer_mode = g_value_get_enum(value); break;
    case PROP_OPACITY: self->opacity = g_value_get_double(value); break;
    case PROP_BLEND_SPACE: self->blend_space = g_value_get_enum(value); break;
    case PROP_COMPOSITE_SPACE: self->composite_space = g_value_get_enum(value); break;
    case PROP_COMPOSITE_MODE: self->composite_mode = g_value_get_enum(value); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec); break;
  }
}

void get_property(GObject* object, guint id, GValue* value, GParamSpec* pspec) {
  LayerModeOp* self = self_of(object);
  switch (id) {
    case PROP_LAYER_MODE: g_value_set_enum(value, self->layer_mode); break;
    case PROP_OPACITY: g_value_set_double(value, self->opacity); break;
    case PROP_BLEND_SPACE: g_value_set_enum(value, self->blend_space); break;
    case PROP_COMPOSITE_SPACE: g_value_set_enum(value, self->composite_space); break;
    case PROP_COMPOSITE_MODE: g_value_set_enum(value, self->composite_mode); break;
    default: G_OBJECT_WARN_INVALID_PROPERTY_ID(object, id, pspec); break;
  }
}

void class_init(gpointer klass, gpointer) {
  g_parent_class = g_type_class_peek_parent(klass);
  GObjectClass* object_class = G_OBJECT_CLASS(klass);
  GeglOperationClass* operation_class = GEGL_OPERATION_CLASS(klass);
  auto* composer_class = reinterpret_cast<GeglOperationPointComposer3Class*>(klass);

  object_class->set_property = set_property;
  object_class->get_property = get_property;
  object_class->notify = notify;
  operation_class->prepare = prepare;
  operation_class->process = operation_process;
  operation_class->get_bounding_box = get_bounding_box;
  composer_class->process = process;

  const auto flags = static_cast<GParamFlags>(G_PARAM_READWRITE | G_PARAM_CONSTRUCT | G_PARAM_STATIC_STRINGS);
  g_object_class_install_property(
      object_class, PROP_LAYER_MODE,
      g_param_spec_enum("layer-mode", "Layer mode", "Layer mode", layer_mode_type(), kNormal, flags));
  g_object_class_install_property(
      object_class, PROP_OPACITY,
      g_param_spec_double("opacity", "Opacity", "Opacity", 0.0, 1.0, 1.0, flags));
  g_object_class_install_property(
      object_class, PROP_BLEND_SPACE,
      g_param_spec_enum("blend-space", "Blend space", "Blend space", color_space_type(), kRgbLinear, flags));
  g_object_class_install_property(
      object_class, PROP_COMPOSITE_SPACE,
      g_param_spec_enum("composite-space", "Composite space", "Composite space", color_space_type(),
                        kRgbLinear, flags));
  g_object_class_install_property(
      object_class, PROP_COMPOSITE_MODE,
      g_param_spec_enum("composite-mode", "Composite mode", "Composite mode", composite_mode_type(),
                        kUnion, flags));

  gegl_operation_class_set_keys(operation_class,
                                "name", "gimp:layer-mode",
                                "title", "Layer mode",
                                "categories", "compositors:blend",
                                "description", "Blends the aux layer onto the input with one of GIMP's "
                                               "layer modes, as GIMP 2.10 does",
                                nullptr);
}

void instance_init(GTypeInstance* instance, gpointer) {
  LayerModeOp* self = self_of(instance);
  self->layer_mode = kNormal;
  self->opacity = 1.0;
  self->blend_space = kRgbLinear;
  self->composite_space = kRgbLinear;
  self->composite_mode = kUnion;
  self->plan = Plan{};
}

}  // namespace

const RowKit& row_kit() {
#if SX_HOST_AVX2
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2 && g_strcmp0(g_getenv("SX_HOST_ROWS"), "baseline") != 0) return avx2::kit();
#endif
  return baseline::kit();
}

void register_layer_mode(GTypeModule* module) {
  if (!owns_or_free(module, "SxHostOpLayerMode")) return;
  const GTypeInfo info = {
      sizeof(LayerModeOpClass), nullptr, nullptr, class_init, nullptr, nullptr,
      sizeof(LayerModeOp), 0, instance_init, nullptr,
  };
  g_type_module_register_type(
      module, GEGL_TYPE_OPERATION_POINT_COMPOSER3, "SxHostOpLayerMode", &info, GTypeFlags(0));
}

}  // namespace sx::host
