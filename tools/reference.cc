// Writes the reference pages: one Markdown page per operation of ours, read from the
// operations themselves (keys, properties, ranges, enum values), so they never drift from the
// code, and an index. Each page first shows the gallery pictures of the operation, with the
// settings of each, so that a reader sees what a setting does before reading about it.
//
//   reference <output folder> <module root> <gallery entries folder>
//
// The pictures are linked from ../gallery/, where the gallery tool writes them.
#include "gallery_entries.h"
#include "gegl_session.h"

#include <gegl.h>
#include <gegl-paramspecs.h>
#include <gegl-plugin.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Keeps a text inside one Markdown table cell: a pipe would end the cell and a newline would end
// the row. So "a|b", newline, "c" becomes "a\|b c". Null gives an empty string, which lets callers
// pass optional keys straight in.
std::string escape(const char* text) {
  std::string out;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '|') out += "\\|";
    else if (*c == '\n') out += ' ';
    else out += *c;
  }
  return out;
}

std::string number(double v) {
  char text[64];
  // A limit of plus or minus G_MAXDOUBLE means unbounded, so it prints as infinity rather than as
  // 1.79769e+308. Other values keep six significant digits through %g: 0.5 stays 0.5, while
  // 2147483647 becomes 2.14748e+09.
  if (v <= -G_MAXDOUBLE || v >= G_MAXDOUBLE) return v < 0 ? "-∞" : "∞";
  g_snprintf(text, sizeof text, "%g", v);
  return text;
}

// The special kinds come first because the generic conversion at the end would not give a reader
// their nick, colour channels or quotes. The default value belongs to the spec, so it is not unset
// here.
std::string default_of(GParamSpec* p) {
  const GValue* v = g_param_spec_get_default_value(p);
  if (G_IS_PARAM_SPEC_ENUM(p)) {
    auto* klass = G_PARAM_SPEC_ENUM(p)->enum_class;
    const GEnumValue* e = g_enum_get_value(klass, g_value_get_enum(v));
    return e ? e->value_nick : "?";
  }
  if (GEGL_IS_PARAM_SPEC_COLOR(p)) {
    GeglColor* c = gegl_param_spec_color_get_default(p);
    double r, g, b, a;
    gegl_color_get_rgba(c, &r, &g, &b, &a);
    char text[64];
    g_snprintf(text, sizeof text, "rgba(%.3f, %.3f, %.3f, %.3f)", r, g, b, a);
    return text;
  }
  if (G_VALUE_HOLDS_DOUBLE(v)) return number(g_value_get_double(v));
  if (G_VALUE_HOLDS_STRING(v)) return std::string("\"") + escape(g_value_get_string(v)) + "\"";
  // What is left, such as integers and booleans, goes through GLib's own conversion to a string.
  // The text is copied before the unset, which frees the string inside the value, and a null
  // string becomes empty.
  GValue s = G_VALUE_INIT;
  g_value_init(&s, G_TYPE_STRING);
  g_value_transform(v, &s);
  std::string text = g_value_get_string(&s) ? g_value_get_string(&s) : "";
  g_value_unset(&s);
  return text;
}

// The narrow spec types are tested before the value type, since a seed or a file path holds an
// ordinary number or string and its type name alone would hide the difference.
std::string kind_of(GParamSpec* p) {
  if (GEGL_IS_PARAM_SPEC_SEED(p)) return "seed";
  if (GEGL_IS_PARAM_SPEC_FILE_PATH(p)) return "file path";
  if (GEGL_IS_PARAM_SPEC_COLOR(p)) return "colour";
  if (G_IS_PARAM_SPEC_ENUM(p)) return std::string("enum `") + g_type_name(p->value_type) + "`";
  return g_type_name(p->value_type);
}

// One spec is read through two views: the GLib part holds the hard limits, the GEGL part the
// narrower or equal span offered by the dialog. Limits 0 and 100 with a dialog span of 0 to 20
// give "0 to 100 (dialog 0 to 20)". Other kinds leave the cell empty.
std::string range_of(GParamSpec* p) {
  if (GEGL_IS_PARAM_SPEC_DOUBLE(p)) {
    auto* d = G_PARAM_SPEC_DOUBLE(p);
    auto* ui = GEGL_PARAM_SPEC_DOUBLE(p);
    return number(d->minimum) + " to " + number(d->maximum) + " (dialog " + number(ui->ui_minimum) + " to " +
           number(ui->ui_maximum) + ")";
  }
  if (GEGL_IS_PARAM_SPEC_INT(p)) {
    auto* i = G_PARAM_SPEC_INT(p);
    auto* ui = GEGL_PARAM_SPEC_INT(p);
    return number(i->minimum) + " to " + number(i->maximum) + " (dialog " + number(ui->ui_minimum) + " to " +
           number(ui->ui_maximum) + ")";
  }
  return "";
}

// The entries whose graph string uses the operation, as a word of its own.
std::vector<sx::GalleryEntry> looks_of(const std::string& op, const std::vector<sx::GalleryEntry>& gallery) {
  std::vector<sx::GalleryEntry> looks;
  for (const auto& e : gallery) {
    gchar** words = g_strsplit_set(e.graph.c_str(), " \t", -1);
    bool uses = false;
    // Whole words are compared, so sx:a does not match sx:ab. The loop stops at the first match,
    // and an entry that uses the operation twice is still listed once.
    for (gchar** w = words; *w && !uses; ++w) uses = op == *w;
    g_strfreev(words);
    if (uses) looks.push_back(e);
  }
  return looks;
}

std::string page(const std::string& op, const std::vector<sx::GalleryEntry>& gallery) {
  const char* o = op.c_str();
  std::ostringstream md;
  const char* title = gegl_operation_get_key(o, "title");
  md << "# " << (title ? title : o) << " (`" << op << "`)\n\n";
  if (const char* d = gegl_operation_get_key(o, "description")) md << escape(d) << "\n\n";
  if (const char* menu = gegl_operation_get_key(o, "gimp:menu-path"))
    md << "Menu: " << menu << " › " << escape(gegl_operation_get_key(o, "gimp:menu-label")) << "\n\n";
  else
    md << "Not placed in a menu: reached by name (GIMP 2.10: Tools › GEGL Operation…).\n\n";
  if (const auto looks = looks_of(op, gallery); !looks.empty()) {
    // The input of the first matching entry words this sentence for the whole section.
    md << "## Looks\n\nOn " << (looks.front().input == "photo" ? "the sample photo" : "sample text")
       << ", with the settings below each picture.\n\n| | |\n|---|---|\n";
    for (const auto& e : looks)
      md << "| ![" << escape(e.title.c_str()) << "](../gallery/" << e.name << ".png) | " << escape(e.title.c_str())
         << "<br>`" << escape(e.graph.c_str()) << "` |\n";
    md << "\n## Properties\n\n";
  }
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(o, &n);
  md << "| Property | Label | Kind | Default | Range | Description |\n|---|---|---|---|---|---|\n";
  std::vector<GParamSpec*> enums;
  for (guint i = 0; i < n; ++i) {
    GParamSpec* p = specs[i];
    md << "| `" << p->name << "` | " << escape(g_param_spec_get_nick(p)) << " | " << kind_of(p) << " | "
       << default_of(p) << " | " << range_of(p) << " | " << escape(g_param_spec_get_blurb(p));
    if (const char* visible = gegl_param_spec_get_property_key(p, "visible"))
      md << " (shown while `" << escape(visible) << "`)";
    // The row is closed only here, so that the visibility note lands in the description cell.
    md << " |\n";
    if (G_IS_PARAM_SPEC_ENUM(p)) {
      bool seen = false;
      // Properties that share an enum type get one value table between them. The tables wait until
      // after the loop, because they would break up the property table.
      for (GParamSpec* e : enums) seen |= e->value_type == p->value_type;
      if (!seen) enums.push_back(p);
    }
  }
  for (GParamSpec* p : enums) {
    md << "\n`" << g_type_name(p->value_type) << "`:\n\n| Value | Nick | Label |\n|---|---|---|\n";
    auto* klass = G_PARAM_SPEC_ENUM(p)->enum_class;
    for (guint i = 0; i < klass->n_values; ++i)
      md << "| " << klass->values[i].value << " | `" << klass->values[i].value_nick << "` | "
         << escape(klass->values[i].value_name) << " |\n";
  }
  // Only the array is ours to free; the specs stay with the operation's class.
  g_free(specs);
  md << "\nFrom the command line: `sx-gegl input.png -o output.png -- " << op << "`\n";
  return md.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <output folder> <module root> <gallery entries folder>\n", argv[0]);
    return 2;
  }
  const std::vector<sx::GalleryEntry> gallery = sx::read_gallery(argv[3]);
  // The operations must be registered before they are listed or asked for their keys and
  // properties.
  sx::start_gegl(sx::module_folders(argv[2], {"filters", "companions"}), SX_GEGL_PLUGINS);
  g_mkdir_with_parents(argv[1], 0755);
  guint n = 0;
  gchar** all = gegl_list_operations(&n);
  std::ostringstream index;
  index << "# Reference\n\nGenerated by `tools/reference` from the operations themselves.\n\n";
  for (guint i = 0; i < n; ++i) {
    if (!g_str_has_prefix(all[i], "sx:")) continue;
    // Dropping the three characters of "sx:" makes the file name, so sx:a is written to a.md.
    std::string op = all[i], file = op.substr(3) + ".md";
    // The stream is a temporary, so each page is flushed and closed at the end of this statement.
    std::ofstream(std::string(argv[1]) + "/" + file) << page(op, gallery);
    const char* title = gegl_operation_get_key(all[i], "title");
    index << "- [" << (title ? title : all[i]) << "](" << file << ") `" << op << "`\n";
  }
  g_free(all);
  std::ofstream(std::string(argv[1]) + "/README.md") << index.str();
  gegl_exit();
  return 0;
}
