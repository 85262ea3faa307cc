// Facet: a bevel built to order and blended onto the layer.
//
// The relief comes from the layer itself: an alpha median (`size`, `alphapercentile`) widens or
// thins it, a gaussian (`gaus`) rounds it and a box blur (`box`) sharpens the slope, and the
// emboss (`depth`, `elevation`, `azimuth`) turns that into grey shading. The shading, scaled by
// `opacity` (above 1 it overdrives the blend), is blended onto the layer after the layer has been
// multiplied by `coloroverlay` and by the image file `src`. The blend keeps the layer's own
// alpha. EmbossBlend lays the shading itself on the layer and then colours it with the colour and
// the image, for an embossed picture instead of a lit text.
#include "frame/facet_blends.h"
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

enum class Blend : int {
  Hardlight = 0, Multiply, ColorDodge, Plus, Darken, Lighten, Overlay, GrainMerge, Softlight, Addition,
  EmbossBlend
};

const sx::EnumType blend_type{"SxFacetBlendMode", sx::facet_blends_and_overlay()};

struct Props {
  Blend blendmode;
  int depth;
  double elevation;
  double azimuth;
  double gaus;
  int box;
  double size;
  double alphapercentile;
  double opacity;
  GeglColor* coloroverlay;
  gchar* src;
};

struct State {
  GeglNode *tint, *picture_mul, *median, *gauss, *boxblur, *emboss, *strength, *blend, *clip;
};

// GIMP layer modes for each blend; Plus adds in perceptual RGB, Addition in linear light.
struct Mode {
  int layer_mode;
  int blend_space;
};
Mode mode_of(Blend b) {
  switch (b) {
    case Blend::Multiply: return {30, 0};
    case Blend::ColorDodge: return {42, 0};
    case Blend::Plus: return {33, 2};
    case Blend::Darken: return {35, 0};
    case Blend::Lighten: return {36, 0};
    case Blend::Overlay: return {23, 0};
    case Blend::GrainMerge: return {47, 0};
    case Blend::Softlight: return {45, 0};
    case Blend::Addition: return {33, 1};
    case Blend::EmbossBlend: return {28, 0};
    case Blend::Hardlight:
    default: return {44, 0};
  }
}

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  // The colour, cut to the layer's extent, multiplies the layer's RGB and leaves its alpha.
  auto tint_color = g.node("tint-color", "gegl:color");
  auto tint_crop = g.node("tint-crop", "gegl:crop");
  g.chain({tint_color, tint_crop});
  g.aux(tint_crop, g.input());
  s.tint = g.node("tint", "gegl:multiply");
  g.aux(s.tint, tint_crop);

  // The image multiplies the layer where it covers it; elsewhere the layer stays as it is.
  auto picture = g.node("picture", "gegl:layer");
  s.picture_mul = g.node("picture-mul", "gimp:layer-mode", {{"layer-mode", 30}, {"composite-mode", 2}});
  g.aux(s.picture_mul, picture);

  s.median = g.node("median", "gegl:median-blur", {{"abyss-policy", 0}});
  s.gauss = g.node("gauss", "gegl:gaussian-blur", {{"abyss-policy", 0}, {"clip-extent", false}});
  s.boxblur = g.node("box", "gegl:box-blur");
  s.emboss = g.node("emboss", "gegl:emboss");
  s.strength = g.node("strength", "gegl:opacity");
  s.blend = g.node("blend", "gimp:layer-mode", {{"composite-mode", 2}});
  // An overdriven blend can leave the colour range.
  s.clip = g.node("clip", "gegl:rgb-clip");
  g.aux(s.blend, s.strength);

  g.redirect("coloroverlay", tint_color, "value");
  g.redirect("src", picture, "src");
  g.redirect("alphapercentile", s.median, "alpha-percentile");
  g.redirect("gaus", s.gauss, "std-dev-x");
  g.redirect("gaus", s.gauss, "std-dev-y");
  g.redirect("box", s.boxblur, "radius");
  g.redirect("depth", s.emboss, "depth");
  g.redirect("elevation", s.emboss, "elevation");
  g.redirect("azimuth", s.emboss, "azimuth");
  g.redirect("opacity", s.strength, "value");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  const Mode mode = mode_of(p.blendmode);
  sx::set(s.blend, {{"layer-mode", mode.layer_mode}, {"blend-space", mode.blend_space}});
  sx::set(s.median, {{"radius", static_cast<int>(std::lround(std::clamp(p.size, -100.0, 100.0)))}});

  // Stages at their neutral settings stay out of the chain.
  GeglNode* median = std::lround(p.size) != 0 ? s.median : nullptr;
  GeglNode* gauss = p.gaus > 0 ? s.gauss : nullptr;
  GeglNode* boxblur = p.box > 0 ? s.boxblur : nullptr;
  GeglNode* picture = p.src && *p.src ? s.picture_mul : nullptr;
  g.chain({g.input(), median, gauss, boxblur, s.emboss, s.strength});
  if (p.blendmode == Blend::EmbossBlend)
    g.chain({g.input(), s.blend, s.tint, picture, s.clip, g.output()});
  else
    g.chain({g.input(), s.tint, picture, s.blend, s.clip, g.output()});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:facet",
             .title = N_("Facet"),
             .categories = "hidden",
             .reference_hash = "sx-facet-custom-bevel",
             .description = N_("A customizable bevel: the layer's shape is widened, blurred and embossed, and the "
                               "emboss is blended onto the layer, which can be recolored and covered with an "
                               "image file.")},
    .properties =
        {
            sx::choice(&Props::blendmode, "blendmode", N_("Blend mode of the emboss"), blend_type, Blend::Hardlight)
                .blurb(N_("How the emboss is laid onto the text; ImageandColorOverlayMode shows the emboss itself, "
                          "colored by the color and the image")),
            sx::integer(&Props::depth, "depth", N_("Depth"), 10)
                .blurb(N_("Depth of the emboss; depending on the blend mode it deepens the bevel or brings out "
                          "detail"))
                .range(1, 100),
            sx::real(&Props::elevation, "elevation", N_("Elevation"), 45.0)
                .blurb(N_("Height of the light above the text"))
                .range(0.0, 180.0)
                .unit("degree"),
            sx::real(&Props::azimuth, "azimuth", N_("Azimuth"), 40.0)
                .blurb(N_("Direction the light comes from"))
                .range(0.0, 360.0)
                .unit("degree")
                .meta("direction", "ccw"),
            sx::real(&Props::gaus, "gaus", N_("Bevel radius"), 2.0)
                .blurb(N_("Gaussian blur of the shape: larger values give a fatter, rounder bevel"))
                .range(0.0, 100.0)
                .ui_range(0.0, 20.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::integer(&Props::box, "box", N_("Box blur"), 0)
                .blurb(N_("Box blur of the shape: gives a sharper, straighter slope"))
                .range(0, 50)
                .ui_range(0, 10)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::size, "size", N_("Median size"), 0.0)
                .blurb(N_("Radius of the median that widens or thins the shape before it is bevelled; 0 leaves "
                          "it"))
                .range(-100.0, 100.0)
                .ui_range(0.0, 20.0)
                .unit("pixel-distance"),
            sx::real(&Props::alphapercentile, "alphapercentile", N_("Median alpha percentile"), 50.0)
                .blurb(N_("Above 50 the median widens the shape, below 50 it thins it"))
                .range(0.0, 100.0),
            sx::real(&Props::opacity, "opacity", N_("Bevel opacity"), 1.0)
                .blurb(N_("Strength of the emboss; above 1 it is overdriven"))
                .range(0.0, 10.0)
                .ui_range(0.0, 5.0)
                .steps(0.01, 0.1),
            sx::color(&Props::coloroverlay, "coloroverlay", N_("Color"), "#ffffff")
                .blurb(N_("Multiplied onto the text before it is bevelled; white keeps its colors")),
            sx::file_path(&Props::src, "src", N_("Image file overlay"))
                .blurb(N_("An image file multiplied onto the text (png, jpg, svg, tif, ...)")),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
