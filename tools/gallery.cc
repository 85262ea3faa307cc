// Renders the gallery: every entry of tools/gallery/*.txt applied to a sample text layer (or to
// the sample photo, where its file asks for it), one small PNG per entry and one contact sheet.
//
//   gallery <entries folder> <output folder> <module root>
//
// Entries: see gallery_entries.h; for example "Aureole, grainy | sx:aureole mode=grainy radius=12".
#include "gallery_entries.h"
#include "gegl_session.h"
#include "photo.h"
#include "frame/connect.h"

#include <gegl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Size of both samples and of each tile; the contact sheet's cell height is derived from it too.
constexpr int kWidth = 320, kHeight = 128;

// The sample: bold blue text on transparency, as a text layer holds it.
GeglBuffer* sample_text() {
  GeglRectangle rect{0, 0, kWidth, kHeight};
  GeglBuffer* buffer = gegl_buffer_new(&rect, babl_format("R'G'B'A float"));
  GeglNode* g = gegl_node_new();
  GeglColor* color = gegl_color_new("#3a6fd8");
  GeglNode* text = gegl_node_new_child(g, "operation", "gegl:text", "string", "Style", "font", "DejaVu Sans Bold",
                                       "size", 96.0, "color", color, nullptr);
  GeglNode* move = gegl_node_new_child(g, "operation", "gegl:translate", "x", 22.0, "y", 6.0, nullptr);
  GeglNode* sink = gegl_node_new_child(g, "operation", "gegl:write-buffer", "buffer", buffer, nullptr);
  gegl_node_link_many(text, move, sink, nullptr);
  // Processing the sink pulls the text through the translate and fills the buffer. The buffer
  // outlives this graph, and the caller has to unref it.
  gegl_node_process(sink);
  g_object_unref(color);
  g_object_unref(g);
  return buffer;
}

// The sample photo, for the image filters.
GeglBuffer* sample_photo() {
  GeglRectangle rect{0, 0, kWidth, kHeight};
  std::vector<float> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
  sx_photo(pixels.data(), kWidth, kHeight);
  GeglBuffer* buffer = gegl_buffer_new(&rect, babl_format("RGBA float"));
  // Copies the pixels into the buffer, so the vector can go away on return. The automatic row
  // stride means tightly packed rows, here 320 x 4 floats.
  gegl_buffer_set(buffer, &rect, 0, babl_format("RGBA float"), pixels.data(), GEGL_AUTO_ROWSTRIDE);
  return buffer;
}

// One entry on its sample, over a light backdrop, so shadows, glows and transparency all show.
void render_tile(GeglBuffer* sample, const sx::GalleryEntry& e, const std::string& out_file, GeglBuffer* sheet, int sx, int sy) {
  // One graph owns all the nodes below, so a single unref at the end frees them. The sample and
  // the sheet stay the caller's.
  GeglNode* g = gegl_node_new();
  GeglRectangle rect{0, 0, kWidth, kHeight};
  GeglColor* back_color = gegl_color_new("#eeeeea");
  GeglNode* back = gegl_node_new_child(g, "operation", "gegl:color", "value", back_color, nullptr);
  // gegl:color fills an unbounded plane, so it needs a crop before it can be saved as an image.
  GeglNode* crop = gegl_node_new_child(g, "operation", "gegl:crop", "width", 1.0 * kWidth, "height", 1.0 * kHeight,
                                       nullptr);
  GeglNode* source = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", sample, nullptr);
  GeglNode* filter = gegl_node_new_child(g, "operation", "gegl:gegl", "string", e.graph.c_str(), nullptr);
  // A glow or shadow can reach past the sample's edges. Clipping it to the tile keeps the PNG at
  // 320 x 128 and keeps the paint out of neighbouring cells on the sheet.
  GeglNode* clip = gegl_node_new_child(g, "operation", "gegl:crop", "width", 1.0 * kWidth, "height", 1.0 * kHeight,
                                       nullptr);
  GeglNode* over = gegl_node_new_child(g, "operation", "gegl:over", nullptr);
  GeglNode* save = gegl_node_new_child(g, "operation", "gegl:png-save", "path", out_file.c_str(), "bitdepth", 8,
                                       "compression", 9, nullptr);
  gegl_node_link_many(back, crop, over, save, nullptr);
  gegl_node_link_many(source, filter, clip, nullptr);
  // The backdrop is the main input of the over, so the filtered sample on aux lands on top of it.
  sx_connect(clip, "output", over, "aux");
  gegl_node_process(save);

  // Into the contact sheet, with the title underneath.
  GeglNode* shift = gegl_node_new_child(g, "operation", "gegl:translate", "x", 1.0 * sx, "y", 1.0 * sy, nullptr);
  // The sink writes just the area its input covers, which after the shift is this tile's place, so
  // tiles already on the sheet survive.
  GeglNode* write = gegl_node_new_child(g, "operation", "gegl:write-buffer", "buffer", sheet, nullptr);
  gegl_node_link_many(over, shift, write, nullptr);
  gegl_node_process(write);
  GeglColor* ink = gegl_color_new("#202020");
  GeglNode* label = gegl_node_new_child(g, "operation", "gegl:text", "string", e.title.c_str(), "font", "DejaVu Sans",
                                        "size", 13.0, "color", ink, nullptr);
  // Insets the title a little from the tile's corner: for a tile at 320, 152 the text is moved to
  // 324, 283.
  GeglNode* place = gegl_node_new_child(g, "operation", "gegl:translate", "x", sx + 4.0, "y", sy + kHeight + 3.0,
                                        nullptr);
  GeglNode* sheet_src = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", sheet, nullptr);
  GeglNode* stamp = gegl_node_new_child(g, "operation", "gegl:over", nullptr);
  GeglNode* write2 = gegl_node_new_child(g, "operation", "gegl:write-buffer", "buffer", sheet, nullptr);
  gegl_node_link_many(label, place, nullptr);
  gegl_node_link_many(sheet_src, stamp, write2, nullptr);
  sx_connect(place, "output", stamp, "aux");
  // The title gets 22 of the 24 rows below the tile, at the tile's full width; a longer title is
  // cut off at the edge.
  GeglRectangle label_box{sx, sy + kHeight, kWidth, 22};
  // The stamp graph reads the sheet while it renders, so the result goes to a separate strip first
  // and is copied back once complete. The strip has the extent of label_box in sheet coordinates,
  // so one rectangle serves both steps.
  GeglBuffer* strip = gegl_buffer_new(&label_box, babl_format("R'G'B'A float"));
  gegl_node_blit_buffer(stamp, strip, &label_box, 0, GEGL_ABYSS_NONE);
  gegl_buffer_copy(strip, &label_box, GEGL_ABYSS_NONE, sheet, &label_box);
  g_object_unref(strip);
  g_object_unref(ink);
  g_object_unref(back_color);
  g_object_unref(g);
  (void)rect;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <entries folder> <output folder> <module root>\n", argv[0]);
    return 2;
  }
  // GEGL has to be running before the first buffer, colour or node below is made.
  sx::start_gegl(sx::module_folders(argv[3], {"filters", "companions", "host"}), SX_GEGL_PLUGINS);

  const std::vector<sx::GalleryEntry> entries = sx::read_gallery(argv[1]);
  g_mkdir_with_parents(argv[2], 0755);
  const int columns = 4, cell_h = kHeight + 24;
  // Rounds up to whole rows: 9 entries give (9 + 3) / 4 = 3. With no entries the division gives 0,
  // and the minimum of 1 keeps the sheet from having an empty extent.
  const int rows = std::max<int>(1, (static_cast<int>(entries.size()) + columns - 1) / columns);
  GeglRectangle sheet_rect{0, 0, columns * kWidth, rows * cell_h};
  GeglBuffer* sheet = gegl_buffer_new(&sheet_rect, babl_format("R'G'B'A float"));
  GeglColor* white = gegl_color_new("#ffffff");
  // White stays visible behind the titles and in the unused cells of the last row.
  gegl_buffer_set_color(sheet, &sheet_rect, white);
  g_object_unref(white);

  // Both samples are made once and shared; the tiles only read them.
  GeglBuffer* text = sample_text();
  GeglBuffer* photo = sample_photo();
  for (size_t i = 0; i < entries.size(); ++i) {
    const sx::GalleryEntry& e = entries[i];
    std::printf("%-24s %s\n", e.name.c_str(), e.graph.c_str());
    // Any input other than "photo" gets the text sample. Entry 5 falls in column 1, row 1, so its
    // tile starts at 320, 152. The entry's name becomes the file name, so names must differ or a
    // later tile replaces an earlier one.
    render_tile(e.input == "photo" ? photo : text, e, std::string(argv[2]) + "/" + e.name + ".png", sheet, static_cast<int>(i % columns) * kWidth,
                static_cast<int>(i / columns) * cell_h);
  }
  GeglNode* g = gegl_node_new();
  GeglNode* src = gegl_node_new_child(g, "operation", "gegl:buffer-source", "buffer", sheet, nullptr);
  const std::string sheet_file = std::string(argv[2]) + "/contact-sheet.png";
  GeglNode* save = gegl_node_new_child(g, "operation", "gegl:png-save", "path", sheet_file.c_str(), "bitdepth", 8,
                                       "compression", 9, nullptr);
  gegl_node_link(src, save);
  gegl_node_process(save);
  // The graph goes first because its source node holds a reference to the sheet; the buffers
  // follow, all before gegl_exit shuts the library down.
  g_object_unref(g);
  g_object_unref(text);
  g_object_unref(photo);
  g_object_unref(sheet);
  gegl_exit();
  std::printf("%zu entries, contact sheet %s\n", entries.size(), sheet_file.c_str());
  return 0;
}
