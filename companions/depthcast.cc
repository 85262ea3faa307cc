// Depthcast: extrudes the layer's shapes into solid 3D depth behind them.
//
// Every pixel of the layer is drawn out along the line through it from a vanishing point at
// (`center-x`, `center-y`), given as fractions of the layer's width and height and so allowed far
// outside it. The extrusion is `factor` × `depth` of each pixel's distance to that point long:
// `factor` is the depth of one step, `depth` the number of steps; a positive length draws the
// shapes away from the point, a negative one towards it. The extrusion keeps the colours of the
// shapes it was drawn from, made solid, and is darkened by `exposure` stops so that its sides read
// as faces turned from the light. With `behindextrusion` the layer itself is laid on top; without
// it the extrusion comes alone, for a caller to place.
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

// The extrusion is drawn at half resolution: its sides are smooth, and a zoom blur costs with
// the number of pixels times the length of the streak, both halved there.
constexpr double kReduce = 0.5;

struct Props {
  sx::Flag behindextrusion;
  double center_x;
  double center_y;
  double factor;
  int depth;
  double exposure;
};

struct State {
  GeglNode *zoom, *behind, *shrink, *grow, *solid, *clamp, *shade;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  s.shrink = g.node("shrink", "gegl:scale-ratio", {{"x", kReduce}, {"y", kReduce}, {"sampler", "nearest"}});
  // The zoom blur reads its centre relative to its input's extent, which shrinking leaves the
  // same relative to the layer.
  s.zoom = g.node("zoom", "gegl:motion-blur-zoom");
  s.grow = g.node("grow", "gegl:scale-ratio", {{"x", 1.0 / kReduce}, {"y", 1.0 / kReduce}, {"sampler", "linear"}});
  // A streak is as opaque as the share of it that crosses the shapes; the extrusion is solid
  // wherever any of it does. The integer format brings the overdriven alpha back to 1.
  s.solid = g.node("solid", "gegl:opacity", {{"value", 10.0}});
  s.clamp = g.node("clamp", "gegl:convert-format");
  gegl_node_set(s.clamp, "format", babl_format("RGBA u16"), nullptr);
  s.shade = g.node("shade", "gegl:exposure");
  s.behind = g.node("behind", "gegl:dst-over");

  g.chain({g.input(), s.shrink, s.zoom, s.solid, s.clamp, s.grow, s.shade});
  g.aux(s.behind, s.shade);
  g.redirect("center-x", s.zoom, "center-x");
  g.redirect("center-y", s.zoom, "center-y");
  g.redirect("exposure", s.shade, "exposure");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  // Longer streaks cost more and reach nothing a layer can show.
  const double length = std::clamp(p.factor * std::clamp(p.depth, 0, 100), -1.0, 1.0);
  sx::set(s.zoom, {{"factor", length}});
  if (p.behindextrusion)
    g.chain({g.input(), s.behind, g.output()});
  else
    g.chain({s.shade, g.output()});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:depthcast",
             .title = N_("Depthcast"),
             .categories = "hidden",
             .reference_hash = "sx-depthcast-perspective-extrusion",
             .description = N_("Extrudes text and shapes into solid 3D depth, drawn towards or away from a vanishing "
                               "point, in their own colors darkened, behind the layer.")},
    .properties =
        {
            sx::boolean(&Props::behindextrusion, "behindextrusion", N_("Extrusion behind the layer"), true)
                .blurb(N_("Lays the layer over its extrusion; off gives the extrusion alone")),
            sx::real(&Props::center_x, "center-x", N_("Vanishing point X"), 0.25)
                .blurb(N_("Horizontal position of the vanishing point, as a fraction of the layer's width"))
                .range(-10.0, 10.0)
                .ui_range(-3.0, 4.0)
                .steps(0.01, 0.1)
                .digits(3),
            sx::real(&Props::center_y, "center-y", N_("Vanishing point Y"), -2.0)
                .blurb(N_("Vertical position of the vanishing point, as a fraction of the layer's height; "
                          "negative values put it above the layer"))
                .range(-10.0, 10.0)
                .ui_range(-4.0, 4.0)
                .steps(0.01, 0.1)
                .digits(3),
            sx::real(&Props::factor, "factor", N_("Step depth"), 0.015)
                .blurb(N_("Length of one step of the extrusion, as a fraction of the distance to the vanishing "
                          "point; negative values extrude towards it"))
                .range(-1.0, 1.0)
                .ui_range(-0.05, 0.05)
                .steps(0.001, 0.005)
                .digits(3),
            sx::integer(&Props::depth, "depth", N_("Depth"), 4)
                .blurb(N_("Number of steps the extrusion reaches back"))
                .range(0, 100)
                .ui_range(0, 12),
            sx::real(&Props::exposure, "exposure", N_("Side shading"), -1.0)
                .blurb(N_("Brightness of the extrusion's sides in stops; negative values darken them"))
                .range(-10.0, 10.0)
                .ui_range(-4.0, 2.0)
                .steps(0.01, 0.1),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
