// Crispcut: a sharp-edged bevel of a layer's opaque shapes.
//
// The silhouette's distance map, flattened and smoothed, is lit by an emboss that is blended
// back with one of eleven modes, then thickened, cleaned and sharpened. By default a copy of the
// layer taken early in the chain is multiplied onto the greyed bevel, so that the bevel keeps
// the layer's colours; in colour priority mode the silhouette is painted one colour before it
// is lit instead. An image file may be multiplied over the bevel.
//
// attach makes every node and links nothing; update links one of the two chains with the blend
// node that blendmode names.
#include "frame/frame.h"

namespace {

// These numbers are used outside this file: Brasscrest creates its bevels with 0, 2, 3, 4 and 8.
// New modes belong at the end, since inserting one earlier would shift the later numbers and
// silently give Brasscrest different blends.
enum class Blend : int {
  HardLight = 0,
  Multiply,
  ColorDodge,
  Plus,
  Darken,
  Lighten,
  Overlay,
  GrainMerge,
  SoftLight,
  Addition,
  EmbossBlend
};
// The value goes through a redirect to gegl:distance-transform as it is, so the order must stay
// that of GEGL's own metric.
enum class Metric : int { Euclidean = 0, Manhattan, Chebyshev };
// Numbered as gegl:median-blur's neighborhood, which receives the value unchanged.
enum class Shape : int { Square = 0, Circle, Diamond };

// The keys are the integer values of Blend. A new mode has to be added in both places, and also
// needs a node in attach and a row in update's table, or choosing it ends at the hard light
// fallback.
const sx::EnumType blend_type{"GeglBlendModeTypecrispcut",
                              {{0, "hardlight", N_("HardLight")},
                               {1, "multiply", N_("Multiply")},
                               {2, "colordodge", N_("Color Dodge")},
                               {3, "plus", N_("Plus")},
                               {4, "darken", N_("Darken")},
                               {5, "lighten", N_("Lighten")},
                               {6, "overlay", N_("Overlay")},
                               {7, "grainmerge", N_("Grain Merge")},
                               {8, "softlight", N_("Soft Light")},
                               {9, "addition", N_("Addition")},
                               {10, "embossblend", N_("Grayscale Multiply for Image uploads")}}};

// GEGL's own distance metric, the very type gegl:distance-transform's metric is declared with.
const sx::EnumType metric_type = sx::EnumType::of_operation("gegl:distance-transform", "metric");

const sx::EnumType shape_type{"GeglMedianBlurNeighborhoodcrispcut",
                              {{0, "square", N_("Square")}, {1, "circle", N_("Circle")}, {2, "diamond", N_("Diamond")}}};

// update looks at two of these: bevelcolorpolicy selects the chain and blendmode the blend node.
// The others act only through the redirects in attach.
struct Props {
  sx::Flag bevelcolorpolicy;
  int size;
  double bevelcontrol;
  double azimuth;
  double elevation;
  int depth;
  double smooth;
  double sharpen;
  Blend blendmode;
  Metric metric;
  Shape shape;
  GeglColor* color;
  gchar* src;
  double ollight;
  double transvalue;
};

// The defaults matter beyond this dialog, because Brasscrest creates this operation without
// setting metric, shape, smooth, src, ollight or transvalue. The keys matter too: it sets and
// redirects several of them by name.
const sx::Properties<Props> properties{
    sx::boolean(&Props::bevelcolorpolicy, "bevelcolorpolicy", N_("Enable Color Priority mode"), false)
        .blurb(N_("This (when enabled) disables the bevel's ability to get the layers color information. But in "
                  "return the color overlay will be enabled. Due to the logic of this filter very dark colors or "
                  "black will not work with it.")),
    sx::integer(&Props::size, "size", N_("Size of the Bevel"), 3)
        .blurb(N_("Median Radius to control the size of the bevel"))
        .range(1, 9)
        .ui_range(1, 9)
        .unit("pixel-distance"),
    sx::real(&Props::bevelcontrol, "bevelcontrol", N_("Bevel's Flat Surface control"), 1.0)
        .blurb(N_("Moving this slider up will give the bevel a flat surface. At 1 it will be a default sharp "
                  "surface."))
        .range(1, 6)
        .ui_range(1, 6),
    sx::real(&Props::azimuth, "azimuth", N_("Azimuth"), 67.0)
        .blurb(N_("Light angle (degrees)"))
        .range(20, 90)
        .ui_range(20, 90)
        .unit("degree")
        .meta("direction", "ccw"),
    sx::real(&Props::elevation, "elevation", N_("Elevation"), 25.0)
        .blurb(N_("Elevation angle (degrees). This appears to rotate the brightest pixels."))
        .range(7, 140)
        .ui_range(7, 140)
        .unit("degree"),
    sx::integer(&Props::depth, "depth", N_("Depth and or detail"), 24)
        .blurb(N_("Brings out depth and or detail of the bevel depending on the blend mode"))
        .range(8, 100)
        .ui_range(8, 100),
    sx::real(&Props::smooth, "smooth", N_("Smooth Bevel"), 9.0)
        .blurb(N_("Smooth the Bevel with mean curvature to make it less rough looking. If this is on very low "
                  "values  the bevel will look very rough, but on very high values it will make the filter slow."))
        .range(1, 20)
        .ui_range(1, 20),
    sx::real(&Props::sharpen, "sharpen", N_("Sharpen Radius"), 0.0)
        .blurb(N_("Unsharp mask radius that helps the bevel apper to have depth and structure to it. This is most "
                  "useful on blend modes like plus and lighten when depth detail is high. But should be avoided on "
                  "blend modes like darken only and multiply. As it will just make the already dark bevel darker. "
                  "This effect is also color specific. Out of all the sliders in this filter this is the most "
                  "situational one."))
        .range(0, 100)
        .ui_range(0, 100),
    sx::choice(&Props::blendmode, "blendmode", N_("Blend Mode of Internal Emboss"), blend_type, Blend::HardLight)
        .blurb(N_("Blend mode of the internal emboss. Different blend modes will change the bevel, to make the "
                  "bevel have more depth, more shine or lack of shine and much less depth.")),
    sx::choice(&Props::metric, "metric", N_("Distance Map Setting"), metric_type, Metric::Chebyshev)
        .blurb(N_("Distance Map has three settings that alter the structure of the bevel. Chebyshev is the "
                  "default; due to it being the best. But try the other two. ")),
    sx::choice(&Props::shape, "shape", N_("Internal Median Shape"), shape_type, Shape::Circle)
        .blurb(N_("Base shape structure of the bevel. There is a problem where --Square-- leaves noticable black "
                  "pixel artifact, which can be solved with a slider below.")),
    sx::color(&Props::color, "color", N_("Color Overlay"), "#ffffff")
        .blurb(N_("If color priority mode is enabled this slider will overwrite the default color and make it "
                  "whatever you the user wants. When the checkbox is disabled the bevel will resort to the default "
                  "color and this option will be disabled. Due to the logic of this filter it will not work with "
                  "black or very dark colors."))
        .meta("sensitive", " bevelcolorpolicy"),
    sx::file_path(&Props::src, "src", N_("Image file Overlay - Make Color white for best results."))
        .blurb(N_("Source image file path (png, jpg, raw, svg, bmp, tif, ...) You can remove an image file overlay "
                  "by going back to the image file select window, removing all text from --location-- then click "
                  "open. Image file overlay will then go back to its default (None)")),
    sx::real(&Props::ollight, "ollight", N_("Levels - Low output (lighting control)"), 0.0)
        .blurb(N_("Levels Low Output slider in the negative values. Allow the user to have limited control of the "
                  "lighting of the bevel. This is best used in combination with image file overlays."))
        .range(-0.2, 0.0)
        .ui_range(-0.2, 0.0),
    // Any value is kept as set, though gegl:color-to-alpha takes 0 to 1 and the dialog stops at 0.3.
    sx::real(&Props::transvalue, "transvalue", N_("Black artifact fix via transparency threshold"), 0.05)
        .blurb(N_("On non color priority mode this filter currently has a bug where its internal settings "
                  "generates a black artifact. This helps fix that problem. On color priority mode this is still "
                  "useful as it decreases the size of the bevel by shrinking its borders."))
        .range(-G_MAXDOUBLE, G_MAXDOUBLE)
        .ui_range(0, 0.3),
};

// Some nodes serve one mode only: recolor belongs to colour priority, while sizer_a, tapmul,
// colortap, graying and colormul belong to the default chain. There are two sizers because the
// default chain runs the median twice, once before the colours are taken and once after.
struct State {
  GeglNode *input, *output;
  GeglNode *medianzero1, *medianzero2, *sizer_a, *graying, *sizer_b, *densify1, *densify2, *dejag, *cutblack;
  GeglNode *picture, *colortap, *sharpener, *embosshub, *lighting, *prelevels, *emboss, *smoother, *recolor;
  GeglNode *distance, *boost, *flatten, *colormul, *tapmul, *imagemul;
  GeglNode *hardlight, *multiply, *colordodge, *plus, *darken, *lighten, *overlay, *grainmerge, *softlight,
      *addition, *embossblend;
};

using Context = sx::Context<Props, State>;

// A blend of GIMP's layer modes over the whole of both images.
GeglNode* union_blend(Context& g, const char* name, int mode) {
  // The callers differ only in the layer mode number. imagemul is built separately because it
  // needs another composite mode and sets a blend space as well.
  return g.node(name, "gimp:layer-mode", {{"layer-mode", mode}, {"composite-mode", 1}});
}

// The nodes of both modes and of every blend are created regardless of the settings, so a change
// of mode or blend is only a matter of linking in update.
void attach(Context& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  // A radius of 0 makes the window a single pixel, so these two medians do not grow or shrink the
  // shape. The size slider is not connected to them.
  s.medianzero1 = g.node("medianzero1", "gegl:median-blur", {{"radius", 0}, {"abyss-policy", 0}});
  s.medianzero2 = g.node("medianzero2", "gegl:median-blur", {{"radius", 0}, {"abyss-policy", 0}});
  // Radius and neighbourhood are missing here because the size and shape redirects supply them, to
  // this sizer and to sizer_b alike.
  s.sizer_a = g.node("sizerA", "gegl:median-blur", {{"abyss-policy", 0}});
  // The bevel is reduced to grey and its lightness raised by 3 on a scale of 100. Black multiplied
  // by any colour stays black, so the small lift lets the darkest facets still take some of the
  // layer's colour in colormul.
  s.graying = g.node("graying", "gegl:gegl", {{"string", " gegl:gray  hue-chroma lightness=3 "}});
  s.sizer_b = g.node("sizerB", "gegl:median-blur", {{"abyss-policy", 0}});
  s.densify1 = g.node("densify1", "sx:densify");
  s.densify2 = g.node("densify2", "sx:densify");
  // The smoothing amount is fixed at 0.7; the dialog's smooth setting goes to the mean curvature
  // blur instead.
  s.dejag = g.node("dejag", "sx:dejag", {{"gaus", 0.7}});
  // The distance map is black outside the shapes and leaves no alpha of its own: black is cut away.
  s.cutblack = g.node("cutblack", "gegl:color-to-alpha", {{"color", "#000000"}});
  s.picture = g.node("picture", "gegl:layer");
  // A pass-through node that marks where the layer's colours are read. Its output goes on to
  // sizer_b and is also used, further down, as colormul's aux.
  s.colortap = g.node("colortap", "gegl:nop");
  s.sharpener = g.node("sharpener", "gegl:unsharp-mask");
  // A pass-through node that hands one image to two readers: the emboss, which lights it, and the
  // blend, which combines the unlit image with the lit one.
  s.embosshub = g.node("embosshub", "gegl:nop");
  s.lighting = g.node("lighting", "gegl:levels");
  // The output starts at 0.006 instead of 0, so pure black in the layer does not enter the chain
  // as an exact zero: 0 becomes 0.006, 0.5 becomes 0.503 and 1 stays 1.
  s.prelevels = g.node("prelevels", "gegl:levels", {{"out-low", 0.006}});
  s.emboss = g.node("emboss", "gegl:emboss");
  s.smoother = g.node("smoother", "gegl:mean-curvature-blur");
  s.recolor = g.node("recolor", "gegl:color-overlay");
  // The 0 is only a starting value. The metric redirect below supplies the user's choice, which is
  // Chebyshev by default.
  s.distance = g.node("distance", "gegl:distance-transform", {{"metric", 0}});
  // Opacity is multiplied by 2.5 to firm up the soft alpha left by cutting away black: an alpha of
  // 0.2 becomes 0.5, and from 0.4 upwards it reaches 1 or more.
  s.boost = g.node("boost", "gegl:opacity", {{"value", 2.5}});
  // This is the Multiply choice of the blend setting. When chosen it receives the emboss as its
  // aux and multiplies two images, unlike flatten, which uses the same operation with a plain
  // number.
  s.multiply = g.node("multiply", "gegl:multiply");
  // Without an aux a multiply scales by its value: the flat-surface control.
  s.flatten = g.node("flatten", "gegl:multiply");
  s.hardlight = g.node("hardlight", "gegl:hard-light");
  s.colordodge = g.node("colordodge", "gegl:color-dodge");
  s.darken = g.node("darken", "gegl:darken");
  s.lighten = g.node("lighten", "gegl:lighten");
  s.plus = g.node("plus", "gegl:plus");
  // Its aux is connected only in the default chain, the one mode in which this node takes part.
  s.colormul = g.node("colormul", "gegl:multiply");
  s.tapmul = g.node("tapmul", "gegl:multiply");
  // The emboss alone takes the blend's place.
  s.embossblend = g.node("embossblend", "gegl:src");
  // The numbers are GIMP's layer modes and have nothing to do with Blend: Grain Merge is 7 in the
  // dialog and 47 here.
  s.grainmerge = union_blend(g, "grainmerge", 47);
  s.overlay = union_blend(g, "overlay", 23);
  s.softlight = union_blend(g, "softlight", 45);
  s.addition = union_blend(g, "addition", 33);
  s.imagemul = g.node("imagemul", "gimp:layer-mode", {{"layer-mode", 30}, {"blend-space", 1}, {"composite-mode", 0}});

  // Both sizers share one radius and one shape. In the default chain the layer passes through both
  // medians, in colour priority mode only through sizer_b, so the same slider value can give the
  // two modes different outlines.
  g.redirect("size", s.sizer_b, "radius");
  g.redirect("size", s.sizer_a, "radius");
  g.redirect("shape", s.sizer_b, "neighborhood");
  g.redirect("shape", s.sizer_a, "neighborhood");
  g.redirect("smooth", s.smoother, "iterations");  // the double is truncated to whole passes
  g.redirect("azimuth", s.emboss, "azimuth");
  g.redirect("elevation", s.emboss, "elevation");
  g.redirect("depth", s.emboss, "depth");
  g.redirect("src", s.picture, "src");
  g.redirect("color", s.recolor, "value");
  g.redirect("metric", s.distance, "metric");
  // Lowering the output floor darkens shadows most and leaves white alone. At -0.2 an input of 0
  // becomes -0.2, 0.5 becomes 0.4 and 1 stays 1.
  g.redirect("ollight", s.lighting, "out-low");
  // Colours within this distance of black become fully transparent. The distance map is darkest at
  // the rim of a shape, so raising the value eats into the bevel from its edges inwards.
  g.redirect("transvalue", s.cutblack, "transparency-threshold");
  // At the default of 0 the unsharp mask has no blurred copy to differ from, so the sharpener
  // changes nothing until the slider is moved.
  g.redirect("sharpen", s.sharpener, "std-dev");
  // The factor scales the heights of the distance map before they are smoothed and lit. The map
  // runs from 0 to 1, so at 1 it is unchanged, while at 1.5 heights from about 0.67 upwards reach
  // 1 or more.
  g.redirect("bevelcontrol", s.flatten, "value");
}

// The two chains share most of their nodes but not their order, so each is written out in full.
// The links after the branch are common to both modes.
void update(Context& g) {
  const Props& p = g.props;
  const State& s = g.state;
  // Only the chosen node is put into the chain and given an aux below. Hard light is both the
  // default and the fallback.
  GeglNode* blend = sx::Graph::pick(p.blendmode,
                                    {{Blend::HardLight, s.hardlight},
                                     {Blend::Multiply, s.multiply},
                                     {Blend::ColorDodge, s.colordodge},
                                     {Blend::Plus, s.plus},
                                     {Blend::Darken, s.darken},
                                     {Blend::Lighten, s.lighten},
                                     {Blend::Overlay, s.overlay},
                                     {Blend::GrainMerge, s.grainmerge},
                                     {Blend::SoftLight, s.softlight},
                                     {Blend::Addition, s.addition},
                                     {Blend::EmbossBlend, s.embossblend}},
                                    s.hardlight);

  // In colour priority mode the paint goes on after black has been cut away, so it colours what is
  // left of the shape, and the levels come before the image overlay. In the default chain the
  // levels come after both the image and the layer's colours, so ollight also darkens those.
  if (p.bevelcolorpolicy) {
    // The silhouette painted in the chosen colour before it is lit.
    g.chain({s.input, s.prelevels, s.sizer_b, s.distance, s.flatten, s.smoother, s.medianzero1, s.cutblack,
             s.recolor, s.embosshub, blend, s.boost, s.medianzero2, s.densify1, s.lighting, s.imagemul, s.dejag,
             s.densify2, s.sharpener, s.output});
  } else {
    // The layer's own colours, taken at colortap, multiplied onto the greyed bevel.
    g.chain({s.input, s.prelevels, s.sizer_a, s.tapmul, s.colortap, s.sizer_b, s.distance, s.flatten, s.smoother,
             s.medianzero1, s.cutblack, s.embosshub, blend, s.boost, s.medianzero2, s.densify1, s.graying,
             s.imagemul, s.colormul, s.lighting, s.dejag, s.densify2, s.sharpener, s.output});
    // The colours have to be taken before the distance map, which keeps only distances and none of
    // the layer's hues. They are multiplied back after the bevel has been greyed.
    g.aux(s.colormul, s.colortap);
  }
  // The blend gets the unlit shape from embosshub as its input and the lit version of the same
  // shape as its aux. The emboss is not part of the main chain, so without this link and the next
  // one no lighting would reach the output.
  g.aux(blend, s.emboss);
  g.chain({s.embosshub, s.emboss});
  // The picture is joined here for both modes, since imagemul stands in either chain.
  g.aux(s.imagemul, s.picture);
}

// The name is what other operations use to create this one; Brasscrest asks for sx:crispcut five
// times, so renaming it would break that effect.
const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:crispcut",
             .title = N_("Crispcut"),
             .categories = "Artistic",
             .reference_hash = "sx-crispcut-distance-bevel",
             .description = N_("A heavy modification of my existing facet plugin. GEGL makes a bevel allowing choice "
                               "of bevel size, and internal blend modes.  Different blend modes do different things "
                               "regarding detail, depth or presence of a shine effect."),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Crispcut...")},
    .properties = properties,
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
