// Wedgecut: divider lines that cut the layer's area into equal wedges, like the cuts of a sliced
// pie seen from above, in a chosen colour on transparency.
//
// The input's pixels never reach the output: the first stage paints the whole area black, and
// the mirror stage splits that canvas into `dividers` segments turned by `rotate`. Painting the
// result white over black and erasing the white leaves only the seams between the segments;
// a drop shadow without offset or blur widens them by `grow`, they are painted in `color`, and
// their alpha is raised until they come out solid. The graph is built once; every property
// reaches it by redirect.
//
// Both graph strings end in a bare gegl:crop, which crops to the extent of the graph's finite
// source: the filter needs a finite image, as every GIMP layer is.
#include "frame/frame.h"

namespace {

struct Props {
  int dividers;
  double rotate;
  double grow;
  GeglColor* color;
};

void attach(sx::Context<Props>& g) {
  GeglNode* canvas = g.node("canvas", "gegl:gegl", {{"string", " over aux=[  color value=#000000  ] crop "}});
  GeglNode* lines = g.node(
      "lines", "gegl:gegl",
      {{"string",
        " color-overlay value=#ffffff dst-over aux=[ color value=#000000  ]  gimp:layer-mode layer-mode=color-erase "
        "opacity=1.00 aux=[ color value=#ffffff ] crop "}});
  GeglNode* harden = g.node("harden", "gegl:gegl", {{"string", " gegl:opacity value=8.5 median-blur radius=0 "}});
  // No offset and no blur: the shadow only widens the lines, at twice their opacity.
  GeglNode* thicken =
      g.node("thicken", "gegl:dropshadow", {{"x", 0.0}, {"y", 0.0}, {"radius", 0.0}, {"opacity", 2.0}});
  GeglNode* wedges = g.node("wedges", "gegl:mirrors", {{"r-angle", 90.0}});
  GeglNode* paint = g.node("paint", "gegl:color-overlay");

  g.chain({g.input(), canvas, wedges, lines, thicken, paint, harden, g.output()});

  g.redirect("rotate", wedges, "r-angle");
  g.redirect("dividers", wedges, "n-segs");
  g.redirect("grow", thicken, "grow-radius");
  g.redirect("color", paint, "value");
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:wedgecut",
             .title = N_("Wedgecut"),
             .reference_hash = "sx-wedgecut-pie-slice-dividers",
             .description = N_("Render equally spaced dividers in the style of a sliced pie. Though the default "
                               "setting is a generic four corners structure. If it is rotated it will match the "
                               "'pie slices' look. Once a divider is made a user can manually put transformed images "
                               "inside of it. "),
             .menu_path = "<Image>/Filters/Render/Fun",
             .menu_label = N_("Wedgecut...")},
    .properties =
        {
            sx::integer(&Props::dividers, "dividers", N_("Amount of Dividers"), 4)
                .blurb(N_("How many dividers are present. Three is the minimum number and twelve is the max. Due to "
                          "how this plugin works it is not possible to go below 3. "))
                .range(3, 12)
                .ui_range(3, 12),
            sx::real(&Props::rotate, "rotate", N_("Rotate Dividers"), 90.0)
                .blurb(N_("Rotate dividers."))
                .range(90, 360)
                .ui_range(90, 360)
                .gamma(3.0),
            sx::real(&Props::grow, "grow", N_("Grow Divider Border"), 10.0)
                .range(1, 50)
                .ui_range(1, 20)
                .gamma(3.0),
            sx::color(&Props::color, "color", N_("Color of Divider"), "#000000")
                .blurb(N_("Change the color of the divider.")),
        },
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
