/* The sample photo for the image filters: a small synthetic landscape, made here, never
 * downloaded. It has what the filters need to show themselves: smooth gradients (sky, water),
 * hard edges of several contrasts (a ridge line, a house, a window, the shore), a soft-edged sun,
 * saturated and muted colours, and a fine deterministic grain so that flat areas are not
 * perfectly flat, as in a real photograph. Opaque everywhere.
 *
 * Plain C with no state, so that the GIMP probe (C, loaded into GIMP), the gallery and the tests
 * all make the same picture at any size: the scene is laid out in coordinates relative to the
 * width and height. Pixels are linear RGBA float, straight alpha, row by row.
 */
#ifndef SX_TOOLS_PHOTO_H
#define SX_TOOLS_PHOTO_H

#include <math.h>

static inline float
sx_photo_mix (float a, float b, float t)
{
  return a + (b - a) * t;
}

static inline float
sx_photo_clamp01 (float v)
{
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

/* A repeatable grain in -0.5..0.5 from the pixel position alone. */
static inline float
sx_photo_grain (int x, int y)
{
  unsigned int h = (unsigned int) x * 374761393u + (unsigned int) y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (float) (h & 0xffffu) / 65535.0f - 0.5f;
}

static inline void
sx_photo (float *rgba, int width, int height)
{
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++)
      {
        float *p = rgba + ((size_t) y * width + x) * 4;
        const float u = (x + 0.5f) / width, v = (y + 0.5f) / height;
        float r, g, b;

        /* Sky: deep blue at the top to a pale haze at the horizon. */
        const float horizon = 0.62f;
        r = sx_photo_mix (0.05f, 0.62f, v / horizon);
        g = sx_photo_mix (0.16f, 0.70f, v / horizon);
        b = sx_photo_mix (0.55f, 0.85f, v / horizon);

        /* Sun with a soft halo. */
        {
          const float dx = (u - 0.78f) * width, dy = (v - 0.22f) * height;
          const float d = sqrtf (dx * dx + dy * dy) / height;
          const float core = sx_photo_clamp01 ((0.09f - d) / 0.015f);
          const float halo = expf (-d * d / 0.02f) * 0.35f;
          r = sx_photo_mix (r, 1.0f, sx_photo_clamp01 (core + halo));
          g = sx_photo_mix (g, 0.86f, sx_photo_clamp01 (core + halo));
          b = sx_photo_mix (b, 0.45f, sx_photo_clamp01 (core + halo * 0.6f));
        }

        /* Mountains: a jagged ridge, darker and greener towards its foot. */
        {
          const float ridge = 0.38f + 0.10f * sinf (u * 9.0f) + 0.05f * sinf (u * 23.0f + 1.0f)
                              + 0.02f * sinf (u * 61.0f);
          if (v > ridge && v < horizon)
            {
              const float t = (v - ridge) / (horizon - ridge);
              r = sx_photo_mix (0.30f, 0.08f, t);
              g = sx_photo_mix (0.28f, 0.22f, t);
              b = sx_photo_mix (0.36f, 0.10f, t);
            }
        }

        /* Water below the horizon: the sky's colours, darker and with ripples. */
        if (v >= horizon)
          {
            const float t = (v - horizon) / (1.0f - horizon);
            const float ripple = 0.04f * sinf (v * height * 1.3f + sinf (u * 14.0f) * 2.0f);
            r = sx_photo_mix (0.30f, 0.04f, t) + ripple;
            g = sx_photo_mix (0.42f, 0.12f, t) + ripple;
            b = sx_photo_mix (0.55f, 0.25f, t) + ripple;
          }

        /* A red house with a dark roof and a lit window, standing on the shore. */
        {
          const float left = 0.14f, right = 0.34f, top = 0.48f, bottom = 0.66f, roof = 0.38f;
          if (u >= left && u < right && v >= top && v < bottom)
            {
              r = 0.62f; g = 0.10f; b = 0.06f;
              if (u >= 0.20f && u < 0.26f && v >= 0.53f && v < 0.60f)
                { r = 1.0f; g = 0.80f; b = 0.30f; }
            }
          {
            const float mid = (left + right) * 0.5f, half = (right - left) * 0.5f + 0.02f;
            const float slope = (top - roof) / half;
            if (v >= roof && v < top && fabsf (u - mid) * slope < v - roof + 1e-6f)
              { r = 0.10f; g = 0.08f; b = 0.09f; }
          }
        }

        /* Grain. */
        {
          const float n = sx_photo_grain (x, y) * 0.03f;
          p[0] = sx_photo_clamp01 (r + n);
          p[1] = sx_photo_clamp01 (g + n);
          p[2] = sx_photo_clamp01 (b + n);
          p[3] = 1.0f;
        }
      }
}

#endif
