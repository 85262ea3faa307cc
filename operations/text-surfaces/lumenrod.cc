// Lumenrod: an image made to glow like a neon tube.
//
// Noise reduction smooths the input, a graph string turns it grey and inverts it, and one of nine
// GIMP blend modes lays a flat colour over that. The crop takes the endless colour back to the
// input's rectangle; then chroma and lightness are adjusted, and two glows follow: GEGL's bloom,
// off until `strength` is raised, and its soft glow, off until `brightness` is raised.
#include "frame/frame.h"

namespace {

enum class Blend : int { grainmerge = 0, hslcolor, softlight, overlay, burn, lchcolor, multiply, linearlight, hardlight };

const sx::EnumType blend_type{"GeglBlendModeTypelumenrod",
                              {{0, "grainmerge", N_("GrainMerge")},
                               {1, "hslcolor", N_("HSLColor")},
                               {2, "softlight", N_("SoftLight")},
                               {3, "overlay", N_("Overlay")},
                               {4, "burn", N_("Burn")},
                               {5, "lchcolor", N_("LChColor")},
                               {6, "multiply", N_("Multiply")},
                               {7, "linearlight", N_("LinearLight")},
                               {8, "hardlight", N_("HardLight")}}};

struct Props {
  GeglColor* color;
  Blend blendmode;
  int noisereduction;
  double sat;
  double lightness;
  double strength;
  double softness;
  double radius;
  double brightness;
  double glow_radius;
};

struct State {
  GeglNode *input, *split, *bloom, *softglow;
  GeglNode *grainmerge, *softlight, *hardlight, *hslcolor, *crop, *lchcolor, *burn, *multiply, *linearlight, *overlay;
  GeglNode *invert, *colour, *huechroma, *noisereduction;
  GeglNode* output;
};

void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();
  s.colour = g.node("colour", "gegl:color");
  s.crop = g.node("crop", "gegl:crop");
  s.bloom = g.node("bloom", "gegl:bloom");
  s.softglow = g.node("softglow", "gegl:softglow");
  s.split = g.node("split", "gegl:nop");
  s.hslcolor = g.node("hsl-color", "gimp:layer-mode", {{"layer-mode", 39}, {"composite-mode", 0}});
  s.grainmerge = g.node("grain-merge", "gimp:layer-mode", {{"layer-mode", 47}, {"composite-mode", 0}});
  s.softlight = g.node("soft-light", "gimp:layer-mode", {{"layer-mode", 45}, {"composite-mode", 0}});
  s.hardlight = g.node("hardlight", "gimp:layer-mode", {{"layer-mode", 44}, {"composite-mode", 0}});
  s.overlay = g.node("overlay", "gimp:layer-mode", {{"layer-mode", 23}, {"composite-mode", 0}});
  s.burn = g.node("burn", "gimp:layer-mode", {{"layer-mode", 43}, {"composite-mode", 0}, {"blend-space", 2}});
  s.lchcolor = g.node("lch-color", "gimp:layer-mode", {{"layer-mode", 26}, {"composite-mode", 0}, {"blend-space", 3}});
  s.multiply = g.node("multiply", "gimp:layer-mode", {{"layer-mode", 30}, {"composite-mode", 0}, {"blend-space", 2}});
  s.linearlight =
      g.node("linear-light", "gimp:layer-mode", {{"layer-mode", 50}, {"composite-mode", 0}, {"blend-space", 2}});
  s.huechroma = g.node("hue-chroma", "gegl:hue-chroma");
  s.noisereduction = g.node("noise-reduction", "gegl:noise-reduction");
  // Grey, then inverted. The lone ':' at its end names no operation.
  s.invert = g.node("invert-string", "gegl:gegl", {{"string", " gimp:desaturate invert-gamma  :\n"}});

  g.redirect("sat", s.huechroma, "chroma");
  g.redirect("lightness", s.huechroma, "lightness");
  g.redirect("noisereduction", s.noisereduction, "iterations");
  g.redirect("brightness", s.softglow, "brightness");
  // The soft glow's own radius stops at 50: the slider's upper part changes nothing.
  g.redirect("glow_radius", s.softglow, "glow-radius");
  g.redirect("radius", s.bloom, "radius");
  // The bloom accepts any strength and softness but gives NaN pixels for huge ones.
  g.redirect("softness", s.bloom, "softness", 0.0, 10000.0);
  g.redirect("strength", s.bloom, "strength", 0.0, 10000.0);
  g.redirect("color", s.colour, "value");

  g.chain({s.input, s.noisereduction, s.invert, s.split, s.softlight, s.crop, s.huechroma, s.bloom, s.softglow,
           s.output});
  g.aux(s.softlight, s.colour);
  // Until the first update the blend and the crop are bypassed.
  g.chain({s.split, s.huechroma});
  // The crop takes its rectangle from the operation's input.
  g.aux(s.crop, s.input);
}

void update(sx::Context<Props, State>& g) {
  const State& s = g.state;
  GeglNode* blend = sx::Graph::pick(g.props.blendmode,
                                    {{Blend::grainmerge, s.grainmerge},
                                     {Blend::hslcolor, s.hslcolor},
                                     {Blend::overlay, s.overlay},
                                     {Blend::burn, s.burn},
                                     {Blend::lchcolor, s.lchcolor},
                                     {Blend::multiply, s.multiply},
                                     {Blend::linearlight, s.linearlight},
                                     {Blend::hardlight, s.hardlight}},
                                    s.softlight);
  g.chain({s.input, s.noisereduction, s.invert, s.split, blend, s.crop, s.huechroma, s.bloom, s.softglow, s.output});
  g.aux(blend, s.colour);
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:lumenrod",
             .title = N_("Lumenrod"),
             .categories = "Artistic",
             .reference_hash = "sx-lumenrod-neon-tube",
             .description = N_("Makes a image neon like a lumenrod")},
    .properties =
        {
            sx::color(&Props::color, "color", N_("Color of Lumenrod"), "#ffacf9").blurb(N_("The color to render')")),
            sx::choice(&Props::blendmode, "blendmode", N_("Internal Blend Mode of Lumenrod"), blend_type,
                       Blend::softlight),
            sx::integer(&Props::noisereduction, "noisereduction", N_("Smooth Original Image"), 2)
                .blurb(N_("Smooths the image with noise reduction"))
                .range(0, 6)
                .ui_range(0, 6),
            sx::real(&Props::sat, "sat", N_("Saturation"), 0.0)
                .blurb(N_("Saturation Color enhancement"))
                .range(0, 15)
                .ui_range(0, 15),
            sx::real(&Props::lightness, "lightness", N_("Darkness to light"), 0.0)
                .blurb(N_("Lightness adjustment"))
                .range(-24, 7),
            sx::real(&Props::strength, "strength", N_("Bloom Glow Strength (turns on Bloom)"), 0.0)
                .blurb(N_("Glow strength"))
                .range(0, G_MAXDOUBLE)
                .ui_range(0, 50),
            sx::real(&Props::softness, "softness", N_("Bloom Glow Softness"), 7.0)
                .blurb(N_("Bloom's softness setting"))
                .range(7, G_MAXDOUBLE)
                .ui_range(7, 77),
            sx::real(&Props::radius, "radius", N_("Bloom Glow Radius"), 10.0)
                .blurb(N_("Glow radius"))
                .range(0, 100)
                .ui_range(0, 100)
                .gamma(2.0)
                .unit("pixel-distance"),
            sx::real(&Props::brightness, "brightness", N_("Soft Glow Brightness (turns on Softglow)"), 0.0)
                .range(0, 0.25),
            sx::real(&Props::glow_radius, "glow_radius", N_("Soft Glow radius"), 10.0)
                .range(1, 150)
                .unit("pixel-distance"),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
