/* Reference driver: a GEGL module that is loaded into gimp-console-2.10 and renders GIMP's own
 * gimp:layer-mode, gimp:threshold-alpha and gimp:desaturate on synthetic pixels, writing the
 * float results as fixtures for the host substitute's tests.
 *
 * It schedules its work from gegl_module_register with a GLib timeout, so it runs once GIMP has
 * registered its operations, then exits the process.  Output folder: $SX_REF_OUT.
 *
 * Fixture format (little-endian):
 *   pixels.bin      uint32 npix; float backdrop[npix*4]; float layer[npix*4]   (linear RGBA)
 *   layer-mode.bin  (stored gzipped) uint32 ncases; per case: int32 mode, composite-mode, blend-space,
 *                   composite-space (-1 = left at its default); float opacity (-1 = default);
 *                   float out[npix*4]
 *   layer-mode-perceptual.bin  (stored gzipped) the same records, on inputs stored as
 *                   R'G'B'A float; a case on which GIMP aborts has NaN for every value
 *   filters.bin     uint32 ncases; per case: int32 op (0 threshold-alpha, 1 desaturate),
 *                   int32 mode (-1 default); float value (-1 default); float out[npix*4]
 *   interface.txt   enum tables and property specs as GIMP registers them
 *   whole.txt       extents and whole-buffer results
 */
#define _GNU_SOURCE 1
#include <gegl.h>
#include <gegl-plugin.h>
#include "frame/connect.h"
#include <glib/gstdio.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <dlfcn.h>
#include <sys/wait.h>

/* Width of the one-row test images. make_pixels fills indexes 0-7, 8-27 and 28-43 by hand, so
   changing this number means changing that function too. It also sets the record size: 44 pixels
   of 4 floats are 704 bytes. */
#define NPIX 44

/* Both arrays hold linear RGBA, four floats to a pixel, and pixel i of one is always blended with
   pixel i of the other. make_pixels must fill them before a writer runs. */
static float backdrop[NPIX * 4];
static float layer[NPIX * 4];

/* GEGL compares this ABI number with its own before it accepts the module. */
static const GeglModuleInfo module_info = {GEGL_MODULE_ABI_VERSION};

G_MODULE_EXPORT const GeglModuleInfo *gegl_module_query (GTypeModule *module);
G_MODULE_EXPORT gboolean gegl_module_register (GTypeModule *module);

const GeglModuleInfo *
gegl_module_query (GTypeModule *module)
{
  return &module_info;
}

/* The seed is fixed so that each run draws the same sequence. The state is shared by all calls, so
   one draw added or removed shifts the numbers that follow it. */
static guint32 rng_state = 20240601u;
/* One step of a linear congruential generator, wrapping at 32 bits. Dropping the low 8 bits leaves
   24, which a float holds exactly, so the result lies in [0, 1): the largest is 16777215/16777216,
   never 1. */
static float
rnd (void)
{
  rng_state = rng_state * 1664525u + 1013904223u;
  return (rng_state >> 8) / 16777216.0f;
}

static void
set_px (float *p, int i, float r, float g, float b, float a)
{
  p[i * 4 + 0] = r; p[i * 4 + 1] = g; p[i * 4 + 2] = b; p[i * 4 + 3] = a;
}

/* Fills the pixel pairs in three groups: the chosen alpha combinations, random colours with mostly
   partial alpha, and hand-picked values at or past the usual range. pixels.bin stores the outcome,
   so a reader of the fixtures need not repeat the generator. */
static void
make_pixels (void)
{
  /* Each entry is backdrop alpha, then layer alpha. The eight pairs cover opaque, half and fully
     transparent on either side, both transparent at once, and one uneven pair. */
  static const float alphas[8][2] = {{1, 1}, {1, 0.5f}, {0.5f, 1}, {0.5f, 0.5f},
                                     {1, 0}, {0, 1}, {0, 0}, {0.3f, 0.8f}};
  int i = 0;
  for (; i < 8; i++)
    {
      set_px (backdrop, i, rnd (), rnd (), rnd (), alphas[i][0]);
      set_px (layer, i, rnd (), rnd (), rnd (), alphas[i][1]);
    }
  for (; i < 28; i++)
    {
      /* Alpha is either exactly 1 or at least 0.02, so this group has no fully transparent pixel.
         The backdrop is opaque at multiples of 3 and the layer at 9, 13, 17, 21 and 25, so both
         are opaque at 9 and 21. rnd() is called just in the partial case, so altering a condition
         changes all later random pixels. */
      float ab = (i % 3 == 0) ? 1.0f : 0.02f + 0.98f * rnd ();
      float al = (i % 4 == 1) ? 1.0f : 0.02f + 0.98f * rnd ();
      set_px (backdrop, i, rnd (), rnd (), rnd (), ab);
      set_px (layer, i, rnd (), rnd (), rnd (), al);
    }
  /* edges: 0 and 1, grey layer, equal colours */
  set_px (backdrop, 28, 0, 1, 0.5f, 1);    set_px (layer, 28, 1, 0, 0.5f, 1);
  set_px (backdrop, 29, 1, 1, 1, 0.7f);    set_px (layer, 29, 0.5f, 0.5f, 0.5f, 1);
  set_px (backdrop, 30, 0.214f, 0.214f, 0.214f, 1); set_px (layer, 30, 0, 0, 0, 0.6f);
  set_px (backdrop, 31, 0.3f, 0.6f, 0.1f, 1); set_px (layer, 31, 0.3f, 0.6f, 0.1f, 1);
  /* HDR */
  set_px (backdrop, 32, 1.5f, 0.2f, 0.7f, 1);   set_px (layer, 32, 0.4f, 2.5f, 0.3f, 1);
  set_px (backdrop, 33, 3.0f, 1.2f, 0.05f, 0.8f); set_px (layer, 33, 0.6f, 0.6f, 4.0f, 0.9f);
  set_px (backdrop, 34, 0.5f, 0.5f, 0.5f, 1);   set_px (layer, 34, 1.8f, 1.8f, 1.8f, 0.5f);
  set_px (backdrop, 35, 2.0f, 2.0f, 2.0f, 1);   set_px (layer, 35, 0.25f, 0.1f, 0.9f, 1);
  /* negative */
  set_px (backdrop, 36, -0.2f, 0.4f, 0.6f, 1);  set_px (layer, 36, 0.5f, 0.3f, 0.2f, 1);
  set_px (backdrop, 37, 0.3f, 0.2f, 0.9f, 1);   set_px (layer, 37, -0.1f, 0.7f, -0.05f, 0.8f);
  set_px (backdrop, 38, -0.05f, -0.05f, 0.2f, 0.9f); set_px (layer, 38, -0.3f, 0.1f, 0.4f, 1);
  set_px (backdrop, 39, 0.9f, 0.1f, 0.1f, 0.6f); set_px (layer, 39, 0.1f, 0.9f, 0.95f, 0.4f);
  /* alpha beyond 1, as an opacity stage with a value above 1 leaves it */
  set_px (backdrop, 40, 0.2f, 0.5f, 0.8f, 1);    set_px (layer, 40, 1, 1, 1, 10);
  set_px (backdrop, 41, 0.6f, 0.3f, 0.1f, 0.5f); set_px (layer, 41, 0.1f, 0.2f, 0.9f, 2.5f);
  set_px (backdrop, 42, 0.4f, 0.4f, 0.4f, 1.5f); set_px (layer, 42, 0.9f, 0.1f, 0.3f, 0.5f);
  set_px (backdrop, 43, 0.7f, 0.2f, 0.5f, 0.3f); set_px (layer, 43, 0.2f, 0.8f, 0.6f, 1.2f);
}

/* Wraps a tightly packed array of w*h RGBA pixels in a buffer whose extent starts at (x, y), which
   lets write_whole place a layer off the origin. The caller owns the buffer and must unref it. */
static GeglBuffer *
make_buffer (const float *data, int x, int y, int w, int h)
{
  GeglRectangle r = {x, y, w, h};
  GeglBuffer *buf = gegl_buffer_new (&r, babl_format ("RGBA float"));
  gegl_buffer_set (buf, &r, 0, babl_format ("RGBA float"), data, GEGL_AUTO_ROWSTRIDE);
  return buf;
}

/* Pulls the rectangle through the node's graph and waits for the result. The output is linear RGBA
   float whatever format the graph worked in, and must have room for w*h*4 floats. */
static void
render (GeglNode *node, float *out, int x, int y, int w, int h)
{
  GeglRectangle r = {x, y, w, h};
  gegl_node_blit (node, 1.0, &r, babl_format ("RGBA float"), out, GEGL_AUTO_ROWSTRIDE,
                  GEGL_BLIT_DEFAULT);
}

/* ---------------------------------------------------------------- layer-mode cases */

typedef struct { int mode, cm, bs, cs; float opacity; } Case;

/* add_case appends without a bounds check, so the lists in collect_cases must stay within this
   size. As they stand they offer fewer than 800 cases, duplicates included. */
static Case cases[2000];
static int ncases;

/* Keeps the first of equal cases, so the lists may overlap freely: {60, 0, -1, -1, -1} stands in
   both tables below and is rendered once. Opacities are compared exactly, which works because they
   come from literals, and -1 (unset) stays apart from an explicit 1.0. */
static void
add_case (int mode, int cm, int bs, int cs, float opacity)
{
  for (int i = 0; i < ncases; i++)
    if (cases[i].mode == mode && cases[i].cm == cm && cases[i].bs == bs && cases[i].cs == cs &&
        cases[i].opacity == opacity)
      return;
  cases[ncases++] = (Case){mode, cm, bs, cs, opacity};
}

/* Selects the modes that get the denser set of cases in collect_cases. 7 and 18 are the two below
   23, and being listed here also gives them the cases otherwise kept for modes from 23 up. */
static gboolean
is_suite_mode (int m)
{
  static const int suite[] = {7, 18, 23, 24, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 39,
                              40, 42, 43, 44, 45, 46, 47, 50, 52, 53, 56, 57, 60, 62};
  for (unsigned i = 0; i < G_N_ELEMENTS (suite); i++)
    if (suite[i] == m)
      return TRUE;
  return FALSE;
}

/* Builds the case list in a fixed order, which is the order of the records in the file. From the
   loop alone, mode 0 gets 4 cases, mode 25 gets 7 and mode 28 gets 16; the two tables then add
   what the loop has not already covered. */
static void
collect_cases (void)
{
  for (int m = 0; m <= 63; m++)
    {
      add_case (m, -1, -1, -1, -1);      /* the operation's defaults */
      add_case (m, 0, -1, -1, 0.45f);    /* composite-mode auto */
      add_case (m, 0, 0, 0, -1);         /* all auto */
      /* Modes from 23 up, and the listed ones below, are tried with another blend space and with
         composite modes 2, 3 and 4. The rest get a single extra case with composite space 2 at
         partial opacity. */
      if (m >= 23 || is_suite_mode (m))
        {
          add_case (m, -1, 2, -1, -1);
          add_case (m, 2, -1, -1, -1);
          add_case (m, 3, -1, -1, -1);
          add_case (m, 4, -1, -1, -1);
        }
      else
        add_case (m, -1, -1, 2, 0.6f);
      /* Nine more cases that vary blend space and composite space together and use low opacities,
         one setting group at a time rather than every combination. */
      if (is_suite_mode (m))
        {
          add_case (m, -1, 0, -1, -1);     /* blend in the composite space */
          add_case (m, -1, 3, -1, -1);
          add_case (m, -1, 2, 2, -1);
          add_case (m, -1, 1, 2, -1);
          add_case (m, -1, 0, 2, 0.3f);
          add_case (m, -1, 1, 3, -1);
          add_case (m, 0, 0, 0, 0.8f);
          add_case (m, 1, -1, -1, 0.15f);
          add_case (m, 2, -1, -1, 0.05f);
        }
    }

  /* the exact settings the filters pass, from code (numbers) */
  static const Case code[] = {
    {60, 0, -1, -1, -1}, {47, 0, -1, -1, -1}, {34, 0, -1, -1, -1}, {46, 0, -1, -1, -1},
    {30, 0, -1, -1, -1}, {47, 0, 2, 2, -1}, {42, 0, 1, 1, -1}, {44, 0, 0, 1, -1},
    {31, 0, 0, 0, -1}, {47, 0, 3, -1, -1}, {33, 0, -1, -1, -1}, {23, 0, -1, -1, -1},
    {39, 0, -1, -1, -1}, {45, 0, -1, -1, -1}, {50, 0, 3, -1, -1}, {43, 0, -1, -1, -1},
    {37, 0, -1, -1, -1}, {44, 0, -1, -1, -1}, {26, 0, 2, -1, -1}, {29, 0, -1, -1, -1},
    {60, 0, 0, 0, -1}, {23, 1, -1, -1, -1}, {47, 1, -1, -1, -1}, {45, 1, -1, -1, -1},
    {33, 1, -1, -1, -1}, {30, 0, 1, -1, -1}, {39, 0, 1, -1, -1}, {62, 0, 0, -1, -1},
    {50, 0, 2, -1, 0.05f}, {39, 0, 2, -1, 0.15f}, {30, 0, 2, 2, -1}, {44, 0, 0, -1, -1},
    {43, 0, 2, -1, -1}, {26, 0, 3, -1, -1}, {30, 0, 2, -1, -1}, {50, 0, 2, -1, -1},
    {23, -1, 1, -1, 0.2f}, {23, 3, -1, -1, -1}, {36, 0, -1, -1, -1}, {26, 0, -1, -1, -1},
  };
  for (unsigned i = 0; i < G_N_ELEMENTS (code); i++)
    add_case (code[i].mode, code[i].cm, code[i].bs, code[i].cs, code[i].opacity);

  /* the exact settings inside the filters' graph strings */
  static const Case strings[] = {
    {28, -1, 1, -1, -1}, {23, -1, 1, -1, 0.2f}, {43, 0, 2, -1, 0.16f}, {32, 0, 2, -1, 0.30f},
    {47, -1, 2, -1, -1}, {30, -1, 2, -1, 0.50f}, {23, -1, 2, -1, 0.6f}, {23, -1, 2, -1, 0.71f},
    {31, -1, 2, -1, -1}, {45, -1, 2, -1, 0.90f}, {39, 0, -1, -1, 0.86f}, {39, 0, -1, -1, -1},
    {42, 0, -1, -1, 0.15f}, {52, 0, -1, -1, 0.05f}, {46, 0, -1, -1, 0.04f}, {47, 0, -1, -1, -1},
    {37, 0, -1, -1, -1}, {24, 0, -1, -1, -1}, {30, 0, -1, -1, 0.92f}, {23, 0, -1, -1, 0.16f},
    {23, 0, -1, -1, 0.8f}, {45, 0, -1, -1, 0.14f}, {45, 0, -1, -1, 0.34f}, {45, 0, -1, -1, 0.84f},
    {45, 0, -1, -1, -1}, {60, 0, -1, -1, -1}, {47, 2, -1, -1, -1}, {30, 2, -1, -1, -1},
    {35, 2, -1, -1, -1}, {47, 2, -1, -1, 0.5f}, {39, 2, -1, -1, -1}, {37, 2, -1, -1, -1},
    {28, 2, -1, -1, -1}, {60, -1, -1, 0, -1}, {47, -1, -1, 2, -1}, {53, -1, -1, 2, 0.011f},
    {53, -1, -1, 2, 0.012f}, {23, -1, -1, 2, -1}, {7, -1, -1, -1, 0.70f}, {29, -1, -1, -1, 0.14f},
    {29, -1, -1, -1, 0.31f}, {29, -1, -1, -1, 0.63f}, {29, -1, -1, -1, 1.0f}, {57, -1, -1, -1, 1.0f},
    {57, -1, -1, -1, -1}, {32, -1, -1, -1, -1}, {46, -1, -1, -1, -1}, {47, -1, -1, -1, 0.05f},
    {47, -1, -1, -1, 0.33f}, {47, -1, -1, -1, 0.53f}, {47, -1, -1, -1, 0.70f}, {47, -1, -1, -1, -1},
    {44, -1, -1, -1, 0.25f}, {44, -1, -1, -1, -1}, {18, -1, -1, -1, -1}, {39, -1, -1, -1, 0.44f},
    {39, -1, -1, -1, 0.91f}, {39, -1, -1, -1, -1}, {37, -1, -1, -1, 0.40f}, {40, -1, -1, -1, 0.3f},
    {53, -1, -1, -1, 0.02f}, {50, -1, -1, -1, 0.10f}, {50, -1, -1, -1, 0.75f}, {56, -1, -1, -1, 0.65f},
    {30, -1, -1, -1, -1}, {28, -1, -1, -1, 0.08f}, {28, -1, -1, -1, -1}, {23, -1, -1, -1, 0.30f},
    {23, -1, -1, -1, 0.45f}, {23, -1, -1, -1, 0.60f}, {23, -1, -1, -1, 0.70f}, {23, -1, -1, -1, 1.0f},
    {23, -1, -1, -1, -1}, {62, -1, -1, -1, 0.09f}, {62, -1, -1, -1, 0.6f}, {62, -1, -1, -1, 0.80f},
    {45, -1, -1, -1, 0.50f}, {45, -1, -1, -1, 0.8f}, {60, -1, -1, -1, 0.20f}, {60, -1, -1, -1, -1},
    {34, -1, -1, -1, 0.1f},
  };
  for (unsigned i = 0; i < G_N_ELEMENTS (strings); i++)
    add_case (strings[i].mode, strings[i].cm, strings[i].bs, strings[i].cs, strings[i].opacity);
}

/* Creates the node inside graph, which owns it, and sets just the fields that are not negative. An
   explicit 0 is therefore a different case from -1: the first writes 0 to the property, the second
   leaves whatever default GIMP registered. */
static GeglNode *
layer_mode_node (GeglNode *graph, const Case *c)
{
  GeglNode *n = gegl_node_new_child (graph, "operation", "gimp:layer-mode", NULL);
  gegl_node_set (n, "layer-mode", c->mode, NULL);
  if (c->cm >= 0)
    gegl_node_set (n, "composite-mode", c->cm, NULL);
  if (c->bs >= 0)
    gegl_node_set (n, "blend-space", c->bs, NULL);
  if (c->cs >= 0)
    gegl_node_set (n, "composite-space", c->cs, NULL);
  /* Opacity 0 is set like any other value; write_whole depends on that. The property receives the
     float widened to double, so 0.45f arrives as about 0.44999999, and whoever replays a case
     should widen the stored float in the same way. */
  if (c->opacity >= 0)
    gegl_node_set (n, "opacity", (double) c->opacity, NULL);
  return n;
}

/* Never returns NULL: a file that cannot be opened ends the whole process with status 2, so
   callers use the result unchecked. The caller closes the file. */
static FILE *
open_out (const char *dir, const char *name)
{
  gchar *path = g_build_filename (dir, name, NULL);
  FILE *f = fopen (path, "wb");
  if (!f)
    {
      g_printerr ("cannot write %s\n", path);
      exit (2);
    }
  g_free (path);
  return f;
}

/* This and the two writers after it store the four bytes as they lie in memory, so the
   little-endian fixture format holds when the driver runs on a little-endian machine. */
static void
write_u32 (FILE *f, guint32 v) { fwrite (&v, 4, 1, f); }
static void
write_i32 (FILE *f, gint32 v) { fwrite (&v, 4, 1, f); }
static void
write_f32 (FILE *f, float v) { fwrite (&v, 4, 1, f); }

/* Renders each collected case on the whole pixel row and appends one record. A record is 16 bytes
   of settings, 4 of opacity and 704 of pixels, 724 in all, so case i starts at byte 4 + 724*i of
   the unpacked file. */
static void
write_layer_mode (const char *dir)
{
  GeglBuffer *bb = make_buffer (backdrop, 0, 0, NPIX, 1);
  GeglBuffer *lb = make_buffer (layer, 0, 0, NPIX, 1);
  FILE *f = open_out (dir, "layer-mode.bin");
  float out[NPIX * 4];

  /* Must come before the count is written, since the header gives the number left after duplicates
     are dropped. */
  collect_cases ();
  write_u32 (f, ncases);
  for (int i = 0; i < ncases; i++)
    {
      /* A new graph for each case means a property left unset really has its default, not a value
         kept from the case before. */
      GeglNode *graph = gegl_node_new ();
      GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", bb, NULL);
      GeglNode *aux = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", lb, NULL);
      GeglNode *n = layer_mode_node (graph, &cases[i]);
      sx_connect (src, "output", n, "input");
      sx_connect (aux, "output", n, "aux");
      render (n, out, 0, 0, NPIX, 1);
      write_i32 (f, cases[i].mode);
      write_i32 (f, cases[i].cm);
      write_i32 (f, cases[i].bs);
      write_i32 (f, cases[i].cs);
      write_f32 (f, cases[i].opacity);
      fwrite (out, sizeof out, 1, f);
      g_object_unref (graph);
    }
  fclose (f);
  g_object_unref (bb);
  g_object_unref (lb);
  g_print ("layer-mode: %d cases\n", ncases);
}

/* The same pixels stored as perceptual R'G'B'A float: composite-space auto then follows the
 * upstream curve for the modes whose composite space resolves to auto. */
static void
write_layer_mode_perceptual (const char *dir)
{
  GeglRectangle r = {0, 0, NPIX, 1};
  GeglBuffer *bb = gegl_buffer_new (&r, babl_format ("R'G'B'A float"));
  GeglBuffer *lb = gegl_buffer_new (&r, babl_format ("R'G'B'A float"));
  /* The pixels are handed over as linear RGBA and babl converts them on the way into the R'G'B'A
     buffers. render() converts back, so the results are linear, as in layer-mode.bin. */
  gegl_buffer_set (bb, &r, 0, babl_format ("RGBA float"), backdrop, GEGL_AUTO_ROWSTRIDE);
  gegl_buffer_set (lb, &r, 0, babl_format ("RGBA float"), layer, GEGL_AUTO_ROWSTRIDE);
  FILE *f = open_out (dir, "layer-mode-perceptual.bin");
  /* a forked child has no worker threads */
  g_object_set (gegl_config (), "threads", 1, NULL);
  float out[NPIX * 4];
  /* Each mode is combined with all six settings below. The leading 0 in a setting is a placeholder
     that the loop replaces with the mode. */
  const int modes[] = {60, 28, 0, 58, 63, 59, 62, 30, 47, 39, 7, 29};
  const Case settings[] = {{0, 0, 0, 0, -1}, {0, 3, -1, 0, -1}, {0, 2, 0, 0, 0.5f},
                           {0, -1, -1, -1, -1}, {0, 0, -1, -1, -1}, {0, 3, 0, 0, -1}};
  /* The count, 12 modes by 6 settings = 72, is written before anything is rendered. The loop must
     therefore write a record for each pair, even when the render fails. */
  write_u32 (f, G_N_ELEMENTS (modes) * G_N_ELEMENTS (settings));
  for (unsigned mi = 0; mi < G_N_ELEMENTS (modes); mi++)
    for (unsigned si = 0; si < G_N_ELEMENTS (settings); si++)
      {
        Case c = settings[si];
        c.mode = modes[mi];
        GeglNode *graph = gegl_node_new ();
        GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", bb, NULL);
        GeglNode *aux = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", lb, NULL);
        GeglNode *n = layer_mode_node (graph, &c);
        sx_connect (src, "output", n, "input");
        sx_connect (aux, "output", n, "aux");
        /* Some of these settings abort GIMP on an assertion: render each in a child process
         * and record an abort as a row of NaN. */
        int fds[2];
        /* The child works on its own copy of memory, so what it renders into out never reaches the
           parent's array. The pipe carries the 704 bytes back. */
        if (pipe (fds) != 0)
          exit (2);
        /* Empties the stdio buffers before the fork. Otherwise the child would inherit record
           bytes still waiting in f, and they could end up in the file twice if the child flushed
           them. */
        fflush (NULL);
        pid_t pid = fork ();
        if (pid == 0)
          {
            close (fds[0]);
            render (n, out, 0, 0, NPIX, 1);
            /* The 704 bytes fit in the pipe's buffer, so the child can finish without waiting for
               the parent to read. */
            if (write (fds[1], out, sizeof out) != (ssize_t) sizeof out)
              _exit (1);
            /* _exit skips the exit handlers and stdio buffers the child inherited from GIMP; those
               belong to the parent. */
            _exit (0);
          }
        /* The parent has to drop its own write end. While it stayed open, the read loop would
           never see end of file after a child that aborted, and the driver would hang. */
        close (fds[1]);
        size_t got = 0;
        ssize_t k;
        /* A read may return fewer bytes than asked for, so this continues until the full row has
           arrived. It stops early at end of file, which is what a child that died before writing
           leaves behind. */
        while (got < sizeof out && (k = read (fds[0], (char *) out + got, sizeof out - got)) > 0)
          got += k;
        close (fds[0]);
        int status = 0;
        /* Reaps the child and tells whether it exited or was killed by a signal. */
        waitpid (pid, &status, 0);
        /* A row counts when all its bytes arrived and the child exited normally with 0. An abort
           shows up as a signal, so WIFEXITED is false for it. */
        if (got != sizeof out || !WIFEXITED (status) || WEXITSTATUS (status) != 0)
          {
            g_printerr ("driver: GIMP aborts on mode %d cm %d bs %d cs %d on perceptual input\n",
                        c.mode, c.cm, c.bs, c.cs);
            /* Overwrites anything received in part, so a failed case is NaN throughout. NaN is
               unequal even to itself, so a reader has to test for it rather than compare. */
            for (int i = 0; i < NPIX * 4; i++)
              out[i] = NAN;
          }
        write_i32 (f, c.mode);
        write_i32 (f, c.cm);
        write_i32 (f, c.bs);
        write_i32 (f, c.cs);
        write_f32 (f, c.opacity);
        fwrite (out, sizeof out, 1, f);
        g_object_unref (graph);
      }
  fclose (f);
  g_object_unref (bb);
  g_object_unref (lb);
}

/* Renders 13 filter cases on the backdrop row alone: threshold-alpha at its default and six
   values, then desaturate at its default and modes 0 to 4. A record is 12 bytes of settings and
   704 of pixels. */
static void
write_filters (const char *dir)
{
  GeglBuffer *bb = make_buffer (backdrop, 0, 0, NPIX, 1);
  FILE *f = open_out (dir, "filters.bin");
  float out[NPIX * 4];
  /* value matters for op 0 and mode for op 1; the other field stays -1 and is written to the file
     as such. */
  struct { int op, mode; float value; } fc[] = {
    {0, -1, -1}, {0, -1, 0.0f}, {0, -1, 0.1f}, {0, -1, 0.3f}, {0, -1, 0.5f}, {0, -1, 0.8f},
    {0, -1, 1.0f}, {1, -1, -1}, {1, 0, -1}, {1, 1, -1}, {1, 2, -1}, {1, 3, -1}, {1, 4, -1},
  };
  write_u32 (f, G_N_ELEMENTS (fc));
  for (unsigned i = 0; i < G_N_ELEMENTS (fc); i++)
    {
      GeglNode *graph = gegl_node_new ();
      GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", bb, NULL);
      GeglNode *n = gegl_node_new_child (graph, "operation",
                                         fc[i].op == 0 ? "gimp:threshold-alpha" : "gimp:desaturate",
                                         NULL);
      /* The test is >= 0 so that a threshold of 0 is really set and not mistaken for the default. */
      if (fc[i].op == 0 && fc[i].value >= 0)
        gegl_node_set (n, "value", (double) fc[i].value, NULL);
      if (fc[i].op == 1 && fc[i].mode >= 0)
        gegl_node_set (n, "mode", fc[i].mode, NULL);
      sx_connect (src, "output", n, "input");
      render (n, out, 0, 0, NPIX, 1);
      write_i32 (f, fc[i].op);
      write_i32 (f, fc[i].mode);
      write_f32 (f, fc[i].value);
      fwrite (out, sizeof out, 1, f);
      g_object_unref (graph);
    }
  fclose (f);
  g_object_unref (bb);
}

/* ---------------------------------------------------------------- interface */

static void
dump_enum (FILE *f, GType type)
{
  GEnumClass *klass = g_type_class_ref (type);
  for (guint i = 0; i < klass->n_values; i++)
    fprintf (f, "enum %s %d %s\n", g_type_name (type), klass->values[i].value,
             klass->values[i].value_nick);
  g_type_class_unref (klass);
}

/* Writes a "prop" line per property, then a "pad" line per input and output. Doubles and enums
   come with default, minimum and maximum, an enum also with its type name, which links it to the
   "enum" lines; other properties get name and type alone. */
static void
dump_op (FILE *f, const char *op)
{
  guint n = 0;
  GParamSpec **specs = gegl_operation_list_properties (op, &n);
  for (guint i = 0; i < n; i++)
    {
      GParamSpec *p = specs[i];
      if (G_IS_PARAM_SPEC_DOUBLE (p))
        {
          GParamSpecDouble *d = G_PARAM_SPEC_DOUBLE (p);
          /* 17 significant digits let a double be read back exactly; 0.1 prints as
             0.10000000000000001. */
          fprintf (f, "prop %s %s double %.17g %.17g %.17g\n", op, p->name, d->default_value,
                   d->minimum, d->maximum);
        }
      else if (G_IS_PARAM_SPEC_ENUM (p))
        {
          GParamSpecEnum *e = G_PARAM_SPEC_ENUM (p);
          fprintf (f, "prop %s %s enum %d %d %d %s\n", op, p->name, e->default_value,
                   e->enum_class->minimum, e->enum_class->maximum, g_type_name (p->value_type));
        }
      else
        fprintf (f, "prop %s %s %s\n", op, p->name, g_type_name (p->value_type));
    }
  /* Frees the list alone; the property specs in it belong to the operation's class. */
  g_free (specs);
  gchar **pads = NULL;
  GeglNode *graph = gegl_node_new ();
  /* Pads are read from a node, so one is created just for this and freed with its graph. */
  GeglNode *node = gegl_node_new_child (graph, "operation", op, NULL);
  pads = gegl_node_list_input_pads (node);
  for (int i = 0; pads && pads[i]; i++)
    fprintf (f, "pad %s in %s\n", op, pads[i]);
  g_strfreev (pads);
  pads = gegl_node_list_output_pads (node);
  for (int i = 0; pads && pads[i]; i++)
    fprintf (f, "pad %s out %s\n", op, pads[i]);
  g_strfreev (pads);
  g_object_unref (graph);
}

static void
write_interface (const char *dir)
{
  FILE *f = open_out (dir, "interface.txt");
  const char *types[] = {"GimpLayerMode", "GimpLayerCompositeMode", "GimpLayerColorSpace",
                         "GimpDesaturateMode"};
  for (unsigned i = 0; i < G_N_ELEMENTS (types); i++)
    {
      /* Looking the types up by name avoids needing GIMP's headers. A name that is not registered
         gives 0 and its enum is left out of the file. */
      GType t = g_type_from_name (types[i]);
      if (t)
        dump_enum (f, t);
    }
  dump_op (f, "gimp:layer-mode");
  dump_op (f, "gimp:threshold-alpha");
  dump_op (f, "gimp:desaturate");
  fclose (f);
}

/* ---------------------------------------------------------------- whole-buffer behaviour */

static void
print_px (FILE *f, const float *p, int n)
{
  for (int i = 0; i < n * 4; i++)
    fprintf (f, " %.7g", p[i]);
}

/* Records behaviour that depends on whole inputs rather than on single pixels: the extent of a
   result, an infinite layer, missing inputs and a mask. Each line starts with a word naming its
   kind, followed by the mode and composite mode. */
static void
write_whole (const char *dir)
{
  FILE *f = open_out (dir, "whole.txt");
  /* 8x6 backdrop at (0,0), 8x6 layer at (4,2), filled from the first 48 pixels */
  float bd[48 * 4], ly[48 * 4];
  /* There are 44 pixels for 48 places, so the index wraps and places 44 to 47 repeat pixels 0 to
     3. */
  for (int i = 0; i < 48; i++)
    for (int c = 0; c < 4; c++)
      {
        bd[i * 4 + c] = backdrop[(i % NPIX) * 4 + c];
        ly[i * 4 + c] = layer[(i % NPIX) * 4 + c];
      }
  /* The rectangles overlap in part, so the printed extent tells the composite modes apart: the
     union is 12x8 at (0, 0), the overlap 4x4 at (4, 2), and either input alone 8x6. */
  GeglBuffer *bb = make_buffer (bd, 0, 0, 8, 6);
  GeglBuffer *lb = make_buffer (ly, 4, 2, 8, 6);
  /* A connected input with no pixels, to be told apart below from an input that is not connected
     at all. */
  GeglBuffer *empty = gegl_buffer_new (GEGL_RECTANGLE (0, 0, 0, 0), babl_format ("RGBA float"));
  const int modes[] = {28, 29, 30, 47, 57, 60, 62, 7, 39};
  for (unsigned mi = 0; mi < G_N_ELEMENTS (modes); mi++)
    for (int cm = 0; cm <= 4; cm++)
      for (int oi = 0; oi < 2; oi++)
        {
          float op = oi ? 0.0f : 1.0f;
          GeglNode *graph = gegl_node_new ();
          GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", bb, NULL);
          GeglNode *aux = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", lb, NULL);
          Case c = {modes[mi], cm, -1, -1, op};
          GeglNode *n = layer_mode_node (graph, &c);
          sx_connect (src, "output", n, "input");
          sx_connect (aux, "output", n, "aux");
          /* The extent is asked of the node without rendering. This covers 9 modes, 5 composite
             modes and opacities 1 and 0, so 90 lines. */
          GeglRectangle r = gegl_node_get_bounding_box (n);
          fprintf (f, "extent %d %d %g %d %d %d %d\n", modes[mi], cm, op, r.x, r.y, r.width, r.height);
          g_object_unref (graph);
        }
  /* colour layer (infinite) */
  for (int cm = 0; cm <= 4; cm++)
    {
      GeglNode *graph = gegl_node_new ();
      GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", bb, NULL);
      GeglColor *col = gegl_color_new ("#ffffff");
      GeglNode *aux = gegl_node_new_child (graph, "operation", "gegl:color", "value", col, NULL);
      Case c = {57, cm, -1, -1, -1};
      GeglNode *n = layer_mode_node (graph, &c);
      sx_connect (src, "output", n, "input");
      sx_connect (aux, "output", n, "aux");
      GeglRectangle r = gegl_node_get_bounding_box (n);
      fprintf (f, "colorextent 57 %d %d %d %d %d\n", cm, r.x, r.y, r.width, r.height);
      g_object_unref (col);
      g_object_unref (graph);
    }
  /* no backdrop (unconnected / empty), no layer */
  const int pm[] = {28, 30, 29, 57, 60, 62, 7, 26};
  /* The step of 3 tries composite modes 0 and 3. kind 0 connects the layer alone, kind 1 the layer
     over the empty buffer, kind 2 the backdrop alone, which gives 48 lines. */
  for (unsigned mi = 0; mi < G_N_ELEMENTS (pm); mi++)
    for (int cm = 0; cm <= 3; cm += 3)
      for (int kind = 0; kind < 3; kind++)
        {
          float out[NPIX * 4];
          GeglBuffer *one_b = make_buffer (backdrop, 0, 0, NPIX, 1);
          GeglBuffer *one_l = make_buffer (layer, 0, 0, NPIX, 1);
          GeglNode *graph = gegl_node_new ();
          Case c = {pm[mi], cm, -1, -1, 0.5f};
          GeglNode *n = layer_mode_node (graph, &c);
          if (kind == 0 || kind == 1)
            {
              GeglNode *aux = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", one_l, NULL);
              sx_connect (aux, "output", n, "aux");
            }
          if (kind == 1)
            {
              GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", empty, NULL);
              sx_connect (src, "output", n, "input");
            }
          if (kind == 2)
            {
              GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", one_b, NULL);
              sx_connect (src, "output", n, "input");
            }
          render (n, out, 0, 0, NPIX, 1);
          /* The 0.5 in the text repeats the opacity given to the case above; the two must change
             together. */
          fprintf (f, "%s %d %d 0.5", kind == 0 ? "nobackdrop" : kind == 1 ? "emptybackdrop" : "nolayer",
                   pm[mi], cm);
          print_px (f, out, NPIX);
          fprintf (f, "\n");
          g_object_unref (graph);
          g_object_unref (one_b);
          g_object_unref (one_l);
        }
  /* a mask on aux2, ramping from 0 to 1 along the row */
  {
    float mask[NPIX];
    /* Dividing by NPIX - 1 makes both ends exact: pixel 0 gets 0 and pixel 43 gets 43/43 = 1. */
    for (int i = 0; i < NPIX; i++)
      mask[i] = i / (float) (NPIX - 1);
    GeglRectangle r = {0, 0, NPIX, 1};
    /* "Y float" is a single channel, so the mask array has one float per pixel instead of four. */
    GeglBuffer *mb = gegl_buffer_new (&r, babl_format ("Y float"));
    gegl_buffer_set (mb, &r, 0, babl_format ("Y float"), mask, GEGL_AUTO_ROWSTRIDE);
    GeglBuffer *one_b = make_buffer (backdrop, 0, 0, NPIX, 1);
    GeglBuffer *one_l = make_buffer (layer, 0, 0, NPIX, 1);
    const int mm[] = {28, 29, 30, 47, 57, 60, 62, 7, 39, 59};
    for (unsigned mi = 0; mi < G_N_ELEMENTS (mm); mi++)
      for (int cm = 0; cm <= 3; cm += 3)
        {
          float out[NPIX * 4];
          GeglNode *graph = gegl_node_new ();
          Case c = {mm[mi], cm, -1, -1, 0.8f};
          GeglNode *n = layer_mode_node (graph, &c);
          GeglNode *src = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", one_b, NULL);
          GeglNode *aux = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", one_l, NULL);
          GeglNode *msk = gegl_node_new_child (graph, "operation", "gegl:buffer-source", "buffer", mb, NULL);
          sx_connect (src, "output", n, "input");
          sx_connect (aux, "output", n, "aux");
          sx_connect (msk, "output", n, "aux2");
          render (n, out, 0, 0, NPIX, 1);
          /* As above, the 0.8 in the text must match the opacity of the case. */
          fprintf (f, "mask %d %d 0.8", mm[mi], cm);
          print_px (f, out, NPIX);
          fprintf (f, "\n");
          g_object_unref (graph);
        }
    g_object_unref (mb);
    g_object_unref (one_b);
    g_object_unref (one_l);
  }
  g_object_unref (empty);
  g_object_unref (bb);
  g_object_unref (lb);
  fclose (f);
}

/* Stores the inputs the other fixtures were rendered from: a count and two blocks of 704 bytes,
   1412 bytes in all. It has to run after make_pixels. */
static void
write_pixels (const char *dir)
{
  FILE *f = open_out (dir, "pixels.bin");
  write_u32 (f, NPIX);
  fwrite (backdrop, sizeof backdrop, 1, f);
  fwrite (layer, sizeof layer, 1, f);
  fclose (f);
}

static int attempts;

/* Timeout callback that polls until GIMP's operations exist, then does all the work in a single
   call and ends the process. Until then it returns G_SOURCE_CONTINUE so that GLib calls it again. */
static gboolean
run (gpointer data)
{
  if (!gegl_has_operation ("gimp:layer-mode") || !gegl_has_operation ("gimp:desaturate"))
    {
      /* At one call every 100 ms, the 601st fails, so the driver gives up after about a minute
         instead of keeping GIMP open for ever. */
      if (++attempts > 600)
        {
          g_printerr ("gimp operations never appeared\n");
          exit (3);
        }
      return G_SOURCE_CONTINUE;
    }
  const char *dir = g_getenv ("SX_REF_OUT");
  if (!dir)
    {
      g_printerr ("SX_REF_OUT not set\n");
      exit (2);
    }
  g_printerr ("driver: start\n");
  make_pixels ();
  write_pixels (dir);
  g_printerr ("driver: interface\n");
  write_interface (dir);
  g_printerr ("driver: layer-mode\n");
  write_layer_mode (dir);
  g_printerr ("driver: filters\n");
  /* This sets GEGL's thread count to 1 for the whole process, so the filter and whole-buffer
     references after it are rendered with one thread as well. */
  write_layer_mode_perceptual (dir);
  write_filters (dir);
  g_printerr ("driver: whole\n");
  write_whole (dir);
  g_print ("references written to %s\n", dir);
  /* _exit does not flush stdio, so the messages on stdout would be lost without this. The fixture
     files were already closed by their writers. */
  fflush (stdout);
  /* Ends GIMP at once, without its normal shutdown; the return below merely satisfies the
     callback's signature. */
  _exit (0);
  return G_SOURCE_REMOVE;
}

/* Without SX_REF_OUT the module loads and does nothing, so it can lie in a plug-in folder without
   ending an ordinary GIMP session. */
gboolean
gegl_module_register (GTypeModule *module)
{
  if (g_getenv ("SX_REF_OUT"))
    {
      /* GEGL unloads a module that registers no type of its own; the timeout must find
       * this code still mapped. */
      Dl_info info;
      /* dladdr finds the file this code was loaded from. Opening that file again yields a handle
         to the same module, and making it resident keeps it mapped when GEGL closes its own
         handle. */
      if (dladdr ((void *) run, &info) && info.dli_fname)
        g_module_make_resident (g_module_open (info.dli_fname, G_MODULE_BIND_LOCAL));
      g_timeout_add (100, run, NULL);
    }
  return TRUE;
}
