// Torusline: text bevelled in concentric rings.
//
// One to four outline rings, each drawn around the previous one, are grown from the slightly
// shrunk silhouette and cut out of the layer; what is left is bevelled, and a second, flatter
// bevel of the whole silhouette is laid underneath, its opacity deciding how much of the gaps
// between the rings it fills. The layer may be recoloured first, and an image file multiplied
// over the result.
//
// attach makes every node and links nothing; update links the main chain (with or without the
// recolouring) and the ring branch for the number of rings chosen.
#include "frame/facet_blends.h"
#include "frame/frame.h"

namespace {

enum class Rings : int { One = 0, Two, Three, Four };
// The facet companion's own blend numbers: both bevels hand the value over unchanged.
enum class FacetBlend : int { Hardlight, Multiply, ColorDodge, Plus, Darken, Lighten, Overlay, GrainMerge, Softlight, Addition };
// Numbered as the contour companion's grow-shape.
enum class RingShape : int { Square = 0, Circle, Diamond };

const sx::EnumType rings_type{"ringtime",
                              {{0, "onering", N_("One Ring (half structure)")},
                               {1, "tworings", N_("Two Rings (one structure)")},
                               {2, "threerings", N_("Three Rings (one and a half structures)")},
                               {3, "fourrings", N_("Four Rings (two structures)")}}};

const sx::EnumType under_blend_type{"underbevelblendmode", sx::facet_blends()};
const sx::EnumType rings_blend_type{"toruslineblendmode", sx::facet_blends()};

const sx::EnumType ring_shape_type{"shapeofring",
                                   {{0, "square", N_("Square")}, {1, "circle", N_("Circle")}, {2, "diamond", N_("Diamond")}}};

struct Props {
  Rings rings;
  int bevelsize;
  int ringsize;
  double azimuth;
  double elevation;
  int depth;
  double bottombevelopacity;
  FacetBlend blendbevel;
  FacetBlend blendrings;
  RingShape ringshape;
  double darkbevelslider;
  gchar* imageupload;
  sx::Flag colormode;
  GeglColor* color;
};

const sx::Properties<Props> properties{
    sx::choice(&Props::rings, "rings", N_("Amount of rings:"), rings_type, Rings::Four)
        .blurb(N_("Choose the amount of rings 1-4")),
    sx::integer(&Props::bevelsize, "bevelsize", N_("Size of the bevel"), 3)
        .blurb(N_("Median radius to control the size of the bevel"))
        .range(1, 9)
        .ui_range(1, 9)
        .unit("pixel-distance"),
    sx::integer(&Props::ringsize, "ringsize", N_("Ring size"), 6)
        .blurb(N_("Control the size of the rings. This also creates gaps when bottom bevel's opacity is low."))
        .range(4, 9)
        .ui_range(4, 9)
        .unit("pixel-distance"),
    sx::real(&Props::azimuth, "azimuth", N_("Azimuth of the bevel"), 67.0)
        .blurb(N_("Light angle (degrees)"))
        .range(20, 90)
        .ui_range(20, 90)
        .unit("degree")
        .meta("direction", "ccw"),
    sx::real(&Props::elevation, "elevation", N_("Elevation of the bevel"), 35.0)
        .blurb(N_("Elevation angle (degrees). This appears to rotate the brightest pixels."))
        .range(7, 70)
        .ui_range(7, 70)
        .unit("degree"),
    sx::integer(&Props::depth, "depth", N_("Depth and or detail of the bevel"), 15)
        .blurb(N_("Brings out depth and or detail of the bevel depending on the blend mode"))
        .range(4, 65)
        .ui_range(4, 65),
    sx::real(&Props::bottombevelopacity, "bottombevelopacity", N_("Opacity of the bottom bevel."), 1.0)
        .blurb(N_("Opacity of the bottom bevel. 0 disables it entirely"))
        .range(0, 1)
        .ui_range(0, 1),
    sx::choice(&Props::blendbevel, "blendbevel", N_("Under bevel blend mode"), under_blend_type, FacetBlend::Hardlight)
        .blurb(N_("Blend mode of the bevel under the rings")),
    sx::choice(&Props::blendrings, "blendrings", N_("Torusline blend mode"), rings_blend_type, FacetBlend::Hardlight)
        .blurb(N_("Blend mode of the torusline, but it also appears to effect the bevel below it.")),
    sx::choice(&Props::ringshape, "ringshape", N_("Shape of ring"), ring_shape_type, RingShape::Circle)
        .blurb(N_("Shape of the Rings that internally uses Median Blur's neighborhood setting (square, circle, "
                  "diamond)")),
    sx::real(&Props::darkbevelslider, "darkbevelslider", N_("Dark color bevel fix"), 0.0)
        .blurb(N_("Slide up if the Bevel is a dark color and the dark color will conform to the bevel. If not the "
                  "dark color will not look proper. If this slider is up on a light color then it will modify it in "
                  "a potential unwanted way."))
        .range(0, 0.12)
        .ui_range(0, 0.12),
    sx::file_path(&Props::imageupload, "imageupload", N_("Image Overlay (use grayscale text)"))
        .blurb(N_("Upload an image file. Only accepts (png, jpg, raw, svg, bmp, tif, ... If text isn't white this "
                  "won't work proper.)")),
    sx::boolean(&Props::colormode, "colormode", N_("Recolor bevel"), false)
        .blurb(N_("Recolor Bevel with whatever color you want. By default this is disabled.")),
    sx::color(&Props::color, "color", N_("Color of bevel"), "#ff9f00")
        .blurb(N_("Optional Color Overlay for Torusline. Is only enabled if its checkbox is on."))
        .meta("sensitive", "colormode"),
};

struct State {
  GeglNode *input, *output;
  GeglNode *picture, *undershade, *imagemul, *topbevel, *underbevel, *bevelsizer, *cutout, *recolor, *under;
  GeglNode *ringhub, *ringend, *darkfix, *ring1, *ring2, *ring3, *ring4, *ringstart;
};

void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  s.picture = g.node("picture", "gegl:layer");
  s.undershade = g.node("undershade", "gegl:opacity");
  s.imagemul = g.node("imagemul", "gegl:multiply");
  s.topbevel = g.node("topbevel", "sx:facet", {{"depth", 4}, {"gaus", 1.0}});
  s.underbevel = g.node("underbevel", "sx:facet", {{"depth", 1}, {"gaus", 1.0}});
  // Keeps the most opaque pixel of its neighbourhood: grows the shapes by the bevel size.
  s.bevelsizer = g.node("bevelsizer", "gegl:median-blur", {{"alpha-percentile", 100.0}});
  s.cutout = g.node("cutout", "gegl:dst-out");
  s.recolor = g.node("recolor", "gegl:color-overlay");
  s.under = g.node("under", "gegl:dst-over");
  s.ringhub = g.node("ringhub", "gegl:nop");
  s.ringend = g.node("ringend", "gegl:median-blur", {{"radius", 0}});
  s.darkfix = g.node("darkfix", "gegl:levels");
  s.ring1 = g.node("ring1", "sx:contour", {{"radius", 0}, {"stroke", 7.0}});
  s.ring2 = g.node("ring2", "sx:contour", {{"radius", 0}, {"stroke", 7.0}});
  s.ring3 = g.node("ring3", "sx:contour", {{"radius", 0}, {"stroke", 7.0}});
  s.ring4 = g.node("ring4", "sx:contour", {{"radius", 0}, {"stroke", 7.0}});
  // Keeps the least opaque pixel of its neighbourhood: the first ring starts inside the letters.
  s.ringstart = g.node("ringstart", "gegl:median-blur", {{"radius", 5}, {"alpha-percentile", 0.0}});

  g.redirect("bevelsize", s.bevelsizer, "radius");
  g.redirect("azimuth", s.topbevel, "azimuth");
  g.redirect("elevation", s.topbevel, "elevation");
  g.redirect("depth", s.topbevel, "depth");
  for (GeglNode* ring : {s.ring1, s.ring2, s.ring3, s.ring4}) g.redirect("ringsize", ring, "stroke");
  g.redirect("blendrings", s.topbevel, "blendmode");
  g.redirect("blendbevel", s.underbevel, "blendmode");
  for (GeglNode* ring : {s.ring1, s.ring2, s.ring3, s.ring4}) g.redirect("ringshape", ring, "grow-shape");
  g.redirect("darkbevelslider", s.darkfix, "out-low");
  g.redirect("color", s.recolor, "value");
  g.redirect("imageupload", s.picture, "src");
  g.redirect("bottombevelopacity", s.undershade, "value");
}

void update(sx::Context<Props, State>& g) {
  const Props& p = g.props;
  const State& s = g.state;

  g.chain({s.input, p.colormode ? s.recolor : nullptr, s.bevelsizer, s.darkfix, s.ringhub, s.cutout, s.topbevel,
           s.under, s.imagemul, s.output});
  // Each ring is drawn around the one before it.
  g.chain({s.ringhub, s.ringstart, s.ring1, p.rings >= Rings::Two ? s.ring2 : nullptr,
           p.rings >= Rings::Three ? s.ring3 : nullptr, p.rings >= Rings::Four ? s.ring4 : nullptr, s.ringend});
  g.aux(s.cutout, s.ringend);
  g.chain({s.ringhub, s.underbevel, s.undershade});
  g.aux(s.under, s.undershade);
  g.aux(s.imagemul, s.picture);
}

const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:torusline",
             .title = N_("Torusline"),
             .reference_hash = "sx-torusline-ring-bevel",
             .description = N_("Make a Torusline effect"),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Torusline...")},
    .properties = properties,
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
