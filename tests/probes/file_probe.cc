// A probe for image-file properties: the path is handed on to a gegl:layer laid over the input,
// with a crop after it whose aux depends on that layer, as the layer-style filters wire theirs.
#include "frame/frame.h"

namespace {

struct Props {
  gchar* path;
};

void attach(sx::Context<Props>& g) {
  auto picture = g.node("picture", "gegl:layer");
  auto atop = g.node("atop", "gegl:src-atop");
  auto clip = g.node("clip", "gegl:crop");
  g.chain({g.input(), picture});
  g.aux(atop, picture);
  g.chain({g.input(), atop, clip, g.output()});
  g.aux(clip, atop);
  g.redirect("path", picture, "src");
}

const sx::Operation<Props> operation{
    .keys = {.name = "sx:file-probe", .title = N_("File probe"), .categories = "hidden"},
    .properties = {sx::file_path(&Props::path, "path", N_("Image file"))},
    .attach = attach,
};

}  // namespace

SX_MODULE(operation)
