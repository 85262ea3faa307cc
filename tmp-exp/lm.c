/* Probes, from inside a GEGL module, which property combinations the gimp:layer-mode operation
   survives. Registration arms a timer, which waits until that operation exists. It then forks a
   child for each combination, so a crash ends the child and not the sweep, and prints ok or ABORT
   from the exit status. After the last case the host process itself exits. */
#define _GNU_SOURCE 1
#include <gegl.h>
#include <gegl-plugin.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <sys/wait.h>
static const GeglModuleInfo module_info = {GEGL_MODULE_ABI_VERSION};
G_MODULE_EXPORT const GeglModuleInfo *gegl_module_query (GTypeModule *m) { return &module_info; }
static int attempts;
static void try_case(int mode, int a_name_blend_first, int blend, int comp, int cmode, int connected, int render) {
  pid_t pid = fork();
  if (pid == 0) {
    GeglRectangle r = {0,0,8,8};
    GeglBuffer *b = gegl_buffer_new(&r, babl_format("RGBA float"));
    GeglNode *g = gegl_node_new();
    GeglNode *src = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", b, NULL);
    GeglNode *aux = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", b, NULL);
    GeglNode *n = gegl_node_new_child(g, "operation", "gimp:layer-mode", "layer-mode", mode, NULL);
    if (connected) { gegl_node_link(src, n); gegl_node_connect(n, "aux", aux, "output"); }
    if (cmode >= 0) gegl_node_set(n, "composite-mode", cmode, NULL);
    /* Two separate calls leave a moment when one space is new and the other still old, so the
       order can matter. */
    if (a_name_blend_first) { gegl_node_set(n, "blend-space", blend, NULL); gegl_node_set(n, "composite-space", comp, NULL); }
    else { gegl_node_set(n, "composite-space", comp, NULL); gegl_node_set(n, "blend-space", blend, NULL); }
    if (render) { float px[8*8*4]; gegl_node_blit(n, 1.0, &r, babl_format("RGBA float"), px, GEGL_AUTO_ROWSTRIDE, GEGL_BLIT_DEFAULT); }
    /* _exit skips the stdio flush, so text buffered before the fork is not printed again by the
       child. */
    _exit(0);
  }
  int st; waitpid(pid, &st, 0);
  g_print("lm: mode %d order %s blend %d comp %d cmode %d conn %d render %d -> %s\n", mode, a_name_blend_first ? "blend-first" : "comp-first", blend, comp, cmode, connected, render, WIFEXITED(st) && WEXITSTATUS(st)==0 ? "ok" : "ABORT");
}
static gboolean run(gpointer d) {
  /* At 100 ms a tick, 600 failed checks give the operation about a minute to appear before exit
     status 3. */
  if (!gegl_has_operation("gimp:layer-mode")) { if (++attempts > 600) _exit(3); return G_SOURCE_CONTINUE; }
  int modes[] = {28, 30, 31, 47, 60, 62, 23, 7};
  for (int mi = 0; mi < 8; mi++)
    for (int bl = 0; bl < 5; bl++)
      for (int cs = 0; cs < 5; cs++)
        try_case(modes[mi], 1, bl, cs, -1, 1, 1);
  /* transient: composite auto set first while blend is still 1, then blend auto */
  for (int conn = 0; conn < 2; conn++) for (int rend = 0; rend < 2; rend++) { try_case(31, 0, 0, 0, -1, conn, rend); try_case(31, 0, 0, 0, 0, conn, rend); }
  try_case(60, 1, 1, 0, 0, 1, 1);
  try_case(60, 1, 1, 0, 2, 1, 1);
  try_case(60, 1, 1, 0, 1, 1, 1);
  fflush(stdout);
  _exit(0);
}
gboolean gegl_module_register (GTypeModule *module) {
  /* Pins this library in memory, so the timer still has code to call if the module is unloaded
     after registration. */
  Dl_info info; if (dladdr((void*)run, &info) && info.dli_fname) g_module_make_resident(g_module_open(info.dli_fname, G_MODULE_BIND_LOCAL));
  g_timeout_add(100, run, NULL); return TRUE;
}
