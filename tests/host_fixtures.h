// Readers for the references rendered by GIMP 2.10's own operations
// (tools/gimp-references/make-references.sh writes them into fixtures/host/).
#pragma once

#include "harness/harness.h"

#include <gegl.h>
#include <gio/gio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace sx::test::host {

inline std::string fixture_path(const char* name) { return std::string(SX_FIXTURES) + "/host/" + name; }

using sx::test::read_file;
inline std::vector<char> read_gzip(const std::string& path) { return read_file(path); }

struct Reader {
  const std::vector<char>& data;
  size_t pos = 0;
  bool ok() const { return pos <= data.size(); }
  template <class T>
  T get() {
    T v{};
    if (pos + sizeof(T) <= data.size()) std::memcpy(&v, &data[pos], sizeof(T));
    pos += sizeof(T);
    return v;
  }
  std::vector<float> floats(size_t n) {
    std::vector<float> v(n);
    if (pos + n * 4 <= data.size()) std::memcpy(v.data(), &data[pos], n * 4);
    pos += n * 4;
    return v;
  }
};

// The synthetic pixel pairs every reference was rendered on (linear RGBA, straight alpha).
struct Pixels {
  int count = 0;
  std::vector<float> backdrop, layer;
};

inline Pixels load_pixels() {
  auto bytes = read_file(fixture_path("pixels.bin"));
  Reader r{bytes};
  Pixels p;
  p.count = static_cast<int>(r.get<uint32_t>());
  p.backdrop = r.floats(p.count * 4);
  p.layer = r.floats(p.count * 4);
  return p;
}

// One gimp:layer-mode reference; -1 means "left at the operation's default".  A reference
// whose values are all NaN marks settings on which GIMP itself aborts.
struct ModeCase {
  int mode, composite_mode, blend_space, composite_space;
  float opacity;
  std::vector<float> out;
};

inline std::vector<ModeCase> load_mode_cases(int npix, const char* file = "layer-mode.bin.gz") {
  auto bytes = read_gzip(fixture_path(file));
  Reader r{bytes};
  std::vector<ModeCase> cases(bytes.empty() ? 0 : r.get<uint32_t>());
  for (auto& c : cases) {
    c.mode = r.get<int32_t>();
    c.composite_mode = r.get<int32_t>();
    c.blend_space = r.get<int32_t>();
    c.composite_space = r.get<int32_t>();
    c.opacity = r.get<float>();
    c.out = r.floats(npix * 4);
  }
  if (!r.ok()) cases.clear();
  return cases;
}

// gimp:threshold-alpha (op 0) and gimp:desaturate (op 1) references.
struct FilterCase {
  int op, mode;
  float value;
  std::vector<float> out;
};

inline std::vector<FilterCase> load_filter_cases(int npix) {
  auto bytes = read_file(fixture_path("filters.bin"));
  Reader r{bytes};
  std::vector<FilterCase> cases(bytes.empty() ? 0 : r.get<uint32_t>());
  for (auto& c : cases) {
    c.op = r.get<int32_t>();
    c.mode = r.get<int32_t>();
    c.value = r.get<float>();
    c.out = r.floats(npix * 4);
  }
  if (!r.ok()) cases.clear();
  return cases;
}

// GIMP's enumerations as GIMP registers them: type name → value → nick.
inline std::map<std::string, std::map<int, std::string>> load_gimp_enums() {
  std::map<std::string, std::map<int, std::string>> enums;
  std::ifstream in(fixture_path("interface.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, type, nick;
    int value;
    if (words >> kind && kind == "enum" && words >> type >> value >> nick) enums[type][value] = nick;
  }
  return enums;
}

// Lines of a text fixture, split into words, whose first word is `kind`.
inline std::vector<std::vector<std::string>> load_lines(const char* file, const std::string& kind) {
  std::vector<std::vector<std::string>> lines;
  std::ifstream in(fixture_path(file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (!w.empty() && w[0] == kind) lines.push_back(w);
  }
  return lines;
}

// Colour tolerance: 1/255, relative for values beyond 1 (HDR and runaway blends).
inline float colour_tolerance(float ref) { return (1.0f / 255.0f) * std::max(1.0f, std::fabs(ref)); }

}  // namespace sx::test::host
