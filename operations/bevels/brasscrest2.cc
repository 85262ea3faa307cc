// Brasscrest: bevelled metal text, gold unless told otherwise.
//
// A Crispcut bevel in colour priority mode is turned into metal by the sheen companion, kept to
// the layer's extent, given a faint red-tinted grain, a bloom glow and a final levels lift. Five
// Crispcut nodes are made, one for each internal emboss blend the dialog offers; each keeps the
// blend it was created with and follows every other bevel setting, and update links the one that
// blendmode names.
#include "frame/frame.h"

namespace {

// These numbers are this dialog's own and run without gaps, so apart from HardLight's 0 they
// differ from the numbers Crispcut gives the same blends. They must agree with the keys in
// blend_type, and attach is where each one is paired with Crispcut's number.
enum class Blend : int { HardLight = 0, ColorDodge, Plus, Darken, SoftLight };

// Each key is the integer value of the Blend member in the same position. A new blend needs an
// entry here, a member in Blend, a bevel node in attach and a row in update's table.
const sx::EnumType blend_type{"goldcrispcut",
                              {{0, "hardlight", N_("Hard Light")},
                               {1, "colordodge", N_("Color Dodge")},
                               {2, "plus", N_("Plus")},
                               {3, "darken", N_("Darken")},
                               {4, "softlight", N_("Soft Light")}}};

// update reads only blendmode. The settings from color to seed reach their nodes through the
// redirects in attach, and advanced_options does nothing but decide which controls are visible.
struct Props {
  sx::Flag advanced_options;
  Blend blendmode;
  GeglColor* color;
  double opacitycolor;
  int size;
  double flatsurface;
  double azimuth;
  double elevation;
  int depth;
  double sharpen;
  double liquid;
  double solar1;
  double solar2;
  double solar3;
  double bloom;
  int smooth;
  double opacitynoise;
  sx::Seed seed;
};

// This has to match the key under which advanced_options is declared, because the visible
// conditions below refer to the property by that string. Hiding a control does not reset it: its
// redirect is made without looking at this flag.
constexpr const char* kAdvanced = "advanced_options";

constexpr const char* kSolarBlurb =
    N_("Solarization is another name for Gimp's 'alien map' filter effect, which at low values shifts tones. A "
       "method which can create a metallic effect when combined with desaturation. ");

// The settings handed on to Crispcut have ranges that lie inside Crispcut's own, so no value set
// here falls outside what the inner node accepts. For example flatsurface stops at 2.5 where
// bevelcontrol goes to 6, and depth stops at 45 where Crispcut allows 100. Widening a range here
// means checking it against the one there.
const sx::Properties<Props> properties{
    sx::boolean(&Props::advanced_options, "advanced_options", N_("Detailed options"), false)
        .blurb(N_("Show all settings for this plugin.")),
    sx::choice(&Props::blendmode, "blendmode", N_("Blend Mode of Crispcut's Internal Emboss"), blend_type,
               Blend::HardLight)
        .blurb(N_("Blend mode of Crispcut's internal emboss")),
    sx::color(&Props::color, "color", N_("Color Overlay of Metal"), "#f8f2d4")
        .blurb(N_("This filter can be any color not just gold.")),
    sx::real(&Props::opacitycolor, "opacitycolor", N_("Opacity of Color. (0% opacity = Silver)"), 0.9)
        .blurb(N_("Opacity of Color. Make opacity 0 for silver"))
        .range(0, 0.9)
        .ui_range(0, 0.9),
    sx::integer(&Props::size, "size", N_("Size of the Bevel"), 3)
        .blurb(N_("Median Radius to control the size of the bevel"))
        .range(1, 9)
        .ui_range(1, 9)
        .unit("pixel-distance"),
    sx::real(&Props::flatsurface, "flatsurface", N_("Bevel's Flat Surface control"), 1.0)
        .blurb(N_("Moving this slider up will give the bevel a flat surface. At 1 it will be a default sharp "
                  "surface."))
        .range(1, 2.5)
        .ui_range(1, 2.5),
    sx::real(&Props::azimuth, "azimuth", N_("Azimuth"), 67.0)
        .blurb(N_("Light angle (degrees)"))
        .range(20, 90)
        .ui_range(20, 90)
        .unit("degree")
        .meta("direction", "ccw"),
    sx::real(&Props::elevation, "elevation", N_("Elevation"), 35.0)
        .blurb(N_("Elevation angle (degrees). This appears to rotate the brightest pixels."))
        .range(7, 70)
        .ui_range(7, 70)
        .unit("degree"),
    sx::integer(&Props::depth, "depth", N_("Depth and or detail"), 24)
        .blurb(N_("Brings out depth and or detail of the bevel depending on the blend mode"))
        .range(8, 45)
        .ui_range(8, 45),
    sx::real(&Props::sharpen, "sharpen", N_("Sharpen Radius"), 0.0)
        .blurb(N_("Unsharp mask radius that helps the bevel apper to have depth and structure to it."))
        .range(0, 5)
        .ui_range(0, 5)
        .visible(kAdvanced),
    sx::real(&Props::liquid, "liquid", N_("Liquidify Metal"), 0.0)
        .blurb(N_("In default this is disabled, but when enabled it will smoothly expand the metal and make it some "
                  "what 'liquid-like'. "))
        .range(0, 0.5)
        .ui_range(0, 0.5)
        .steps(0, 0.5)
        .visible(kAdvanced),
    // The solarization sliders declare steps as wide as their ranges, or wider.
    sx::real(&Props::solar1, "solar1", N_("Solarization of Red Channel"), 5.2)
        .blurb(kSolarBlurb)
        .range(5, 6)
        .ui_range(5, 6)
        .steps(5, 6),
    sx::real(&Props::solar2, "solar2", N_("Solarization of Green Channel"), 5.6)
        .blurb(kSolarBlurb)
        .range(4.5, 5.6)
        .ui_range(4.5, 5.6)
        .steps(4.5, 5.6),
    sx::real(&Props::solar3, "solar3", N_("Solarization of Blue Channel"), 2.1)
        .blurb(kSolarBlurb)
        .range(2, 2.6)
        .ui_range(2, 2.6)
        .steps(2, 5),
    sx::real(&Props::bloom, "bloom", N_("Bloom glow effect"), 29.0)
        .blurb(N_("This is Gimp's default 'bloom' filter being called to make the metal glow. It can also lighten "
                  "the metal"))
        .range(6, 70)
        .ui_range(6, 70),
    sx::integer(&Props::smooth, "smooth", N_("Smooth Metal"), 2)
        .blurb(N_("Noise reduction to smooth the metal"))
        .range(1, 4)
        .ui_range(1, 4)
        .visible(kAdvanced),
    sx::real(&Props::opacitynoise, "opacitynoise", N_("Opacity of noise"), 0.27)
        .blurb(N_("Opacity of noise seed. 0 disables."))
        .range(0, 1)
        .ui_range(0, 0.4)
        .visible(kAdvanced),
    sx::seed(&Props::seed, "seed", N_("Random seed of noise")).visible(kAdvanced),
};

// The bevels are numbered by this file's Blend, not by Crispcut's: bevel3 belongs to Darken, which
// is 3 here and 4 there.
struct State {
  GeglNode *input, *output;
  GeglNode *bevel0, *bevel1, *bevel2, *bevel3, *bevel4;
  GeglNode *metal, *glow, *clip, *grainover, *hub, *finish, *grainsmooth, *lift, *grain, *grainfade;
};

// Nodes come first and redirects second, since a redirect needs its target node to exist. No links
// are made here.
void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  // Colour priority with a bright pink silhouette: the sheen makes metal of its tones. Each
  // bevel's own update links its chain as these settings arrive.
  auto bevel = [&](const char* name, int blend) {
    // Crispcut's metric, shape, smooth, src, ollight and transvalue are neither set here nor
    // redirected below, so they stay at Crispcut's defaults, and changing a default there changes
    // this metal too. The blend is also set only here, while bevelcontrol, elevation and depth are
    // starting values that the redirects take over.
    return g.node(name, "sx:crispcut",
                  {{"bevelcolorpolicy", true},
                   {"color", "#fc72fd"},
                   {"bevelcontrol", 1.5},
                   {"blendmode", blend},
                   {"elevation", 35.0},
                   {"depth", 24}});
  };
  // The second argument is Crispcut's blend number. Color Dodge is 1 in this file, but Crispcut
  // has Multiply at 1 and Color Dodge at 2, so passing this file's value straight through would
  // select the wrong blend.
  s.bevel0 = bevel("bevel0", 0);  // hardlight
  s.bevel1 = bevel("bevel1", 2);  // colordodge
  s.bevel2 = bevel("bevel2", 3);  // plus
  s.bevel3 = bevel("bevel3", 4);  // darken
  s.bevel4 = bevel("bevel4", 8);  // softlight
  // Only the three solar values, liquid, color and the colour's opacity follow the dialog.
  // guichange, light, smooth and blend stay as given here; the dialog's own smooth setting goes to
  // grainsmooth instead.
  s.metal = g.node("metal", "sx:sheen",
                   {{"guichange", 1},
                    {"liquid", 0.3},
                    {"solar1", 5.2},
                    {"solar2", 5.6},
                    {"solar3", 2.1},
                    {"light", 0.0},
                    {"smooth", 2},
                    {"color", "#f8f2d4"},
                    {"blend", 3}});
  // The slider drives the strength alone; the radius stays at 8.
  s.glow = g.node("glow", "gegl:bloom", {{"strength", 29.0}, {"radius", 8.0}});
  // No size is given, because the crop takes its rectangle from whatever is connected to its aux,
  // which update makes the input layer.
  s.clip = g.node("clip", "gegl:crop");
  s.grainover = g.node("grainover", "gegl:over");
  // A pass-through node that gives the finished metal one point to branch from: update feeds it
  // both to grainover and to the grain.
  s.hub = g.node("hub", "gegl:nop");
  // With a radius of 0 the window is a single pixel, so no neighbouring pixels are mixed in.
  s.finish = g.node("finish", "gegl:median-blur", {{"radius", 0}, {"abyss-policy", 0}});
  s.grainsmooth = g.node("grainsmooth", "gegl:noise-reduction", {{"iterations", 2}});
  // Input from 0.075 to 1 is stretched over the range from 0 to 1, so 0.075 becomes black, 0.5
  // becomes about 0.46 and 1 stays 1.
  s.lift = g.node("lift", "gegl:levels", {{"in-low", 0.075}});
  // The noise is added to a copy of the metal, not to an empty image, so what leaves this node is
  // a complete noisy version of the picture.
  s.grain = g.node("grain", "gegl:noise-rgb",
                   {{"correlated", false},
                    {"independent", false},
                    {"linear", false},
                    {"gaussian", false},
                    {"red", 0.8},
                    {"green", 0.2},
                    {"blue", 0.2}});
  // This sets how much of the noisy copy shows. Where the metal is opaque, 0.27 gives roughly 27
  // percent noisy copy over 73 percent clean metal.
  s.grainfade = g.node("grainfade", "gegl:opacity", {{"value", 0.27}});

  g.redirect("solar1", s.metal, "solar1");
  g.redirect("solar2", s.metal, "solar2");
  g.redirect("solar3", s.metal, "solar3");
  g.redirect("color", s.metal, "color");
  g.redirect("liquid", s.metal, "liquid");
  // The names differ on the two sides: the dialog's opacitycolor is the sheen's coloropacity.
  g.redirect("opacitycolor", s.metal, "coloropacity");
  g.redirect("bloom", s.glow, "strength");
  g.redirect("seed", s.grain, "seed");
  // At 0 the noisy copy is fully transparent, and laying it over the metal changes nothing, so no
  // separate switch is needed to turn the grain off.
  g.redirect("opacitynoise", s.grainfade, "value");
  // "Smooth Metal" smooths the grain laid over the metal.
  g.redirect("smooth", s.grainsmooth, "iterations");
  // Every bevel but its blend follows the dialog.
  for (GeglNode* b : {s.bevel0, s.bevel1, s.bevel2, s.bevel3, s.bevel4}) {
    // All five bevels are kept in step, not just the linked one, so changing blendmode brings in a
    // bevel that already has the current settings. Crispcut calls this value bevelcontrol.
    g.redirect("flatsurface", b, "bevelcontrol");
    g.redirect("azimuth", b, "azimuth");
    g.redirect("elevation", b, "elevation");
    g.redirect("depth", b, "depth");
    g.redirect("sharpen", b, "sharpen");
    g.redirect("size", b, "size");
  }
}

// Only the choice of bevel depends on the settings; the rest of the graph is the same for each
// blend.
void update(sx::Context<Props, State>& g) {
  const Props& p = g.props;
  const State& s = g.state;
  // The pairs must follow the numbers used in attach: bevel1 was created with Crispcut's Color
  // Dodge, and so on. bevel0, the default blend, doubles as the fallback.
  GeglNode* bevel = sx::Graph::pick(p.blendmode,
                                    {{Blend::HardLight, s.bevel0},
                                     {Blend::ColorDodge, s.bevel1},
                                     {Blend::Plus, s.bevel2},
                                     {Blend::Darken, s.bevel3},
                                     {Blend::SoftLight, s.bevel4}},
                                    s.bevel0);

  // The crop stands right after the bevel, so the sheen works on an image already cut to the
  // layer, while anything later nodes add is not cut by it. The grain is laid on before the bloom
  // and the levels, so both act on the grain as well as on the metal.
  g.chain({s.input, bevel, s.clip, s.metal, s.hub, s.grainover, s.glow, s.lift, s.finish, s.output});
  // This branch ends at grainsmooth and reaches the output only through grainover's aux. Fading
  // comes before smoothing, so the noise reduction works on the copy that is already faded.
  g.chain({s.hub, s.grain, s.grainfade, s.grainsmooth});
  // The aux image is the one on top, so the faded noisy copy covers the clean metal arriving from
  // the hub.
  g.aux(s.grainover, s.grainsmooth);
  // The metal stays within the layer's extent.
  g.aux(s.clip, s.input);
}

// The effect is built from sx:crispcut and sx:sheen, which attach looks up by name, so both
// operations have to be registered for it to work.
const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:brasscrest",
             .title = N_("Brasscrest"),
             .reference_hash = "sx-brasscrest-crispcut-metal",
             .description = N_("A special filter that calls my existing filters Sheen and Crispcut with other effects "
                                "to create beveled gold text."),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Brasscrest...")},
    .properties = properties,
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
