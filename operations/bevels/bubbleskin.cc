// Bubbleskin: text inflated into glossy balloons.
//
// The text is painted pink and grown, blurred by `gaus` (the inflation), given several layers of
// bump-map gloss, recoloured by hue, lightness and saturation (or, in the wild colour mode, by
// the hue and saturation of one HSL colour), its alpha strengthened and smoothed, an image file
// multiplied in; strongly inflated text has its alpha thickened once more. The relief presets
// call it by name setting only `gaus`, so its defaults are a look of their own.
//
// attach makes every node and links nothing; update links the path for the current mode.
#include "frame/frame.h"

namespace {

struct Props {
  double gaus;
  double hue;
  double lightness;
  double saturation;
  gchar* src;
  sx::Flag wildcolor;
  GeglColor* hslcolor;
  sx::Flag bubblestatus;
};

constexpr const char* kHueMode = "! wildcolor";

const sx::Properties<Props> properties{
    sx::real(&Props::gaus, "gaus", N_("Balloonification of text"), 6.0)
        .blurb(N_("Makes the text blow up in size using an internal gaussian blur.'"))
        .range(0.5, 20)
        .ui_range(0.5, 12)
        .gamma(1.5),
    sx::real(&Props::hue, "hue", N_("Color rotation"), 0.0)
        .blurb(N_("Color rotation. Manually apply a color overlay after applying to make it any color you want.'"))
        .range(-180, 180)
        .meta("sensitive", kHueMode),
    sx::real(&Props::lightness, "lightness", N_("Lightness"), -7.0)
        .blurb(N_("Lightness adjustment"))
        .range(-15, 15)
        .meta("sensitive", kHueMode),
    sx::real(&Props::saturation, "saturation", N_("Saturation"), 1.2)
        .blurb(N_("Saturation control - for image file overlays full desaturation is recommended."))
        .range(0, 2),
    sx::file_path(&Props::src, "src", N_("Image file overlay (Desaturation and bright light recommended)"))
        .blurb(N_("Upload an image, files permitted are (png, jpg, raw, svg, bmp, tif, ...) Does not work proper "
                  "with HSL Color mode. You can remove an image file overlay by going back to the image file select "
                  "window, removing all text from --location-- then click open. Image file overlay will then go back "
                  "to its default (None)"))
        .meta("sensitive", kHueMode),
    sx::boolean(&Props::wildcolor, "wildcolor", N_("Enable alternative HSL Color mode for Bubbleskin"), false)
        .blurb(N_("Allow Bubbleskin to use HSL Color instead of its default Hue Rotaton. This overwrites the hue "
                  "rotation, lightness and image file overlays.")),
    sx::color(&Props::hslcolor, "hslcolor", N_("HSL Color Overlay"), "#f88cfb")
        .blurb(N_("Optional HSL Color overlay for Bubbleskin. Is only enabled if its checkbox is on."))
        .meta("sensitive", "wildcolor"),
    // Never shown in the dialog; callers may switch the whole effect off.
    sx::boolean(&Props::bubblestatus, "bubblestatus", N_("Bubbleskin on/off switch"), true)
        .blurb(N_("Disable Bubbleskin. This is useful for other plugins that call Bubbleskin but useful for stand "
                  "alone Bubbleskin. Thus this option is hidden from the GUI. The output-extent tag in ui_meta is "
                  "what hides it."))
        .meta("role", "output-extent"),
};

struct State {
  GeglNode *input, *output;
  GeglNode *bubble_blur, *bubble_fill, *bubble_gloss, *bubble_densify, *hue_rotate, *lightness_shift;
  GeglNode *fixed_lightness, *fixed_hue, *overlay_image, *alpha_boost, *saturate, *image_multiply;
  GeglNode *hsl_fill_opacity, *smooth, *desaturate, *hsl_fill, *hsl_blend, *bubble_median;
};

void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  s.bubble_blur = g.node("bubble_blur", "gegl:gaussian-blur", {{"abyss-policy", 0}, {"clip-extent", false}, {"filter", 1}});
  // Pink, grown by an alpha median.
  s.bubble_fill = g.node("bubble_fill", "gegl:gegl",
                         {{"string", " color-overlay value=#f587ff median-blur abyss-policy=none  percentile=90 "
                                     "alpha-percentile=100 "}});
  // Screen blends of bump maps of the image onto itself, lit from 30 and then 90 degrees, with
  // alpha-growing medians and a small blur between them: the glossy highlights.
  s.bubble_gloss = g.node(
      "bubble_gloss", "gegl:gegl",
      {{"string",
        " id=3 screen aux=[   ref=3 emboss  type=bumpmap azimuth=30  elevation=15 ] median-blur abyss-policy=none  "
        "percentile=90 alpha-percentile=100 gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 "
        "std-dev-y=1 filter=fir id=3 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90  elevation=15 ] screen "
        "aux=[ ref=3  emboss  type=bumpmap azimuth=90  elevation=15 ] median-blur abyss-policy=none  percentile=50 "
        "alpha-percentile=100 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90  elevation=15 ] median-blur "
        "abyss-policy=none  percentile=50 alpha-percentile=100 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90  "
        "elevation=15 ]  "}});
  s.bubble_densify = g.node("bubble_densify", "sx:densify", {{"alphadegree", 0.2}});
  s.hue_rotate = g.node("hue_rotate", "gegl:hue-chroma");
  s.lightness_shift = g.node("lightness_shift", "gegl:hue-chroma");
  // What stands in for the user's hue and lightness in the wild colour mode.
  s.fixed_lightness = g.node("fixed_lightness", "gegl:hue-chroma", {{"lightness", -7.0}});
  s.fixed_hue = g.node("fixed_hue", "gegl:hue-chroma", {{"hue", 0.0}});
  s.overlay_image = g.node("overlay_image", "gegl:layer");
  s.alpha_boost = g.node("alpha_boost", "gegl:opacity", {{"value", 10.0}});
  s.saturate = g.node("saturate", "gegl:saturation");
  s.image_multiply = g.node("image_multiply", "gegl:multiply");
  s.hsl_fill_opacity = g.node("hsl_fill_opacity", "gegl:opacity");
  s.smooth = g.node("smooth", "gegl:noise-reduction", {{"iterations", 1}});
  s.desaturate = g.node("desaturate", "gimp:desaturate", {{"mode", 2}});
  s.hsl_fill = g.node("hsl_fill", "gegl:color");
  // Hue and saturation from the plain fill, lightness from the gloss.
  s.hsl_blend = g.node("hsl_blend", "gimp:layer-mode", {{"layer-mode", 39}, {"composite-mode", 0}, {"blend-space", 1}});
  s.bubble_median = g.node("bubble_median", "gegl:median-blur", {{"abyss-policy", 0}, {"radius", 0}});

  g.redirect("gaus", s.bubble_blur, "std-dev-x");
  g.redirect("gaus", s.bubble_blur, "std-dev-y");
  g.redirect("hue", s.hue_rotate, "hue");
  g.redirect("lightness", s.lightness_shift, "lightness");
  g.redirect("src", s.overlay_image, "src");
  g.redirect("saturation", s.saturate, "scale");
  g.redirect("hslcolor", s.hsl_fill, "value");
}

void update(sx::Context<Props, State>& g) {
  const Props& p = g.props;
  const State& s = g.state;
  // Strongly inflated text has its alpha thickened once more at the end.
  GeglNode* thicken = p.gaus > 3.1 ? s.bubble_densify : nullptr;

  g.aux(s.image_multiply, s.overlay_image);  // the image's own input stays unconnected
  g.chain({s.hsl_fill, s.hsl_fill_opacity});
  g.aux(s.hsl_blend, s.hsl_fill_opacity);

  if (!p.bubblestatus) {
    g.chain({s.input, s.output});
  } else if (!p.wildcolor) {
    g.chain({s.input, s.bubble_fill, s.bubble_blur, s.bubble_gloss, s.hue_rotate, s.lightness_shift, s.saturate,
             s.alpha_boost, s.smooth, s.image_multiply, s.bubble_median, thicken, s.output});
  } else if (!thicken) {
    g.chain({s.input, s.bubble_fill, s.bubble_blur, s.bubble_gloss, s.fixed_hue, s.fixed_lightness, s.alpha_boost,
             s.smooth, s.desaturate, s.image_multiply, s.hsl_blend, s.saturate, s.bubble_median, s.output});
  } else {
    // The thickened HSL path ends in another order.
    g.chain({s.input, s.bubble_fill, s.bubble_blur, s.bubble_gloss, s.fixed_hue, s.fixed_lightness, s.alpha_boost,
             s.smooth, s.desaturate, s.image_multiply, s.hsl_blend, s.bubble_median, s.saturate, thicken, s.output});
  }
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:bubbleskin",
             .title = N_("Bubbleskin"),
             .categories = "Artistic",
             .reference_hash = "sx-bubbleskin-inflated-gloss",
             .description = N_("Make Bubbleskin text with GEGL. This will not work well on small text."),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Bubbleskin...")},
    .properties = properties,
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
