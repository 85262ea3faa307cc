// The body every Stylebook collection shares: a list of 26 fixed text styles, each a graph
// string held by a gegl:gegl node of its own, with the same three adjustable stages around the
// chosen one:
//
//   input → median → preset[list value] → saturation → hue-chroma → output
//
// The median in front takes the highest alpha of its neighbourhood, so "Size Control" thickens
// the shape before the preset styles it; the two stages behind recolour the result. A
// collection supplies its keys, its list (type name, label, default, 26 entries) and its 26
// graph strings; everything else is here.
//
// All 26 presets are built once, in attach. Choosing another one re-links the chain: nothing
// is parsed or created again, and a preset outside the chain is never processed.
#pragma once

#include "frame/frame.h"

#include <array>
#include <cstdio>
#include <iterator>

namespace sx::stylebook {

inline constexpr int kPresets = 26;

// A list value: 0 to 25 picks preset 0 to 25.
enum class Preset : int {};

using Presets = std::array<const char*, kPresets>;

struct Props {
  Preset crazybevel;
  int radius;
  double saturation;
  double lightness;
};

struct State {
  GeglNode* input;
  GeglNode* median;
  GeglNode* saturation;
  GeglNode* hue_chroma;
  GeglNode* presets[kPresets];
  GeglNode* output;
};

using Context = sx::Context<Props, State>;

// The property list: the collection's list first, then the three stages' controls.
inline sx::Properties<Props> properties(const sx::EnumType& list, const char* list_label, int default_preset) {
  return {
      sx::choice(&Props::crazybevel, "crazybevel", list_label, list, Preset{default_preset})
          .blurb(N_("Choose a niche bevel effect from the list. These bevels would be tedious to turn into "
                    "individual plugins, so they are just all put in a drop down list here.")),
      sx::integer(&Props::radius, "radius", N_("Size Control"), 3)
          .blurb(N_("Median Radius for size control of the bevels"))
          .range(0, 10)
          .ui_range(0, 10)
          .unit("pixel-distance"),
      sx::real(&Props::saturation, "saturation", N_("Saturation Boost"), 1.0)
          .blurb(N_("Saturation control. If the bevel you choose is desaturated and lightened you can make it any "
                    "color you want using Gimp's other tools."))
          .range(0.0, 2.0)
          .ui_range(0.0, 2.0)
          .unit("pixel-distance"),
      sx::real(&Props::lightness, "lightness", N_("Lightness"), 0.0)
          .blurb(N_("Light Control.  If the bevel you choose is desaturated and lightened you can make it any color "
                    "you want using Gimp's other tools.  "))
          .range(-10.0, 10.0)
          .ui_range(-10.0, 10.0)
          .unit("pixel-distance"),
  };
}

template <const Presets& presets>
void attach(Context& g) {
  State& s = g.state;
  s.input = g.input();
  s.output = g.output();
  for (int k = 0; k < kPresets; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "preset%d", k);
    s.presets[k] = g.node(name, "gegl:gegl", {{"string", presets[k]}});
  }
  s.saturation = g.node("saturation", "gegl:saturation");
  s.median = g.node("median", "gegl:median-blur", {{"abyss-policy", "none"}, {"alpha-percentile", 100.0}});
  s.hue_chroma = g.node("hue_chroma", "gegl:hue-chroma");

  g.redirect("radius", s.median, "radius");
  g.redirect("saturation", s.saturation, "scale");
  g.redirect("lightness", s.hue_chroma, "lightness");
}

inline void update(Context& g) {
  const State& s = g.state;
  // Taken unsigned, a negative value is out of the list too: the linked preset stays.
  const auto k = static_cast<unsigned>(g.props.crazybevel);
  if (k >= kPresets) return;
  // input → median → preset → saturation → hue-chroma → output, of which only the links that
  // are not there yet are made: GEGL drops what every stage behind a link has rendered whenever
  // the link is made again, even to the same node, and the presets are slow to render again.
  GeglNode* const chain[] = {s.input, s.median, s.presets[k], s.saturation, s.hue_chroma, s.output};
  for (std::size_t i = 0; i + 1 < std::size(chain); ++i)
    if (gegl_node_get_producer(chain[i + 1], "input", nullptr) != chain[i]) g.chain({chain[i], chain[i + 1]});
}

}  // namespace sx::stylebook
