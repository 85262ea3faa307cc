// The blends of the companion bevel sx:facet, numbered as it numbers them. A filter that hands a
// blend list of its own on to a facet (by redirect or by number) declares that list with these
// values, under a type name of its own.
#pragma once

#include "properties.h"

#include <vector>

namespace sx {

inline const std::vector<EnumValue>& facet_blends() {
  static const std::vector<EnumValue> blends = {
      {0, "Hardlight", N_("HardLight")},   {1, "Multiply", N_("Multiply")}, {2, "ColorDodge", N_("ColorDodge")},
      {3, "Plus", N_("Plus")},             {4, "Darken", N_("Darken")},     {5, "Lighten", N_("Lighten")},
      {6, "Overlay", N_("Overlay")},       {7, "GrainMerge", N_("Grain Merge")},
      {8, "Softlight", N_("Soft Light")},  {9, "Addition", N_("Addition")}};
  return blends;
}

// The same, and the facet's image-and-colour overlay as value 10.
inline const std::vector<EnumValue>& facet_blends_and_overlay() {
  static const std::vector<EnumValue> blends = [] {
    std::vector<EnumValue> b = facet_blends();
    b.push_back({10, "EmbossBlend", N_("ImageandColorOverlayMode")});
    return b;
  }();
  return blends;
}

}  // namespace sx
