// Per-pixel blend and compositing kernels of gimp:layer-mode, written for one pixel in plain
// scalar arithmetic and run by the row loops of rows-impl.h over whole planes, which the compiler
// turns into vector code.  A kernel therefore never branches: both sides of a choice are
// computed and one is selected, so that every lane runs the same instructions.  All colours are
// straight (not premultiplied); nothing clamps unless a formula says so, so HDR and negative
// values pass through.  Divisions that could blow up use safe_div.
//
// Included once per instruction set, inside that build's namespace: nothing here may depend on
// an inline function from a shared header, which the linker would merge across builds.
#ifndef SX_HOST_ROWS_IMPL
#error "kernels.h is included by rows-impl.h only"
#endif

constexpr float kEps = 1e-6f;

struct Px {
  float r, g, b;
};

// As std::min and std::max (the second argument wins only when strictly smaller or larger).
inline float min2(float a, float b) { return b < a ? b : a; }
inline float max2(float a, float b) { return a < b ? b : a; }
inline float max3(Px p) { return max2(p.r, max2(p.g, p.b)); }
inline float min3(Px p) { return min2(p.r, min2(p.g, p.b)); }
inline float abs1(float x) { return x < 0.0f ? -x : x; }
inline float clamp01(float v) { return v < 0.0f ? 0.0f : (1.0f < v ? 1.0f : v); }
inline Px sel(bool c, Px a, Px b) { return {c ? a.r : b.r, c ? a.g : b.g, c ? a.b : b.b}; }

// 0 for a vanishing numerator, otherwise x / y bounded to +-1e6: never inf or NaN.
inline float safe_div(float x, float y) {
  float r = x / y;
  r = r == r ? r : 0.0f;
  r = r < -1e6f ? -1e6f : (1e6f < r ? 1e6f : r);
  return abs1(x) <= kEps ? 0.0f : r;
}

inline float luma(Luma y, Px p) { return y.r * p.r + y.g * p.g + y.b * p.b; }

// ---------------------------------------------------------------- channel-wise blends
// Each blend gives the blended colour; `ca`, the blended alpha, comes in as the layer alpha and
// only the subtractive mode changes it.

#define SX_CHANNEL_BLEND(Name, expr)                              \
  struct Name {                                                   \
    static inline float ch(float b, float l) { return (expr); }   \
    static inline Px blend(Px b, Px l, float&, Luma) {            \
      return {ch(b.r, l.r), ch(b.g, l.g), ch(b.b, l.b)};          \
    }                                                             \
  };

SX_CHANNEL_BLEND(Overlay, b < 0.5f ? 2.0f * b * l : 1.0f - 2.0f * (1.0f - b) * (1.0f - l))
SX_CHANNEL_BLEND(Multiply, b* l)
SX_CHANNEL_BLEND(Screen, 1.0f - (1.0f - b) * (1.0f - l))
SX_CHANNEL_BLEND(Difference, abs1(b - l))
SX_CHANNEL_BLEND(Addition, b + l)
SX_CHANNEL_BLEND(Subtract, b - l)
SX_CHANNEL_BLEND(DarkenOnly, min2(b, l))
SX_CHANNEL_BLEND(LightenOnly, max2(b, l))
SX_CHANNEL_BLEND(Divide, safe_div(b, l))
SX_CHANNEL_BLEND(Dodge, safe_div(b, 1.0f - l))
SX_CHANNEL_BLEND(Burn, 1.0f - safe_div(1.0f - b, l))
SX_CHANNEL_BLEND(Hardlight, l > 0.5f ? min2(1.0f - (1.0f - b) * (2.0f - 2.0f * l), 1.0f)
                                     : min2(2.0f * b * l, 1.0f))
SX_CHANNEL_BLEND(Softlight, (1.0f - b) * (b * l) + b * (1.0f - (1.0f - b) * (1.0f - l)))
SX_CHANNEL_BLEND(GrainExtract, b - l + 0.5f)
SX_CHANNEL_BLEND(GrainMerge, b + l - 0.5f)
// Each half clamps on its own side only, so out-of-range inputs can still leave [0, 1].
SX_CHANNEL_BLEND(VividLight, l <= 0.5f ? max2(1.0f - safe_div(1.0f - b, 2.0f * l), 0.0f)
                                       : min2(safe_div(b, 2.0f * (1.0f - l)), 1.0f))
SX_CHANNEL_BLEND(PinLight, l > 0.5f ? max2(b, 2.0f * (l - 0.5f)) : min2(b, 2.0f * l))
SX_CHANNEL_BLEND(LinearLight, b + 2.0f * l - 1.0f)
SX_CHANNEL_BLEND(HardMix, b + l < 1.0f ? 0.0f : 1.0f)
SX_CHANNEL_BLEND(Exclusion, 0.5f - 2.0f * (b - 0.5f) * (l - 0.5f))
SX_CHANNEL_BLEND(LinearBurn, b + l - 1.0f)

// Legacy formulas: some clamp, some use 8-bit era constants.
SX_CHANNEL_BLEND(MultiplyLegacy, b* l)
SX_CHANNEL_BLEND(ScreenLegacy, 1.0f - (1.0f - b) * (1.0f - l))
// The old overlay (and the old soft light, which is the same formula).
SX_CHANNEL_BLEND(OverlayLegacy, b*(b + 2.0f * l * (1.0f - b)))
SX_CHANNEL_BLEND(DifferenceLegacy, abs1(b - l))
SX_CHANNEL_BLEND(AdditionLegacy, clamp01(b + l))
SX_CHANNEL_BLEND(SubtractLegacy, clamp01(b - l))
SX_CHANNEL_BLEND(DarkenOnlyLegacy, min2(b, l))
SX_CHANNEL_BLEND(LightenOnlyLegacy, max2(b, l))
SX_CHANNEL_BLEND(DivideLegacy, clamp01(safe_div(b, l)))
SX_CHANNEL_BLEND(DodgeLegacy, clamp01(safe_div(b, 1.0f - l)))
SX_CHANNEL_BLEND(BurnLegacy, clamp01(1.0f - safe_div(1.0f - b, l)))
SX_CHANNEL_BLEND(HardlightLegacy,
                 l > 128.0f / 255.0f ? min2(1.0f - (1.0f - b) * (1.0f - 2.0f * (l - 128.0f / 255.0f)), 1.0f)
                                     : min2(2.0f * b * l, 1.0f))
SX_CHANNEL_BLEND(GrainExtractLegacy, clamp01(b - l + 128.0f / 255.0f))
SX_CHANNEL_BLEND(GrainMergeLegacy, clamp01(b + l - 128.0f / 255.0f))

#undef SX_CHANNEL_BLEND

// ---------------------------------------------------------------- component blends

// LCh blends read the three numbers as L, a, b whatever space they are in.
struct LchHue {
  static inline Px blend(Px b, Px l, float&, Luma) {
    float cl = __builtin_sqrtf(l.g * l.g + l.b * l.b);
    float cb = __builtin_sqrtf(b.g * b.g + b.b * b.b);
    return sel(cl > kEps, Px{b.r, cb * l.g / cl, cb * l.b / cl}, b);
  }
};

struct LchChroma {
  static inline Px blend(Px b, Px l, float&, Luma) {
    float cl = __builtin_sqrtf(l.g * l.g + l.b * l.b);
    float cb = __builtin_sqrtf(b.g * b.g + b.b * b.b);
    // no hue of its own: hue angle 0
    return sel(cb > kEps, Px{b.r, b.g * cl / cb, b.b * cl / cb}, Px{b.r, cl, 0.0f});
  }
};

struct LchColor {
  static inline Px blend(Px b, Px l, float&, Luma) { return {b.r, l.g, l.b}; }
};

struct LchLightness {
  static inline Px blend(Px b, Px l, float&, Luma) { return {l.r, b.g, b.b}; }
};

struct HsvHue {
  static inline Px blend(Px b, Px l, float&, Luma) {
    float lmax = max3(l), lmin = min3(l), dl = lmax - lmin;
    float bmax = max3(b), bmin = min3(b);
    float k = bmax != 0.0f ? (bmax - bmin) / dl : 0.0f;
    float off = bmax - lmax * k;
    return sel(dl > kEps, Px{l.r * k + off, l.g * k + off, l.b * k + off}, b);
  }
};

struct HsvSaturation {
  static inline Px blend(Px b, Px l, float&, Luma) {
    float bmax = max3(b), bmin = min3(b), db = bmax - bmin;
    float lmax = max3(l), lmin = min3(l);
    float sl = abs1(lmax) > kEps ? (lmax - lmin) / lmax : 0.0f;
    float ratio = sl * bmax / db;
    return sel(db > kEps,
               Px{bmax - (bmax - b.r) * ratio, bmax - (bmax - b.g) * ratio, bmax - (bmax - b.b) * ratio}, b);
  }
};

struct HslColor {
  static inline Px blend(Px b, Px l, float&, Luma) {
    float lb = (max3(b) + min3(b)) * 0.5f;
    float ll = (max3(l) + min3(l)) * 0.5f;
    float d = min2(lb, 1.0f - lb);
    float e = min2(ll, 1.0f - ll);
    float k = d / e;
    float off = (lb > 0.5f ? 1.0f - 2.0f * d : 0.0f) + (ll > 0.5f ? 2.0f * d - k : 0.0f);
    return sel(abs1(ll) > kEps && abs1(1.0f - ll) > kEps, Px{l.r * k + off, l.g * k + off, l.b * k + off},
               Px{lb, lb, lb});
  }
};

struct HsvValue {
  static inline Px blend(Px b, Px l, float&, Luma) {
    float vb = max3(b), vl = max3(l);
    float k = vl / vb;
    return sel(abs1(vb) > kEps, Px{b.r * k, b.g * k, b.b * k}, Px{vl, vl, vl});
  }
};

struct Luminance {
  static inline Px blend(Px b, Px l, float&, Luma y) {
    float k = safe_div(luma(y, l), luma(y, b));
    return {b.r * k, b.g * k, b.b * k};
  }
};

struct LumaDarkenOnly {
  static inline Px blend(Px b, Px l, float&, Luma y) { return sel(luma(y, b) <= luma(y, l), b, l); }
};

struct LumaLightenOnly {
  static inline Px blend(Px b, Px l, float&, Luma y) { return sel(luma(y, b) >= luma(y, l), b, l); }
};

// Subtractive: `ca` becomes the fraction of the overlapped content that is kept.
struct ColorErase {
  static inline float part(float b, float l, float eps) {
    const float x = clamp01(b), y = clamp01(l);
    // (x − y) / (1 − y) above the layer, (y − x) / y below it: one division either way
    const bool above = x > y;
    const float a = (above ? x - y : y - x) / (above ? 1.0f - y : y);
    const float grown = max2(eps, a);
    return abs1(x - y) > kEps ? grown : eps;
  }
  static inline Px blend(Px b, Px l, float& ca, Luma) {
    float eps = part(b.b, l.b, part(b.g, l.g, part(b.r, l.r, 0.0f)));
    ca = eps;
    Px c{(b.r - l.r) / eps + l.r, (b.g - l.g) / eps + l.g, (b.b - l.b) / eps + l.b};
    return sel(eps > kEps, c, Px{0.0f, 0.0f, 0.0f});
  }
};

// HSV / HSL helpers for the legacy component modes (clamped, like the 8-bit originals).
inline float hue_of(Px p, float mx, float d) {
  float h = p.r == mx ? (p.g - p.b) / d : p.g == mx ? 2.0f + (p.b - p.r) / d : 4.0f + (p.r - p.g) / d;
  h /= 6.0f;
  h = h < 0.0f ? h + 1.0f : h;
  return d > 0.0f ? h : 0.0f;
}

inline Px rgb_to_hsv(Px p) {
  float mx = max3(p), mn = min3(p), d = mx - mn;
  return {hue_of(p, mx, d), mx > 0.0f ? d / mx : 0.0f, mx};
}

inline Px hsv_to_rgb(Px hsv) {
  float h = hsv.r, s = hsv.g, v = hsv.b;
  h = h * 6.0f;
  h = h >= 6.0f ? 0.0f : h;
  float fl = __builtin_floorf(h);
  float f = h - fl, w = v * (1.0f - s), q = v * (1.0f - s * f), t = v * (1.0f - s * (1.0f - f));
  Px p = fl == 0.0f   ? Px{v, t, w}
         : fl == 1.0f ? Px{q, v, w}
         : fl == 2.0f ? Px{w, v, t}
         : fl == 3.0f ? Px{w, q, v}
         : fl == 4.0f ? Px{t, w, v}
                      : Px{v, w, q};
  return sel(s == 0.0f, Px{v, v, v}, p);
}

inline Px rgb_to_hsl(Px p) {
  float mx = max3(p), mn = min3(p), d = mx - mn, l = (mx + mn) * 0.5f;
  float s = l <= 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
  return {hue_of(p, mx, d), d > 0.0f ? s : 0.0f, l};
}

inline float hsl_channel(float n1, float n2, float h) {
  h = h > 1.0f ? h - 1.0f : h < 0.0f ? h + 1.0f : h;
  return h < 1.0f / 6.0f ? n1 + (n2 - n1) * h * 6.0f
         : h < 0.5f      ? n2
         : h < 2.0f / 3.0f ? n1 + (n2 - n1) * (2.0f / 3.0f - h) * 6.0f
                           : n1;
}

inline Px hsl_to_rgb(Px hsl) {
  float h = hsl.r, s = hsl.g, l = hsl.b;
  float m2 = l <= 0.5f ? l * (1.0f + s) : l + s - l * s;
  float m1 = 2.0f * l - m2;
  Px p{hsl_channel(m1, m2, h + 1.0f / 3.0f), hsl_channel(m1, m2, h), hsl_channel(m1, m2, h - 1.0f / 3.0f)};
  return sel(s == 0.0f, Px{l, l, l}, p);
}

struct HsvHueLegacy {
  static inline Px blend(Px b, Px l, float&, Luma) {
    Px hb = rgb_to_hsv(b), hl = rgb_to_hsv(l);
    hb.r = hl.g != 0.0f ? hl.r : hb.r;
    return hsv_to_rgb(hb);
  }
};

struct HsvSaturationLegacy {
  static inline Px blend(Px b, Px l, float&, Luma) {
    Px hb = rgb_to_hsv(b), hl = rgb_to_hsv(l);
    hb.g = hl.g;
    return hsv_to_rgb(hb);
  }
};

struct HsvValueLegacy {
  static inline Px blend(Px b, Px l, float&, Luma) {
    Px hb = rgb_to_hsv(b), hl = rgb_to_hsv(l);
    hb.b = hl.b;
    return hsv_to_rgb(hb);
  }
};

struct HslColorLegacy {
  static inline Px blend(Px b, Px l, float&, Luma) {
    Px hb = rgb_to_hsl(b), hl = rgb_to_hsl(l);
    hl.b = hb.b;
    return hsl_to_rgb(hl);
  }
};

// ---------------------------------------------------------------- compositing
// A compositor takes the backdrop b (alpha ab), the layer l (alpha al), the blended colour c
// (alpha ca), the mask value m and the opacity o, and gives the result colour r and alpha a.

#define SX_COMPOSITOR(Name) \
  struct Name {             \
    static inline void px(Px b, float ab, Px l, float al, Px c, float ca, float m, float o, Px& r, float& a)
#define SX_END \
  }            \
  ;

// Generic modes.
SX_COMPOSITOR(Union) {
  (void)ca;
  float la = al * o * m;
  a = la + (1.0f - la) * ab;
  float wc = la * ab, wl = la * (1.0f - ab), wb = (1.0f - la) * ab, inv = 1.0f / a;
  Px mix{(wc * c.r + wl * l.r + wb * b.r) * inv, (wc * c.g + wl * l.g + wb * b.g) * inv,
         (wc * c.b + wl * l.b + wb * b.b) * inv};
  r = sel(la == 0.0f || a == 0.0f, b, sel(ab == 0.0f, l, mix));
}
SX_END

SX_COMPOSITOR(ClipToBackdrop) {
  (void)l, (void)al;
  float t = ca * o * m;
  Px mix{t * c.r + (1.0f - t) * b.r, t * c.g + (1.0f - t) * b.g, t * c.b + (1.0f - t) * b.b};
  r = sel(ab == 0.0f || t == 0.0f, b, mix);
  a = ab;
}
SX_END

SX_COMPOSITOR(ClipToLayer) {
  (void)ca;
  float la = al * o * m;
  Px mix{ab * c.r + (1.0f - ab) * l.r, ab * c.g + (1.0f - ab) * l.g, ab * c.b + (1.0f - ab) * l.b};
  r = sel(la == 0.0f, b, sel(ab == 0.0f, l, mix));
  a = la;
}
SX_END

SX_COMPOSITOR(Intersection) {
  (void)l, (void)al;
  a = ab * ca * o * m;
  r = sel(a != 0.0f, c, b);
}
SX_END

// Subtractive modes (color erase): ca is the kept fraction of the overlapped content.
SX_COMPOSITOR(UnionSub) {
  float la = al * o * m, e = ca;
  a = ab + la - (2.0f - e) * ab * la;
  float s = ab / a, k = 1.0f / ab - 1.0f;
  Px mix{s * (la * (e * c.r + k * l.r - b.r) + b.r), s * (la * (e * c.g + k * l.g - b.g) + b.g),
         s * (la * (e * c.b + k * l.b - b.b) + b.b)};
  r = sel(la == 0.0f || a == 0.0f, b, sel(ab == 0.0f, l, mix));
}
SX_END

SX_COMPOSITOR(ClipToBackdropSub) {
  (void)l;
  float la = al * o * m, kk = ca * la;
  a = ab * (1.0f - la + kk);
  float s = kk / (1.0f - la + kk);  // kk > 0 keeps the divisor positive where it counts
  Px mix{s * c.r + (1.0f - s) * b.r, s * c.g + (1.0f - s) * b.g, s * c.b + (1.0f - s) * b.b};
  r = sel(ab == 0.0f || kk == 0.0f, b, mix);
}
SX_END

SX_COMPOSITOR(ClipToLayerSub) {
  float la = al * o * m, kk = ca * ab;
  a = la * (1.0f - ab + kk);
  float s = kk / (1.0f - ab + kk);
  Px mix{s * c.r + (1.0f - s) * l.r, s * c.g + (1.0f - s) * l.g, s * c.b + (1.0f - s) * l.b};
  // a == 0 also guards the divisor
  r = sel(la == 0.0f, b, sel(ab == 0.0f || a == 0.0f, l, mix));
}
SX_END

SX_COMPOSITOR(IntersectionSub) {
  (void)l;
  a = ab * al * ca * o * m;
  r = sel(a != 0.0f, c, b);
}
SX_END

// Legacy modes keep the backdrop alpha and weigh by the smaller of the two alphas.
SX_COMPOSITOR(Legacy) {
  (void)l, (void)ca;
  float kk = min2(ab, al) * o * m;
  float a2 = ab + (1.0f - ab) * kk;
  float s = kk / a2;
  Px mix{s * c.r + (1.0f - s) * b.r, s * c.g + (1.0f - s) * b.g, s * c.b + (1.0f - s) * b.b};
  r = sel(kk != 0.0f && a2 != 0.0f, mix, b);
  a = ab;
}
SX_END

// Modes with their own compositing never read c.
#define SX_SPECIAL(Name)                                                                        \
  struct Name {                                                                                 \
    static inline void px(Px b, float ab, Px l, float al, Px, float, float m, float o, Px& r, \
                          float& a)

SX_SPECIAL(NormalUnion) {
  float la = al * o * m;
  a = la + ab - la * ab;
  float w = la / a;
  r = sel(a != 0.0f, Px{w * l.r + (1.0f - w) * b.r, w * l.g + (1.0f - w) * b.g, w * l.b + (1.0f - w) * b.b}, b);
}
SX_END

SX_SPECIAL(NormalClipToBackdrop) {
  float la = al * o * m;
  r = {b.r + (l.r - b.r) * la, b.g + (l.g - b.g) * la, b.b + (l.b - b.b) * la};
  a = ab;
}
SX_END

SX_SPECIAL(NormalClipToLayer) {
  (void)ab;
  a = al * o * m;
  r = sel(a != 0.0f, l, b);
}
SX_END

SX_SPECIAL(NormalIntersection) {
  a = ab * al * o * m;
  r = sel(a != 0.0f, l, b);
}
SX_END

SX_SPECIAL(BehindUnion) {
  float la = al * o * m;
  a = la + (1.0f - la) * ab;
  float s = ab / a;
  r = sel(a == 0.0f, l, Px{s * b.r + (1.0f - s) * l.r, s * b.g + (1.0f - s) * l.g, s * b.b + (1.0f - s) * l.b});
}
SX_END

SX_SPECIAL(BehindClipToBackdrop) {
  (void)al, (void)m, (void)o;
  r = sel(ab != 0.0f, b, l);
  a = ab;
}
SX_END

SX_SPECIAL(BehindClipToLayer) {
  a = al * o * m;
  r = sel(a == 0.0f, l, Px{l.r + (b.r - l.r) * ab, l.g + (b.g - l.g) * ab, l.b + (b.b - l.b) * ab});
}
SX_END

SX_SPECIAL(BehindIntersection) {
  a = ab * al * o * m;
  r = sel(a != 0.0f, b, l);
}
SX_END

// Split subtracts the layer's alpha from the backdrop; colours are never mixed.
SX_SPECIAL(SplitUnion) {
  float la = al * o * m;
  bool keep = la <= ab;
  r = sel(keep, b, l);
  a = keep ? ab - la : la - ab;
}
SX_END

SX_SPECIAL(SplitClipToBackdrop) {
  (void)l;
  r = b;
  a = max2(ab - al * o * m, 0.0f);
}
SX_END

SX_SPECIAL(SplitClipToLayer) {
  a = max2(al * o * m - ab, 0.0f);
  r = sel(a != 0.0f, l, b);
}
SX_END

SX_SPECIAL(ZeroAlphaBackdrop) {
  (void)ab, (void)l, (void)al, (void)m, (void)o;
  r = b;
  a = 0.0f;
}
SX_END

// Replace: opacity (and mask) weigh the layer; its own alpha is not a weight.
SX_SPECIAL(ReplaceUnion) {
  float t = o * m;
  a = ab + (al - ab) * t;
  float s = a != 0.0f ? t * al / a : t;
  r = {b.r + (l.r - b.r) * s, b.g + (l.g - b.g) * s, b.b + (l.b - b.b) * s};
}
SX_END

SX_SPECIAL(ReplaceClipToBackdrop) {
  (void)l, (void)al;
  r = b;
  a = ab * (1.0f - o * m);
}
SX_END

SX_SPECIAL(ReplaceClipToLayer) {
  (void)b, (void)ab;
  r = l;
  a = al * o * m;
}
SX_END

SX_SPECIAL(ReplaceIntersection) {
  (void)b, (void)ab, (void)l, (void)al, (void)m, (void)o;
  r = {0.0f, 0.0f, 0.0f};
  a = 0.0f;
}
SX_END

// Erase removes the layer's alpha from the backdrop, anti-erase adds it back.
SX_SPECIAL(EraseUnion) {
  float la = al * o * m;
  a = ab + la - 2.0f * ab * la;
  float s = ab * (1.0f - la) / a;
  r = sel(a == 0.0f, b, Px{s * b.r + (1.0f - s) * l.r, s * b.g + (1.0f - s) * l.g, s * b.b + (1.0f - s) * l.b});
}
SX_END

SX_SPECIAL(EraseClipToBackdrop) {
  (void)l;
  r = b;
  a = ab * (1.0f - al * o * m);
}
SX_END

SX_SPECIAL(EraseClipToLayer) {
  a = al * o * m * (1.0f - ab);
  r = sel(a != 0.0f, l, b);
}
SX_END

SX_SPECIAL(AntiEraseUnion) {
  (void)l;
  float la = al * o * m;
  r = b;
  a = ab + la - ab * la;
}
SX_END

SX_SPECIAL(BackdropOnly) {
  (void)l, (void)al, (void)m, (void)o;
  r = b;
  a = ab;
}
SX_END

SX_SPECIAL(AntiEraseClipToLayer) {
  (void)ab, (void)l;
  r = b;
  a = al * o * m;
}
SX_END

SX_SPECIAL(AntiEraseIntersection) {
  (void)l;
  r = b;
  a = ab * al * o * m;
}
SX_END

// Merge: the backdrop keeps only the alpha the layer leaves over.
SX_SPECIAL(MergeUnion) {
  float la = al * o * m, ba = min2(ab, 1.0f - la);
  a = ba + la;
  float s = la / a;
  r = sel(a == 0.0f, b, Px{b.r + (l.r - b.r) * s, b.g + (l.g - b.g) * s, b.b + (l.b - b.b) * s});
}
SX_END

// Clipped to the backdrop, the layer shows only where the two alphas together exceed 1.
SX_SPECIAL(MergeClipToBackdrop) {
  float excess = al * o * m + ab - 1.0f;
  float w = excess / ab;
  r = sel(ab == 0.0f || excess <= 0.0f, b,
          Px{b.r + (l.r - b.r) * w, b.g + (l.g - b.g) * w, b.b + (l.b - b.b) * w});
  a = ab;
}
SX_END

SX_SPECIAL(MergeIntersection) {
  a = max2(al * o * m + ab - 1.0f, 0.0f);
  r = sel(a != 0.0f, l, b);
}
SX_END

// Output where there is no backdrop at all: the layer, faded by opacity and mask.
SX_SPECIAL(LayerOnly) {
  (void)b, (void)ab;
  r = l;
  a = al * o * m;
}
SX_END

#undef SX_SPECIAL
#undef SX_COMPOSITOR
#undef SX_END
