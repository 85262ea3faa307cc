// Huestreak: a trail of five coloured copies behind the text.
//
// Five drop shadows in a row, each casting the whole result so far once more at the same offset
// in its own colour and opacity, so the shape lands at one to five times the offset: red nearest,
// then orange, yellow, green and cyan, each farther copy behind the nearer ones. A median cleans
// the trail's stray edge pixels and the trail is laid behind the untouched input. An opacity of
// 0 hides that colour, and the farther colours each move one step nearer.
#include "frame/frame.h"

namespace {

// Handed unchanged to the drop shadows' grow-shape.
enum class GrowShape : int { Square = 0, Circle, Diamond };

const sx::EnumType grow_shape_type{"GeglDropshadowGrowShapehs",
                                   {{0, "squarehs", N_("Square")},
                                    {1, "circlehs", N_("Circle")},
                                    {2, "diamondhs", N_("Diamond")}}};

struct Props {
  GrowShape shape;
  double x;
  double y;
  double gradius;
  GeglColor* color;
  double opacity;
  GeglColor* color2;
  double opacity2;
  GeglColor* color3;
  double opacity3;
  GeglColor* color4;
  double opacity4;
  GeglColor* color5;
  double opacity5;
  int radius;
};

void attach(sx::Context<Props>& g) {
  GeglNode* trail[5];
  const char* const trail_names[5] = {"trail-1", "trail-2", "trail-3", "trail-4", "trail-5"};
  for (int i = 0; i < 5; ++i) trail[i] = g.node(trail_names[i], "gegl:dropshadow", {{"radius", 0.0}});
  auto clean = g.node("clean", "gegl:median-blur", {{"alpha-percentile", 50.0}});
  // Puts the trail (its aux) behind the input, whose own pixels stay on top unchanged.
  auto behind = g.node("behind", "gegl:dst-over");
  // Bare crops: each cuts back to the layer, the first node upstream without an input.
  GeglNode* crop[5];
  const char* const crop_names[5] = {"crop-1", "crop-2", "crop-3", "crop-4", "crop-5"};
  for (int i = 0; i < 5; ++i) crop[i] = g.node(crop_names[i], "gegl:crop");

  g.chain({g.input(), behind, g.output()});
  g.chain({g.input(), trail[0], crop[0], trail[1], crop[1], trail[2], crop[2], trail[3], crop[3], trail[4], crop[4],
           clean});
  g.aux(behind, clean);

  for (GeglNode* t : trail) g.redirect("shape", t, "grow-shape");
  for (GeglNode* t : trail) g.redirect("gradius", t, "grow-radius");
  const char* const opacities[5] = {"opacity", "opacity2", "opacity3", "opacity4", "opacity5"};
  const char* const colors[5] = {"color", "color2", "color3", "color4", "color5"};
  for (int i = 0; i < 5; ++i) g.redirect(opacities[i], trail[i], "opacity");
  for (int i = 0; i < 5; ++i) g.redirect(colors[i], trail[i], "color");
  // One offset for all five.
  for (GeglNode* t : trail) g.redirect("x", t, "x");
  for (GeglNode* t : trail) g.redirect("y", t, "y");
  g.redirect("radius", clean, "radius");
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:huestreak",
             .title = N_("Huestreak (probably broke in Gimp 2.99/3)"),
             .categories = "hidden",
             .reference_hash = "sx-huestreak-five-trails",
             .description = N_("GEGL Huestreak - Sliding a colors opacity to 0 will hide a trail/stroke.")},
    .properties =
        {
            sx::choice(&Props::shape, "shape", N_("Grow shape"), grow_shape_type, GrowShape::Circle)
                .blurb(N_("The shape to expand or contract the shadow in")),
            sx::real(&Props::x, "x", N_("X"), 13.0)
                .blurb(N_("Horizontal shadow offset"))
                .ui_range(-300, 300)
                .steps(1, 10)
                .unit("pixel-distance")
                .axis("x"),
            sx::real(&Props::y, "y", N_("Y"), 5.4)
                .blurb(N_("Vertical shadow offset"))
                .ui_range(-300, 300)
                .steps(1, 10)
                .unit("pixel-distance")
                .axis("y"),
            sx::real(&Props::gradius, "gradius", N_("Grow radius"), 0.0)
                .blurb(N_("The distance to expand the shadow before blurring; a negative value will contract the "
                          "shadow instead"))
                .range(0, 25)
                .ui_range(0, 25)
                .steps(1, 5)
                .gamma(1.5)
                .digits(0)
                .unit("pixel-distance"),
            sx::color(&Props::color, "color", N_("Color"), "#fd0002"),
            sx::real(&Props::opacity, "opacity", N_("Opacity"), 1.0).range(0, 1).steps(0.5, 1.0),
            sx::color(&Props::color2, "color2", N_("Color2"), "#fe7e00"),
            sx::real(&Props::opacity2, "opacity2", N_("Opacity2"), 1.0).range(0, 1).steps(0.5, 1.0),
            sx::color(&Props::color3, "color3", N_("Color3"), "#ffff01"),
            sx::real(&Props::opacity3, "opacity3", N_("Opacity3"), 1.0).range(0, 1).steps(0.5, 1.0),
            sx::color(&Props::color4, "color4", N_("Color4"), "#00fe01"),
            sx::real(&Props::opacity4, "opacity4", N_("Opacity4"), 1.0).range(0, 1).steps(0.5, 1.0),
            sx::color(&Props::color5, "color5", N_("Color5"), "#00feff"),
            sx::real(&Props::opacity5, "opacity5", N_("Opacity5"), 1.0).range(0, 1).steps(0.5, 1.0),
            sx::integer(&Props::radius, "radius", N_("Median Blur to treat off color pixel outline bug"), 2)
                .blurb(N_("Neighborhood radius, a negative value will calculate with inverted percentiles"))
                .range(0, 4)
                .ui_range(0, 4)
                .unit("pixel-distance"),
        },
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
