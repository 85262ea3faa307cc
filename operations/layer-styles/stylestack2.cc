// Stylestack, Gilded Edition: the all-in-one text styler with six dialog panels.
//
// The layer runs down one main chain: thin-to-bold, a very mild blur, an optional recolour,
// then a series of taps and compositors. Each tap hands the image at that point to a branch
// (bevel, glass, second outline, knock-out, aureole, outline) whose result lands on the aux pad
// of a compositor further down. Every alternative a setting can need is made in attach; the
// update re-links the chain and the six branches from the current values and creates nothing.
// A disabled effect is a gegl:dst compositor, which keeps its input and ignores its aux.
#include "frame/facet_blends.h"
#include "frame/frame.h"


namespace {

// ---------------------------------------------------------------------------------------------
// Enumerations

enum class Panel : int { strokeshadow, aureolebevel, outlinespecial, extraosg, glasstextpartner, misc };

// The second string in each row is the nick that the visibility expressions further down compare
// guichange with. A nick changed here has to change in the matching constant as well, or the
// settings of that panel lose their condition. N_ only marks a label for translation and leaves
// the text itself untouched.
const sx::EnumType panel_type{"guiendzzcrop299",
                              {{0, "strokeshadow", N_("Color Fill, Outline and Shadow")},
                               {1, "aureolebevel", N_("Bevel and Aureole")},
                               {2, "outlinespecial", N_("Special Options for Outline and Shadow")},
                               {3, "extraosg", N_("Add a extra (second) Outline Shadow Glow")},
                               {4, "glasstextpartner", N_("Glass Text")},
                               {5, "misc", N_("Misc Stuff")}}};

// Numbered as the contour companion's grow-shape, which receives the value unchanged.
enum class GrowShape : int { square, circle, diamond };

// The row numbers have to equal the GrowShape enumerators, because the property stores its value
// in a GrowShape field and attach forwards that value by number.
const sx::EnumType grow_shape_type{"GeglstrokeGrowShapeszzcrop299",
                                   {{0, "square", N_("Square")},
                                    {1, "circle", N_("Circle")},
                                    {2, "diamond", N_("Diamond")}}};
// Holds the same three rows as grow_shape_type under a second type name, for the second outline's
// shape property. Both properties store a GrowShape, so a shape added to one table belongs in the
// other and in the enum too.
const sx::EnumType grow_shape_extra_type{"GeglstrokeGrowShapeszzextracrop299",
                                         {{0, "square", N_("Square")},
                                          {1, "circle", N_("Circle")},
                                          {2, "diamond", N_("Diamond")}}};

enum class BevelType : int { normalbevel, crispcut };

// Only the choice between two ready-made ridge nodes hangs on this value. It is compared in update
// and is not forwarded to any node, so its numbers need to agree with BevelType and nothing else.
const sx::EnumType bevel_type_type{"GeglBlendModeTypekrynbeveleffectscrop299",
                                   {{0, "normalbevel", N_("Normal Bevel")}, {1, "crispcut", N_("Crispcut")}}};

// The numbers are private to the dialog and to update, and are not the layer-mode numbers.
// Multiply is 1 here, for example, while the node it selects is built with mode 30. Enumerators
// and the rows of bevel_blend_type must stay in step.
enum class BevelBlend : int {
  BevelOff,
  Multiply,
  GrainMerge,
  GrainMergealt,
  Subtract,
  GrainExtract,
  ColorDodge,
  HardLight,
  Screen
};

const sx::EnumType bevel_blend_type{"GeglBlendModeTypezzcrop299",
                                    {{0, "BevelOff", N_("Bevel off ")},
                                     {1, "Multiply", N_("Multiply Bevel")},
                                     {2, "GrainMerge", N_("Grain Merge Bevel")},
                                     {3, "GrainMergealt", N_("GrainMergeAlt Bevel")},
                                     {4, "Subtract", N_("Subtract Bevel")},
                                     {5, "GrainExtract", N_("Grain Extract Bevel")},
                                     {6, "ColorDodge", N_("Color Dodge Bevel")},
                                     {7, "HardLight", N_("Hard Light Bevel")},
                                     {8, "Screen", N_("Screen Bevel")}}};

// Enumerator order fixes the numbers, so Over is 0 and Hue is 12, matching aureole_blend_type row
// by row. Inserting a value in the middle would shift the later ones away from their rows; append
// instead, and add the new value to the pick in update, where an unlisted value ends up as the
// normal blend.
enum class AureoleBlend : int {
  Over,
  GrainMerge,
  Addition,
  Softlight,
  Screen,
  Multiply,
  HSLColor,
  Overlay,
  LinearLight,
  HardLight,
  Burn,
  LCHColor,
  Hue
};

const sx::EnumType aureole_blend_type{"GeglBlendModeTypeauzzcrop299",
                                      {{0, "Over", N_("Normal")},
                                       {1, "GrainMerge", N_("Grain Merge")},
                                       {2, "Addition", N_("Addition")},
                                       {3, "Softlight", N_("Soft Light")},
                                       {4, "Screen", N_("Screen")},
                                       {5, "Multiply", N_("Multiply")},
                                       {6, "HSLColor", N_("HSL Color")},
                                       {7, "Overlay", N_("Overlay")},
                                       {8, "LinearLight", N_("Linear Light")},
                                       {9, "HardLight", N_("Hard Light")},
                                       {10, "Burn", N_("Burn")},
                                       {11, "LCHColor", N_("LCh Color")},
                                       {12, "Hue", N_("HSV Hue")}}};

// The facet companion's own blend numbers: the outline bevels hand the value over unchanged.
enum class FacetBlend : int { Hardlight, Multiply, ColorDodge, Plus, Darken, Lighten, Overlay, GrainMerge, Softlight, Addition };

// The rows come from the shared facet table instead of being written out here, so FacetBlend has
// to follow that table's numbering for defaults such as FacetBlend::Multiply to name the intended
// entry.
const sx::EnumType outline_bevel_blend_type{"GeglBlendModeTypezzbevoutlinestcrop299", sx::facet_blends()};
const sx::EnumType extra_bevel_blend_type{"GeglBlendModeTypezzbevoutlinestextracrop299", sx::facet_blends()};

// ---------------------------------------------------------------------------------------------
// Properties, in dialog order

struct Props {
  // Steers the dialog only. It appears in the visibility expressions, but neither a redirect nor
  // update reads it, so switching panels leaves the rendered result alone and settings on a hidden
  // panel stay in force.
  Panel guichange;
  // Selects between the recolour node and a pass-through in update. The colour itself is
  // redirected whether or not this is on, so a colour picked beforehand is already in place when
  // the switch is turned.
  sx::Flag enablecolor;
  GeglColor* optioncolor;
  sx::Flag enableoutline;
  // Runs to 2.0, not 1.0, and is handed to the contour companion as it is. Code that treats it as
  // a plain alpha between 0 and 1 would misread the default, which is the maximum.
  double opacitystroke;
  GrowShape grow_shape;
  double radiusstroke;
  int grow_radiusstroke;
  GeglColor* colorstroke;
  sx::Flag enableshadow;
  // Serves as both strength and switch: update links the shadow node only when this is above 0.
  // With the default of 0 the other shadow settings have no visible effect, though they are still
  // forwarded.
  double opacity;
  double x;
  double y;
  GeglColor* color;
  int grow_radius;
  double radius;
  // Goes to both ridge nodes, as does elevation, so changing the bevel type keeps the depth and
  // angle already chosen.
  int depth;
  double elevation;
  double gaus;
  double slideupblack;
  // The floor is 0.15, so this slider cannot remove the bevel. Turning it off is done with the
  // BevelOff blend, which is also the default.
  double bevelopacity;
  BevelType typebevel;
  BevelBlend blendmodebevel2;
  sx::Flag aureole;
  // Has no off value, unlike the bevel's blend. The separate aureole flag decides first, and this
  // choice counts only when that flag is set.
  AureoleBlend blendmodeaureole2;
  double aureoleradius;
  int aureolegrow_radius;
  double aureoleopacity;
  GeglColor* aureolevalue;
  double xaureole;
  double yaureole;
  double xstroke;
  double ystroke;
  // Independent of enableoutline. Set on its own it puts the facet node into the branch, but the
  // outline compositor is then the one that ignores its aux, so nothing shows until the outline is
  // enabled too.
  sx::Flag specialoutline;
  FacetBlend blendmodebeveloutline;
  int osdepth;
  double osbevel;
  double osradius;
  // One value feeds both axes of the Gaussian blur, which keeps it even in all directions. The
  // range stops at 0.5, and 0 takes the node out of the chain.
  double microblur;
  // An integer that is switch and median radius at once. At 0 the stage is skipped; at 3 the
  // median runs with radius 3 and thinboldap picks the alpha percentile. Sliding further therefore
  // strengthens the effect as well as enabling it.
  int thinboldenable;
  // The percentile of alpha that the median picks within its radius. 50 is the true median; lower
  // values favour the more transparent pixels around an edge and thin the text, higher ones favour
  // the opaque pixels and thicken it. It does nothing while thinboldenable is 0.
  double thinboldap;
  double knockout;
  sx::Flag enableextraoutline;
  double opacitystrokeextraoutline;
  double xextraoutline;
  double yextraoutline;
  GrowShape grow_shapeextraoutline;
  double radiusstrokeextraoutline;
  // The default of 19 exceeds the first outline's 12 by 7 pixels. The second outline is composited
  // after the first, and its label asks for a size past the first, so the two defaults should be
  // changed together.
  int grow_radiusstrokeextraoutline;
  GeglColor* colorstrokeextraoutline;
  sx::Flag specialoutlineextra;
  FacetBlend blendmodebeveloutlineextra;
  int osdepthextra;
  double osbevelextra;
  double osradiusextra;
  sx::Flag enableglasstext;
  double glassazimuth;
  int glassdepth;
  double glasselevation;
  double glassretract;
  double glassblur;
  GeglColor* glasscolor;
  double glassopacity;
};

// These constants are matched by text against the property key guichange and the nicks in
// panel_type. The compiler cannot check that spelling, so a typo here is not caught at build time.
constexpr const char* kStrokeShadow = "guichange {strokeshadow}";
constexpr const char* kAureoleBevel = "guichange {aureolebevel}";
constexpr const char* kOutlineSpecial = "guichange {outlinespecial}";
constexpr const char* kExtraOsg = "guichange {extraosg}";
constexpr const char* kGlass = "guichange {glasstextpartner}";
constexpr const char* kMisc = "guichange {misc}";

// Each entry ties a Props member to its key, label, default and limits. The keys are used again as
// strings by the redirects in attach, so renaming one means editing both places. Entries name
// their member by pointer, so the order here can differ from the struct's order. Where ui_range is
// narrower than range, the slider covers less than the setting accepts: the shadow offset slides
// from -40 to 40 but may be set from -200 to 200. The enum tables used here are defined above,
// because objects in one file are initialised from top to bottom.
const sx::Properties<Props> properties{
    sx::choice(&Props::guichange, "guichange", N_("Part of filter to be displayed"), panel_type, Panel::strokeshadow)
        .blurb(N_("Change the part of the GUI being displayed")),

    // Colour fill, outline and shadow
    sx::boolean(&Props::enablecolor, "enablecolor", N_("Enable Color"), false)
        .blurb(N_("Disable or Enable the color"))
        .visible(kStrokeShadow),
    sx::color(&Props::optioncolor, "optioncolor", N_("Text color change"), "White")
        .blurb(N_("Default fuctions like a color overlay on white but you can give it any color you want"))
        .visible(kStrokeShadow),
    sx::boolean(&Props::enableoutline, "enableoutline", N_("Enable Outline"), false)
        .blurb(N_("Disable or Enable Outline"))
        .visible(kStrokeShadow),
    sx::real(&Props::opacitystroke, "opacitystroke", N_("Outline's Opacity"), 2.0)
        .range(0.0, 2.0)
        .steps(0.01, 0.5)
        .visible(kStrokeShadow),
    sx::choice(&Props::grow_shape, "grow_shape", N_("Outline's Base Shape"), grow_shape_type, GrowShape::circle)
        .blurb(N_("The shape to expand or contract the outline fill in"))
        .visible(kStrokeShadow),
    sx::real(&Props::radiusstroke, "radiusstroke", N_("Ability for Outline to puff out"), 0.0)
        .range(0.0, 12.0)
        .ui_range(0.0, 3.0)
        .gamma(1.5)
        .visible(kStrokeShadow)
        .unit("pixel-distance"),
    sx::integer(&Props::grow_radiusstroke, "grow_radiusstroke", N_("Outline's Size"), 12)
        .blurb(N_("The distance to expand the outline."))
        .range(0, 100)
        .ui_range(0, 50)
        .gamma(1.5)
        .steps(1, 5)
        .visible(kStrokeShadow)
        .unit("pixel-distance"),
    sx::color(&Props::colorstroke, "colorstroke", N_("Outline's Color"), "#000000")
        .blurb(N_("The outline's color"))
        .visible(kStrokeShadow),
    // Never shown: the shadow is governed by its opacity alone, the switch stays for callers.
    sx::boolean(&Props::enableshadow, "enableshadow", N_("Enable Drop Shadow"), true)
        .blurb(N_("Enable Drop Shadow. This option is hidden via output extent."))
        .meta("role", "output-extent"),
    sx::real(&Props::opacity, "opacity", N_("Shadow/Glow Opacity --ENABLE SHADOW/GLOW"), 0.0)
        .range(0.0, 1.0)
        .steps(0.01, 0.1)
        .visible(kStrokeShadow),
    sx::real(&Props::x, "x", N_("Shadow/Glow Horizontal Distance"), 10.0)
        .blurb(N_("Horizontal shadow offset"))
        .range(-200.0, 200.0)
        .ui_range(-40.0, 40.0)
        .visible(kStrokeShadow)
        .unit("pixel-distance")
        .axis("x"),
    sx::real(&Props::y, "y", N_("Shadow/Glow Vertical Distance"), 10.0)
        .blurb(N_("Vertical shadow offset"))
        .range(-200.0, 200.0)
        .ui_range(-40.0, 40.0)
        .steps(1, 10)
        .visible(kStrokeShadow)
        .unit("pixel-distance")
        .axis("y"),
    sx::color(&Props::color, "color", N_("Shadow/Glow Color"), "black")
        .blurb(N_("The shadow's color (defaults to 'black')"))
        .visible(kStrokeShadow),
    sx::integer(&Props::grow_radius, "grow_radius", N_("Shadow/Glow Grow size"), 0)
        .blurb(N_("The distance to expand the shadow before blurring; a negative value will contract the shadow "
                  "instead"))
        .range(0, 100)
        .ui_range(0, 50)
        .gamma(1.5)
        .steps(1, 5)
        .visible(kStrokeShadow)
        .unit("pixel-distance"),
    sx::real(&Props::radius, "radius", N_("Shadow/Glow Blur intensity"), 12.0)
        .range(0.0, G_MAXDOUBLE)
        .ui_range(0.0, 90.0)
        .gamma(1.5)
        .steps(1, 5)
        .visible(kStrokeShadow)
        .unit("pixel-distance"),

    // Bevel and aureole
    sx::integer(&Props::depth, "depth", N_("Bevel Depth"), 30)
        .blurb(N_("Depth of bevel that works with some but not all blend modes"))
        .range(1, 100)
        .visible(kAureoleBevel),
    sx::real(&Props::elevation, "elevation", N_("Rotate Bevel Depth Angle"), 60.0)
        .blurb(N_("Elevation angle (degrees)"))
        .range(30.0, 160.0)
        .visible(kAureoleBevel)
        .unit("degree"),
    sx::real(&Props::gaus, "gaus", N_("Radius of Bevel"), 2.0)
        .range(1.0, 30.0)
        .ui_range(1.0, 15.0)
        .gamma(1.5)
        .steps(0.01, 0.2)
        .visible(kAureoleBevel),
    sx::real(&Props::slideupblack, "slideupblack", N_("Black Bevel mode. "), 0.0)
        .blurb(N_("When in use Ridge works correctly on black Bevels when using blend modes like Grain Merge and "
                  "Hardlight. All you have to do is select those blend modes for black text and then move this "
                  "slider up. This same slider can also be used so bevel can apply to image file overlay's while "
                  "ignoring their content."))
        .range(0.0, 1.0)
        .steps(0.01, 0.5)
        .visible(kAureoleBevel),
    sx::real(&Props::bevelopacity, "bevelopacity", N_("Bevel's Opacity"), 1.0)
        .range(0.15, 1.0)
        .steps(0.01, 0.5)
        .visible(kAureoleBevel),
    sx::choice(&Props::typebevel, "typebevel", N_("Type of Bevel"), bevel_type_type, BevelType::normalbevel)
        .blurb(N_("Change between normal bevel and a crispcut style. Crispcut style has no radius so that slider "
                  "will do nothing when crispcut is enabled. Black Bevel when used with crispcut will work on some "
                  "blend modes (notably screen) but in a different way, where even its most miniscule value will "
                  "enable the black bevel effect. The reason for this is because crispcuts code is different from "
                  "normal bevel. "))
        .visible(kAureoleBevel),
    sx::choice(&Props::blendmodebevel2, "blendmodebevel2", N_("Select blend or Enable/Disable Bevel"),
               bevel_blend_type, BevelBlend::BevelOff)
        .visible(kAureoleBevel),
    sx::boolean(&Props::aureole, "aureole", N_("Enable Aureole"), false)
        .blurb(N_("Whether to add an aureole effect"))
        .visible(kAureoleBevel),
    sx::choice(&Props::blendmodeaureole2, "blendmodeaureole2", N_("Blend Mode of Aureole"), aureole_blend_type,
               AureoleBlend::Over)
        .visible(kAureoleBevel),
    sx::real(&Props::aureoleradius, "aureoleradius", N_("Aureole's Blur intensity"), 4.5)
        .blurb(N_("Making blur intensity very low will make an InnerStroke"))
        .range(0.0, 30.0)
        .gamma(1.5)
        .visible(kAureoleBevel)
        .unit("pixel-distance"),
    sx::integer(&Props::aureolegrow_radius, "aureolegrow_radius", N_("Aureole's Size"), 5)
        .blurb(N_("The distance to expand the aureole."))
        .range(1, 40)
        .ui_range(1, 30)
        .gamma(1.5)
        .steps(1, 5)
        .visible(kAureoleBevel)
        .unit("pixel-distance"),
    sx::real(&Props::aureoleopacity, "aureoleopacity", N_("Aureole's Opacity"), 1.4)
        .range(0.0, 2.0)
        .steps(0.01, 0.1)
        .visible(kAureoleBevel),
    sx::color(&Props::aureolevalue, "aureolevalue", N_("Aureole's Color"), "#ff8f00")
        .blurb(N_("The color of the Aureole"))
        .visible(kAureoleBevel),
    sx::real(&Props::xaureole, "xaureole", N_("Aureole Horizontal Distance"), 0.0)
        .blurb(N_("Horizontal shadow offset.  Anything other then zero makes aureole an inner shadow."))
        .range(-15.0, 15.0)
        .steps(1, 2)
        .visible(kAureoleBevel)
        .unit("pixel-distance")
        .axis("x"),
    sx::real(&Props::yaureole, "yaureole", N_("Aureole Vertical Distance"), 0.0)
        .blurb(N_("Vertical shadow offset. Anything other then zero makes aureole an inner shadow."))
        .range(-15.0, 15.0)
        .visible(kAureoleBevel)
        .unit("pixel-distance")
        .axis("y"),

    // Special options for outline and shadow
    sx::real(&Props::xstroke, "xstroke", N_("Outline Horizontal Position"), 0.0)
        .blurb(N_("Horizontal outline fill offset"))
        .range(-15.0, 15.0)
        .steps(1, 10)
        .visible(kOutlineSpecial),
    sx::real(&Props::ystroke, "ystroke", N_("Outline Vertical Position"), 0.0)
        .blurb(N_("Vertical outline fill offset"))
        .range(-15.0, 15.0)
        .visible(kOutlineSpecial),
    sx::boolean(&Props::specialoutline, "specialoutline", N_("Enable Bevel on Outline"), false)
        .blurb(N_("Turn on special outline abilities"))
        .visible(kOutlineSpecial),
    sx::choice(&Props::blendmodebeveloutline, "blendmodebeveloutline", N_("Select blend of Bevel"),
               outline_bevel_blend_type, FacetBlend::Multiply)
        .visible(kOutlineSpecial),
    sx::integer(&Props::osdepth, "osdepth", N_("Outline Bevel Depth"), 9)
        .blurb(N_("Depth of Outline Bevel that works with some but not all blend modes"))
        .range(1, 40)
        .visible(kOutlineSpecial),
    sx::real(&Props::osbevel, "osbevel", N_("Rotate Outline Bevel Depth Angle (90 resets)"), 80.0)
        .blurb(N_("Elevation angle (degrees)"))
        .range(55.0, 125.0)
        .visible(kOutlineSpecial)
        .unit("degree"),
    sx::real(&Props::osradius, "osradius", N_("Radius of Outline Bevel"), 5.0)
        .range(1.0, 10.0)
        .gamma(1.5)
        .visible(kOutlineSpecial),

    // Misc, declared here although its panel comes last
    sx::real(&Props::microblur, "microblur", N_("Very Mild Blur on Original Text "), 0.0)
        .blurb(N_("Applies a blur of 0.50 on the original text layer under all applied effects. This fixes rough "
                  "surfaces and may enhance the bevel effect. If applied to an image it is as if you ran gaussian "
                  "blur 0.50"))
        .range(0.0, 0.5)
        .visible(kMisc)
        .unit("pixel-distance"),
    sx::integer(&Props::thinboldenable, "thinboldenable",
                N_("Slide up or down to Enable/Disable Thin to Thick slider"), 0)
        .blurb(N_("Sliding back to 0 will disable this effect. Thin to Thickness Slider"))
        .range(0, 5)
        .visible(kMisc)
        .unit("pixel-distance"),
    sx::real(&Props::thinboldap, "thinboldap", N_("Thin to Thick text slider"), 50.0)
        .blurb(N_("0 Makes text thin as possible. 100 makes text bold as possible. This is a median blur alpha "
                  "percentile and should only be applied on text."))
        .range(0.0, 100.0)
        .visible(kMisc),
    sx::real(&Props::knockout, "knockout", N_("Knock out original text. (translucent text option)"), 0.0)
        .blurb(N_("Global opacity value that is always used on top of the optional auxiliary input buffer."))
        .range(0.0, 1.0)
        .steps(0.01, 0.1)
        .visible(kMisc),

    // Second outline, shadow or glow
    sx::boolean(&Props::enableextraoutline, "enableextraoutline", N_("Enable Second Outline/Shadow/Glow"), false)
        .blurb(N_("Disable or Enable Outline"))
        .visible(kExtraOsg),
    sx::real(&Props::opacitystrokeextraoutline, "opacitystrokeextraoutline",
             N_("Extra Outline/Shadow/Glow's Opacity"), 2.0)
        .range(0.0, 2.0)
        .steps(0.01, 0.5)
        .visible(kExtraOsg),
    sx::real(&Props::xextraoutline, "xextraoutline", N_("Extra Outline/Shadow/Glow Horizontal Distance"), 0.0)
        .blurb(N_("Horizontal shadow offset"))
        .range(-6.0, 6.0)
        .visible(kExtraOsg)
        .unit("pixel-distance")
        .axis("x"),
    sx::real(&Props::yextraoutline, "yextraoutline", N_("Extra Outline/Shadow/Glow Vertical Distance"), 0.0)
        .blurb(N_("Vertical shadow offset"))
        .range(-6.0, 6.0)
        .visible(kExtraOsg)
        .unit("pixel-distance")
        .axis("y"),
    sx::choice(&Props::grow_shapeextraoutline, "grow_shapeextraoutline", N_("Extra Outline/Shadow/Glow's Base Shape"),
               grow_shape_extra_type, GrowShape::circle)
        .blurb(N_("The shape to expand or contract the outline fill in"))
        .visible(kExtraOsg),
    sx::real(&Props::radiusstrokeextraoutline, "radiusstrokeextraoutline", N_("Blur to make Extra Shadow/Glow"), 0.0)
        .range(0.0, 12.0)
        .ui_range(0.0, 6.0)
        .gamma(1.5)
        .visible(kExtraOsg)
        .unit("pixel-distance"),
    sx::integer(&Props::grow_radiusstrokeextraoutline, "grow_radiusstrokeextraoutline",
                N_("Extra Outline's Size (must be past default outline)"), 19)
        .blurb(N_("The distance to expand the outline."))
        .range(0, 100)
        .gamma(1.5)
        .steps(1, 5)
        .visible(kExtraOsg)
        .unit("pixel-distance"),
    sx::color(&Props::colorstrokeextraoutline, "colorstrokeextraoutline", N_("Extra Outline/Shadow/Glow's Color"),
              "#2400ff")
        .blurb(N_("The outline's color"))
        .visible(kExtraOsg),
    sx::boolean(&Props::specialoutlineextra, "specialoutlineextra", N_("Enable Bevel on Extra Outline"), false)
        .blurb(N_("Turn on special outline abilities"))
        .visible(kExtraOsg),
    sx::choice(&Props::blendmodebeveloutlineextra, "blendmodebeveloutlineextra", N_("Select blend of Outline Bevel"),
               extra_bevel_blend_type, FacetBlend::Multiply)
        .visible(kExtraOsg),
    sx::integer(&Props::osdepthextra, "osdepthextra", N_("Extra Outline's Bevel Depth"), 22)
        .blurb(N_("Depth of Outline Bevel that works with some but not all blend modes"))
        .range(1, 40)
        .visible(kExtraOsg),
    sx::real(&Props::osbevelextra, "osbevelextra", N_("Rotate Extra Outline Bevel Depth Angle (90 resets)"), 80.0)
        .blurb(N_("Elevation angle (degrees)"))
        .range(55.0, 125.0)
        .visible(kExtraOsg)
        .unit("degree"),
    sx::real(&Props::osradiusextra, "osradiusextra", N_("Radius of Extra Outline Bevel"), 5.0)
        .range(1.0, 10.0)
        .gamma(1.5)
        .steps(0.01, 0.2)
        .visible(kExtraOsg),

    // Glass text
    sx::boolean(&Props::enableglasstext, "enableglasstext", N_("Enable Glass on Text"), false)
        .blurb(N_("Enable Glass Text"))
        .visible(kGlass),
    sx::real(&Props::glassazimuth, "glassazimuth", N_("Azimuth"), 30.0)
        .blurb(N_("Light angle (degrees)"))
        .range(0.0, 360.0)
        .visible(kGlass)
        .unit("degree")
        .meta("direction", "ccw"),
    sx::integer(&Props::glassdepth, "glassdepth", N_("Depth"), 20)
        .blurb(N_("Filter width"))
        .range(10, 100)
        .visible(kGlass),
    sx::real(&Props::glasselevation, "glasselevation", N_("Elevation"), 45.0)
        .blurb(N_("Elevation angle (degrees)"))
        .range(40.0, 46.0)
        .visible(kGlass)
        .unit("degree"),
    sx::real(&Props::glassretract, "glassretract", N_("Retract Shine"), 3.0)
        .blurb(N_("Add a Gaussian Blur"))
        .range(1.0, 3.0)
        .gamma(3.0)
        .steps(0.1, 0.5)
        .visible(kGlass)
        .unit("pixel-distance"),
    sx::real(&Props::glassblur, "glassblur", N_("Blur Shine"), 0.5)
        .blurb(N_("Add a very mild Gaussian Blur"))
        .range(0.5, 1.0)
        .gamma(3.0)
        .steps(0.1, 0.5)
        .visible(kGlass)
        .unit("pixel-distance"),
    sx::color(&Props::glasscolor, "glasscolor", N_("Color"), "#ffffff")
        .blurb(N_("The color to paint over the input of Glass Text"))
        .visible(kGlass),
    sx::real(&Props::glassopacity, "glassopacity", N_("Opacity of Glass Text"), 1.0)
        .blurb(N_("Opacity slider of Glass Text"))
        .range(0.3, 1.0)
        .visible(kGlass),
};

// ---------------------------------------------------------------------------------------------
// Inner nodes

struct State {
  // All of these pointers are filled once by attach and afterwards only read by update. A new node
  // needs a member here, a creation in attach and a place in a chain or on an aux pad in update. A
  // pointer left null would look like a stage that is meant to be skipped.
  GeglNode *input, *output;
  GeglNode *thin_bold, *mild_blur, *recolor, *recolor_off;
  // The taps are plain pass-through nodes that stay in the main chain whatever the settings are. A
  // branch can therefore start at a fixed node without knowing which alternative was linked just
  // before it.
  GeglNode *bevel_tap, *bevel_normal, *bevel_crispcut, *bevel_opacity;
  GeglNode *bevel_multiply, *bevel_grain_merge, *bevel_grain_merge_alt, *bevel_subtract, *bevel_grain_extract,
      *bevel_dodge, *bevel_hardlight, *bevel_screen, *bevel_off;
  // The glass switch moves two nodes together: the glaze pairs with the src-atop compositor, and
  // the idle pass-through pairs with the dst one.
  GeglNode *glass_tap, *glass, *glass_idle, *glass_atop, *glass_off;
  // These two have no effect node between them and both come after glass and before the aureole,
  // so the second outline and the knock-out start from the same image.
  GeglNode *extra_tap, *knockout_tap;
  GeglNode *aureole_tap, *aureole_glow, *aureole_idle;
  GeglNode *aureole_normal, *aureole_grain_merge, *aureole_addition, *aureole_overlay, *aureole_multiply,
      *aureole_screen, *aureole_hsl_color, *aureole_softlight, *aureole_linear_light, *aureole_burn,
      *aureole_hsv_hue, *aureole_hardlight, *aureole_lch_color, *aureole_off;
  GeglNode *outline_tap, *outline, *outline_idle, *outline_bevel, *outline_bevel_idle, *outline_behind, *outline_off;
  GeglNode *extra_outline, *extra_outline_idle, *extra_bevel, *extra_bevel_idle, *extra_behind, *extra_off;
  // The shadow draws from its own input and needs no tap or aux branch, unlike the knock-out,
  // whose opacity node sits on a branch and feeds the aux pad of the split.
  GeglNode *shadow, *knockout_opacity, *knockout_split, *final_median;
};

using Context = sx::Context<Props, State>;

// A blend of GIMP's layer modes; the remaining settings follow the node.
GeglNode* blend(Context& g, const char* name, int mode, std::initializer_list<sx::Setting> more = {}) {
  // The two common settings are applied first and the extra ones after them, so an entry in more
  // would win over a common one of the same name. With an empty list the node keeps its own
  // defaults for the blend and composite spaces. The operation gimp:layer-mode is registered by
  // GIMP itself, so these nodes need GIMP as the host.
  GeglNode* n = g.node(name, "gimp:layer-mode", {{"layer-mode", mode}, {"composite-mode", 0}});
  sx::set(n, more);
  return n;
}

// Works in two passes. It first creates every node, then connects property keys to settings on
// those nodes; a redirect takes the node pointer, so the node has to exist by then. Nothing is
// linked here: the links depend on the current values and are made in update, which relies on
// every pointer being set.
void attach(Context& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();

  // Median blur rounds every value to 8 bits unless asked not to; at radius 0 it must leave a
  // layer of any depth as it is.
  s.thin_bold = g.node("thin_bold", "gegl:median-blur", {{"abyss-policy", 0}, {"high-precision", true}});
  // With clip-extent off the blurred result may reach past the bounds of the layer, so soft edges
  // are not cut where text touches the border.
  s.mild_blur = g.node("mild_blur", "gegl:gaussian-blur", {{"clip-extent", false}, {"abyss-policy", 0}});
  s.recolor = g.node("recolor", "gegl:color-overlay");
  // A pass-through keeps the colour stage's place in the chain when recolouring is off, so the
  // bevel tap always has a stage before it.
  s.recolor_off = g.node("recolor_off", "gegl:nop");

  s.bevel_tap = g.node("bevel_tap", "gegl:nop");
  s.bevel_normal = g.node("bevel_normal", "sx:ridge");
  // The type setting is the only thing fixed at creation that separates the two ridge nodes.
  // Keeping one node for each style lets update switch by linking, without rewriting a setting.
  s.bevel_crispcut = g.node("bevel_crispcut", "sx:ridge", {{"type", 1}});
  // Shared by both bevel styles. It scales the alpha of the bevel before blending, so at 0.5 the
  // compositor receives the bevel at half its alpha while the text on the main chain keeps its
  // own.
  s.bevel_opacity = g.node("bevel_opacity", "gegl:opacity");
  s.bevel_multiply = blend(g, "bevel_multiply", 30);
  s.bevel_grain_merge = blend(g, "bevel_grain_merge", 47);
  // Uses the same layer mode, 47, as the node above and differs only in its two space settings.
  // Without them the alternative grain merge would give the same result as the plain one.
  s.bevel_grain_merge_alt = blend(g, "bevel_grain_merge_alt", 47, {{"composite-space", 2}, {"blend-space", 2}});
  s.bevel_subtract = blend(g, "bevel_subtract", 34);
  s.bevel_grain_extract = blend(g, "bevel_grain_extract", 46);
  s.bevel_dodge = blend(g, "bevel_dodge", 42, {{"composite-space", 1}, {"blend-space", 1}});
  s.bevel_hardlight = blend(g, "bevel_hardlight", 44, {{"composite-space", 1}, {"blend-space", 0}});
  s.bevel_screen = blend(g, "bevel_screen", 31, {{"composite-space", 0}, {"blend-space", 0}});
  // Stands in for every bevel blend when the bevel is off. The ridge branch stays linked to its
  // aux pad, which does no harm to the image because the aux is ignored.
  s.bevel_off = g.node("bevel_off", "gegl:dst");

  s.glass_tap = g.node("glass_tap", "gegl:nop");
  s.glass = g.node("glass", "sx:glaze");
  s.glass_idle = g.node("glass_idle", "gegl:nop");
  // Src-atop keeps the alpha of the main input, so the shine shows only where the text already has
  // coverage and cannot spill past its edge.
  s.glass_atop = g.node("glass_atop", "gegl:src-atop");
  s.glass_off = g.node("glass_off", "gegl:dst");

  s.extra_tap = g.node("extra_tap", "gegl:nop");
  s.knockout_tap = g.node("knockout_tap", "gegl:nop");

  s.aureole_tap = g.node("aureole_tap", "gegl:nop");
  s.aureole_glow = g.node("aureole_glow", "sx:aureole", {{"mode", 4}});  // feb2024
  s.aureole_idle = g.node("aureole_idle", "gegl:nop");
  // The normal aureole also uses src-atop, not a layer mode, so its result is held to the coverage
  // of the text below. Update falls back to this node when the chosen blend has no entry of its
  // own.
  s.aureole_normal = g.node("aureole_normal", "gegl:src-atop");
  // Shares mode 47 with the bevel's grain merge but sets its own blend space. The two nodes cannot
  // be merged into one: each compositor has a single main input and a single aux, and bevel and
  // aureole may both be active.
  s.aureole_grain_merge = blend(g, "aureole_grain_merge", 47, {{"blend-space", 3}});
  s.aureole_addition = blend(g, "aureole_addition", 33);
  s.aureole_overlay = blend(g, "aureole_overlay", 23);
  s.aureole_multiply = blend(g, "aureole_multiply", 30);
  s.aureole_screen = blend(g, "aureole_screen", 31);
  s.aureole_hsl_color = blend(g, "aureole_hsl_color", 39);
  s.aureole_softlight = blend(g, "aureole_softlight", 45);
  s.aureole_linear_light = blend(g, "aureole_linear_light", 50, {{"blend-space", 3}});
  s.aureole_burn = blend(g, "aureole_burn", 43);
  s.aureole_hsv_hue = blend(g, "aureole_hsv_hue", 37);
  s.aureole_hardlight = blend(g, "aureole_hardlight", 44);
  s.aureole_lch_color = blend(g, "aureole_lch_color", 26, {{"blend-space", 2}});
  s.aureole_off = g.node("aureole_off", "gegl:dst");

  s.outline_tap = g.node("outline_tap", "gegl:nop");
  s.outline = g.node("outline", "sx:contour");
  s.outline_idle = g.node("outline_idle", "gegl:nop");
  // Placed after the contour in its branch, so it shapes the outline alone. The text on the main
  // chain is not touched by the outline's bevel.
  s.outline_bevel = g.node("outline_bevel", "sx:facet");
  s.outline_bevel_idle = g.node("outline_bevel_idle", "gegl:nop");
  s.outline_behind = blend(g, "outline_behind", 29);
  s.outline_off = g.node("outline_off", "gegl:dst");

  // A second instance of the same companion with its own settings. It cannot share the first
  // outline's node, because the two take different input images and can be on together.
  s.extra_outline = g.node("extra_outline", "sx:contour");
  s.extra_outline_idle = g.node("extra_outline_idle", "gegl:nop");
  s.extra_bevel = g.node("extra_bevel", "sx:facet");
  s.extra_bevel_idle = g.node("extra_bevel_idle", "gegl:nop");
  s.extra_behind = blend(g, "extra_behind", 29);
  s.extra_off = g.node("extra_off", "gegl:dst");

  s.shadow = g.node("shadow", "gegl:dropshadow");
  // Scales the tapped image before the split. At a knockout of 0.4 the split receives it with 0.4
  // of its alpha.
  s.knockout_opacity = g.node("knockout_opacity", "gegl:opacity");
  s.knockout_split = blend(g, "knockout_split", 60, {{"blend-space", 0}, {"composite-space", 0}});
  s.final_median =
      g.node("final_median", "gegl:median-blur", {{"abyss-policy", 0}, {"radius", 0}, {"high-precision", true}});

  // From here on, each redirect forwards a property of this operation to a setting of an inner
  // node, so update need not copy values. The values reach nodes that are currently unlinked too,
  // which is why an effect has its settings ready when it is switched on. Several keys differ from
  // the target's name, for instance grow_radius and grow-radius, so check both strings when
  // editing.
  g.redirect("x", s.shadow, "x");
  g.redirect("y", s.shadow, "y");
  g.redirect("opacity", s.shadow, "opacity");
  g.redirect("grow_radius", s.shadow, "grow-radius");
  g.redirect("radius", s.shadow, "radius");
  g.redirect("color", s.shadow, "color");
  g.redirect("ystroke", s.outline, "y");
  g.redirect("xstroke", s.outline, "x");
  // Forwarded by number, so the contour companion reads 1 as circle only as long as GrowShape and
  // its own table agree.
  g.redirect("grow_shape", s.outline, "grow-shape");
  g.redirect("opacitystroke", s.outline, "opacitycontour");
  g.redirect("radiusstroke", s.outline, "blurstroke");
  g.redirect("grow_radiusstroke", s.outline, "stroke");
  g.redirect("osdepth", s.outline_bevel, "depth");
  g.redirect("osradius", s.outline_bevel, "gaus");
  g.redirect("osbevel", s.outline_bevel, "elevation");
  g.redirect("colorstroke", s.outline, "colorcontour");
  // Goes straight to the facet node, so there is no pick for it in update. The bevel and aureole
  // blends take the other route, with one node for every mode.
  g.redirect("blendmodebeveloutline", s.outline_bevel, "blendmode");
  // The crispcut bevel has no radius and no black-bevel adjustment.
  g.redirect("depth", s.bevel_normal, "bevel2");
  // One property may drive several nodes. Leaving out either of these two depth redirects would
  // make the slider stop working for one bevel style only.
  g.redirect("depth", s.bevel_crispcut, "bevel2");
  g.redirect("gaus", s.bevel_normal, "radius1");
  g.redirect("elevation", s.bevel_crispcut, "bevel1");
  g.redirect("elevation", s.bevel_normal, "bevel1");
  g.redirect("slideupblack", s.bevel_normal, "slideupblack");
  g.redirect("bevelopacity", s.bevel_opacity, "value");
  g.redirect("aureolegrow_radius", s.aureole_glow, "grow-radius");
  g.redirect("aureoleradius", s.aureole_glow, "radius");
  g.redirect("aureoleopacity", s.aureole_glow, "opacity");
  g.redirect("aureolevalue", s.aureole_glow, "value2");
  g.redirect("xaureole", s.aureole_glow, "x");
  g.redirect("yaureole", s.aureole_glow, "y");
  g.redirect("optioncolor", s.recolor, "value");
  // The blur has a separate deviation for each axis, so both must be redirected from the one
  // property; with only one, the blur would follow the slider along a single axis.
  g.redirect("microblur", s.mild_blur, "std-dev-x");
  g.redirect("microblur", s.mild_blur, "std-dev-y");
  // The enabling slider is itself the radius. Update tests the same value against 0 to decide
  // whether the node is linked at all.
  g.redirect("thinboldenable", s.thin_bold, "radius");
  g.redirect("thinboldap", s.thin_bold, "alpha-percentile");
  g.redirect("yextraoutline", s.extra_outline, "y");
  g.redirect("xextraoutline", s.extra_outline, "x");
  g.redirect("opacitystrokeextraoutline", s.extra_outline, "opacitycontour");
  g.redirect("radiusstrokeextraoutline", s.extra_outline, "blurstroke");
  g.redirect("grow_radiusstrokeextraoutline", s.extra_outline, "stroke");
  g.redirect("colorstrokeextraoutline", s.extra_outline, "colorcontour");
  g.redirect("grow_shapeextraoutline", s.extra_outline, "grow-shape");
  g.redirect("blendmodebeveloutlineextra", s.extra_bevel, "blendmode");
  g.redirect("osdepthextra", s.extra_bevel, "depth");
  g.redirect("osradiusextra", s.extra_bevel, "gaus");
  g.redirect("osbevelextra", s.extra_bevel, "elevation");
  g.redirect("knockout", s.knockout_opacity, "value");
  g.redirect("glassazimuth", s.glass, "azimuth");
  g.redirect("glassdepth", s.glass, "depth");
  g.redirect("glasselevation", s.glass, "elevation");
  g.redirect("glassretract", s.glass, "std-dev");
  g.redirect("glassblur", s.glass, "blur");
  g.redirect("glasscolor", s.glass, "color");
  g.redirect("glassopacity", s.glass, "hyperopacity");
}

// ---------------------------------------------------------------------------------------------
// Re-wiring

void update(Context& g) {
  // Reads the settings once, picks a node for every stage, then lays the main chain and the
  // branches. The const reference to the state stops this function from replacing a node but still
  // lets it link the nodes. With all settings at their defaults, the chain holds only pass-through
  // and dst nodes between input and output, so the image comes out unchanged.
  const Props& p = g.props;
  const State& s = g.state;
  using sx::Graph;

  GeglNode* colour = p.enablecolor ? s.recolor : s.recolor_off;
  // BevelOff is missing from the list on purpose of the fallback: a value with no entry yields
  // bevel_off. A new BevelBlend value that is not added here would therefore quietly show no
  // bevel.
  GeglNode* bevel_blend = Graph::pick(p.blendmodebevel2,
                                      {{BevelBlend::Multiply, s.bevel_multiply},
                                       {BevelBlend::GrainMerge, s.bevel_grain_merge},
                                       {BevelBlend::GrainMergealt, s.bevel_grain_merge_alt},
                                       {BevelBlend::Subtract, s.bevel_subtract},
                                       {BevelBlend::GrainExtract, s.bevel_grain_extract},
                                       {BevelBlend::ColorDodge, s.bevel_dodge},
                                       {BevelBlend::HardLight, s.bevel_hardlight},
                                       {BevelBlend::Screen, s.bevel_screen}},
                                      s.bevel_off);
  // Chosen even when the blend is BevelOff. This branch has no idle node, and the dst compositor
  // discards what it delivers.
  GeglNode* bevel = p.typebevel == BevelType::crispcut ? s.bevel_crispcut : s.bevel_normal;
  // This and the next pick test the same flag and have to stay paired. The glaze with the dst
  // compositor would be ignored, and the idle node with src-atop would lay the text over itself.
  GeglNode* glass_blend = p.enableglasstext ? s.glass_atop : s.glass_off;
  GeglNode* glass = p.enableglasstext ? s.glass : s.glass_idle;
  // The flag is tested before the blend, so a mode chosen while the aureole is off has no effect.
  // Over has no entry and takes the fallback: flag set and Over gives aureole_normal, flag set and
  // Burn gives aureole_burn, flag clear gives aureole_off whatever the mode.
  GeglNode* aureole_blend = !p.aureole ? s.aureole_off
                                       : Graph::pick(p.blendmodeaureole2,
                                                     {{AureoleBlend::GrainMerge, s.aureole_grain_merge},
                                                      {AureoleBlend::Addition, s.aureole_addition},
                                                      {AureoleBlend::Softlight, s.aureole_softlight},
                                                      {AureoleBlend::Screen, s.aureole_screen},
                                                      {AureoleBlend::Multiply, s.aureole_multiply},
                                                      {AureoleBlend::HSLColor, s.aureole_hsl_color},
                                                      {AureoleBlend::Overlay, s.aureole_overlay},
                                                      {AureoleBlend::LinearLight, s.aureole_linear_light},
                                                      {AureoleBlend::HardLight, s.aureole_hardlight},
                                                      {AureoleBlend::Burn, s.aureole_burn},
                                                      {AureoleBlend::LCHColor, s.aureole_lch_color},
                                                      {AureoleBlend::Hue, s.aureole_hsv_hue}},
                                                     s.aureole_normal);
  GeglNode* aureole = p.aureole ? s.aureole_glow : s.aureole_idle;
  GeglNode* outline_blend = p.enableoutline ? s.outline_behind : s.outline_off;
  GeglNode* outline = p.enableoutline ? s.outline : s.outline_idle;
  // Follows specialoutline alone, without looking at enableoutline. That is enough, because the
  // compositor picked above already decides whether the branch can be seen.
  GeglNode* outline_bevel = p.specialoutline ? s.outline_bevel : s.outline_bevel_idle;
  GeglNode* extra_blend = p.enableextraoutline ? s.extra_behind : s.extra_off;
  GeglNode* extra = p.enableextraoutline ? s.extra_outline : s.extra_outline_idle;
  GeglNode* extra_bevel = p.specialoutlineextra ? s.extra_bevel : s.extra_bevel_idle;

  // Stages whose settings make them hand on their input unchanged are left out of the chain
  // while they do: the thin-to-bold median at radius 0, the mild blur at 0, the shadow at
  // opacity 0, the knock-out at 0 (splitting off nothing) and the final median, whose radius is
  // always 0.
  GeglNode* thin_bold = p.thinboldenable != 0 ? s.thin_bold : nullptr;
  // Any value above 0 links the node, even 0.01. The property cannot go below 0, so this splits
  // its range into exactly off and on.
  GeglNode* mild_blur = p.microblur > 0 ? s.mild_blur : nullptr;
  GeglNode* shadow = p.opacity > 0 ? s.shadow : nullptr;
  // The pointer is used twice: as an optional stage in the chain and as the condition for linking
  // the knock-out branch further down.
  GeglNode* knockout = p.knockout > 0 ? s.knockout_split : nullptr;

  // The order decides what each effect sees. Bevel comes first, glass works on the bevelled text,
  // and the aureole on both. The first outline taps after the aureole, but the second outline taps
  // before it, so the aureole is not part of its source. The second outline's compositor takes the
  // image with the first outline as its main input. The shadow follows both outlines and so is
  // cast by text and outlines together. The knock-out comes last and acts on that whole image,
  // shadow included. Null entries are skipped.
  g.chain({s.input, thin_bold, mild_blur, colour, s.bevel_tap, bevel_blend, s.glass_tap, glass_blend, s.extra_tap,
           s.knockout_tap, s.aureole_tap, aureole_blend, s.outline_tap, outline_blend, extra_blend, shadow, knockout,
           s.output});

  // The branch is laid only when the split is in the chain, since otherwise nothing would use its
  // result. The tap itself stays in the chain either way and just passes the image on.
  if (knockout) {
    g.chain({s.knockout_tap, s.knockout_opacity});
    // The aux is the image from before the aureole, the outlines and the shadow, so what the split
    // is given to work with is the text with its colour, bevel and glass only.
    g.aux(s.knockout_split, s.knockout_opacity);
  }

  // For crispcut at opacity 0.5 with the Hard Light blend, the path is bevel_tap, bevel_crispcut,
  // bevel_opacity at 0.5, then the aux of bevel_hardlight. The main input of that same compositor
  // is bevel_tap, so bevel and unbevelled text come from one image.
  g.chain({s.bevel_tap, bevel, s.bevel_opacity});
  g.aux(bevel_blend, s.bevel_opacity);

  // With the aureole off this links the tap through the idle node to the aux of aureole_off, so
  // the glow node has no part in the branch.
  g.chain({s.aureole_tap, aureole});
  g.aux(aureole_blend, aureole);

  // Contour first, facet second, as for the first outline. Reversed, the facet would bevel the
  // text and the contour would then be drawn from that result.
  g.chain({s.extra_tap, extra, extra_bevel});
  g.aux(extra_blend, extra_bevel);

  // Starts after the aureole compositor, so the contour is drawn from the text with bevel, glass
  // and aureole applied. The last node of the branch, not the contour itself, must go to the aux
  // pad, or the outline's bevel would be lost.
  g.chain({s.outline_tap, outline, outline_bevel});
  g.aux(outline_blend, outline_bevel);

  // The glaze reads the text after the bevel blend, and its result is laid back over that same
  // image. The branches can be linked in any order among themselves, since each uses its own tap
  // and its own compositor.
  g.chain({s.glass_tap, glass});
  g.aux(glass_blend, glass);
}

// Ties together the pieces defined above. Designated initialisers must follow the order in which
// the members are declared, so entries cannot be moved about freely. The name is the identifier by
// which other graphs refer to this operation; changing it would break those that use it, whereas
// title and label are only display text marked for translation.
const sx::Operation<Props, State> operation{
    .keys = {.name = "sx:stylestack2",
             .title = N_("Stylestack (Gilded Edition)"),
             .reference_hash = "sx-stylestack-gilded-edition-2",
             .description = N_("GEGL text styling and specialty image outlining filter"),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Stylestack (Gilded Edition)...")},
    .properties = properties,
    .attach = attach,
    .update = update,
};

}  // namespace

SX_MODULE(operation)
