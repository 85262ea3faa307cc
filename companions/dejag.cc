// Dejag: smooths the jagged edges of a layer's shapes without growing them.
//
// A median (radius `value`) rounds off the stair steps and lone pixels of an edge; its alpha
// percentile `alpha-percentile2` decides where the new edge lies (50 keeps it in place, more
// fills the notches, less trims the corners). A small gaussian (`gaus`) then antialiases it.
#include "frame/frame.h"

namespace {

struct Props {
  double gaus;
  int value;
  double alpha_percentile2;
};

struct State {
  GeglNode *median, *soften;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  // The median also passes the colours on; at its default precision it would round them to
  // eight bits.
  s.median = g.node("median", "gegl:median-blur", {{"abyss-policy", 0}, {"high-precision", true}});
  s.soften = g.node("soften", "gegl:gaussian-blur", {{"abyss-policy", 0}, {"clip-extent", false}});
  g.redirect("value", s.median, "radius");
  g.redirect("alpha-percentile2", s.median, "alpha-percentile");
  g.redirect("gaus", s.soften, "std-dev-x");
  g.redirect("gaus", s.soften, "std-dev-y");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  GeglNode* median = p.value != 0 ? s.median : nullptr;
  GeglNode* soften = p.gaus > 0 ? s.soften : nullptr;
  g.chain({g.input(), median, soften, g.output()});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:dejag",
             .title = N_("Dejag"),
             .categories = "hidden",
             .reference_hash = "sx-dejag-edge-smoothing",
             .description = N_("Smooths rough and jagged edges of text and shapes, keeping them where they are.")},
    .properties =
        {
            sx::real(&Props::gaus, "gaus", N_("Softening"), 0.7)
                .blurb(N_("Antialiases the smoothed edge with a small blur"))
                .range(0.0, 20.0)
                .ui_range(0.0, 4.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::integer(&Props::value, "value", N_("Smoothing radius"), 1)
                .blurb(N_("Radius of the median that rounds off stair steps; 0 skips it"))
                .range(0, 30)
                .ui_range(0, 8)
                .unit("pixel-distance"),
            sx::real(&Props::alpha_percentile2, "alpha-percentile2", N_("Edge position"), 50.0)
                .blurb(N_("Neighborhood alpha percentile: 50 keeps the edge in place, more fills notches, less "
                          "trims corners"))
                .range(0.0, 100.0),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
