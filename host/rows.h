// The pixel rows of gimp:layer-mode, as the operation sees them: blocks of pixels held as four
// planes (red, green, blue and alpha apart), so that every step runs the same arithmetic on many
// pixels at once.  The row functions come in one build per instruction set; `row_kit` picks the
// best one this processor runs.  Every build gives the same pixels, bit for bit.
#pragma once

namespace sx::host {

constexpr int kBlock = 256;
constexpr int kModeSlots = 64;  // GIMP's layer-mode numbers 0 … 63

// One block of straight (not premultiplied) pixels.  The planes, and blocks next to one another,
// are kept off multiples of 4 KiB apart: a processor takes a load and a store whose addresses
// agree in their low twelve bits as dependent, and stalls.
struct Block {
  alignas(64) float r[kBlock];
  alignas(64) float g[kBlock + 16];
  alignas(64) float b[kBlock + 16];
  alignas(64) float a[kBlock + 16];
  float pad[16 + 8];
};

// Luminance weights of the working space (sRGB's D50-adapted ones unless told otherwise).
struct Luma {
  float r = 0.2224879f, g = 0.7169038f, b = 0.0606083f;
};

// What the conversions to CIE Lab need of the working space: its RGB to XYZ (D50) matrix and the
// inverse, row by row, and the D50 white.
struct LabSpace {
  float to_xyz[9];
  float from_xyz[9];
  float white[3];
  float white_inverse[3];
};

// Blends and composites interleaved RGBA rows in one pass, the colours in the working format as
// they are: `m` holds the mask value of every pixel (1 where no mask is connected), `o` is the
// opacity.
using Rows = void (*)(const float* b, const float* l, const float* m, float o, float* out, int n, Luma y);
// The steps of a blend in another space.  Blends the layer `l` onto the backdrop `b`, both in the
// blend space: c's colour planes take the blended colour, its alpha plane the blended alpha (the
// layer alpha, or for subtractive modes the kept fraction).
using BlendRows = void (*)(const Block& b, const Block& l, Block& c, int n, Luma y);
// Composites the interleaved rows with the blended colour `c`, back in the working format.
using MixRows = void (*)(const float* b, const float* l, const Block& c, const float* m, float o, float* out,
                         int n);
// Blends in Lab straight from the interleaved linear rows and composites, in one pass.
using LabRows = void (*)(const float* b, const float* l, const float* m, float o, float* out, int n,
                         const LabSpace& space);
using Unpack = void (*)(const float* rgba, Block& to, int n);
using Pack = void (*)(const Block& from, float* rgba, int n);
// Converts the colours of interleaved rows into planes (alpha copied along), or planes into
// planes.
using ConvertRows = void (*)(const float* rgba, Block& to, int n, const LabSpace& space);
using ConvertPlanes = void (*)(const Block& from, Block& to, int n, const LabSpace& space);

struct SpaceConversion {
  ConvertRows in;
  ConvertPlanes out;
};

struct RowKit {
  Rows rows[kModeSlots][4];  // every mode, by resolved composite mode: union, clip-to-backdrop,
                             // clip-to-layer, intersection
  Rows layer_only;           // no backdrop: the layer, faded by opacity and mask
  BlendRows blend[kModeSlots];  // the generic and subtractive modes
  MixRows generic[4];
  MixRows subtractive[4];
  Unpack unpack;
  Pack pack;
  // True when no colour value exceeds `top` (or is NaN).
  bool (*rows_below)(const float* rgba, int n, float top);
  bool (*planes_below)(const Block& c, int n, float top);
  // sRGB only.
  SpaceConversion linear_perceptual;  // a linear working format, a perceptual blend space
  SpaceConversion perceptual_linear;  // the other way round
  SpaceConversion linear_lab;
  LabRows lch_color_lab[4];  // LCh colour in Lab from a linear working format, by composite mode
};

namespace baseline { const RowKit& kit(); }
#if SX_HOST_AVX2
namespace avx2 { const RowKit& kit(); }
#endif

// The build for this processor; SX_HOST_ROWS=baseline in the environment asks for the baseline
// build on every processor (the tests compare the builds).
const RowKit& row_kit();

}  // namespace sx::host
