// Colour conversions for the blend space of gimp:layer-mode, for one pixel in plain scalar
// arithmetic that the row loops turn into vector code (see kernels.h): sRGB's curve both ways, and
// linear RGB to CIE Lab (D50) and back.  They agree with the exact functions to within ten units
// in the last place, and with babl's float conversions to about 1e-6, which is how far babl itself
// is from exact; babl takes about three times as long here.  (Beyond 2 on
// the way to linear and beyond 16 on the way to perceptual, babl's float curve is looser, by up to
// 8 %, or exact, depending on the pixel that shares its vector; the operation leaves such values
// to babl.)
//
// Every value takes the same instructions, the unused side of a choice included; nothing below may
// trap or be undefined for any input (NaN, infinities and huge values give some result that the
// caller discards or passes on, as babl would).
#ifndef SX_HOST_ROWS_IMPL
#error "colour.h is included by rows-impl.h only"
#endif

inline unsigned bits_of(float x) {
  unsigned u;
  __builtin_memcpy(&u, &x, sizeof u);
  return u;
}
inline float float_of(unsigned u) {
  float x;
  __builtin_memcpy(&x, &u, sizeof x);
  return x;
}

// The n-th root of a positive normal x: a first guess from the bits of x (the exponent divided
// by n, within a few per cent), then two of Halley's steps, each cubing the relative error;
// the last step is written as a correction, which keeps the result within about a unit in the
// last place.  y ← y + y · (x − yⁿ) / (((n + 1) yⁿ + (n − 1) x) / 2).
template <int n>
inline float root(float x) {
  constexpr float a = (n + 1) * 0.5f, b = (n - 1) * 0.5f;
  constexpr int bias = n == 3 ? 0x2a5137a0 : 0x32c9a000;  // 1065353216 · (1 − 1/n), tuned
  const int u = static_cast<int>(bits_of(x));
  float y = float_of(static_cast<unsigned>(static_cast<int>(static_cast<float>(u) * (1.0f / n)) + bias));
  for (int k = 0; k < 2; k++) {
    float yn = y * y;
    if constexpr (n == 3) yn = yn * y;
    if constexpr (n == 5) yn = yn * yn * y;
    y = y + y * (x - yn) / (a * yn + b * x);
  }
  return y;
}

// sRGB's curve.  Below the knee both ways are the straight line, negative values included, as babl
// has them.
inline float to_perceptual(float x) {
  // x^(1/2.4) = ∛x · ⁴√∛x
  const float c = root<3>(x);
  const float power = c * __builtin_sqrtf(__builtin_sqrtf(c));
  const float curve = power + 0.055f * (power - 1.0f);  // 1.055 · power − 0.055, and 1 exactly at 1
  return x <= 0.0031308f ? 12.92f * x : curve;
}

inline float to_linear(float y) {
  // t^2.4 = t² · (⁵√t)²
  const float t = (y + 0.055f) / 1.055f;
  const float r = root<5>(t);
  const float curve = (t * t) * (r * r);
  return y <= 0.04045f ? y / 12.92f : curve;
}

struct ToPerceptual {
  static inline Px px(Px v, const LabSpace&) { return {to_perceptual(v.r), to_perceptual(v.g), to_perceptual(v.b)}; }
};

struct ToLinear {
  static inline Px px(Px v, const LabSpace&) { return {to_linear(v.r), to_linear(v.g), to_linear(v.b)}; }
};

// CIE Lab, relative to D50.
constexpr float kLabEpsilon = 216.0f / 24389.0f, kLabKappa = 24389.0f / 27.0f;

// ∛t for t > kLabEpsilon, the straight line below.  Values beyond 2^96 are scaled into range
// first, so that no power inside the root overflows.
inline float lab_f(float t) {
  const bool huge = t > 0x1p96f;
  const float root3 = root<3>(huge ? t * 0x1p-96f : t) * (huge ? 0x1p32f : 1.0f);
  return t > kLabEpsilon ? root3 : (kLabKappa * t + 16.0f) / 116.0f;
}

struct ToLab {
  static inline Px px(Px v, const LabSpace& s) {
    const float x = (s.to_xyz[0] * v.r + s.to_xyz[1] * v.g + s.to_xyz[2] * v.b) * s.white_inverse[0];
    const float y = s.to_xyz[3] * v.r + s.to_xyz[4] * v.g + s.to_xyz[5] * v.b;
    const float z = (s.to_xyz[6] * v.r + s.to_xyz[7] * v.g + s.to_xyz[8] * v.b) * s.white_inverse[2];
    const float fx = lab_f(x), fy = lab_f(y), fz = lab_f(z);
    return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
  }
};

inline float lab_f_inverse(float f) {
  const float cube = f * f * f;
  return cube > kLabEpsilon ? cube : (116.0f * f - 16.0f) / kLabKappa;
}

struct FromLab {
  static inline Px px(Px v, const LabSpace& s) {
    const float fy = (v.r + 16.0f) / 116.0f;
    const float x = lab_f_inverse(fy + v.g / 500.0f) * s.white[0];
    const float cube = fy * fy * fy;
    const float y = v.r > kLabKappa * kLabEpsilon ? cube : v.r / kLabKappa;
    const float z = lab_f_inverse(fy - v.b / 200.0f) * s.white[2];
    return {s.from_xyz[0] * x + s.from_xyz[1] * y + s.from_xyz[2] * z,
            s.from_xyz[3] * x + s.from_xyz[4] * y + s.from_xyz[5] * z,
            s.from_xyz[6] * x + s.from_xyz[7] * y + s.from_xyz[8] * z};
  }
};

// LCh colour in Lab straight from linear RGB: the backdrop's lightness with the layer's a and b.
// The backdrop's L needs its Y alone, and the blended colour goes back to XYZ from the three f
// values without passing through L, a and b.
struct LchColorInLab {
  static inline Px blend(Px b, Px l, const LabSpace& s) {
    const float fyb = lab_f(s.to_xyz[3] * b.r + s.to_xyz[4] * b.g + s.to_xyz[5] * b.b);
    const float fxl = lab_f((s.to_xyz[0] * l.r + s.to_xyz[1] * l.g + s.to_xyz[2] * l.b) * s.white_inverse[0]);
    const float fyl = lab_f(s.to_xyz[3] * l.r + s.to_xyz[4] * l.g + s.to_xyz[5] * l.b);
    const float fzl = lab_f((s.to_xyz[6] * l.r + s.to_xyz[7] * l.g + s.to_xyz[8] * l.b) * s.white_inverse[2]);
    const float lightness = 116.0f * fyb - 16.0f;
    const float x = lab_f_inverse(fyb + (fxl - fyl)) * s.white[0];
    const float y = lightness > kLabKappa * kLabEpsilon ? fyb * fyb * fyb : lightness / kLabKappa;
    const float z = lab_f_inverse(fyb - (fyl - fzl)) * s.white[2];
    return {s.from_xyz[0] * x + s.from_xyz[1] * y + s.from_xyz[2] * z,
            s.from_xyz[3] * x + s.from_xyz[4] * y + s.from_xyz[5] * z,
            s.from_xyz[6] * x + s.from_xyz[7] * y + s.from_xyz[8] * z};
  }
};
