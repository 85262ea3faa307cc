// Gritglyph: rough, embossed rock lettering from a layer's alpha shape.
//
// The shape is filled white, so only its alpha counts. A first median cleans it, a scatter and a
// blur roughen and clump its edge, a row jitter breaks it up and a second median clumps it again;
// the emboss turns that into grey relief and the host's threshold hardens its alpha. An optional
// image file is multiplied in, a small drop shadow draws a thin dark outline, the exposure lifts
// it, and last the whole is multiplied by a flat-coloured copy of itself. Colour and image are
// laid on by multiplication, so they show true only on the white surface the chain makes.
#include "frame/frame.h"

namespace {

struct Props {
  int size;
  double alpha_percentile;
  int amountx;
  int amounty;
  sx::Seed seed;
  double gaussian;
  int shift;
  sx::Seed seed2;
  int size2;
  double azimuth;
  double elevation;
  GeglColor* mvalue;
  gchar* src;
  double x;
  double y;
  double radius;
  double grow_radius;
  GeglColor* color;
  double opacity;
  double exposure;
};

void attach(sx::Context<Props>& g) {
  auto fill = g.node("fill", "gegl:color-overlay", {{"value", "#ffffff"}});
  auto median_a = g.node("median-a", "gegl:median-blur");
  auto median_b = g.node("median-b", "gegl:median-blur");
  auto blur = g.node("blur", "gegl:gaussian-blur");
  auto spread = g.node("spread", "gegl:noise-spread");
  auto harden = g.node("harden", "gimp:threshold-alpha");
  auto jitter = g.node("jitter", "gegl:shift");
  auto emboss = g.node("emboss", "gegl:emboss");
  auto tint_mul = g.node("tint-mul", "gegl:multiply");
  auto image_mul = g.node("image-mul", "gegl:multiply");
  auto split = g.node("split", "gegl:nop");
  auto image = g.node("image", "gegl:layer");
  auto tint = g.node("tint", "gegl:color-overlay");
  auto brighten = g.node("brighten", "gegl:exposure");
  // With its small offset, blur and opacity the shadow reads as a thin outline.
  auto outline = g.node("outline", "gegl:dropshadow");

  g.redirect("size", median_a, "radius");
  g.redirect("shift", jitter, "shift");
  g.redirect("seed2", jitter, "seed");
  g.redirect("amountx", spread, "amount-x");
  g.redirect("amounty", spread, "amount-y");
  g.redirect("seed", spread, "seed");
  g.redirect("size2", median_b, "radius");
  g.redirect("gaussian", blur, "std-dev-x");
  g.redirect("gaussian", blur, "std-dev-y");
  g.redirect("azimuth", emboss, "azimuth");
  g.redirect("elevation", emboss, "elevation");
  g.redirect("alpha-percentile", median_a, "alpha-percentile");
  g.redirect("radius", outline, "radius");
  g.redirect("opacity", outline, "opacity");
  g.redirect("x", outline, "x");
  g.redirect("y", outline, "y");
  g.redirect("grow_radius", outline, "grow-radius");
  g.redirect("color", outline, "color");
  g.redirect("exposure", brighten, "exposure");
  g.redirect("mvalue", tint, "value");
  g.redirect("src", image, "src");

  g.chain({g.input(), fill, median_a, spread, blur, jitter, median_b, emboss, harden, image_mul, outline, brighten,
           split, tint_mul, g.output()});
  // The image node's own input stays unconnected: it yields the loaded file alone.
  g.aux(image_mul, image);
  g.aux(tint_mul, tint);
  // The tint paints the brightened image in the colour, keeping its alpha.
  g.chain({split, tint});
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:gritglyph",
             .title = N_("Gritglyph"),
             .categories = "Aristic",
             .reference_hash = "sx-gritglyph-rock-emboss",
             .description = N_("Gritglyph with GEGL. Color and Image overlay work best if the gritglyph is white.  "),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Gritglyph (original)...")},
    .properties =
        {
            sx::integer(&Props::size, "size", N_("Internal Median Blur Radius"), 1)
                .blurb(N_("Neighborhood radius, a negative value will calculate with inverted percentiles"))
                .range(0, 10)
                .ui_range(0, 10)
                .unit("pixel-distance"),
            sx::real(&Props::alpha_percentile, "alpha_percentile", N_("Internal Median Blur Alpha percentile"), 48.0)
                .blurb(N_("Neighborhood alpha percentile"))
                .range(0, 100),
            sx::integer(&Props::amountx, "amountx", N_("Rockification Horizontal"), 30)
                .blurb(N_("Horizontal spread amount"))
                .range(0, 112)
                .unit("pixel-distance")
                .axis("x"),
            sx::integer(&Props::amounty, "amounty", N_("Rockification Vertical"), 22)
                .blurb(N_("Vertical spread amount"))
                .range(0, 112)
                .unit("pixel-distance")
                .axis("y"),
            sx::seed(&Props::seed, "seed", N_("Random seed")).blurb(N_("Seed of the Gritglyph")),
            sx::real(&Props::gaussian, "gaussian", N_("Internal Gaussian Blur"), 1.8)
                .blurb(N_("Gaussian Blur to expand the gritglyph"))
                .range(0.24, 4.0)
                .ui_range(0.24, 4.0)
                .gamma(3.0)
                .unit("pixel-distance")
                .axis("x"),
            sx::integer(&Props::shift, "shift", N_("Horizontal Shift"), 3)
                .blurb(N_("Apply the shift filter on the gritglyph"))
                .range(0, 10)
                .unit("pixel-distance"),
            sx::seed(&Props::seed2, "seed2", N_("Random seed")).blurb(N_("Another Seed of the gritglyph")),
            sx::integer(&Props::size2, "size2", N_("Internal Median Blur Radius"), 5)
                .blurb(N_("Neighborhood radius, a negative value will calculate with inverted percentiles"))
                .range(0, 10)
                .ui_range(0, 10)
                .unit("pixel-distance"),
            sx::real(&Props::azimuth, "azimuth", N_("Light Rotation"), 180.0)
                .blurb(N_("Light angle (degrees)"))
                .range(0, 360)
                .unit("degree")
                .meta("direction", "ccw"),
            sx::real(&Props::elevation, "elevation", N_("Elevation of Emboss"), 97.0)
                .blurb(N_("Elevation angle (degrees)"))
                .range(0, 180)
                .unit("degree"),
            sx::color(&Props::mvalue, "mvalue", N_("Color Overlay (for white text)"), "#ffffff")
                .blurb(N_("This uses the multiply blend mode so it will only work proper on white and grayscale text.")),
            sx::file_path(&Props::src, "src", N_("Optional Image file overlay"))
                .blurb(N_("Source image file path (png, jpg, raw, svg, bmp, tif, ...)")),
            sx::real(&Props::x, "x", N_("X outline"), 1.0)
                .blurb(N_("Horizontal shadow offset"))
                .ui_range(-6, 6)
                .steps(1, 10)
                .unit("pixel-distance")
                .axis("x"),
            sx::real(&Props::y, "y", N_("Y outline"), 1.0)
                .blurb(N_("Vertical shadow offset"))
                .ui_range(-6, 6)
                .steps(1, 10)
                .unit("pixel-distance")
                .axis("y"),
            sx::real(&Props::radius, "radius", N_("Outline Blur radius"), 0.5)
                .range(0, G_MAXDOUBLE)
                .ui_range(0, 1.0)
                .steps(1, 5)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::grow_radius, "grow_radius", N_("Outline Grow radius"), 0.0)
                .blurb(N_("The distance to expand the shadow before blurring; a negative value will contract the "
                          "shadow instead"))
                .range(-5, 5)
                .ui_range(-5, 5)
                .steps(1, 5)
                .gamma(1.5)
                .digits(0)
                .unit("pixel-distance"),
            sx::color(&Props::color, "color", N_("Outline Color"), "black")
                .blurb(N_("The shadow's color (defaults to 'black')")),
            sx::real(&Props::opacity, "opacity", N_("Outline Opacity"), 0.2).range(0, 2).steps(0.01, 0.1),
            sx::real(&Props::exposure, "exposure", N_("Darkness to light"), 0.5)
                .blurb(N_("Exposure's darkness to light"))
                .ui_range(-2, 2),
        },
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
