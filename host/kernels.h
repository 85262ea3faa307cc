// Per-pixel blend and compositing kernels of gimp:layer-mode.  All colours are straight
// (not premultiplied) float RGBA; nothing clamps unless a formula says so, so HDR and negative
// values pass through.  Divisions that could blow up use safe_div.
#pragma once

#include <algorithm>
#include <cmath>

namespace sx::host {

constexpr float kEps = 1e-6f;

// 0 for a vanishing numerator, otherwise x / y bounded to +-1e6: never inf or NaN.
inline float safe_div(float x, float y) {
  if (std::fabs(x) <= kEps) return 0.0f;
  float r = x / y;
  if (!(r == r)) return 0.0f;
  return std::clamp(r, -1e6f, 1e6f);
}

inline float max3(const float* p) { return std::max(p[0], std::max(p[1], p[2])); }
inline float min3(const float* p) { return std::min(p[0], std::min(p[1], p[2])); }
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Luminance weights of the working space (sRGB's D50-adapted ones unless told otherwise).
struct Luma {
  float r = 0.2224879f, g = 0.7169038f, b = 0.0606083f;
  float operator()(const float* p) const { return r * p[0] + g * p[1] + b * p[2]; }
};

// ---------------------------------------------------------------- four-lane helpers
// A pixel is one four-lane vector; the channel-wise blends run on all lanes at once with the
// same IEEE operations, in the same order, as their one-channel formulas (the alpha lane is
// replaced afterwards).

typedef float v4 __attribute__((vector_size(16)));
typedef int v4i __attribute__((vector_size(16)));

inline v4 load4(const float* p) {
  v4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
inline void store4(float* p, v4 v) { __builtin_memcpy(p, &v, sizeof v); }
inline v4 splat(float x) { return v4{x, x, x, x}; }
inline v4 sel(v4i mask, v4 a, v4 b) { return mask ? a : b; }
inline v4 vabs(v4 x) { return sel(x < 0.0f, -x, x); }
inline v4 vmin(v4 a, v4 b) { return sel(b < a, b, a); }  // as std::min(a, b)
inline v4 vmax(v4 a, v4 b) { return sel(a < b, b, a); }  // as std::max(a, b)
inline v4 vmin(v4 a, float b) { return vmin(a, splat(b)); }
inline v4 vmax(v4 a, float b) { return vmax(a, splat(b)); }
inline v4 vclamp01(v4 v) { return sel(v < 0.0f, splat(0.0f), sel(1.0f < v, splat(1.0f), v)); }
inline v4 vsafe_div(v4 x, v4 y) {
  v4 r = x / y;
  r = sel(r == r, r, splat(0.0f));
  r = sel(r < -1e6f, splat(-1e6f), sel(1e6f < r, splat(1e6f), r));
  return sel(vabs(x) <= kEps, splat(0.0f), r);
}

// ---------------------------------------------------------------- channel-wise blends
// Each kernel writes c[0..2]; the blended alpha c[3] is the layer alpha unless noted.

#define SX_CHANNEL_BLEND(Name, expr)                                     \
  struct Name {                                                          \
    static inline void apply(const float* bp, const float* lp, float* c, \
                             const Luma&) {                              \
      const v4 b = load4(bp), l = load4(lp);                             \
      v4 r = (expr);                                                     \
      r[3] = lp[3];                                                      \
      store4(c, r);                                                      \
    }                                                                    \
  };

SX_CHANNEL_BLEND(Overlay, sel(b < 0.5f, 2.0f * b * l, 1.0f - 2.0f * (1.0f - b) * (1.0f - l)))
SX_CHANNEL_BLEND(Multiply, b* l)
SX_CHANNEL_BLEND(Screen, 1.0f - (1.0f - b) * (1.0f - l))
SX_CHANNEL_BLEND(Difference, vabs(b - l))
SX_CHANNEL_BLEND(Addition, b + l)
SX_CHANNEL_BLEND(Subtract, b - l)
SX_CHANNEL_BLEND(DarkenOnly, vmin(b, l))
SX_CHANNEL_BLEND(LightenOnly, vmax(b, l))
SX_CHANNEL_BLEND(Divide, vsafe_div(b, l))
SX_CHANNEL_BLEND(Dodge, vsafe_div(b, 1.0f - l))
SX_CHANNEL_BLEND(Burn, 1.0f - vsafe_div(1.0f - b, l))
SX_CHANNEL_BLEND(Hardlight, sel(l > 0.5f, vmin(1.0f - (1.0f - b) * (2.0f - 2.0f * l), 1.0f),
                                vmin(2.0f * b * l, 1.0f)))
SX_CHANNEL_BLEND(Softlight, (1.0f - b) * (b * l) + b * (1.0f - (1.0f - b) * (1.0f - l)))
SX_CHANNEL_BLEND(GrainExtract, b - l + 0.5f)
SX_CHANNEL_BLEND(GrainMerge, b + l - 0.5f)
// Each half clamps on its own side only, so out-of-range inputs can still leave [0, 1].
SX_CHANNEL_BLEND(VividLight, sel(l <= 0.5f, vmax(1.0f - vsafe_div(1.0f - b, 2.0f * l), 0.0f),
                                 vmin(vsafe_div(b, 2.0f * (1.0f - l)), 1.0f)))
SX_CHANNEL_BLEND(PinLight, sel(l > 0.5f, vmax(b, 2.0f * (l - 0.5f)), vmin(b, 2.0f * l)))
SX_CHANNEL_BLEND(LinearLight, b + 2.0f * l - 1.0f)
SX_CHANNEL_BLEND(HardMix, sel(b + l < 1.0f, splat(0.0f), splat(1.0f)))
SX_CHANNEL_BLEND(Exclusion, 0.5f - 2.0f * (b - 0.5f) * (l - 0.5f))
SX_CHANNEL_BLEND(LinearBurn, b + l - 1.0f)

// Legacy formulas: some clamp, some use 8-bit era constants.
SX_CHANNEL_BLEND(MultiplyLegacy, b* l)
SX_CHANNEL_BLEND(ScreenLegacy, 1.0f - (1.0f - b) * (1.0f - l))
// The old overlay (and the old soft light, which is the same formula).
SX_CHANNEL_BLEND(OverlayLegacy, b*(b + 2.0f * l * (1.0f - b)))
SX_CHANNEL_BLEND(DifferenceLegacy, vabs(b - l))
SX_CHANNEL_BLEND(AdditionLegacy, vclamp01(b + l))
SX_CHANNEL_BLEND(SubtractLegacy, vclamp01(b - l))
SX_CHANNEL_BLEND(DarkenOnlyLegacy, vmin(b, l))
SX_CHANNEL_BLEND(LightenOnlyLegacy, vmax(b, l))
SX_CHANNEL_BLEND(DivideLegacy, vclamp01(vsafe_div(b, l)))
SX_CHANNEL_BLEND(DodgeLegacy, vclamp01(vsafe_div(b, 1.0f - l)))
SX_CHANNEL_BLEND(BurnLegacy, vclamp01(1.0f - vsafe_div(1.0f - b, l)))
SX_CHANNEL_BLEND(HardlightLegacy,
                 sel(l > 128.0f / 255.0f,
                     vmin(1.0f - (1.0f - b) * (1.0f - 2.0f * (l - 128.0f / 255.0f)), 1.0f),
                     vmin(2.0f * b * l, 1.0f)))
SX_CHANNEL_BLEND(GrainExtractLegacy, vclamp01(b - l + 128.0f / 255.0f))
SX_CHANNEL_BLEND(GrainMergeLegacy, vclamp01(b + l - 128.0f / 255.0f))

#undef SX_CHANNEL_BLEND

// ---------------------------------------------------------------- component blends

// LCh blends read the three numbers as L, a, b whatever space they are in.
struct LchHue {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float cl = std::sqrt(l[1] * l[1] + l[2] * l[2]);
    if (cl > kEps) {
      float cb = std::sqrt(b[1] * b[1] + b[2] * b[2]);
      c[0] = b[0];
      c[1] = cb * l[1] / cl;
      c[2] = cb * l[2] / cl;
    } else {
      c[0] = b[0]; c[1] = b[1]; c[2] = b[2];
    }
    c[3] = l[3];
  }
};

struct LchChroma {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float cl = std::sqrt(l[1] * l[1] + l[2] * l[2]);
    float cb = std::sqrt(b[1] * b[1] + b[2] * b[2]);
    c[0] = b[0];
    if (cb > kEps) {
      c[1] = b[1] * cl / cb;
      c[2] = b[2] * cl / cb;
    } else {
      c[1] = cl;  // no hue of its own: hue angle 0
      c[2] = 0.0f;
    }
    c[3] = l[3];
  }
};

struct LchColor {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    c[0] = b[0]; c[1] = l[1]; c[2] = l[2]; c[3] = l[3];
  }
};

struct LchLightness {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    c[0] = l[0]; c[1] = b[1]; c[2] = b[2]; c[3] = l[3];
  }
};

struct HsvHue {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float lmax = max3(l), lmin = min3(l), dl = lmax - lmin;
    if (dl > kEps) {
      float bmax = max3(b), bmin = min3(b);
      float k = bmax != 0.0f ? (bmax - bmin) / dl : 0.0f;
      float off = bmax - lmax * k;
      c[0] = l[0] * k + off; c[1] = l[1] * k + off; c[2] = l[2] * k + off;
    } else {
      c[0] = b[0]; c[1] = b[1]; c[2] = b[2];
    }
    c[3] = l[3];
  }
};

struct HsvSaturation {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float bmax = max3(b), bmin = min3(b), db = bmax - bmin;
    float lmax = max3(l), lmin = min3(l);
    if (db > kEps) {
      float sl = std::fabs(lmax) > kEps ? (lmax - lmin) / lmax : 0.0f;
      float ratio = sl * bmax / db;
      c[0] = bmax - (bmax - b[0]) * ratio;
      c[1] = bmax - (bmax - b[1]) * ratio;
      c[2] = bmax - (bmax - b[2]) * ratio;
    } else {
      c[0] = b[0]; c[1] = b[1]; c[2] = b[2];
    }
    c[3] = l[3];
  }
};

struct HslColor {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float lb = (max3(b) + min3(b)) * 0.5f;
    float ll = (max3(l) + min3(l)) * 0.5f;
    if (std::fabs(ll) > kEps && std::fabs(1.0f - ll) > kEps) {
      float d = std::min(lb, 1.0f - lb);
      float e = std::min(ll, 1.0f - ll);
      float k = d / e;
      float off = (lb > 0.5f ? 1.0f - 2.0f * d : 0.0f) + (ll > 0.5f ? 2.0f * d - k : 0.0f);
      c[0] = l[0] * k + off; c[1] = l[1] * k + off; c[2] = l[2] * k + off;
    } else {
      c[0] = c[1] = c[2] = lb;
    }
    c[3] = l[3];
  }
};

struct HsvValue {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float vb = max3(b), vl = max3(l);
    if (std::fabs(vb) > kEps) {
      float k = vl / vb;
      c[0] = b[0] * k; c[1] = b[1] * k; c[2] = b[2] * k;
    } else {
      c[0] = c[1] = c[2] = vl;
    }
    c[3] = l[3];
  }
};

struct Luminance {
  static inline void apply(const float* b, const float* l, float* c, const Luma& y) {
    float k = safe_div(y(l), y(b));
    c[0] = b[0] * k; c[1] = b[1] * k; c[2] = b[2] * k;
    c[3] = l[3];
  }
};

struct LumaDarkenOnly {
  static inline void apply(const float* b, const float* l, float* c, const Luma& y) {
    const float* p = y(b) <= y(l) ? b : l;
    c[0] = p[0]; c[1] = p[1]; c[2] = p[2]; c[3] = l[3];
  }
};

struct LumaLightenOnly {
  static inline void apply(const float* b, const float* l, float* c, const Luma& y) {
    const float* p = y(b) >= y(l) ? b : l;
    c[0] = p[0]; c[1] = p[1]; c[2] = p[2]; c[3] = l[3];
  }
};

// Subtractive: c[3] is the fraction of the overlapped content that is kept.
struct ColorErase {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float eps = 0.0f;
    for (int k = 0; k < 3; k++) {
      float x = clamp01(b[k]), y = clamp01(l[k]);
      if (std::fabs(x - y) > kEps) {
        float a = x > y ? (x - y) / (1.0f - y) : (y - x) / y;
        eps = std::max(eps, a);
      }
    }
    if (eps > kEps) {
      for (int k = 0; k < 3; k++) c[k] = (b[k] - l[k]) / eps + l[k];
    } else {
      c[0] = c[1] = c[2] = 0.0f;
    }
    c[3] = eps;
  }
};

// HSV / HSL helpers for the legacy component modes (clamped, like the 8-bit originals).
inline void rgb_to_hsv(const float* p, float* hsv) {
  float mx = max3(p), mn = min3(p), d = mx - mn;
  float h = 0.0f, s = mx > 0.0f ? d / mx : 0.0f;
  if (d > 0.0f) {
    if (p[0] == mx) h = (p[1] - p[2]) / d;
    else if (p[1] == mx) h = 2.0f + (p[2] - p[0]) / d;
    else h = 4.0f + (p[0] - p[1]) / d;
    h /= 6.0f;
    if (h < 0.0f) h += 1.0f;
  }
  hsv[0] = h; hsv[1] = s; hsv[2] = mx;
}

inline void hsv_to_rgb(const float* hsv, float* p) {
  float h = hsv[0], s = hsv[1], v = hsv[2];
  if (s == 0.0f) { p[0] = p[1] = p[2] = v; return; }
  h = h * 6.0f;
  if (h >= 6.0f) h = 0.0f;
  int i = static_cast<int>(std::floor(h));
  float f = h - i, w = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0: p[0] = v; p[1] = t; p[2] = w; break;
    case 1: p[0] = q; p[1] = v; p[2] = w; break;
    case 2: p[0] = w; p[1] = v; p[2] = t; break;
    case 3: p[0] = w; p[1] = q; p[2] = v; break;
    case 4: p[0] = t; p[1] = w; p[2] = v; break;
    default: p[0] = v; p[1] = w; p[2] = q; break;
  }
}

inline void rgb_to_hsl(const float* p, float* hsl) {
  float mx = max3(p), mn = min3(p), d = mx - mn, l = (mx + mn) * 0.5f;
  float h = 0.0f, s = 0.0f;
  if (d > 0.0f) {
    s = l <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
    if (p[0] == mx) h = (p[1] - p[2]) / d;
    else if (p[1] == mx) h = 2.0f + (p[2] - p[0]) / d;
    else h = 4.0f + (p[0] - p[1]) / d;
    h /= 6.0f;
    if (h < 0.0f) h += 1.0f;
  }
  hsl[0] = h; hsl[1] = s; hsl[2] = l;
}

inline float hsl_channel(float n1, float n2, float h) {
  if (h > 1.0f) h -= 1.0f;
  else if (h < 0.0f) h += 1.0f;
  if (h < 1.0f / 6.0f) return n1 + (n2 - n1) * h * 6.0f;
  if (h < 0.5f) return n2;
  if (h < 2.0f / 3.0f) return n1 + (n2 - n1) * (2.0f / 3.0f - h) * 6.0f;
  return n1;
}

inline void hsl_to_rgb(const float* hsl, float* p) {
  float h = hsl[0], s = hsl[1], l = hsl[2];
  if (s == 0.0f) { p[0] = p[1] = p[2] = l; return; }
  float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  float m1 = 2.0f * l - m2;
  p[0] = hsl_channel(m1, m2, h + 1.0f / 3.0f);
  p[1] = hsl_channel(m1, m2, h);
  p[2] = hsl_channel(m1, m2, h - 1.0f / 3.0f);
}

struct HsvHueLegacy {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float hb[3], hl[3];
    rgb_to_hsv(b, hb); rgb_to_hsv(l, hl);
    if (hl[1] != 0.0f) hb[0] = hl[0];
    hsv_to_rgb(hb, c);
    c[3] = l[3];
  }
};

struct HsvSaturationLegacy {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float hb[3], hl[3];
    rgb_to_hsv(b, hb); rgb_to_hsv(l, hl);
    hb[1] = hl[1];
    hsv_to_rgb(hb, c);
    c[3] = l[3];
  }
};

struct HsvValueLegacy {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float hb[3], hl[3];
    rgb_to_hsv(b, hb); rgb_to_hsv(l, hl);
    hb[2] = hl[2];
    hsv_to_rgb(hb, c);
    c[3] = l[3];
  }
};

struct HslColorLegacy {
  static inline void apply(const float* b, const float* l, float* c, const Luma&) {
    float hb[3], hl[3];
    rgb_to_hsl(b, hb); rgb_to_hsl(l, hl);
    hl[2] = hb[2];
    hsl_to_rgb(hl, c);
    c[3] = l[3];
  }
};

}  // namespace sx::host
