// Densify: thickens a layer's alpha without turning its transparent areas opaque.
//
// The layer's silhouette is painted white over black, lifted by a levels step whose input low
// point is `alphadegree`, and its white is made transparent again. That mask is laid onto the
// unchanged layer with the split blend mode, which strengthens the partial alpha of the edges.
#include "frame/frame.h"

namespace {

struct Props {
  double alphadegree;
};

void attach(sx::Context<Props>& g) {
  auto lift = g.node("lift", "gegl:levels");
  auto backdrop = g.node("backdrop", "gegl:dst-over");
  auto split = g.node("split", "gimp:layer-mode", {{"layer-mode", 60}, {"composite-mode", 0}});
  auto cut = g.node("cut", "gegl:color-to-alpha", {{"transparency-threshold", 0.1}});
  auto black = g.node("black", "gegl:color", {{"value", "#000000"}});
  auto whiten = g.node("whiten", "gegl:color-overlay", {{"value", "#ffffff"}});

  g.chain({g.input(), split, g.output()});
  g.aux(split, cut);
  g.chain({g.input(), whiten, backdrop, lift, cut});
  g.aux(backdrop, black);
  g.redirect("alphadegree", lift, "in-low");
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:densify",
             .title = N_("Densify 2"),
             .categories = "plugins",
             .reference_hash = "sx-densify-2-alpha-split",
             .description = N_("A better version of Gimp's threshold alpha filter to increase alpha channel "
                               "intensity without killing transparency.")},
    .properties = {sx::real(&Props::alphadegree, "alphadegree", N_("Value"), 0.4)
                       .blurb(N_("Increase the Alpha channel intensity"))
                       .range(0.0, 0.95)
                       .ui_range(0.0, 0.95)
                       .steps(0.01, 0.01)},
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
