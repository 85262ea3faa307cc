// Gritglyph 2: beveled rock lettering with a long extrusion under it.
//
// A median widens or thins the text, its edge is scattered and its alpha hardened; the facet
// companion bevels that and lays the colour and the image file over it. A graph string hardens
// the alpha again and blooms the surface. From that point the penumbra companion casts a long
// shadow of the text, silhouette included, which becomes the aux of a dst-atop: the beveled text
// is kept on top of its extrusion, and the pair is cropped, denoised, given a soft-light emboss
// and two noise-reduction passes, and darkened by levels.
#include "frame/facet_blends.h"
#include "frame/frame.h"

namespace {

// Handed unchanged to the facet companion's blendmode, whose numbering this follows.
enum class FacetBlend : int {
  Hardlight, Multiply, ColorDodge, Plus, Darken, Lighten, Overlay, GrainMerge, Softlight, Addition, EmbossBlend
};

const sx::EnumType blend_type{"GeglBlendModeTypefacet3", sx::facet_blends_and_overlay()};

struct Props {
  int amountx;
  int amounty;
  sx::Seed seed;
  FacetBlend blendmode3;
  int depth;
  double gaus;
  int box;
  int radius;
  double alpha_percentile;
  double alphapercentile;
  GeglColor* coloroverlay;
  double inlow;
  gchar* layer;
  double angle;
  double length;
  double lightness;
};

void attach(sx::Context<Props>& g) {
  auto bevel = g.node("bevel", "sx:facet");
  auto extrusion = g.node("extrusion", "sx:penumbra");
  // No input and no setting reaches it: the multiply below gets an empty aux and passes the
  // image through.
  auto tint = g.node("tint", "gegl:color-overlay");
  auto median = g.node("median", "gegl:median-blur");
  auto tint_mul = g.node("tint-mul", "gegl:multiply");
  auto spread = g.node("spread", "gegl:noise-spread");
  // Keeps the beveled text on top of its extrusion, within the extrusion's alpha; the extrusion
  // carries the text's silhouette too, so nothing of the text is lost.
  auto under = g.node("under", "gegl:dst-atop");
  auto glow = g.node("glow-string", "gegl:gegl", {{"string", " gimp:threshold-alpha bloom strength=10 "}});
  auto surface =
      g.node("surface-string", "gegl:gegl",
             {{"string",
               " crop denoise-dct patch-size=size8x8 sigma=8 id=slemboss gimp:layer-mode opacity=0.50 "
               "layer-mode=softlight aux=[ ref=slemboss emboss depth=10 elevation=60 azimuth=120 ] noise-reduction "
               "iterations=2 "}});
  auto harden = g.node("harden", "gimp:threshold-alpha");
  auto split = g.node("split", "gegl:nop");
  auto darken = g.node("darken", "gegl:levels");

  g.redirect("gaus", bevel, "gaus");
  g.redirect("box", bevel, "box");
  g.redirect("depth", bevel, "depth");
  g.redirect("alphapercentile", bevel, "alphapercentile");
  g.redirect("coloroverlay", bevel, "coloroverlay");
  g.redirect("blendmode3", bevel, "blendmode");
  g.redirect("radius", median, "radius");
  g.redirect("alpha_percentile", median, "alpha-percentile");
  g.redirect("amountx", spread, "amount-x");
  g.redirect("amounty", spread, "amount-y");
  g.redirect("seed", spread, "seed");
  g.redirect("layer", bevel, "src");
  g.redirect("angle", extrusion, "angle");
  g.redirect("length", extrusion, "length");
  g.redirect("lightness", extrusion, "lightness");
  // Any value may be typed; far beyond what levels can mean it would overflow to inf.
  g.redirect("inlow", darken, "in-low", -1000.0, 1000.0);

  g.chain({g.input(), median, spread, harden, bevel, glow, split, under, surface, darken, tint_mul, g.output()});
  g.chain({split, extrusion});
  g.aux(under, extrusion);
  g.aux(tint_mul, tint);
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:gritglyph2",
             .title = N_("Gritglyph 2"),
             .categories = "Aristic",
             .reference_hash = "sx-gritglyph2-facet-extrusion",
             .description = N_("GEGL generates specialized beveled text like a rock. Filter HIGHLY RECOMMENDS the user "
                               "to use their image file overlay texture. Textures provided in gritglyph 2 repo. This "
                               "filter has two required dependency filters; facet and depthcast 2. Both are useful "
                               "filters on their own and are required for gritglyph 2 to work. "),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Gritglyph 2...")},
    .properties =
        {
            sx::integer(&Props::amountx, "amountx", N_("Rockification Horizontal"), 30)
                .blurb(N_("Horizontal spread amount"))
                .range(0, 80)
                .unit("pixel-distance")
                .axis("x"),
            sx::integer(&Props::amounty, "amounty", N_("Rockification Vertical"), 22)
                .blurb(N_("Vertical spread amount"))
                .range(0, 80)
                .unit("pixel-distance")
                .axis("y"),
            sx::seed(&Props::seed, "seed", N_("Random seed")),
            sx::choice(&Props::blendmode3, "blendmode3", N_("Blend Mode of Internal Emboss"), blend_type,
                       FacetBlend::Hardlight),
            sx::integer(&Props::depth, "depth", N_("Bevel Depth and or Detail"), 100)
                .blurb(N_("Depending on the blend mode this will either add depth and or bring out details"))
                .range(10, 100),
            sx::real(&Props::gaus, "gaus", N_("Internal Gaussian Blur (fatness of bevel)"), 5.0)
                .blurb(N_("Gaussian Blur makes a normal fat bevel"))
                .range(0, 5),
            sx::integer(&Props::box, "box", N_("Internal Box Blur (makes sharper bevel)"), 1)
                .blurb(N_("Box Blur makes a sharper bevel"))
                .range(0, 6)
                .ui_range(0, 6)
                .gamma(1.5),
            sx::integer(&Props::radius, "radius", N_("Median's Radius"), 2)
                .blurb(N_("Neighborhood radius, a negative value will calculate with inverted percentiles"))
                .range(-40, 40)
                .ui_range(-40, 40)
                .unit("pixel-distance"),
            sx::real(&Props::alpha_percentile, "alpha_percentile", N_("Median's Alpha Percentile (Wideness control)"),
                     63.0)
                .blurb(N_("Neighborhood alpha percentile"))
                .range(25, 75),
            sx::real(&Props::alphapercentile, "alphapercentile", N_("Median's Alpha Percentile 2 (Wideness control)"),
                     10.0)
                .blurb(N_("Neighborhood alpha percentile"))
                .range(10, 75),
            sx::color(&Props::coloroverlay, "coloroverlay", N_("Color Overlay (uses Multiply blend mode)"), "#ffffff")
                .blurb(N_("The color to paint over the gritglyph. If the color is white or grayscale this will change "
                          "it to any color")),
            sx::real(&Props::inlow, "inlow", N_("Lightness to Darkness meter"), 0.09)
                .blurb(N_("Levels in Low for lightness"))
                .ui_range(0, 0.25),
            sx::file_path(&Props::layer, "layer", N_("Image file overlay (color white recommended)"))
                .blurb(N_("Source image file path (png, jpg, raw, svg, bmp, tif, ...)")),
            sx::real(&Props::angle, "angle", N_("Angle of Extrusion"), 72.0)
                .blurb(N_("LongShadow angle"))
                .range(-180, 180)
                .unit("degree")
                .meta("direction", "cw"),
            sx::real(&Props::length, "length", N_("Length of Extrusion"), 23.0)
                .blurb(N_("LongShadow length"))
                .range(0, 55)
                .ui_range(0, 55),
            sx::real(&Props::lightness, "lightness", N_("Darkness to Lightness of Extrusion"), 2.4)
                .blurb(N_("Lightness adjustment for the LongShadow"))
                .range(-30, 30),
        },
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
