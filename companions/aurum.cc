// Aurum: turns the layer into gold.
//
// The relief is the layer's shapes and brightness (its colours lifted into the upper half of the
// range, so that dark text still has a body): smoothed by a median of `medianradius`, spread by
// `expand` pixels into rounded slopes and lit by an emboss from `azimuth` at `elevation`. The grey
// relief is then gilded: the gold colour is laid onto it with the blend `blendmode` (colour dodge
// burns the lit slopes out to white gold and keeps the shaded ones deep, the classic polished
// gold). `huerotate`, `desaturate` and `light` turn the hue, scale the saturation and shift the
// lightness of `color` before it is laid on: towards rose or green gold, paler or richer, lighter
// or darker. The gold keeps the layer's own alpha.
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

enum class Blend : int { ColorDodge = 0, Multiply, Overlay, Softlight, Hardlight, Screen, GrainMerge };

const sx::EnumType blend_type{"SxAurumBlend",
                              {{0, "colordodge", N_("Color dodge")},
                               {1, "multiply", N_("Multiply")},
                               {2, "overlay", N_("Overlay")},
                               {3, "softlight", N_("Soft light")},
                               {4, "hardlight", N_("Hard light")},
                               {5, "screen", N_("Screen")},
                               {6, "grainmerge", N_("Grain merge")}}};

constexpr const char* kGold = "#e0a030";

struct Props {
  Blend blendmode;
  GeglColor* color;
  double expand;
  double elevation;
  double azimuth;
  int depth;
  int medianradius;
  double huerotate;
  double desaturate;
  double light;
};

struct State {
  GeglNode *relief, *smooth, *spread, *emboss, *level, *gold, *gild;
};

// How each blend gilds: GIMP's layer mode, and the greys (linear light) the relief is brought to
// first: its darkest shadow and its lit flat face, which comes out as the gold colour itself. The
// blends work in perceptual RGB. Colour dodge keeps a gold hue only between dark and middle greys
// (darker turns red, lighter white); multiply darkens all but light ones.
struct Gilding {
  int layer_mode;
  double shadow, face;
};
Gilding gilding_of(Blend b) {
  switch (b) {
    case Blend::Multiply: return {30, 0.1, 0.79};
    case Blend::Overlay: return {23, 0.02, 0.214};
    case Blend::Softlight: return {45, 0.02, 0.214};
    case Blend::Hardlight: return {44, 0.02, 0.214};
    case Blend::Screen: return {31, 0.0, 0.012};
    case Blend::GrainMerge: return {47, 0.02, 0.214};
    case Blend::ColorDodge:
    default: return {42, 0.022, 0.073};
  }
}

// `color` turned, scaled and shifted in CIE LCh, kept inside the RGB range. A cleared colour, or
// one holding values no colour has, gilds with the default gold.
GeglColor* tuned_gold(const Props& p) {
  const Babl* lch = babl_format("CIE LCH(ab) alpha float");
  const Babl* rgb = babl_format("R'G'B'A float");
  GeglColor* gold = gegl_color_new(kGold);
  float c[4] = {0, 0, 0, 1};
  if (p.color) {
    gegl_color_get_pixel(p.color, rgb, c);
    if (std::all_of(c, c + 4, [](float v) { return std::isfinite(v); })) gegl_color_set_pixel(gold, rgb, c);
  }
  gegl_color_get_pixel(gold, lch, c);
  c[0] = std::clamp(c[0] + static_cast<float>(p.light), 0.0f, 100.0f);
  c[1] = std::clamp(c[1] * static_cast<float>(p.desaturate), 0.0f, 200.0f);
  c[2] = std::fmod(c[2] + static_cast<float>(p.huerotate) + 720.0f, 360.0f);
  gegl_color_set_pixel(gold, lch, c);
  gegl_color_get_pixel(gold, rgb, c);
  for (int i = 0; i < 4; ++i) c[i] = std::isfinite(c[i]) ? std::clamp(c[i], 0.0f, 1.0f) : 0.0f;
  gegl_color_set_pixel(gold, rgb, c);
  return gold;
}

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  // The relief reaches at most 0.12: scaled down so, the emboss shades its slopes instead of
  // clipping them.
  auto lift = g.node("lift", "gegl:levels", {{"out-low", 0.06}, {"out-high", 0.12}});
  auto grey = g.node("grey", "gegl:gray");
  auto black = g.node("black", "gegl:color", {{"value", "black"}});
  auto flatten = g.node("flatten", "gegl:dst-over");
  g.aux(flatten, black);
  auto flat_crop = g.node("flat-crop", "gegl:crop");
  g.aux(flat_crop, g.input());
  // One channel from here to the emboss: the median and the blur cost a quarter of what they
  // would on colour.
  s.relief = g.node("relief", "gegl:component-extract", {{"component", "rgb-r"}, {"linear", true}});
  s.smooth = g.node("smooth", "gegl:median-blur", {{"abyss-policy", "clamp"}});
  s.spread = g.node("spread", "gegl:gaussian-blur", {{"abyss-policy", "clamp"}, {"clip-extent", false}});
  s.emboss = g.node("emboss", "gegl:emboss");
  // Brings the relief into the blend's greys at any elevation, so that the gold's colour holds.
  s.level = g.node("level", "gegl:levels");
  s.gold = g.node("gold", "gegl:color");
  auto gold_crop = g.node("gold-crop", "gegl:crop");
  g.aux(gold_crop, g.input());
  s.gild = g.node("gild", "gimp:layer-mode", {{"blend-space", "rgb-perceptual"}, {"composite-mode", 2}});
  g.aux(s.gild, gold_crop);
  // Colour dodge overshoots white.
  auto clip = g.node("clip", "gegl:rgb-clip");
  auto confine = g.node("confine", "gegl:dst-in");
  g.aux(confine, g.input());

  g.chain({s.gold, gold_crop});
  g.chain({g.input(), lift, grey, flatten, flat_crop, s.relief});
  g.chain({s.emboss, s.level, s.gild, clip, confine, g.output()});
  g.redirect("medianradius", s.smooth, "radius");
  g.redirect("expand", s.spread, "std-dev-x");
  g.redirect("expand", s.spread, "std-dev-y");
  g.redirect("elevation", s.emboss, "elevation");
  g.redirect("azimuth", s.emboss, "azimuth");
  g.redirect("depth", s.emboss, "depth");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  const Gilding gilding = gilding_of(p.blendmode);
  sx::set(s.gild, {{"layer-mode", gilding.layer_mode}});
  // GEGL's emboss lights a flat face with the sine of the elevation.
  const double face = std::max(std::sin(std::clamp(p.elevation, 0.0, 90.0) * G_PI / 180.0), 0.05);
  sx::set(s.level, {{"out-low", gilding.shadow}, {"out-high", gilding.shadow + (gilding.face - gilding.shadow) / face}});
  GeglColor* gold = tuned_gold(p);
  sx::set(s.gold, {{"value", gold}});
  g_object_unref(gold);

  // Stages at their neutral settings stay out of the chain.
  GeglNode* smooth = p.medianradius != 0 ? s.smooth : nullptr;
  GeglNode* spread = p.expand > 0 ? s.spread : nullptr;
  g.chain({s.relief, smooth, spread, s.emboss});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:aurum",
             .title = N_("Aurum"),
             .categories = "hidden",
             .reference_hash = "sx-aurum-gold-surface",
             .description = N_("Turns text and shapes into polished gold: their relief is lit and gilded, with the "
                               "gold's blend, hue, saturation and lightness to choose.")},
    .properties =
        {
            sx::choice(&Props::blendmode, "blendmode", N_("Gilding blend"), blend_type, Blend::ColorDodge)
                .blurb(N_("How the gold color is laid onto the lit relief; color dodge gives polished gold")),
            sx::color(&Props::color, "color", N_("Gold color"), kGold).blurb(N_("The color of the gold")),
            sx::real(&Props::expand, "expand", N_("Bevel width"), 4.0)
                .blurb(N_("How far the relief spreads in from the edges: larger values round it more"))
                .range(0.0, 50.0)
                .ui_range(0.0, 12.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::elevation, "elevation", N_("Light elevation"), 30.0)
                .blurb(N_("Height of the light above the gold; low light gives deep shadows and bright edges"))
                .range(0.0, 90.0)
                .unit("degree"),
            sx::real(&Props::azimuth, "azimuth", N_("Light direction"), 135.0)
                .blurb(N_("Direction the light comes from"))
                .range(0.0, 360.0)
                .unit("degree")
                .meta("direction", "ccw"),
            sx::integer(&Props::depth, "depth", N_("Depth"), 20)
                .blurb(N_("How strongly the relief's slopes are shaded"))
                .range(1, 100),
            sx::integer(&Props::medianradius, "medianradius", N_("Smoothing"), 1)
                .blurb(N_("Radius of the median that smooths the relief before it is lit; 0 skips it"))
                .range(0, 30)
                .ui_range(0, 10)
                .unit("pixel-distance"),
            sx::real(&Props::huerotate, "huerotate", N_("Hue rotation"), 0.0)
                .blurb(N_("Turns the gold's hue: towards rose gold one way, green gold the other"))
                .range(-180.0, 180.0)
                .unit("degree"),
            sx::real(&Props::desaturate, "desaturate", N_("Saturation"), 1.0)
                .blurb(N_("Scales the gold's saturation: below 1 it pales towards white gold, above 1 it deepens"))
                .range(0.0, 10.0)
                .ui_range(0.0, 3.0)
                .steps(0.01, 0.1),
            sx::real(&Props::light, "light", N_("Lightness"), 0.0)
                .blurb(N_("Lightens or darkens the gold"))
                .range(-100.0, 100.0)
                .ui_range(-30.0, 30.0)
                .steps(0.1, 1.0),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
