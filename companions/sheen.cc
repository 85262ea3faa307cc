// Sheen: turns its input into a metal surface.
//
// The input is made grey and, for `liquid`, blurred so that the metal flows and spreads a
// little past its edges. Solarising each channel with its own frequency (`solar1` to `solar3`)
// folds the tones into the bright and dark bands of polished metal; the result is made grey
// again, smoothed by `smooth` passes of mean curvature blur and lightened or darkened by `light`.
// Last, `color` is laid on with the blend `blend` at `coloropacity`: at 0 the metal is silver.
#include "frame/frame.h"

#include <algorithm>

namespace {

enum class Panel : int { Metal = 0, Color = 1 };
enum class Blend : int { Overlay = 0, Softlight = 1, HslColor = 2, Multiply = 3, Screen = 4, GrainMerge = 5 };

const sx::EnumType panel_type{"SxSheenPanel",
                              {{0, "metal", N_("Metal surface")}, {1, "color", N_("Color and liquid")}}};
const sx::EnumType blend_type{"SxSheenBlend",
                              {{0, "overlay", N_("Overlay")},
                               {1, "softlight", N_("Soft light")},
                               {2, "hslcolor", N_("HSL color")},
                               {3, "multiply", N_("Multiply")},
                               {4, "screen", N_("Screen")},
                               {5, "grainmerge", N_("Grain merge")}}};

struct Props {
  Panel guichange;
  double solar1;
  double solar2;
  double solar3;
  double light;
  int smooth;
  double liquid;
  GeglColor* color;
  Blend blend;
  double coloropacity;
};

struct State {
  GeglNode *grey, *liquid, *solarize, *regrey, *light, *smooth, *tint;
};

int layer_mode_of(Blend b) {
  switch (b) {
    case Blend::Softlight: return 45;
    case Blend::HslColor: return 39;
    case Blend::Multiply: return 30;
    case Blend::Screen: return 31;
    case Blend::GrainMerge: return 47;
    case Blend::Overlay:
    default: return 23;
  }
}

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  s.grey = g.node("grey", "gegl:gray");
  s.liquid = g.node("liquid", "gegl:gaussian-blur", {{"abyss-policy", 0}, {"clip-extent", false}});
  s.solarize = g.node("solarize", "gegl:alien-map");
  s.regrey = g.node("regrey", "gegl:gray");
  s.light = g.node("light", "gegl:hue-chroma");
  // Mean curvature smooths the surface but keeps the edges of the bands; unlike noise
  // reduction it gives the same pixels however the work is split between threads.
  s.smooth = g.node("smooth", "gegl:mean-curvature-blur");
  // The colour, cut to the input's extent, blended onto the metal where the metal is.
  auto tint_color = g.node("tint-color", "gegl:color");
  auto tint_crop = g.node("tint-crop", "gegl:crop");
  s.tint = g.node("tint", "gimp:layer-mode", {{"composite-mode", 2}});
  g.chain({tint_color, tint_crop});
  g.aux(tint_crop, g.input());
  g.aux(s.tint, tint_crop);

  g.redirect("solar1", s.solarize, "cpn-1-frequency");
  g.redirect("solar2", s.solarize, "cpn-2-frequency");
  g.redirect("solar3", s.solarize, "cpn-3-frequency");
  g.redirect("light", s.light, "lightness");
  g.redirect("smooth", s.smooth, "iterations");
  g.redirect("color", tint_color, "value");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  const double spread = std::clamp(p.liquid, 0.0, 10.0) * 6.0;
  sx::set(s.liquid, {{"std-dev-x", spread}, {"std-dev-y", spread}});
  sx::set(s.tint, {{"layer-mode", layer_mode_of(p.blend)}, {"opacity", std::clamp(p.coloropacity, 0.0, 1.0)}});

  // Stages at their neutral settings stay out of the chain. The smoothing comes before the
  // lightness: it divides by the local gradient, so in flat areas it magnifies the last bits of
  // rounding in its input a thousandfold, and the lightness (a trip through CIE LCh) rounds a
  // little differently depending on how the work is split between threads. Fed straight from
  // the grey, the smoothing gives the same pixels however the work is split.
  GeglNode* liquid = spread > 0 ? s.liquid : nullptr;
  GeglNode* smooth = p.smooth > 0 ? s.smooth : nullptr;
  GeglNode* light = p.light != 0 ? s.light : nullptr;
  GeglNode* tint = p.coloropacity > 0 ? s.tint : nullptr;
  g.chain({g.input(), s.grey, liquid, s.solarize, s.regrey, smooth, light, tint, g.output()});
}

constexpr const char* kMetal = "guichange {metal}";
constexpr const char* kColor = "guichange {color}";

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:sheen",
             .title = N_("Sheen"),
             .categories = "hidden",
             .reference_hash = "sx-sheen-metal-surface",
             .description = N_("Turns the input into polished metal: its tones are folded into bright and dark "
                               "bands by solarizing each channel, then made gray, smoothed and optionally "
                               "colored. Works best on a bevel.")},
    .properties =
        {
            sx::choice(&Props::guichange, "guichange", N_("Part of filter to be displayed"), panel_type,
                       Panel::Metal)
                .blurb(N_("Change the dialog panel")),
            sx::real(&Props::solar1, "solar1", N_("Solarization of red channel"), 2.7)
                .blurb(N_("How many times the red channel's tones are folded; low values shift tones, high "
                          "values give many metal bands"))
                .range(0.0, 20.0)
                .ui_range(0.0, 8.0)
                .visible(kMetal),
            sx::real(&Props::solar2, "solar2", N_("Solarization of green channel"), 2.8)
                .blurb(N_("How many times the green channel's tones are folded"))
                .range(0.0, 20.0)
                .ui_range(0.0, 8.0)
                .visible(kMetal),
            sx::real(&Props::solar3, "solar3", N_("Solarization of blue channel"), 2.1)
                .blurb(N_("How many times the blue channel's tones are folded"))
                .range(0.0, 20.0)
                .ui_range(0.0, 8.0)
                .visible(kMetal),
            sx::real(&Props::light, "light", N_("Darkness to light"), 0.0)
                .blurb(N_("Lightness adjustment of the metal"))
                .range(-100.0, 100.0)
                .ui_range(-20.0, 20.0)
                .visible(kMetal),
            sx::integer(&Props::smooth, "smooth", N_("Smooth metal"), 2)
                .blurb(N_("Passes of edge-keeping smoothing; 0 skips them"))
                .range(0, 32)
                .ui_range(0, 8)
                .visible(kMetal),
            sx::real(&Props::liquid, "liquid", N_("Liquid metal"), 0.0)
                .blurb(N_("Blurs the metal before it is folded, so that it flows smoothly and spreads a little "
                          "past the edges; 0 disables it"))
                .range(0.0, 2.0)
                .ui_range(0.0, 0.5)
                .steps(0.01, 0.1)
                .visible(kColor),
            sx::color(&Props::color, "color", N_("Color"), "#ffd700")
                .blurb(N_("The color laid over the metal"))
                .visible(kColor),
            sx::choice(&Props::blend, "blend", N_("Color blend mode"), blend_type, Blend::Multiply)
                .blurb(N_("How the color is laid over the metal"))
                .visible(kColor),
            sx::real(&Props::coloropacity, "coloropacity", N_("Opacity of color"), 0.0)
                .blurb(N_("Opacity of the color; 0 leaves silver metal"))
                .range(0.0, 1.0)
                .steps(0.01, 0.1)
                .visible(kColor),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
