// Contour: the outline around a layer's shapes, without the shapes themselves.
//
// The silhouette is grown by `stroke` in the chosen base shape, puffed out by `blurstroke`,
// painted in `colorcontour`, strengthened by `opacitycontour`, moved by `x`/`y` and blurred by
// `radius`; then the layer's own coverage is cut out of it. What is left is a ring that a caller
// lays behind its text, or feeds to the next contour: each contour in a chain draws its ring
// around the previous ring, which leaves alternating bands inside and outside the letters.
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

// Our own grow stage draws exactly what GEGL's median draws at its 100th percentile, over the
// same extent, in a fraction of the time and on every thread GEGL has; without its module the
// median does the growing.
bool has_grow_stage() { return gegl_has_operation("sx:grow"); }

enum class GrowShape : int { Square = 0, Circle = 1, Diamond = 2 };

const sx::EnumType grow_shape_type{"SxContourGrowShape",
                                   {{0, "square", N_("Square")},
                                    {1, "circle", N_("Circle")},
                                    {2, "diamond", N_("Diamond")}}};

struct Props {
  double stroke;
  double opacitycontour;
  double radius;
  double blurstroke;
  GeglColor* colorcontour;
  double x;
  double y;
  GrowShape grow_shape;
};

struct State {
  GeglNode *silhouette, *grow, *puff, *color_crop, *paint, *strength, *clamp, *move, *soften, *knock;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  // The outline is grown on the alpha alone, as a grey mask: one channel to grow, not four.
  s.silhouette = g.node("silhouette", "gegl:component-extract", {{"component", "alpha"}});
  // Keeping the largest value of each neighbourhood grows the mask by the radius, in the
  // neighbourhood's shape, past the layer's border too.
  s.grow = has_grow_stage() ? g.node("grow", "sx:grow")
                            : g.node("grow", "gegl:median-blur",
                                     {{"percentile", 100.0}, {"alpha-percentile", 100.0}, {"abyss-policy", 0}});
  s.puff = g.node("puff", "gegl:gaussian-blur", {{"abyss-policy", 0}, {"clip-extent", false}});
  // The colour, cut to the mask's extent, takes the mask as its opacity.
  auto color = g.node("color", "gegl:color");
  s.color_crop = g.node("color-crop", "gegl:crop");
  s.paint = g.node("paint", "gegl:opacity");
  s.strength = g.node("strength", "gegl:opacity");
  // An opacity above 1 leaves alpha above 1; the integer format brings it back to 1, so the
  // overdrive only strengthens the soft edge.
  s.clamp = g.node("clamp", "gegl:convert-format");
  gegl_node_set(s.clamp, "format", babl_format("RGBA u16"), nullptr);
  s.move = g.node("move", "gegl:translate");
  s.soften = g.node("soften", "gegl:gaussian-blur", {{"abyss-policy", 0}, {"clip-extent", false}});
  s.knock = g.node("knock", "gegl:dst-out");

  g.chain({color, s.color_crop, s.paint, s.strength});
  g.aux(s.knock, g.input());
  g.redirect("colorcontour", color, "value");
  g.redirect("grow-shape", s.grow, "neighborhood");
  g.redirect("blurstroke", s.puff, "std-dev-x");
  g.redirect("blurstroke", s.puff, "std-dev-y");
  g.redirect("opacitycontour", s.strength, "value");
  g.redirect("x", s.move, "x");
  g.redirect("y", s.move, "y");
  g.redirect("radius", s.soften, "std-dev-x");
  g.redirect("radius", s.soften, "std-dev-y");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  sx::set(s.grow, {{"radius", static_cast<int>(std::lround(std::clamp(p.stroke, 0.0, 400.0)))}});

  // Stages at their neutral settings stay out of the chain.
  GeglNode* puff = p.blurstroke > 0 ? s.puff : nullptr;
  GeglNode* clamp = p.opacitycontour > 1 ? s.clamp : nullptr;
  GeglNode* soften = p.radius > 0 ? s.soften : nullptr;
  g.chain({g.input(), s.silhouette, s.grow, puff});
  GeglNode* mask = puff ? puff : s.grow;
  g.aux(s.color_crop, mask);
  g.aux(s.paint, mask);
  g.chain({s.strength, clamp, s.move, soften, s.knock, g.output()});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:contour",
             .title = N_("Contour"),
             .categories = "hidden",
             .reference_hash = "sx-contour-grown-ring",
             .description = N_("An outline around the layer's shapes, without the shapes themselves: grown, puffed "
                               "out, colored, moved and blurred, ready to be placed behind them. Chained contours "
                               "draw each ring around the previous one.")},
    .properties =
        {
            sx::real(&Props::stroke, "stroke", N_("Outline size"), 4.0)
                .blurb(N_("How far the outline reaches beyond the shapes"))
                .range(0.0, 200.0)
                .ui_range(0.0, 50.0)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance"),
            sx::real(&Props::opacitycontour, "opacitycontour", N_("Outline opacity"), 1.0)
                .blurb(N_("Opacity of the outline; above 1 makes its soft edge more solid"))
                .range(0.0, 5.0)
                .ui_range(0.0, 3.0)
                .steps(0.01, 0.1),
            sx::real(&Props::radius, "radius", N_("Blur"), 0.0)
                .blurb(N_("Blurs the whole outline, for a shadow or glow"))
                .range(0.0, 300.0)
                .ui_range(0.0, 40.0)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance"),
            sx::real(&Props::blurstroke, "blurstroke", N_("Puff out"), 0.0)
                .blurb(N_("Softens the grown outline before its opacity is applied, so that a strong opacity "
                          "puffs it out"))
                .range(0.0, 50.0)
                .ui_range(0.0, 6.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::color(&Props::colorcontour, "colorcontour", N_("Outline color"), "black")
                .blurb(N_("The color of the outline")),
            sx::real(&Props::x, "x", N_("Horizontal offset"), 0.0)
                .blurb(N_("Moves the outline to the right, or to the left when negative"))
                .range(-1000.0, 1000.0)
                .ui_range(-40.0, 40.0)
                .unit("pixel-distance")
                .axis("x"),
            sx::real(&Props::y, "y", N_("Vertical offset"), 0.0)
                .blurb(N_("Moves the outline down, or up when negative"))
                .range(-1000.0, 1000.0)
                .ui_range(-40.0, 40.0)
                .unit("pixel-distance")
                .axis("y"),
            sx::choice(&Props::grow_shape, "grow-shape", N_("Base shape"), grow_shape_type, GrowShape::Circle)
                .blurb(N_("The shape the outline grows in: square corners, round corners or cut corners")),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
