// The row functions of gimp:layer-mode for one instruction set.  rows-baseline.cpp and
// rows-avx2.cpp include this inside a namespace of their own and build with their own compiler
// flags; rows.h says what the functions do.
//
// Every loop runs one kernel over a row, with no branch inside, so that the compiler vectorises
// it.  The build flags allow that without changing a result: no contraction into fused
// multiply-adds, and no errno or trap semantics to keep.  Where the blend space is the working
// space, one pass reads the interleaved rows and writes the result: passes through planes in
// between cost more than they save.
#define SX_HOST_ROWS_IMPL 1

#include "kernels.h"
#include "colour.h"

namespace rows {

// Reads the colour only; alpha sits at p[3] and callers fetch it themselves.
inline Px rgb(const float* p) { return {p[0], p[1], p[2]}; }
inline void put(float* p, Px r, float a) {
  p[0] = r.r;
  p[1] = r.g;
  p[2] = r.b;
  p[3] = a;
}

// Splits interleaved pixels into planes: pixel 2 starts at p[8] and its alpha is p[11]. Nothing
// here checks `n`, so it must not exceed kBlock, the length of the red plane.
void unpack(const float* __restrict p, Block& __restrict to, int n) {
  for (int i = 0; i < n; i++) {
    to.r[i] = p[4 * i];
    to.g[i] = p[4 * i + 1];
    to.b[i] = p[4 * i + 2];
    to.a[i] = p[4 * i + 3];
  }
}

// The inverse of unpack. Colours and alpha are copied as they are, with no conversion or clamping.
void pack(const Block& __restrict from, float* __restrict p, int n) {
  for (int i = 0; i < n; i++) put(p + 4 * i, Px{from.r[i], from.g[i], from.b[i]}, from.a[i]);
}

// Blend kernel K and compositor C run back to back on each pixel, so the blended colour never goes
// through memory. `out` is __restrict and must not overlap the backdrop, layer or mask rows:
// compositing in place is not allowed. `m` advances one float per pixel, the other rows four.
template <class K, class C>
void fused(const float* __restrict bp, const float* __restrict lp, const float* __restrict m, float o,
           float* __restrict out, int n, Luma y) {
  for (int i = 0; i < n; i++) {
    const Px b = rgb(bp + 4 * i), l = rgb(lp + 4 * i);
    const float ab = bp[4 * i + 3], al = lp[4 * i + 3];
    // Starts as the layer alpha; the kernel may replace it, as subtractive modes do with their
    // kept fraction. The compositor therefore gets both `al` and `ca`.
    float ca = al;
    const Px c = K::blend(b, l, ca, y);
    Px r;
    float a;
    C::px(b, ab, l, al, c, ca, m[i], o, r, a);
    put(out + 4 * i, r, a);
  }
}

// A blend in Lab computed straight from the working format, composited in the same pass.
template <class K, class C>
void fused_lab(const float* __restrict bp, const float* __restrict lp, const float* __restrict m, float o,
               float* __restrict out, int n, const LabSpace& space) {
  // Stores to `out` cannot alter a local copy, so the matrices need not be reloaded for every
  // pixel.
  const LabSpace s = space;
  for (int i = 0; i < n; i++) {
    const Px b = rgb(bp + 4 * i), l = rgb(lp + 4 * i);
    const float ab = bp[4 * i + 3], al = lp[4 * i + 3];
    const Px c = K::blend(b, l, s);
    Px r;
    float a;
    // The Lab kernel returns no alpha of its own, so the layer alpha also serves as the blended
    // alpha.
    C::px(b, ab, l, al, c, al, m[i], o, r, a);
    put(out + 4 * i, r, a);
  }
}

// The modes with their own compositing.
template <class C>
void special(const float* __restrict bp, const float* __restrict lp, const float* __restrict m, float o,
             float* __restrict out, int n, Luma) {
  for (int i = 0; i < n; i++) {
    const Px b = rgb(bp + 4 * i), l = rgb(lp + 4 * i);
    Px r;
    float a;
    // No blend kernel runs here. The backdrop colour and 0 merely fill the blended colour and
    // alpha arguments that all compositors share, so a compositor used with `special` must not
    // expect a real blend in them.
    C::px(b, bp[4 * i + 3], l, lp[4 * i + 3], b, 0.0f, m[i], o, r, a);
    put(out + 4 * i, r, a);
  }
}

// The first half of `fused`, for a blend space that differs from the working format. `mix` is the
// second half; in between, the planes of `c` have to be converted back.
template <class K>
void blend(const Block& __restrict b, const Block& __restrict l, Block& __restrict c, int n, Luma y) {
  for (int i = 0; i < n; i++) {
    float ca = l.a[i];
    const Px v = K::blend(Px{b.r[i], b.g[i], b.b[i]}, Px{l.r[i], l.g[i], l.b[i]}, ca, y);
    c.r[i] = v.r;
    c.g[i] = v.g;
    c.b[i] = v.b;
    c.a[i] = ca;
  }
}

// Backdrop and layer colours are read from the original rows, not from the converted planes, so
// only the blended colour has been through the blend space and back.
template <class C>
void mix(const float* __restrict bp, const float* __restrict lp, const Block& __restrict c,
         const float* __restrict m, float o, float* __restrict out, int n) {
  for (int i = 0; i < n; i++) {
    Px r;
    float a;
    C::px(rgb(bp + 4 * i), bp[4 * i + 3], rgb(lp + 4 * i), lp[4 * i + 3], Px{c.r[i], c.g[i], c.b[i]}, c.a[i], m[i],
          o, r, a);
    put(out + 4 * i, r, a);
  }
}

// F converts one pixel's colour and never sees alpha, which is copied unchanged.
template <class F>
void convert_rows(const float* __restrict p, Block& __restrict to, int n, const LabSpace& space) {
  const LabSpace s = space;
  for (int i = 0; i < n; i++) {
    const Px v = F::px(rgb(p + 4 * i), s);
    to.r[i] = v.r;
    to.g[i] = v.g;
    to.b[i] = v.b;
    to.a[i] = p[4 * i + 3];
  }
}

// Source and target are both __restrict, so they must be different blocks; a block cannot be
// converted in place.
template <class F>
void convert_planes(const Block& __restrict from, Block& __restrict to, int n, const LabSpace& space) {
  const LabSpace s = space;
  for (int i = 0; i < n; i++) {
    const Px v = F::px(Px{from.r[i], from.g[i], from.b[i]}, s);
    to.r[i] = v.r;
    to.g[i] = v.g;
    to.b[i] = v.b;
    // After a blend this plane holds the blended alpha or kept fraction, which `mix` still needs.
    to.a[i] = from.a[i];
  }
}

// True when every colour value is at most `top` (and none is NaN).
bool rows_below(const float* __restrict p, int n, float top) {
  int below = 0;
  // Counts passing pixels, using & instead of && to avoid branches. With `top` 1 and four pixels,
  // one holding 1.2, the count is 3 and the answer false. A NaN fails its comparison too. Negative
  // values pass, and an empty row gives true.
  for (int i = 0; i < n; i++) below += (p[4 * i] <= top) & (p[4 * i + 1] <= top) & (p[4 * i + 2] <= top);
  return below == n;
}

// The same test for planes; alpha is not looked at.
bool planes_below(const Block& __restrict c, int n, float top) {
  int below = 0;
  for (int i = 0; i < n; i++) below += (c.r[i] <= top) & (c.g[i] <= top) & (c.b[i] <= top);
  return below == n;
}

// Fills both routes for a mode: the one-pass rows, and the bare blend that is later paired with
// kit.generic. The slot order must match the composite mode numbering in RowKit.
template <class K>
constexpr void generic(RowKit& kit, int mode) {
  kit.blend[mode] = blend<K>;
  kit.rows[mode][0] = fused<K, Union>;
  kit.rows[mode][1] = fused<K, ClipToBackdrop>;
  kit.rows[mode][2] = fused<K, ClipToLayer>;
  kit.rows[mode][3] = fused<K, Intersection>;
}

// As `generic`, but with compositors that take `ca` as the kept fraction. A mode registered here
// must use kit.subtractive after its bare blend, not kit.generic.
template <class K>
constexpr void subtractive(RowKit& kit, int mode) {
  kit.blend[mode] = blend<K>;
  kit.rows[mode][0] = fused<K, UnionSub>;
  kit.rows[mode][1] = fused<K, ClipToBackdropSub>;
  kit.rows[mode][2] = fused<K, ClipToLayerSub>;
  kit.rows[mode][3] = fused<K, IntersectionSub>;
}

// Legacy modes ignore the composite mode.
template <class K>
constexpr void legacy(RowKit& kit, int mode) {
  // One function fills all four slots, so any composite mode gives the same result. kit.blend
  // stays null for these modes.
  for (Rows& r : kit.rows[mode]) r = fused<K, Legacy>;
}

// Takes four compositors where the row function of the same name takes one; the number of template
// arguments picks between them. It sets no kit.blend entry.
template <class U, class B, class L, class I>
constexpr void special(RowKit& kit, int mode) {
  kit.rows[mode][0] = special<U>;
  kit.rows[mode][1] = special<B>;
  kit.rows[mode][2] = special<L>;
  kit.rows[mode][3] = special<I>;
}

// Starting from an all-null table, the calls below give each of the 64 modes its four row
// functions. kit.blend is set only for modes 22 to 27 and 30 to 57, so callers must not use it for
// the others.
constexpr RowKit make_kit() {
  RowKit kit{};
  // 0 normal-legacy and 1 dissolve (whose choice of pixels the operation makes) composite as normal.
  constexpr int normals[] = {0, 1, 28}, behinds[] = {2, 29}, replaces[] = {61, 62};
  for (int mode : normals) special<NormalUnion, NormalClipToBackdrop, NormalClipToLayer, NormalIntersection>(kit, mode);
  for (int mode : behinds) special<BehindUnion, BehindClipToBackdrop, BehindClipToLayer, BehindIntersection>(kit, mode);
  legacy<MultiplyLegacy>(kit, 3);
  legacy<ScreenLegacy>(kit, 4);
  legacy<OverlayLegacy>(kit, 5);
  legacy<DifferenceLegacy>(kit, 6);
  legacy<AdditionLegacy>(kit, 7);
  legacy<SubtractLegacy>(kit, 8);
  legacy<DarkenOnlyLegacy>(kit, 9);
  legacy<LightenOnlyLegacy>(kit, 10);
  legacy<HsvHueLegacy>(kit, 11);
  legacy<HsvSaturationLegacy>(kit, 12);
  legacy<HslColorLegacy>(kit, 13);
  legacy<HsvValueLegacy>(kit, 14);
  legacy<DivideLegacy>(kit, 15);
  legacy<DodgeLegacy>(kit, 16);
  legacy<BurnLegacy>(kit, 17);
  legacy<HardlightLegacy>(kit, 18);
  legacy<OverlayLegacy>(kit, 19);  // the old soft light
  legacy<GrainExtractLegacy>(kit, 20);
  legacy<GrainMergeLegacy>(kit, 21);
  subtractive<ColorErase>(kit, 22);
  generic<Overlay>(kit, 23);
  generic<LchHue>(kit, 24);
  generic<LchChroma>(kit, 25);
  generic<LchColor>(kit, 26);
  generic<LchLightness>(kit, 27);
  generic<Multiply>(kit, 30);
  generic<Screen>(kit, 31);
  generic<Difference>(kit, 32);
  generic<Addition>(kit, 33);
  generic<Subtract>(kit, 34);
  generic<DarkenOnly>(kit, 35);
  generic<LightenOnly>(kit, 36);
  generic<HsvHue>(kit, 37);
  generic<HsvSaturation>(kit, 38);
  generic<HslColor>(kit, 39);
  generic<HsvValue>(kit, 40);
  generic<Divide>(kit, 41);
  generic<Dodge>(kit, 42);
  generic<Burn>(kit, 43);
  generic<Hardlight>(kit, 44);
  generic<Softlight>(kit, 45);
  generic<GrainExtract>(kit, 46);
  generic<GrainMerge>(kit, 47);
  generic<VividLight>(kit, 48);
  generic<PinLight>(kit, 49);
  generic<LinearLight>(kit, 50);
  generic<HardMix>(kit, 51);
  generic<Exclusion>(kit, 52);
  generic<LinearBurn>(kit, 53);
  generic<LumaDarkenOnly>(kit, 54);
  generic<LumaLightenOnly>(kit, 55);
  generic<Luminance>(kit, 56);
  subtractive<ColorErase>(kit, 57);
  special<EraseUnion, EraseClipToBackdrop, EraseClipToLayer, ZeroAlphaBackdrop>(kit, 58);
  special<MergeUnion, MergeClipToBackdrop, NormalClipToLayer, MergeIntersection>(kit, 59);
  special<SplitUnion, SplitClipToBackdrop, SplitClipToLayer, ZeroAlphaBackdrop>(kit, 60);
  // 61 pass-through composites as replace
  for (int mode : replaces) special<ReplaceUnion, ReplaceClipToBackdrop, ReplaceClipToLayer, ReplaceIntersection>(kit, mode);
  special<AntiEraseUnion, BackdropOnly, AntiEraseClipToLayer, AntiEraseIntersection>(kit, 63);
  // `special` reads the backdrop row for every pixel, so callers must pass a readable row here
  // even when there is no backdrop.
  kit.layer_only = special<LayerOnly>;

  // These go with kit.blend and use the same slot order as kit.rows.
  kit.generic[0] = mix<Union>;
  kit.generic[1] = mix<ClipToBackdrop>;
  kit.generic[2] = mix<ClipToLayer>;
  kit.generic[3] = mix<Intersection>;
  kit.subtractive[0] = mix<UnionSub>;
  kit.subtractive[1] = mix<ClipToBackdropSub>;
  kit.subtractive[2] = mix<ClipToLayerSub>;
  kit.subtractive[3] = mix<IntersectionSub>;
  kit.unpack = unpack;
  kit.pack = pack;
  kit.rows_below = rows_below;
  kit.planes_below = planes_below;
  // The first function leads into the blend space, the second back to the working format. The next
  // pair swaps the two conversions.
  kit.linear_perceptual = {convert_rows<ToPerceptual>, convert_planes<ToLinear>};
  kit.perceptual_linear = {convert_rows<ToLinear>, convert_planes<ToPerceptual>};
  kit.linear_lab = {convert_rows<ToLab>, convert_planes<FromLab>};
  // An additional route: mode 26 keeps its ordinary entries in kit.rows and kit.blend.
  kit.lch_color_lab[0] = fused_lab<LchColorInLab, Union>;
  kit.lch_color_lab[1] = fused_lab<LchColorInLab, ClipToBackdrop>;
  kit.lch_color_lab[2] = fused_lab<LchColorInLab, ClipToLayer>;
  kit.lch_color_lab[3] = fused_lab<LchColorInLab, Intersection>;
  return kit;
}

// Being constexpr, the table is built at compile time and is ready before any static initialiser
// runs.
constexpr RowKit kKit = make_kit();

}  // namespace rows

// Outside `rows`, so it lands directly in the including file's namespace, as rows.h declares it.
// The reference stays valid for as long as the module is loaded.
const RowKit& kit() { return rows::kKit; }
