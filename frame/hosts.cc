/*
 * Rewrites operation names and graph strings before GEGL sees them. Graph::node passes single
 * names through operation_for, and set passes the string of a gegl:gegl node through
 * prepare_graph_string; both rest on the same shadow test, so a node and a string get the same
 * replacement. A string is cut into tokens and grouped into stages, and the changes are gathered
 * as ranges of the original text, then applied in one pass.
 */
#include "hosts.h"

#include <gegl-plugin.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace sx {
namespace {

constexpr const char* kShadowStandIn = "sx:shadow";

// Looked up once and kept for the life of the process. An unknown operation or a property that is
// not a double counts as not limited, so no replacement happens.
bool dropshadow_opacity_limited() {
  static const bool limited = [] {
    GParamSpec* opacity = gegl_operation_find_property("gegl:dropshadow", "opacity");
    return opacity && G_IS_PARAM_SPEC_DOUBLE(opacity) && G_PARAM_SPEC_DOUBLE(opacity)->maximum < 2.0;
  }();
  return limited;
}

bool is_dropshadow(std::string_view op) { return op == "gegl:dropshadow" || op == "dropshadow"; }

bool shadow_stand_in_wanted() { return dropshadow_opacity_limited() && gegl_has_operation(kShadowStandIn); }

bool is_noise_reduction(std::string_view op) { return op == "gegl:noise-reduction" || op == "noise-reduction"; }

bool is_auto_space(std::string_view value) { return value == "auto" || value == "0"; }

// One whitespace-separated token of a graph string; a quoted value keeps its blanks.
struct Token {
  std::size_t begin, end;
};

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && g_ascii_isspace(s[i])) ++i;
    if (i >= s.size()) break;
    const std::size_t begin = i;
    bool quoted = false;
    while (i < s.size() && (quoted || !g_ascii_isspace(s[i]))) {
      // A quote after a backslash does not toggle, so an escaped quote stays inside its value; an
      // unclosed quote runs to the end of the string.
      if (s[i] == '"' && (i == begin || s[i - 1] != '\\')) quoted = !quoted;
      ++i;
    }
    tokens.push_back({begin, i});
  }
  return tokens;
}

// An operation of the string and the key=value tokens that set its properties.
struct Stage {
  std::size_t op;  // token index
  std::vector<std::size_t> settings;
};

// Offsets refer to the original string, so edits never shift one another; begin equal to end is a
// pure insertion.
struct Edit {
  std::size_t begin, end;  // replaced range of the original string
  std::string text;
};

}  // namespace

bool layer_mode_spaces_trip_gimp3(int composite_space, int blend_space) {
  return composite_space == 0 && blend_space != 0;
}

const char* operation_for(const char* name) {
  if (name && is_dropshadow(name) && shadow_stand_in_wanted()) return kShadowStandIn;
  return name;
}

std::string prepare_graph_string(std::string_view s) {
  const std::vector<Token> tokens = tokenize(s);
  auto text = [&](std::size_t t) { return s.substr(tokens[t].begin, tokens[t].end - tokens[t].begin); };
  auto key = [&](std::size_t t) {
    std::string_view v = text(t);
    return v.substr(0, v.find('='));
  };
  auto value = [&](std::size_t t) {
    std::string_view v = text(t);
    return v.substr(v.find('=') + 1);
  };

  // Split the string into stages; an aux=[ ... ] block nests, and settings after its closing
  // bracket belong to the stage the block belongs to.
  std::vector<Stage> stages;
  std::vector<Edit> edits;
  // The bottom entry is never popped, so open.back() stays valid even with a surplus closing
  // bracket.
  std::vector<long> open{-1};  // per nesting level: index of its current stage, or -1
  for (std::size_t t = 0; t < tokens.size(); ++t) {
    const std::string_view v = text(t);
    if (v == ":") {
      edits.push_back({tokens[t].begin, tokens[t].end, ""});
    } else if (v == "]") {
      if (open.size() > 1) open.pop_back();
    } else if (v.size() >= 2 && v.substr(v.size() - 2) == "=[") {
      open.push_back(-1);
    } else if (v.find('=') != std::string_view::npos) {
      const std::string_view k = key(t);
      if (k != "id" && k != "ref" && open.back() >= 0) stages[open.back()].settings.push_back(t);
    } else if (v != "[") {
      stages.push_back({t, {}});
      open.back() = static_cast<long>(stages.size() - 1);
    }
  }

  const bool stand_in = shadow_stand_in_wanted();
  const bool whole = gegl_has_operation("sx:whole");
  for (const Stage& stage : stages) {
    const std::string_view op = text(stage.op);
    if (whole && is_noise_reduction(op)) {
      const std::size_t last = stage.settings.empty() ? stage.op : stage.settings.back();
      // Goes after the last setting, since settings bind to the operation before them:
      // "gegl:noise-reduction iterations=4" becomes "gegl:noise-reduction iterations=4 sx:whole".
      edits.push_back({tokens[last].end, tokens[last].end, " sx:whole"});
    }
    if (stand_in && is_dropshadow(op)) edits.push_back({tokens[stage.op].begin, tokens[stage.op].end, kShadowStandIn});
    if (op != "gimp:layer-mode") continue;
    long composite = -1;
    std::vector<std::size_t> blends;
    for (std::size_t t : stage.settings) {
      if (key(t) == "composite-space" || key(t) == "composite_space") composite = static_cast<long>(t);
      if (key(t) == "blend-space" || key(t) == "blend_space") blends.push_back(t);
    }
    if (composite < 0 || !is_auto_space(value(composite))) continue;
    // Nothing to do only if a single blend space is present, is auto and comes before every other
    // setting.
    const bool settled = blends.size() == 1 && blends[0] == stage.settings.front() && is_auto_space(value(blends[0]));
    if (settled) continue;
    // blend-space=auto becomes the stage's first setting; other blend spaces go.
    edits.push_back({tokens[stage.op].end, tokens[stage.op].end, " blend-space=auto"});
    // With the insertion above, "gimp:layer-mode composite-space=0 blend-space=2" becomes
    // "gimp:layer-mode blend-space=auto composite-space=0", plus the blank left by the removed
    // token.
    for (std::size_t t : blends) edits.push_back({tokens[t].begin, tokens[t].end, ""});
  }
  if (edits.empty()) return std::string(s);

  // Edits were gathered colons first, then stage by stage; the copy below needs ascending
  // positions, or e.begin - at would wrap around.
  std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
  std::string out;
  std::size_t at = 0;
  for (const Edit& e : edits) {
    out.append(s.substr(at, e.begin - at));
    out.append(e.text);
    at = e.end;
  }
  out.append(s.substr(at));
  return out;
}

}  // namespace sx
