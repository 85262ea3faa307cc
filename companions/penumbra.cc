// Penumbra: a long shadow cast in the layer's own colours, with the layer on top of it.
//
// The layer is copied, its lightness shifted by `lightness`, and the copy is smeared `length`
// pixels along `angle` (0 points right, angles turn clockwise): each of six stages lays the
// picture so far behind itself once more, moved twice as far as the stage before, so 64 copies
// reach from the layer to the shadow's far end. Sixty-four copies of sub-pixel steps leave no
// gaps, and six stages cost what six composites do, whatever the length. The untouched layer is
// laid on top, so the output holds the shadow together with the layer's own silhouette: a caller
// can use it as the aux of a dst-atop without losing its text.
#include "frame/frame.h"

#include <cmath>

namespace {

constexpr int kStages = 6;
constexpr double kCopies = (1 << kStages) - 1;  // the steps from the nearest copy to the farthest

struct Props {
  double angle;
  double length;
  double lightness;
};

struct State {
  GeglNode *top, *side;
  GeglNode* behind[kStages];
  GeglNode* move[kStages];
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  s.top = g.node("top", "gegl:dst-over");
  s.side = g.node("side", "gegl:hue-chroma");
  const char* const behind[kStages] = {"behind-1", "behind-2", "behind-3", "behind-4", "behind-5", "behind-6"};
  const char* const move[kStages] = {"move-1", "move-2", "move-3", "move-4", "move-5", "move-6"};
  for (int k = 0; k < kStages; ++k) {
    s.behind[k] = g.node(behind[k], "gegl:dst-over");
    s.move[k] = g.node(move[k], "gegl:translate");
    g.aux(s.behind[k], s.move[k]);
  }
  g.redirect("lightness", s.side, "lightness");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  if (!(p.length > 0)) {
    g.chain({g.input(), g.output()});
    return;
  }
  const double step = p.length / kCopies;
  const double dx = std::cos(p.angle * G_PI / 180.0) * step;
  const double dy = std::sin(p.angle * G_PI / 180.0) * step;
  GeglNode* previous = s.side;
  g.chain({g.input(), s.side});
  for (int k = 0; k < kStages; ++k) {
    const double reach = static_cast<double>(1 << k);
    sx::set(s.move[k], {{"x", dx * reach}, {"y", dy * reach}});
    g.chain({previous, s.behind[k]});
    g.chain({previous, s.move[k]});
    previous = s.behind[k];
  }
  g.chain({g.input(), s.top, g.output()});
  g.aux(s.top, previous);
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:penumbra",
             .title = N_("Penumbra"),
             .categories = "hidden",
             .reference_hash = "sx-penumbra-long-shadow",
             .description = N_("A long shadow cast in the layer's own colours, lighter or darker, with the layer on "
                               "top of it: an extrusion under text.")},
    .properties =
        {
            sx::real(&Props::angle, "angle", N_("Angle"), 45.0)
                .blurb(N_("Direction of the shadow: 0 points right, larger angles turn clockwise"))
                .range(-180.0, 180.0)
                .unit("degree")
                .meta("direction", "cw"),
            sx::real(&Props::length, "length", N_("Length"), 20.0)
                .blurb(N_("How far the shadow reaches from the layer, in pixels"))
                .range(0.0, 500.0)
                .ui_range(0.0, 100.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::lightness, "lightness", N_("Lightness"), 0.0)
                .blurb(N_("Makes the shadow darker (below 0) or lighter (above 0) than the layer's colours"))
                .range(-100.0, 100.0)
                .ui_range(-50.0, 50.0),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
