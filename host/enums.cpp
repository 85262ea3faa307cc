// GIMP's numbers and nicks, so that numbers passed from code and nicks in graph strings both
// resolve; the type names are ours.
#include "host.h"

namespace sx::host {
namespace {

// These four ids are the file's shared state: register_enums fills them, and the accessors at the
// end hand them out. They start at 0, GLib's invalid type, so a class with a property of one of
// these enumerations must not be built before register_enums has run.
GType g_layer_mode = 0;
GType g_composite_mode = 0;
GType g_color_space = 0;
GType g_desaturate_mode = 0;

// value_name carries the label, as GEGL's own enumerations do, so generated dialogs read well.
const GEnumValue kLayerModes[] = {
    {0, "Normal (legacy)", "normal-legacy"},
    {1, "Dissolve", "dissolve"},
    {2, "Behind (legacy)", "behind-legacy"},
    {3, "Multiply (legacy)", "multiply-legacy"},
    {4, "Screen (legacy)", "screen-legacy"},
    {5, "Old broken Overlay", "overlay-legacy"},
    {6, "Difference (legacy)", "difference-legacy"},
    {7, "Addition (legacy)", "addition-legacy"},
    {8, "Subtract (legacy)", "subtract-legacy"},
    {9, "Darken only (legacy)", "darken-only-legacy"},
    {10, "Lighten only (legacy)", "lighten-only-legacy"},
    {11, "HSV Hue (legacy)", "hsv-hue-legacy"},
    {12, "HSV Saturation (legacy)", "hsv-saturation-legacy"},
    {13, "HSL Color (legacy)", "hsl-color-legacy"},
    {14, "HSV Value (legacy)", "hsv-value-legacy"},
    {15, "Divide (legacy)", "divide-legacy"},
    {16, "Dodge (legacy)", "dodge-legacy"},
    {17, "Burn (legacy)", "burn-legacy"},
    {18, "Hard light (legacy)", "hardlight-legacy"},
    {19, "Soft light (legacy)", "softlight-legacy"},
    {20, "Grain extract (legacy)", "grain-extract-legacy"},
    {21, "Grain merge (legacy)", "grain-merge-legacy"},
    {22, "Color erase (legacy)", "color-erase-legacy"},
    {23, "Overlay", "overlay"},
    {24, "LCh Hue", "lch-hue"},
    {25, "LCh Chroma", "lch-chroma"},
    {26, "LCh Color", "lch-color"},
    {27, "LCh Lightness", "lch-lightness"},
    {28, "Normal", "normal"},
    {29, "Behind", "behind"},
    {30, "Multiply", "multiply"},
    {31, "Screen", "screen"},
    {32, "Difference", "difference"},
    {33, "Addition", "addition"},
    {34, "Subtract", "subtract"},
    {35, "Darken only", "darken-only"},
    {36, "Lighten only", "lighten-only"},
    {37, "HSV Hue", "hsv-hue"},
    {38, "HSV Saturation", "hsv-saturation"},
    {39, "HSL Color", "hsl-color"},
    {40, "HSV Value", "hsv-value"},
    {41, "Divide", "divide"},
    {42, "Dodge", "dodge"},
    {43, "Burn", "burn"},
    {44, "Hard light", "hardlight"},
    {45, "Soft light", "softlight"},
    {46, "Grain extract", "grain-extract"},
    {47, "Grain merge", "grain-merge"},
    {48, "Vivid light", "vivid-light"},
    {49, "Pin light", "pin-light"},
    {50, "Linear light", "linear-light"},
    {51, "Hard mix", "hard-mix"},
    {52, "Exclusion", "exclusion"},
    {53, "Linear burn", "linear-burn"},
    {54, "Luma/Luminance darken only", "luma-darken-only"},
    {55, "Luma/Luminance lighten only", "luma-lighten-only"},
    {56, "Luminance", "luminance"},
    {57, "Color erase", "color-erase"},
    {58, "Erase", "erase"},
    {59, "Merge", "merge"},
    {60, "Split", "split"},
    {61, "Pass through", "pass-through"},
    {62, "Replace", "replace"},
    {63, "Anti erase", "anti-erase"},
    {0, nullptr, nullptr},
};

// GLib keeps a pointer to a table like this instead of copying it, so the array needs static
// storage. It counts entries up to the one whose name is null; without that last row it would read
// on past the end.
const GEnumValue kCompositeModes[] = {
    {0, "Auto", "auto"},
    {1, "Union", "union"},
    {2, "Clip to backdrop", "clip-to-backdrop"},
    {3, "Clip to layer", "clip-to-layer"},
    {4, "Intersection", "intersection"},
    {0, nullptr, nullptr},
};

// The number in the first column is what a property stores, so rows may move but numbers may not
// change: rgb-perceptual in a graph string becomes 2, the same value as a 2 passed from code.
const GEnumValue kColorSpaces[] = {
    {0, "Auto", "auto"},
    {1, "RGB (linear)", "rgb-linear"},
    {2, "RGB (perceptual)", "rgb-perceptual"},
    {3, "LAB", "lab"},
    {0, nullptr, nullptr},
};

// The default of the mode property in host/filters.cpp has to be one of these numbers, since
// g_param_spec_enum refuses a default its enumeration does not hold.
const GEnumValue kDesaturateModes[] = {
    {0, "Lightness (HSL)", "lightness"},
    {1, "Luma", "luma"},
    {2, "Average (HSI Intensity)", "average"},
    {3, "Luminance", "luminance"},
    {4, "Value (HSV)", "value"},
    {0, nullptr, nullptr},
};

// Returns the id to use for this name, whether it was just registered or found, so the caller can
// store the result without asking which.
GType register_one(GTypeModule* module, const char* name, const GEnumValue* values) {
  // A copy of this module loaded from a second folder keeps the types of the first.
  GType existing = g_type_from_name(name);
  // A type registered statically has no plugin, which also differs from this module, so it is
  // reused too. A type that belongs to this same module goes on to the registration below.
  if (existing && g_type_get_plugin(existing) != G_TYPE_PLUGIN(module)) return existing;
  // GTypeModule expects a module to register its types again each time it is loaded; for a name
  // the module already owns, this renews the entry and returns the same id.
  return g_type_module_register_enum(module, name, values);
}

}  // namespace

GType layer_mode_type() { return g_layer_mode; }
GType composite_mode_type() { return g_composite_mode; }
GType color_space_type() { return g_color_space; }
// desaturate_class_init asks for this id while the class is being built, and creating the property
// would fail if it were still 0.
GType desaturate_mode_type() { return g_desaturate_mode; }

// Runs at module load, ahead of any class that uses the types. Calling it again on a reload is
// fine, because each name leads back to its earlier id.
void register_enums(GTypeModule* module) {
  g_layer_mode = register_one(module, "SxHostLayerMode", kLayerModes);
  g_composite_mode = register_one(module, "SxHostLayerCompositeMode", kCompositeModes);
  g_color_space = register_one(module, "SxHostLayerColorSpace", kColorSpaces);
  g_desaturate_mode = register_one(module, "SxHostDesaturateMode", kDesaturateModes);
}

}  // namespace sx::host
