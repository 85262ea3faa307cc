// Ridge: the shading picture of a bevel, for a caller to blend onto its text.
//
// The layer's alpha is first hardened at `th`. A normal bevel blurs the layer by `radius1` into
// a rounded height map; a crispcut bevel measures every pixel's distance to the edge with the
// chosen `metric` and ramps it up over `radius1` pixels into a sharp chamfer with a flat top.
// `radius2` rounds the height map further, the emboss lights it from `azimuth` at the elevation
// `bevel1` with the depth `bevel2`, and `smooth` softens the shading. The picture is grey and
// keeps the layer's own alpha. A flat top is lit as brightly as the elevation allows: at 90
// degrees it is white, so multiplying leaves the text's face untouched.
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

// Height gained per pixel of a crispcut slope (a normal bevel's steepest slope is about the
// same), in the units GEGL's emboss reads.
constexpr double kSlope = 0.012;

// Our own shading stage draws what GEGL's emboss draws, on every thread GEGL has; without its
// module, GEGL's emboss (one thread on GEGL 0.4.42) takes the same settings.
const char* shade_or_emboss() { return gegl_has_operation("sx:shade") ? "sx:shade" : "gegl:emboss"; }

enum class Type : int { Normal = 0, Crispcut = 1 };
enum class Metric : int { Euclidean = 0, Manhattan = 1, Chebyshev = 2 };

const sx::EnumType type_type{"SxRidgeType",
                             {{0, "normal", N_("Normal bevel")}, {1, "crispcut", N_("Crispcut (sharp) bevel")}}};
const sx::EnumType metric_type{"SxRidgeMetric",
                               {{0, "euclidean", N_("Euclidean")},
                                {1, "manhattan", N_("Manhattan")},
                                {2, "chebyshev", N_("Chebyshev")}}};

struct Props {
  Type type;
  double bevel1;
  int bevel2;
  double radius1;
  double radius2;
  double smooth;
  double slideupblack;
  double th;
  double azimuth;
  Metric metric;
};

struct State {
  GeglNode *harden, *lift, *flatten, *round;          // normal
  GeglNode *mask, *distance, *chamfer, *cap, *steps;  // crispcut
  GeglNode *second, *emboss, *smooth, *confine;       // both
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  s.harden = g.node("harden", "gimp:threshold-alpha");

  // Normal: the emboss reads the layer's premultiplied colour as height, so that the bevel
  // also shows the detail of what the layer holds; the black point is lifted so that dark text
  // still stands up.
  s.lift = g.node("lift", "gegl:levels");
  s.flatten = g.node("flatten", "gegl:dst-over");
  auto backing = g.node("backing", "gegl:color", {{"value", "black"}});
  auto backing_crop = g.node("backing-crop", "gegl:crop");
  g.chain({backing, backing_crop});
  g.aux(backing_crop, g.input());
  g.aux(s.flatten, backing_crop);
  s.round = g.node("round", "gegl:gaussian-blur", {{"abyss-policy", "clamp"}});

  // Crispcut: distance to the edge, ramped over radius1 pixels and capped into a plateau.
  s.mask = g.node("mask", "gegl:component-extract", {{"component", "alpha"}});
  s.distance = g.node("distance", "gegl:distance-transform", {{"normalize", false}, {"threshold-lo", 0.5}});
  s.chamfer = g.node("chamfer", "gegl:levels");
  s.cap = g.node("cap", "gegl:rgb-clip");
  // The distance map climbs in whole-pixel steps along diagonals; a one-pixel blur hides the
  // steps without rounding the ridge.
  s.steps = g.node("steps", "gegl:gaussian-blur", {{"abyss-policy", "clamp"}, {"std-dev-x", 1.0}, {"std-dev-y", 1.0}});

  s.second = g.node("second", "gegl:gaussian-blur", {{"abyss-policy", "clamp"}});
  s.emboss = g.node("emboss", shade_or_emboss());
  s.smooth = g.node("smooth", "gegl:gaussian-blur", {{"abyss-policy", "clamp"}});
  // The height map and so the shading are opaque over the whole layer (the blurs repeat its
  // border instead of fading it); the layer's alpha cuts the shading back to the text.
  s.confine = g.node("confine", "gegl:dst-in");
  g.aux(s.confine, g.input());

  g.redirect("metric", s.distance, "metric");
  g.redirect("radius1", s.round, "std-dev-x");
  g.redirect("radius1", s.round, "std-dev-y");
  g.redirect("radius2", s.second, "std-dev-x");
  g.redirect("radius2", s.second, "std-dev-y");
  g.redirect("smooth", s.smooth, "std-dev-x");
  g.redirect("smooth", s.smooth, "std-dev-y");
  g.redirect("bevel1", s.emboss, "elevation");
  g.redirect("bevel2", s.emboss, "depth");
  g.redirect("azimuth", s.emboss, "azimuth");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  // The threshold may come from a caller's property without a range.
  sx::set(s.harden, {{"value", std::clamp(p.th, 0.0, 1.0)}});
  // GEGL's emboss reads heights as if 1 were a cliff: a full-strength height map saturates
  // into black and white at any depth. Both height maps are scaled so that their steepest slope
  // is about the same whatever the radius, which leaves the look of the slopes to `bevel2`.
  const double radius = std::clamp(p.radius1, 0.5, 1000.0);
  const double height = kSlope * radius;
  sx::set(s.chamfer, {{"in-high", radius}, {"out-high", height}});
  sx::set(s.cap, {{"high-limit", height}});
  // Black raises the normal bevel half as high as white; `slideupblack` evens that out.
  const double top = 3.0 * height;
  sx::set(s.lift, {{"out-low", top * (0.5 + 0.5 * std::clamp(p.slideupblack, 0.0, 1.0))}, {"out-high", top}});

  GeglNode* second = p.radius2 > 0 ? s.second : nullptr;
  GeglNode* smooth = p.smooth > 0 ? s.smooth : nullptr;
  if (p.type == Type::Crispcut)
    g.chain({g.input(), s.harden, s.mask, s.distance, s.chamfer, s.cap, s.steps, second, s.emboss, smooth, s.confine,
             g.output()});
  else
    g.chain({g.input(), s.harden, s.lift, s.flatten, s.round, second, s.emboss, smooth, s.confine, g.output()});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:ridge",
             .title = N_("Ridge"),
             .categories = "hidden",
             .reference_hash = "sx-ridge-bevel-shading",
             .description = N_("The gray shading of a bevel on the layer's shapes, rounded or sharply chamfered, "
                               "for blending onto the text with a multiply, grain merge or light mode.")},
    .properties =
        {
            sx::choice(&Props::type, "type", N_("Bevel type"), type_type, Type::Normal)
                .blurb(N_("A rounded bevel from a blur, or a sharp one from the distance to the edge")),
            sx::real(&Props::bevel1, "bevel1", N_("Light elevation"), 45.0)
                .blurb(N_("Height of the light above the text; 90 lights the flat face fully"))
                .range(0.0, 180.0)
                .unit("degree"),
            sx::integer(&Props::bevel2, "bevel2", N_("Depth"), 10)
                .blurb(N_("How strongly the slopes are shaded"))
                .range(1, 100),
            sx::real(&Props::radius1, "radius1", N_("Radius"), 5.0)
                .blurb(N_("Width of the bevel"))
                .range(0.0, 100.0)
                .ui_range(1.0, 30.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::radius2, "radius2", N_("Rounding"), 0.0)
                .blurb(N_("Rounds the bevel's slopes further; 0 leaves them as they are"))
                .range(0.0, 100.0)
                .ui_range(0.0, 20.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::smooth, "smooth", N_("Smooth shading"), 0.0)
                .blurb(N_("Softens the shading after the light is applied"))
                .range(0.0, 50.0)
                .ui_range(0.0, 10.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::slideupblack, "slideupblack", N_("Black bevel"), 0.0)
                .blurb(N_("Lifts dark colors before the normal bevel reads them, so that black text and image "
                          "content bevel like a plain silhouette"))
                .range(0.0, 1.0)
                .steps(0.01, 0.1),
            sx::real(&Props::th, "th", N_("Alpha threshold"), 0.2)
                .blurb(N_("Edge pixels less opaque than this do not raise the bevel; the rest count as solid"))
                .range(-G_MAXDOUBLE, G_MAXDOUBLE)
                .ui_range(0.0, 1.0)
                .steps(0.01, 0.1)
                .digits(3),
            sx::real(&Props::azimuth, "azimuth", N_("Light direction"), 40.0)
                .blurb(N_("Direction the light comes from"))
                .range(0.0, 360.0)
                .unit("degree")
                .meta("direction", "ccw"),
            sx::choice(&Props::metric, "metric", N_("Distance metric"), metric_type, Metric::Euclidean)
                .blurb(N_("How the crispcut bevel measures distance to the edge: round, diamond or square "
                          "corners")),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
