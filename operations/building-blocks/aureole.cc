// Aureole: a coloured glow along the inside of the edges of a layer's shapes, confined to them.
//
// The output is the glow alone, meant to be blended over the layer. Seven modes share one set of
// nodes made in attach and differ only in how update links them: the plain glow built from an
// edge map, the same from the inverted silhouette ("invert"), both with an image file laid over
// the glow, and three later variants that start from the inverted silhouette of a median-fixed
// layer (plain, with picked noise, and embossed).
#include "frame/frame.h"

namespace {

// The numbers are those of mode_type below, and update switches on them. A new mode needs an entry
// here, one in the list, and a case in update that links its chain through to the output.
enum class Mode : int { Default = 0, Invert, DefaultImage, InvertImage, Feb2024, Grainy, Beveled };
enum class EmbossBlend : int { HardLight = 0, Multiply, Screen, GrainMerge };
// Handed over unchanged to the grow-shape of gegl:dropshadow, so the order must stay that of the
// dropshadow's own enumeration.
enum class GrowShape : int { Square = 0, Circle, Diamond };

// The middle strings are the names that the visible conditions of the properties test, such as
// "mode {grainy  }". Renaming one here without changing those conditions would show or hide the
// wrong sliders.
const sx::EnumType mode_type{"aureolelist",
                             {{0, "default", N_("Default Aureole")},
                              {1, "invert", N_("Invert Transparency")},
                              {2, "defaultimage", N_("Image Upload")},
                              {3, "invertimage", N_("Image Upload with Inverted Transparency")},
                              {4, "feb2024", N_("Feb 2024 Aureole (adjustment layer group compatible) ")},
                              {5, "grainy", N_("Grainy Aureole")},
                              {6, "beveled", N_("Beveled Aureole")}}};

const sx::EnumType emboss_blend_type{"GeglBlendModeTypeau0",
                                     {{0, "hardlight", N_("Hard Light")},
                                      {1, "multiply", N_("Multiply")},
                                      {2, "screen", N_("Screen")},
                                      {3, "grainmerge", N_("Grain Merge")}}};

const sx::EnumType grow_shape_type{"GeglDropshadowGrowShapeau",
                                   {{0, "squareau", N_("Square")},
                                    {1, "circleau", N_("Circle")},
                                    {2, "diamondau", N_("Diamond")}}};

// update reads just mode, bevelblendmode and clippolicy, the three that decide which nodes are
// linked. The other values travel to their nodes through the redirects made in attach.
struct Props {
  Mode mode;
  EmbossBlend bevelblendmode;
  GrowShape grow_shape;
  double x;
  double y;
  double radius;
  double grow_radius;
  double noise;
  double noiserepeat;
  sx::Seed seed;
  double opacity;
  GeglColor* value2;
  // An alpha percentile for the first four modes. fixoutline2 does the similar job in the last
  // three but is a radius in pixels, so the two values can't be exchanged.
  double fixoutline;
  int fixoutline2;
  gchar* image;
  double imageblur;
  sx::Flag clippolicy;
};

// Filled once by attach; update changes the links between these nodes, not the nodes themselves.
struct State {
  GeglNode *input, *output;
  GeglNode *edge, *invert;
  GeglNode *inside1, *inside2, *inside3, *inside4, *inside5;
  GeglNode *grain, *place, *picture;
  // Branching points: a hub passes its input on unchanged, so that one result can feed both the
  // main chain and a side branch. Grainy splits twice and therefore needs two of them, hub3 for
  // the layer and hub2 for the painted glow.
  GeglNode *hub3, *hub2, *hub1;
  GeglNode *clip, *picblur, *glow, *tint, *paint, *fix, *fix2;
  GeglNode *piccut, *picreach;
  GeglNode *embscreen, *embhard, *embgrain, *embmultiply;
  GeglNode* pass;
};

void attach(sx::Context<Props, State>& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  // The edge map: the silhouette with its distance field laid over it, xor'd back against the
  // layer, painted black. The dropshadow of it is the glow that runs along the inner edges.
  s.edge = g.node("edge", "gegl:gegl",
                  {{"string",
                    "   id=1 dst-atop   aux=[  ref=1 distance-transform  ] xor srgb=true aux=[ ref=1 ] "
                    "color-overlay value=#000000  "}});
  // Black wherever the layer is transparent, cropped back to the layer: the inverted silhouette.
  s.invert = g.node("invert", "gegl:gegl",
                    {{"string", "  id=1 src-out aux=[ color value=black]  crop aux=[ ref=1 ] "}});
  // src-in takes its pixels from the aux and multiplies them by the alpha of the input. Which side
  // carries the colour thus matters: inside1 has the layer as aux and is painted afterwards, while
  // inside2, inside3 and inside4 have the finished glow as aux and use just the layer's alpha.
  s.inside1 = g.node("inside1", "gegl:src-in");
  s.inside2 = g.node("inside2", "gegl:src-in");
  s.inside3 = g.node("inside3", "gegl:src-in");
  s.inside4 = g.node("inside4", "gegl:src-in");
  s.inside5 = g.node("inside5", "gegl:src-in");
  // Replaces randomly chosen pixels by a neighbour of theirs, repeatedly, which frays the smooth
  // glow into grain.
  s.grain = g.node("grain", "gegl:noise-pick");
  // src-atop lays the aux over the input but keeps the input's alpha, so the picture takes on the
  // shape of the glow instead of filling its own rectangle.
  s.place = g.node("place", "gegl:src-atop");
  s.picture = g.node("picture", "gegl:layer");
  s.hub3 = g.node("hub3", "gegl:nop");
  s.hub2 = g.node("hub2", "gegl:nop");
  s.hub1 = g.node("hub1", "gegl:nop");
  s.clip = g.node("clip", "gegl:crop");
  s.picblur = g.node("picblur", "gegl:gaussian-blur");
  // The uploaded picture is cut to the layer's area, and as far around it as the blur reaches,
  // before it is blurred: GEGL's blur would otherwise work through the whole file, however
  // little of it lies under the layer. The reach is the layer's extent grown by the blur's own
  // kernel; only its extent is used, never its pixels.
  s.piccut = g.node("piccut", "gegl:crop");
  // Without clip-extent off, the blur would report the layer's own extent. The picture would then
  // be cut flush with the layer, and the blur would mix transparency into it along the borders.
  s.picreach = g.node("picreach", "gegl:gaussian-blur", {{"clip-extent", false}});
  // The dropshadow grows the alpha it receives, blurs it, and puts its input back on top. The
  // result therefore holds the source shape as well as its shadow, and the src-in stages cut it to
  // the layer.
  s.glow = g.node("glow", "gegl:dropshadow");
  s.tint = g.node("tint", "gegl:color-overlay", {{"value", "#00ffffAA"}});
  s.paint = g.node("paint", "gegl:color-overlay");
  // Fills the pixels along the edges that the glow leaves untouched.
  s.fix = g.node("fix", "gegl:median-blur", {{"radius", 1}});
  // Percentile 100 picks the highest alpha in the neighbourhood, so the layer's shapes grow by the
  // radius and the faint pixels on their rims become more solid before the silhouette is inverted.
  s.fix2 = g.node("fix2", "gegl:median-blur", {{"radius", 1}, {"alpha-percentile", 100.0}});
  // The four emboss strings share one pattern: id=1 marks the incoming glow, ref=1 takes it up
  // again inside the aux, where it is embossed, weakened and blended back over the glow. The
  // strengths differ by blend: 0.7 for screen, 0.2 for hard light, 0.5 for the other two.
  s.embscreen = g.node("embscreen", "gegl:gegl",
                       {{"string", "   id=1 screen aux=[ ref=1  emboss opacity value=0.7 ]  "}});
  s.embhard = g.node("embhard", "gegl:gegl",
                     {{"string", "   id=1 hard-light aux=[ ref=1  emboss opacity value=0.2 ] "}});
  s.embgrain = g.node("embgrain", "gegl:gegl",
                      {{"string",
                        "   id=1 gimp:layer-mode layer-mode=grain-merge blend-space=rgb-perceptual aux=[ ref=1  "
                        "emboss opacity value=0.5 ] "}});
  s.embmultiply = g.node("embmultiply", "gegl:gegl",
                         {{"string",
                           "   id=1 gimp:layer-mode layer-mode=multiply aux=[ ref=1  emboss opacity value=0.5 ] "}});
  // The end node when clipping is off: gegl:dst passes its input on and ignores the empty aux.
  s.pass = g.node("pass", "gegl:dst");

  g.redirect("grow_radius", s.glow, "grow-radius");
  g.redirect("radius", s.glow, "radius");
  g.redirect("opacity", s.glow, "opacity");
  g.redirect("grow_shape", s.glow, "grow-shape");
  g.redirect("value2", s.paint, "value");
  g.redirect("x", s.glow, "x");
  g.redirect("y", s.glow, "y");
  // Above 50 the median leans towards the more opaque neighbours, which closes small holes in the
  // glow's alpha; at 100 it takes the most opaque one and so widens the glow by a pixel.
  g.redirect("fixoutline", s.fix, "alpha-percentile");
  // Takes the place of the radius of 1 set at creation. At 0 the layer goes through without
  // growing.
  g.redirect("fixoutline2", s.fix2, "radius");
  g.redirect("image", s.picture, "src");
  // One value drives four settings. picreach must have the same deviations as picblur on both
  // axes: if it were smaller, the cut would fall within the reach of the blur and show as a fading
  // border.
  g.redirect("imageblur", s.picblur, "std-dev-x");
  g.redirect("imageblur", s.picblur, "std-dev-y");
  g.redirect("imageblur", s.picreach, "std-dev-x");
  g.redirect("imageblur", s.picreach, "std-dev-y");
  // This side branch is the same for every mode, so it is linked once here and update leaves it
  // alone. It measures the layer as it comes in.
  g.chain({s.input, s.picreach});
  g.aux(s.piccut, s.picreach);
  g.redirect("noise", s.grain, "pct-random");
  g.redirect("noiserepeat", s.grain, "repeat");
  g.redirect("seed", s.grain, "seed");
}

// Each case links a complete path from input to output, plus the aux inputs that path needs. A
// node placed in a chain without its aux would composite against nothing.
void update(sx::Context<Props, State>& g) {
  const State& s = g.state;
  const Props& p = g.props;
  // Stands last in every chain, so clipping works alike in all modes. With clip, whatever fix2 or
  // the shadow has spread beyond the layer's extent is cut off.
  GeglNode* end = p.clippolicy ? s.clip : s.pass;
  // Chosen whatever the mode, but linked by Beveled alone.
  GeglNode* emboss = sx::Graph::pick(p.bevelblendmode,
                                     {{EmbossBlend::HardLight, s.embhard},
                                      {EmbossBlend::Multiply, s.embmultiply},
                                      {EmbossBlend::Screen, s.embscreen},
                                      {EmbossBlend::GrainMerge, s.embgrain}},
                                     s.embhard);

  switch (p.mode) {
    case Mode::Default:
      // The glow's alpha is what matters up to inside1, which multiplies it with the layer's: 0.8
      // of glow over a layer pixel of 0.5 leaves 0.4. paint comes after that, because inside1
      // brings in the layer's own colours, which have to be covered.
      g.chain({s.input, s.edge, s.glow, s.tint, s.inside1, s.fix, s.paint, end, s.output});
      g.aux(s.inside1, s.input);
      break;
    case Mode::Invert:
      // Here invert works on the glow, not on the layer: a glow alpha of 0.8 becomes 0.2, so the
      // colour gathers where the shadow is weak. The crop inside invert is then to the glow's
      // extent; without it the black source would have no bounds.
      g.chain({s.input, s.edge, s.glow, s.invert, s.tint, s.inside1, s.fix, s.paint, end, s.output});
      g.aux(s.inside1, s.input);
      break;
    case Mode::DefaultImage:
      // hub1 hands the painted glow both to place, as the shape to keep, and to the picture
      // branch, where the file is layered over it. Where the file doesn't reach, the painted
      // colour remains.
      g.chain({s.input, s.edge, s.glow, s.tint, s.inside1, s.fix, s.paint, s.hub1, s.place, end, s.output});
      // The cut has to come before the blur, or the blur would be given the whole picture.
      g.chain({s.hub1, s.picture, s.piccut, s.picblur});
      g.aux(s.inside1, s.input);
      g.aux(s.place, s.picblur);
      break;
    case Mode::InvertImage:
      g.chain({s.input, s.edge, s.glow, s.invert, s.tint, s.inside1, s.fix, s.paint, s.hub1, s.place, end,
               s.output});
      g.chain({s.hub1, s.picture, s.piccut, s.picblur});
      g.aux(s.inside1, s.input);
      g.aux(s.place, s.picblur);
      break;
    case Mode::Feb2024:
      // The order is the reverse of Invert: the layer is inverted first, so the shadow is cast by
      // the empty area around the shapes and spreads inwards over their edges. inside2 keeps the
      // part that lands on the layer. As the inverted silhouette ends at the extent, a shape
      // touching that border gets no glow from that side.
      g.chain({s.input, s.fix2, s.hub1, s.inside2, end, s.output});
      g.chain({s.hub1, s.invert, s.glow, s.paint});
      g.aux(s.inside2, s.paint);
      break;
    case Mode::Grainy:
      // The noise may carry glow pixels to places where the glow is faint or absent. inside5
      // multiplies them by the alpha of the smooth glow, so a picked pixel of 0.8 where the glow
      // is 0.5 ends at 0.4, and inside3 then confines the result to the layer.
      g.chain({s.input, s.fix2, s.hub3, s.inside3, end, s.output});
      g.aux(s.inside3, s.inside5);
      g.chain({s.hub3, s.invert, s.glow, s.paint, s.hub2, s.inside5});
      g.aux(s.inside5, s.grain);
      g.chain({s.hub2, s.grain});
      break;
    case Mode::Beveled:
      // As Feb2024, with the painted glow embossed before it is cut to the layer. Embossing
      // afterwards would also raise a relief along the cut itself.
      g.chain({s.input, s.fix2, s.hub1, s.inside4, end, s.output});
      g.chain({s.hub1, s.invert, s.glow, s.paint, emboss});
      g.aux(s.inside4, emboss);
      break;
  }
  // Keeps the result within the layer's extent.
  g.aux(s.clip, s.input);
}

// The visible conditions hide a control but don't stop its value: the colour, hidden in the two
// image modes, still paints the glow beneath the picture. Conditions beginning with ! list the
// modes that hide a control, so a new mode shows those controls until it is added, and lacks the
// others until it is named there.
const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:aureole",
             .title = N_("Aureole (to blend)"),
             .reference_hash = "sx-aureole-inner-glow-seven-modes",
             .description = N_("GEGL does an aureole effect. For this filter to work you need to use the 'Normal' or "
                               "other blending options. Or a duplicate layer on top.  "),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Aureole (to blend)...")},
    .properties =
        {
            sx::choice(&Props::mode, "mode", N_("Mode:"), mode_type, Mode::Default)
                .blurb(N_("Change the default mode of Aureole to an alternative mode where aureole inverts "
                          "transparency and or allows image file uploads over it.")),
            sx::choice(&Props::bevelblendmode, "bevelblendmode", N_("Emboss blend mode:"), emboss_blend_type,
                       EmbossBlend::HardLight)
                .visible("mode {beveled  }"),
            sx::choice(&Props::grow_shape, "grow_shape", N_("Grow shape"), grow_shape_type, GrowShape::Circle)
                .blurb(N_("The shape to expand or contract the shadow in")),
            sx::real(&Props::x, "x", N_("X"), 0.0)
                .blurb(N_("Horizontal shadow offset"))
                .range(-20, 20)
                .ui_range(-20, 20)
                .steps(1, 2)
                .axis("x"),
            sx::real(&Props::y, "y", N_("Y"), 0.0)
                .blurb(N_("Vertical shadow offset"))
                .range(-20, 20)
                .ui_range(-20, 20)
                .steps(1, 2)
                .axis("y"),
            sx::real(&Props::radius, "radius", N_("Blur radius"), 9.0)
                .range(0, 60)
                .ui_range(0, 40)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance"),
            sx::real(&Props::grow_radius, "grow_radius", N_("Grow radius"), 4.0)
                .blurb(N_("The distance to expand the shadow before blurring. When using inverted modes this "
                          "setting needs to be at a reasonable degree for it's effect to be noticable."))
                .range(1, 40)
                .ui_range(1, 30)
                .digits(0)
                .gamma(1.5)
                .steps(1, 5)
                .unit("pixel-distance"),
            sx::real(&Props::noise, "noise", N_("Increase Noise"), 60.0)
                .range(10, 100)
                .ui_range(10, 100)
                .visible("mode {grainy  }"),
            sx::real(&Props::noiserepeat, "noiserepeat", N_("Repetition of noise"), 8.0)
                .range(5, 100)
                .ui_range(5, 100)
                .visible("mode {grainy  }"),
            sx::seed(&Props::seed, "seed", N_("Noise seed")).visible("mode {grainy  }"),
            sx::real(&Props::opacity, "opacity", N_("Opacity"), 1.2).range(0, 2).ui_range(0, 2).steps(0.01, 0.1),
            sx::color(&Props::value2, "value2", N_("Color"), "#fbff00")
                .blurb(N_("The color to paint over the input"))
                .meta("role", "color-primary")
                .visible("!mode {defaultimage, invertimage  }"),
            sx::real(&Props::fixoutline, "fixoutline", N_("Median to fix non-effected pixels on edges"), 60.0)
                .blurb(N_("Due to a bug I can't solve, not all pixels will be effected by aureole. Median blur "
                          "solves that problem.'"))
                .range(50, 100)
                .ui_range(50, 100)
                .visible("!mode {feb2024, grainy, beveled   }"),
            sx::integer(&Props::fixoutline2, "fixoutline2", N_("Median to fix non-effected pixels on edges 2"), 1)
                .blurb(N_("Due to a bug I can't solve, not all pixels will be effected by aureole. Median blur "
                          "solves that problem."))
                .range(0, 5)
                .ui_range(0, 5)
                .visible("mode {grainy, feb2024, beveled  }"),
            sx::file_path(&Props::image, "image", N_("Upload image file"))
                .blurb(N_("Upload image file for Aureole"))
                .visible("!mode {default, grainy, feb2024, beveled, invert  }"),
            sx::real(&Props::imageblur, "imageblur", N_("Blur image uploaded"), 0.0)
                .blurb(N_("Blur image file upload only"))
                .range(0, 20)
                .ui_range(0, 20)
                .visible("!mode {default, invert, grainy, beveled, feb2024  }"),
            sx::boolean(&Props::clippolicy, "clippolicy", N_("Clip setting (bug trade off)"), true)
                .blurb(N_("Enable or disable the aureole's clip. When disabled it will create a border bug when "
                          "blur radius is high. When enabled it will clip Gimp's layers to image size setting.")),
        },
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
