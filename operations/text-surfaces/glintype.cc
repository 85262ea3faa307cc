// Glintype: a glossy sine-wave shine laid over text, for the layer-style compositors.
//
// GEGL's sinus generator draws a two-colour wave pattern; its opacity is scaled and it is laid
// onto the text through one of five GIMP blend modes. With `enable` off, as it comes, the input
// passes through untouched. The sinus keeps its own size, tiling, perturbation and blend
// settings: the same-named properties here are kept for callers and reach nothing.
#include "frame/frame.h"

namespace {

// The numbers are shared with blend_type below, which repeats them as literals. A new value placed
// in the middle would move the later ones and leave the table rows pointing at the wrong mode, so
// both must change together.
enum class Blend : int { GrainMergeAlt = 0, GrainMerge, Hardlight, Addition, Replace };

const sx::EnumType blend_type{"GeglBlendModeTypeshineg",
                              {{0, "GrainMergeAlt", N_("GrainMergeAlt")},
                               {1, "GrainMerge", N_("GrainMerge")},
                               {2, "Hardlight", N_("Hardlight")},
                               {3, "Addition", N_("Addition")},
                               // Named Replace, shown and blended as Multiply.
                               {4, "Replace", N_("Multiply")}}};

// Numbered 0 to 2 in step with the rows of sinus_mode_type, on the same terms as Blend.
enum class SinusMode : int { Linear = 0, Bilinear, Sinusoidal };

const sx::EnumType sinus_mode_type{"GeglSinusgloss",
                                   {{0, "linear", N_("Linear")},
                                    {1, "bilinear", N_("Bilinear")},
                                    {2, "sinusoidal", N_("Sinusoidal")}}};

// Values take two routes into the graph. Those that set a number, seed or colour on a node are
// redirected once in attach; blendmode and enable decide which nodes are linked, so update reads
// them directly.
struct Props {
  double opacity;
  double x_scale;
  double y_scale;
  double complexity;
  sx::Seed seed;
  sx::Flag tiling;
  sx::Flag perturbation;
  GeglColor* color1;
  GeglColor* color2;
  Blend blendmode;
  sx::Flag enable;
  SinusMode sinusmode;
  double blend_power;
  int width;
  int height;
};

// Nodes created once in attach and kept so that update can relink them without building new ones.
// All five blend nodes exist side by side, but the output draws through at most one.
struct State {
  GeglNode *input, *opacity, *crop_a, *crop_b, *sinus;
  GeglNode *addition, *hardlight, *grain_merge, *grain_merge_perceptual, *multiply;
  GeglNode* output;
};

// Creates the nodes and binds properties to them but links nothing; the path from input to output
// exists only once update has run. It must come before update, which takes every node pointer from
// the state filled here.
void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();
  s.opacity = g.node("opacity", "gegl:opacity");
  s.sinus = g.node("sinus", "gegl:sinus");
  // Bare crops: each cuts to the first node upstream without an input. For crop B that is the
  // layer, which takes the endless shine back to the text's extent.
  s.crop_a = g.node("crop-a", "gegl:crop");
  s.crop_b = g.node("crop-b", "gegl:crop");
  s.multiply = g.node("multiply", "gimp:layer-mode",
                      {{"layer-mode", 30}, {"composite-space", 2}, {"composite-mode", 0}, {"blend-space", 2}});
  s.hardlight = g.node("hardlight", "gimp:layer-mode", {{"layer-mode", 44}, {"composite-mode", 0}, {"blend-space", 0}});
  s.addition = g.node("addition", "gimp:layer-mode", {{"layer-mode", 33}, {"composite-mode", 0}});
  s.grain_merge = g.node("grain-merge", "gimp:layer-mode", {{"layer-mode", 47}, {"composite-mode", 0}});
  // Uses the same mode number as grain-merge; the two menu entries differ only in the composite
  // and blend spaces, set to 2 here and left at their defaults there.
  s.grain_merge_perceptual =
      g.node("grain-merge-perceptual", "gimp:layer-mode",
             {{"layer-mode", 47}, {"composite-space", 2}, {"composite-mode", 0}, {"blend-space", 2}});

  // The first name is the property here, the last the node's own, hence x_scale against x-scale.
  // Bound values reach their node without any relinking.
  g.redirect("opacity", s.opacity, "value");
  g.redirect("seed", s.sinus, "seed");
  g.redirect("complexity", s.sinus, "complexity");
  g.redirect("x_scale", s.sinus, "x-scale");
  g.redirect("y_scale", s.sinus, "y-scale");
  g.redirect("color1", s.sinus, "color1");
  g.redirect("color2", s.sinus, "color2");
  g.redirect("blend_power", s.sinus, "blend-power");
}

void update(sx::Context<Props, State>& g) {
  const State& s = g.state;
  const Props& p = g.props;
  // The last argument is the fallback. Blend::Replace has no pair in the list, so value 4, the
  // default, ends at s.multiply; a new Blend value without a pair would silently multiply too.
  GeglNode* blend = sx::Graph::pick(p.blendmode,
                                    {{Blend::GrainMergeAlt, s.grain_merge_perceptual},
                                     {Blend::GrainMerge, s.grain_merge},
                                     {Blend::Hardlight, s.hardlight},
                                     {Blend::Addition, s.addition}},
                                    s.multiply);
  // An input pad holds one source, so linking the output straight to the input displaces the crop
  // left by an earlier enabled state. The shine nodes may keep links among themselves, but nothing
  // draws on them. Without the return, the chain below would put the blend back.
  if (!p.enable) {
    g.chain({s.input, s.output});
    return;
  }
  // The layer is the blend's main input and the shine its aux. Crop B comes after the blend and
  // finds its extent by following main inputs back to the layer, so swapping the two would change
  // the extent as well as the result.
  g.chain({s.input, blend, s.crop_b, s.output});
  // Opacity acts before the blend, so it fades the shine and not the text: at 0.5 the pattern's
  // alpha is halved while the layer's stays as it was. The upstream search of crop A ends at the
  // sinus, which has no input.
  g.chain({s.sinus, s.opacity, s.crop_a});
  // Joins the shine to the chosen blend only. After a switch from Hardlight to Addition, the
  // hardlight node may still hold its links, but the output now draws through addition.
  g.aux(blend, s.crop_a);
}

// Ties the property table to the two callbacks. A property that is to affect the picture needs a
// Props field, an entry here, and either a redirect in attach or a read in update.
const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:glintype",
             .title = N_("Glintype"),
             .categories = "hidden",
             .reference_hash = "sx-glintype-sinus-shine",
             .description = N_("GEGL renders a shiny effect on text. This won't work on normal images. Only Text! Users "
                               "are specified to use Gimp/GEGL blend modes and opacity slider with this")},
    .properties =
        {
            sx::real(&Props::opacity, "opacity", N_("Opacity of Gloss Shine"), 1.0)
                .blurb(N_("Global opacity value that is always used on top of the optional auxiliary input buffer."))
                .range(0.1, 1.0)
                .ui_range(0.1, 1.0),
            sx::real(&Props::x_scale, "x_scale", N_("X Scale of Gloss Shine"), 28.0)
                .blurb(N_("Scale value for x axis"))
                .range(15, 60)
                .ui_range(15, 60)
                .unit("pixel-distance")
                .axis("x"),
            sx::real(&Props::y_scale, "y_scale", N_("Y Scale of Gloss Shine"), 56.0)
                .blurb(N_("Scale value for y axis"))
                .range(15, 150)
                .ui_range(15, 150)
                .unit("pixel-distance")
                .axis("y"),
            sx::real(&Props::complexity, "complexity", N_("Complexity of Gloss Shine"), 0.8)
                .blurb(N_("Complexity factor"))
                .range(0.1, 1.0),
            sx::seed(&Props::seed, "seed", N_("Random seed")),
            sx::boolean(&Props::tiling, "tiling", N_("Force tiling"), true)
                .blurb(N_("If set, the pattern generated will tile"))
                .meta("role", "output-extent"),
            sx::boolean(&Props::perturbation, "perturbation", N_("Distorted"), true)
                .blurb(N_("If set, the pattern will be a little more distorted"))
                .meta("role", "output-extent"),
            sx::color(&Props::color1, "color1", N_("Color 1"), "#ffffff").meta("role", "output-extent"),
            sx::color(&Props::color2, "color2", N_("Color 2"), "#000000").meta("role", "output-extent"),
            sx::choice(&Props::blendmode, "blendmode", N_("Blend Mode of Shine"), blend_type, Blend::Replace),
            sx::boolean(&Props::enable, "enable", N_("Enable Shine for Stylestack"), false)
                .blurb(N_("This option is only for Stylestack")),
            sx::choice(&Props::sinusmode, "sinusmode", N_("Sinus Mode"), sinus_mode_type, SinusMode::Linear)
                .meta("role", "output-extent"),
            sx::real(&Props::blend_power, "blend_power", N_("Dark to light intensity"), -0.6)
                .blurb(N_("Intensity of the Gloss Shine Effect"))
                .range(-0.9, 0.0),
            sx::integer(&Props::width, "width", N_("Width"), 1024)
                .blurb(N_("Width of the generated buffer"))
                .range(0, G_MAXINT)
                .ui_range(0, 4096)
                .unit("pixel-distance")
                .axis("x")
                .meta("role", "output-extent"),
            sx::integer(&Props::height, "height", N_("Height"), 768)
                .blurb(N_("Height of the generated buffer"))
                .range(0, G_MAXINT)
                .ui_range(0, 4096)
                .unit("pixel-distance")
                .axis("y")
                .meta("role", "output-extent"),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

// The operation sits in an unnamed namespace and cannot be named from another source file, so the
// macro has to be used here.
SX_MODULE(operation)
