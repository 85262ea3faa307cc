// One set of inner graphs for every GEGL and GIMP the suite meets (GEGL 0.4.42 with GIMP 2.10,
// GEGL 0.4.62 with GIMP 3, and whatever a Flatpak brings). Every node the frame creates and
// every graph string it hands to gegl:gegl passes through here, so no filter has to know:
//
// - GIMP 3's gimp:layer-mode aborts the whole host the moment it holds composite-space auto
//   together with any other blend space; it checks on every property change. A composite space
//   left to auto therefore takes the blend space with it (blending then happens in the
//   composite space, which is all GIMP 2.10 could do with that pair: the only such nodes, split
//   blends, never convert colours), and the blend space is always set first.
// - GEGL 0.4.56 and later limit gegl:dropshadow's opacity to 1 (it was 2). Where the running
//   GEGL does, the suite's own shadow stage `sx:shadow`, with the old range and the old look,
//   stands in for it.
// - GEGL's noise reduction draws the edges of whatever piece of the image it is asked for as
//   edges of the image, so its pixels depend on how a render is split. It is followed by
//   `sx:whole`, which always asks for the whole image.
// - A lone ':' in a graph string names no operation: GEGL reports "No such op" in the node's
//   error and goes on without it. It is left out, so that a string that builds says nothing.
#pragma once

#include <gegl.h>

#include <string>
#include <string_view>

namespace sx {

// The operation to create for `name` on the running GEGL: `name` itself, or the suite's stand-in.
const char* operation_for(const char* name);

// `graph` as it must be handed to gegl:gegl on the running GEGL: byte for byte the same unless
// one of the changes above applies.
std::string prepare_graph_string(std::string_view graph);

// True when gimp:layer-mode settings (composite space, blend space) would trip GIMP 3.
bool layer_mode_spaces_trip_gimp3(int composite_space, int blend_space);

}  // namespace sx
