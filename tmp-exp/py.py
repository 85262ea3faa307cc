import gi
gi.require_version('Gimp', '3.0')
from gi.repository import Gimp, GObject
img = Gimp.Image.new(96, 64, Gimp.ImageBaseType.RGB)
layer = Gimp.Layer.new(img, "t", 96, 64, Gimp.ImageType.RGBA_IMAGE, 100, Gimp.LayerMode.NORMAL)
img.insert_layer(layer, None, 0)
for op in ["sx:aureole", "sx:stylestack2", "gegl:dropshadow"]:
    f = Gimp.DrawableFilter.new(layer, op, "check")
    cfg = f.get_config()
    props = cfg.list_properties()
    print("py:", op, len(props), [ (p.name, p.value_type.name) for p in props][:6])
    for p in props:
        if isinstance(p, GObject.ParamSpecEnum):
            print("py: enum", p.name)
    layer.append_filter(f)
    f.update()
    layer.merge_filters()
print("py: done")
