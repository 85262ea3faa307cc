// Wavefield: the crests of a rough sea, as a texture in one colour.
//
// Turbulent solid noise folds into a net of sharp creases wherever the noise crosses zero;
// inverted, the creases become bright crests, like the net of light that moving water throws.
// A gamma curve narrows them (`crest`), levels make the brightest of them solid, their
// brightness becomes the alpha and the whole is painted in `color`: the texture lies on transparency, so it can be laid over anything or added
// to it. `xnoise` and `ynoise` are the number of waves across and down a 1024 × 768 field,
// `seed` chooses the sea and `detail` how finely its waves break into ripples.
//
// It is a generator: nothing on its input is read, and its field is endless, as GEGL's own
// generators are. Its caller adds it to a text layer in a union blend, so the result is as large
// as whatever it is laid on; GIMP keeps a filter with an endless result to the layer (a finite
// field larger than the layer would make GIMP grow the layer to it, one smaller would leave part
// of a large layer without waves). Render an explicit region: on the gegl command line put a
// `crop` after the filter that uses it.
#include "frame/frame.h"

namespace {

constexpr double kShift = 1 << 20;

struct Props {
  GeglColor* color;
  sx::Seed seed;
  double xnoise;
  double ynoise;
  int detail;
  double crest;
};

void attach(sx::Context<Props>& g) {
  // The input pad exists for callers that link one (every stage of a chain gets linked); the
  // field reads nothing from it.
  g.input();
  auto noise = g.node("noise", "gegl:noise-solid", {{"turbulent", true}, {"tileable", false}});
  // GEGL's solid noise goes wild left of and above the origin (huge values, then NaN) and, with
  // much detail, crashes very far from it. The field is moved so that every place a layer can
  // ask for, from -2^20 to some 10^8, is drawn from its sound range.
  auto move = g.node("move", "gegl:translate", {{"x", -kShift}, {"y", -kShift}});
  auto invert = g.node("invert", "gegl:invert-gamma");
  auto narrow = g.node("narrow", "gegl:gamma");
  auto solid = g.node("solid", "gegl:levels", {{"in-high", 0.6}});
  // Levels do not stop at 1, and the brightness is about to become the alpha.
  auto clip = g.node("clip", "gegl:rgb-clip");
  auto light = g.node("light", "gegl:svg-luminancetoalpha");
  auto paint = g.node("paint", "gegl:color-overlay");
  g.chain({noise, move, invert, narrow, solid, clip, light, paint, g.output()});

  g.redirect("color", paint, "value");
  g.redirect("seed", noise, "seed");
  g.redirect("xnoise", noise, "x-size");
  g.redirect("ynoise", noise, "y-size");
  g.redirect("detail", noise, "detail");
  g.redirect("crest", narrow, "value");
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:wavefield",
             .title = N_("Wavefield"),
             .categories = "hidden",
             .reference_hash = "sx-wavefield-ocean-crests",
             .description = N_("The crests of a rough sea as a texture in one color, on transparency: an endless field "
                               "of waves to lay over or add to a layer.")},
    .properties =
        {
            sx::color(&Props::color, "color", N_("Color"), "#3fa9ff").blurb(N_("The color of the wave crests")),
            sx::seed(&Props::seed, "seed", N_("Random seed")).blurb(N_("Chooses the pattern of the waves")),
            sx::real(&Props::xnoise, "xnoise", N_("Waves across"), 9.0)
                .blurb(N_("How many waves run across 1024 pixels; more waves are smaller"))
                .range(0.1, 16.0),
            sx::real(&Props::ynoise, "ynoise", N_("Waves down"), 9.0)
                .blurb(N_("How many waves run down 768 pixels; more waves are smaller"))
                .range(0.1, 16.0),
            sx::integer(&Props::detail, "detail", N_("Detail"), 2)
                .blurb(N_("How finely the waves break up into smaller ripples"))
                .range(1, 8),
            sx::real(&Props::crest, "crest", N_("Crest sharpness"), 4.0)
                .blurb(N_("How narrow the bright crests are: 1 keeps the whole swell, higher values leave thin "
                          "lines of light"))
                .range(1.0, 20.0)
                .steps(0.1, 1.0),
        },
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
