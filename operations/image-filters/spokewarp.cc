// Spokewarp: a pixel-stretch wheel.
//
// Every row of the picture is smeared sideways by an extremely wide horizontal blur whose thin
// alpha is raised again, and the stretched rows are wrapped around the centre by GEGL's polar
// transform: the picture becomes a wheel of coloured spokes, or, with the polar stage off, a
// plain horizontal pixel stretch. A lens distortion first rescales the picture; a small median
// last closes the one-pixel slit the wrap can leave.
#include "frame/frame.h"

namespace {

struct Props {
  double zoom;
  sx::Flag disablepolar;
  double depth;
  int radius;
};

struct State {
  GeglNode* input;
  GeglNode* lens;
  GeglNode* stretch;
  GeglNode* polar;
  GeglNode* median;
  GeglNode* output;
};

void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  // Horizontal only (the vertical deviation keeps the blur's default); the two opacity stages
  // multiply the alpha the 1500-pixel blur has thinned out by 100.
  s.stretch = g.node("stretch", "gegl:gegl",
                     {{"string", " gegl:gaussian-blur std-dev-x=1500 opacity value=10 opacity value=10  :\n"}});
  s.lens = g.node("lens", "gegl:lens-distortion");
  s.median = g.node("median", "gegl:median-blur");
  s.polar = g.node("polar", "gegl:polar-coordinates");

  g.redirect("zoom", s.lens, "zoom");
  g.redirect("radius", s.median, "radius");
  g.redirect("depth", s.polar, "depth");

  g.chain({s.input, s.lens, s.stretch, s.median, s.output});
}

void update(sx::Context<Props, State>& g) {
  const State& s = g.state;
  // The input's link to the lens, made in attach, stays.
  g.chain({s.lens, s.stretch, g.props.disablepolar ? nullptr : s.polar, s.median, s.output});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:spokewarp",
             .title = N_("Spokewarp"),
             .categories = "Artistic",
             .reference_hash = "sx-spokewarp-pixel-stretch-wheel",
             .description = N_("Make a spokewarp effect ")},
    .properties =
        {
            sx::real(&Props::zoom, "zoom", N_("Zoom"), 0.0).blurb(N_("Rescale overall image size")).range(-100, 100),
            sx::boolean(&Props::disablepolar, "disablepolar", N_("Normal Pixel Stretch"), false)
                .blurb(N_("Make a pixel stretch wheel or square")),
            sx::real(&Props::depth, "depth", N_("0 for Square - 100 for Circle"), 100.0)
                .blurb(N_("Square to circle transition"))
                .range(0, 100)
                .unit("percent")
                .meta("sensitive", "! disablepolar"),
            sx::integer(&Props::radius, "radius", N_("Smooth to hide one pixel slit"), 1)
                .blurb(N_("Median blur takes care of the occasional one pixel slit"))
                .range(0, 6)
                .ui_range(0, 6)
                .unit("pixel-distance")
                .meta("sensitive", "! disablepolar"),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
