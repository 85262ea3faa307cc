// The 78 Stylebook presets on sample text: each builds completely from operations that exist,
// the ones with content change the text and look unlike each other, the empty places pass the
// thickened shape through, and the same preset gives the same pixels however it was reached.
#include "harness/harness.h"
#include "stylebook_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// Small, since the cake presets run medians of radius 40 and two softglows over the layer; tall
// enough for the 3D text presets, whose fixed transform moves the text some 106 pixels down.
GeglBuffer* sample() { return text_layer("Sx", 128, 128, 48); }

GeglNode* preset(GeglNode* node, int k) { return inner(node, ("preset" + std::to_string(k)).c_str()); }

// What the parser reported for the preset's own string and for every string inside it.
std::vector<std::string> errors_of(GeglNode* preset_node) {
  std::vector<std::string> errors = graph_string_errors(preset_node);
  gchar* error = nullptr;
  gegl_node_get(preset_node, "error", &error, nullptr);
  if (error && *error) errors.insert(errors.begin(), error);
  g_free(error);
  return errors;
}

bool bit_identical(const Image& a, const Image& b) {
  return a.data.size() == b.data.size() && std::equal(a.data.begin(), a.data.end(), b.data.begin(), [](float x, float y) {
           return std::memcmp(&x, &y, sizeof x) == 0;
         });
}

// Every pixel that has an alpha holds finite values. GEGL's long shadow (the last stage of the
// two 3D text presets) leaves a few pixels with an alpha below the smallest normal float, whose
// straight colour then overflows; they are transparent in every format a host stores.
bool finite_where_seen(const Image& image) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const float* p = image.at(x, y);
      if (!std::isfinite(p[3])) return false;
      if (p[3] >= FLT_MIN && !(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]))) return false;
    }
  return true;
}

struct Renders {
  std::vector<Image> images;                // by list value
  std::vector<std::vector<std::string>> problems;  // warnings, criticals and parser errors, by list value
};

// Every preset of a collection rendered once on one instance, switching through the list in
// order, with one GEGL thread.
const Renders& renders(const Stylebook& book) {
  static std::map<std::string, Renders> done;
  if (auto it = done.find(book.stem); it != done.end()) return it->second;
  Renders& r = done[book.stem];
  g_object_set(gegl_config(), "threads", 1, nullptr);
  Rig rig(sample(), book.op());
  for (const StylebookEntry& e : book.entries) {
    LogCapture log;
    set_number(rig.node, "crazybevel", e.value);
    r.images.push_back(rig.render());
    std::vector<std::string> problems = errors_of(preset(rig.node, e.value));
    for (const std::string& m : log.messages()) problems.push_back(m);
    if (!finite_where_seen(r.images.back())) problems.emplace_back("non-finite pixels");
    r.problems.push_back(problems);
  }
  return r;
}

// The sample after the body's own stages alone, at the defaults: thickened by the median.
Image thickened() {
  Rig rig(sample(), "gegl:gegl");
  gegl_node_set(rig.node, "string",
                "median-blur abyss-policy=none radius=3 alpha-percentile=100 saturation hue-chroma", nullptr);
  return rig.render();
}

}  // namespace

// What the presets call by name is in this process: GEGL's operations, the host's, the
// companions and the suite's own. A missing one would leave its stage out without a word.
TEST(StylebookPresets, EveryOperationTheyNameIsRegistered) {
  std::map<std::string, std::vector<std::string>> missing;
  for (const Stylebook& book : stylebooks())
    for (const StylebookEntry& e : book.entries)
      for (const std::string& op : operations_named(e.graph))
        if (!has_operation(op.c_str())) missing[op].push_back(book.stem + " " + std::to_string(e.value));
  for (const auto& [op, where] : missing) {
    std::string list;
    for (const std::string& w : where) list += " " + w;
    ADD_FAILURE() << op << " is not registered; named by" << list;
  }
}

TEST(StylebookPresets, EveryPresetRendersCompletely) {
  for (const Stylebook& book : stylebooks()) {
    const Renders& r = renders(book);
    for (const StylebookEntry& e : book.entries)
      for (const std::string& p : r.problems[e.value])
        ADD_FAILURE() << book.op() << " preset " << e.value << " (" << e.label << "): " << p;
  }
}

TEST(StylebookPresets, PresetsWithContentChangeTheTextAndEmptyPlacesPassItOn) {
  Rig plain(sample());
  const Image text = plain.render(plain.source);
  const Image passed = thickened();
  for (const Stylebook& book : stylebooks()) {
    const Renders& r = renders(book);
    for (const StylebookEntry& e : book.entries) {
      SCOPED_TRACE(std::string(book.op()) + " preset " + std::to_string(e.value) + " (" + e.label + ")");
      if (e.empty()) {
        EXPECT_TRUE(bit_identical(r.images[e.value], passed));
      } else {
        EXPECT_GT(visible_difference(r.images[e.value], passed), 0.05f);
      }
    }
  }
  EXPECT_GT(visible_difference(text, passed), 0.05f);  // the median does thicken the sample
}

// Presets that share a graph and differ in one setting still give looks of their own.
TEST(StylebookPresets, ThePresetsOfACollectionLookDistinct) {
  for (const Stylebook& book : stylebooks()) {
    const Renders& r = renders(book);
    for (const StylebookEntry& a : book.entries)
      for (const StylebookEntry& b : book.entries) {
        if (a.value >= b.value || a.empty() || b.empty()) continue;
        EXPECT_GT(visible_difference(r.images[a.value], r.images[b.value]), 1e-3f)
            << book.op() << " presets " << a.value << " and " << b.value << " look the same";
      }
  }
}

// The share of pixels whose look differs by more than one step of eight bits.
double visibly_different(const Image& a, const Image& b) {
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      float d = std::fabs(a.alpha(x, y) - b.alpha(x, y));
      for (int c = 0; c < 3; ++c)
        d = std::max(d, std::fabs(a.at(x, y)[c] * a.alpha(x, y) - b.at(x, y)[c] * b.alpha(x, y)));
      n += d > 1.0f / 255;
    }
  return static_cast<double>(n) / (a.width * a.height);
}

// A fresh instance that goes through the list backwards with four threads shows every preset as
// the first did going forwards with one. Not to the last bit: GEGL's IIR gaussian, running-sum
// box blur and babl's vector paths round by how the region happens to be split between the
// threads, and thresholds, noise reduction, softglow and bloom further down can make a visible
// step of such a difference here and there. The empty places show the body's stages alone,
// which agree to float rounding.
TEST(StylebookPresets, SamePixelsInAnyOrderAndWithFourThreads) {
  for (const Stylebook& book : stylebooks()) {
    const Renders& forwards = renders(book);
    g_object_set(gegl_config(), "threads", 4, nullptr);
    Rig rig(sample(), book.op());
    for (int k = 25; k >= 0; --k) {
      SCOPED_TRACE(std::string(book.op()) + " preset " + std::to_string(k));
      LogCapture quiet;  // reported above
      set_number(rig.node, "crazybevel", k);
      const Image many = rig.render();
      if (book.entries[k].empty()) {
        EXPECT_LT(many.max_difference(forwards.images[k]), 1e-5f);
      } else {
        // Ice Text streaks wherever its wind stages find an edge above their threshold of 1,
        // so a rounding difference before them starts or stops whole streaks.
        const bool streaks = book.stem == "assorted" && k == 1;
        EXPECT_LT(visibly_different(many, forwards.images[k]), streaks ? 0.25 : 0.05);
      }
    }
    g_object_set(gegl_config(), "threads", 1, nullptr);
  }
}

// Back and forth on one instance: a preset linked again shows exactly what it showed before,
// whatever was linked in between. (GEGL's very first render of a cake preset can differ from its
// later ones in the last bits, so each is rendered once before.)
TEST(StylebookPresets, SwitchingBackGivesTheSamePixels) {
  g_object_set(gegl_config(), "threads", 1, nullptr);
  for (const Stylebook& book : stylebooks()) {
    LogCapture quiet;
    Rig rig(sample(), book.op());
    const int order[] = {book.default_value, book.default_value + 1, 25};
    std::map<int, Image> seen;
    for (int round = 0; round < 3; ++round)
      for (int k : order) {
        set_number(rig.node, "crazybevel", k);
        const Image now = rig.render();
        if (round == 1) {
          seen[k] = now;
        } else if (round == 2) {
          EXPECT_TRUE(bit_identical(now, seen[k])) << book.op() << " preset " << k;
        }
      }
  }
}

TEST(StylebookPresets, SaturationZeroGivesGrey) {
  // A coloured look from each collection: fake gold, wax, the tomato.
  for (auto [op, k] : {std::pair{"sx:stylebook-relief", 20}, {"sx:stylebook-assorted", 0}, {"sx:stylebook-treats", 4}}) {
    LogCapture quiet;
    Rig rig(sample(), op);
    set_number(rig.node, "crazybevel", k);
    const Image coloured = rig.render();
    gegl_node_set(rig.node, "saturation", 0.0, nullptr);
    const Image grey = rig.render();
    float colour = 0, left = 0;
    for (int y = 0; y < grey.height; ++y)
      for (int x = 0; x < grey.width; ++x) {
        const float* c = coloured.at(x, y);
        const float* g = grey.at(x, y);
        if (g[3] < 0.01f) continue;
        colour = std::max({colour, std::fabs(c[0] - c[1]), std::fabs(c[1] - c[2])});
        left = std::max({left, std::fabs(g[0] - g[1]), std::fabs(g[1] - g[2])});
      }
    EXPECT_GT(colour, 0.1f) << op << " preset " << k << " has colour to lose";
    EXPECT_LT(left, 2e-3f) << op << " preset " << k;
  }
}

TEST(StylebookPresets, RadiusThickensTheShapeBeforeThePreset) {
  LogCapture quiet;
  Rig rig(sample(), "sx:stylebook-relief");
  set_number(rig.node, "crazybevel", 11);  // an empty place shows the median's work alone
  int covered = -1;
  for (int radius : {0, 2, 5, 10}) {
    set_number(rig.node, "radius", radius);
    const Image out = rig.render();
    // Radius 0 passes the shape on, as GEGL's median does: rounded to eight bits.
    if (radius == 0) {
      EXPECT_LT(visible_difference(out, rig.render(rig.source)), 0.02f);
    }
    EXPECT_GT(out.covered(), covered) << "radius " << radius;
    covered = out.covered();
  }
  // And a preset styles the thicker shape: the tomato grows with it.
  Rig tomato(sample(), "sx:stylebook-treats");
  set_number(tomato.node, "radius", 0);
  const int thin = tomato.render().covered();
  set_number(tomato.node, "radius", 6);
  EXPECT_GT(tomato.render().covered(), thin);
}
