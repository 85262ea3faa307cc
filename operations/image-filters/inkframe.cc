// Inkframe: turns a photograph into a cartoon.
//
// Ink lines come from a difference of Gaussians of a denoised, smoothed copy of the image, made
// grey by value, thresholded hard by a levels stage and inverted: dark lines on light paper.
// They are blended (on the blend's input pad) with a colour-boosted copy of the photograph (on
// its aux pad) through the chosen blend, and the result is smoothed by edge-preserving filters.
#include "frame/frame.h"

namespace {

// The values 0, 1 and 2 are also the numbers listed in blend_type, so an enumerator added or moved
// here needs the same change there, or the menu picks a different blend.
enum class Blend : int { Hardlight, Multiply, Overlay };

const sx::EnumType blend_type{"GeglBlendModeType2",
                              {{0, "Hardlight", N_("HardLight")},
                               {1, "Multiply", N_("Multiply")},
                               {2, "Overlay", N_("Overlay")}}};

struct Props {
  Blend blendmode;
  double sat;
  double lightness;
  double radius1;
  double radius2;
  int smooth;
  double in_low;
  double in_high;
  int mcb;
};

// Filled once by attach and then read by update. The three blend nodes all exist at the same time,
// but update puts one of them in the chain.
struct State {
  GeglNode* input;
  GeglNode* start;
  GeglNode* denoise;
  GeglNode* presmooth;
  GeglNode* dog;
  GeglNode* grey;
  GeglNode* levels;
  GeglNode* invert;
  GeglNode *hardlight, *multiply, *overlay;
  GeglNode* colour;
  GeglNode* postsmooth;
  GeglNode* domain;
  GeglNode* curvature;
  GeglNode* output;
};

// Creates the nodes and binds the sliders but links nothing. It must run before update, which
// takes its node pointers from the state filled here.
void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  // The branch point of the colour copy.
  s.start = g.node("start", "gegl:nop");
  s.multiply = g.node("multiply", "gegl:multiply");
  s.hardlight = g.node("hardlight", "gegl:hard-light");
  s.overlay = g.node("overlay", "gegl:overlay", {{"srgb", true}});
  s.colour = g.node("colour", "gegl:hue-chroma");
  s.curvature = g.node("curvature", "gegl:mean-curvature-blur");
  // The iteration count is fixed in the string, so the "smooth" slider does not change how the
  // lines are prepared; it drives the later domain stage.
  s.presmooth = g.node("presmooth", "gegl:gegl", {{"string", " noise-reduction domain-transform n-iterations=5  :\n"}});
  // Value is the largest of the three channels: a difference of (0.002, 0.010, 0.004) becomes
  // 0.010, so an edge that shows in one channel still reaches the threshold.
  s.grey = g.node("grey", "gegl:gegl", {{"string", " gimp:desaturate mode=value  :\n"}});
  // Levels can leave the 0 to 1 range. With the default limits, 0.010 gives (0.010 - 0.007) /
  // 0.002 = 1.5 and 0 gives -3.5; inverted, these fall below 0 and above 1, and the clip brings
  // them to pure black and pure white before the blend.
  s.invert = g.node("invert", "gegl:gegl", {{"string", " invert-gamma rgb-clip  :\n"}});
  s.postsmooth = g.node("postsmooth", "gegl:gegl",
                        {{"string", " domain-transform domain-transform  domain-transform   :\n"}});
  // A very narrow input range: the faint differences become solid lines.
  s.levels = g.node("levels", "gegl:levels");
  s.denoise = g.node("denoise", "gegl:noise-reduction");
  // Flat areas give a difference near 0, which levels and invert turn into paper. Equal radii,
  // such as 0.8 and 0.8, cancel everywhere and leave no lines.
  s.dog = g.node("dog", "gegl:difference-of-gaussians");
  s.domain = g.node("domain", "gegl:domain-transform");

  // These bindings carry slider values straight to the nodes. The blend mode has none, because it
  // changes the wiring and is handled in update.
  g.redirect("in_high", s.levels, "in-high");
  g.redirect("in_low", s.levels, "in-low");
  g.redirect("smooth", s.domain, "n-iterations");
  g.redirect("sat", s.colour, "chroma");
  g.redirect("radius1", s.dog, "radius1");
  g.redirect("radius2", s.dog, "radius2");
  g.redirect("lightness", s.colour, "lightness");
  g.redirect("mcb", s.curvature, "iterations");
}

void update(sx::Context<Props, State>& g) {
  const State& s = g.state;
  // Hardlight is missing from the list because it is the fallback.
  GeglNode* blend =
      sx::Graph::pick(g.props.blendmode, {{Blend::Multiply, s.multiply}, {Blend::Overlay, s.overlay}}, s.hardlight);

  // With Multiply, paper at 1 keeps the colour copy as it is and a line at 0 turns it black.
  g.chain({s.input, s.start, s.denoise, s.presmooth, s.dog, s.grey, s.levels, s.invert, blend, s.postsmooth,
           s.domain, s.curvature, s.output});
  // The aux link is made here, not in attach, because the blend that needs it depends on the
  // current choice.
  g.aux(blend, s.colour);
  // The colour copy branches off before the denoise, so the blurring that prepares the lines does
  // not soften it.
  g.chain({s.start, s.colour});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:inkframe",
             .title = N_("Inkframe"),
             .reference_hash = "sx-inkframe-ink-lines-on-colour",
             .description = N_("Make a image into a cartoon."),
             .menu_path = "<Image>/Filters/Artistic",
             .menu_label = N_("Inkframe...")},
    .properties =
        {
            sx::choice(&Props::blendmode, "blendmode", N_("Blend Mode of Lighting and Chroma"), blend_type,
                       Blend::Hardlight),
            sx::real(&Props::sat, "sat", N_("Chroma"), 1.3)
                .blurb(N_("Scale, strength of effect"))
                .range(0.0, 15.0)
                .ui_range(0.0, 15.0),
            sx::real(&Props::lightness, "lightness", N_("Lightness"), 0.0)
                .blurb(N_("Lightness adjustment"))
                .range(0.0, 18.0)
                .ui_range(0.0, 18.0),
            sx::real(&Props::radius1, "radius1", N_("Difference of Gaussian 1"), 1.2)
                .range(0.5, 2.0)
                .ui_range(0.5, 2.0)
                .gamma(1.5),
            sx::real(&Props::radius2, "radius2", N_("Difference of Gaussian 2"), 0.53)
                .range(0.0, 1.0)
                .ui_range(0.0, 1.0)
                .gamma(1.5),
            sx::integer(&Props::smooth, "smooth", N_("Domain Smooth Settings"), 3)
                .blurb(N_("Number of filtering iterations. A value between 2 and 4 is usually enough."))
                .range(1, 5)
                .ui_range(1, 5),
            sx::real(&Props::in_low, "in_low", N_("Low Levels input"), 0.007)
                .blurb(N_("Input luminance level to become lowest output"))
                .range(0.002, 0.01)
                .ui_range(0.002, 0.01),
            sx::real(&Props::in_high, "in_high", N_("High Levels input"), 0.009)
                .blurb(N_("Input luminance level to become white"))
                .range(0.006, 0.03)
                .ui_range(0.006, 0.03),
            sx::integer(&Props::mcb, "mcb", N_("Smooth Final Image"), 2)
                .blurb(N_("Controls the number of iterations"))
                .range(0, 4)
                .ui_range(0, 4),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
