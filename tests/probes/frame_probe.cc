// A probe operation for the frame's own tests: one property of every kind, an update hook
// that re-links by an enum, and a state record.
#include "frame/frame.h"

namespace {

enum class Route : int { Blur, Invert, Nothing };

const sx::EnumType route_type{"SxProbeRoute",
                              {{0, "blur", N_("Blur")}, {1, "invert", N_("Invert")}, {2, "nothing", N_("Nothing")}}};

// GEGL's own enum of gegl:distance-transform's metric, used as it is.
enum class Metric : int { Euclidean = 0, Manhattan, Chebyshev };
const sx::EnumType metric_type = sx::EnumType::of_operation("gegl:distance-transform", "metric");

struct Props {
  double amount;
  double angle;
  double wide;
  int count;
  sx::Flag enabled;
  Route route;
  GeglColor* tint;
  gchar* picture;
  gchar* caption;
  sx::Seed seed;
  Metric metric;
};

struct State {
  GeglNode* blur;
  GeglNode* invert;
  GeglNode* none;
  GeglNode* paint;
  int updates;  // how often the hook has linked a chain
};

void attach(sx::Context<Props, State>& g) {
  g.state.blur = g.node("blur", "gegl:gaussian-blur", {{"std-dev-x", 2}, {"std-dev-y", 2.0}});
  g.state.invert = g.node("invert", "gegl:invert-linear");
  g.state.none = g.node("none", "gegl:nop");
  g.redirect("amount", g.state.blur, "std-dev-x");
  g.state.paint = g.node("paint", "gegl:color-overlay");
  g.redirect("tint", g.state.paint, "value");
  // A stage whose operation no module provides: GEGL reports it once and passes through.
  auto missing = g.node("missing", "sx:absent-stage", {{"depth", 3}});
  g.redirect("amount", missing, "depth");
  // Settings that GIMP 3's layer mode must never see as they are written, from code and in a
  // graph string, and a shadow that later GEGL limits (the frame mends all three).
  g.node("blend", "gimp:layer-mode", {{"layer-mode", 31}, {"composite-space", 0}});
  g.node("graph", "gegl:gegl",
         {{"string", "id=1 gimp:layer-mode layer-mode=split composite-space=auto aux=[ ref=1 ] "}});
  g.node("shadow", "gegl:dropshadow", {{"opacity", 1.5}});
  g.redirect("metric", g.node("distance", "gegl:distance-transform"), "metric");
}

void update(sx::Context<Props, State>& g) {
  auto& s = g.state;
  auto stage = g.pick(g.props.route, {{Route::Blur, s.blur}, {Route::Invert, s.invert}}, s.none);
  // A stage switched off is a null entry: its neighbours are linked to each other.
  GeglNode* extra = g.props.enabled || stage == s.none ? nullptr : s.none;
  g.chain({g.input(), stage, extra, s.paint, g.output()});
  ++s.updates;
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:frame-probe",
             .title = N_("Frame probe"),
             .categories = "hidden",
             .reference_hash = "sx-frame-probe",
             .description = N_("Exercises every part of the plug-in frame."),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Frame probe...")},
    .properties =
        {
            sx::real(&Props::amount, "amount", N_("Amount"), 1.5).blurb(N_("How much")).range(0.0, 10.0),
            sx::real(&Props::angle, "angle", N_("Angle"), 90).range(0, 360).unit("degree").meta("direction", "ccw"),
            sx::real(&Props::wide, "wide", N_("Wide"), 4).range(-1000, 1000).ui_range(0, 200).gamma(1.5).digits(0),
            sx::integer(&Props::count, "count", N_("Count"), 3).range(0, 40).steps(1, 2),
            sx::boolean(&Props::enabled, "enabled", N_("Enabled"), true),
            sx::choice(&Props::route, "route", N_("Route"), route_type, Route::Blur).visible("enabled"),
            sx::color(&Props::tint, "tint", N_("Tint"), "#fbff00").meta("role", "color-primary").visible("route {blur}"),
            sx::file_path(&Props::picture, "picture", N_("Picture")),
            sx::string(&Props::caption, "caption", N_("Caption"), "hello"),
            sx::seed(&Props::seed, "seed", N_("Seed")),
            sx::choice(&Props::metric, "metric", N_("Metric"), metric_type, Metric::Chebyshev),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
