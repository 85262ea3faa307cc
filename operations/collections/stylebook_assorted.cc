// Stylebook (Unsorted): 26 places for miscellaneous text looks (wax, ice, melted plastic,
// grains, watermark, 3D text, toothpaste, cloud, fuzz, lava), picked from a list.
//
// The body (the list, the size, saturation and lightness stages, the re-linking) is the one every
// Stylebook shares; this file holds the collection's keys, its list and its graph strings.
// Presets 3 to 6 share one melted-plastic graph, 12 to 16 one toothpaste graph and 18 to 20 one
// fuzz graph; 10 and 11 start with a fixed perspective transform, so they tilt the layer the
// same way whatever its size; 22 to 25 are empty places that pass the thickened shape through.
// Value 24 has the nick "crazy24b": the list has always named both 23 and 24 "crazy24", but GIMP 3
// crashes the moment a script creates a filter whose list repeats a nick. "crazy24" still names 23.
#include "stylebook.h"

namespace {

using sx::stylebook::Presets;

// The number in front of each entry is the index `update` uses to pick the preset node, so it has
// to match the position of the graph string in `presets` below. The nick is not that number:
// values 0 to 23 have a nick one higher, so "crazy10" is value 9, Watermark Text, while value 25
// has the nick "crazy25". Reordering entries without moving their strings would show one label and
// render another look. An entry numbered 26 or more would have no preset behind it: `update`
// returns early for it and the look linked before stays.
const sx::EnumType list_type{"nichetextrandom",
                            {
                                {0, "crazy1", N_("Wax Text")},
                                {1, "crazy2", N_("Ice Text")},
                                {2, "crazy3", N_("Bathroom humor text")},
                                {3, "crazy4", N_("Melted Plastic")},
                                {4, "crazy5", N_("Melted Plastic 2")},
                                {5, "crazy6", N_("Melted Plastic 3")},
                                {6, "crazy7", N_("Melted Plastic 4 (small)")},
                                {7, "crazy8", N_("Little Grains (to blend)")},
                                {8, "crazy9", N_("Little Grains 2 (to blend)")},
                                {9, "crazy10", N_("Watermark Text")},
                                {10, "crazy11", N_("Nov 2021 3D text graph")},
                                {11, "crazy12", N_("Nov 2021 3D text graph 2")},
                                {12, "crazy13", N_("Toothpaste 1")},
                                {13, "crazy14", N_("Toothpaste 2")},
                                {14, "crazy15", N_("Toothpaste 3")},
                                {15, "crazy16", N_("Toothpaste 4")},
                                {16, "crazy17", N_("Toothpaste 5")},
                                {17, "crazy18", N_("Cloud Text")},
                                {18, "crazy19", N_("Fuzz Text (Hard Light)")},
                                {19, "crazy20", N_("Fuzz Text (Screen)")},
                                {20, "crazy21", N_("Fuzz Text (Grain Merge)")},
                                {21, "crazy22", N_("Lava type (jan 2024)")},
                                {22, "crazy23", N_("NO CONTENT YET")},
                                {23, "crazy24", N_("NO CONTENT YET")},
                                {24, "crazy24b", N_("NO CONTENT YET")},  // a nick of its own, see above
                                {25, "crazy25", N_("NO CONTENT YET")},
                            }};

// Position decides which look a string belongs to. A comma ends a preset, and the literals between
// two commas are joined into one string, so the space at the end of a piece keeps two words apart
// where the next piece begins. Losing the comma after preset 7 would merge it with preset 8 and
// move all later looks down by one; the array would still compile, with a null pointer left in
// slot 25. Within a string, `id=` marks a point in the chain and `ref=` starts an `aux=[ ]` branch
// from it, as in preset 9, where the blurred shape feeds both `over` and its contour. Presets
// using a bare `sx:densify` depend on its default `alphadegree` of 0.4.
const Presets presets{
    // 0: Wax Text
    "   color-overlay value=#f40014 cubism tile-size=8  seed=334 gaussian-blur abyss-policy=none "
    "clip-extent=false  std-dev-x=3 std-dev-y=3 id=1 gimp:layer-mode layer-mode=grain-extract aux=[ ref=1 "
    "sx:ridge  bevel1=145 bevel2=92 th=0.60 azimuth=30 ] box-blur radius=1 brightness-contrast "
    "brightness=-0.11 id=3 gimp:layer-mode layer-mode=linear-light  opacity=0.10 aux=[ ref=3 sx:ridge  "
    "bevel1=145 bevel2=92 th=0.60 azimuth=4 ] opacity value=1.3 median-blur abyss-policy=none radius=1 "
    "alpha-percentile=10 ",
    // 1: Ice Text
    "  id=n1 gaussian-blur abyss-policy=none clip-extent=false std-dev-x=3 std-dev-y=3 color-overlay "
    "value=#52ebff id=0 gimp:layer-mode layer-mode=hardlight aux=[ ref=0 emboss depth=5 ] id=1 "
    "gimp:layer-mode layer-mode=hsl-color opacity=0.91 aux=[ ref=1 color-overlay value=#52ebff ] "
    "noise-reduction iterations=3 id=2 gimp:layer-mode layer-mode=overlay opacity=0.6 "
    "blend-space=rgb-perceptual aux=[ ref=2 wind direction=bottom style=blast threshold=1 seed=23 strength=1 "
    "oilify mask-radius=3 ] id=3 gimp:layer-mode layer-mode=softlight blend-space=rgb-perceptual "
    "opacity=0.90 aux=[ ref=1 sx:ridge bevel1=90  ] noise-reduction iterations=4 id=4 gimp:layer-mode "
    "layer-mode=overlay opacity=0.2 blend-space=rgb-linear aux=[ ref=4  sx:lineisolate wind direction=bottom "
    "style=blast threshold=4 seed=13 strength=21 oilify mask-radius=2 sx:facet box=1 gaus=1 depth=3 "
    "blendmode=Overlay coloroverlay=#a3e9ff ] opacity value=1.2 median-blur abyss-policy=none radius=0  "
    "softglow glow-radius=1 hue-chroma chroma=4 median-blur abyss-policy=none radius=0 id=5 gimp:layer-mode "
    "layer-mode=overlay aux=[ ref=5 edge  ] median-blur abyss-policy=none radius=0 saturation scale=0.5 "
    "mean-curvature-blur iterations=7 hue-chroma lightness=-3 gimp:layer-mode layer-mode=split opacity=0.20 "
    "aux=[ ref=n1 gaussian-blur abyss-policy=none clip-extent=false ] id=got gimp:layer-mode "
    "layer-mode=linear-light opacity=0.75 aux=[ ref=got sx:glaze hyperopacity=1.5 azimuth=30 depth=20 ] "
    "median-blur abyss-policy=none radius=0 mean-curvature-blur iterations=1 id=sgh src-atop aux=[ ref=sgh "
    "softglow opacity value=0.94   ] id=ov gimp:layer-mode layer-mode=overlay opacity=0.30 aux=[ ref=ov "
    "emboss ] median-blur abyss-policy=none radius=0 ",
    // 2: Bathroom humor text
    " median-blur abyss-policy=none radius=25 alpha-percentile=20 cubism tile-size=5  tile-size=9 snn-mean "
    "gaussian-blur abyss-policy=none clip-extent=false color-overlay value=#f95dff median-blur "
    "abyss-policy=none  percentile=90 gaussian-blur abyss-policy=none clip-extent=false std-dev-x=4 "
    "std-dev-y=4 id=3 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90  elevation=15 ]  median-blur "
    "abyss-policy=none  percentile=90  gaussian-blur abyss-policy=none clip-extent=false std-dev-x=4 "
    "std-dev-y=4 id=3 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90  elevation=15 ]  median-blur "
    "abyss-policy=none  percentile=90 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90  elevation=15 ]  "
    "median-blur abyss-policy=none  percentile=90 screen aux=[ ref=3  emboss  type=bumpmap azimuth=90  "
    "elevation=15 ]  opacity value=10 median-blur abyss-policy=none radius=0 id=color gimp:layer-mode "
    "layer-mode=hsv-hue composite-mode=auto aux=[ ref=color  color value=#3c1200 ] levels in-low=0.250 "
    "in-high=1.924 out-low=0.056 out-high=0.610 opacity value=4 id=olsn gimp:layer-mode layer-mode=overlay "
    "composite-mode=auto opacity=0.16 aux=[ ref=olsn simplex-noise scale=2.31 iterations=1 seed=33  ] "
    "median-blur abyss-policy=none radius=0 sx:dejag hue-chroma lightness=5 chroma=-8 median-blur "
    "abyss-policy=none radius=2 id=lchhuerecolor gimp:layer-mode composite-mode=auto layer-mode=lch-hue "
    "aux=[ ref=lchhuerecolor  color value=#ffca9e ] id=ba gimp:layer-mode layer-mode=burn "
    "blend-space=rgb-perceptual opacity=0.16 composite-mode=auto aux=[ ref=ba ] hue-chroma lightness=3 "
    "median-blur abyss-policy=none radius=0 bloom strength=50 median-blur abyss-policy=none radius=0 "
    "id=anotherhue gimp:layer-mode layer-mode=hsv-hue composite-mode=clip-to-backdrop aux=[ ref=anotherhue "
    "color value=#ff8200 ] ",
    // 3: Melted Plastic
    " id=1 color-overlay value=red cubism tile-size=10 seed=23 median-blur abyss-policy=none radius=2 "
    "median-blur abyss-policy=none radius=9 alpha-percentile=70 neighborhood=diamond sx:densify opacity "
    "value=1 median-blur abyss-policy=none radius=0 sx:facet depth=4 sx:facet blendmode=ColorDodge "
    "gimp:layer-mode layer-mode=hsl-color composite-mode=auto aux=[ ref=1  median-blur abyss-policy=none "
    "radius=50 alpha-percentile=100 ] ",
    // 4: Melted Plastic 2
    " id=1 color-overlay value=#ff0f00 cubism tile-size=15 seed=23 median-blur abyss-policy=none radius=2 "
    "median-blur abyss-policy=none radius=9 alpha-percentile=70 neighborhood=diamond sx:densify opacity "
    "value=1 median-blur abyss-policy=none radius=0 sx:facet depth=4 sx:facet blendmode=ColorDodge "
    "gimp:layer-mode layer-mode=hsl-color composite-mode=auto aux=[ ref=1  median-blur abyss-policy=none "
    "radius=50 alpha-percentile=100 ]  ",
    // 5: Melted Plastic 3
    " id=1 color-overlay value=#ff0f00 cubism tile-size=14 seed=23 median-blur abyss-policy=none radius=2 "
    "median-blur abyss-policy=none radius=9 alpha-percentile=70 neighborhood=diamond sx:densify opacity "
    "value=1 median-blur abyss-policy=none radius=0 sx:facet depth=4 sx:facet blendmode=ColorDodge "
    "gimp:layer-mode layer-mode=hsl-color composite-mode=auto aux=[ ref=1  median-blur abyss-policy=none "
    "radius=50 alpha-percentile=100 ]  ",
    // 6: Melted Plastic 4 (small)
    " id=1 color-overlay value=red cubism tile-size=7 seed=93 median-blur abyss-policy=none radius=1 "
    "median-blur abyss-policy=none radius=4 alpha-percentile=70 neighborhood=diamond sx:densify opacity "
    "value=1 median-blur abyss-policy=none radius=0 sx:facet depth=4 sx:facet blendmode=ColorDodge "
    "gimp:layer-mode layer-mode=hsl-color composite-mode=auto aux=[ ref=1  median-blur abyss-policy=none "
    "radius=50 alpha-percentile=100 ]   ",
    // 7: Little Grains (to blend)
    " cubism tile-size=1 emboss depth=2  ",
    // 8: Little Grains 2 (to blend)
    " cubism tile-size=2 emboss depth=4 ",
    // 9: Watermark Text
    " gaussian-blur abyss-policy=none clip-extent=false std-dev-x=2 std-dev-y=2 id=1 sx:glaze over aux=[ "
    "ref=1 sx:contour stroke=1 colorcontour=#0a0028  blurstroke=2 opacitycontour=2.5 ] gray ",
    // 10: Nov 2021 3D text graph
    " transform "
    "transform=matrix(0.85676532983779907,-0.083190269768238068,-1.0763975295356106e-19,0.15398488938808441,1.0494217872619629,-2.1621131194246602e-19,35.636863708496094,106.15763092041016,1)   "
    "sampler=nohalo gegl:color-overlay value=#dbdbdb svg:src-atop aux=[gegl:layer noise-solid levels "
    "in-low=-0.4        gimp:layer-mode layer-mode=grain-merge composite-mode=clip-to-backdrop aux=[ color "
    "value=#07ff00  ] ]  crop gaussian-blur abyss-policy=none clip-extent=false emboss  type=bumpmap "
    "azimuth=30 elevation=45 depth=12 gegl:dropshadow x=0.00  y=0 radius=0.00 grow-shape=circle "
    "grow-radius=1 opacity=2 color=#ffffff gegl:dropshadow x=0.00  y=0 radius=0.00 grow-shape=circle "
    "grow-radius=6 opacity=1 color=#ffffff gegl:dropshadow x=0.00  y=0.00 radius=0.00 grow-shape=circle "
    "grow-radius=6 opacity=1 color=#000000 gegl:dropshadow opacity=0.4 radius=0.1 x=-1.8 y=2.8 "
    "gegl:long-shadow style=finite angle=152.94 length=11 midpoint=100 midpoint-rel=0.5 color=#000000 "
    "composition=shadow-plus-image   ",
    // 11: Nov 2021 3D text graph 2
    " transform "
    "transform=matrix(1.0156650757686598,0.075701741929592628,0.000365746118200971,0.013317261513591921,1.2296272065975005,9.0806881192612718e-05,0,0,1)   "
    "sampler=nohalo sampler=nohalo gegl:color-overlay value=#dbdbdb svg:src-atop aux=[gegl:layer noise-solid "
    "levels in-low=-0.4       gimp:layer-mode layer-mode=grain-merge composite-mode=clip-to-backdrop aux=[ "
    "color value=#07ff00  ] ]  crop gaussian-blur abyss-policy=none clip-extent=false emboss  type=bumpmap "
    "azimuth=30 elevation=45 depth=12 gegl:dropshadow x=0.00  y=0 radius=0.00 grow-shape=circle "
    "grow-radius=1 opacity=2 color=#ffffff gegl:dropshadow x=0.00  y=0 radius=0.00 grow-shape=circle "
    "grow-radius=6 opacity=1 color=#ffffff gegl:dropshadow x=0.00  y=0.00 radius=0.00 grow-shape=circle "
    "grow-radius=6 opacity=1 color=#000000 gegl:dropshadow opacity=0.4 radius=0.1 x=-1.8 y=2.8 "
    "gegl:long-shadow style=finite angle=172.94 length=11 midpoint=100 midpoint-rel=0.5 color=#000000 "
    "composition=shadow-plus-image    ",
    // 12: Toothpaste 1
    " id=containall src aux=[ ref=containall color-overlay value=#00dfff cubism tile-size=7 seed=334 "
    "median-blur abyss-policy=none radius=11 id=1 gimp:layer-mode layer-mode=overlay opacity=0.45 aux=[  "
    "ref=1 emboss depth=20 denoise-dct sigma=35 ] sx:densify id=2 over aux=[ ref=2 sx:glaze azimuth=33 "
    "depth=19   ] sx:dejag value=2 id=3 gimp:layer-mode layer-mode=replace opacity=0.09 aux=[ ref=3 "
    "color-to-alpha color=#0ee2fd ] ] crop denoise-dct sigma=4 median-blur abyss-policy=none radius=0  ",
    // 13: Toothpaste 2
    "  id=containall src aux=[ ref=containall color-overlay value=#00dfff cubism tile-size=15 seed=33 "
    "median-blur abyss-policy=none radius=11 id=1 gimp:layer-mode layer-mode=overlay opacity=0.45 aux=[  "
    "ref=1 emboss depth=20 denoise-dct sigma=35 ] sx:densify id=2 over aux=[ ref=2 sx:glaze azimuth=33 "
    "depth=19   ] sx:dejag value=2 id=3 gimp:layer-mode layer-mode=replace opacity=0.09 aux=[ ref=3 "
    "color-to-alpha color=#0ee2fd ] ] crop denoise-dct sigma=4 median-blur abyss-policy=none radius=0    ",
    // 14: Toothpaste 3
    "  id=containall src aux=[ ref=containall color-overlay value=#00dfff cubism tile-size=10 seed=383 "
    "median-blur abyss-policy=none radius=11 id=1 gimp:layer-mode layer-mode=hardlight opacity=0.25 aux=[  "
    "ref=1 emboss depth=20 denoise-dct sigma=35 ] sx:densify id=2 over aux=[ ref=2 sx:glaze azimuth=33 "
    "depth=19   ] sx:dejag value=2 id=3 gimp:layer-mode layer-mode=replace opacity=0.09 aux=[ ref=3 "
    "color-to-alpha color=#0ee2fd ] ] crop denoise-dct sigma=4 median-blur abyss-policy=none radius=0  "
    "median-blur abyss-policy=none radius=0    ",
    // 15: Toothpaste 4
    " id=containall src aux=[ ref=containall color-overlay value=#00dfff cubism tile-size=12 seed=683 "
    "median-blur abyss-policy=none radius=11 id=1 gimp:layer-mode layer-mode=hardlight opacity=0.25 aux=[  "
    "ref=1 emboss depth=20 denoise-dct sigma=35 ] sx:densify id=2 over aux=[ ref=2 sx:glaze azimuth=33 "
    "depth=19   ] sx:dejag value=2 id=3 gimp:layer-mode layer-mode=replace opacity=0.09 aux=[ ref=3 "
    "color-to-alpha color=#0ee2fd ] ] crop denoise-dct sigma=4 median-blur abyss-policy=none radius=0 "
    "median-blur abyss-policy=none radius=0  ",
    // 16: Toothpaste 5
    "  id=containall src aux=[ ref=containall color-overlay value=#00dfff cubism tile-size=7 seed=353 "
    "median-blur abyss-policy=none radius=5 id=1 gimp:layer-mode layer-mode=hardlight opacity=0.25 aux=[  "
    "ref=1 emboss depth=20 denoise-dct sigma=35 ] sx:densify id=2 over aux=[ ref=2 sx:glaze azimuth=33 "
    "depth=19   ] sx:dejag value=2 id=3 gimp:layer-mode layer-mode=replace opacity=0.09 aux=[ ref=3 "
    "color-to-alpha color=#0ee2fd ] ] crop denoise-dct sigma=4 median-blur abyss-policy=none radius=0   ",
    // 17: Cloud Text
    " color-overlay value=#ffffff cubism tile-size=8 seed=33 gaussian-blur abyss-policy=none "
    "clip-extent=false std-dev-x=3.5 std-dev-y=3.5 dropshadow x=0 y=0 opacity=0.6  ",
    // 18: Fuzz Text (Hard Light)
    " color-overlay value=white gaussian-blur std-dev-x=12 std-dev-y=12 id=1 hard-light  aux=[ ref=1 emboss "
    "depth=30 elevation=20 ] cubism tile-size=5 opacity value=2.6 sx:densify median-blur radius=0 cubism "
    "tile-size=5 id=2 over aux=[ ref=2] shift shift=2 shift shift=2 direction=vertical gimp:threshold-alpha "
    "id=3 multiply aux=[ ref=3 noise-rgb red=0 green=0 blue=0 opacity value=3  ] id=replace gimp:layer-mode "
    "layer-mode=replace opacity=0.80 aux=[ ref=replace sx:dejag gaus=2 value=1 alpha-percentile2=90 ] "
    "gaussian-blur std-dev-x=0.5 std-dev-y=0.50 median-blur radius=0 id=6 gimp:layer-mode "
    "layer-mode=difference blend-space=rgb-perceptual opacity=0.30 composite-mode=auto aux=[ ref=6 "
    "image-gradient output-mode=magnitude  ] ripple amplitude=1.19 period=19  angle=0 sampler-type=cubic "
    "wave-type=sine abyss-policy=clamp tileable=yes id=7 over aux=[ ref=7 softglow opacity value=0.2  ] id=8 "
    "gimp:layer-mode layer-mode=behind opacity=0.14 aux=[ ref=8 sx:spine xstretch=0.68 ystretch=0.6 "
    "internalcubism=1.6 seed=1992011 color=#ffffff ] levels out-low=0.011 ",
    // 19: Fuzz Text (Screen)
    " color-overlay value=white gaussian-blur std-dev-x=12 std-dev-y=12 id=1 screen srgb=true  aux=[ ref=1 "
    "emboss depth=30 elevation=20 ] cubism tile-size=5 opacity value=2.6 sx:densify median-blur radius=0 "
    "cubism tile-size=5 id=2 over aux=[ ref=2] shift shift=2 shift shift=2 direction=vertical "
    "gimp:threshold-alpha id=3 multiply aux=[ ref=3 noise-rgb red=0 green=0 blue=0 opacity value=3  ] "
    "id=replace gimp:layer-mode layer-mode=replace opacity=0.80 aux=[ ref=replace sx:dejag gaus=2 value=1 "
    "alpha-percentile2=90 ] gaussian-blur std-dev-x=0.5 std-dev-y=0.50 median-blur radius=0 id=6 "
    "gimp:layer-mode layer-mode=difference blend-space=rgb-perceptual opacity=0.30 composite-mode=auto aux=[ "
    "ref=6 image-gradient output-mode=magnitude  ] ripple amplitude=1.19 period=19  angle=0 "
    "sampler-type=cubic wave-type=sine abyss-policy=clamp tileable=yes id=7 over aux=[ ref=7 softglow "
    "opacity value=0.2  ] id=8 gimp:layer-mode layer-mode=behind opacity=0.14 aux=[ ref=8 sx:spine "
    "xstretch=0.68 ystretch=0.6 internalcubism=1.6 seed=1992011 color=#ffffff ] levels out-low=0.011 ",
    // 20: Fuzz Text (Grain Merge)
    " color-overlay value=white gaussian-blur std-dev-x=12 std-dev-y=12 id=1 gimp:layer-mode "
    "layer-mode=grain-merge aux=[ ref=1 emboss depth=30 elevation=20 ] cubism tile-size=5 opacity value=2.6 "
    "sx:densify median-blur radius=0 cubism tile-size=5 id=2 over aux=[ ref=2] shift shift=2 shift shift=2 "
    "direction=vertical gimp:threshold-alpha id=3 multiply aux=[ ref=3 noise-rgb red=0 green=0 blue=0 "
    "opacity value=3  ] id=replace gimp:layer-mode layer-mode=replace opacity=0.80 aux=[ ref=replace "
    "sx:dejag gaus=2 value=1 alpha-percentile2=90 ] gaussian-blur std-dev-x=0.5 std-dev-y=0.50 median-blur "
    "radius=0 id=6 gimp:layer-mode layer-mode=difference blend-space=rgb-perceptual opacity=0.30 "
    "composite-mode=auto aux=[ ref=6 image-gradient output-mode=magnitude  ] ripple amplitude=1.19 period=19  "
    "angle=0 sampler-type=cubic wave-type=sine abyss-policy=clamp tileable=yes id=7 over aux=[ ref=7 "
    "softglow opacity value=0.2  ] id=8 gimp:layer-mode layer-mode=behind opacity=0.14 aux=[ ref=8 sx:spine "
    "xstretch=0.68 ystretch=0.6 internalcubism=1.6 seed=1992011 color=#ffffff ] levels out-low=0.011    ",
    // 21: Lava type (jan 2024)
    " color-overlay value=#c87d00 cubism tile-size=3 gaussian-blur std-dev-x=4 std-dev-y=4 cubism "
    "tile-size=7 noise-spread amount-x=24 amount-y=24 gaussian-blur sx:facet blendmode=Plus saturation "
    "scale=0.9 id=2 gimp:layer-mode layer-mode=grain-merge opacity=0.33 aux=[ ref=2 sx:aureole "
    "value2=#ffff00 radius=11 grow-radius=5 ] id=1 gimp:layer-mode layer-mode=grain-merge opacity=0.53 aux=[ "
    "ref=1 sx:aureole value2=#ff8c00 radius=11 grow-radius=5 ] unsharp-mask scale=2.6 sx:densify levels "
    "in-low=0.1 in-high=0.7 unsharp-mask scale=0.3 id=3 gimp:layer-mode layer-mode=grain-merge aux=[ ref=3 "
    "color-overlay value=#be7f29 opacity value=0.3 ] id=4 overlay srgb=true aux=[ ref=4 emboss depth=2 "
    "opacity value=0.2 ] id=5 gimp:layer-mode layer-mode=subtract opacity=0.1 aux=[ ref=5 edge "
    "algorithm=sobel amount=1] unsharp-mask scale=0.2 sx:densify  sx:densify  sx:dejag id=6 gimp:layer-mode "
    "layer-mode=multiply blend-space=rgb-perceptual opacity=0.50 aux=[ ref=6 ]  ",
    // 22: NO CONTENT YET
    " nop   ",
    // 23: NO CONTENT YET
    " nop  ",
    // 24: NO CONTENT YET
    " nop    ",
    // 25: NO CONTENT YET
    " nop ",
};

// The table goes in as a template argument, so `attach<presets>` is an ordinary function that
// already knows its strings and can be stored here like `update`. `attach` creates the nodes and
// ties the three sliders to them but links nothing; the chain first exists once `update` has run,
// which therefore needs the `State` that `attach` filled. The final 0 makes Wax Text the default.
// Going from value 0 to 5 makes two links, median to preset 5 and preset 5 to saturation; the
// other three are found in place and left alone, so the median's result is not dropped.
const sx::Operation<sx::stylebook::Props, sx::stylebook::State> operation{
    .keys = {.name = "sx:stylebook-assorted",
             .title = N_("Stylebook (Unsorted)"),
             .reference_hash = "sx-stylebook-assorted-26-looks",
             .description = N_("Collection of Text Style algorithms that do not fit with any other plugin of mine or "
                               "have not yet been properly converted into a full editable filter. All these filters "
                               "have very limited editability and nothing unique. One day some of these algorithms "
                               "may be stand alone filters with complete editable options.  "),
             .menu_path = "<Image>/Filters/Text Styling",
             .menu_label = N_("Misc Stylebook (Unsorted Misc)")},
    .properties = sx::stylebook::properties(list_type, N_("Select a crazy text effect:"), 0),
    .attach = sx::stylebook::attach<presets>,
    .update = sx::stylebook::update,
};

}  // namespace

// `operation` sits in an unnamed namespace and is visible in this source file alone, which lets
// densify2.cc use the same name for its own object without a clash at link time. The macro has to
// come after the definition, since it refers to the object by that name.
SX_MODULE(operation)
