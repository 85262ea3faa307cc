/*
 * Compares what a GEGL operation declares about itself with tables of expected rows.
 * expect_properties() pairs properties and rows by position and hands each pair whose names agree
 * to expect_property(), where the row's kind letter picks the checks for that type. expect_keys()
 * and expect_enum() work on their own, on an operation's keys and on a registered enum type.
 * ASSERT checks stand before steps that rely on their result, while EXPECT checks let the
 * remaining fields be reported too.
 */
#include "interface.h"

#include <gegl-paramspecs.h>
#include <gegl-plugin.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace sx::test {

std::string color_text(GeglColor* color) {
  if (!color) return "NULL";
  double r, g, b, a;
  gegl_color_get_rgba(color, &r, &g, &b, &a);
  // Four decimals set the tolerance: colours that print alike count as equal.
  char text[80];
  g_snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f", r, g, b, a);
  return text;
}

// Expected colours take the same route as declared ones, so "#f00" and "#ff0000" compare equal.
std::string color_text(const char* spec) {
  GeglColor* c = gegl_color_new(spec);
  std::string text = color_text(c);
  g_object_unref(c);
  return text;
}

void expect_property(const char* operation, GParamSpec* p, const PropertyRow& row) {
  SCOPED_TRACE(row.name);
  EXPECT_STREQ(g_param_spec_get_nick(p), row.label);
  EXPECT_STREQ(g_param_spec_get_blurb(p), row.blurb);
  // The flags are masked first, so that further flags on the property do not fail the check.
  EXPECT_EQ(p->flags & (G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT),
            G_PARAM_READWRITE | G_PARAM_CONSTRUCT | GEGL_PARAM_PAD_INPUT);
  const GValue* def = g_param_spec_get_default_value(p);
  // NaN in a row marks a number as not stated. For a double, a missing hard limit then means
  // unbounded and a missing gamma 1.0, both still checked, while missing ui limits and steps are
  // skipped.
  auto stated = [](double v) { return !std::isnan(v); };
  switch (row.kind) {
    case 'd': {
      ASSERT_TRUE(GEGL_IS_PARAM_SPEC_DOUBLE(p));
      auto* vs = G_PARAM_SPEC_DOUBLE(p);
      auto* ui = GEGL_PARAM_SPEC_DOUBLE(p);
      EXPECT_DOUBLE_EQ(g_value_get_double(def), g_ascii_strtod(row.fallback, nullptr));
      EXPECT_DOUBLE_EQ(vs->minimum, stated(row.min) ? row.min : -G_MAXDOUBLE);
      EXPECT_DOUBLE_EQ(vs->maximum, stated(row.max) ? row.max : G_MAXDOUBLE);
      if (stated(row.ui_min)) { EXPECT_DOUBLE_EQ(ui->ui_minimum, row.ui_min); }
      if (stated(row.ui_max)) { EXPECT_DOUBLE_EQ(ui->ui_maximum, row.ui_max); }
      if (stated(row.small)) { EXPECT_DOUBLE_EQ(ui->ui_step_small, row.small); }
      if (stated(row.big)) { EXPECT_DOUBLE_EQ(ui->ui_step_big, row.big); }
      if (row.digits >= 0) { EXPECT_EQ(ui->ui_digits, row.digits); }
      EXPECT_DOUBLE_EQ(ui->ui_gamma, stated(row.gamma) ? row.gamma : 1.0);
      break;
    }
    case 'i': {
      ASSERT_TRUE(GEGL_IS_PARAM_SPEC_INT(p));
      auto* vs = G_PARAM_SPEC_INT(p);
      auto* ui = GEGL_PARAM_SPEC_INT(p);
      EXPECT_EQ(g_value_get_int(def), atoi(row.fallback));
      // An int row has to state both limits, because they are cast without asking stated() and NaN
      // has no int value.
      EXPECT_EQ(vs->minimum, static_cast<int>(row.min));
      EXPECT_EQ(vs->maximum, static_cast<int>(row.max));
      if (stated(row.ui_min)) { EXPECT_EQ(ui->ui_minimum, static_cast<int>(row.ui_min)); }
      if (stated(row.ui_max)) { EXPECT_EQ(ui->ui_maximum, static_cast<int>(row.ui_max)); }
      if (stated(row.small)) { EXPECT_EQ(ui->ui_step_small, static_cast<int>(row.small)); }
      if (stated(row.big)) { EXPECT_EQ(ui->ui_step_big, static_cast<int>(row.big)); }
      EXPECT_DOUBLE_EQ(ui->ui_gamma, stated(row.gamma) ? row.gamma : 1.0);
      break;
    }
    case 'b':
      ASSERT_TRUE(G_IS_PARAM_SPEC_BOOLEAN(p));
      EXPECT_EQ(g_value_get_boolean(def), std::string(row.fallback) == "true");
      break;
    case 'e': {
      ASSERT_TRUE(G_IS_PARAM_SPEC_ENUM(p));
      EXPECT_STREQ(g_type_name(p->value_type), row.enum_type);
      auto* klass = static_cast<GEnumClass*>(g_type_class_ref(p->value_type));
      const GEnumValue* v = g_enum_get_value(klass, g_value_get_enum(def));
      ASSERT_NE(v, nullptr);
      EXPECT_STREQ(v->value_nick, row.fallback);
      g_type_class_unref(klass);
      break;
    }
    case 'c': {
      ASSERT_TRUE(GEGL_IS_PARAM_SPEC_COLOR(p));
      EXPECT_EQ(color_text(gegl_param_spec_color_get_default(p)), color_text(row.fallback));
      break;
    }
    case 'f':
      ASSERT_TRUE(GEGL_IS_PARAM_SPEC_FILE_PATH(p));
      // EXPECT_STREQ takes two null pointers as equal, but null and "" as different.
      EXPECT_STREQ(g_value_get_string(def), row.fallback);
      break;
    case 's':
      EXPECT_TRUE(GEGL_IS_PARAM_SPEC_SEED(p));
      EXPECT_EQ(g_value_get_uint(def), 0u);
      break;
  }
  guint n_keys = 0;
  gchar** keys = gegl_operation_list_property_keys(operation, row.name, &n_keys);
  g_free(keys);
  // The count catches keys that the row leaves out; the loop then compares the values of those it
  // names.
  EXPECT_EQ(n_keys, row.keys.size());
  for (const auto& [key, value] : row.keys) EXPECT_STREQ(gegl_param_spec_get_property_key(p, key), value) << key;
}

void expect_keys(const char* operation, const std::vector<std::pair<const char*, const char*>>& keys) {
  ASSERT_TRUE(gegl_has_operation(operation)) << operation;
  for (const auto& [key, value] : keys) EXPECT_STREQ(gegl_operation_get_key(operation, key), value) << key;
}

void expect_properties(const char* operation, const std::vector<PropertyRow>& rows) {
  guint n = 0;
  GParamSpec** specs = gegl_operation_list_properties(operation, &n);
  ASSERT_EQ(n, rows.size());
  for (guint i = 0; i < n; ++i) {
    // GObject stores property names with dashes, so a row may write blur_radius for blur-radius.
    gchar* name = g_strdelimit(g_strdup(rows[i].name), "_", '-');
    EXPECT_STREQ(specs[i]->name, name);
    EXPECT_EQ(specs[i]->param_id, i + 1);
    // A row meant for another property would fail on field after field, so the details are
    // compared only when the names agree.
    if (std::string(specs[i]->name) == name) expect_property(operation, specs[i], rows[i]);
    g_free(name);
  }
  g_free(specs);
}

void expect_enum(const char* type_name, const std::vector<EnumRow>& rows) {
  SCOPED_TRACE(type_name);
  // This finds only types that are already registered, so whatever registers the enum has to be
  // loaded first.
  GType type = g_type_from_name(type_name);
  ASSERT_NE(type, G_TYPE_INVALID);
  auto* klass = static_cast<GEnumClass*>(g_type_class_ref(type));
  ASSERT_EQ(klass->n_values, rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(klass->values[i].value, rows[i].value);
    EXPECT_STREQ(klass->values[i].value_nick, rows[i].nick);
    EXPECT_STREQ(klass->values[i].value_name, rows[i].label);
  }
  g_type_class_unref(klass);
}

}  // namespace sx::test
