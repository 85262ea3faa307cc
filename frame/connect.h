/* Connecting one node's output pad to another node's input pad, on every GEGL the suite runs
 * on: GEGL 0.4.46 replaced gegl_node_connect_to with gegl_node_connect, which older releases do
 * not have. Plain C, so that the programs loaded into GIMP can use it too. */
#ifndef SX_FRAME_CONNECT_H
#define SX_FRAME_CONNECT_H

#include <gegl.h>

#define SX_GEGL_AT_LEAST(minor, micro) \
  (GEGL_MINOR_VERSION > (minor) || (GEGL_MINOR_VERSION == (minor) && GEGL_MICRO_VERSION >= (micro)))

static inline gboolean
sx_connect (GeglNode *source, const gchar *output_pad, GeglNode *sink, const gchar *input_pad)
{
#if SX_GEGL_AT_LEAST(4, 46)
  return gegl_node_connect (sink, input_pad, source, output_pad);
#else
  return gegl_node_connect_to (source, output_pad, sink, input_pad);
#endif
}

#endif
