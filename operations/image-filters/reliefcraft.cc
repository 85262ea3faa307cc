// Reliefcraft: an emboss with more control than a plain one.
//
// The layer is made grey and embossed, and the emboss is blended back onto the grey image
// through one of eleven blend stages (the only stage the update re-links). The result is
// softened, smoothed and sharpened, multiplied with an optional image file and with a colour
// fill, lightened or darkened, and denoised.
#include "frame/facet_blends.h"
#include "frame/frame.h"

namespace {

enum class Blend : int {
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

const sx::EnumType blend_type{"GeglBlendModeTypefacetem", sx::facet_blends_and_overlay()};

struct Props {
  Blend blendmode;
  double azimuth;
  double elevation;
  int depth;
  double gaus;
  int mcb;
  double denoise;
  double sharpen;
  gchar* src;
  double lightness;
  GeglColor* coloroverlay;
};

struct State {
  GeglNode* input;
  GeglNode* grey;
  GeglNode* blur;
  GeglNode *hardlight, *multiply, *colordodge;
  GeglNode* emboss;
  GeglNode *plus, *darken, *lighten;
  GeglNode* fade;
  GeglNode* smooth;
  GeglNode* sharpen;
  GeglNode* saturation;
  GeglNode* image_multiply;
  GeglNode* split;
  GeglNode* colour_multiply;
  GeglNode* image;
  GeglNode* lightness;
  GeglNode *grainmerge, *overlay, *softlight, *addition;
  GeglNode* emboss2;
  GeglNode* clip;
  GeglNode* denoise;
  GeglNode* output;
};

void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  s.split = g.node("split", "gegl:nop");
  s.multiply = g.node("multiply", "gegl:multiply");
  // Without an image file this multiplies by its value, 1: the image passes unchanged.
  s.image_multiply = g.node("image_multiply", "gegl:multiply");
  s.hardlight = g.node("hardlight", "gegl:hard-light");
  s.colordodge = g.node("colordodge", "gegl:color-dodge");
  s.darken = g.node("darken", "gegl:darken");
  s.lighten = g.node("lighten", "gegl:lighten");
  s.plus = g.node("plus", "gegl:plus");
  s.fade = g.node("fade", "gegl:opacity");
  s.grey = g.node("grey", "gegl:gray");
  s.colour_multiply = g.node("colour_multiply", "gegl:multiply");
  GeglNode* colour_fill = g.node("colour_fill", "gegl:color-overlay");
  s.blur = g.node("blur", "gegl:gaussian-blur", {{"filter", 1}});  // fir
  s.emboss = g.node("emboss", "gegl:emboss");
  s.image = g.node("image", "gegl:layer");
  s.lightness = g.node("lightness", "gegl:hue-chroma");
  s.smooth = g.node("smooth", "gegl:mean-curvature-blur");
  s.sharpen = g.node("sharpen", "gegl:unsharp-mask");
  s.saturation = g.node("saturation", "gegl:saturation");
  s.grainmerge = g.node("grainmerge", "gimp:layer-mode", {{"layer-mode", 47}, {"composite-mode", 1}});
  s.overlay = g.node("overlay", "gimp:layer-mode", {{"layer-mode", 23}, {"composite-mode", 3}});
  s.softlight = g.node("softlight", "gimp:layer-mode", {{"layer-mode", 45}, {"composite-mode", 1}});
  s.addition = g.node("addition", "gimp:layer-mode", {{"layer-mode", 33}, {"composite-mode", 1}});
  // The "ImageandColorOverlayMode" stage: an emboss of the grey image with GEGL's defaults.
  s.emboss2 = g.node("emboss2", "gegl:emboss");
  s.denoise = g.node("denoise", "gegl:denoise-dct");
  // The emboss reaches a few pixels past the layer, and GEGL's DCT denoise, given an image that
  // does not start where it is asked to render, fills a band along the edges with values far
  // beyond white. Cut back to the layer, it denoises every pixel as it should.
  s.clip = g.node("clip", "gegl:crop");

  g.redirect("gaus", s.blur, "std-dev-x");
  g.redirect("gaus", s.blur, "std-dev-y");
  g.redirect("azimuth", s.emboss, "azimuth");
  g.redirect("elevation", s.emboss, "elevation");
  g.redirect("depth", s.emboss, "depth");
  g.redirect("src", s.image, "src");
  g.redirect("lightness", s.lightness, "lightness");
  g.redirect("mcb", s.smooth, "iterations");
  g.redirect("sharpen", s.sharpen, "scale");
  g.redirect("coloroverlay", colour_fill, "value");
  // The slider starts at 0, the denoise at a sigma of 1: the binding holds values below 1 at 1.
  g.redirect("denoise", s.denoise, "sigma");

  g.chain({s.input, s.grey, s.emboss, s.blur, s.fade, s.smooth, s.sharpen, s.image_multiply, s.split,
           s.colour_multiply, s.lightness, s.clip, s.denoise, s.output});
  g.aux(s.clip, s.input);
  g.aux(s.hardlight, s.emboss);
  // The colour fill paints the image at the split point, so the multiply tints it by the colour.
  g.aux(s.colour_multiply, colour_fill);
  g.aux(s.image_multiply, s.image);
  g.chain({s.split, colour_fill});
}

void update(sx::Context<Props, State>& g) {
  const State& s = g.state;
  GeglNode* blend = sx::Graph::pick(g.props.blendmode,
                                    {{Blend::Hardlight, s.hardlight},
                                     {Blend::Multiply, s.multiply},
                                     {Blend::ColorDodge, s.colordodge},
                                     {Blend::Plus, s.plus},
                                     {Blend::Darken, s.darken},
                                     {Blend::Lighten, s.lighten},
                                     {Blend::Overlay, s.overlay},
                                     {Blend::GrainMerge, s.grainmerge},
                                     {Blend::Softlight, s.softlight},
                                     {Blend::Addition, s.addition},
                                     {Blend::EmbossBlend, s.emboss2}},
                                    s.hardlight);

  // Every blend stage combines the grey image (input) with its emboss (aux), which keeps the
  // grey stage as its input from attach.
  g.chain({s.input, s.grey, blend, s.blur, s.fade, s.smooth, s.sharpen, s.saturation, s.image_multiply, s.split,
           s.colour_multiply, s.lightness, s.clip, s.denoise, s.output});
  // The second emboss has no aux pad; GEGL would refuse the connection with a warning on every
  // update while it is chosen.
  if (blend != s.emboss2) g.aux(blend, s.emboss);
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:reliefcraft",
             .title = N_("Reliefcraft"),
             .categories = "Artistic",
             .reference_hash = "sx-reliefcraft-emboss-eleven-blends",
             .description = N_("A fork of Gimp's emboss filter that allows texture overlays, blend mode swapping, "
                               "and smoothing filters. Use alpha lock on transparent images.'")},
    .properties =
        {
            sx::choice(&Props::blendmode, "blendmode", N_("Blend Mode of Internal Emboss"), blend_type,
                       Blend::Hardlight),
            sx::real(&Props::azimuth, "azimuth", N_("Azimuth"), 67.0)
                .blurb(N_("Light angle (degrees)"))
                .range(0.0, 360.0)
                .ui_range(0.0, 360.0)
                .unit("degree")
                .meta("direction", "ccw"),
            sx::real(&Props::elevation, "elevation", N_("Elevation"), 25.0)
                .blurb(N_("Elevation angle (degrees)"))
                .range(0.0, 180.0)
                .ui_range(0.0, 180.0)
                .unit("degree"),
            sx::integer(&Props::depth, "depth", N_("Depth (makes darker)"), 24)
                .blurb(N_("Filter width"))
                .range(1, 100)
                .ui_range(1, 100),
            sx::real(&Props::gaus, "gaus", N_("Internal Gaussian Blur"), 1.0)
                .blurb(N_("Standard deviation for the XY axis"))
                .range(0.0, 3.5)
                .ui_range(0.0, 3.5),
            sx::integer(&Props::mcb, "mcb", N_("Smooth"), 1)
                .blurb(N_("Controls the number of iterations"))
                .range(0, 46)
                .ui_range(0, 46),
            sx::real(&Props::denoise, "denoise", N_("Smooth 2 (will only work in Gimp 2.10.32+)"), 1.0)
                .blurb(N_("Denoise filter"))
                .range(0.0, 9.5)
                .ui_range(0.0, 9.5),
            sx::real(&Props::sharpen, "sharpen", N_("Sharpen"), 0.2)
                .blurb(N_("Scaling factor for unsharp-mask, the strength of effect"))
                .range(0.0, 4.5)
                .ui_range(0.0, 4.5)
                .gamma(3.0),
            sx::file_path(&Props::src, "src", N_("Image file Overlay"))
                .blurb(N_("Source image file path (png, jpg, raw, svg, bmp, tif, ...)")),
            sx::real(&Props::lightness, "lightness", N_("Lightness that can help image file and color overlay"), 0.0)
                .blurb(N_("Lightness adjustment"))
                .range(-12.0, 26.0)
                .ui_range(-12.0, 26.0),
            sx::color(&Props::coloroverlay, "coloroverlay", N_("Forced Color Overlay"), "#ffffff")
                .blurb(N_("The color to paint over the input")),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
