// Stylestack Classic: the early all-in-one text styler.
//
// From the bottom of the chain up: an optional image file laid on the text (through a
// hue/chroma/lightness adjustment), an optional linear gradient, a bevel, a recolouring, an
// optional aureole, an outline and a drop shadow or glow. The outline and the shadow are always
// in the chain but start at opacity 0. Three enums choose how the bevel, the aureole and the
// gradient are blended; every choice is a node of its own made in attach, and update only
// re-links.
#include "frame/frame.h"

namespace {

// Picks which group of controls the dialog shows and nothing more: neither attach nor update reads
// it, so stages whose controls are hidden keep working with their current values.
enum class Panel : int { StrokeShadow = 0, AureoleBevel, ImageGradient };
// The numbers are repeated by hand in bevel_blend_type, and update turns the value into a node. A
// new blend therefore needs an entry here, one in the table, a node made in attach and a case in
// update's pick; without the case the choice falls back to Multiply.
enum class BevelBlend : int { Multiply = 0, GrainMerge, Subtract, GrainExtract };
// Unlike the blend enums this one is never looked at in update. The redirect in attach hands it to
// the grow-shape of gegl:dropshadow, so the order square, circle, diamond has to agree with that
// operation's own list.
enum class GrowShape : int { Square = 0, Circle, Diamond };
// Not interchangeable with GradientBlend, although the names overlap. The two lists agree up to
// LinearLight = 8, then part: HardLight is 9 here but 10 there, because the gradient has HSVHue in
// between.
enum class AureoleBlend : int {
  Over = 0, GrainMerge, Addition, Softlight, Screen, Multiply, HSLColor, Overlay, LinearLight, HardLight, Burn,
  LCHColor
};
// HSVHue sits at 9 and pushes the last three up by one against AureoleBlend: HardLight 10, Burn
// 11, LCHColor 12. Inserting a value in the middle would renumber what follows and put it out of
// step with gradient_blend_type.
enum class GradientBlend : int {
  Over = 0, GrainMerge, Addition, Softlight, Screen, Multiply, HSLColor, Overlay, LinearLight, HSVHue, HardLight,
  Burn, LCHColor
};

// The middle string of each entry is what the visible conditions in the property list compare
// against, as in "guichange {aureolebevel}". Renaming one means changing each condition that
// mentions it, and the compiler does not notice a mismatch.
const sx::EnumType panel_type{"guiend",
                              {{0, "strokeshadow", N_("Outline and Shadow")},
                               {1, "aureolebevel", N_("Bevel and Aureole")},
                               {2, "imagegradient", N_("Image file upload and Gradient")}}};

// The numbers are plain literals, not taken from BevelBlend, so the two have to be kept equal by
// hand. With 1 and 2 swapped, for instance, a user choosing GrainMerge would get the Subtract
// node.
const sx::EnumType bevel_blend_type{"GeglBlendModeType",
                                    {{0, "Multiply", N_("Multiply")},
                                     {1, "GrainMerge", N_("GrainMerge")},
                                     {2, "Subtract", N_("Subtract")},
                                     {3, "GrainExtract", N_("GrainExtract")}}};

// The numbers follow GrowShape, whose default in the property list is Circle, 1, and not the first
// entry.
const sx::EnumType grow_shape_type{"GeglstrokeGrowShapes",
                                   {{0, "square", N_("Square")}, {1, "circle", N_("Circle")}, {2, "diamond", N_("Diamond")}}};

// Twelve entries, 0 to 11, in the order of AureoleBlend. It cannot share the gradient's table,
// since 9 means HardLight here and HSVHue there.
const sx::EnumType aureole_blend_type{"GeglBlendModeTypeau",
                                      {{0, "Over", N_("Over")},
                                       {1, "GrainMerge", N_("GrainMerge")},
                                       {2, "Addition", N_("Addition")},
                                       {3, "Softlight", N_("Softlight")},
                                       {4, "Screen", N_("Screen")},
                                       {5, "Multiply", N_("Multiply")},
                                       {6, "HSLColor", N_("HSLColor")},
                                       {7, "Overlay", N_("Overlay")},
                                       {8, "LinearLight", N_("LinearLight")},
                                       {9, "HardLight", N_("HardLight")},
                                       {10, "Burn", N_("Burn")},
                                       {11, "LCHColor", N_("LCHColor")}}};

// Thirteen entries, 0 to 12, in the order of GradientBlend.
const sx::EnumType gradient_blend_type{"GeglBlendModeTypeg",
                                       {{0, "Over", N_("Over")},
                                        {1, "GrainMerge", N_("GrainMerge")},
                                        {2, "Addition", N_("Addition")},
                                        {3, "Softlight", N_("Softlight")},
                                        {4, "Screen", N_("Screen")},
                                        {5, "Multiply", N_("Multiply")},
                                        {6, "HSLColor", N_("HSLColor")},
                                        {7, "Overlay", N_("Overlay")},
                                        {8, "LinearLight", N_("LinearLight")},
                                        {9, "HSVHue", N_("HSVHue")},
                                        {10, "HardLight", N_("Hardlight")},
                                        {11, "Burn", N_("Burn")},
                                        {12, "LCHColor", N_("LCHColor")}}};

// Each property in the list at the end is tied to a field by member pointer. Only seven fields are
// read by update: the three blend choices, the two opacities and the two flags, since these decide
// which nodes are linked. Except for guichange, the others reach their nodes through the redirects
// of attach and need no code in update.
struct Props {
  Panel guichange;
  BevelBlend blendmodebevel2;
  // Path of the image file, passed on to the src of the gegl:layer node.
  gchar* src;
  double layeropacity;
  // Colour the text is multiplied by. The default is white, which leaves the text's colours as
  // they are.
  GeglColor* optioncolor;
  // Drives the property called bevel2 of sx:ridge, while bevel1 below goes to the property of its
  // own name.
  int depth;
  double bevel1;
  double radius1;
  // Works as a strength and as a switch: it is redirected to the outline node, and update also
  // leaves that node out of the chain while the value is 0.
  double opacitystroke;
  double xstroke;
  double ystroke;
  GrowShape grow_shape;
  double radiusstroke;
  double grow_radiusstroke;
  GeglColor* colorstroke;
  // The same double role for the shadow or glow: at 0 update drops the shadow node from the chain,
  // above 0 it is the shadow's opacity.
  double opacity;
  double hue;
  double chroma;
  double lightness;
  double x;
  double y;
  GeglColor* color;
  double grow_radius;
  double radius;
  sx::Flag aureole;
  AureoleBlend blendmodeaureole2;
  double aureoleradius;
  double aureolegrow_radius;
  double aureoleopacity;
  GeglColor* aureolevalue;
  double fixoutline;
  sx::Flag gradient;
  GradientBlend blendmodegradient2;
  // The four gradient coordinates are in pixels and do not scale with the picture. The defaults
  // run from (659, 49) to (647, 572), 12 pixels left and 523 down, so nearly straight down.
  double start_x;
  double start_y;
  double end_x;
  double end_y;
  GeglColor* start_color;
  GeglColor* end_color;
};

// The nodes are made once in attach and afterwards only linked differently. update reads these
// pointers without a check, so attach has to have filled in each one it uses.
struct State {
  GeglNode *input, *output;
  GeglNode *hues, *picture, *outline, *shadow, *glow, *imageatop, *gradover, *bevel, *tint;
  // Pass-through nodes that mark where the main chain forks. Four of them feed both the next stage
  // and a side branch that returns as the aux of a later blend. hubgradient has no side branch,
  // because the gradient is drawn from its own coordinates and takes no input.
  GeglNode *hubtint, *hubpicture, *hubbevel, *hubglow, *hubgradient;
  GeglNode *recolor, *bevelmultiply, *gradient, *glowover, *clip;
  // bevel blends
  GeglNode *bevelgrainextract, *bevelgrainmerge, *bevelsubtract;
  // aureole blends
  GeglNode *glowgrainmerge, *glowaddition, *glowoverlay, *glowmultiply, *glowscreen, *glowhslcolor, *glowsoftlight,
      *glowlinearlight;
  // gradient blends
  GeglNode *gradgrainmerge, *gradaddition, *gradoverlay, *gradmultiply, *gradscreen, *gradhslcolor, *gradsoftlight,
      *gradhsvhue, *gradlinearlight;
  GeglNode *glowhardlight, *gradhardlight, *gradburn, *glowburn, *gradlchcolor, *glowlchcolor;
};

// A gimp:layer-mode blend with automatic compositing; lab blending for the two modes that ask
// for it.
GeglNode* blend(sx::Context<Props, State>& g, const char* name, int mode, bool lab = false) {
  // Asked for by grain merge and linear light in the aureole and gradient lists. The bevel's grain
  // merge uses the same mode number without it, and so keeps the operation's default blend space.
  if (lab) return g.node(name, "gimp:layer-mode", {{"layer-mode", mode}, {"composite-mode", 0}, {"blend-space", 3}});
  return g.node(name, "gimp:layer-mode", {{"layer-mode", mode}, {"composite-mode", 0}});
}

// Makes every node any choice can need, links a complete first chain and ties the properties to
// the nodes. The nodes have to exist before they are linked or redirected, so the three steps keep
// this order. Because the redirects belong to nodes and not to links, a stage that update takes
// out and later puts back still has its current settings.
void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  // Made and redirected here but not linked yet; update puts it between the picture and imageatop.
  s.hues = g.node("hues", "gegl:hue-chroma");
  // gegl:layer lays the image file over its own input, which is the text coming from hubpicture.
  s.picture = g.node("picture", "gegl:layer");
  s.outline = g.node("outline", "gegl:dropshadow");
  s.shadow = g.node("shadow", "gegl:dropshadow");
  // Another operation of the sx family, reached by name only. Its property names appear as strings
  // in the redirects below, so renaming one there breaks the connection here without a compile
  // error. The same holds for sx:ridge.
  s.glow = g.node("glow", "sx:aureole");
  // Source-atop keeps the alpha of its input, here the text, so the image shows only inside the
  // letters and does not spill over their edges.
  s.imageatop = g.node("imageatop", "gegl:src-atop");
  // First choice of the gradient blends and the fallback in update. Source-atop holds the
  // gradient, which has no edges of its own, to the shape of the text.
  s.gradover = g.node("gradover", "gegl:src-atop");
  s.bevel = g.node("bevel", "sx:ridge");
  s.tint = g.node("tint", "gegl:color-overlay");
  s.hubtint = g.node("hubtint", "gegl:nop");
  s.hubpicture = g.node("hubpicture", "gegl:nop");
  s.hubbevel = g.node("hubbevel", "gegl:nop");
  s.hubglow = g.node("hubglow", "gegl:nop");
  s.hubgradient = g.node("hubgradient", "gegl:nop");
  // Multiplying by the overlay recolours the text: white keeps its colours, another colour tints them.
  s.recolor = g.node("recolor", "gegl:multiply");
  // The default bevel blend is GEGL's own multiply, whereas the three other bevel choices are
  // gimp:layer-mode nodes made by blend().
  s.bevelmultiply = g.node("bevelmultiply", "gegl:multiply");
  s.gradient = g.node("gradient", "gegl:linear-gradient");
  // First choice of the aureole blends, for the same reason a source-atop: it colours where the
  // text already has alpha and does not widen the shape that the outline and shadow later grow
  // from.
  s.glowover = g.node("glowover", "gegl:src-atop");
  s.clip = g.node("clip", "gegl:crop");

  // One node for each choice rather than one node whose mode changes, so that update has only
  // links to alter. The integers are passed unchanged as layer-mode; the same blend has the same
  // number in all three groups, such as 47 for grain merge.
  s.bevelgrainextract = blend(g, "bevelgrainextract", 46);
  s.bevelgrainmerge = blend(g, "bevelgrainmerge", 47);
  s.bevelsubtract = blend(g, "bevelsubtract", 34);
  s.glowgrainmerge = blend(g, "glowgrainmerge", 47, true);
  s.glowaddition = blend(g, "glowaddition", 33);
  s.glowoverlay = blend(g, "glowoverlay", 23);
  s.glowmultiply = blend(g, "glowmultiply", 30);
  s.glowscreen = blend(g, "glowscreen", 31);
  s.glowhslcolor = blend(g, "glowhslcolor", 39);
  s.glowsoftlight = blend(g, "glowsoftlight", 45);
  s.glowlinearlight = blend(g, "glowlinearlight", 50, true);
  s.gradgrainmerge = blend(g, "gradgrainmerge", 47, true);
  s.gradaddition = blend(g, "gradaddition", 33);
  s.gradoverlay = blend(g, "gradoverlay", 23);
  s.gradmultiply = blend(g, "gradmultiply", 30);
  s.gradscreen = blend(g, "gradscreen", 31);
  s.gradhslcolor = blend(g, "gradhslcolor", 39);
  s.gradsoftlight = blend(g, "gradsoftlight", 45);
  s.gradhsvhue = blend(g, "gradhsvhue", 37);
  s.gradlinearlight = blend(g, "gradlinearlight", 50, true);
  s.glowhardlight = blend(g, "glowhardlight", 44);
  s.gradhardlight = blend(g, "gradhardlight", 44);
  s.gradburn = blend(g, "gradburn", 43);
  s.glowburn = blend(g, "glowburn", 43);
  s.gradlchcolor = blend(g, "gradlchcolor", 26);
  s.glowlchcolor = blend(g, "glowlchcolor", 26);

  // The chain before any change: every stage in, each blend at its first choice.
  g.chain({s.input, s.hubpicture, s.imageatop, s.hubgradient, s.gradover, s.clip, s.hubbevel, s.bevelmultiply,
           s.hubtint, s.recolor, s.hubglow, s.glowover, s.outline, s.shadow, s.output});
  // The side branches. chain links main inputs only, so the branches' way back into the main chain
  // takes the separate aux calls below, with the receiving node first and the source second.
  g.chain({s.hubpicture, s.picture});
  g.chain({s.hubglow, s.glow});
  g.chain({s.hubbevel, s.bevel});
  g.chain({s.hubtint, s.tint});
  g.aux(s.bevelmultiply, s.bevel);
  g.aux(s.recolor, s.tint);
  g.aux(s.glowover, s.glow);
  // A first link only: update replaces it with the one from hues, so that hue, chroma and
  // lightness act on the image.
  g.aux(s.imageatop, s.picture);
  // The gradient node needs no chain call before this, as it generates its pixels without an
  // input.
  g.aux(s.gradover, s.gradient);

  // Left is the name in this filter's property list, right the name on the node. They are matched
  // as strings, and the left ones mostly use underscores where GEGL uses hyphens.
  g.redirect("layeropacity", s.picture, "opacity");
  g.redirect("hue", s.hues, "hue");
  g.redirect("chroma", s.hues, "chroma");
  g.redirect("lightness", s.hues, "lightness");
  g.redirect("x", s.shadow, "x");
  g.redirect("y", s.shadow, "y");
  g.redirect("ystroke", s.outline, "y");
  g.redirect("xstroke", s.outline, "x");
  g.redirect("opacity", s.shadow, "opacity");
  g.redirect("grow_radius", s.shadow, "grow-radius");
  g.redirect("radius", s.shadow, "radius");
  g.redirect("color", s.shadow, "color");
  // The shadow keeps gegl:dropshadow's own grow shape; this one shapes the outline only.
  g.redirect("grow_shape", s.outline, "grow-shape");
  g.redirect("opacitystroke", s.outline, "opacity");
  g.redirect("radiusstroke", s.outline, "radius");
  g.redirect("grow_radiusstroke", s.outline, "grow-radius");
  g.redirect("colorstroke", s.outline, "color");
  // The names cross here: the depth control drives bevel2, and bevel1 is the lighting angle.
  g.redirect("depth", s.bevel, "bevel2");
  g.redirect("radius1", s.bevel, "radius1");
  g.redirect("bevel1", s.bevel, "bevel1");
  g.redirect("optioncolor", s.tint, "value");
  g.redirect("src", s.picture, "src");
  g.redirect("aureolegrow_radius", s.glow, "grow-radius");
  g.redirect("aureoleradius", s.glow, "radius");
  g.redirect("aureoleopacity", s.glow, "opacity");
  // The aureole's colour property is called value2 on sx:aureole, not value as on
  // gegl:color-overlay.
  g.redirect("aureolevalue", s.glow, "value2");
  g.redirect("fixoutline", s.glow, "fixoutline");
  g.redirect("start_x", s.gradient, "start-x");
  g.redirect("start_y", s.gradient, "start-y");
  g.redirect("end_x", s.gradient, "end-x");
  g.redirect("end_y", s.gradient, "end-y");
  g.redirect("start_color", s.gradient, "start-color");
  g.redirect("end_color", s.gradient, "end-color");
}

// Chooses one node from each blend list, links the main chain for the stages now in use, then
// renews the side branches. An input pad holds one link, so linking it again replaces the old one.
// Links left on nodes that drop out need no removal, since no path leads from those nodes to the
// output.
void update(sx::Context<Props, State>& g) {
  const State& s = g.state;
  const Props& p = g.props;
  // A value outside a list falls back to its first choice, so the chain is never cut short.
  GeglNode* bevel_blend = sx::Graph::pick(p.blendmodebevel2,
                                          {{BevelBlend::Multiply, s.bevelmultiply},
                                           {BevelBlend::GrainMerge, s.bevelgrainmerge},
                                           {BevelBlend::Subtract, s.bevelsubtract},
                                           {BevelBlend::GrainExtract, s.bevelgrainextract}},
                                          s.bevelmultiply);
  // Picked even while the aureole is off; the result is then simply not used. The same goes for
  // the gradient's blend below.
  GeglNode* aureole_blend = sx::Graph::pick(p.blendmodeaureole2,
                                            {{AureoleBlend::Over, s.glowover},
                                             {AureoleBlend::GrainMerge, s.glowgrainmerge},
                                             {AureoleBlend::Addition, s.glowaddition},
                                             {AureoleBlend::Softlight, s.glowsoftlight},
                                             {AureoleBlend::Screen, s.glowscreen},
                                             {AureoleBlend::Multiply, s.glowmultiply},
                                             {AureoleBlend::HSLColor, s.glowhslcolor},
                                             {AureoleBlend::Overlay, s.glowoverlay},
                                             {AureoleBlend::LinearLight, s.glowlinearlight},
                                             {AureoleBlend::HardLight, s.glowhardlight},
                                             {AureoleBlend::Burn, s.glowburn},
                                             {AureoleBlend::LCHColor, s.glowlchcolor}},
                                            s.glowover);
  // GradientBlend is a separate enum class, so an aureole value cannot slip into this list by
  // mistake.
  GeglNode* gradient_blend = sx::Graph::pick(p.blendmodegradient2,
                                             {{GradientBlend::Over, s.gradover},
                                              {GradientBlend::GrainMerge, s.gradgrainmerge},
                                              {GradientBlend::Addition, s.gradaddition},
                                              {GradientBlend::Softlight, s.gradsoftlight},
                                              {GradientBlend::Screen, s.gradscreen},
                                              {GradientBlend::Multiply, s.gradmultiply},
                                              {GradientBlend::HSLColor, s.gradhslcolor},
                                              {GradientBlend::Overlay, s.gradoverlay},
                                              {GradientBlend::LinearLight, s.gradlinearlight},
                                              {GradientBlend::HSVHue, s.gradhsvhue},
                                              {GradientBlend::HardLight, s.gradhardlight},
                                              {GradientBlend::Burn, s.gradburn},
                                              {GradientBlend::LCHColor, s.gradlchcolor}},
                                             s.gradover);

  // An outline or shadow at opacity 0 draws nothing: it stays out of the chain until it does.
  GeglNode* outline = p.opacitystroke > 0 ? s.outline : nullptr;
  // The shadow comes after the outline and is therefore cast by the outlined text. chain skips a
  // null entry: with the outline at 0 and the shadow at 0.5, recolor or the aureole's blend leads
  // straight to the shadow.
  GeglNode* shadow = p.opacity > 0 ? s.shadow : nullptr;
  // Plain bools, because they steer both the choice of chain and the side links further down; the
  // two uses have to agree.
  const bool aureole = static_cast<bool>(p.aureole), gradient = static_cast<bool>(p.gradient);
  // Four chains for the two switches. The gradient enters before the bevel and the recolouring, so
  // it is embossed and tinted along with the text; the aureole enters after both and keeps its own
  // colour. With only the aureole on, imageatop leads directly to clip, and hubgradient and the
  // gradient's blend are bypassed. The bevel has no switch and is in all four.
  if (aureole && gradient)
    g.chain({s.input, s.hubpicture, s.imageatop, s.hubgradient, gradient_blend, s.clip, s.hubbevel, bevel_blend,
             s.hubtint, s.recolor, s.hubglow, aureole_blend, outline, shadow, s.output});
  else if (aureole)
    g.chain({s.input, s.hubpicture, s.imageatop, s.clip, s.hubbevel, bevel_blend, s.hubtint, s.recolor, s.hubglow,
             aureole_blend, outline, shadow, s.output});
  else if (gradient)
    g.chain({s.input, s.hubpicture, s.imageatop, s.hubgradient, gradient_blend, s.clip, s.hubbevel, bevel_blend,
             s.hubtint, s.recolor, outline, shadow, s.output});
  else
    g.chain({s.input, s.hubpicture, s.imageatop, s.clip, s.hubbevel, bevel_blend, s.hubtint, s.recolor, outline,
             shadow, s.output});

  // After the first update the image file passes through the hue/chroma/lightness adjustment.
  g.chain({s.hubpicture, s.picture, s.hues});
  // hubglow is in the main chain only while the aureole is on, so its branch is linked under the
  // same condition.
  if (aureole) g.chain({s.hubglow, s.glow});
  g.chain({s.hubbevel, s.bevel});
  g.chain({s.hubtint, s.tint});
  // Needed at each change of the blend: attach gave an aux only to the first choice of each list,
  // so a newly picked node would otherwise blend with nothing.
  g.aux(bevel_blend, s.bevel);
  // Does not depend on any choice and repeats the link from attach. For a channel of 0.5 in the
  // text, an overlay channel of 1.0 leaves 0.5 and one of 0.2 gives 0.1.
  g.aux(s.recolor, s.tint);
  if (aureole) g.aux(aureole_blend, s.glow);
  // No hub link goes with this one, as the gradient has no input to feed.
  if (gradient) g.aux(gradient_blend, s.gradient);
  g.aux(s.imageatop, s.hues);
}

// The names in the property list have to match the first argument of the redirects in attach. With
// the defaults both flags are off and both opacities are 0, so only the image, bevel and
// recolouring stages and the crop are in the chain. The x and y offsets of outline and shadow have
// a ui_range but no range: the slider's span is not declared as a limit on the value.
const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:stylestack",
             .title = N_("Stylestack Classic"),
             .categories = "Generic",
             .reference_hash = "sx-stylestack-classic-early-2023",
             .description = N_("GEGL text styling and speciality image outlining filter from early 2023 before major "
                               "overhauls. Text recoloring only works if the color is white.  ")},
    .properties =
        {
            sx::choice(&Props::guichange, "guichange", N_("Part of filter to be displayed"), panel_type,
                       Panel::StrokeShadow)
                .blurb(N_("Change the GUI option")),
            sx::choice(&Props::blendmodebevel2, "blendmodebevel2", N_("Blend Mode of Bevel's emboss'"),
                       bevel_blend_type, BevelBlend::Multiply)
                .visible("guichange {aureolebevel}"),
            sx::file_path(&Props::src, "src", N_("Optional image file overlay upload "))
                .blurb(N_("Source image file path (png, jpg, raw, svg, bmp, tif, ...)"))
                .visible("guichange {imagegradient}"),
            sx::real(&Props::layeropacity, "layeropacity", N_("Opacity of Image File Overlay"), 1.0)
                .range(0, 1)
                .ui_range(0, 1)
                .visible("guichange {imagegradient}"),
            sx::color(&Props::optioncolor, "optioncolor", N_("Optional Color Overlay"), "#ffffff")
                .visible("guichange {strokeshadow}"),
            sx::integer(&Props::depth, "depth", N_("Bevel Depth --ENABLE BEVEL"), 1)
                .blurb(N_("Filter width"))
                .range(1, 70)
                .ui_range(1, 70)
                .visible("guichange {aureolebevel}"),
            sx::real(&Props::bevel1, "bevel1", N_("Rotate Bevel Lighting (90 resets)"), 90.0)
                .blurb(N_("Elevation angle (degrees)"))
                .range(55, 125)
                .ui_range(55, 125)
                .unit("degree")
                .visible("guichange {aureolebevel}"),
            sx::real(&Props::radius1, "radius1", N_("Radius of Bevel"), 7.0)
                .range(1, 12)
                .ui_range(1, 12)
                .gamma(1.5)
                .visible("guichange {aureolebevel}"),
            sx::real(&Props::opacitystroke, "opacitystroke", N_("Outline's Opacity --ENABLE OUTLINE"), 0.0)
                .range(0, 1)
                .ui_range(0, 1)
                .steps(0.01, 0.1)
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::xstroke, "xstroke", N_("Outline X Position"), 0.0)
                .blurb(N_("Horizontal shadow offset"))
                .ui_range(-10, 10)
                .steps(1, 10)
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::ystroke, "ystroke", N_("Outline Y Position"), 0.0)
                .blurb(N_("Vertical shadow offset"))
                .ui_range(-10, 10)
                .steps(1, 10)
                .visible("guichange {strokeshadow}"),
            sx::choice(&Props::grow_shape, "grow_shape", N_("Grow shape"), grow_shape_type, GrowShape::Circle)
                .blurb(N_("The shape to expand or contract the stroke in"))
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::radiusstroke, "radiusstroke", N_("Outline's Blur radius"), 0.0)
                .range(0, 3)
                .ui_range(0, 3)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance")
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::grow_radiusstroke, "grow_radiusstroke", N_("Outline's Grow radius"), 12.0)
                .blurb(N_("The distance to expand the stroke before blurring; a negative value will contract the "
                          "stroke instead"))
                .range(0, 100)
                .ui_range(0, 50)
                .digits(0)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance")
                .visible("guichange {strokeshadow}"),
            sx::color(&Props::colorstroke, "colorstroke", N_("Outline's Color"), "#000000")
                .blurb(N_("The shadow's color (defaults to 'black')"))
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::opacity, "opacity", N_("Shadow/Glow Opacity --ENABLE SHADOW/GLOW"), 0.0)
                .range(0, 1)
                .ui_range(0, 1)
                .steps(0.01, 0.1)
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::hue, "hue", N_("Hue"), 0.0)
                .blurb(N_("Hue adjustment"))
                .range(-180, 180)
                .ui_range(-180, 180)
                .visible("guichange {imagegradient}"),
            sx::real(&Props::chroma, "chroma", N_("Chroma"), 0.0)
                .blurb(N_("Chroma adjustment"))
                .range(-100, 100)
                .ui_range(-100, 100)
                .visible("guichange {imagegradient}"),
            sx::real(&Props::lightness, "lightness", N_("Lightness"), 0.0)
                .blurb(N_("Lightness adjustment"))
                .range(-100, 100)
                .ui_range(-100, 100)
                .visible("guichange {imagegradient}"),
            sx::real(&Props::x, "x", N_("Shadow/Glow X"), 10.0)
                .blurb(N_("Horizontal shadow offset"))
                .ui_range(-40, 40)
                .steps(1, 10)
                .unit("pixel-distance")
                .axis("x")
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::y, "y", N_("Shadow/Glow Y"), 10.0)
                .blurb(N_("Vertical shadow offset"))
                .ui_range(-40, 40)
                .steps(1, 10)
                .unit("pixel-distance")
                .axis("y")
                .visible("guichange {strokeshadow}"),
            sx::color(&Props::color, "color", N_("Shadow/Glow Color"), "black")
                .blurb(N_("The shadow's color (defaults to 'black')"))
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::grow_radius, "grow_radius", N_("Shadow/Glow Grow radius"), 0.0)
                .blurb(N_("The distance to expand the shadow before blurring; a negative value will contract the "
                          "shadow instead"))
                .range(0, 100)
                .ui_range(0, 50)
                .digits(0)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance")
                .visible("guichange {strokeshadow}"),
            sx::real(&Props::radius, "radius", N_("Shadow/Glow Blur radius"), 12.0)
                .range(0, G_MAXDOUBLE)
                .ui_range(0, 300)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance")
                .visible("guichange {strokeshadow}"),
            sx::boolean(&Props::aureole, "aureole", N_("Enable Aureole"), false)
                .blurb(N_("Whether to add an aureole effect, which can be slow"))
                .visible("guichange {aureolebevel}"),
            sx::choice(&Props::blendmodeaureole2, "blendmodeaureole2", N_("Blend Mode of Aureole"),
                       aureole_blend_type, AureoleBlend::Over)
                .visible("guichange {aureolebevel}"),
            sx::real(&Props::aureoleradius, "aureoleradius", N_("Aureole's Blur radius"), 4.5)
                .range(0, 30)
                .ui_range(0, 30)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance")
                .visible("guichange {aureolebevel}"),
            sx::real(&Props::aureolegrow_radius, "aureolegrow_radius", N_("Aureole's Grow radius"), 5.0)
                .blurb(N_("The distance to expand the shadow before blurring; a negative value will contract the "
                          "shadow instead"))
                .range(1, 30)
                .ui_range(1, 30)
                .digits(0)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance")
                .visible("guichange {aureolebevel}"),
            sx::real(&Props::aureoleopacity, "aureoleopacity", N_("Aureole's opacity"), 1.4)
                .range(0, 2)
                .ui_range(0, 2)
                .steps(0.01, 0.1)
                .visible("guichange {aureolebevel}"),
            sx::color(&Props::aureolevalue, "aureolevalue", N_("Aureole's Color"), "#ff8f00")
                .blurb(N_("The color to paint over the input"))
                .visible("guichange {aureolebevel}"),
            sx::real(&Props::fixoutline, "fixoutline", N_("Aureole's unmodified pixel fix"), 75.0)
                .blurb(N_("Neighborhood alpha percentile"))
                .range(50, 85)
                .ui_range(50, 85)
                .visible("guichange {aureolebevel}"),
            sx::boolean(&Props::gradient, "gradient", N_("Enable Gradient"), false)
                .blurb(N_("Whether to add Gradient overlay"))
                .visible("guichange {imagegradient}"),
            sx::choice(&Props::blendmodegradient2, "blendmodegradient2", N_("Blend Mode of Gradient"),
                       gradient_blend_type, GradientBlend::Over)
                .visible("guichange {imagegradient}"),
            sx::real(&Props::start_x, "start_x", N_("Gradient X1"), 659.0)
                .unit("pixel-coordinate")
                .axis("x")
                .visible("guichange {imagegradient}"),
            sx::real(&Props::start_y, "start_y", N_("Gradient Y1"), 49.0)
                .unit("pixel-coordinate")
                .axis("y")
                .visible("guichange {imagegradient}"),
            sx::real(&Props::end_x, "end_x", N_("Gradient X2"), 647.0)
                .unit("pixel-coordinate")
                .axis("x")
                .visible("guichange {imagegradient}"),
            sx::real(&Props::end_y, "end_y", N_("Gradient Y2"), 572.0)
                .unit("pixel-coordinate")
                .axis("y")
                .visible("guichange {imagegradient}"),
            sx::color(&Props::start_color, "start_color", N_("Gradient Start Color"), "#34ebd6")
                .blurb(N_("The color at (x1, y1)"))
                .visible("guichange {imagegradient}"),
            sx::color(&Props::end_color, "end_color", N_("Gradient End Color"), "#fe18f2")
                .blurb(N_("The color at (x2, y2)"))
                .visible("guichange {imagegradient}"),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

// The table lies in the unnamed namespace, so this has to stand in the same source file. That
// namespace is also what lets each filter call its parts Props, State, attach, update and
// operation without a clash.
SX_MODULE(operation)
