/* GIMP probe: a GEGL module loaded into gimp-console-2.10 or gimp-console-3.0 next to the
 * suite's modules. Once GIMP has registered its own operations it lists every "sx:" operation
 * GIMP now knows and renders each on a small synthetic layer with GIMP's own operations: at its
 * defaults, then at every value of every enum and with every boolean flipped, one after the
 * other (GIMP 3 aborts on some settings of its layer mode; this is where that would show).
 * It prints one line per operation and exits GIMP.
 *
 * With SX_GIMP_CASES naming a file of lines "name | graph string" and SX_GIMP_OUT a folder, it
 * also renders every graph string on the same layer with GIMP's own operations and writes each
 * result to <name>.bin, so that tests can compare our renders outside GIMP with GIMP's. A line
 * "# input: photo" lays the cases after it on the sample photo of tools/photo.h instead, and
 * "# input: layer" returns to the layer.
 *
 * Fixture format (little-endian): int32 width, int32 height, float rgba[width*height*4]
 * (linear, straight alpha); input.bin is the layer the cases are rendered on, photo.bin the
 * photo.
 */
#define _GNU_SOURCE 1
#include <gegl.h>
#include <gegl-plugin.h>
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "../photo.h"

#define W 96
#define H 64

static const GeglModuleInfo module_info = {GEGL_MODULE_ABI_VERSION};

G_MODULE_EXPORT const GeglModuleInfo *gegl_module_query (GTypeModule *module);
G_MODULE_EXPORT gboolean gegl_module_register (GTypeModule *module);

const GeglModuleInfo *
gegl_module_query (GTypeModule *module)
{
  return &module_info;
}

/* A hard-edged square, a soft-edged disc and a band of partial alpha. */
static void
make_layer (float *p)
{
  for (int y = 0; y < H; y++)
    for (int x = 0; x < W; x++)
      {
        float *q = p + (y * W + x) * 4;
        float dx = x - W * 0.62f, dy = y - H * 0.45f, d = sqrtf (dx * dx + dy * dy);
        q[0] = q[1] = q[2] = q[3] = 0;
        if (x >= 8 && x < 32 && y >= 8 && y < 40)
          { q[0] = 0.9f; q[1] = 0.2f; q[2] = 0.1f; q[3] = 1; }
        else if (d < 16)
          { q[0] = 0.1f; q[1] = 0.3f; q[2] = 0.9f; q[3] = fminf (fmaxf ((16 - d) / 6, 0), 1); }
        else if (y >= H - 12 && y < H - 4 && x >= 8 && x < W - 8)
          { q[0] = 0.2f; q[1] = 0.8f; q[2] = 0.2f; q[3] = 0.35f; }
      }
}

static void
write_image (const char *dir, const char *name, const float *p)
{
  char path[4096];
  snprintf (path, sizeof path, "%s/%s.bin", dir, name);
  FILE *f = fopen (path, "wb");
  gint32 size[2] = {W, H};
  if (!f) { g_printerr ("probe: cannot write %s\n", path); return; }
  fwrite (size, sizeof size, 1, f);
  fwrite (p, sizeof (float), W * H * 4, f);
  fclose (f);
}

/* Renders one node on the layer: `key` is "operation" (an operation with its defaults) or
 * "string" (a graph string, as gegl:gegl takes it). */
static void
render (GeglBuffer *input, const GeglRectangle *rect, const char *key, const char *value, float *out)
{
  GeglNode *graph = gegl_node_new ();
  GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", input, NULL);
  GeglNode *node = strcmp (key, "string") == 0
                     ? gegl_node_new_child (graph, "operation", "gegl:gegl", "string", value, NULL)
                     : gegl_node_new_child (graph, "operation", value, NULL);
  gegl_node_link (src, node);
  memset (out, 0, sizeof (float) * W * H * 4);
  gegl_node_blit (node, 1.0, rect, babl_format ("RGBA float"), out, GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
  g_object_unref (graph);
}

/* Every enum value and both states of every boolean, each set on its own and rendered; returns
 * how many settings were rendered. */
static int
render_every_choice (GeglBuffer *input, const GeglRectangle *rect, const char *op, float *out)
{
  GeglNode *graph = gegl_node_new ();
  GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", input, NULL);
  GeglNode *node = gegl_node_new_child (graph, "operation", op, NULL);
  guint n = 0;
  GParamSpec **specs = gegl_operation_list_properties (op, &n);
  int rendered = 0;
  gegl_node_link (src, node);
  for (guint i = 0; i < n; i++)
    {
      GParamSpec *p = specs[i];
      GValue old = G_VALUE_INIT, v = G_VALUE_INIT;
      guint count = 0;
      if (G_IS_PARAM_SPEC_ENUM (p))
        count = G_PARAM_SPEC_ENUM (p)->enum_class->n_values;
      else if (G_IS_PARAM_SPEC_BOOLEAN (p))
        count = 1;
      if (!count) continue;
      g_value_init (&old, p->value_type);
      gegl_node_get_property (node, p->name, &old);
      for (guint k = 0; k < count; k++)
        {
          g_value_init (&v, p->value_type);
          if (G_IS_PARAM_SPEC_ENUM (p))
            g_value_set_enum (&v, G_PARAM_SPEC_ENUM (p)->enum_class->values[k].value);
          else
            g_value_set_boolean (&v, !g_value_get_boolean (&old));
          gegl_node_set_property (node, p->name, &v);
          g_value_unset (&v);
          gegl_node_blit (node, 1.0, rect, babl_format ("RGBA float"), out, GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
          rendered++;
        }
      gegl_node_set_property (node, p->name, &old);
      g_value_unset (&old);
    }
  g_free (specs);
  g_object_unref (graph);
  return rendered;
}

static int attempts;

static gboolean
run (gpointer data)
{
  if (!gegl_has_operation ("gimp:layer-mode"))
    {
      if (++attempts > 600) { g_printerr ("probe: GIMP's operations never appeared\n"); _exit (3); }
      return G_SOURCE_CONTINUE;
    }
  static float layer[W * H * 4], picture[W * H * 4], out[W * H * 4];
  GeglRectangle rect = {0, 0, W, H};
  const char *cases = g_getenv ("SX_GIMP_CASES");
  const char *dir = g_getenv ("SX_GIMP_OUT");
  make_layer (layer);
  sx_photo (picture, W, H);
  if (cases && *cases && dir)  /* references only: a plain check writes nothing */
    {
      /* The GEGL the references are made with: another GEGL may draw some looks otherwise. */
      int major, minor, micro;
      char path[4096];
      gegl_get_version (&major, &minor, &micro);
      snprintf (path, sizeof path, "%s/gegl-version.txt", dir);
      FILE *f = fopen (path, "w");
      if (f) { fprintf (f, "%d.%d.%d\n", major, minor, micro); fclose (f); }
      write_image (dir, "input", layer);
      write_image (dir, "photo", picture);
    }

  GeglBuffer *input = gegl_buffer_new (&rect, babl_format ("RGBA float"));
  gegl_buffer_set (input, &rect, 0, babl_format ("RGBA float"), layer, GEGL_AUTO_ROWSTRIDE);
  GeglBuffer *photo = gegl_buffer_new (&rect, babl_format ("RGBA float"));
  gegl_buffer_set (photo, &rect, 0, babl_format ("RGBA float"), picture, GEGL_AUTO_ROWSTRIDE);
  guint n = 0;
  gchar **ops = gegl_list_operations (&n);
  int count = 0;
  /* For the libgimp check: how many properties GIMP 3.0.4 can show scripts (those before the
   * first file-path property), how many there are, and whether the operation has an aux pad. */
  const char *listing = g_getenv ("SX_GIMP_OPERATIONS");
  FILE *list = listing ? fopen (listing, "w") : NULL;
  for (guint i = 0; i < n; i++)
    {
      if (!g_str_has_prefix (ops[i], "sx:")) continue;
      render (input, &rect, "operation", ops[i], out);
      double alpha = 0;
      for (int k = 3; k < W * H * 4; k += 4) alpha += out[k];
      int settings = render_every_choice (input, &rect, ops[i], out);
      if (list)
        {
          guint total = 0, shown = 0;
          GParamSpec **specs = gegl_operation_list_properties (ops[i], &total);
          while (shown < total && !GEGL_IS_PARAM_SPEC_FILE_PATH (specs[shown])) shown++;
          GeglNode *graph = gegl_node_new ();
          GeglNode *node = gegl_node_new_child (graph, "operation", ops[i], NULL);
          fprintf (list, "%s %u %u %d\n", ops[i], shown, total, gegl_node_has_pad (node, "aux") ? 1 : 0);
          g_object_unref (graph);
          g_free (specs);
        }
      g_print ("probe: %s alpha-sum %.2f, %d more settings rendered\n", ops[i], alpha, settings);
      count++;
    }
  gchar *text = NULL;
  if (cases && dir && g_file_get_contents (cases, &text, NULL, NULL))
    {
      /* GEGL's noise reduction and box blur come out a little differently depending on how their
       * work is split between threads, and with several threads it is split anew at every render:
       * the references are rendered with one, as the test that compares with them renders. */
      g_object_set (gegl_config (), "threads", 1, NULL);
      gchar **lines = g_strsplit (text, "\n", -1);
      int written = 0;
      GeglBuffer *on = input;
      for (gchar **l = lines; *l; l++)
        {
          if (g_str_has_prefix (*l, "# input:"))
            on = strstr (*l, "photo") ? photo : input;
          gchar **parts = g_strsplit (*l, "|", 2);
          if (parts[0] && parts[1] && *g_strstrip (parts[0]) && parts[0][0] != '#')
            {
              render (on, &rect, "string", g_strstrip (parts[1]), out);
              write_image (dir, parts[0], out);
              written++;
            }
          g_strfreev (parts);
        }
      g_strfreev (lines);
      g_free (text);
      g_print ("probe: %d cases written\n", written);
    }
  if (list) fclose (list);
  g_free (ops);
  g_object_unref (input);
  g_object_unref (photo);
  {
    gint tw = 0, th = 0, chunk = 0, threads = 0;
    g_object_get (gegl_config (), "tile-width", &tw, "tile-height", &th, "chunk-size", &chunk, "threads", &threads, NULL);
    g_print ("probe: tiles %dx%d chunk %d threads %d\n", tw, th, chunk, threads);
  }
  g_print ("probe: %d operations\n", count);
  fflush (stdout);
  _exit (0);
  return G_SOURCE_REMOVE;
}

gboolean
gegl_module_register (GTypeModule *module)
{
  /* GEGL unloads a module that registers no type of its own; the timeout must find this code
   * still mapped. */
  Dl_info info;
  if (dladdr ((void *) run, &info) && info.dli_fname)
    g_module_make_resident (g_module_open (info.dli_fname, G_MODULE_BIND_LOCAL));
  g_timeout_add (100, run, NULL);
  return TRUE;
}
