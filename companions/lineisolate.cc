// Lineisolate: sets the layer's edge lines apart from everything else in it.
//
// The edges are found on the layer's brightness and alpha together (its colours lifted into the
// upper half of the range and laid on black, so that dark shapes on transparency still have an
// outline): the edge detector's response, strengthened by `edgeamount`, is a line wherever it
// reaches `threshold`. Everything that is not a line is painted over in the flat colour `value`,
// fading in over `gaus` pixels from the nearest line, and the lines themselves are left clear.
// The result stays inside the layer's alpha. Erasing or keying `value` afterwards leaves the
// lines standing out of a see-through body; blurring, blowing or bevelling it draws them.
#include "frame/frame.h"

#include <algorithm>

namespace {

struct Props {
  GeglColor* value;
  double edgeamount;
  double threshold;
  double gaus;
};

struct State {
  GeglNode *distance, *fade;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  auto lift = g.node("lift", "gegl:levels", {{"out-low", 0.5}});
  auto grey = g.node("grey", "gegl:gray");
  auto black = g.node("black", "gegl:color", {{"value", "black"}});
  auto flatten = g.node("flatten", "gegl:dst-over");
  g.aux(flatten, black);
  auto flat_crop = g.node("flat-crop", "gegl:crop");
  g.aux(flat_crop, g.input());
  auto edge = g.node("edge", "gegl:edge", {{"border-behavior", "clamp"}});
  // The edge detector measures in perceptual RGB; its response is taken as it stands there, so
  // that the threshold reads on the scale of the steps it found.
  auto as_found = g.node("as-found", "gegl:cast-format");
  gegl_node_set(as_found, "input-format", babl_format("R'G'B'A float"), "output-format", babl_format("RGBA float"),
                nullptr);
  // Turned over, the lines are the dark pixels the distance transform measures from.
  auto turn = g.node("turn", "gegl:invert-linear");
  s.distance = g.node("distance", "gegl:distance-transform", {{"normalize", false}, {"edge-handling", "above"}});
  s.fade = g.node("fade", "gegl:levels");
  auto fade_clip = g.node("fade-clip", "gegl:rgb-clip");

  auto sheet = g.node("sheet", "gegl:color");
  auto sheet_crop = g.node("sheet-crop", "gegl:crop");
  g.aux(sheet_crop, g.input());
  auto cut = g.node("cut", "gegl:opacity");
  g.aux(cut, fade_clip);
  auto confine = g.node("confine", "gegl:dst-in");
  g.aux(confine, g.input());

  g.chain({g.input(), lift, grey, flatten, flat_crop, edge, as_found, turn, s.distance, s.fade, fade_clip});
  g.chain({sheet, sheet_crop, cut, confine, g.output()});
  g.redirect("value", sheet, "value");
  g.redirect("edgeamount", edge, "amount");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  // A line is an edge response of at least `threshold`: below 1 - threshold once turned over.
  sx::set(s.distance, {{"threshold-lo", std::clamp(1.0 - p.threshold, 1e-4, 1.0)}});
  sx::set(s.fade, {{"in-high", std::clamp(p.gaus, 0.5, 1000.0)}});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:lineisolate",
             .title = N_("Line Isolate"),
             .categories = "hidden",
             .reference_hash = "sx-lineisolate-edge-lines",
             .description = N_("Sets the edge lines of text and shapes apart: everything but the lines is painted in "
                               "one color and the lines are left clear, so that erasing the color leaves the lines "
                               "standing.")},
    .properties =
        {
            sx::color(&Props::value, "value", N_("Fill color"), "#ffffff")
                .blurb(N_("The color everything but the edge lines is painted in")),
            sx::real(&Props::edgeamount, "edgeamount", N_("Edge strength"), 2.0)
                .blurb(N_("Strengthens the edge detector's response, so that fainter edges become lines"))
                .range(1.0, 10.0)
                .steps(0.1, 1.0),
            sx::real(&Props::threshold, "threshold", N_("Line threshold"), 0.3)
                .blurb(N_("How strong an edge must be to count as a line"))
                .range(0.0, 1.0)
                .steps(0.01, 0.1)
                .digits(3),
            sx::real(&Props::gaus, "gaus", N_("Line width"), 2.0)
                .blurb(N_("Distance from the lines over which the fill color fades in"))
                .range(0.0, 200.0)
                .ui_range(0.0, 40.0)
                .gamma(1.5)
                .unit("pixel-distance"),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
