/* GIMP probe: a GEGL module loaded into gimp-console-2.10 next to the suite's modules. Once
 * GIMP has registered its own operations it lists every "sx:" operation GIMP now knows,
 * renders each with its defaults on a small synthetic layer, prints one line per operation and
 * exits GIMP.
 *
 * With SX_GIMP_CASES naming a file of lines "name | graph string" and SX_GIMP_OUT a folder, it
 * also renders every graph string on the same layer with GIMP's own operations and writes each
 * result to <name>.bin, so that tests can compare our renders outside GIMP with GIMP's.
 *
 * Fixture format (little-endian): int32 width, int32 height, float rgba[width*height*4]
 * (linear, straight alpha); input.bin is the layer every case is rendered on.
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

static int attempts;

static gboolean
run (gpointer data)
{
  if (!gegl_has_operation ("gimp:layer-mode"))
    {
      if (++attempts > 600) { g_printerr ("probe: GIMP's operations never appeared\n"); _exit (3); }
      return G_SOURCE_CONTINUE;
    }
  static float layer[W * H * 4], out[W * H * 4];
  GeglRectangle rect = {0, 0, W, H};
  const char *cases = g_getenv ("SX_GIMP_CASES");
  const char *dir = g_getenv ("SX_GIMP_OUT");
  make_layer (layer);
  if (cases && dir) write_image (dir, "input", layer);

  GeglBuffer *input = gegl_buffer_new (&rect, babl_format ("RGBA float"));
  gegl_buffer_set (input, &rect, 0, babl_format ("RGBA float"), layer, GEGL_AUTO_ROWSTRIDE);
  guint n = 0;
  gchar **ops = gegl_list_operations (&n);
  int count = 0;
  for (guint i = 0; i < n; i++)
    {
      if (!g_str_has_prefix (ops[i], "sx:")) continue;
      render (input, &rect, "operation", ops[i], out);
      double alpha = 0;
      for (int k = 3; k < W * H * 4; k += 4) alpha += out[k];
      g_print ("probe: %s alpha-sum %.2f\n", ops[i], alpha);
      count++;
    }
  gchar *text = NULL;
  if (cases && dir && g_file_get_contents (cases, &text, NULL, NULL))
    {
      gchar **lines = g_strsplit (text, "\n", -1);
      int written = 0;
      for (gchar **l = lines; *l; l++)
        {
          gchar **parts = g_strsplit (*l, "|", 2);
          if (parts[0] && parts[1] && *g_strstrip (parts[0]) && parts[0][0] != '#')
            {
              render (input, &rect, "string", g_strstrip (parts[1]), out);
              write_image (dir, parts[0], out);
              written++;
            }
          g_strfreev (parts);
        }
      g_strfreev (lines);
      g_free (text);
      g_print ("probe: %d cases written\n", written);
    }
  g_free (ops);
  g_object_unref (input);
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
