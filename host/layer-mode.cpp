// gimp:layer-mode: blends the layer on `aux` onto the backdrop on `input` with one of GIMP's
// layer modes, then composites the two, as GIMP 2.10's operation does.
//
// The work is split so that nothing inside the pixel loops depends on the settings: `prepare`
// picks the working format, the babl conversions to and from the blend space, one blend row
// function and one compositing row function; `process` runs them over blocks of pixels.
#include <cstring>

#include "host.h"
#include "kernels.h"

namespace sx::host {
namespace {

constexpr int kBlock = 256;

using BlendRow = void (*)(const float* b, const float* l, float* c, int n, const Luma& y);
using CompositeRow = void (*)(const float* b, const float* l, const float* c, const float* m,
                              float* out, int n, float opacity);

template <class K>
void blend_row(const float* b, const float* l, float* c, int n, const Luma& y) {
  for (int i = 0; i < n; i++) K::apply(b + 4 * i, l + 4 * i, c + 4 * i, y);
}

// A compositor works on one pixel: backdrop b, layer l, blended colour c (c[3] the blended
// alpha), mask value m, opacity o.  The row template hoists the mask test out of the loop.
template <class C, bool kMask>
void composite_row(const float* b, const float* l, const float* c, const float* m, float* out,
                   int n, float o) {
  for (int i = 0; i < n; i++)
    C::px(b + 4 * i, l + 4 * i, c ? c + 4 * i : nullptr, kMask ? m[i] : 1.0f, o, out + 4 * i);
}

inline void put(float* out, const float* p, float a) {
  out[0] = p[0]; out[1] = p[1]; out[2] = p[2]; out[3] = a;
}

// ---------------------------------------------------------------- generic compositing

// The generic compositors mix whole pixels as four-lane vectors; the alpha lane is set last.
struct Union {
  static inline void px(const float* b, const float* l, const float* c, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m;
    float a = la + (1.0f - la) * ab;
    const v4 bv = load4(b), lv = load4(l);
    v4 r;
    if (la == 0.0f || a == 0.0f) r = bv;
    else if (ab == 0.0f) r = lv;
    else r = (la * ab * load4(c) + la * (1.0f - ab) * lv + (1.0f - la) * ab * bv) * (1.0f / a);
    r[3] = a;
    store4(out, r);
  }
};

struct ClipToBackdrop {
  static inline void px(const float* b, const float*, const float* c, float m, float o, float* out) {
    float ab = b[3], t = c[3] * o * m;
    const v4 bv = load4(b);
    v4 r = ab == 0.0f || t == 0.0f ? bv : t * load4(c) + (1.0f - t) * bv;
    r[3] = ab;
    store4(out, r);
  }
};

struct ClipToLayer {
  static inline void px(const float* b, const float* l, const float* c, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m;
    const v4 lv = load4(l);
    v4 r = la == 0.0f ? load4(b) : ab == 0.0f ? lv : ab * load4(c) + (1.0f - ab) * lv;
    r[3] = la;
    store4(out, r);
  }
};

struct Intersection {
  static inline void px(const float* b, const float*, const float* c, float m, float o, float* out) {
    float a = b[3] * c[3] * o * m;
    put(out, a != 0.0f ? c : b, a);
  }
};

// Subtractive modes (color erase): c[3] is the kept fraction of the overlapped content.
struct UnionSub {
  static inline void px(const float* b, const float* l, const float* c, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m, e = c[3];
    float a = ab + la - (2.0f - e) * ab * la;
    if (la == 0.0f || a == 0.0f) return put(out, b, a);
    if (ab == 0.0f) return put(out, l, a);
    float s = ab / a;
    for (int k = 0; k < 3; k++)
      out[k] = s * (la * (e * c[k] + (1.0f / ab - 1.0f) * l[k] - b[k]) + b[k]);
    out[3] = a;
  }
};

struct ClipToBackdropSub {
  static inline void px(const float* b, const float* l, const float* c, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m, kk = c[3] * la;
    float a = ab * (1.0f - la + kk);
    if (ab == 0.0f || kk == 0.0f) return put(out, b, a);
    float s = kk / (1.0f - la + kk);  // kk > 0 keeps the divisor positive
    for (int k = 0; k < 3; k++) out[k] = s * c[k] + (1.0f - s) * b[k];
    out[3] = a;
  }
};

struct ClipToLayerSub {
  static inline void px(const float* b, const float* l, const float* c, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m, kk = c[3] * ab;
    float a = la * (1.0f - ab + kk);
    if (la == 0.0f) return put(out, b, a);
    if (ab == 0.0f || a == 0.0f) return put(out, l, a);  // a == 0 also guards the divisor
    float s = kk / (1.0f - ab + kk);
    for (int k = 0; k < 3; k++) out[k] = s * c[k] + (1.0f - s) * l[k];
    out[3] = a;
  }
};

struct IntersectionSub {
  static inline void px(const float* b, const float* l, const float* c, float m, float o, float* out) {
    float a = b[3] * l[3] * c[3] * o * m;
    put(out, a != 0.0f ? c : b, a);
  }
};

// Legacy modes keep the backdrop alpha and weigh by the smaller of the two alphas.
struct Legacy {
  static inline void px(const float* b, const float* l, const float* c, float m, float o, float* out) {
    float ab = b[3], kk = std::min(ab, l[3]) * o * m;
    float a2 = ab + (1.0f - ab) * kk;
    const v4 bv = load4(b);
    v4 r = bv;
    if (kk != 0.0f && a2 != 0.0f) {
      float s = kk / a2;
      r = s * load4(c) + (1.0f - s) * bv;
    }
    r[3] = ab;
    store4(out, r);
  }
};

// ---------------------------------------------------------------- modes with their own compositing

struct NormalUnion {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m, a = la + ab - la * ab;
    const v4 bv = load4(b);
    v4 r = bv;
    if (a != 0.0f) {
      float w = la / a;
      r = w * load4(l) + (1.0f - w) * bv;
    }
    r[3] = a;
    store4(out, r);
  }
};
struct NormalClipToBackdrop {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float la = l[3] * o * m;
    const v4 bv = load4(b);
    v4 r = bv + (load4(l) - bv) * la;
    r[3] = b[3];
    store4(out, r);
  }
};
struct NormalClipToLayer {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float la = l[3] * o * m;
    put(out, la != 0.0f ? l : b, la);
  }
};
struct NormalIntersection {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float a = b[3] * l[3] * o * m;
    put(out, a != 0.0f ? l : b, a);
  }
};

struct BehindUnion {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m, a = la + (1.0f - la) * ab;
    if (a == 0.0f) return put(out, l, a);
    float s = ab / a;
    for (int k = 0; k < 3; k++) out[k] = s * b[k] + (1.0f - s) * l[k];
    out[3] = a;
  }
};
struct BehindClipToBackdrop {
  static inline void px(const float* b, const float* l, const float*, float, float, float* out) {
    put(out, b[3] != 0.0f ? b : l, b[3]);
  }
};
struct BehindClipToLayer {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float la = l[3] * o * m;
    if (la == 0.0f) return put(out, l, la);
    for (int k = 0; k < 3; k++) out[k] = l[k] + (b[k] - l[k]) * b[3];
    out[3] = la;
  }
};
struct BehindIntersection {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float a = b[3] * l[3] * o * m;
    put(out, a != 0.0f ? b : l, a);
  }
};

// Split subtracts the layer's alpha from the backdrop; colours are never mixed.
struct SplitUnion {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m;
    if (la <= ab) put(out, b, ab - la);
    else put(out, l, la - ab);
  }
};
struct SplitClipToBackdrop {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    put(out, b, std::max(b[3] - l[3] * o * m, 0.0f));
  }
};
struct SplitClipToLayer {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float a = std::max(l[3] * o * m - b[3], 0.0f);
    put(out, a != 0.0f ? l : b, a);
  }
};
struct ZeroAlphaBackdrop {
  static inline void px(const float* b, const float*, const float*, float, float, float* out) {
    put(out, b, 0.0f);
  }
};

// Replace: opacity (and mask) weigh the layer; its own alpha is not a weight.
struct ReplaceUnion {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float ab = b[3], al = l[3], t = o * m, a = ab + (al - ab) * t;
    float s = a != 0.0f ? t * al / a : t;
    for (int k = 0; k < 3; k++) out[k] = b[k] + (l[k] - b[k]) * s;
    out[3] = a;
  }
};
struct ReplaceClipToBackdrop {
  static inline void px(const float* b, const float*, const float*, float m, float o, float* out) {
    put(out, b, b[3] * (1.0f - o * m));
  }
};
struct ReplaceClipToLayer {
  static inline void px(const float*, const float* l, const float*, float m, float o, float* out) {
    put(out, l, l[3] * o * m);
  }
};
struct ReplaceIntersection {
  static inline void px(const float*, const float*, const float*, float, float, float* out) {
    out[0] = out[1] = out[2] = out[3] = 0.0f;
  }
};

// Erase removes the layer's alpha from the backdrop, anti-erase adds it back.
struct EraseUnion {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m;
    float a = ab + la - 2.0f * ab * la;
    if (a == 0.0f) return put(out, b, a);
    float s = ab * (1.0f - la) / a;
    for (int k = 0; k < 3; k++) out[k] = s * b[k] + (1.0f - s) * l[k];
    out[3] = a;
  }
};
struct EraseClipToBackdrop {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    put(out, b, b[3] * (1.0f - l[3] * o * m));
  }
};
struct EraseClipToLayer {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float a = l[3] * o * m * (1.0f - b[3]);
    put(out, a != 0.0f ? l : b, a);
  }
};

struct AntiEraseUnion {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float ab = b[3], la = l[3] * o * m;
    put(out, b, ab + la - ab * la);
  }
};
struct BackdropOnly {
  static inline void px(const float* b, const float*, const float*, float, float, float* out) {
    put(out, b, b[3]);
  }
};
struct AntiEraseClipToLayer {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float la = l[3] * o * m;
    put(out, b, la);
  }
};
struct AntiEraseIntersection {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    put(out, b, b[3] * l[3] * o * m);
  }
};

// Merge: the backdrop keeps only the alpha the layer leaves over.
struct MergeUnion {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float la = l[3] * o * m, ba = std::min(b[3], 1.0f - la), a = ba + la;
    if (a == 0.0f) return put(out, b, a);
    float s = la / a;
    for (int k = 0; k < 3; k++) out[k] = b[k] + (l[k] - b[k]) * s;
    out[3] = a;
  }
};

// Clipped to the backdrop, the layer shows only where the two alphas together exceed 1.
struct MergeClipToBackdrop {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float ab = b[3], excess = l[3] * o * m + ab - 1.0f;
    if (ab == 0.0f || excess <= 0.0f) return put(out, b, ab);
    float w = excess / ab;
    for (int k = 0; k < 3; k++) out[k] = b[k] + (l[k] - b[k]) * w;
    out[3] = ab;
  }
};
struct MergeIntersection {
  static inline void px(const float* b, const float* l, const float*, float m, float o, float* out) {
    float a = std::max(l[3] * o * m + b[3] - 1.0f, 0.0f);
    put(out, a != 0.0f ? l : b, a);
  }
};

// Output where there is no backdrop at all: the layer, faded by opacity and mask.
struct LayerOnly {
  static inline void px(const float*, const float* l, const float*, float m, float o, float* out) {
    put(out, l, l[3] * o * m);
  }
};

// ---------------------------------------------------------------- mode table

enum class Kind { kGeneric, kSubtractive, kLegacy, kSpecial };

struct ModeInfo {
  Kind kind;
  ColorSpace composite_space;  // what composite-space auto resolves to
  CompositeMode composite_mode;  // what composite-mode auto resolves to
  BlendRow blend;  // generic and legacy modes
  // compositors of special modes, by resolved composite mode (union, ctb, ctl, intersection)
  CompositeRow special[4][2];
};

template <class C>
constexpr CompositeRow row(bool mask) { return mask ? composite_row<C, true> : composite_row<C, false>; }

template <class U, class B, class L, class I>
constexpr ModeInfo special(ColorSpace cs, CompositeMode cm) {
  return {Kind::kSpecial, cs, cm, nullptr,
          {{row<U>(false), row<U>(true)}, {row<B>(false), row<B>(true)},
           {row<L>(false), row<L>(true)}, {row<I>(false), row<I>(true)}}};
}

template <class K>
constexpr ModeInfo generic(CompositeMode cm = kClipToBackdrop) {
  return {Kind::kGeneric, kRgbLinear, cm, blend_row<K>, {}};
}

template <class K>
constexpr ModeInfo legacy() {
  return {Kind::kLegacy, kRgbPerceptual, kClipToBackdrop, blend_row<K>, {}};
}

const ModeInfo kModes[kLayerModeCount] = {
    /* 0 normal-legacy */ special<NormalUnion, NormalClipToBackdrop, NormalClipToLayer, NormalIntersection>(kRgbPerceptual, kUnion),
    /* 1 dissolve (handled in process) */ special<NormalUnion, NormalClipToBackdrop, NormalClipToLayer, NormalIntersection>(kRgbPerceptual, kUnion),
    /* 2 behind-legacy */ special<BehindUnion, BehindClipToBackdrop, BehindClipToLayer, BehindIntersection>(kRgbPerceptual, kUnion),
    /* 3 */ legacy<MultiplyLegacy>(),
    /* 4 */ legacy<ScreenLegacy>(),
    /* 5 */ legacy<OverlayLegacy>(),
    /* 6 */ legacy<DifferenceLegacy>(),
    /* 7 */ legacy<AdditionLegacy>(),
    /* 8 */ legacy<SubtractLegacy>(),
    /* 9 */ legacy<DarkenOnlyLegacy>(),
    /* 10 */ legacy<LightenOnlyLegacy>(),
    /* 11 */ legacy<HsvHueLegacy>(),
    /* 12 */ legacy<HsvSaturationLegacy>(),
    /* 13 */ legacy<HslColorLegacy>(),
    /* 14 */ legacy<HsvValueLegacy>(),
    /* 15 */ legacy<DivideLegacy>(),
    /* 16 */ legacy<DodgeLegacy>(),
    /* 17 */ legacy<BurnLegacy>(),
    /* 18 */ legacy<HardlightLegacy>(),
    /* 19 */ legacy<OverlayLegacy>(),
    /* 20 */ legacy<GrainExtractLegacy>(),
    /* 21 */ legacy<GrainMergeLegacy>(),
    /* 22 color-erase-legacy */ {Kind::kSubtractive, kRgbPerceptual, kClipToBackdrop, blend_row<ColorErase>, {}},
    /* 23 */ generic<Overlay>(),
    /* 24 */ generic<LchHue>(),
    /* 25 */ generic<LchChroma>(),
    /* 26 */ generic<LchColor>(),
    /* 27 */ generic<LchLightness>(),
    /* 28 normal */ special<NormalUnion, NormalClipToBackdrop, NormalClipToLayer, NormalIntersection>(kRgbLinear, kUnion),
    /* 29 behind */ special<BehindUnion, BehindClipToBackdrop, BehindClipToLayer, BehindIntersection>(kRgbLinear, kUnion),
    /* 30 */ generic<Multiply>(),
    /* 31 */ generic<Screen>(),
    /* 32 */ generic<Difference>(),
    /* 33 */ generic<Addition>(),
    /* 34 */ generic<Subtract>(),
    /* 35 */ generic<DarkenOnly>(),
    /* 36 */ generic<LightenOnly>(),
    /* 37 */ generic<HsvHue>(),
    /* 38 */ generic<HsvSaturation>(),
    /* 39 */ generic<HslColor>(),
    /* 40 */ generic<HsvValue>(),
    /* 41 */ generic<Divide>(),
    /* 42 */ generic<Dodge>(),
    /* 43 */ generic<Burn>(),
    /* 44 */ generic<Hardlight>(),
    /* 45 */ generic<Softlight>(),
    /* 46 */ generic<GrainExtract>(),
    /* 47 */ generic<GrainMerge>(),
    /* 48 */ generic<VividLight>(),
    /* 49 */ generic<PinLight>(),
    /* 50 */ generic<LinearLight>(),
    /* 51 */ generic<HardMix>(),
    /* 52 */ generic<Exclusion>(),
    /* 53 */ generic<LinearBurn>(),
    /* 54 */ generic<LumaDarkenOnly>(),
    /* 55 */ generic<LumaLightenOnly>(),
    /* 56 */ generic<Luminance>(),
    /* 57 color-erase */ {Kind::kSubtractive, kRgbLinear, kClipToBackdrop, blend_row<ColorErase>, {}},
    /* 58 erase */ special<EraseUnion, EraseClipToBackdrop, EraseClipToLayer, ZeroAlphaBackdrop>(kSpaceAuto, kClipToBackdrop),
    /* 59 merge */ special<MergeUnion, MergeClipToBackdrop, NormalClipToLayer, MergeIntersection>(kRgbLinear, kUnion),
    /* 60 split */ special<SplitUnion, SplitClipToBackdrop, SplitClipToLayer, ZeroAlphaBackdrop>(kSpaceAuto, kClipToBackdrop),
    /* 61 pass-through */ special<ReplaceUnion, ReplaceClipToBackdrop, ReplaceClipToLayer, ReplaceIntersection>(kRgbLinear, kUnion),
    /* 62 replace */ special<ReplaceUnion, ReplaceClipToBackdrop, ReplaceClipToLayer, ReplaceIntersection>(kRgbLinear, kUnion),
    /* 63 anti-erase */ special<AntiEraseUnion, BackdropOnly, AntiEraseClipToLayer, AntiEraseIntersection>(kSpaceAuto, kUnion),
};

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

struct Plan {
  BlendRow blend;
  CompositeRow composite[2];  // without / with mask
  const Babl* to_blend;       // null: blend in the working format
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

  Plan plan{};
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
  switch (info.kind) {
    case Kind::kSpecial:
      plan.composite[0] = info.special[slot][0];
      plan.composite[1] = info.special[slot][1];
      break;
    case Kind::kLegacy:
      plan.blend = info.blend;
      plan.composite[0] = row<Legacy>(false);
      plan.composite[1] = row<Legacy>(true);
      break;
    case Kind::kGeneric:
    case Kind::kSubtractive: {
      static const CompositeRow plain[4][2] = {
          {row<Union>(false), row<Union>(true)},
          {row<ClipToBackdrop>(false), row<ClipToBackdrop>(true)},
          {row<ClipToLayer>(false), row<ClipToLayer>(true)},
          {row<Intersection>(false), row<Intersection>(true)}};
      static const CompositeRow subtractive[4][2] = {
          {row<UnionSub>(false), row<UnionSub>(true)},
          {row<ClipToBackdropSub>(false), row<ClipToBackdropSub>(true)},
          {row<ClipToLayerSub>(false), row<ClipToLayerSub>(true)},
          {row<IntersectionSub>(false), row<IntersectionSub>(true)}};
      const auto& table = info.kind == Kind::kGeneric ? plain : subtractive;
      plan.blend = info.blend;
      plan.composite[0] = table[slot][0];
      plan.composite[1] = table[slot][1];
      // blend-space auto blends in the working space itself.  The conversion always starts
      // from the resolved working space, so a blend space set beside composite-space auto
      // (which stops GIMP 2.10 on an assertion) simply blends in that space.
      int bs = self->blend_space;
      if (bs >= kRgbLinear && bs <= kLab && bs != cs) {
        const Babl* blend_format = format_for(bs);
        plan.to_blend = babl_fish(format, blend_format);
        plan.from_blend = babl_fish(blend_format, format);
      }
      break;
    }
  }
  if (plan.layer_only) {
    plan.blend = nullptr;
    plan.to_blend = plan.from_blend = nullptr;
    plan.composite[0] = row<LayerOnly>(false);
    plan.composite[1] = row<LayerOnly>(true);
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
    if (!m) row<LayerOnly>(false)(l, l, nullptr, nullptr, out, static_cast<int>(samples), o);
    else row<LayerOnly>(true)(l, l, nullptr, m, out, static_cast<int>(samples), o);
    return TRUE;
  }
  if (plan.dissolve) {
    process_dissolve(self, b, l, m, out, samples, roi);
    return TRUE;
  }

  const CompositeRow composite = plan.composite[m != nullptr];
  alignas(16) float conv_b[kBlock * 4], conv_l[kBlock * 4], blended[kBlock * 4], back[kBlock * 4];
  alignas(16) float tail_b[kBlock * 4], tail_l[kBlock * 4];
  for (glong start = 0; start < samples; start += kBlock) {
    const int n = static_cast<int>(std::min<glong>(kBlock, samples - start));
    const float* bp = b + 4 * start;
    const float* lp = l + 4 * start;
    const float* c = nullptr;
    if (plan.blend) {
      if (plan.to_blend) {
        // babl converts groups of four pixels with vector code and a short remainder with
        // scalar code that rounds differently; padding every run to a multiple of four keeps a
        // pixel's result independent of where GEGL happened to split the work.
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
        plan.blend(conv_b, conv_l, blended, n4, plan.luma);
        babl_process(plan.from_blend, blended, back, n4);
        c = back;
      } else {
        plan.blend(bp, lp, blended, n, plan.luma);
        c = blended;
      }
    }
    composite(bp, lp, c, m ? m + start : nullptr, out + 4 * start, n, o);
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
