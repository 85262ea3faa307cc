// Whatever a user or a calling filter sets, every operation of ours keeps building and renders
// finite pixels: each property at both ends of its range and a hair beyond, every enum value,
// cleared colours and strings, and image files that are missing, empty or not images at all.
#include "harness/harness.h"

#include <gegl-paramspecs.h>
#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace sx::test;

namespace {

// Files a user might point an image property at by mistake.
std::vector<std::string> bad_files() {
  const std::string empty = temp_path("empty.png"), text = temp_path("text.png"), cut = temp_path("cut.png");
  g_file_set_contents(empty.c_str(), "", 0, nullptr);
  g_file_set_contents(text.c_str(), "not an image", -1, nullptr);
  // The first bytes of a PNG and nothing more.
  g_file_set_contents(cut.c_str(), "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16, nullptr);
  return {temp_path("missing.png"), empty, text, cut, g_get_tmp_dir()};
}

}  // namespace

TEST(Robustness, EveryPropertyAtItsLimitsRendersFinitePixels) {
  const auto files = bad_files();
  for (const std::string& op : our_operations()) {
    SCOPED_TRACE(op);
    LogCapture quiet;  // GLib reports refused values, GEGL unreadable files
    Rig rig(shapes(48, 32), op.c_str());
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op.c_str(), &n);
    for (guint i = 0; i < n; ++i) {
      GParamSpec* p = specs[i];
      const std::string what = op + " " + p->name;
      GValue saved = G_VALUE_INIT;
      g_value_init(&saved, p->value_type);
      gegl_node_get_property(rig.node, p->name, &saved);
      auto render = [&](const std::string& setting) { expect_finite(rig.render(), what + " " + setting); };
      if (G_IS_PARAM_SPEC_DOUBLE(p)) {
        const auto* d = G_PARAM_SPEC_DOUBLE(p);
        const double lo = std::max(d->minimum, -1e4), hi = std::min(d->maximum, 1e4);
        for (double v : {lo, hi, d->minimum - 1e-300, d->maximum + 1e-9}) {
          set_number(rig.node, p->name, v);
          render(std::to_string(v));
        }
      } else if (G_IS_PARAM_SPEC_INT(p)) {
        const auto* d = G_PARAM_SPEC_INT(p);
        for (int v : {std::max(d->minimum, -10000), std::min(d->maximum, 10000)}) {
          set_number(rig.node, p->name, v);
          render(std::to_string(v));
        }
      } else if (G_IS_PARAM_SPEC_ENUM(p)) {
        const GEnumClass* klass = G_PARAM_SPEC_ENUM(p)->enum_class;
        for (guint k = 0; k < klass->n_values; ++k) {
          set_number(rig.node, p->name, klass->values[k].value);
          render(klass->values[k].value_nick);
        }
      } else if (GEGL_IS_PARAM_SPEC_COLOR(p)) {
        gegl_node_set(rig.node, p->name, nullptr, nullptr);
        render("NULL");
      } else if (GEGL_IS_PARAM_SPEC_FILE_PATH(p)) {
        for (const auto& f : files) {
          gegl_node_set(rig.node, p->name, f.c_str(), nullptr);
          render(f);
        }
        gegl_node_set(rig.node, p->name, nullptr, nullptr);
        render("NULL");
      } else if (G_IS_PARAM_SPEC_STRING(p)) {
        gegl_node_set(rig.node, p->name, nullptr, nullptr);
        render("NULL");
      }
      gegl_node_set_property(rig.node, p->name, &saved);
      g_value_unset(&saved);
    }
    g_free(specs);
  }
  for (const auto& f : files)
    if (f != g_get_tmp_dir()) std::remove(f.c_str());
}

// An enum property stored outside its table (GLib refuses such values; a caller of the class's
// own setter does not go through GLib's check) never leaves a broken graph.
TEST(Robustness, EnumValuesOutsideTheirTablesStillRender) {
  for (const std::string& op : our_operations()) {
    SCOPED_TRACE(op);
    LogCapture quiet;
    Rig rig(shapes(48, 32), op.c_str());
    GObject* operation = G_OBJECT(gegl_node_get_gegl_operation(rig.node));
    guint n = 0;
    GParamSpec** specs = gegl_operation_list_properties(op.c_str(), &n);
    for (guint i = 0; i < n; ++i) {
      if (!G_IS_PARAM_SPEC_ENUM(specs[i])) continue;
      GValue v = G_VALUE_INIT;
      g_value_init(&v, specs[i]->value_type);
      for (int raw : {-1, 999}) {
        g_value_set_enum(&v, raw);
        G_OBJECT_GET_CLASS(operation)->set_property(operation, specs[i]->param_id, &v, specs[i]);
        g_object_notify_by_pspec(operation, specs[i]);
        expect_finite(rig.render(), op + " " + specs[i]->name + " " + std::to_string(raw));
      }
      g_value_unset(&v);
    }
    g_free(specs);
  }
}

