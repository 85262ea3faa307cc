// The companions of the preset collections on pixels: each does what its callers' labels say,
// alone and where the presets put it, and renders the same whatever the threads and caches.
#include "harness/harness.h"

#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

constexpr Pixel kClear = {0, 0, 0, 0};

// An opaque square [16, 80) × [16, 80) on a 96 × 96 transparent layer.
GeglBuffer* square(Pixel color = {0.8f, 0.3f, 0.2f, 1.0f}, int size = 96, int from = 16, int to = 80) {
  // One range serves both axes, half open, so the defaults paint columns and rows 16 to 79, with
  // no soft edge. Passing 0 and the layer's size leaves no transparent margin, which the orb tests
  // use to have nothing cut except at the border.
  return make_buffer(size, size, [=](int x, int y) { return x >= from && x < to && y >= from && y < to ? color : kClear; });
}

// An antialiased disc of radius `r` in the middle of a `size` × `size` layer.
GeglBuffer* disc(Pixel color = {0.2f, 0.3f, 0.8f, 1.0f}, int size = 96, float r = 30) {
  return make_buffer(size, size, [=](int x, int y) {
    // The distance runs from the middle of the layer to the middle of the pixel, hence the added
    // halves. Alpha falls over one pixel across the radius: with r = 30 it is 1 at d = 29.5, 0.5
    // at 30 and 0 at 30.5. The alpha of the colour passed in is overwritten.
    const float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f);
    Pixel p = color;
    p[3] = std::clamp(r + 0.5f - d, 0.0f, 1.0f);
    return p[3] > 0 ? p : kClear;
  });
}

// The signed turn from b to a, folded into [-180, 180) so that angles either side of north compare
// as close: 10 and 350 give 200 - 180 = 20, and 350 and 10 give 880 mod 360 - 180 = -20. The 540
// keeps fmod's argument positive as long as a - b is above -540.
double angle_between(double a, double b) { return std::fmod(a - b + 540.0, 360.0) - 180.0; }

// The loops take their bounds from `a`, so `b` must be at least as large. Colour is not compared;
// callers use this to show that an effect left the layer's shape alone.
float max_alpha_difference(const Image& a, const Image& b) {
  float worst = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) worst = std::max(worst, std::fabs(a.alpha(x, y) - b.alpha(x, y)));
  return worst;
}

// The mean colour of the pixels more opaque than `threshold`.
Pixel mean_color(const Image& im, float threshold = 0.5f) {
  // The fourth element counts the pixels taken, so what comes back there is a count and not an
  // alpha. Each pixel weighs the same whatever its opacity. When none passes the threshold, the
  // divisor of at least 1 gives black rather than a division by zero.
  Pixel sum = {0, 0, 0, 0};
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      if (im.alpha(x, y) > threshold) {
        for (int c = 0; c < 3; ++c) sum[c] += im.at(x, y)[c];
        sum[3] += 1;
      }
  for (int c = 0; c < 3; ++c) sum[c] /= std::max(sum[3], 1.0f);
  return sum;
}

// Renders a graph string on `input` (the calls as the presets write them).
struct Chain {
  Chain(GeglBuffer* input, const char* graph) : rig(input, "gegl:gegl") {
    gegl_node_set(rig.node, "string", graph, nullptr);
  }
  Image render() const { return rig.render(); }
  // Renders the source node, which lies before the graph string, so a test can compare the
  // untouched layer with the chain's result from the same rig.
  Image input() const { return rig.render(rig.source); }
  Rig rig;
};

// Pixels whose alpha is above `threshold`, as connected regions (4-neighbourhood): their areas and
// bounding boxes, for the regions that touch neither the layer's border nor each other's.
struct Region {
  // The box starts inside out, with a huge minimum and a maximum of -1, so the first pixel added
  // sets all four sides. Both ends are inclusive, which makes the width x1 - x0 + 1.
  int area = 0, x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool at_border = false;
};
// A scan in row order starts a flood fill at each pixel not yet labelled, using an explicit stack
// instead of recursion. Regions at the border are returned too, flagged by `at_border`, and it is
// up to the caller to skip them.
std::vector<Region> regions(const Image& im, float threshold) {
  std::vector<int> label(static_cast<size_t>(im.width) * im.height, -1);
  std::vector<Region> found;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x) {
      if (im.alpha(x, y) <= threshold || label[y * im.width + x] >= 0) continue;
      Region r;
      std::vector<std::pair<int, int>> stack = {{x, y}};
      // A label is -1 until the pixel is reached, then the index its region will have in `found`,
      // which is the current size because the region is appended only after its fill. Pixels are
      // labelled when pushed, not when popped; otherwise one could be pushed by several neighbours
      // and counted more than once in the area.
      label[y * im.width + x] = static_cast<int>(found.size());
      while (!stack.empty()) {
        auto [u, v] = stack.back();
        stack.pop_back();
        ++r.area;
        r.x0 = std::min(r.x0, u), r.y0 = std::min(r.y0, v), r.x1 = std::max(r.x1, u), r.y1 = std::max(r.y1, v);
        r.at_border |= u == 0 || v == 0 || u == im.width - 1 || v == im.height - 1;
        for (auto [du, dv] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int a = u + du, b = v + dv;
          if (a < 0 || b < 0 || a >= im.width || b >= im.height) continue;
          if (im.alpha(a, b) <= threshold || label[b * im.width + a] >= 0) continue;
          label[b * im.width + a] = static_cast<int>(found.size());
          stack.emplace_back(a, b);
        }
      }
      found.push_back(r);
    }
  return found;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hoop

TEST(Hoop, RingsFollowEveryEdgeInwardsWithClearGaps) {
  const struct {
    // These are doubles because gegl_node_set is variadic: nothing converts an int to the double
    // that the property reads. The same holds for every literal passed to it in these tests, hence
    // 6.0 rather than 6 and the u on seeds.
    double spacing, thickness;
  } cases[] = {{8, 5}, {12, 4}, {6, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "spacing " << c.spacing << " thickness " << c.thickness);
    Rig rig(square(), "sx:hoop");
    gegl_node_set(rig.node, "spacing", c.spacing, "thickness", c.thickness, nullptr);
    const Image out = rig.render();
    // Inwards from the left edge along a row and from the top edge along a column alike: a ring
    // in the middle of each band of `thickness`, a gap in the middle of the rest.
    for (int k = 0; k < 3; ++k) {
      // With spacing 8 and thickness 5 the rings are sampled at 18, 26 and 34 and the gaps at 22,
      // 30 and 38. Row and column 48 run through the middle of the square, where its nearest edge
      // stays the left or top one up to a depth of 32, so even the deepest sample, the gap at 48
      // for spacing 12, is not yet nearer to the opposite edge.
      const int ring = 16 + static_cast<int>(k * c.spacing + c.thickness / 2);
      const int gap = 16 + static_cast<int>(k * c.spacing + (c.thickness + c.spacing) / 2);
      EXPECT_GT(out.alpha(ring, 48), 0.9f) << k;
      EXPECT_GT(out.alpha(48, ring), 0.9f) << k;
      EXPECT_LT(out.alpha(gap, 48), 0.1f) << k;
      EXPECT_LT(out.alpha(48, gap), 0.1f) << k;
    }
    EXPECT_LT(out.alpha(8, 48), 1e-4f);  // nothing outside the shape
  }
  // Around a disc the rings are concentric: the same at every angle, in the middle of each ring
  // and of each gap.
  Rig round(disc(), "sx:hoop");
  const Image out = round.render();
  // Measured inwards from the disc's edge at 30 these are depths 2.5, 6.5, 10.5, 14.5 and 18.5,
  // the ones the first case above samples in the square, alternately ring and gap. Spacing and
  // thickness stay at their defaults here.
  for (float r : {27.5f, 23.5f, 19.5f, 15.5f, 11.5f}) {
    const float a0 = out.alpha(static_cast<int>(48 + r), 48);
    for (double angle : {45.0, 90.0, 160.0, 250.0}) {
      // Taking off a half turns a position into the index of the pixel whose middle is nearest: at
      // radius 27.5 and 90 degrees y is 48 + 27.5 - 0.5 = 75. Rounding still moves the sample by a
      // fraction of a pixel across a ring's soft edge, which is why the tolerance below is wide.
      const int x = static_cast<int>(std::lround(48 + r * std::cos(angle * G_PI / 180) - 0.5));
      const int y = static_cast<int>(std::lround(48 + r * std::sin(angle * G_PI / 180) - 0.5));
      EXPECT_NEAR(out.alpha(x, y), a0, 0.35f) << r << " at " << angle;
    }
  }
}

TEST(Hoop, EachRingIsRoundedAndLitInTheLayersColours) {
  // The disc is one flat grey, so any spread in brightness has to come from the shading. Only
  // pixels above 0.9 alpha are measured, to keep the rings' soft edges out of it.
  Rig rig(disc({0.8f, 0.8f, 0.8f, 1}), "sx:hoop");
  Image lit = rig.render();
  float lo = 1, hi = 0;
  for (int y = 0; y < lit.height; ++y)
    for (int x = 0; x < lit.width; ++x)
      if (lit.alpha(x, y) > 0.9f) lo = std::min(lo, lit.at(x, y)[0]), hi = std::max(hi, lit.at(x, y)[0]);
  EXPECT_GT(hi - lo, 0.3f) << "shaded, not flat";
  // The light turns with the azimuth.
  double sides[4];
  for (int i = 0; i < 4; ++i) {
    gegl_node_set(rig.node, "azimuth", 45.0 + 90 * i, nullptr);
    sides[i] = bright_side(rig.render());
  }
  // The absolute value accepts a light that turns either way as the azimuth grows; only the size
  // of each quarter turn is checked. The lit side is itself measured from pixels, hence the 30
  // degrees of leeway.
  for (int i = 1; i < 4; ++i) EXPECT_NEAR(std::fabs(angle_between(sides[i], sides[i - 1])), 90, 30) << i;
  // The shading is laid onto the layer's own colours: red stays red.
  Rig red(square({0.8f, 0.1f, 0.1f, 1}), "sx:hoop");
  const Pixel m = mean_color(red.render(), 0.9f);
  EXPECT_GT(m[0], 3 * m[1]);
  EXPECT_NEAR(m[0], 0.8f, 0.15f);
}

// ---------------------------------------------------------------------------------------------
// Aurum

TEST(Aurum, GoldIsWarmBrighterOnTheLitSideAndKeepsTheLayersShape) {
  // The disc is blue by default, so the order red, green, blue found below cannot come from the
  // layer and must be the gold's own.
  Rig rig(disc(), "sx:aurum");
  const Image in = rig.render(rig.source);
  for (double azimuth : {45.0, 135.0, 225.0, 315.0}) {
    SCOPED_TRACE(azimuth);
    gegl_node_set(rig.node, "azimuth", azimuth, nullptr);
    const Image out = rig.render();
    EXPECT_LT(max_alpha_difference(in, out), 1e-4f);
    const Pixel m = mean_color(out);
    EXPECT_GT(m[0], m[1]);
    EXPECT_GT(m[1], m[2] * 1.5f);
    // GEGL's emboss takes its light from the azimuth turned clockwise, y pointing down.
    EXPECT_NEAR(angle_between(bright_side(out), azimuth), 0, 35);
  }
}

TEST(Aurum, EveryBlendGildsAndHueSaturationAndLightTuneTheGold) {
  Rig rig(disc(), "sx:aurum");
  std::vector<Image> looks;
  for (int blend = 0; blend <= 6; ++blend) {
    SCOPED_TRACE(blend);
    gegl_node_set(rig.node, "blendmode", blend, nullptr);
    Image out = rig.render();
    const Pixel m = mean_color(out);
    EXPECT_GT(m[0], m[2] * 1.5f) << "warm";
    // Each look is compared with all the earlier ones before it is stored, so the seven blends are
    // checked pair by pair: two numbers giving the same picture would fail here.
    for (const Image& other : looks) EXPECT_GT(out.max_difference(other), 0.05f);
    looks.push_back(std::move(out));
  }
  // Settings stay on the node between renders. The loop leaves the blend at 6, so it goes back to
  // 0 before the reference gold is taken, and each step below puts back what the step before it
  // changed.
  gegl_node_set(rig.node, "blendmode", 0, nullptr);
  const Pixel gold = mean_color(rig.render());
  gegl_node_set(rig.node, "desaturate", 0.0, nullptr);
  const Pixel grey = mean_color(rig.render());
  EXPECT_NEAR(grey[0], grey[2], 0.02f);
  gegl_node_set(rig.node, "desaturate", 1.0, "huerotate", -60.0, nullptr);
  const Pixel rose = mean_color(rig.render());
  // Blue minus green is compared rather than blue alone, because an even lift of all three
  // channels would raise blue without turning the hue.
  EXPECT_GT(rose[2] - rose[1], gold[2] - gold[1] + 0.05f) << "turned towards magenta";
  gegl_node_set(rig.node, "huerotate", 0.0, "light", 20.0, nullptr);
  EXPECT_GT(luminance(mean_color(rig.render()).data()), luminance(gold.data()) + 0.03f);
}

TEST(Aurum, GoldRingsAsTheReliefPresetLaysThem) {
  Chain rings(square({0.2f, 0.4f, 0.9f, 1}),
              " sx:hoop sx:aurum blendmode=colordodge expand=2.5720000000000001 elevation=10.0 medianradius=1 "
              "huerotate=0 desaturate=1.3999999999999999 light=1 ");
  Chain hoop(square({0.2f, 0.4f, 0.9f, 1}), " sx:hoop ");
  const Image out = rings.render();
  // The same square goes through hoop alone and through hoop and aurum. Equal alpha shows that
  // aurum colours the rings without filling the gaps or widening the bands.
  EXPECT_LT(max_alpha_difference(out, hoop.render()), 1e-4f) << "the hoop's rings and gaps";
  const Pixel m = mean_color(out);
  EXPECT_GT(m[0], m[2] * 2) << "gold, not the blue layer";
  EXPECT_GT(m[1], m[2]);
}

// ---------------------------------------------------------------------------------------------
// Lineisolate

// A square with a left half of one colour and a right half of another: an outline and one line
// down the middle.
GeglBuffer* two_halves(Pixel left, Pixel right) {
  // The halves meet between columns 47 and 48, so the samples on either side of the middle line
  // are taken there. The borders are hard, with no partly transparent pixels.
  return make_buffer(96, 96, [=](int x, int y) {
    if (x < 16 || x >= 80 || y < 16 || y >= 80) return kClear;
    return x < 48 ? left : right;
  });
}

TEST(Lineisolate, EverythingButTheEdgeLinesIsPaintedInTheFillColour) {
  Rig rig(two_halves({0.05f, 0.1f, 0.4f, 1}, {0.9f, 0.8f, 0.3f, 1}), "sx:lineisolate");
  GeglColor* fill = gegl_color_new("#ff00fd");
  gegl_node_set(rig.node, "value", fill, nullptr);
  double r, g, b, a;
  // The expected components are asked of GEGL instead of being typed as fractions of the hex
  // digits: the hex text is sRGB encoded, while this call returns linear values.
  gegl_color_get_rgba(fill, &r, &g, &b, &a);
  g_object_unref(fill);
  const Image out = rig.render();
  EXPECT_LT(out.alpha(47, 32), 0.3f) << "the line between the halves";
  EXPECT_LT(out.alpha(48, 60), 0.3f);
  EXPECT_LT(out.alpha(16, 32), 0.3f) << "the outline";
  EXPECT_LT(out.alpha(32, 16), 0.3f);
  for (auto [x, y] : {std::pair{32, 32}, {64, 64}, {30, 60}}) {
    EXPECT_GT(out.alpha(x, y), 0.99f) << x << "," << y;
    EXPECT_NEAR(out.at(x, y)[0], r, 1e-3);
    EXPECT_NEAR(out.at(x, y)[1], g, 1e-3);
    EXPECT_NEAR(out.at(x, y)[2], b, 1e-3);
  }
  EXPECT_LT(out.alpha(8, 8), 1e-4f) << "nothing outside the layer's shapes";
  // The fill fades in over `gaus` pixels from the lines.
  gegl_node_set(rig.node, "gaus", 10.0, nullptr);
  const Image wide = rig.render();
  // Starting below any alpha lets the first step pass. The walk goes right from the middle line
  // through columns 49 to 60 and asks that the fill never drops, with a little slack for rounding.
  float previous = -1;
  for (int d = 1; d <= 12; ++d) {
    EXPECT_GE(wide.alpha(48 + d, 32) + 1e-4f, previous) << d;
    previous = wide.alpha(48 + d, 32);
  }
  // Column 53 is about five pixels from the middle line, half of the ten pixel fade, so about half
  // the fill is expected. Column 62 lies more than ten pixels from both the middle line and the
  // outline at column 79, so there the fill is complete.
  EXPECT_NEAR(wide.alpha(53, 32), 0.5f, 0.15f);
  EXPECT_GT(wide.alpha(62, 32), 0.99f);
}

TEST(Lineisolate, StrengthAndThresholdDecideWhichEdgesAreLines) {
  // Halves a tenth apart in grey: a faint edge.
  Rig rig(two_halves({0.5f, 0.5f, 0.5f, 1}, {0.62f, 0.62f, 0.62f, 1}), "sx:lineisolate");
  // High alpha means that the fill covers the spot and no line was found there; low alpha means a
  // line. The three renders build on each other: the last one keeps the strength of 10 and raises
  // only the threshold.
  gegl_node_set(rig.node, "edgeamount", 1.0, "threshold", 0.3, nullptr);
  EXPECT_GT(rig.render().alpha(48, 32), 0.9f) << "too faint for a line";
  gegl_node_set(rig.node, "edgeamount", 10.0, nullptr);
  EXPECT_LT(rig.render().alpha(48, 32), 0.3f) << "strengthened into one";
  gegl_node_set(rig.node, "threshold", 1.0, nullptr);
  EXPECT_GT(rig.render().alpha(48, 32), 0.9f) << "and raised out of reach again";
}

// Relief presets 21 to 23 erase the magenta fill from their balloon text: its body turns
// see-through while its rims stay.
TEST(Lineisolate, ErasingTheFillLeavesASeeThroughBodyWithSolidRims) {
  // A pink balloon with a white highlight.
  GeglBuffer* balloon = make_buffer(128, 128, [](int x, int y) {
    // The cut at 48 comes before the antialiasing, so the alpha at the edge stops near 0.5 instead
    // of running out to 0. The highlight is a hard white disc of radius 8, up and to the left of
    // the middle.
    const float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
    if (d > 48) return kClear;
    const float h = std::hypot(x + 0.5f - 50, y + 0.5f - 46);
    return h < 8 ? Pixel{1, 1, 1, 1} : Pixel{0.91f, 0.24f, 0.98f, std::clamp(48.5f - d, 0.0f, 1.0f)};
  });
  Chain erased(balloon,
               " id=1  gimp:layer-mode layer-mode=color-erase aux=[ ref=1 opacity value=1.5    sx:lineisolate "
               "edgeamount=3.8170000000000002 threshold=0.28399999999999997 gaus=18.190000000000001 value=#ff00fd ] ");
  const Image out = erased.render();
  // This pixel is about 26 from the balloon's middle, so some 22 from its edge and further still
  // from the highlight, beyond the 18.19 pixel fade. The fill is complete there and the erase
  // takes effect. The two rim samples lie within about 1.5 pixels of an edge, where little or no
  // fill is laid.
  EXPECT_LT(out.alpha(80, 84), 0.5f) << "the body, far from every edge";
  EXPECT_GT(out.alpha(64, 17), 0.9f) << "the rim";
  EXPECT_GT(out.alpha(50, 37), 0.9f) << "the highlight's rim";
}

// ---------------------------------------------------------------------------------------------
// Spine

TEST(Spine, AWebOfThinLinesOverTheShapesAndAHaloAroundThem) {
  Rig rig(disc({1, 1, 1, 1}, 160, 30), "sx:spine");
  GeglColor* ink = gegl_color_new("#ffc000");
  gegl_node_set(rig.node, "color", ink, nullptr);
  double r, g, b, a;
  gegl_color_get_rgba(ink, &r, &g, &b, &a);
  g_object_unref(ink);
  const Image out = rig.render();
  int inside = 0, lines = 0, clear = 0, beyond = 0;
  float far = 0;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Distance sorts the pixels into zones: up to 30 is the shape, up to 36 the near halo, and
      // past 78 nothing may be left. Between 36 and 78 only the colour is checked.
      const float d = std::hypot(x + 0.5f - 80, y + 0.5f - 80);
      const float al = out.alpha(x, y);
      if (d < 30) {
        ++inside;
        lines += al > 0.5f;
        clear += al < 0.05f;
      } else if (d < 36) {
        beyond += al > 0.5f;
      } else if (d > 30 + 4 * 12) {
        far = std::max(far, al);
      }
      // Colour is compared only where there is some alpha, since that of almost clear pixels says
      // little.
      if (al > 0.05f) {
        ASSERT_NEAR(out.at(x, y)[0], r, 1e-3);
        ASSERT_NEAR(out.at(x, y)[2], b, 1e-3);
      }
    }
  // A disc of radius 30 has about 2830 pixels, so the lines must take between roughly 140 and 1410
  // of them and at least 940 must be clear. The remainder are soft edges, counted as neither.
  EXPECT_GT(lines, inside / 20) << "a web";
  EXPECT_LT(lines, inside / 2) << "of thin lines, not a fill";
  EXPECT_GT(clear, inside / 3);
  EXPECT_GT(beyond, 10) << "around the shape too";
  EXPECT_LT(far, 0.01f) << "within its reach";
}

TEST(Spine, SeedStretchAndSplintersShapeTheWeb) {
  // Line crossings along rows and along columns of an opaque square: wider cells cross rows less.
  auto crossings = [](const Image& im, bool rows) {
    // Only steps up through 0.5 count, so a line counts once however thick it is. Every fourth row
    // or column from 20 to 136 is scanned, well inside the square's edges at 10 and 150, so its
    // outline adds no crossings.
    int n = 0;
    for (int i = 20; i < 140; i += 4)
      for (int j = 21; j < 140; ++j) {
        const float here = rows ? im.alpha(j, i) : im.alpha(i, j);
        const float before = rows ? im.alpha(j - 1, i) : im.alpha(i, j - 1);
        n += here > 0.5f && before <= 0.5f;
      }
    return n;
  };
  Rig rig(square({1, 1, 1, 1}, 160, 10, 150), "sx:spine");
  const Image plain = rig.render();
  EXPECT_NEAR(crossings(plain, true), crossings(plain, false), 0.3 * crossings(plain, false));
  gegl_node_set(rig.node, "xstretch", 3.0, nullptr);
  const Image wide = rig.render();
  // Rows are compared with columns of the same image rather than with the plain web, so a change
  // in overall density does not matter. Cells three times as wide are crossed less often along a
  // row.
  EXPECT_LT(crossings(wide, true), 0.6 * crossings(wide, false));
  gegl_node_set(rig.node, "xstretch", 1.0, "ystretch", 3.0, nullptr);
  const Image tall = rig.render();
  EXPECT_LT(crossings(tall, false), 0.6 * crossings(tall, true));

  gegl_node_set(rig.node, "ystretch", 1.0, "seed", 1992011u, nullptr);
  const Image other = rig.render();
  EXPECT_GT(other.max_difference(plain), 0.5f);
  gegl_node_set(rig.node, "internalcubism", 1.6, nullptr);
  const Image splintered = rig.render();
  EXPECT_GT(splintered.max_difference(other), 0.5f);
  // Splinters have to change the drawing but not turn it into a fill or thin it out, so the total
  // ink may move by at most 35 percent.
  EXPECT_NEAR(splintered.alpha_sum(), other.alpha_sum(), other.alpha_sum() * 0.35);
}

// ---------------------------------------------------------------------------------------------
// Orbs

TEST(Orbs, RoundSpotsCoveringTheAmountInsideTheShapes) {
  // How much of its bounding box a shape fills tells the kinds apart: a circle about pi / 4 =
  // 0.785, a square all of it and a diamond half. The ranges leave room for pixel edges at this
  // small size.
  const struct {
    int shape;
    double lo, hi;  // area over bounding box of a lone orb
  } shapes_[] = {{1, 0.78, 0.94}, {0, 0.97, 1.01}, {2, 0.45, 0.62}};
  for (const auto& c : shapes_) {
    SCOPED_TRACE(c.shape);
    Rig rig(square({1, 1, 1, 1}, 160, 0, 160), "sx:orbs");
    gegl_node_set(rig.node, "neighborhood", c.shape, "size", 6.0, "amount", 0.05, "blur", 0.0, nullptr);
    const Image out = rig.render();
    int lone = 0;
    for (const Region& r : regions(out, 0.5f)) {
      const int w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
      if (r.at_border || w != h || w < 9 || w > 13) continue;  // overlapping or cut orbs
      ++lone;
      EXPECT_GE(r.area, c.lo * w * h);
      EXPECT_LE(r.area, c.hi * w * h);
    }
    // The filter above skips merged, cut and oddly sized regions, so without this count the shape
    // checks could pass by never running.
    EXPECT_GT(lone, 3);
  }
  for (double amount : {0.1, 0.3}) {
    Rig rig(square({1, 1, 1, 1}, 160, 0, 160), "sx:orbs");
    gegl_node_set(rig.node, "amount", amount, "size", 3.0, "blur", 0.0, nullptr);
    // The amount is read as the share of the layer covered: 0.1 of 25600 pixels is 2560, give or
    // take 1024. The leeway is wide because the scatter is random and orbs overlap.
    EXPECT_NEAR(rig.render().covered() / (160.0 * 160.0), amount, 0.4 * amount) << amount;
  }
}

TEST(Orbs, ColourOpacityAndSeedAndTheChipsStayOnTheText) {
  Rig rig(disc({0.9f, 0.8f, 0.6f, 1}, 128, 50), "sx:orbs");
  GeglColor* black = gegl_color_new("black");
  gegl_node_set(rig.node, "color", black, "opacity", 0.901, "amount", 0.3, "size", 3.0, "blur", 2.0, "seed", 76u,
                nullptr);
  g_object_unref(black);
  const Image in = rig.render(rig.source);
  const Image a = rig.render();
  float top = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      ASSERT_LE(a.alpha(x, y), in.alpha(x, y) + 1e-4f);
      if (a.alpha(x, y) > 0.05f) {
        ASSERT_LT(luminance(a.at(x, y)), 1e-3f);
      }
      top = std::max(top, a.alpha(x, y));
    }
  // The peak equals the opacity only if some orb keeps a full core after the blur, and if
  // overlapping orbs do not add up beyond it.
  EXPECT_NEAR(top, 0.901f, 0.01f);
  // Seeds beyond the signed range are kept as written: each one its own scatter.
  gegl_node_set(rig.node, "seed", 4214089293u, nullptr);
  const Image b = rig.render();
  // Taking off 2^31 gives 2066605645, which differs from the seed above in the top bit alone. If
  // that bit were lost on the way, both seeds would draw the same picture and the comparison of c
  // with b would fail.
  gegl_node_set(rig.node, "seed", 4214089293u - 2147483648u, nullptr);
  const Image c = rig.render();
  EXPECT_GT(b.max_difference(a), 0.5f);
  EXPECT_GT(c.max_difference(b), 0.5f);
  EXPECT_NEAR(b.alpha_sum(), a.alpha_sum(), a.alpha_sum() * 0.2);

  // The cookie presets lay them on with source-atop: dark chips on the text, none beyond it.
  Chain chips(disc({0.9f, 0.8f, 0.6f, 1}, 128, 50),
              " id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle color=black amount=0.3 seed=76 size=3 "
              "opacity=0.90100000000000002 blur=2 ] ");
  const Image laid = chips.render();
  // Source-atop keeps the alpha of what lies below, so the text's outline must come out unchanged.
  // `in` comes from the other rig, but from an identical disc.
  EXPECT_LT(max_alpha_difference(laid, in), 1e-4f);
  int dark = 0, covered = 0;
  for (int y = 0; y < laid.height; ++y)
    for (int x = 0; x < laid.width; ++x)
      if (in.alpha(x, y) > 0.99f) {
        ++covered;
        dark += luminance(laid.at(x, y)) < 0.3f;
      }
  EXPECT_GT(dark, covered / 20);
  EXPECT_LT(dark, covered / 2);
  // No amount, no orbs.
  gegl_node_set(rig.node, "amount", 0.0, nullptr);
  EXPECT_EQ(rig.render().alpha_sum(), 0.0);
}

// ---------------------------------------------------------------------------------------------
// Twinkles

TEST(Twinkles, SparseBrightPointsOnBlackInsideTheShapes) {
  Rig rig(disc({0.3f, 0.6f, 0.2f, 1}, 160, 70), "sx:twinkles");
  const Image in = rig.render(rig.source);
  auto count = [&](const Image& out, int& bright, int& black, int& inside) {
    bright = black = inside = 0;
    for (int y = 0; y < out.height; ++y)
      for (int x = 0; x < out.width; ++x) {
        // Only fully opaque pixels are judged, so the disc's soft rim counts neither as a star nor
        // as black. Luminances between 0.02 and 0.5 are left out of both counts. The counters are
        // reset on each call.
        if (in.alpha(x, y) < 1) continue;
        ++inside;
        bright += luminance(out.at(x, y)) > 0.5f;
        black += luminance(out.at(x, y)) < 0.02f;
      }
  };
  for (double gamma : {6.8529999999999998, 8.8529999999999998}) {
    SCOPED_TRACE(gamma);
    gegl_node_set(rig.node, "saturation-distance", 0.046, "value-distance", 0.051, "seed", 0u, "out-high", 3.972,
                  "gamma", gamma, "std-dev", 0.525, "saturation", 1.0, nullptr);
    const Image out = rig.render();
    EXPECT_LT(max_alpha_difference(in, out), 1e-4f);
    int bright, black, inside;
    count(out, bright, black, inside);
    // About 15400 pixels are judged, so between 8 and roughly 510 may be bright and over 80
    // percent must be black: stars, but few of them.
    EXPECT_GT(bright, inside / 2000);
    EXPECT_LT(bright, inside / 30);
    EXPECT_GT(black, inside * 8 / 10);
  }
  int sparse, dense, black, inside;
  // The node still has the gamma of 8.853 from the last pass of the loop, which makes this the
  // sparse reference for the lower gamma below.
  count(rig.render(), sparse, black, inside);
  gegl_node_set(rig.node, "gamma", 2.0, nullptr);
  count(rig.render(), dense, black, inside);
  EXPECT_GT(dense, sparse * 2) << "a lower gamma leaves more stars shining";
  gegl_node_set(rig.node, "value-distance", 0.0, nullptr);
  count(rig.render(), dense, black, inside);
  EXPECT_EQ(black, inside) << "no stars at all";
}

TEST(Twinkles, KeyedOutOfTheirBlackTheStarsAloneAreLeft) {
  Chain keyed(disc({0.3f, 0.6f, 0.2f, 1}, 160, 70),
              " sx:twinkles saturation-distance=0.045999999999999999  value-distance=0.050999999999999997  seed=0  "
              "out-high=3.972  gamma=6.8529999999999998  std-dev=0.52500000000000002  saturation=1  color-to-alpha "
              "color=black ");
  const Image out = keyed.render();
  // Keying black to transparency leaves alpha only where there is light, so the covered pixels are
  // the stars themselves, without the disc they were drawn on.
  const int stars = out.covered(0.5f);
  EXPECT_GT(stars, 10);
  EXPECT_LT(stars, 160 * 160 / 30);
  // The seed moves them.
  Chain other(disc({0.3f, 0.6f, 0.2f, 1}, 160, 70),
              " sx:twinkles saturation-distance=0.045999999999999999  value-distance=0.050999999999999997  seed=7  "
              "out-high=3.972  gamma=6.8529999999999998  std-dev=0.52500000000000002  saturation=1  color-to-alpha "
              "color=black ");
  EXPECT_GT(other.render().max_difference(out), 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Depthcast

TEST(Depthcast, TheExtrusionLiesBehindTheShapesAwayFromTheVanishingPoint) {
  // A vanishing point far above the middle: the extrusion runs down.
  Rig rig(square({0.2f, 0.4f, 0.8f, 1}, 128, 32, 64), "sx:depthcast");
  // The negative center-y puts the vanishing point outside the layer, above it, so the sides show
  // under the square's bottom row, 63, and not over its top row, 32. The samples below keep a row
  // or two away from those edges, where alpha may be partial.
  gegl_node_set(rig.node, "center-x", 0.5, "center-y", -2.0, "factor", 0.02, "depth", 4, "exposure", -1.0, nullptr);
  const Image in = rig.render(rig.source);
  const Image out = rig.render();
  for (int y = 32; y < 64; ++y)
    for (int x = 32; x < 64; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_NEAR(out.at(x, y)[c], in.at(x, y)[c], 1e-3f) << "the face stays on top";
  for (int y = 66; y < 72; ++y) EXPECT_GT(out.alpha(48, y), 0.9f) << y;
  for (int y = 20; y < 31; ++y) EXPECT_LT(out.alpha(48, y), 0.01f) << y;
  // The sides are the shapes' colours, darkened by a stop.
  const float* side = out.at(48, 68);
  // An exposure of -1 halves linear light: blue goes from 0.8 to 0.4. The ratio of red to blue
  // stays at 0.2 / 0.8 = 0.25, so the side is darkened without a change of hue.
  EXPECT_NEAR(side[2], 0.8f * 0.5f, 0.05f);
  EXPECT_NEAR(side[0] / side[2], 0.25f, 0.05f);

  // Deeper, longer; a negative factor extrudes towards the vanishing point.
  int previous = 0;
  for (int depth : {1, 2, 4, 8}) {
    gegl_node_set(rig.node, "depth", depth, nullptr);
    const int covered = rig.render().covered();
    EXPECT_GT(covered, previous + 50) << depth;
    previous = covered;
  }
  // The loop ends at depth 8, so the depth is set back to 4 together with the new sign, and the
  // result mirrors the first render.
  gegl_node_set(rig.node, "depth", 4, "factor", -0.02, nullptr);
  const Image up = rig.render();
  EXPECT_GT(up.alpha(48, 28), 0.9f);
  EXPECT_LT(up.alpha(48, 68), 0.01f);
}

TEST(Depthcast, WithoutBehindextrusionTheExtrusionComesAlone) {
  Rig rig(square({0.2f, 0.4f, 0.8f, 1}, 128, 32, 64), "sx:depthcast");
  gegl_node_set(rig.node, "center-x", 0.5, "center-y", -2.0, "factor", 0.02, "behindextrusion", FALSE, nullptr);
  const Image out = rig.render();
  EXPECT_GT(out.alpha(48, 48), 0.9f);
  // The exposure is not set here, so this also holds the default to one that halves the light.
  // With the face left out, the extrusion has to fill the place where it was.
  EXPECT_NEAR(out.at(48, 48)[2], 0.4f, 0.05f) << "the darkened side where the face was";
  EXPECT_GT(out.alpha(48, 68), 0.9f);
}

// The cake presets extrude their layered cake from a vanishing point up and to the left.
TEST(Depthcast, TheCakePresetsExtrudeDownAndToTheRight) {
  for (const char* call :
       {" sx:depthcast behindextrusion=yes  center-x=0.083000000000000004  center-y=-2.6709999999999998  "
        "factor=0.014  depth=6 exposure=-0.97099999999999997 ",
        " sx:depthcast behindextrusion=yes  center-x=0.493000000000000004  center-y=-1.9709999999999998  "
        "factor=0.016  depth=2 exposure=-0.97099999999999997 "}) {
    SCOPED_TRACE(call);
    Chain cake(square({0.9f, 0.6f, 0.3f, 1}, 128, 32, 64), call);
    const Image in = cake.input();
    const Image out = cake.render();
    EXPECT_GT(out.covered(), in.covered() + 100);
    // The sample sits under the right part of the square because the extrusion drifts right as it
    // goes down. The clear samples lie four pixels above and to the left of the square, where
    // nothing may show.
    EXPECT_GT(out.alpha(60, 66), 0.9f) << "below";
    EXPECT_LT(out.alpha(40, 28), 0.01f) << "never above";
    EXPECT_LT(out.alpha(28, 40), 0.01f) << "nor to the left";
  }
}

// ---------------------------------------------------------------------------------------------

// The same settings give the same pixels with one GEGL thread and with four, and on a fresh
// render and after a change and its undoing.
TEST(PresetCompanions, SamePixelsWithOneAndManyThreadsAndOnReRender) {
  const char* const calls[] = {
      " sx:hoop ",
      " sx:aurum blendmode=colordodge expand=2.5720000000000001 elevation=10.0 medianradius=1 huerotate=0 "
      "desaturate=1.3999999999999999 light=1 ",
      " sx:lineisolate edgeamount=3.8170000000000002 threshold=0.28399999999999997 gaus=18.190000000000001 "
      "value=#ff00fd ",
      " sx:spine xstretch=0.68 ystretch=0.6 internalcubism=1.6 seed=1992011 color=#ffffff ",
      " sx:orbs neighborhood=circle color=black amount=0.095 seed=4214089293 size=5 opacity=0.90100000000000002 "
      "blur=2 ",
      " sx:twinkles saturation-distance=0.045999999999999999  value-distance=0.050999999999999997  seed=0  "
      "out-high=3.972  gamma=8.8529999999999998  std-dev=0.52500000000000002  saturation=1 ",
      " sx:depthcast behindextrusion=yes  center-x=0.083000000000000004  center-y=-2.6709999999999998  "
      "factor=0.014  depth=6 exposure=-0.97099999999999997 ",
  };
  // The thread count belongs to the whole process, so it is saved here and put back at the end for
  // the tests that follow. The loop uses only EXPECT checks: a failed ASSERT would return before
  // the count is restored.
  int threads = 0;
  g_object_get(gegl_config(), "threads", &threads, nullptr);
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    g_object_set(gegl_config(), "threads", 1, nullptr);
    const Image single = Chain(text_layer(), call).render();
    g_object_set(gegl_config(), "threads", 4, nullptr);
    Chain chain(text_layer(), call);
    const Image many = chain.render();
    EXPECT_LT(single.max_difference(many), 1e-5f);
    // A change and its undoing, on the companion's own node, then the whole again.
    GSList* children = gegl_node_get_children(chain.rig.node);
    for (GSList* l = children; l; l = l->next) {
      GeglNode* n = GEGL_NODE(l->data);
      // The graph string's operations are children of the rig's node, possibly along with helper
      // nodes, so the companion is picked by its prefix.
      if (operation_of(n).rfind("sx:", 0) != 0) continue;
      guint count = 0;
      GParamSpec** specs = gegl_operation_list_properties(gegl_node_get_operation(n), &count);
      for (guint i = 0; i < count; ++i)
        if (G_IS_PARAM_SPEC_DOUBLE(specs[i])) {
          double v = 0;
          gegl_node_get(n, specs[i]->name, &v, nullptr);
          // The step goes down when going up would pass the maximum, since a refused value would
          // leave nothing changed and nothing to undo. With a maximum of 1, 0.9 becomes 0.65. Only
          // the first double property is moved.
          gegl_node_set(n, specs[i]->name, v + 0.25 <= G_PARAM_SPEC_DOUBLE(specs[i])->maximum ? v + 0.25 : v - 0.25,
                        nullptr);
          // The picture is thrown away, but the render is needed: it makes the graph work with the
          // changed value, so that stale cached pixels would show once the value is put back.
          chain.render();
          gegl_node_set(n, specs[i]->name, v, nullptr);
          break;
        }
      g_free(specs);
    }
    g_slist_free(children);
    // The reference is the fresh render with one thread, so this covers the threads and the undone
    // change together.
    EXPECT_LT(chain.render().max_difference(single), 1e-5f);
  }
  g_object_set(gegl_config(), "threads", threads, nullptr);
}
