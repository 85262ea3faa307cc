// Frostgore: dripping, embossed lettering, blood when red and ice when its hue turns to aqua.
//
// A median thickens the text and the blood string paints it dark red and embosses it. Three
// layers of icicles follow: each is a copy of the image at that point blown downwards by wind in
// blast style, oil-painted (the second and third softened by a glow) and overlaid at 0.2. The
// finish string textures, embosses, glows, edges, desaturates, recolours and re-bevels the
// result, and a hue-chroma stage turns the hue and lifts the lightness.
#include "frame/frame.h"

namespace {

struct Props {
  int radius;
  int icicle1;
  int icicle2;
  int icicle3;
  sx::Seed seed;
  double hue;
  double light;
};

// Blurs slightly, paints the text #840917, hard-lights a shallow emboss over it, lays pure red
// on in hsl-color and removes noise.
constexpr const char* kBlood =
    " gaussian-blur std-dev-x=0.5 std-dev-y=0.5 color-overlay value=#840917 id=0 gimp:layer-mode layer-mode=hardlight "
    "aux=[ ref=0 emboss depth=1  ] id=1 gimp:layer-mode layer-mode=hsl-color opacity=0.91 aux=[ ref=1 "
    "color-overlay value=#ff0000  ] noise-reduction iterations=3   ";

// One-pixel cubist texture, an overlaid emboss, hardened and glowing; its own edges overlaid,
// saturation scaled down, smoothed, desaturated and grain-merged with red again; last a faint
// grain-extract bevel from a blurred emboss of the desaturated image.
constexpr const char* kFinish =
    " cubism tile-size=1 gaussian-blur std-dev-x=1 std-dev-y=1 id=bevelmanual gimp:layer-mode layer-mode=overlay "
    "opacity=0.70 aux=[ ref=bevelmanual emboss depth=19 elevation=39 azimuth=30 ]  median-blur radius=0 "
    "opacity value=1.5 softglow glow-radius=3 hue-chroma chroma=10 id=5 gimp:layer-mode layer-mode=overlay "
    "aux=[ ref=5 edge ] saturation scale=0.7 mean-curvature-blur iterations=6 gimp:desaturate mode=luma "
    "id=1 gimp:layer-mode layer-mode=grain-merge composite-mode=auto aux=[ ref=1 color value=#ff000a "
    "]  median-blur radius=0 id=extrabevel gimp:layer-mode layer-mode=grain-extract composite-mode=auto "
    "opacity=0.04 aux=[ ref=1 gaussian-blur std-dev-x=7 std-dev-y=7 emboss  azimuth=40  elevation=45 "
    "depth=40 gimp:threshold-alpha value=0.100 ] median-blur radius=0 ";

void attach(sx::Context<Props>& g) {
  auto blood = g.node("blood-string", "gegl:gegl", {{"string", kBlood}});
  auto finish = g.node("finish-string", "gegl:gegl", {{"string", kFinish}});
  auto thicken = g.node("thicken", "gegl:median-blur", {{"alpha-percentile", 100.0}});
  auto split1 = g.node("split-1", "gegl:nop");
  auto split2 = g.node("split-2", "gegl:nop");
  auto split3 = g.node("split-3", "gegl:nop");
  // Blast-style wind from the top down: the icicles.
  auto wind1 = g.node("wind-1", "gegl:wind", {{"direction", 3}, {"style", 1}, {"threshold", 4}});
  auto wind2 = g.node("wind-2", "gegl:wind", {{"direction", 3}, {"style", 1}, {"threshold", 4}});
  auto wind3 = g.node("wind-3", "gegl:wind", {{"direction", 3}, {"style", 1}, {"threshold", 4}});
  auto overlay1 = g.node("overlay-1", "gimp:layer-mode", {{"layer-mode", 23}, {"opacity", 0.2}, {"blend-space", 1}});
  auto overlay2 = g.node("overlay-2", "gimp:layer-mode", {{"layer-mode", 23}, {"opacity", 0.2}, {"blend-space", 1}});
  auto overlay3 = g.node("overlay-3", "gimp:layer-mode", {{"layer-mode", 23}, {"opacity", 0.2}, {"blend-space", 1}});
  auto smooth = g.node("smooth", "gegl:noise-reduction", {{"iterations", 4}});
  auto tint = g.node("tint", "gegl:hue-chroma");
  auto oil1 = g.node("oil-1", "gegl:oilify", {{"mask-radius", 2}});
  auto oil2 = g.node("oil-2", "gegl:oilify", {{"mask-radius", 2}});
  auto oil3 = g.node("oil-3", "gegl:oilify", {{"mask-radius", 2}});
  auto glow2 = g.node("glow-2", "gegl:softglow", {{"brightness", 0.3}});
  auto glow3 = g.node("glow-3", "gegl:softglow", {{"brightness", 0.3}});

  // Each icicle layer grows from the image at its own split point.
  g.chain({g.input(), thicken, blood, split1, overlay1, smooth, split2, overlay2, split3, overlay3, finish, tint,
           g.output()});
  g.aux(overlay1, oil1);
  g.chain({split1, wind1, oil1});
  g.aux(overlay2, glow2);
  g.chain({split2, wind2, oil2, glow2});
  g.aux(overlay3, glow3);
  g.chain({split3, wind3, oil3, glow3});

  g.redirect("icicle1", wind1, "strength");
  g.redirect("icicle2", wind2, "strength");
  g.redirect("icicle3", wind3, "strength");
  // One seed re-rolls all three layers.
  g.redirect("seed", wind1, "seed");
  g.redirect("seed", wind2, "seed");
  g.redirect("seed", wind3, "seed");
  g.redirect("radius", thicken, "radius");
  g.redirect("hue", tint, "hue");
  g.redirect("light", tint, "lightness");
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:frostgore",
             .title = N_("Frostgore"),
             .reference_hash = "sx-frostgore-icicle-blood",
             .description = N_("Transform plain text into a 'Rudezu to Icicle text style' The reason this filter's "
                               "name is 'frostgore' is because when red it looks like blood themed horror-esque text "
                               "but when blue/aqua it looks like ice themed text."),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Frostgore...")},
    .properties =
        {
            sx::integer(&Props::radius, "radius", N_("Size Control"), 3)
                .blurb(N_("Median Radius for size control of the frostgore text"))
                .range(0, 10)
                .ui_range(0, 10)
                .unit("pixel-distance"),
            sx::integer(&Props::icicle1, "icicle1", N_("Icicle control 1"), 1).range(1, 100),
            sx::integer(&Props::icicle2, "icicle2", N_("Icicle control 2"), 21)
                .blurb(N_("Length of second layer of icicles"))
                .range(1, 100),
            sx::integer(&Props::icicle3, "icicle3", N_("Icicle control 3"), 30)
                .blurb(N_("Length of third layer of icicles"))
                .range(1, 100),
            sx::seed(&Props::seed, "seed", N_("Random seed for icicles")),
            sx::real(&Props::hue, "hue", N_("Hue Rotation"), 0.0)
                .blurb(N_("Color rotation. Either '-180/180' with lightness tweaks is Aqua Blue which resembles Ice "
                          "text styles. Default '0' is Blood Red"))
                .range(-180, 180),
            sx::real(&Props::light, "light", N_("Light Tweak"), 0.0)
                .blurb(N_("Lightness adjustment for the entire text style"))
                .range(0, 15),
        },
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
