// The host substitute: our own gimp:layer-mode, gimp:threshold-alpha and gimp:desaturate for
// every process that is not GIMP (the gegl command line, our tests and tools).
#pragma once

#include <gegl-plugin.h>

namespace sx::host {

// Layer modes, numbered as GIMP 2.10 numbers them (callers pass these numbers from code).
enum LayerMode : int {
  kNormalLegacy = 0, kDissolve, kBehindLegacy, kMultiplyLegacy, kScreenLegacy, kOverlayLegacy,
  kDifferenceLegacy, kAdditionLegacy, kSubtractLegacy, kDarkenOnlyLegacy, kLightenOnlyLegacy,
  kHsvHueLegacy, kHsvSaturationLegacy, kHslColorLegacy, kHsvValueLegacy, kDivideLegacy,
  kDodgeLegacy, kBurnLegacy, kHardlightLegacy, kSoftlightLegacy, kGrainExtractLegacy,
  kGrainMergeLegacy, kColorEraseLegacy, kOverlay, kLchHue, kLchChroma, kLchColor, kLchLightness,
  kNormal, kBehind, kMultiply, kScreen, kDifference, kAddition, kSubtract, kDarkenOnly,
  kLightenOnly, kHsvHue, kHsvSaturation, kHslColor, kHsvValue, kDivide, kDodge, kBurn,
  kHardlight, kSoftlight, kGrainExtract, kGrainMerge, kVividLight, kPinLight, kLinearLight,
  kHardMix, kExclusion, kLinearBurn, kLumaDarkenOnly, kLumaLightenOnly, kLuminance, kColorErase,
  kErase, kMerge, kSplit, kPassThrough, kReplace, kAntiErase,
  kLayerModeCount
};

enum CompositeMode : int { kCompositeAuto = 0, kUnion, kClipToBackdrop, kClipToLayer, kIntersection };
enum ColorSpace : int { kSpaceAuto = 0, kRgbLinear, kRgbPerceptual, kLab };
enum DesaturateMode : int { kLightness = 0, kLuma, kAverage, kDesatLuminance, kValue };

// Enum types, registered under names of our own so they never meet GIMP's.
GType layer_mode_type();
GType composite_mode_type();
GType color_space_type();
GType desaturate_mode_type();
void register_enums(GTypeModule* module);

// True when `name` is free or already this module's (GTypeModule re-registers its types each
// time it is loaded again); false when another copy of the module owns it.
inline bool owns_or_free(GTypeModule* module, const char* name) {
  GType existing = g_type_from_name(name);
  return !existing || g_type_get_plugin(existing) == G_TYPE_PLUGIN(module);
}

void register_layer_mode(GTypeModule* module);
void register_threshold_alpha(GTypeModule* module);
void register_desaturate(GTypeModule* module);

}  // namespace sx::host
