// Glaze: the highlights of glass, to lay over text.
//
// The layer's silhouette is blurred by `std-dev` (the more blur, the further the shine retracts
// from the edges) and embossed with the light at `azimuth` and `elevation` and the depth
// `depth`. Only what the light makes brighter than the flat face is kept, softened by `blur`,
// painted in `color` and given the opacity `hyperopacity` (above 1 the faint shine turns solid).
// The picture keeps to the letters; everywhere else it is transparent, so a caller can lay it
// on with source-atop, overlay or any blend without touching the background.
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

// Our own shading stage draws what GEGL's emboss draws, on every thread GEGL has; without its
// module, GEGL's emboss (one thread on GEGL 0.4.42) takes the same settings.
const char* shade_or_emboss() { return gegl_has_operation("sx:shade") ? "sx:shade" : "gegl:emboss"; }

struct Props {
  double azimuth;
  double elevation;
  int depth;
  double std_dev;
  double blur;
  GeglColor* color;
  double hyperopacity;
};

struct State {
  GeglNode* pick;  // where the shine starts: sx:glint's low, or the levels of GEGL's stages
  GeglNode* emboss;
  GeglNode* soften;
  bool glint;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  // Our silhouette is the white layer in two channels: the retraction then blurs two, not four.
  auto whiten = gegl_has_operation("sx:silhouette") ? g.node("whiten", "sx:silhouette")
                                                    : g.node("whiten", "gegl:color-overlay", {{"value", "white"}});
  auto retract = g.node("retract", "gegl:gaussian-blur", {{"abyss-policy", 0}});
  auto emboss = g.node("emboss", shade_or_emboss());
  auto soften = g.node("soften", "gegl:gaussian-blur", {{"abyss-policy", 0}});
  g.redirect("azimuth", emboss, "azimuth");
  g.redirect("elevation", emboss, "elevation");
  g.redirect("depth", emboss, "depth");
  g.redirect("std-dev", retract, "std-dev-x");
  g.redirect("std-dev", retract, "std-dev-y");
  g.redirect("blur", soften, "std-dev-x");
  g.redirect("blur", soften, "std-dev-y");

  s.emboss = emboss;
  s.soften = soften;
  // Our glint does in one pass what six of GEGL's stages do after the softening, and the
  // softening too where GEGL's blur convolves (a standard deviation above 0 and below 1).
  s.glint = gegl_has_operation("sx:glint");
  if (s.glint) {
    s.pick = g.node("glint", "sx:glint");
    g.aux(s.pick, g.input());
    g.chain({g.input(), whiten, retract, emboss, soften, s.pick, g.output()});
    g.redirect("color", s.pick, "color");
    g.redirect("hyperopacity", s.pick, "opacity");
    return;
  }
  // Levels from just below the flat face's brightness keep the lit slopes and a faint sheen on
  // the face; the rest becomes black and so transparent.
  s.pick = g.node("pick", "gegl:levels", {{"in-high", 1.0}});
  auto shine = g.node("shine", "gegl:svg-luminancetoalpha");
  auto paint = g.node("paint", "gegl:color-overlay");
  auto strength = g.node("strength", "gegl:opacity");
  // Above 1 the opacity leaves alpha above 1; the integer format brings it back to 1.
  auto clamp = g.node("clamp", "gegl:convert-format");
  gegl_node_set(clamp, "format", babl_format("RGBA u16"), nullptr);
  auto confine = g.node("confine", "gegl:dst-in");
  g.aux(confine, g.input());

  g.chain({g.input(), whiten, retract, emboss, soften, s.pick, shine, paint, strength, clamp, confine,
           g.output()});
  g.redirect("color", paint, "value");
  g.redirect("hyperopacity", strength, "value");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  // The emboss lights a flat face with the sine of the elevation.
  const double face = std::clamp(std::sin(std::clamp(p.elevation, 0.0, 180.0) * G_PI / 180.0), 0.0, 0.95);
  sx::set(s.pick, {{s.glint ? "low" : "in-low", std::max(face - 0.08, 0.0)}});
  if (!s.glint) return;
  const bool convolved = p.blur > 0.0 && p.blur < 1.0;
  sx::set(s.pick, {{"blur", convolved ? p.blur : 0.0}});
  if (convolved)
    g.chain({s.emboss, s.pick});
  else
    g.chain({s.emboss, s.soften, s.pick});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:glaze",
             .title = N_("Glaze"),
             .categories = "hidden",
             .reference_hash = "sx-glaze-glass-highlights",
             .description = N_("Glass highlights for text: the light caught by the letters' rounded edges, in a "
                               "color of your choice, on transparency, to be laid over the text.")},
    .properties =
        {
            sx::real(&Props::azimuth, "azimuth", N_("Azimuth"), 30.0)
                .blurb(N_("Light angle (degrees)"))
                .range(0.0, 360.0)
                .unit("degree")
                .meta("direction", "ccw"),
            sx::real(&Props::elevation, "elevation", N_("Elevation"), 45.0)
                .blurb(N_("Elevation angle of the light (degrees); lower values give brighter, wider highlights"))
                .range(0.0, 90.0)
                .unit("degree"),
            sx::integer(&Props::depth, "depth", N_("Depth"), 20)
                .blurb(N_("Depth of the emboss that catches the light"))
                .range(1, 100),
            sx::real(&Props::std_dev, "std-dev", N_("Retract shine"), 3.0)
                .blurb(N_("Blurs the letters before the light is applied, drawing the shine in from the edges"))
                .range(0.0, 50.0)
                .ui_range(0.0, 10.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::blur, "blur", N_("Blur shine"), 0.5)
                .blurb(N_("Softens the highlights"))
                .range(0.0, 20.0)
                .ui_range(0.0, 3.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::color(&Props::color, "color", N_("Color"), "#ffffff").blurb(N_("The color of the glass highlights")),
            sx::real(&Props::hyperopacity, "hyperopacity", N_("Opacity"), 1.0)
                .blurb(N_("Opacity of the highlights; above 1 makes faint shine solid"))
                .range(0.0, 5.0)
                .ui_range(0.0, 2.0)
                .steps(0.01, 0.1),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
