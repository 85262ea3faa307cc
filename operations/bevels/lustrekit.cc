// Lustrekit: glass, metal or polished stone surfaces for text.
//
// The text is painted white and widened, embossed by the facet companion with a colour of its
// own, solarised channel by channel, darkened and its alpha strengthened (up to fully opaque),
// tinted with a blurred colour, smoothed, bloomed and saturated, given a faint second bevel, a
// faint edge outline and a faint grain merge, and softened at its edges. One fixed chain made in
// attach; every property reaches its stage through a redirect.
#include "frame/facet_blends.h"
#include "frame/frame.h"

namespace {

enum class Panel : int { Basic = 0, Advanced };
// The facet companion's own blend numbers: the value is handed over unchanged.
enum class FacetBlend : int {
  Hardlight,
  Multiply,
  ColorDodge,
  Plus,
  Darken,
  Lighten,
  Overlay,
  GrainMerge,
  Softlight,
  Addition,
  EmbossBlend
};

const sx::EnumType panel_type{"guiendlustrekitlist",
                              {{0, "defaultlustrekit", N_("Basic Sliders")},
                               {1, "advancelustrekit", N_("All Sliders for technical users")}}};

const sx::EnumType blend_type{"GeglBlendModeTypefacetlustrekit", sx::facet_blends_and_overlay()};

struct Props {
  Panel guichange;
  FacetBlend blendmode;
  int smooth;
  double solar1;
  double solar2;
  double solar3;
  int radius;
  double alphapercentile;
  double azimuth;
  double elevation;
  double depth;
  double gaus;
  int box;
  GeglColor* color;
  double saturation;
  double amopacity;
  double llopacity;
  double sobelopacity;
  double topbevelexpand;
  double topbevelelevation;
  int topbeveldepth;
};

constexpr const char* kAdvanced = "guichange {advancelustrekit}";

const sx::Properties<Props> properties{
    sx::choice(&Props::guichange, "guichange", N_("Part of filter to be displayed"), panel_type, Panel::Basic)
        .blurb(N_("Change the GUI option")),
    sx::choice(&Props::blendmode, "blendmode", N_("Blend Mode of Internal Emboss"), blend_type,
               FacetBlend::GrainMerge),
    sx::integer(&Props::smooth, "smooth", N_("Smooth Metal"), 12)
        .blurb(N_("Smooth the bevel using noise reduction"))
        .range(0, 14)
        .ui_range(0, 14)
        .visible(kAdvanced),
    sx::real(&Props::solar1, "solar1", N_("Solarization of Red Channel"), 1.5)
        .blurb(N_("Alien Map on Red Channel to create a metallic effect"))
        .range(0.5, 8)
        .visible(kAdvanced),
    sx::real(&Props::solar2, "solar2", N_("Solarization of Green Channel"), 0.75)
        .blurb(N_("Alien Map on Green Channel to create a metallic effect"))
        .range(0.5, 8)
        .visible(kAdvanced),
    // gegl:alien-map stops at 20: from there on the slider changes nothing.
    sx::real(&Props::solar3, "solar3", N_("Solarization of Blue Channel"), 3.8)
        .blurb(N_("Alien Map on Blue Channel to create a metallic effect"))
        .range(1, 30)
        .visible(kAdvanced),
    sx::integer(&Props::radius, "radius", N_("Median's Radius (wideness control)"), 15)
        .blurb(N_("Neighborhood radius, a negative value will calculate with inverted percentiles"))
        .range(0, 30)
        .ui_range(0, 30)
        .unit("pixel-distance"),
    sx::real(&Props::alphapercentile, "alphapercentile", N_("Median's Alpha Percentile (wideness control)"), 30.0)
        .blurb(N_("Neighborhood alpha percentile"))
        .range(0, 30),
    sx::real(&Props::azimuth, "azimuth", N_("Azimuth"), 48.0)
        .blurb(N_("Light angle (degrees)"))
        .range(30, 90)
        .unit("degree")
        .visible(kAdvanced),
    sx::real(&Props::elevation, "elevation", N_("Elevation"), 29.0)
        .blurb(N_("Rotate the brightest pixels of the bevel"))
        .range(20, 80)
        .unit("degree"),
    // A depth, though declared in degrees; the facet takes whole steps of it.
    sx::real(&Props::depth, "depth", N_("Depth and or detail of bevel"), 24.0)
        .blurb(N_("Emboss's depth setting to increase depth and detail to the bevel"))
        .range(1, 99)
        .unit("degree"),
    sx::real(&Props::gaus, "gaus", N_("Internal Gaussian Blur (fatness of bevel)"), 3.0)
        .blurb(N_("Gaussian Blur makes a normal fat bevel"))
        .range(0, 9),
    sx::integer(&Props::box, "box", N_("Internal Box Blur (makes sharper bevel)"), 6)
        .blurb(N_("Box Blur makes a sharper bevel"))
        .range(0, 6)
        .ui_range(0, 6)
        .gamma(1.5),
    sx::color(&Props::color, "color", N_("Color Overlay "), "#ffb957").blurb(N_("The color of the gold/metallic bevel")),
    sx::real(&Props::saturation, "saturation", N_("Saturation"), 0.7)
        .blurb(N_("Saturation to control the intensity of the color"))
        .range(0, 2)
        .ui_range(0, 2)
        .visible(kAdvanced),
    sx::real(&Props::amopacity, "amopacity", N_("Opacity of Solarization Effect"), 1.0)
        .blurb(N_("Alien Map (three solarizations) are being blended above the original layer. This controls their "
                  "opacity. "))
        .range(0.7, 1)
        .steps(0.1, 0.1)
        .visible(kAdvanced),
    sx::real(&Props::llopacity, "llopacity", N_("Opacity of linear light blended bevel"), 0.3)
        .blurb(N_("A bevel bumpmap fused with linear light at very low opacity is above the main bevel. This "
                  "controls the opacity of said linear light blended bevel. "))
        .range(0, 0.35)
        .visible(kAdvanced),
    sx::real(&Props::sobelopacity, "sobelopacity", N_("Opacity of edge sobel"), 0.15)
        .blurb(N_("Edge sobel is running at a very low value. This increases or decreases its opacity presence."))
        .range(0, 1)
        .visible(kAdvanced),
    sx::real(&Props::topbevelexpand, "topbevelexpand", N_("Top blended bevel expansion"), 7.0)
        .blurb(N_("Make a normal bevel bump map using Gaussian Blur"))
        .range(0.5, 40)
        .ui_range(1, 9)
        .gamma(1.5)
        .visible(kAdvanced),
    sx::real(&Props::topbevelelevation, "topbevelelevation", N_("Top blended bevel elevation"), 45.0)
        .blurb(N_("Elevation angle (degrees)"))
        .range(0, 180)
        .unit("degree")
        .visible(kAdvanced),
    sx::integer(&Props::topbeveldepth, "topbeveldepth", N_("Top blended bevel depth"), 40)
        .blurb(N_("Emboss depth -Brings out depth and detail of the bevel"))
        .range(1, 100)
        .visible(kAdvanced),
};

void attach(sx::Context<Props>& g) {
  auto facet = g.node("lustre_facet", "sx:facet", {{"blendmode", 3}, {"opacity", 4.9}, {"coloroverlay", "#ffcc99"}});
  auto top_bevel = g.node("top_bevel", "sx:ridge");
  auto tint = g.node("tint", "gegl:color-overlay", {{"value", "#ffb957"}});
  auto tint_blur = g.node("tint_blur", "gegl:box-blur", {{"radius", 30}});
  auto solarize = g.node("solarize", "gegl:alien-map");
  auto widen = g.node("widen", "gegl:median-blur", {{"neighborhood", 2}, {"abyss-policy", 0}});
  auto solarize_blend =
      g.node("solarize_blend", "gimp:layer-mode", {{"layer-mode", 62}, {"composite-mode", 0}, {"blend-space", 0}});
  auto edge_blend =
      g.node("edge_blend", "gimp:layer-mode", {{"layer-mode", 62}, {"composite-mode", 0}, {"blend-space", 0}});
  auto edge_grey = g.node("edge_grey", "gimp:desaturate");
  // Grey by average, a little darker, the alpha made much stronger.
  auto darken = g.node("darken_string", "gegl:gegl",
                       {{"string", " gimp:desaturate mode=average hue-chroma lightness=-17 opacity value=6.5 "}});
  // The image grain-merged onto itself, faintly.
  auto grain = g.node("grain_string", "gegl:gegl",
                      {{"string", " id=1 gimp:layer-mode layer-mode=grain-merge opacity=0.05 aux=[ ref=1 ] "}});
  // Keeps the image only where a slightly blurred copy of it is opaque: softer edges.
  auto soften = g.node("soften_string", "gegl:gegl",
                       {{"string",
                         " id=1 src-in aux=[ ref=1 gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=0.4 "
                         "std-dev-y=0.4  gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=0.4 "
                         "std-dev-y=0.4  ] "}});
  // The darkening string multiplies the alpha by 6.5 to make the soft edges solid. Alpha left
  // above 1 would multiply the opacity of every faint blend further down by as much (the edge
  // outline at 0.15 would all but replace the image), so it is brought back to 1 here: the
  // integer format holds no more.
  auto darken_clamp = g.node("darken_clamp", "gegl:convert-format");
  gegl_node_set(darken_clamp, "format", babl_format("RGBA u16"), nullptr);
  // The base is always white, whatever the text's colour.
  auto whiten = g.node("whiten", "gegl:color-overlay", {{"value", "#ffffff"}});
  auto tail = g.node("tail_nop", "gegl:nop");
  auto solarize_tap = g.node("solarize_tap", "gegl:nop");
  auto tint_tap = g.node("tint_tap", "gegl:nop");
  auto top_bevel_tap = g.node("top_bevel_tap", "gegl:nop");
  auto edge_tap = g.node("edge_tap", "gegl:nop");
  auto edge_detect = g.node("edge_detect", "gegl:edge");
  auto saturate = g.node("lustre_saturate", "gegl:saturation");
  auto denoise = g.node("denoise", "gegl:noise-reduction");
  auto bloom = g.node("bloom", "gegl:bloom", {{"strength", 22.0}});
  auto top_bevel_blend = g.node("top_bevel_blend", "gimp:layer-mode",
                                {{"layer-mode", 50}, {"composite-mode", 0}, {"blend-space", 2}, {"opacity", 0.05}});
  auto tint_blend = g.node("tint_blend", "gimp:layer-mode",
                           {{"layer-mode", 39}, {"composite-mode", 0}, {"blend-space", 2}, {"opacity", 0.15}});
  auto median = g.node("lustre_median", "gegl:median-blur", {{"abyss-policy", 0}, {"radius", 0}});

  g.redirect("gaus", facet, "gaus");
  g.redirect("box", facet, "box");
  g.redirect("azimuth", facet, "azimuth");
  g.redirect("elevation", facet, "elevation");
  g.redirect("depth", facet, "depth");
  g.redirect("color", tint, "value");
  g.redirect("blendmode", facet, "blendmode");  // the blend set at creation gives way at once
  g.redirect("radius", widen, "radius");
  g.redirect("alphapercentile", widen, "alpha-percentile");
  g.redirect("saturation", saturate, "scale");
  g.redirect("smooth", denoise, "iterations");
  g.redirect("llopacity", top_bevel_blend, "opacity");
  g.redirect("amopacity", solarize_blend, "opacity");
  g.redirect("sobelopacity", edge_blend, "opacity");
  g.redirect("solar1", solarize, "cpn-1-frequency");
  g.redirect("solar2", solarize, "cpn-2-frequency");
  g.redirect("solar3", solarize, "cpn-3-frequency");
  g.redirect("topbevelexpand", top_bevel, "radius1");
  g.redirect("topbevelelevation", top_bevel, "bevel1");
  g.redirect("topbeveldepth", top_bevel, "bevel2");

  g.chain({g.input(), whiten, widen, facet, solarize_tap, solarize_blend, darken, darken_clamp, tint_tap, tint_blend,
           denoise, bloom, saturate, top_bevel_tap, top_bevel_blend, edge_tap, edge_blend, grain, soften, median, tail,
           g.output()});

  // The solarised copy replaces the bevel at amopacity.
  g.aux(solarize_blend, solarize);
  g.chain({solarize_tap, solarize});
  // The tint colour, blurred by 30 pixels, in HSL colour.
  g.aux(tint_blend, tint_blur);
  g.chain({tint_tap, tint, tint_blur});
  // A second bevel in linear light.
  g.aux(top_bevel_blend, top_bevel);
  g.chain({top_bevel_tap, top_bevel});
  // A grey sobel edge image replaces the result at sobelopacity.
  g.aux(edge_blend, edge_grey);
  g.chain({edge_tap, edge_detect, edge_grey});
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:lustrekit",
             .title = N_("Lustrekit"),
             .reference_hash = "sx-lustrekit-surface-styler",
             .description = N_("Lustrekit text generation - To use this filter optimally please import and save the "
                               "provided presets and perhaps adjust them with internal gaussian/box, and wideness "
                               "control to match your text.)"),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Lustrekit mega text styler...")},
    .properties = properties,
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
