// Shadow: a drop shadow with the opacity range of GEGL 0.4.42's gegl:dropshadow (up to 2).
//
// The filters were designed on that shadow, and many of them push it past 1 to thicken glows
// and outlines. Later GEGL releases stop its opacity at 1; on those the frame creates this
// stage in place of every gegl:dropshadow, by code and in graph strings. It takes the same
// property names, values and defaults and draws the same shadow: the layer's silhouette, grown
// by `grow-radius` (whole pixels; a negative value grows nothing, as there), painted in `color`,
// blurred by `radius`, scaled by `opacity`, offset by `x`, `y` and laid behind the layer.
#include "frame/frame.h"

namespace {

// Our grow stage draws the median's grown alpha bit for bit, over the same extent, in a fraction
// of the time; without its module the median does the growing.
bool has_grow_stage() { return gegl_has_operation("sx:grow"); }

enum class GrowShape : int { Square = 0, Circle, Diamond };

const sx::EnumType grow_shape_type{"SxShadowGrowShape",
                                   {{0, "square", N_("Square")},
                                    {1, "circle", N_("Circle")},
                                    {2, "diamond", N_("Diamond")}}};

struct Props {
  double x;
  double y;
  double radius;
  GrowShape grow_shape;
  double grow_radius;
  GeglColor* color;
  double opacity;
};

struct State {
  GeglNode *behind, *grow, *paint, *blur, *fade, *shift;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  s.behind = g.node("behind", "gegl:dst-over");
  // Only the grown alpha counts: the paint keeps the ink inside it.
  s.grow = has_grow_stage() ? g.node("grow", "sx:grow", {{"alpha", true}})
                            : g.node("grow", "gegl:median-blur",
                                     {{"percentile", 100.0}, {"alpha-percentile", 100.0}, {"abyss-policy", 0}});
  s.paint = g.node("paint", "gegl:src-in");
  GeglNode* ink = g.node("ink", "gegl:color");
  s.blur = g.node("blur", "gegl:gaussian-blur", {{"clip-extent", false}});
  s.fade = g.node("fade", "gegl:opacity");
  s.shift = g.node("shift", "gegl:translate");

  g.chain({g.input(), s.behind, g.output()});
  g.aux(s.behind, s.shift);
  g.aux(s.paint, ink);

  g.redirect("x", s.shift, "x");
  g.redirect("y", s.shift, "y");
  g.redirect("radius", s.blur, "std-dev-x");
  g.redirect("radius", s.blur, "std-dev-y");
  g.redirect("grow-shape", s.grow, "neighborhood");
  // A negative radius grows nothing (the update leaves the stage out); held at 0 on the way, as
  // our grow stage takes no negative radius.
  g.redirect("grow-radius", s.grow, "radius", 0, 100);
  g.redirect("color", ink, "value");
  g.redirect("opacity", s.fade, "value");
}

void update(sx::Context<Props, State>& g) {
  const auto& s = g.state;
  GeglNode* grow = g.props.grow_radius >= 1 ? s.grow : nullptr;
  g.chain({g.input(), grow, s.paint, s.blur, s.fade, s.shift});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:shadow",
             .title = N_("Shadow"),
             .categories = "hidden",
             .reference_hash = "sx-shadow-opacity-to-two",
             .description = N_("A drop shadow whose opacity goes up to 2, for thick glows and outlines.")},
    .properties =
        {
            sx::real(&Props::x, "x", N_("X"), 20.0)
                .blurb(N_("Horizontal shadow offset"))
                .ui_range(-40, 40)
                .steps(1, 10)
                .unit("pixel-distance")
                .axis("x"),
            sx::real(&Props::y, "y", N_("Y"), 20.0)
                .blurb(N_("Vertical shadow offset"))
                .ui_range(-40, 40)
                .steps(1, 10)
                .unit("pixel-distance")
                .axis("y"),
            sx::real(&Props::radius, "radius", N_("Blur radius"), 10.0)
                .blurb(N_("How far the shadow's edge is softened"))
                .range(0, G_MAXDOUBLE)
                .ui_range(0, 300)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance"),
            sx::choice(&Props::grow_shape, "grow-shape", N_("Grow shape"), grow_shape_type, GrowShape::Circle)
                .blurb(N_("The shape to expand the shadow in")),
            sx::real(&Props::grow_radius, "grow-radius", N_("Grow radius"), 0.0)
                .blurb(N_("The distance to expand the shadow before blurring"))
                .range(-100, 100)
                .ui_range(-50, 50)
                .digits(0)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance"),
            sx::color(&Props::color, "color", N_("Color"), "black").blurb(N_("The shadow's color")),
            sx::real(&Props::opacity, "opacity", N_("Opacity"), 0.5)
                .blurb(N_("Strength of the shadow; above 1 its soft edge thickens"))
                .range(0, 2).ui_range(0, 2).steps(0.01, 0.1),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
