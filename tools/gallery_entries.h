// The gallery's entries, read from tools/gallery/*.txt: one line each, "Title | graph string",
// where the graph string is what a user would type after `gegl -- `. Lines starting with '#'
// are comments. The Nth entry of <stem>.txt is named <stem>-N, as its picture in docs/gallery.
// Entries are laid on the sample text; a file whose comments say "# input: photo" lays its
// entries on the sample photo (tools/photo.h) instead, for the filters made for pictures.
#pragma once

#include <glib.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace sx {

struct GalleryEntry {
  std::string name, title, graph;
  std::string input = "text";  // or "photo"
};

inline std::string trim(const std::string& s) {
  const auto a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

inline std::vector<GalleryEntry> read_gallery(const std::string& folder) {
  std::vector<std::string> files;
  if (GDir* dir = g_dir_open(folder.c_str(), 0, nullptr)) {
    while (const char* name = g_dir_read_name(dir))
      if (g_str_has_suffix(name, ".txt")) files.emplace_back(name);
    g_dir_close(dir);
  }
  std::sort(files.begin(), files.end());
  std::vector<GalleryEntry> entries;
  for (const auto& file : files) {
    std::ifstream in(folder + "/" + file);
    int n = 0;
    std::string input = "text";
    for (std::string line; std::getline(in, line);) {
      line = trim(line);
      if (line.rfind("# input:", 0) == 0) input = trim(line.substr(8));
      const auto bar = line.find('|');
      if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
      entries.push_back({file.substr(0, file.size() - 4) + "-" + std::to_string(++n), trim(line.substr(0, bar)),
                         trim(line.substr(bar + 1)), input});
    }
  }
  return entries;
}

}  // namespace sx
