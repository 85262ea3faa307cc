// Magmacrag: text as rock, chipped, volcanic, or volcanic with glowing lava.
//
// The stone trunk thickens the text, fills it with the rock colour, mixes cell noise in hard
// light, breaks it up by cubism, embosses it as a bump map, boosts its alpha, lightens it with a
// screen of a shrunken, blurred copy of itself and gives it a tight drop shadow. The volcanic
// mode passes the stone through the volcanic string; the lava mode replaces the stone with that
// result, runs it through one of twelve lava presets (one graph string each, told apart by the
// seed of their wave texture) and mixes the magma string's result in at the lava intensity.
// Every preset is made once in attach; a mode or preset change only re-links.
#include "frame/frame.h"

#include <string>

namespace {

enum class RockType : int { chippedrock = 0, volcanicnolava, volcaniclava };

const sx::EnumType rock_type{"rockselect",
                             {{0, "chippedrock", N_("Chipped Rock")},
                              {1, "volcanicnolava", N_("Volcanic Rock  (No Lava)")},
                              {2, "volcaniclava", N_("Volcanic Rock with Lava")}}};

constexpr int kLavaPresets = 12;

const sx::EnumType lava_preset_type{"lavapreset",
                                    {{0, "lava1", N_("Lava 1")},
                                     {1, "lava2", N_("Lava 2")},
                                     {2, "lava3", N_("Lava 3")},
                                     {3, "lava4", N_("Lava 4")},
                                     {4, "lava5", N_("Lava 5")},
                                     {5, "lava6", N_("Lava 6")},
                                     {6, "lava7", N_("Lava 7")},
                                     {7, "lava8", N_("Lava 8")},
                                     {8, "lava9", N_("Lava 9")},
                                     {9, "lava10", N_("Lava 10")},
                                     {10, "lava11", N_("Lava 11")},
                                     {11, "lava12", N_("Lava 12")}}};

// The seed of each lava preset's wave texture.
constexpr const char* kLavaSeeds[kLavaPresets] = {"2832664790", "3520",  "73520", "753345", "94334", "9354",
                                                  "122354",     "3563554", "57454", "35654",  "53426", "89452"};

// Darkened by a difference of gaussians, desaturated, its darkest parts cut out, lifted by a
// white overlay.
constexpr const char* kVolcanic =
    " id=3 gimp:layer-mode layer-mode=multiply composite-mode=auto opacity=0.92 aux=[ ref=3 difference-of-gaussians "
    "radius1=9 radius2=3 ] gimp:desaturate mode=average gamma value=0.9   id=0 dst-out aux=[ ref=0  "
    "component-extract component=alpha   levels in-low=0.15  color-to-alpha opacity-threshold=0.6  ] "
    "id=4 gimp:layer-mode layer-mode=overlay opacity=0.45 aux=[ ref=4 color-overlay value=white  ] median-blur "
    "radius=0 abyss-policy=none  ";

// The volcanic look again, two orange glass highlights, an edge in soft light, and the wave
// texture added as the glowing lava; the alpha is densified and the edge dejagged. Written with
// the seed of preset 0; every preset swaps in its own.
constexpr const char* kLavaTemplate =
    "  id=3 gimp:layer-mode layer-mode=multiply composite-mode=auto opacity=0.92 aux=[ ref=3 difference-of-gaussians "
    "radius1=9 radius2=3 ] gimp:desaturate mode=average gamma value=0.9   id=0 dst-out aux=[ ref=0  "
    "component-extract component=alpha   levels in-low=0.15  color-to-alpha opacity-threshold=0.6  ] "
    "id=4 gimp:layer-mode layer-mode=overlay opacity=0.45 aux=[ ref=4 color-overlay value=white  ] median-blur "
    "abyss-policy=none radius=0  gimp:desaturate mode=average gamma value=0.9  id=4 gimp:layer-mode "
    "layer-mode=overlay opacity=0.45 aux=[ ref=4 color-overlay value=white  ] median-blur abyss-policy=none "
    "radius=0 id=5 gimp:layer-mode layer-mode=overlay opacity=1 aux=[ ref=5 sx:glaze azimuth=300.44 "
    "depth=28 elevation=46 std-dev=3 blur=0.99400000000000002 color=#ff9a3f hyperopacity=1.5 ] id=6 "
    "gimp:layer-mode layer-mode=overlay opacity=1 aux=[ ref=6 sx:glaze azimuth=150.44 depth=28 elevation=46 "
    "std-dev=3 blur=0.99400000000000002 color=#ff823f hyperopacity=1.5 ] id=x gimp:layer-mode layer-mode=softlight "
    "opacity=0.8 aux=[  ref=x edge-laplace ] multiply value=1.5 gimp:layer-mode layer-mode=addition-legacy "
    "opacity=0.70   aux=[ sx:wavefield  xnoise=9 ynoise=9  seed=2832664790  color=#c65800 ] id=x2 plus "
    "aux=[ ref=x2 opacity value=0.7 ] levels in-low=0.03 id=magnatime gimp:layer-mode layer-mode=overlay "
    "composite-mode=auto opacity=0.8  aux=[ ref=magnatime component-extract  component=rgb-r   ] sx:densify "
    " sx:densify  sx:densify  sx:dejag  ";

// The lava again, densified and dejagged, with a faint dodge of a ridge bevel.
constexpr const char* kMagma =
    "  id=magnatime gimp:layer-mode layer-mode=overlay composite-mode=auto opacity=0.8  aux=[ ref=magnatime "
    "component-extract  component=rgb-r   ] sx:densify  sx:densify  sx:densify  sx:dejag id=normalbeveldodge "
    "gimp:layer-mode layer-mode=dodge opacity=0.15 composite-mode=auto aux=[ ref=normalbeveldodge  sx:ridge "
    "radius1=4  ] median-blur abyss-policy=none radius=0 ";

constexpr const char* kLavaNames[kLavaPresets] = {
    "lava-preset-0", "lava-preset-1", "lava-preset-2", "lava-preset-3", "lava-preset-4",  "lava-preset-5",
    "lava-preset-6", "lava-preset-7", "lava-preset-8", "lava-preset-9", "lava-preset-10", "lava-preset-11"};

std::string lava_preset(int k) {
  std::string s = kLavaTemplate;
  const std::string seed = "seed=2832664790";
  s.replace(s.find(seed), seed.size(), std::string("seed=") + kLavaSeeds[k]);
  return s;
}

struct Props {
  RockType rocktype;
  GeglColor* colorrock;
  int sizecontrol;
  int depth;
  double elevation;
  double lavaintensity;
  sx::Seed rockseed;
  int lavapreset;
};

struct State {
  GeglNode* input;
  GeglNode *cubism, *core_blur, *pass_median_2, *pass_median_3, *pass_median_1, *core_median;
  GeglNode *emboss, *alpha_boost, *core_fade, *shadow, *cell_noise, *colour, *volcanic;
  GeglNode *split_point, *lava_tap, *magma_tap, *screen, *noise_blend;
  GeglNode* lava[kLavaPresets];
  GeglNode *magma, *lava_blend, *magma_blend, *size_median;
  GeglNode* output;
};

void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();
  s.cubism = g.node("cubism", "gegl:cubism", {{"tile-size", 4.0}});
  s.core_blur = g.node("core-blur", "gegl:gaussian-blur",
                       {{"std-dev-x", 1.5}, {"std-dev-y", 1.5}, {"clip-extent", false}, {"abyss-policy", 0}});
  // Median passes of radius 0: they change nothing but a colour's precision.
  s.pass_median_2 = g.node("pass-median-2", "gegl:median-blur", {{"radius", 0}, {"abyss-policy", 0}});
  s.pass_median_3 = g.node("pass-median-3", "gegl:median-blur", {{"radius", 0}, {"abyss-policy", 0}});
  s.pass_median_1 = g.node("pass-median-1", "gegl:median-blur", {{"radius", 0}, {"abyss-policy", 0}});
  // The lowest alpha within 15 pixels: the text shrunk, for the lightened core.
  s.core_median = g.node("core-median", "gegl:median-blur",
                         {{"radius", 15}, {"alpha-percentile", 0.0}, {"abyss-policy", 0}});
  s.emboss = g.node("emboss", "gegl:emboss", {{"type", "bumpmap"}, {"depth", 3}, {"elevation", 70.0}, {"azimuth", 90.0}});
  s.alpha_boost = g.node("alpha-boost", "gegl:opacity", {{"value", 4.0}});
  s.core_fade = g.node("core-fade", "gegl:opacity", {{"value", 0.5}});
  s.shadow = g.node("shadow", "gegl:dropshadow",
                    {{"x", 0.0}, {"y", 0.0}, {"opacity", 0.9}, {"grow-radius", 1}, {"radius", 1.0}});
  s.cell_noise = g.node("cell-noise", "gegl:cell-noise", {{"iterations", 15}});
  s.colour = g.node("colour", "gegl:color-overlay", {{"value", "#ffb247"}});
  s.volcanic = g.node("volcanic-stage", "gegl:gegl", {{"string", kVolcanic}});
  s.split_point = g.node("split-point", "gegl:nop");
  s.lava_tap = g.node("lava-tap", "gegl:nop");
  s.magma_tap = g.node("magma-tap", "gegl:nop");
  s.screen = g.node("screen", "gegl:screen");
  s.noise_blend = g.node("noise-blend", "gimp:layer-mode",
                         {{"layer-mode", 44}, {"composite-mode", 0}, {"opacity", 0.5}, {"blend-space", 2}});
  for (int k = 0; k < kLavaPresets; ++k) s.lava[k] = g.node(kLavaNames[k], "gegl:gegl", {{"string", lava_preset(k).c_str()}});
  s.magma = g.node("magma-stage", "gegl:gegl", {{"string", kMagma}});
  s.lava_blend = g.node("lava-blend", "gimp:layer-mode", {{"layer-mode", 62}, {"composite-mode", 0}, {"opacity", 0.9}});
  s.magma_blend = g.node("magma-blend", "gimp:layer-mode", {{"layer-mode", 62}, {"composite-mode", 0}, {"opacity", 0.9}});
  s.size_median = g.node("size-median", "gegl:median-blur", {{"alpha-percentile", 100.0}, {"abyss-policy", 0}});

  g.redirect("sizecontrol", s.size_median, "radius");
  g.redirect("colorrock", s.colour, "value");
  g.redirect("depth", s.emboss, "depth");
  g.redirect("elevation", s.emboss, "elevation");
  g.redirect("lavaintensity", s.magma_blend, "opacity");
  g.redirect("rockseed", s.cubism, "seed");
}

void update(sx::Context<Props, State>& g) {
  const State& s = g.state;
  const Props& p = g.props;
  // Read unsigned: anything past the last preset is the first.
  const unsigned preset = static_cast<unsigned>(p.lavapreset);
  GeglNode* lava = s.lava[preset < kLavaPresets ? preset : 0];

  auto trunk = [&](std::initializer_list<GeglNode*> tail) {
    g.chain({s.input, s.size_median, s.colour, s.split_point, s.noise_blend, s.cubism, s.pass_median_1, s.emboss,
             s.alpha_boost, s.pass_median_2, s.screen, s.shadow, s.pass_median_3});
    g.chain(tail);
  };
  switch (p.rocktype) {
    case RockType::chippedrock: trunk({s.pass_median_3, s.output}); break;
    case RockType::volcanicnolava: trunk({s.pass_median_3, s.volcanic, s.output}); break;
    case RockType::volcaniclava:
      trunk({s.pass_median_3, s.lava_tap, s.lava_blend, lava, s.magma_tap, s.magma_blend, s.output});
      break;
    default: return;  // nothing is linked or connected
  }
  g.aux(s.noise_blend, s.cell_noise);
  // The lightened core: a shrunken, blurred, half-faded copy screened over the stone.
  g.chain({s.split_point, s.core_median, s.core_blur, s.core_fade});
  g.aux(s.screen, s.core_fade);
  if (p.rocktype == RockType::volcaniclava) {
    g.aux(s.lava_blend, s.volcanic);
    g.aux(s.magma_blend, s.magma);
    g.chain({s.lava_tap, s.volcanic});
    g.chain({s.magma_tap, s.magma});
  }
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:magmacrag",
             .title = N_("Magmacrag"),
             .reference_hash = "sx-magmacrag-rock-lava",
             .description = N_("This filter has 3 modes (Chipped Rock, Volcanic Rock, and Lava Rock). Classic Gimp fans "
                               "should know that 'chipped rock' is inspired by the script fu 'chip away'. "),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Magmacrag")},
    .properties =
        {
            sx::choice(&Props::rocktype, "rocktype", N_("Rock Type"), rock_type, RockType::volcaniclava)
                .blurb(N_("Choose between chipped rock, volcanic rock and volcanic rock with lava.")),
            sx::color(&Props::colorrock, "colorrock", N_("Rock's Color"), "#ffb247")
                .blurb(N_("The rock's color"))
                .visible("!rocktype {volcanicnolava, volcaniclava}"),
            sx::integer(&Props::sizecontrol, "sizecontrol", N_("Size control of gritglyph"), 0)
                .blurb(N_("Size Control of all rocks"))
                .range(0, 10)
                .ui_range(0, 10)
                .unit("pixel-distance"),
            sx::integer(&Props::depth, "depth", N_("Depth"), 3)
                .blurb(N_("Emboss depth -Brings out depth and detail of the rock"))
                .range(1, 20)
                .ui_range(1, 20),
            sx::real(&Props::elevation, "elevation", N_("Elevation"), 70.0)
                .blurb(N_("Elevation angle of the rock.)"))
                .range(20.0, 140.0)
                .ui_range(20.0, 140.0)
                .unit("degree")
                .steps(0.1, 1.5),
            sx::real(&Props::lavaintensity, "lavaintensity", N_("Intensify Lava"), 0.3)
                .blurb(N_("This slider will intensify the lava."))
                .range(0.0, 1.0)
                .ui_range(0.0, 1.0)
                .steps(0.01, 0.5)
                .visible("rocktype {volcaniclava}"),
            sx::seed(&Props::rockseed, "rockseed", N_("Rock Seed")).blurb(N_("Seed for the structure of the rock")),
            sx::choice(&Props::lavapreset, "lavapreset", N_("Lava Preset"), lava_preset_type, 0)
                .blurb(N_("This list contains twelve different seeds for the lava."))
                .visible("rocktype {volcaniclava}"),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
