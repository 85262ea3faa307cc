// Stylebook (Bevel Type): 26 fixed bevel, emboss and ring styles for text, picked from a list.
//
// The body (the list, the size, saturation and lightness stages, the re-linking) is the one every
// Stylebook shares; this file holds the collection's keys, its list and its graph strings. The
// presets whose label begins "(TO BLEND" are meant to be blended onto the layer in the host
// afterwards. Presets 0 to 3 share one graph (nine outline stages, a crispcut ridge blended grain
// merge, a facet behind) and differ in the outlines' stroke; 9 is the same with three outlines;
// 11, 24 and 25 are empty places that pass the thickened shape through.
#include "stylebook.h"

namespace {

using sx::stylebook::Presets;

// The number of an entry is its place in the presets table below: value 9 goes with the tenth
// string there, the one under the comment "9:". Entries can't be reordered or dropped on one side
// only, or a label would pick another style's graph. The nick runs one ahead of the value, so
// value 9 is "crazy10"; scripts use the nick, so a nick has to stay unique in the list and
// unchanged once in use. The empty places hold their numbers, which keeps 12 to 23 where they are.
// N_ only marks a label for translation and leaves the string itself as it is.
const sx::EnumType list_type{"nichebevel",
                            {
                                {0, "crazy1", N_("9 Rings Crispcut (Grain Merge) Size=2")},
                                {1, "crazy2", N_("9 Rings Crispcut (Grain Merge) Size=4")},
                                {2, "crazy3", N_("9 Rings Crispcut (Grain Merge) Size=6")},
                                {3, "crazy4", N_("9 Rings Crispcut (Grain Merge) Size=8")},
                                {4, "crazy5", N_("Deep Carvings (Multiply)")},
                                {5, "crazy6", N_("Deep Carvings (Grain Merge)")},
                                {6, "crazy7", N_("Gold Rings")},
                                {7, "crazy8", N_("Sharp Bubbleskin")},
                                {8, "crazy9", N_("Ringed Bubbleskin")},
                                {9, "crazy10", N_("Crispcut + Faint Rings (Grain Merge)")},
                                {10, "crazy11", N_("Rusted Cracked Metal")},
                                {11, "crazy12", N_("NO CONTENT YET")},
                                {12, "crazy13", N_("(TO BLEND) Default Bevel Doubled")},
                                {13, "crazy14", N_("(TO BLEND) Default Bevel Doubled 2")},
                                {14, "crazy15", N_("Glossed Black Bevel")},
                                {15, "crazy16", N_("Outline Edges Only Bevel (small)")},
                                {16, "crazy17", N_("Outline Edges Only Bevel (medium)")},
                                {17, "crazy18", N_("Outline Edges Only Bevel (large)")},
                                {18, "crazy19", N_("(TO BLEND WITH LCH LIGHTNESS) Burned Chisel")},
                                {19, "crazy20", N_("Gold Facet (Hard Light)")},
                                {20, "crazy21", N_("Fake Gold")},
                                {21, "crazy22", N_("Transparent Bubbleskin (low inflation)")},
                                {22, "crazy23", N_("Transparent Bubbleskin (mid-high inflation)")},
                                {23, "crazy24", N_("Transparent Bubbleskin (high inflation)")},
                                {24, "crazy25", N_("NO CONTENT YET")},
                                {25, "crazy26", N_("NO CONTENT YET")},
                            }};

// Operations in a string run left to right; id= names a point, and aux=[ ... ] feeds a side branch
// that ref= starts from such a point. In preset 0, src replaces the picture with its aux branch,
// where dst-out cuts the shrunken shape (alpha-percentile=0 takes the lowest alpha within radius
// 5) and its outlines out of the text. The closing dst-over puts the facet, built from the
// untouched "contain", behind. Lines of one preset join into a single string, so the space ending
// a line separates words, and only the comma ends a preset: losing one would merge two styles and
// shift those after it.
const Presets presets{
    // 0: 9 Rings Crispcut (Grain Merge) Size=2
    "  id=contain src aux=[ ref=contain levels out-low=0.10 id=1 dst-out aux=[ ref=1 median-blur "
    "abyss-policy=none radius=5 alpha-percentile=0 sx:contour radius=0 stroke=2 opacitycontour=1.8 "
    "sx:contour radius=0 stroke=2  opacitycontour=1.8 sx:contour radius=0 stroke=2  opacitycontour=1.8 "
    "sx:contour radius=0 stroke=2 opacitycontour=1.8 sx:contour radius=0 stroke=2  opacitycontour=1.8 "
    "sx:contour radius=0 stroke=2  opacitycontour=1.8 sx:contour radius=0 stroke=2 opacitycontour=1.8 "
    "sx:contour radius=0 stroke=2  opacitycontour=1.8 sx:contour radius=0 stroke=2  opacitycontour=1.8 "
    "gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 std-dev-y=1 ] id=silly overlay aux=[ "
    "ref=silly emboss depth=1  ] crop median-blur abyss-policy=none radius=0 id=2 gimp:layer-mode "
    "layer-mode=grain-merge composite-mode=clip-to-backdrop opacity=0.5  aux=[  ref=2 sx:ridge type=crispcut "
    "radius1=7 radius2=0 bevel1=45 bevel2=21 th=0.1 azimuth=40.0 slideupblack=0 metric=chebyshev smooth=0 ] "
    "dst-over  aux=[ ref=contain sx:facet gaus=1 box=2 ]  median-blur abyss-policy=none radius=0 ",
    // 1: 9 Rings Crispcut (Grain Merge) Size=4
    " id=contain src aux=[ ref=contain levels out-low=0.10 id=1 dst-out aux=[ ref=1 median-blur radius=5 "
    "alpha-percentile=0 sx:contour radius=0 stroke=4 opacitycontour=1.8 sx:contour radius=0 stroke=4  "
    "opacitycontour=1.8 sx:contour radius=0 stroke=4  opacitycontour=1.8 sx:contour radius=0 stroke=4 "
    "opacitycontour=1.8 sx:contour radius=0 stroke=4  opacitycontour=1.8 sx:contour radius=0 stroke=4  "
    "opacitycontour=1.8 sx:contour radius=0 stroke=4 opacitycontour=1.8 sx:contour radius=0 stroke=4  "
    "opacitycontour=1.8 sx:contour radius=0 stroke=4  opacitycontour=1.8 gaussian-blur  abyss-policy=none  "
    "clip-extent=false std-dev-x=1 std-dev-y=1 ] id=silly overlay aux=[ ref=silly emboss depth=1  ] crop "
    "median-blur abyss-policy=none radius=0 id=2 gimp:layer-mode layer-mode=grain-merge "
    "composite-mode=clip-to-backdrop opacity=0.5  aux=[  ref=2 sx:ridge type=crispcut radius1=7 radius2=0 "
    "bevel1=45 bevel2=21 th=0.1 azimuth=40.0 slideupblack=0 metric=chebyshev smooth=0 ] dst-over  aux=[ "
    "ref=contain sx:facet gaus=1 box=2 ]  median-blur abyss-policy=none radius=0 ",
    // 2: 9 Rings Crispcut (Grain Merge) Size=6
    " id=contain src aux=[ ref=contain levels out-low=0.10 id=1 dst-out aux=[ ref=1 median-blur "
    "abyss-policy=none radius=5 alpha-percentile=0 sx:contour radius=0 stroke=6 opacitycontour=1.8 "
    "sx:contour radius=0 stroke=6  opacitycontour=1.8 sx:contour radius=0 stroke=6  opacitycontour=1.8 "
    "sx:contour radius=0 stroke=6 opacitycontour=1.8 sx:contour radius=0 stroke=6  opacitycontour=1.8 "
    "sx:contour radius=0 stroke=6  opacitycontour=1.8 sx:contour radius=0 stroke=6 opacitycontour=1.8 "
    "sx:contour radius=0 stroke=6  opacitycontour=1.8 sx:contour radius=0 stroke=6  opacitycontour=1.8 "
    "gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 std-dev-y=1 ] id=silly overlay aux=[ "
    "ref=silly emboss depth=1  ] crop median-blur abyss-policy=none radius=0 id=2 gimp:layer-mode "
    "layer-mode=grain-merge composite-mode=clip-to-backdrop opacity=0.5  aux=[  ref=2 sx:ridge type=crispcut "
    "radius1=7 radius2=0 bevel1=45 bevel2=21 th=0.1 azimuth=40.0 slideupblack=0 metric=chebyshev smooth=0 ] "
    "dst-over  aux=[ ref=contain sx:facet gaus=1 box=2 ]  median-blur abyss-policy=none radius=0 ",
    // 3: 9 Rings Crispcut (Grain Merge) Size=8
    " id=contain src aux=[ ref=contain levels out-low=0.10 id=1 dst-out aux=[ ref=1 median-blur "
    "abyss-policy=none radius=5 alpha-percentile=0 sx:contour radius=0 stroke=8 opacitycontour=1.8 "
    "sx:contour radius=0 stroke=8  opacitycontour=1.8 sx:contour radius=0 stroke=8  opacitycontour=1.8 "
    "sx:contour radius=0 stroke=8 opacitycontour=1.8 sx:contour radius=0 stroke=8  opacitycontour=1.8 "
    "sx:contour radius=0 stroke=8  opacitycontour=1.8 sx:contour radius=0 stroke=8 opacitycontour=1.8 "
    "sx:contour radius=0 stroke=8  opacitycontour=1.8 sx:contour radius=0 stroke=8  opacitycontour=1.8 "
    "gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 std-dev-y=1 ] id=silly overlay aux=[ "
    "ref=silly emboss depth=1  ] crop median-blur abyss-policy=none radius=0 id=2 gimp:layer-mode "
    "layer-mode=grain-merge composite-mode=clip-to-backdrop opacity=0.5  aux=[  ref=2 sx:ridge type=crispcut "
    "radius1=7 radius2=0 bevel1=45 bevel2=21 th=0.1 azimuth=40.0 slideupblack=0 metric=chebyshev smooth=0 ] "
    "dst-over  aux=[ ref=contain sx:facet gaus=1 box=2 ]  median-blur abyss-policy=none radius=0 ",
    // 4: Deep Carvings (Multiply)
    " id=blendit gimp:layer-mode layer-mode=multiply composite-mode=clip-to-backdrop  aux=[ ref=blendit  "
    "id=1 gimp:layer-mode layer-mode=normal composite-mode=clip-to-backdrop aux=[color value=#ffffff  "
    "opacity value=10 ] gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 std-dev-y=1 box-blur "
    "radius=11 emboss azimuth=44.0 depth=3 emboss depth=20 elevation=90.0 emboss elevation=40.0 depth=20 ] ",
    // 5: Deep Carvings (Grain Merge)
    " id=blendit gimp:layer-mode layer-mode=grain-merge composite-mode=clip-to-backdrop  aux=[ ref=blendit  "
    "id=1 gimp:layer-mode layer-mode=normal composite-mode=clip-to-backdrop aux=[color value=#ffffff  "
    "opacity value=10 ] gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 std-dev-y=1 box-blur "
    "radius=11 emboss azimuth=44.0 depth=3 emboss depth=20 elevation=90.0 emboss elevation=40.0 depth=20 ] ",
    // 6: Gold Rings
    " sx:hoop sx:aurum blendmode=colordodge expand=2.5720000000000001 elevation=10.0 medianradius=1 "
    "huerotate=0 desaturate=1.3999999999999999 light=1 ",
    // 7: Sharp Bubbleskin
    " distance-transform   threshold-hi=0.7 metric=chebyshev color-to-alpha color=#000000 color-overlay "
    "value=#f587ff  id=3 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90.0 depth=20  elevation=15.0 ]  "
    "gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=3 std-dev-y=3 id=3 screen aux=[ ref=3  "
    "emboss  type=bumpmap azimuth=90.0  depth=20    elevation=15.0 ]  median-blur abyss-policy=none  "
    "percentile=90 alpha-percentile=61 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90.0  elevation=15.0 "
    "]  median-blur abyss-policy=none percentile=90 alpha-percentile=100 screen aux=[ ref=3  emboss  "
    "type=bumpmap azimuth=90.0   depth=20   elevation=15.0 ]  opacity value=7.0 median-blur "
    "abyss-policy=none radius=0 unsharp-mask scale=0.9 median-blur abyss-policy=none radius=0 ",
    // 8: Ringed Bubbleskin
    " sx:hoop  color-overlay value=#f587ff median-blur  percentile=20 alpha-percentile=30 gaussian-blur  "
    "abyss-policy=none  clip-extent=false std-dev-x=2 std-dev-y=2 id=3 screen aux=[ ref=3  emboss  "
    "type=bumpmap azimuth=90.0  elevation=15.0 ]  gaussian-blur  abyss-policy=none  clip-extent=false "
    "std-dev-x=2 std-dev-y=2 id=3 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90.0  elevation=15.0 ]  "
    "screen aux=[ ref=3  emboss  type=bumpmap azimuth=90.0  elevation=15.0 ]  opacity value=10.0 median-blur "
    "abyss-policy=none radius=0 ",
    // 9: Crispcut + Faint Rings (Grain Merge)
    " id=contain src aux=[ ref=contain levels out-low=0.10 id=1 dst-out aux=[ ref=1 median-blur "
    "abyss-policy=none radius=5 alpha-percentile=0 sx:contour radius=0 stroke=7 opacitycontour=1.53 "
    "sx:contour radius=0 stroke=7 opacitycontour=1.53 sx:contour radius=0 stroke=7 opacitycontour=1.53 ] "
    "crop median-blur abyss-policy=none radius=0 id=2 gimp:layer-mode layer-mode=grain-merge "
    "composite-mode=clip-to-backdrop opacity=0.5  aux=[  ref=2 sx:ridge type=crispcut radius1=7 radius2=0 "
    "bevel1=45 bevel2=21 th=0.1 azimuth=40.0 slideupblack=0 metric=chebyshev smooth=0 ] dst-over  aux=[ "
    "ref=contain sx:facet gaus=1 box=2 ] unsharp-mask scale=0.9  median-blur abyss-policy=none radius=0",
    // 10: Rusted Cracked Metal
    " color-overlay value=#3b3b3b gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=2 "
    "std-dev-y=2 id=1  overlay aux=[ ref=1 emboss  depth=59 elevation=30.0 opacity value=0.3   ] sx:densify "
    "id=x gimp:layer-mode layer-mode=softlight composite-mode=auto aux=[ ref=x cell-noise seed=4345 scale=16 "
    "color-to-alpha color=black opacity value=1.2  ] id=y gimp:layer-mode layer-mode=softlight "
    "composite-mode=auto aux=[ ref=y cell-noise seed=12345 shape=01  scale=0.7 color-to-alpha color=white "
    "opacity value=0.75  gimp:threshold-alpha noise-spread amount-x=30 amount-y=30  box-blur radius=1 "
    "opacity value=1.7   ] id=x2 gimp:layer-mode layer-mode=softlight composite-mode=auto aux=[ ref=x2 "
    "sx:mirrorplate  ] multiply value=3 bloom radius=0 strength=65 id=x3 gimp:layer-mode "
    "layer-mode=exclusion composite-mode=auto opacity=0.05  aux=[ ref=x3 emboss depth=30  elevation=30.0  ] "
    "mean-curvature-blur iterations=2 id=x4 gimp:layer-mode layer-mode=softlight composite-mode=auto aux=[ "
    "ref=x4 sinus x-scale=208.02 y-scale=208.02 complexity=1.012 seed=2050109389 tiling=yes perturbation=yes "
    "color1=#8c8c8c color2=#000000 blend-mode=bilinear blend-power=1.905 opacity value=1.2 ]   ",
    // 11: NO CONTENT YET
    " nop   ",
    // 12: (TO BLEND) Default Bevel Doubled
    "  color-overlay value=white gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 std-dev-y=1 "
    "emboss depth=20 gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 std-dev-y=1 emboss "
    "depth=20   ",
    // 13: (TO BLEND) Default Bevel Doubled 2
    "  color-overlay value=white  gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=3 "
    "std-dev-y=3 emboss depth=60 gaussian-blur std-dev-x=3 std-dev-y=3 emboss depth=60  ",
    // 14: Glossed Black Bevel
    "  color-overlay value=white gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=4 std-dev-y=4 "
    "emboss depth=90 elevation=9.0 edge amount=2 algorithm=prewitt gaussian-blur  abyss-policy=none  "
    "clip-extent=false std-dev-x=1 std-dev-y=1 opacity value=2.0 sx:densify levels in-high=0.7 out-high=0.65 "
    "id=3 gimp:layer-mode layer-mode=replace opacity=0.6 aux=[ ref=3  color-overlay value=black ] ",
    // 15: Outline Edges Only Bevel (small)
    "  id=0 over aux=[ ref=0 id=1 median-blur abyss-policy=none radius=20 alpha-percentile=100 src-in aux=[ "
    "ref=1 id=2 gimp:layer-mode layer-mode=split  aux=[ ref=2 color-overlay value=#ffffff gimp:layer-mode "
    "layer-mode=behind opacity=1.00 aux=[ color value=#000000  ]  gimp:layer-mode layer-mode=color-erase "
    "opacity=1.00 aux=[ color value=#ffffff ] crop median-blur abyss-policy=none radius=7 "
    "alpha-percentile=100 gaussian-blur color-overlay value=#ffffff gimp:layer-mode layer-mode=behind "
    "opacity=1.00 aux=[ color value=#000000  ]  gimp:layer-mode layer-mode=color-erase opacity=1.00 aux=[ "
    "color value=#ffffff ] crop ] id=3 median-blur abyss-policy=none radius=8 alpha-percentile=70 src-in "
    "aux=[ ref=3 levels out-low=0.01  gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=2 "
    "std-dev-y=2 sx:facet  depth=6 blendmode=Multiply gaus=1 box=1 elevation=70.0 size=0.3 opacity=1.7 "
    "opacity value=0.95   ] ] nop ] sx:dejag sx:densify median-blur abyss-policy=none radius=0 ",
    // 16: Outline Edges Only Bevel (medium)
    "    id=0 over aux=[ ref=0 id=1 median-blur abyss-policy=none radius=20 alpha-percentile=100 src-in "
    "aux=[ ref=1 id=2 gimp:layer-mode layer-mode=split  aux=[ ref=2 color-overlay value=#ffffff "
    "gimp:layer-mode layer-mode=behind opacity=1.00 aux=[ color value=#000000  ]  gimp:layer-mode "
    "layer-mode=color-erase opacity=1.00 aux=[ color value=#ffffff ] crop median-blur abyss-policy=none "
    "radius=12 alpha-percentile=100 gaussian-blur  abyss-policy=none  clip-extent=false color-overlay "
    "value=#ffffff gimp:layer-mode layer-mode=behind opacity=1.00 aux=[ color value=#000000  ]  "
    "gimp:layer-mode layer-mode=color-erase opacity=1.00 aux=[ color value=#ffffff ] crop ] id=3 median-blur "
    "abyss-policy=none radius=8 alpha-percentile=70 src-in aux=[ ref=3 levels out-low=0.01  gaussian-blur  "
    "abyss-policy=none  clip-extent=false std-dev-x=2 std-dev-y=2 sx:facet  depth=6 blendmode=Multiply "
    "gaus=1 box=1 elevation=70.0 size=0.3 opacity=1.7 opacity value=0.95   ] ] nop ] sx:dejag sx:densify "
    "median-blur abyss-policy=none radius=0 ",
    // 17: Outline Edges Only Bevel (large)
    "  id=0 over aux=[ ref=0 id=1 median-blur abyss-policy=none radius=20 alpha-percentile=100 src-in aux=[ "
    "ref=1 id=2 gimp:layer-mode layer-mode=split  aux=[ ref=2 color-overlay value=#ffffff gimp:layer-mode "
    "layer-mode=behind opacity=1.00 aux=[ color value=#000000  ]  gimp:layer-mode layer-mode=color-erase "
    "opacity=1.00 aux=[ color value=#ffffff ] crop median-blur abyss-policy=none radius=16 "
    "alpha-percentile=100 gaussian-blur  abyss-policy=none  clip-extent=false color-overlay value=#ffffff "
    "gimp:layer-mode layer-mode=behind opacity=1.00 aux=[ color value=#000000  ]  gimp:layer-mode "
    "layer-mode=color-erase opacity=1.00 aux=[ color value=#ffffff ] crop ] id=3 median-blur  "
    "abyss-policy=none radius=8 alpha-percentile=70 src-in aux=[ ref=3 levels out-low=0.01  gaussian-blur  "
    "abyss-policy=none  clip-extent=false std-dev-x=2 std-dev-y=2 sx:facet  depth=6 blendmode=Multiply "
    "gaus=1 box=1 elevation=70.0 size=0.3 opacity=1.7 opacity value=0.95   ] ] nop ] sx:dejag sx:densify "
    "median-blur abyss-policy=none radius=0 ",
    // 18: (TO BLEND WITH LCH LIGHTNESS) Burned Chisel
    " color-overlay value=white id=x gimp:layer-mode layer-mode=normal blend-space=rgb-linear aux=[ ref=x  "
    "id=s gimp:layer-mode layer-mode=behind opacity=0.31  aux=[ ref=s   gaussian-blur  abyss-policy=none  "
    "clip-extent=false std-dev-x=14 std-dev-y=14 color-to-alpha color=#000000 emboss depth=39 elevation=65.0 "
    "opacity value=4 ]  ] sx:dejag sx:dejag gimp:layer-mode layer-mode=split composite-mode=auto aux=[ ref=x   "
    "] over aux=[  ref=x sx:aureole value2=#000000 radius=4 fixoutline=68  ] id=am gimp:layer-mode "
    "layer-mode=overlay composite-space=rgb-perceptual aux=[ ref=am gegl:alien-map color-model=rgb "
    "cpn-1-frequency=7.6059999999999999 cpn-2-frequency=10.3 cpn-3-frequency=6.13 cpn-1-phaseshift=0 "
    "cpn-2-phaseshift=0 cpn-3-phaseshift=0 cpn-1-keep=no cpn-2-keep=no cpn-3-keep=no cubism tile-size=3 "
    "gimp:desaturate mean-curvature-blur iterations=1 ] id=all  gimp:layer-mode layer-mode=grain-merge "
    "composite-space=rgb-perceptual aux=[ ref=all  ] gaussian-blur  abyss-policy=none  clip-extent=false "
    "std-dev-x=1 std-dev-y=1 gimp:desaturate ",
    // 19: Gold Facet (Hard Light)
    " color-overlay value=white sx:facet gaus=8 box=4  opacity=3.0 coloroverlay=#90baff blendmode=Hardlight "
    "size=7 alphapercentile=5  alien-map cpn-1-frequency=12 cpn-2-frequency=1.0 cpn-2-frequency=6.0 "
    "gimp:desaturate mode=luminance noise-reduction iterations=1 id=color gimp:layer-mode "
    "layer-mode=hsl-color composite-mode=auto opacity=0.86  composite-mode=auto  aux=[ ref=color color "
    "value=#c29a23] levels in-low=0.01 id=blendthis median-blur abyss-policy=none radius=0 id=blendthis "
    "gimp:layer-mode layer-mode=hsv-value opacity=0.3 aux=[ ref=blendthis  softglow  ] bloom radius=0.36 "
    "strength=18 median-blur abyss-policy=none radius=0 gegl:opacity value=2.0 sx:densify id=blendburn "
    "gimp:layer-mode layer-mode=linear-burn opacity=0.02 aux=[ ref=blendburn ] ",
    // 20: Fake Gold
    " color-overlay value=#ffd44f gegl:dropshadow x=0.00  y=0.00 radius=1.00 grow-shape=circle grow-radius=1 "
    "opacity=1   color=#3b3b3b gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=4 std-dev-y=3 "
    "emboss type=bumpmap depth=41 elevation=55.0 azimuth=12.0 unsharp-mask scale=1 gimp:threshold-alpha  "
    "bloom strength=25 id=noise2  divide    aux=[ ref=noise2 simplex-noise scale=12 invert box-blur radius=1  "
    "]  id=1 multiply aux=[ linear-gradient start-color=#ffffff end-color=#000000 start-x=256 start-y=346 "
    "end-x=256 end-y=-54 ] id=noise  multiply aux=[ ref=noise color-overlay value=#ffffff  noise-cie-lch "
    "chroma-distance=0 holdness=2 crop gaussian-blur  abyss-policy=none  clip-extent=false std-dev-x=1 "
    "std-dev-y=1   ]  id=sg soft-light  aux=[  ref=sg softglow opacity value=0.7 crop dropshadow x=5 y=0 "
    "opacity=0.45 ] crop id=gold opacity value=2.0 hue-chroma lightness=16  chroma=7 gimp:layer-mode "
    "layer-mode=behind opacity=0.63 aux=[ ref=gold  lens-blur radius=2 crop   ] exposure exposure=-0.1 "
    "sx:densify alphadegree=0.4  ",
    // 21: Transparent Bubbleskin (low inflation)
    " sx:bubbleskin gaus=5.5 id=1  gimp:layer-mode layer-mode=color-erase aux=[ ref=1 opacity value=1.5    "
    "sx:lineisolate edgeamount=3.8170000000000002 threshold=0.28399999999999997 gaus=18.190000000000001 "
    "value=#ff00fd ] sx:densify median-blur abyss-policy=none radius=0 ",
    // 22: Transparent Bubbleskin (mid-high inflation)
    " sx:bubbleskin gaus=8.5 id=1  gimp:layer-mode layer-mode=color-erase aux=[ ref=1 opacity value=2.0    "
    "sx:lineisolate edgeamount=3.8170000000000002 threshold=0.28399999999999997 gaus=18.190000000000001 "
    "value=#ff00fd ] sx:densify median-blur abyss-policy=none radius=0 ",
    // 23: Transparent Bubbleskin (high inflation)
    "  sx:bubbleskin gaus=11.5 id=1  gimp:layer-mode layer-mode=color-erase aux=[ ref=1 opacity value=2.4    "
    "sx:lineisolate edgeamount=3.8170000000000002 threshold=0.28399999999999997 gaus=18.190000000000001 "
    "value=#ff00fd ]  sx:densify median-blur abyss-policy=none radius=0 ",
    // 24: NO CONTENT YET
    " nop    ",
    // 25: NO CONTENT YET
    " nop ",
};

// Ties the list and the strings to the shared body. attach takes presets as a template argument,
// so this collection gets an attach of its own with its strings fixed at compile time, while
// update takes no table and is the same function in each collection. The last argument of
// properties is the value the list starts at, here 0, the nine rings with stroke 2. The name is
// what saved graphs and scripts look the filter up by, so changing it would break them, whereas
// title and menu_label are only shown to the user. Designated initializers must keep the order in
// which the fields are declared.
const sx::Operation<sx::stylebook::Props, sx::stylebook::State> operation{
    .keys = {.name = "sx:stylebook-relief",
             .title = N_("Stylebook (Bevel Type)"),
             .reference_hash = "sx-stylebook-relief-26-bevels",
             .description = N_("Collection of Bevel/Bump algorithms that do not fit with any other plugin of mine or "
                               "have not yet been properly converted into a full editable filter. All these filters "
                               "have very limited editability and nothing unique. One day some of these bevel "
                               "algorithms may be stand alone filters with complete editable options. Filters with "
                               "the 'TO BLEND' option are meant to be used with 'blend modes/blending options'. "),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Misc Bevel Collection")},
    .properties = sx::stylebook::properties(list_type, N_("Select a crazy bevel effect:"), 0),
    .attach = sx::stylebook::attach<presets>,
    .update = sx::stylebook::update,
};

}  // namespace

// Comes last because it needs operation complete, and through it list_type and presets. It stands
// outside the unnamed namespace, since a function defined inside would be visible to this file
// only and could not be found from outside. operation itself can stay inside: the rest of this
// file still sees it by its plain name, and other collections can use the same three names for
// their own tables without a clash at link time.
SX_MODULE(operation)
