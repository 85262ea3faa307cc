// Orbs: round spots of one colour scattered over the layer's shapes, as bokeh or as chips.
//
// A seeded scatter of points is spread over the layer; every pixel then measures its distance
// to the nearest point, and the pixels within `size` of one form its orb, a disc, a square or a
// diamond after `neighborhood`, with an antialiased rim that `blur` widens by as many pixels
// either side, softening the orb without fading its core. `amount` is the share of the layer the
// orbs cover (overlaps aside), so changing the size keeps the coverage. The orbs are painted in
// `color` at `opacity` and kept inside the layer's alpha, on transparency: a caller lays them onto
// the layer with source-atop or any blend.
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

enum class Neighborhood : int { Square = 0, Circle = 1, Diamond = 2 };

const sx::EnumType neighborhood_type{"SxOrbsNeighborhood",
                                     {{0, "square", N_("Square")},
                                      {1, "circle", N_("Circle")},
                                      {2, "diamond", N_("Diamond")}}};

struct Props {
  GeglColor* color;
  double size;
  double amount;
  Neighborhood neighborhood;
  double blur;
  double opacity;
  sx::Seed seed;
};

struct State {
  GeglNode *scatter, *distance, *disc, *confine, *none;
};

// Distance-transform metrics in the order of the neighbourhoods.
const char* metric_of(Neighborhood n) {
  switch (n) {
    case Neighborhood::Square: return "chebyshev";
    case Neighborhood::Diamond: return "manhattan";
    case Neighborhood::Circle:
    default: return "euclidean";
  }
}

// The area one orb of radius r covers in the given shape.
double orb_area(Neighborhood n, double r) {
  const double reach = r + 0.5;
  switch (n) {
    case Neighborhood::Square: return 4 * reach * reach;
    case Neighborhood::Diamond: return 2 * reach * reach;
    case Neighborhood::Circle:
    default: return G_PI * reach * reach;
  }
}

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  // White cut to the layer, with a share of its pixels turned to random colours: those are the
  // orbs' centres, the only pixels below white.
  auto white = g.node("white", "gegl:color", {{"value", "white"}});
  auto white_crop = g.node("white-crop", "gegl:crop");
  g.aux(white_crop, g.input());
  s.scatter = g.node("scatter", "gegl:noise-hurl");
  auto grey = g.node("grey", "gegl:gray");
  // Outside the layer there are no centres.
  s.distance = g.node("distance", "gegl:distance-transform",
                      {{"normalize", false}, {"threshold-lo", 0.9999}, {"edge-handling", "above"}});
  // Distances within the radius become the orb, with a rim ramping down across it.
  s.disc = g.node("disc", "gegl:levels");
  auto disc_clip = g.node("disc-clip", "gegl:rgb-clip");

  auto ink = g.node("ink", "gegl:color");
  auto ink_crop = g.node("ink-crop", "gegl:crop");
  g.aux(ink_crop, g.input());
  auto paint = g.node("paint", "gegl:opacity");
  g.aux(paint, disc_clip);
  auto strength = g.node("strength", "gegl:opacity");
  s.confine = g.node("confine", "gegl:dst-in");
  g.aux(s.confine, g.input());
  // No orbs at all: the layer made fully transparent.
  s.none = g.node("none", "gegl:opacity", {{"value", 0.0}});

  g.chain({white, white_crop, s.scatter, grey, s.distance, s.disc, disc_clip});
  g.chain({ink, ink_crop, paint, strength, s.confine});
  g.redirect("color", ink, "value");
  g.redirect("seed", s.scatter, "seed");
  g.redirect("opacity", strength, "value");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  const double size = std::clamp(p.size, 0.0, 500.0);
  sx::set(s.distance, {{"metric", metric_of(p.neighborhood)}});
  // Alpha 1 within size - 0.5 - blur of a centre, 0 beyond size + 0.5 + blur, one half at size.
  const double soft = 0.5 + std::clamp(p.blur, 0.0, 500.0);
  sx::set(s.disc, {{"in-low", size + soft}, {"in-high", size - soft}});
  // Scattering centres at random with density d leaves a share exp(-d·area) of the layer
  // uncovered, so the density that covers `amount` of it is -ln(1 - amount) / area.
  const double amount = std::clamp(p.amount, 0.0, 0.999);
  const double density = -std::log1p(-amount) / orb_area(p.neighborhood, size);
  sx::set(s.scatter, {{"pct-random", std::clamp(100 * density, 0.0, 100.0)}});

  if (amount <= 0) {
    g.chain({g.input(), s.none, g.output()});
    return;
  }
  g.chain({s.confine, g.output()});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:orbs",
             .title = N_("Orbs"),
             .categories = "hidden",
             .reference_hash = "sx-orbs-scattered-discs",
             .description = N_("Scatters soft round spots of one color over text and shapes, like bokeh or "
                               "chocolate chips, on transparency and inside the shapes.")},
    .properties =
        {
            sx::color(&Props::color, "color", N_("Color"), "#ffffff").blurb(N_("The color of the orbs")),
            sx::real(&Props::size, "size", N_("Size"), 4.0)
                .blurb(N_("Radius of each orb"))
                .range(0.0, 200.0)
                .ui_range(0.0, 30.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::amount, "amount", N_("Amount"), 0.1)
                .blurb(N_("Share of the shapes the orbs cover"))
                .range(0.0, 1.0)
                .steps(0.01, 0.05),
            sx::choice(&Props::neighborhood, "neighborhood", N_("Shape"), neighborhood_type, Neighborhood::Circle)
                .blurb(N_("Round, square or diamond orbs")),
            sx::real(&Props::blur, "blur", N_("Blur"), 1.5)
                .blurb(N_("Softens the orbs' edges over this many pixels either side"))
                .range(0.0, 50.0)
                .ui_range(0.0, 10.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::opacity, "opacity", N_("Opacity"), 1.0)
                .blurb(N_("Opacity of the orbs"))
                .range(0.0, 1.0)
                .steps(0.01, 0.1),
            sx::seed(&Props::seed, "seed", N_("Random seed")).blurb(N_("Where the orbs fall")),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
