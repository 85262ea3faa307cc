// Hoop: a ring-shaped bevel. The layer's shapes are cut into concentric rings that follow their
// edges inwards, each one rounded like a hoop and lit.
//
// Every pixel's distance to the nearest edge decides which ring it belongs to: rings of
// `thickness` pixels, `spacing` pixels apart from centre to centre, the first along the edge
// itself, with clear gaps between them. A wave over the same distance gives every ring a rounded
// cross-section; the emboss lights it from `azimuth` at `elevation`, `depth` deciding how strongly,
// and the light is grain-merged onto the layer's own colours. The result is the layer's shapes
// as bevelled rings, ready as they are or as the base of a metal or a gloss.
#include "frame/frame.h"

#include <algorithm>
#include <cmath>

namespace {

struct Props {
  double spacing;
  double thickness;
  int depth;
  double azimuth;
  double elevation;
};

struct State {
  GeglNode *per_ring, *wave, *mask, *height, *level;
};

void attach(sx::Context<Props, State>& g) {
  auto& s = g.state;
  auto silhouette = g.node("silhouette", "gegl:component-extract", {{"component", "alpha"}});
  // The layer's own border counts as an edge too: an opaque layer gets rings along its frame.
  auto distance = g.node("distance", "gegl:distance-transform",
                         {{"normalize", false}, {"threshold-lo", 0.5}, {"edge-handling", "below"}});
  // The distance in rings: one unit per `spacing` pixels.
  s.per_ring = g.node("per-ring", "gegl:levels");
  // alien-map lays a sine over its input's numbers as they stand in perceptual RGB; the casts hand
  // the linear distances over untouched and take the wave back the same way.
  auto as_is = g.node("as-is", "gegl:cast-format");
  gegl_node_set(as_is, "input-format", babl_format("RGBA float"), "output-format", babl_format("R'G'B'A float"),
                nullptr);
  s.wave = g.node("wave", "gegl:alien-map");
  auto back = g.node("back", "gegl:cast-format");
  gegl_node_set(back, "input-format", babl_format("R'G'B'A float"), "output-format", babl_format("RGBA float"),
                nullptr);
  // The rings: where the wave is above the level its crest drops to at a ring's rim.
  s.mask = g.node("mask", "gegl:levels");
  auto mask_clip = g.node("mask-clip", "gegl:rgb-clip");
  // The wave as height: flattened so the emboss shades the rings' slopes instead of clipping.
  s.height = g.node("height", "gegl:levels");
  auto emboss = g.node("emboss", "gegl:emboss");
  // Brings the lit flat face to middle grey, which grain merge leaves as it is.
  s.level = g.node("level", "gegl:levels");
  auto light = g.node("light", "gimp:layer-mode", {{"layer-mode", 47}, {"composite-mode", 2}});
  auto clip = g.node("clip", "gegl:rgb-clip");
  auto cut = g.node("cut", "gegl:opacity");

  g.chain({g.input(), silhouette, distance, s.per_ring, as_is, s.wave, back, s.mask, mask_clip});
  g.chain({back, s.height, emboss, s.level});
  g.chain({g.input(), light, clip, cut, g.output()});
  g.aux(light, s.level);
  g.aux(cut, mask_clip);
  g.redirect("depth", emboss, "depth");
  g.redirect("azimuth", emboss, "azimuth");
  g.redirect("elevation", emboss, "elevation");
}

void update(sx::Context<Props, State>& g) {
  const auto& p = g.props;
  auto& s = g.state;
  const double spacing = std::clamp(p.spacing, 1.0, 1000.0);
  const double thickness = std::clamp(p.thickness, 0.5, spacing);
  sx::set(s.per_ring, {{"in-high", spacing}});
  // alien-map gives 0.5 + 0.5·sin((2x - 1)·π + phase): with x the distance in rings, the crest
  // lies half a ring's thickness in from each ring's outer rim.
  const double share = thickness / spacing;
  const double phase = std::fmod(270.0 - 180.0 * share + 360.0, 360.0);
  for (const char* key : {"cpn-1-phaseshift", "cpn-2-phaseshift", "cpn-3-phaseshift"}) sx::set(s.wave, {{key, phase}});
  // The wave's level at a ring's rim, with half a pixel of antialiasing on either side.
  const double rim = 0.5 + 0.5 * std::cos(G_PI * share);
  const double soft = std::max(0.5 * G_PI * std::sin(G_PI * share) / spacing, 1e-3);
  sx::set(s.mask, {{"in-low", rim - soft}, {"in-high", rim + soft}});
  // Rings as steep (about 0.006 per pixel at their steepest) whatever the spacing: GEGL's emboss
  // at depth 20 shades such slopes from dark to bright without clipping them to black and white.
  sx::set(s.height, {{"out-high", 0.002 * spacing}});
  const double face = std::max(std::sin(std::clamp(p.elevation, 0.0, 90.0) * G_PI / 180.0), 0.05);
  sx::set(s.level, {{"out-high", 0.5 / face}});
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:hoop",
             .title = N_("Hoop"),
             .categories = "hidden",
             .reference_hash = "sx-hoop-ring-bevel",
             .description = N_("A ring bevel: text and shapes cut into concentric rings along their edges, each one "
                               "rounded and lit, in the layer's own colors.")},
    .properties =
        {
            sx::real(&Props::spacing, "spacing", N_("Ring spacing"), 8.0)
                .blurb(N_("Distance from one ring to the next"))
                .range(1.0, 200.0)
                .ui_range(3.0, 40.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::real(&Props::thickness, "thickness", N_("Ring thickness"), 5.0)
                .blurb(N_("Width of each ring; the rest of the spacing is the gap between rings"))
                .range(0.5, 200.0)
                .ui_range(1.0, 30.0)
                .gamma(1.5)
                .unit("pixel-distance"),
            sx::integer(&Props::depth, "depth", N_("Depth"), 20)
                .blurb(N_("How strongly the rings' rounded slopes are shaded"))
                .range(1, 100),
            sx::real(&Props::azimuth, "azimuth", N_("Light direction"), 135.0)
                .blurb(N_("Direction the light comes from"))
                .range(0.0, 360.0)
                .unit("degree")
                .meta("direction", "ccw"),
            sx::real(&Props::elevation, "elevation", N_("Light elevation"), 45.0)
                .blurb(N_("Height of the light above the rings"))
                .range(0.0, 90.0)
                .unit("degree"),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
