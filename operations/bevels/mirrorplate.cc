// Mirrorplate: polished metal text.
//
// The text is tinted a warm light colour (always the same, whatever the text's own colour),
// bevelled by the ridge companion, made metal by the sheen companion's per-channel solarisation,
// bloomed, sharpened, given a soft glow, smoothed, its rough edges smoothed once more and its
// alpha strengthened. One fixed chain made in attach; every property reaches its stage through
// a redirect. The relief presets create it by name with nothing set, so its defaults are a look
// of their own.
#include "frame/frame.h"

namespace {

enum class Panel : int { Basic = 0, Advanced };

const sx::EnumType panel_type{"guiendmirrorplatetextlist",
                              {{0, "defaultmirrorplatetext", N_("Basic Metal Sliders")},
                               {1, "advancemirrorplatetext", N_("Advance Metal Sliders and Edge Smooth")}}};

struct Props {
  Panel guichange;
  double bvradius;
  double bevelconfig;
  double azimuth;
  double solar1;
  double solar2;
  double solar3;
  double lightmetal;
  int smoothmetal;
  double glow;
  double softglow;
  double sharpen;
  double smoothedge;
  double opacity;
  double th;
};

constexpr const char* kAdvanced = "guichange {advancemirrorplatetext}";

const sx::Properties<Props> properties{
    sx::choice(&Props::guichange, "guichange", N_("Part of filter displayed"), panel_type, Panel::Basic)
        .blurb(N_("Change the GUI option")),
    sx::real(&Props::bvradius, "bvradius", N_("Radius of bevel"), 7.0)
        .blurb(N_("This setting should be higher for larger text and lower for smaller text"))
        .range(5, 15)
        .ui_range(5, 9)
        .gamma(1.5),
    sx::real(&Props::bevelconfig, "bevelconfig", N_("Depth Angle"), 58.0)
        .blurb(N_("Emboss Elevation, Larger text should have lower values and smaller text can benefit from higher "
                  "values."))
        .range(45, 80)
        .unit("degree"),
    sx::real(&Props::azimuth, "azimuth", N_("Rotate Lighting"), 60.0)
        .blurb(N_("Light angle (degrees)"))
        .range(28, 350)
        .unit("degree")
        .meta("direction", "ccw"),
    sx::real(&Props::solar1, "solar1", N_("Solarization of Red Channel"), 2.7)
        .blurb(N_("Gimp's alien map filter adjusting Red Channel"))
        .range(2.0, 2.8),
    sx::real(&Props::solar2, "solar2", N_("Solarization of Green Channel"), 2.8)
        .blurb(N_("Gimp's alien map filter adjusting Green Channel"))
        .range(2.2, 2.8),
    sx::real(&Props::solar3, "solar3", N_("Solarization of Blue Channel"), 2.1)
        .blurb(N_("Gimp's alien map filter adjusting Blue Channel"))
        .range(0, 4),
    sx::real(&Props::lightmetal, "lightmetal", N_("Darkness to Light"), 0.0)
        .blurb(N_("Lightness adjustment"))
        .range(-10, 7),
    sx::integer(&Props::smoothmetal, "smoothmetal", N_("Smooth metal"), 2)
        .blurb(N_("Smoothness via noise reduction"))
        .range(0, 7)
        .ui_range(0, 7)
        .visible(kAdvanced),
    sx::real(&Props::glow, "glow", N_("Glow effect (bloom)"), 6.0)
        .blurb(N_("Glow strength via gegl:bloom"))
        .range(0, G_MAXDOUBLE)
        .ui_range(0, 14)
        .visible(kAdvanced),
    sx::real(&Props::softglow, "softglow", N_("Soft glow effect"), 3.0)
        .blurb(N_("Glow strength via gegl:softglow"))
        .range(1, 7)
        .unit("pixel-distance")
        .visible(kAdvanced),
    sx::real(&Props::sharpen, "sharpen", N_("Sharpen Metal"), 0.2)
        .blurb(N_("Scaling factor for unsharp-mask, the strength of effect"))
        .range(0, 0.9)
        .ui_range(0, 0.9)
        .gamma(3.0)
        .visible(kAdvanced),
    sx::real(&Props::smoothedge, "smoothedge", N_("Median to smooth rough edges"), 50.0)
        .blurb(N_("Neighborhood alpha percentile"))
        .range(0, 100)
        .visible(kAdvanced),
    sx::real(&Props::opacity, "opacity", N_("Hyper Opacity for edges"), 1.0)
        .blurb(N_("Above 100 opacity for edges"))
        .range(1, 3)
        .ui_range(1, 3)
        .visible(kAdvanced),
    // Any value is accepted; the slider spans only the useful band.
    sx::real(&Props::th, "th", N_("Threshold Alpha of Bevel"), 0.21)
        .blurb(N_("Bevel's threshold Alpha"))
        .ui_range(0.195, 0.231)
        .visible(kAdvanced),
};

void attach(sx::Context<Props>& g) {
  // The metal always starts from this tint, so the text's own colour never shows through.
  auto tint = g.node("metal_tint", "gegl:color-overlay", {{"value", "#ffb386"}});
  auto bevel = g.node("metal_bevel", "sx:ridge");
  auto sheen = g.node("metal_sheen", "sx:sheen");
  auto bloom = g.node("metal_bloom", "gegl:bloom");
  auto sharpen = g.node("metal_sharpen", "gegl:unsharp-mask");
  auto softglow = g.node("metal_softglow", "gegl:softglow");
  auto denoise = g.node("metal_denoise", "gegl:noise-reduction");
  auto dejag = g.node("metal_dejag", "sx:dejag");
  // Above 1, the opacity strengthens the soft alpha of the edges. It leaves alpha above 1, which
  // no image can hold; the integer format brings it back to 1.
  auto opacity = g.node("metal_opacity", "gegl:opacity");
  auto clamp = g.node("metal_clamp", "gegl:convert-format");
  gegl_node_set(clamp, "format", babl_format("RGBA u16"), nullptr);

  g.chain({g.input(), tint, bevel, sheen, bloom, sharpen, softglow, denoise, dejag, opacity, clamp, g.output()});

  g.redirect("th", bevel, "th");
  g.redirect("azimuth", bevel, "azimuth");
  g.redirect("bvradius", bevel, "radius1");
  g.redirect("bevelconfig", bevel, "bevel1");
  g.redirect("solar1", sheen, "solar1");
  g.redirect("solar2", sheen, "solar2");
  g.redirect("solar3", sheen, "solar3");
  g.redirect("lightmetal", sheen, "light");
  g.redirect("smoothmetal", sheen, "smooth");
  g.redirect("glow", bloom, "strength");
  g.redirect("sharpen", sharpen, "scale");
  g.redirect("softglow", softglow, "glow-radius");
  g.redirect("smoothedge", dejag, "alpha-percentile2");
  g.redirect("opacity", opacity, "value");
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:mirrorplate",
             .title = N_("Mirrorplate metal text styler"),
             .categories = "artistic",
             .reference_hash = "sx-mirrorplate-polished-metal",
             .description = N_("Make metal mirrorplate text styling effects with GEGL. Works best on 100-500p text. "
                               "Fails on very small text and excessively wide fonts."),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Mirrorplate Text...")},
    .properties = properties,
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
