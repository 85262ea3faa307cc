/*
 * Prints the properties of each operation named on the command line, with type, range and default
 * where the type has them. Doubles that use GEGL's own spec also show their UI hints, and a unit,
 * where one is set, follows on an indented line.
 */
#include <gegl.h>
#include <gegl-plugin.h>
#include <stdio.h>
int main(int argc, char **argv) {
  /* Without this declaration GEGL hides operations licensed under GPL3, so their properties could
     not be listed. */
  g_object_set(gegl_config(), "application-license", "GPL3", NULL);
  gegl_init(NULL, NULL);
  for (int a = 1; a < argc; a++) {
  guint n; GParamSpec **ps = gegl_operation_list_properties(argv[a], &n);
  for (guint i = 0; i < n; i++) {
    GParamSpec *p = ps[i];
    if (G_IS_PARAM_SPEC_DOUBLE(p)) { GParamSpecDouble *d = G_PARAM_SPEC_DOUBLE(p); printf("%s %s double %g..%g def %g", argv[a], p->name, d->minimum, d->maximum, d->default_value);
      /* GEGL's double spec derives from GLib's and so passes the outer test too; the newline waits
         until these hints are out. */
      if (GEGL_IS_PARAM_SPEC_DOUBLE(p)) printf(" ui %g..%g gamma %g steps %g %g digits %d", GEGL_PARAM_SPEC_DOUBLE(p)->ui_minimum, GEGL_PARAM_SPEC_DOUBLE(p)->ui_maximum, GEGL_PARAM_SPEC_DOUBLE(p)->ui_gamma, GEGL_PARAM_SPEC_DOUBLE(p)->ui_step_small, GEGL_PARAM_SPEC_DOUBLE(p)->ui_step_big, GEGL_PARAM_SPEC_DOUBLE(p)->ui_digits);
      printf("\n"); }
    else if (G_IS_PARAM_SPEC_INT(p)) { GParamSpecInt *d = G_PARAM_SPEC_INT(p); printf("%s %s int %d..%d def %d\n", argv[a], p->name, d->minimum, d->maximum, d->default_value); }
    else if (G_IS_PARAM_SPEC_ENUM(p)) { GParamSpecEnum *e = G_PARAM_SPEC_ENUM(p); printf("%s %s enum %s def %d:", argv[a], p->name, g_type_name(p->value_type), e->default_value); for (guint k = 0; k < e->enum_class->n_values; k++) printf(" %d=%s", e->enum_class->values[k].value, e->enum_class->values[k].value_nick); printf("\n"); }
    else printf("%s %s %s\n", argv[a], p->name, g_type_name(p->value_type));
    const gchar *unit = gegl_param_spec_get_property_key(p, "unit"); if (unit) printf("   unit %s\n", unit);
  }
  }
  return 0;
}
