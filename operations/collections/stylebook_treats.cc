// Stylebook (Food Type): cake, cookie, tomato and leaf text looks, picked from a list of 26
// places of which seven have content.
//
// The body (the list, the size, saturation and lightness stages, the re-linking) is the one every
// Stylebook shares; this file holds the collection's keys, its list and its graph strings. The
// cake presets are the largest graphs of the suite and their labels warn that they are slow; the
// list starts at the tomato. Values 7 to 25 are empty places that pass the thickened shape
// through. Value 24 has the nick "crazy24b": the list has always named both 23 and 24 "crazy24",
// but GIMP 3 crashes the moment a script creates a filter whose list repeats a nick. "crazy24"
// still names 23. Two strings hold an empty value ("radius= ") and a number without its leading
// zero (".479"); they stand as the collection has always had them, and GEGL reads them as 0 and
// 0.479.
#include "stylebook.h"

namespace {

using sx::stylebook::Presets;

// The value, not the nick, gives the place in the presets table, and here the nick can't be worked
// out from the value: 0 is "crazy1" and 23 is "crazy24", one ahead, but 3 is "craz4", 24 is
// "crazy24b" and 25 is "crazy25". Scripts have to use these spellings exactly. To fill an empty
// place, change its label here and the string at the same position below, and leave value and nick
// alone; value 7, for example, goes with the eighth string. A new nick must differ from all 26 in
// the list.
const sx::EnumType list_type{"nichebeveldesert",
                            {
                                {0, "crazy1", N_("Pink Frosting Cake Text (WARNING - EXTREMELY SLOW)")},
                                {1, "crazy2", N_("Chocolate Cake Text (WARNING - EXTREMELY SLOW)")},
                                {2, "crazy3", N_("Chocolate Chip Cake Text (WARNING - EXTREMELY SLOW)")},
                                {3, "craz4", N_("Chocolate Chip Cookie Text")},
                                {4, "crazy5", N_("Eggy Tomato")},
                                {5, "crazy6", N_("Leaf Text")},
                                {6, "crazy7", N_("Pink bread and frosting Cake text (WARNING -EXTREMELY SLOW")},
                                {7, "crazy8", N_("NO CONTENT YET")},
                                {8, "crazy9", N_("NO CONTENT YET")},
                                {9, "crazy10", N_("NO CONTENT YET")},
                                {10, "crazy11", N_("NO CONTENT YET")},
                                {11, "crazy12", N_("NO CONTENT YET")},
                                {12, "crazy13", N_("NO CONTENT YET")},
                                {13, "crazy14", N_("NO CONTENT YET")},
                                {14, "crazy15", N_("NO CONTENT YET")},
                                {15, "crazy16", N_("NO CONTENT YET")},
                                {16, "crazy17", N_("NO CONTENT YET")},
                                {17, "crazy18", N_("NO CONTENT YET")},
                                {18, "crazy19", N_("NO CONTENT YET")},
                                {19, "crazy20", N_("NO CONTENT YET")},
                                {20, "crazy21", N_("NO CONTENT YET")},
                                {21, "crazy22", N_("NO CONTENT YET")},
                                {22, "crazy23", N_("NO CONTENT YET")},
                                {23, "crazy24", N_("NO CONTENT YET")},
                                {24, "crazy24b", N_("NO CONTENT YET")},  // a nick of its own, see above
                                {25, "crazy25", N_("NO CONTENT YET")},
                            }};

// In the cakes and the cookie, dst aux=[ ... id=x2 ] changes nothing in the picture: dst keeps its
// input, and the branch only names x2, the shape shrunk by radius 2, which later aureole and tint
// branches start from. Removing it would leave ref=x2 without a source. The cake body is x grown
// by radius 40 with alpha-percentile=100, set behind the frosting by dst-over. The cookie, 3, is
// nearly the front part of 2 up to sx:densify, so a change to cream or chips has to be made in
// both. In 4, front and back get the same ripple, so their waves match.
const Presets presets{
    // 0: Pink Frosting Cake Text (WARNING - EXTREMELY SLOW)
    " color-overlay value=white id=x cubism tile-size=4 seed=442 dst aux=[ ref=x median-blur  "
    "abyss-policy=none radius=2  alpha-percentile=0 id=x2  ] color-overlay value=#ffffff cubism tile-size=4 "
    "seed=442 gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=5 std-dev-y=5 id=1 gaussian-blur  "
    "abyss-policy=none  clip-extent=false std-dev-x=6 std-dev-y=6 emboss  xor aux=[ ref=1     ] opacity "
    "value=2 emboss depth=20 over aux=[ ref=x2  sx:aureole value2=black radius=5  opacity value=0.65 ] over "
    "aux=[ ref=x2  color-overlay value=#747474 opacity value=0.3 ] mean-curvature-blur  opacity value=2 "
    "softglow   glow-radius=50 softglow   glow-radius=40 median-blur  abyss-policy=none radius=0 hue-chroma "
    "lightness=2 dst-over aux=[ ref=x median-blur  abyss-policy=none radius=40 alpha-percentile=100 "
    "color-overlay value=#ee83ff  cubism tile-size=12 gaussian-blur  abyss-policy=none  clip-extent=false "
    "std-dev-x=2 std-dev-y=2  sx:facet blendmode=Plus ] saturation scale=1.25 median-blur  abyss-policy=none "
    "radius=0 id=hslx gimp:layer-mode layer-mode=hsl-color composite-mode=auto aux=[ ref=hslx  "
    "id=velvetscake median-blur  abyss-policy=none radius=0 over aux=[ ref=velvetscake sx:twinkles "
    "saturation-distance=0.045999999999999999  value-distance=0.050999999999999997  seed=0  out-high=3.972  "
    "gamma=6.8529999999999998  std-dev=0.52500000000000002  saturation=1  color-to-alpha color=black opacity "
    "value=2.2 median-blur  abyss-policy=none radius= percentile=0 opacity value=2 ] gaussian-blur  "
    "abyss-policy=none  clip-extent=false  std-dev-x=1.5 std-dev-y=1.5 median-blur  abyss-policy=none "
    "radius=0 ] id=bottomcake  dst-over aux=[ ref=bottomcake id=bread dst-over aux=[ ref=bread color-overlay "
    "value=#ffc383   median-blur  abyss-policy=none radius=25 alpha-percentile=100 id=texture "
    "gimp:layer-mode layer-mode=softlight opacity=0.84 composite-mode=auto aux=[ ref=texture noise-rgb "
    "noise-rgb noise-rgb noise-reduction iterations=1 ] id=recolorit gimp:layer-mode layer-mode=hsl-color "
    "aux=[ ref=recolorit color-overlay value=#ffd09f  ] ] median-blur  abyss-policy=none radius=0  "
    "sx:depthcast behindextrusion=yes  center-x=0.083000000000000004  center-y=-2.6709999999999998  "
    "factor=0.014  depth=6 exposure=-0.97099999999999997  median-blur  abyss-policy=none radius=0 id=lnburn "
    "gimp:layer-mode layer-mode=linear-burn composite-space=rgb-perceptual  opacity=0.011 aux=[ ref=lnburn ]  "
    "id=insidebread gimp:layer-mode layer-mode=normal opacity=0.08 aux=[ ref=insidebread noise-rgb "
    "noise-reduction iterations=1 ] ] median-blur  abyss-policy=none radius=0 id=bevit gimp:layer-mode "
    "layer-mode=softlight opacity=0.34 composite-mode=auto aux=[ ref=bevit sx:ridge hue-chroma lightness=9 ] "
    "bloom strength=9 dropshadow  x=4.79 y=8.79 radius=8.14 grow-radius=0 color=#000000 opacity=1.04    ",
    // 1: Chocolate Cake Text (WARNING - EXTREMELY SLOW)
    " color-overlay value=white median-blur  abyss-policy=none radius=8  alpha-percentile=20 gaussian-blur  "
    "abyss-policy=none  clip-extent=false std-dev-x=2 std-dev-y=2 sx:densify median-blur  abyss-policy=none "
    "radius=8  alpha-percentile=20 gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=2 "
    "std-dev-y=2 sx:densify cubism tile-size=2 seed=442 id=x dst aux=[ ref=x median-blur  abyss-policy=none "
    "radius=2  alpha-percentile=0 id=x2  ] color-overlay value=#ffffff cubism tile-size=10 seed=442 "
    "gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=5 std-dev-y=5 id=1 gaussian-blur  "
    "abyss-policy=none  clip-extent=false std-dev-x=6 std-dev-y=6 emboss  sx:densify sx:densify id=chocolate "
    "gimp:layer-mode layer-mode=grain-merge opacity=0.70 aux=[ ref=chocolate color-overlay value=#f579ff ] "
    "gimp:layer-mode layer-mode=split composite-space=auto aux=[ ref=1     ] opacity value=2 emboss depth=20 "
    "over aux=[ ref=x2  sx:aureole value2=black radius=5  opacity value=0.65 ] over aux=[ ref=x2  "
    "color-overlay value=#f579ff opacity value=0.3 ] mean-curvature-blur  opacity value=2 softglow   "
    "glow-radius=50 softglow   glow-radius=40 median-blur  abyss-policy=none radius=0 hue-chroma lightness=2 "
    "id=colorfrosting gimp:layer-mode layer-mode=hsl-color opacity=0.44 aux=[ ref=colorfrosting   "
    "median-blur  abyss-policy=none radius=0 color-overlay  value=#ff0500 ] mean-curvature-blur iterations=3 "
    "sx:densify dst-over aux=[ ref=x median-blur  abyss-policy=none radius=40 alpha-percentile=100 "
    "color-overlay value=#934c00  cubism tile-size=12 gaussian-blur  abyss-policy=none  clip-extent=false "
    "std-dev-x=2 std-dev-y=2  sx:facet blendmode=Multiply ] saturation scale=1.25 median-blur  "
    "abyss-policy=none radius=0 id=hslx gimp:layer-mode layer-mode=hsl-color composite-mode=auto aux=[ "
    "ref=hslx  id=velvetscake median-blur  abyss-policy=none radius=0 gaussian-blur  abyss-policy=none  "
    "clip-extent=false  std-dev-x=1.5 std-dev-y=1.5 median-blur  abyss-policy=none radius=0 ] id=bottomcake  "
    "dst-over aux=[ ref=bottomcake id=bread dst-over aux=[ ref=bread color-overlay value=#ffc383   "
    "median-blur  abyss-policy=none radius=25 alpha-percentile=100 id=texture gimp:layer-mode "
    "layer-mode=softlight opacity=0.84 composite-mode=auto aux=[ ref=texture noise-rgb noise-rgb noise-rgb "
    "noise-reduction iterations=1 ] id=recolorit gimp:layer-mode layer-mode=hsl-color aux=[ ref=recolorit "
    "color-overlay value=#ffd09f  ] ] median-blur  abyss-policy=none radius=0   sx:depthcast "
    "behindextrusion=yes  center-x=0.083000000000000004  center-y=-2.6709999999999998  factor=0.014  depth=6 "
    "exposure=-0.97099999999999997  median-blur  abyss-policy=none radius=0 id=lnburn gimp:layer-mode "
    "layer-mode=linear-burn composite-space=rgb-perceptual  opacity=0.011 aux=[ ref=lnburn ]  id=insidebread "
    "gimp:layer-mode layer-mode=normal opacity=0.08 aux=[ ref=insidebread noise-rgb noise-reduction "
    "iterations=1 ] ] median-blur  abyss-policy=none radius=0 id=bevit gimp:layer-mode layer-mode=softlight "
    "opacity=0.34 composite-mode=auto aux=[ ref=bevit sx:ridge hue-chroma lightness=9 ] bloom strength=9 "
    "dropshadow  x=4.79 y=8.79 radius=8.14 grow-radius=0 color=#000000 opacity=1.04   ",
    // 2: Chocolate Chip Cake Text (WARNING - EXTREMELY SLOW)
    " id=cookiecontainer src aux=[ ref=cookiecontainer id=x cubism tile-size=8 seed=442 dst aux=[ ref=x "
    "median-blur  abyss-policy=none radius=2  alpha-percentile=0 id=x2  ] color-overlay value=#ffffff cubism "
    "tile-size=4 seed=442 gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=5 std-dev-y=5 id=1 "
    "gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=6 std-dev-y=6 emboss  xor aux=[ ref=1     "
    "] opacity value=2 emboss depth=20 over aux=[ ref=x2  sx:aureole value2=black radius=5  opacity "
    "value=0.65 ] over aux=[ ref=x2  color-overlay value=#747474 opacity value=0.3 ] mean-curvature-blur  "
    "opacity value=2 softglow   glow-radius=50 softglow   glow-radius=40 median-blur  abyss-policy=none "
    "radius=0 id=topcreamcolor gimp:layer-mode layer-mode=multiply composite-mode=clip-to-backdrop aux=[ "
    "ref=topcreamcolor color value=#f0a479  ] id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle "
    "color=black amount=0.095 seed=4214089293 size=5 opacity=0.90100000000000002 blur=2 ] id=chips src-atop "
    "aux=[ ref=chips sx:orbs neighborhood=circle color=black amount=0.3 seed=76 size=3 "
    "opacity=0.90100000000000002 blur=2 ] id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle "
    "color=black amount=0.095 seed=1736 size=3 opacity=0.90100000000000002 blur=2 ] id=chips src-atop aux=[ "
    "ref=chips id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle color=black  seed=1736 size=3 "
    "opacity=0.90100000000000002 blur=2 ] id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle "
    "color=black seed=5335 size=3 opacity=0.90 blur=2 ] id=chips src-atop aux=[ ref=chips sx:orbs "
    "neighborhood=circle color=black seed=52 size=3 opacity=0.90100000000000002 blur=2 ] ] sx:densify "
    "dropshadow x=0 y=0 radius=4 grow-radius=0 opacity=1.84 dst-over aux=[ ref=x median-blur  "
    "abyss-policy=none radius=40 alpha-percentile=100 color-overlay value=#96664a cubism tile-size=12 "
    "gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=2 std-dev-y=2  sx:facet "
    "blendmode=Multiply ] saturation scale=1.25 median-blur  abyss-policy=none radius=0 id=hslx "
    "gimp:layer-mode layer-mode=hsl-color composite-mode=auto aux=[ ref=hslx  id=velvetscake median-blur  "
    "abyss-policy=none radius=0 over aux=[ ref=velvetscake median-blur  abyss-policy=none radius= "
    "percentile=0 opacity value=2 ] gaussian-blur  abyss-policy=none  clip-extent=false  std-dev-x=1.5 "
    "std-dev-y=1.5 median-blur  abyss-policy=none radius=0 ] id=bottomcake  dst-over aux=[ ref=bottomcake "
    "id=bread dst-over aux=[ ref=bread color-overlay value=#ffc383   median-blur  abyss-policy=none "
    "radius=25 alpha-percentile=100 id=texture gimp:layer-mode layer-mode=softlight opacity=0.84 "
    "composite-mode=auto aux=[ ref=texture noise-reduction iterations=1 ] id=recolorit gimp:layer-mode "
    "layer-mode=hsv-hue opacity=0.40 aux=[ ref=recolorit color-overlay value=#fcd0ff ] ] median-blur  "
    "abyss-policy=none radius=0  sx:depthcast behindextrusion=yes  center-x=0.083000000000000004  "
    "center-y=-2.6709999999999998  factor=0.014  depth=6 exposure=-0.97099999999999997  median-blur  "
    "abyss-policy=none radius=0 id=lnburn gimp:layer-mode layer-mode=linear-burn "
    "composite-space=rgb-perceptual  opacity=0.012 aux=[ ref=lnburn ]  ] median-blur  abyss-policy=none "
    "radius=0 id=bevit gimp:layer-mode layer-mode=softlight opacity=0.14 composite-mode=auto aux=[ ref=bevit "
    "sx:ridge hue-chroma lightness=9 ] bloom strength=9 dropshadow  x=4.79 y=.479 radius=8.14 grow-radius=0 "
    "color=#000000 opacity=1.04    ",
    // 3: Chocolate Chip Cookie Text
    " id=cookiecontainer src aux=[ ref=cookiecontainer id=x cubism tile-size=8 seed=442 dst aux=[ ref=x "
    "median-blur  abyss-policy=none radius=2  alpha-percentile=0 id=x2  ] color-overlay value=#ffffff cubism "
    "tile-size=4 seed=442 gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=5 std-dev-y=5 id=1 "
    "gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=6 std-dev-y=6 emboss  xor aux=[ ref=1     "
    "] opacity value=2 emboss depth=20 over aux=[ ref=x2  sx:aureole value2=black radius=5  opacity "
    "value=0.65 ] over aux=[ ref=x2  color-overlay value=#747474 opacity value=0.3 ] mean-curvature-blur  "
    "opacity value=2 softglow   glow-radius=50 softglow   glow-radius=40 median-blur  abyss-policy=none "
    "radius=0 id=topcreamcolor gimp:layer-mode layer-mode=multiply composite-mode=clip-to-backdrop aux=[ "
    "ref=topcreamcolor color value=#f0a479  ] id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle "
    "color=black amount=0.095 seed=4214089293 size=5 opacity=0.90100000000000002 blur=2 ] id=chips src-atop "
    "aux=[ ref=chips sx:orbs neighborhood=circle color=black amount=0.3 seed=76 size=3 opacity=0.901 blur=2 "
    "] id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle color=black amount=0.095 seed=1736 "
    "size=3 opacity=0.90100000000000002 blur=2 ] id=chips src-atop aux=[ ref=chips id=chips src-atop aux=[ "
    "ref=chips sx:orbs neighborhood=circle color=black  seed=1736 size=3 opacity=0.90100000000000002 blur=2 "
    "] id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle color=black  seed=5335 size=3 "
    "opacity=0.90100000000000002 blur=2 ] id=chips src-atop aux=[ ref=chips sx:orbs neighborhood=circle "
    "color=black  seed=52 size=3 opacity=0.90100000000000002 blur=2 ] ] sx:densify  ",
    // 4: Eggy Tomato
    "  cubism tile-size=4.5 gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 std-dev-y=1 "
    "color-overlay value=#ffbb00 hue-chroma lightness=7 median-blur  abyss-policy=none radius=13 id=-1 id=0 "
    "multiply aux=[ ref=0   sx:ridge bevel2=7 bevel1=90 ] id=1 over aux=[ ref=1 sx:glaze  ] ripple "
    "amplitude=12 abyss-policy=clamp angle=6 dst-over aux=[ ref=-1 ripple amplitude=12 abyss-policy=clamp "
    "angle=6 median-blur  abyss-policy=none neighborhood=diamond radius=45 alpha-percentile=100 cubism "
    "tile-size=14 median-blur  abyss-policy=none radius=20 median-blur  abyss-policy=none radius=20 "
    "color-overlay value=#ff0000 ] id=2 gimp:layer-mode layer-mode=normal aux=[ ref=2 sx:aureole "
    "value2=#000000 fixoutline=66 radius=3 opacity=0.9 ] id=3 gimp:layer-mode layer-mode=normal aux=[ ref=3  "
    "sx:glaze azimuth=23 ]  ",
    // 5: Leaf Text
    "  cubism tile-size=9 color-overlay value=white sx:densify id=contain over aux=[ ref=contain median-blur  "
    "abyss-policy=none radius=0 cubism tile-size=10 distance-transform median-blur  abyss-policy=none "
    "radius=0 alpha-percentile=10 neighborhood=diamond median-blur  abyss-policy=none radius=0 ] id=legacy "
    "gimp:layer-mode layer-mode=hardlight-legacy aux=[ ref=legacy shadows-highlights shadows=100 "
    "highlights=-95 whitepoint=-10 radius=33.560000000000002 compress=31.800000000000001 "
    "shadows-ccorrect=54.390000000000001 highlights-ccorrect=20.5 ] edge id=extract dst-in aux=[ ref=extract  "
    "component-extract component=cmyk-y  gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=2 "
    "std-dev-y=2 color-to-alpha ] sx:densify opacity value=1.4 id=greenleaf median-blur  abyss-policy=none "
    "radius=0 gimp:layer-mode layer-mode=darken-only composite-mode=clip-to-backdrop  aux=[ ref=greenleaf  "
    "color value=#26ff00 ] levels out-high=1.6 saturation scale=1.2 id=greenit gimp:layer-mode "
    "layer-mode=hsl-color composite-mode=clip-to-backdrop  aux=[ color value=green ] hue-chroma lightness=4   "
    "",
    // 6: Pink bread and frosting Cake text (WARNING -EXTREMELY SLOW
    "  id=x cubism tile-size=4 seed=442 dst aux=[ ref=x median-blur  abyss-policy=none radius=2  "
    "alpha-percentile=0 cubism tile-size=3 id=x2  ] color-overlay value=#ecc7ff cubism tile-size=4 seed=442 "
    "gaussian-blur std-dev-x=5 std-dev-y=5 id=1 gaussian-blur  abyss-policy=none  clip-extent=false "
    "std-dev-x=6 std-dev-y=6 id=frostingcolor gimp:layer-mode layer-mode=overlay opacity=0.60 aux=[ "
    "ref=frostingcolor emboss ] xor aux=[ ref=1     ] opacity value=2 id=frostingcolor2 gimp:layer-mode "
    "layer-mode=overlay opacity=0.60 aux=[ ref=frostingcolor2 emboss  ] over aux=[ ref=x2  sx:aureole "
    "value2=black radius=5  opacity value=0.65 ] over aux=[ ref=x2  color-overlay value=#747474 opacity "
    "value=0.3 ] mean-curvature-blur  opacity value=2 softglow   glow-radius=50 softglow   glow-radius=40 "
    "median-blur  abyss-policy=none radius=0 dst-over aux=[ ref=x median-blur  abyss-policy=none radius=40 "
    "alpha-percentile=100 color-overlay value=#ee83ff  cubism tile-size=12 gaussian-blur  abyss-policy=none  "
    "clip-extent=false std-dev-x=2 std-dev-y=2  sx:facet blendmode=Plus ] saturation scale=1.25 median-blur  "
    "abyss-policy=none radius=0 id=hslx gimp:layer-mode layer-mode=hsl-color composite-mode=auto aux=[ "
    "ref=hslx  id=velvetscake median-blur  abyss-policy=none radius=0 over aux=[ ref=velvetscake sx:twinkles "
    "saturation-distance=0.045999999999999999  value-distance=0.050999999999999997  seed=0  out-high=3.972  "
    "gamma=8.8529999999999998  std-dev=0.52500000000000002  saturation=1  color-to-alpha color=black opacity "
    "value=2.2 median-blur  abyss-policy=none radius= percentile=0 opacity value=2 ] gaussian-blur  "
    "abyss-policy=none  clip-extent=false  std-dev-x=1.5 std-dev-y=1.5 median-blur  abyss-policy=none "
    "radius=0 ] id=bottomcake  dst-over aux=[ ref=bottomcake id=bread dst-over aux=[ ref=bread color-overlay "
    "value=#ffc383   median-blur  abyss-policy=none radius=25 alpha-percentile=100 id=texture "
    "gimp:layer-mode layer-mode=softlight opacity=0.84 composite-mode=auto aux=[ ref=texture noise-rgb "
    "noise-rgb noise-rgb noise-reduction iterations=1 ] id=recolorit gimp:layer-mode layer-mode=hsl-color "
    "aux=[ ref=recolorit color-overlay value=#ab84b5 ] ] median-blur  abyss-policy=none radius=0  "
    "sx:depthcast behindextrusion=yes  center-x=0.493000000000000004  center-y=-1.9709999999999998  "
    "factor=0.016  depth=2 exposure=-0.97099999999999997  median-blur  abyss-policy=none radius=0 id=lnburn "
    "gimp:layer-mode layer-mode=linear-burn composite-space=rgb-perceptual  opacity=0.011 aux=[ ref=lnburn ]  "
    "] median-blur  abyss-policy=none radius=0 id=bevit gimp:layer-mode layer-mode=softlight opacity=0.34 "
    "composite-mode=auto aux=[ ref=bevit sx:ridge hue-chroma lightness=14 ] bloom strength=9 dropshadow  x=0 "
    "y=0 radius=8.14 grow-radius=0 color=#000000 opacity=1.04  ",
    // 7: NO CONTENT YET
    "  nop ",
    // 8: NO CONTENT YET
    "  nop  ",
    // 9: NO CONTENT YET
    "  nop ",
    // 10: NO CONTENT YET
    "  nop  ",
    // 11: NO CONTENT YET
    " nop   ",
    // 12: NO CONTENT YET
    " nop  ",
    // 13: NO CONTENT YET
    "   nop  ",
    // 14: NO CONTENT YET
    "   nop ",
    // 15: NO CONTENT YET
    "   nop  ",
    // 16: NO CONTENT YET
    "  nop ",
    // 17: NO CONTENT YET
    "  nop ",
    // 18: NO CONTENT YET
    " nop ",
    // 19: NO CONTENT YET
    "  nop ",
    // 20: NO CONTENT YET
    "  nop  ",
    // 21: NO CONTENT YET
    "  nop  ",
    // 22: NO CONTENT YET
    "  nop    ",
    // 23: NO CONTENT YET
    "  nop   ",
    // 24: NO CONTENT YET
    "  nop   ",
    // 25: NO CONTENT YET
    " nop  ",
};

// The list starts at 4, the tomato, because the graph of the starting value is the one built when
// the filter is first opened: 0, 1, 2 and 6 carry the slow warning, and starting at one of them
// would make the user wait before choosing anything. If entries are ever moved, this number has to
// follow the tomato. Lines inside one N_ join into a single message, and translations are looked
// up by that whole text, so even a small change of wording in the description leaves its old
// translations unmatched. attach is bound to this file's presets, which must therefore be defined
// above.
const sx::Operation<sx::stylebook::Props, sx::stylebook::State> operation{
    .keys = {.name = "sx:stylebook-treats",
             .title = N_("Stylebook (Food Type)"),
             .reference_hash = "sx-stylebook-treats-food-looks",
             .description = N_("Collection of Text Style algorithms that do not fit with any other plugin of mine or "
                               "have not yet been properly converted into a full editable filter. All these filters "
                               "have very limited editability and nothing unique. One day some of these algorithms "
                               "may be stand alone filters with complete editable options."),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Misc Stylebook (Food type)")},
    .properties = sx::stylebook::properties(list_type, N_("Select a crazy text effect:"), 4),
    .attach = sx::stylebook::attach<presets>,
    .update = sx::stylebook::update,
};

}  // namespace

// Hands over this file's own operation. The relief collection has a constant of the same name, but
// each sits in an unnamed namespace, so the two never meet at link time and each file's macro line
// sees its own. What has to differ between collections is the name key, here
// "sx:stylebook-treats", because GEGL registers operations by name in one table for the whole
// program. A new collection copied from this file needs a fresh name before it is loaded beside
// this one.
SX_MODULE(operation)
