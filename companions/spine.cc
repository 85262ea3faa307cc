// Spine: a skeleton texture around the layer's shapes, a web of thin bony lines like the veins
// of a skeleton leaf.
//
// The web is drawn from seeded cells of random grey: wherever two cells meet there is a line.
// `xstretch` and `ystretch` stretch the cells (and so the web) horizontally and vertically;
// `internalcubism` splinters the lines, scattering their pixels up to that far (0 keeps them
// clean). The lines are painted in `color` and the web covers the shapes and a soft halo of
// `reach` pixels around them, on transparency: laid behind the text, it shows around it and
// through its thin or see-through parts.
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

// The width of one cell of the web before stretching, in pixels.
constexpr double kCell = 28.0;
// The web is drawn at half the layer's resolution and enlarged at the end: cell noise and every
// stage up to the enlargement cost a quarter there, and the lines come out two pixels wide.
constexpr double kReduce = 0.5;

struct Props {
  GeglColor* color;
  double xstretch;
  double ystretch;
  double internalcubism;
  double reach;
  sx::Seed seed;
};

struct State {
  GeglNode *cells, *stretch, *cells_crop, *splinter, *borders, *halo;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  auto shrunk = g.node("shrunk", "gegl:scale-ratio", {{"x", kReduce}, {"y", kReduce}, {"sampler", "nearest"}});
  // GEGL's cell noise has about one cell per 16/scale pixels.
  s.cells = g.node("cells", "gegl:cell-noise", {{"palettize", true}});
  s.stretch = g.node("stretch", "gegl:scale-ratio", {{"sampler", "nearest"}});
  s.cells_crop = g.node("cells-crop", "gegl:crop");
  g.aux(s.cells_crop, shrunk);
  // Scattering the cells' pixels frays the borders between them.
  s.splinter = g.node("splinter", "gegl:noise-spread");
  // Neighbouring cells differ in grey; any step between them is a line.
  s.borders = g.node("borders", "gegl:edge", {{"algorithm", "roberts"}, {"border-behavior", "clamp"}});
  auto borders_grey = g.node("borders-grey", "gegl:gray");
  auto lines = g.node("lines", "gegl:levels", {{"in-low", 0.01}, {"in-high", 0.06}});
  auto lines_clip = g.node("lines-clip", "gegl:rgb-clip");

  // The halo: the layer's alpha spread out and lifted, so that the web covers the shapes fully
  // and fades out around them.
  auto silhouette = g.node("silhouette", "gegl:component-extract", {{"component", "alpha"}});
  s.halo = g.node("halo", "gegl:gaussian-blur", {{"abyss-policy", 0}, {"clip-extent", false}});
  auto halo_lift = g.node("halo-lift", "gegl:levels", {{"in-low", 0.02}, {"in-high", 0.15}});
  auto halo_clip = g.node("halo-clip", "gegl:rgb-clip");
  auto around = g.node("around", "gegl:multiply");
  g.aux(around, halo_clip);
  auto enlarge = g.node("enlarge", "gegl:scale-ratio", {{"x", 1 / kReduce}, {"y", 1 / kReduce}, {"sampler", "linear"}});

  auto ink = g.node("ink", "gegl:color");
  auto ink_crop = g.node("ink-crop", "gegl:crop");
  g.aux(ink_crop, g.input());
  auto web = g.node("web", "gegl:opacity");
  g.aux(web, enlarge);

  g.chain({g.input(), shrunk, silhouette, s.halo, halo_lift, halo_clip});
  g.chain({s.borders, borders_grey, lines, lines_clip, around, enlarge});
  g.chain({ink, ink_crop, web, g.output()});
  g.redirect("color", ink, "value");
  g.redirect("seed", s.cells, "seed");
  g.redirect("seed", s.splinter, "seed");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  // The cells are drawn at the smaller of the two stretches and enlarged along the other axis:
  // a transform that enlarges reads less of the cell noise than one that shrinks.
  const double xs = std::clamp(p.xstretch, 0.1, 20.0), ys = std::clamp(p.ystretch, 0.1, 20.0);
  const double base = std::min(xs, ys);
  sx::set(s.cells, {{"scale", std::min(16.0 / (kCell * base * kReduce), 20.0)}});
  sx::set(s.stretch, {{"x", xs / base}, {"y", ys / base}});
  const int spread = static_cast<int>(std::lround(std::clamp(p.internalcubism * kReduce, 0.0, 50.0)));
  sx::set(s.splinter, {{"amount-x", spread}, {"amount-y", spread}});
  const double reach = std::clamp(p.reach, 0.0, 200.0) * kReduce;
  sx::set(s.halo, {{"std-dev-x", reach}, {"std-dev-y", reach}});
  g.chain({s.cells, xs != ys ? s.stretch : nullptr, s.cells_crop, spread > 0 ? s.splinter : nullptr, s.borders});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:spine",
             .title = N_("Spine"),
             .categories = "hidden",
             .reference_hash = "sx-spine-skeleton-web",
             .description = N_("A skeleton texture: a seeded web of thin bony lines over text and shapes and a halo "
                               "around them, to be laid behind the text.")},
    .properties =
        {
            sx::color(&Props::color, "color", N_("Color"), "#ffffff").blurb(N_("The color of the web's lines")),
            sx::real(&Props::xstretch, "xstretch", N_("Horizontal stretch"), 1.0)
                .blurb(N_("Stretches the web's cells horizontally; below 1 they get narrower"))
                .range(0.1, 20.0)
                .ui_range(0.2, 4.0)
                .steps(0.01, 0.1),
            sx::real(&Props::ystretch, "ystretch", N_("Vertical stretch"), 1.0)
                .blurb(N_("Stretches the web's cells vertically; below 1 they get flatter"))
                .range(0.1, 20.0)
                .ui_range(0.2, 4.0)
                .steps(0.01, 0.1),
            sx::real(&Props::internalcubism, "internalcubism", N_("Splinters"), 0.0)
                .blurb(N_("Splinters the lines, scattering their pixels up to this far; 0 keeps them clean"))
                .range(0.0, 50.0)
                .ui_range(0.0, 8.0)
                .steps(0.1, 1.0),
            sx::real(&Props::reach, "reach", N_("Reach"), 12.0)
                .blurb(N_("How far the web reaches around the shapes: fully for about this distance, fading out "
                          "by twice it"))
                .range(0.0, 200.0)
                .ui_range(0.0, 60.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::seed(&Props::seed, "seed", N_("Random seed")).blurb(N_("The layout of the web")),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
