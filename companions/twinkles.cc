// Twinkles: a sprinkle of small stars on black, in the layer's shapes.
//
// A seeded share `value-distance` of the pixels becomes a star of a random colour, pulled
// towards grey so that only `saturation-distance` × `saturation` of its colour is left: a faint
// tint at the callers' settings. `gamma` then bends the brightness down, so that most stars are
// faint and only a few shine: the higher, the sparser the sky looks. Each star gets a glow of
// `std-dev` pixels and a brightness gain `out-high` that makes the glow of the bright ones burn
// out to a small disc. The sky is opaque black inside the layer's alpha, so a caller keys the
// black out (color to alpha) or blends it (screen, addition) to lay the stars on its text.
#include "frame/frame.h"

#include <algorithm>

namespace {

struct Props {
  double value_distance;
  double gamma;
  double std_dev;
  double out_high;
  double saturation_distance;
  double saturation;
  sx::Seed seed;
};

struct State {
  GeglNode *scatter, *tint, *glow;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  auto sky = g.node("sky", "gegl:color", {{"value", "black"}});
  auto sky_crop = g.node("sky-crop", "gegl:crop");
  g.aux(sky_crop, g.input());
  // The stars: pixels of the black sky turned to random colours.
  s.scatter = g.node("scatter", "gegl:noise-hurl");
  s.tint = g.node("tint", "gegl:saturation");
  auto falloff = g.node("falloff", "gegl:gamma");
  s.glow = g.node("glow", "gegl:gaussian-blur", {{"abyss-policy", "clamp"}});
  auto gain = g.node("gain", "gegl:levels");
  auto clip = g.node("clip", "gegl:rgb-clip");
  auto confine = g.node("confine", "gegl:dst-in");
  g.aux(confine, g.input());

  g.chain({sky, sky_crop, s.scatter, s.tint, falloff, s.glow, gain, clip, confine, g.output()});
  g.redirect("seed", s.scatter, "seed");
  g.redirect("gamma", falloff, "value");
  g.redirect("std-dev", s.glow, "std-dev-x");
  g.redirect("std-dev", s.glow, "std-dev-y");
  g.redirect("out-high", gain, "out-high");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  sx::set(g.state.scatter, {{"pct-random", std::clamp(100 * p.value_distance, 0.0, 100.0)}});
  sx::set(g.state.tint, {{"scale", std::clamp(p.saturation_distance * p.saturation, 0.0, 10.0)}});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:twinkles",
             .title = N_("Twinkles"),
             .categories = "hidden",
             .reference_hash = "sx-twinkles-star-sprinkle",
             .description = N_("A sprinkle of small glowing stars on black, inside text and shapes, to be keyed or "
                               "blended onto them.")},
    .properties =
        {
            sx::real(&Props::value_distance, "value-distance", N_("Stars"), 0.03)
                .blurb(N_("Share of the pixels that become stars, faint ones included"))
                .range(0.0, 1.0)
                .ui_range(0.0, 0.2)
                .steps(0.001, 0.01)
                .digits(3),
            sx::real(&Props::gamma, "gamma", N_("Sparkle"), 6.0)
                .blurb(N_("Bends the stars' brightness down: higher values leave fewer, brighter stars"))
                .range(0.1, 20.0)
                .ui_range(1.0, 12.0)
                .steps(0.1, 1.0),
            sx::real(&Props::std_dev, "std-dev", N_("Glow"), 0.6)
                .blurb(N_("Radius of the glow around each star"))
                .range(0.0, 20.0)
                .ui_range(0.0, 4.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::out_high, "out-high", N_("Brightness"), 3.0)
                .blurb(N_("Brightness gain of the stars and their glow; above 1 the brightest burn out to white"))
                .range(0.0, 20.0)
                .ui_range(0.0, 8.0)
                .steps(0.01, 0.1),
            sx::real(&Props::saturation_distance, "saturation-distance", N_("Color variation"), 0.05)
                .blurb(N_("How much of their random colors the stars keep: 0 white, 1 fully colored"))
                .range(0.0, 1.0)
                .steps(0.01, 0.1),
            sx::real(&Props::saturation, "saturation", N_("Saturation"), 1.0)
                .blurb(N_("Scales the color the stars keep; 0 leaves them white"))
                .range(0.0, 10.0)
                .ui_range(0.0, 3.0)
                .steps(0.01, 0.1),
            sx::seed(&Props::seed, "seed", N_("Random seed")).blurb(N_("Where the stars fall and how they are tinted")),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
