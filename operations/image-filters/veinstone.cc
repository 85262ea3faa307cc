// Veinstone: a veined stone wallpaper over the whole area of the layer.
//
// The layer's pixels are cleared first; the pattern is built from GEGL's solid noise (two fields
// of fixed seeds inside the pattern string, and a pair whose difference is hard-lighted onto
// it, one of them following `seed`), finished by a soft glow, a grey overlay, a blur laid on in
// luminance mode and levels, and tinted with `color` through one of six blends at `opacity`.
#include "frame/frame.h"

namespace {

enum class Blend : int { multipy, grainmerge, hslcolor, softlight, lchcolor, Lighten };

const sx::EnumType blend_type{"veinstoneclownworld",
                              {{0, "multipy", N_("Multiply")},
                               {1, "grainmerge", N_("Grain Merge")},
                               {2, "hslcolor", N_("HSL Color")},
                               {3, "softlight", N_("Soft Light")},
                               {4, "lchcolor", N_("LCh Color")},
                               {5, "Lighten", N_("Lighten Only")}}};

// The seed a stored seed of 0 is replaced with.
constexpr guint32 kFixedSeed = 1783907628u;

struct Props {
  sx::Seed seed;
  Blend blend;
  GeglColor* color;
  double opacity;
};

struct State {
  GeglNode* input;
  GeglNode *clear, *pattern, *finish;
  GeglNode *hardlight, *difference;
  GeglNode *noise_a, *noise_b;
  GeglNode* split;
  GeglNode* colour;
  GeglNode *grainmerge, *multiply, *hslcolor, *lchcolor, *lighten, *softlight;
  GeglNode* output;
};

using Context = sx::Context<Props, State>;

// A seed of 0 never reaches the noise: the fixed seed is written straight into the stored value
// in its place (no change notification, the seed's generator left as it is), so that reading
// the property back gives the seed the noise really uses. GEGL runs the update before the
// redirect copies a new value, so a 0 the caller sets is replaced before the noise sees it.
void replace_zero_seed(const Context& g) {
  auto& seed = const_cast<sx::Seed&>(g.props.seed);
  if (seed.value == 0) seed.value = kFixedSeed;
}

GeglNode* blend(Context& g, const char* name, int mode, std::initializer_list<sx::Setting> more = {}) {
  GeglNode* n = g.node(name, "gimp:layer-mode", {{"layer-mode", mode}, {"composite-mode", 0}});
  sx::set(n, more);
  return n;
}

void attach(Context& g) {
  replace_zero_seed(g);
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  s.clear = g.node("clear", "gegl:gegl", {{"string", " id=1 clear aux=[ ref=1 ] "}});
  s.pattern = g.node(
      "pattern", "gegl:gegl",
      {{"string",
        " gimp:layer-mode layer-mode=multiply  aux=[   noise-solid x-size=2.1 y-size=2.1 detail=15 seed=4136 "
        "gimp:layer-mode layer-mode=difference aux=[ noise-solid x-size=0.3 y-size=0.3 detail=15 seed=3433442   ] "
        "brightness-contrast contrast=1.1 brightness=0.60 levels out-high=1.4 ] "}});
  s.finish = g.node(
      "finish", "gegl:gegl",
      {{"string",
        " crop id=sl gimp:layer-mode layer-mode=screen blend-space=rgb-perceptual aux=[ ref=sl softglow "
        "glow-radius=50  brightness=0.42 sharpness=0.357  gimp:layer-mode layer-mode=overlay "
        "blend-space=rgb-perceptual opacity=0.71 aux=[ color value=#afafaf ] crop id=gaus gimp:layer-mode "
        "layer-mode=luminance opacity=0.65 aux=[ ref=gaus gaussian-blur abyss-policy=none clip-extent=false "
        "std-dev-x=8 std-dev-y=8 ] levels in-high=1.2 out-high=1.0 "}});
  s.noise_a = g.node("noise_a", "gegl:noise-solid", {{"x-size", 0.7}, {"y-size", 0.13}, {"detail", 15}});
  s.noise_b = g.node("noise_b", "gegl:noise-solid", {{"x-size", 1.9}, {"y-size", 2.2}, {"detail", 15}});
  s.hardlight = g.node("hardlight", "gegl:hard-light");
  s.difference = g.node("difference", "gegl:difference");
  s.split = g.node("split", "gegl:nop");
  // The finished texture painted flat in `color`, keeping its alpha: what the blend lays on.
  s.colour = g.node("colour", "gegl:color-overlay");
  s.grainmerge = blend(g, "grainmerge", 47, {{"blend-space", 1}});
  s.multiply = blend(g, "multiply", 30);
  s.lchcolor = blend(g, "lchcolor", 26, {{"blend-space", 3}});
  s.hslcolor = blend(g, "hslcolor", 39);
  s.lighten = blend(g, "lighten", 36);
  s.softlight = blend(g, "softlight", 45);

  g.redirect("seed", s.noise_a, "seed");
  g.redirect("color", s.colour, "value");
  // All six blends follow the one opacity, so switching the blend keeps it.
  g.redirect("opacity", s.multiply, "opacity");
  g.redirect("opacity", s.grainmerge, "opacity");
  g.redirect("opacity", s.lighten, "opacity");
  g.redirect("opacity", s.hslcolor, "opacity");
  g.redirect("opacity", s.lchcolor, "opacity");
  g.redirect("opacity", s.softlight, "opacity");
}

void update(Context& g) {
  replace_zero_seed(g);
  const State& s = g.state;
  GeglNode* tint = sx::Graph::pick(g.props.blend,
                                   {{Blend::multipy, s.multiply},
                                    {Blend::grainmerge, s.grainmerge},
                                    {Blend::hslcolor, s.hslcolor},
                                    {Blend::lchcolor, s.lchcolor},
                                    {Blend::Lighten, s.lighten}},
                                   s.softlight);

  g.chain({s.input, s.clear, s.pattern, s.hardlight, s.finish, s.split, tint, s.output});
  g.chain({s.noise_a, s.difference});
  g.aux(s.hardlight, s.difference);
  g.aux(s.difference, s.noise_b);
  g.chain({s.split, s.colour});
  g.aux(tint, s.colour);
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:veinstone",
             .title = N_("Veinstone"),
             .reference_hash = "sx-veinstone-veined-stone-wallpaper",
             .description = N_("Render Veinstone"),
             .menu_path = "<Image>/Filters/Render/Fun",
             .menu_label = N_("Veinstone...")},
    .properties =
        {
            sx::seed(&Props::seed, "seed", N_("Seed for Veinstone Texture"))
                .blurb(N_("Seed Texture of the Veinstone. Sometimes the seed will end up lousy. If that is the "
                          "case just press seed again until you find a decent texture.")),
            sx::choice(&Props::blend, "blend", N_("Blend Mode of Color"), blend_type, Blend::softlight)
                .blurb(N_("Blend Mode Color Overlay of the Veinstone.")),
            sx::color(&Props::color, "color", N_("Color Overlay of the Veinstone"), "#2ef7b7"),
            sx::real(&Props::opacity, "opacity", N_("Color Opacity (zero removes)"), 0.6)
                .blurb(N_("Opacity of the Veinstone's color overlay. Sliding this to 0 will remove the color "
                          "overlay."))
                .range(0.0, 1.0)
                .ui_range(0.0, 1.0),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
