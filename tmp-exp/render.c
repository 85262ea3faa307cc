/*
 * Applies each GEGL graph string in the file argv[1] to one synthetic layer and appends the result
 * to argv[2] as raw RGBA floats. Records are 96 x 64 x 4 floats, 98304 bytes, in the order of the
 * non-blank lines.
 */
#include <gegl.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#define W 96
#define H 64
/* Draws three separate shapes with straight alpha. The disc is solid up to 10 pixels from its
   centre and gone at 16; at 13 its alpha is (16 - 13) / 6 = 0.5. */
static void make_layer (float *p) {
  for (int y = 0; y < H; y++) for (int x = 0; x < W; x++) {
    float *q = p + (y * W + x) * 4; float dx = x - W * 0.62f, dy = y - H * 0.45f, d = sqrtf (dx * dx + dy * dy);
    q[0] = q[1] = q[2] = q[3] = 0;
    if (x >= 8 && x < 32 && y >= 8 && y < 40) { q[0] = 0.9f; q[1] = 0.2f; q[2] = 0.1f; q[3] = 1; }
    else if (d < 16) { q[0] = 0.1f; q[1] = 0.3f; q[2] = 0.9f; q[3] = fminf (fmaxf ((16 - d) / 6, 0), 1); }
    else if (y >= H - 12 && y < H - 4 && x >= 8 && x < W - 8) { q[0] = 0.2f; q[1] = 0.8f; q[2] = 0.2f; q[3] = 0.35f; } } }
int main(int argc, char **argv) {
  g_object_set(gegl_config(), "application-license", "GPL3", NULL);
  gegl_init(&argc, &argv);
  if (argc > 3) gegl_load_module_directory(argv[3]);
  static float layer[W*H*4], out[W*H*4];
  make_layer(layer);
  GeglRectangle r = {0,0,W,H};
  GeglBuffer *in = gegl_buffer_new(&r, babl_format("RGBA float"));
  gegl_buffer_set(in, &r, 0, babl_format("RGBA float"), layer, GEGL_AUTO_ROWSTRIDE);
  FILE *f = fopen(argv[1], "r"); FILE *o = fopen(argv[2], "wb");
  char line[8192];
  while (fgets(line, sizeof line, f)) {
    line[strcspn(line, "\n")] = 0; if (!*line) continue;
    GeglNode *g = gegl_node_new();
    GeglNode *s = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", in, NULL);
    GeglNode *n = gegl_node_new_child(g, "operation", "gegl:gegl", "string", line, NULL);
    gegl_node_link(s, n);
    /* Clears the previous line's pixels, because a record is written even when the graph reports
       an error. */
    memset(out, 0, sizeof out);
    gegl_node_blit(n, 1.0, &r, babl_format("RGBA float"), out, GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT);
    gchar *err = NULL; gegl_node_get(n, "error", &err, NULL);
    if (err && *err) fprintf(stderr, "%s: error %s\n", line, err);
    fwrite(out, sizeof out, 1, o);
    g_object_unref(g);
  }
  fclose(o); gegl_exit(); return 0;
}
