// Wobblegum: glossy goo spots on a subject, kept inside it.
//
// A copy of the input is broken into small cubist tiles, painted white, broken again into large
// tiles, oil-painted and smoothed by a symmetric-nearest-neighbour mean into blobs, which the
// facet companion bevels and colours in soft light. The goo is kept only where the input has
// pixels, its edge smoothed by a median and its opacity raised. Slow by nature: two cubism
// passes, an oilify and an SNN mean of up to radius 60 run on the whole layer.
#include "frame/frame.h"

namespace {

struct Props {
  int depth;
  double opacity;
  int mask_radius;
  GeglColor* coloroverlay;
  int snn;
  double tile_size2;
  double tile_size;
  double tile_saturation;
  sx::Seed seed;
  double alpha_percentile;
};

void attach(sx::Context<Props>& g) {
  // Soft light, in the facet companion's blend numbering.
  auto bevel = g.node("goo-bevel", "sx:facet", {{"blendmode", 8}});
  // Keeps the goo (its aux) only where the input has alpha.
  auto clip = g.node("clip", "gegl:src-in");
  auto minor = g.node("minor-tiles", "gegl:cubism");
  auto major = g.node("major-tiles", "gegl:cubism");
  auto oilify = g.node("oilify", "gegl:oilify");
  auto whiten = g.node("whiten", "gegl:color-overlay", {{"value", "#ffffff"}});
  auto splat = g.node("splat", "gegl:snn-mean");
  auto strengthen = g.node("strengthen", "gegl:opacity");
  auto split = g.node("split", "gegl:nop");
  auto smooth = g.node("smooth", "gegl:median-blur", {{"radius", 2}, {"abyss-policy", 0}});

  g.redirect("tile_size", minor, "tile-size");
  g.redirect("tile_size2", major, "tile-size");
  g.redirect("tile_saturation", minor, "tile-saturation");
  // One seed drives both tile passes.
  g.redirect("seed", minor, "seed");
  g.redirect("seed", major, "seed");
  g.redirect("mask_radius", oilify, "mask-radius");
  g.redirect("opacity", strengthen, "value");
  g.redirect("depth", bevel, "depth");
  g.redirect("coloroverlay", bevel, "coloroverlay");
  g.redirect("snn", splat, "radius");
  g.redirect("alpha_percentile", smooth, "alpha-percentile");

  g.chain({g.input(), clip, split, smooth, strengthen, g.output()});
  g.chain({g.input(), minor, whiten, major, oilify, splat, bevel});
  g.aux(clip, bevel);
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:wobblegum",
             .title = N_("Wobblegum"),
             .categories = "Aristic",
             .reference_hash = "sx-wobblegum-goo-spots",
             .description = N_("GEGL puts Jelly/Goo spots on a subject/object. You are expected to use a duplicate "
                               "layer above and Gimp's layer mask or eraser to remove undersirable goo regions. This "
                               "works well with the hard light blend mode on union or normal at 60-80% opacity. This "
                               "filter is expected to be extremely slow. ")},
    .properties =
        {
            sx::integer(&Props::depth, "depth", N_("Bevel Goo Depth (makes darker)"), 100)
                .blurb(N_("Internal Bevel Filter width"))
                .range(10, 100),
            sx::real(&Props::opacity, "opacity", N_("Opacity to make Goo more prominent"), 2.0)
                .range(1, 2)
                .steps(0.01, 0.1),
            sx::integer(&Props::mask_radius, "mask_radius", N_("Internal Oilify"), 6)
                .blurb(N_("Radius of circle around pixel, can also be scaled per pixel by a buffer on the aux pad."))
                .range(2, 12)
                .ui_range(4, 12)
                .unit("pixel-distance"),
            sx::color(&Props::coloroverlay, "coloroverlay", N_("Color of Goo"), "#fc5ae8")
                .blurb(N_("The color to paint the goo")),
            sx::integer(&Props::snn, "snn", N_("Make Splat Effect Stronger"), 30)
                .blurb(N_("SNN Mean to make a splat effect"))
                .range(8, 60)
                .ui_range(8, 60)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::tile_size2, "tile_size2", N_("Major Goo Size"), 34.0)
                .blurb(N_("This slider mostly dicates the size of large goo"))
                .range(8, 70)
                .unit("pixel-distance"),
            sx::real(&Props::tile_size, "tile_size", N_("Minor Goo Size"), 17.0)
                .blurb(N_("This slider mostly dictates the size of small goo"))
                .range(8, 20)
                .unit("pixel-distance"),
            sx::real(&Props::tile_saturation, "tile_saturation", N_("Goo Spacing"), 0.55)
                .blurb(N_("At lower values this will space the Goo"))
                .range(0.22, 1.0)
                .ui_range(0.22, 0.6),
            sx::seed(&Props::seed, "seed", N_("Goo Random seed")),
            sx::real(&Props::alpha_percentile, "alpha_percentile", N_("Median's Alpha Percentile"), 63.0)
                .blurb(N_("Neighborhood alpha percentile"))
                .range(51, 76),
        },
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
