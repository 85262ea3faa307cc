# Run by check-gimp.sh inside gimp-console-3.0 (python-fu-eval): every sx: operation as a
# script or a plug-in reaches it, through libgimp's Gimp.DrawableFilter. Each filter must show
# scripts every property GIMP can hand on (GIMP 3.0.4 drops every property from the first
# file-path property on; that is its limit, not ours), accept every choice by nick, and render
# at each choice and with each boolean flipped. One line per operation, then a summary.
# GIMP 3 refuses an effect with an aux pad as a filter ("cannot be applied non-destructively"):
# such stages (sx:glint) only serve inside other filters' graphs, where the probe renders them.
import os

import gi

gi.require_version("Gimp", "3.0")
from gi.repository import GObject, Gimp  # noqa: E402


def expected_properties():
    """operation -> (properties before the first file path, all properties, has an aux pad), from the probe."""
    table = {}
    with open(os.environ["SX_GIMP_OPERATIONS"]) as listing:
        for line in listing:
            name, shown, total, aux = line.split()
            table[name] = (int(shown), int(total), aux == "1")
    return table


def choice_nicks(pspec):
    """The nicks of an enum as GIMP shows it to scripts (a choice), else None."""
    if pspec.__gtype__.name != "GimpParamChoice":
        return None
    return list(Gimp.param_spec_choice_get_choice(pspec).list_nicks())


def apply(layer, operation, name=None, value=None):
    """Renders `operation` on a copy of the layer, with one property set; returns what was read back."""
    image = layer.get_image()
    copy = layer.copy()
    image.insert_layer(copy, None, 0)
    drawable_filter = Gimp.DrawableFilter.new(copy, operation, "check")
    config = drawable_filter.get_config()
    if name is not None:
        config.set_property(name, value)
    read_back = config.get_property(name) if name is not None else None
    copy.append_filter(drawable_filter)
    drawable_filter.update()
    copy.merge_filters()
    image.remove_layer(copy)
    return read_back


def main():
    expected = expected_properties()
    image = Gimp.Image.new(96, 64, Gimp.ImageBaseType.RGB)
    layer = Gimp.Layer.new(image, "text", 96, 64, Gimp.ImageType.RGBA_IMAGE, 100, Gimp.LayerMode.NORMAL)
    image.insert_layer(layer, None, 0)
    image.select_ellipse(Gimp.ChannelOps.REPLACE, 20, 8, 56, 48)
    layer.edit_fill(Gimp.FillType.FOREGROUND)
    Gimp.Selection.none(image)

    failures = 0
    for operation in sorted(expected):
        shown, total, aux = expected[operation]
        if aux:
            print("libgimp: %s has an aux pad: GIMP applies it only inside other filters, skipped" % operation)
            continue
        probe = Gimp.DrawableFilter.new(layer, operation, "probe")
        specs = [p for p in probe.get_config().list_properties() if p.owner_type.name.startswith("GimpDrawableFilterConfig")]
        problems = []
        if len(specs) != shown:
            problems.append("scripts see %d properties, expected %d" % (len(specs), shown))
        settings = 0
        apply(layer, operation)
        for pspec in specs:
            nicks = choice_nicks(pspec)
            if nicks is not None:
                for nick in nicks:
                    got = apply(layer, operation, pspec.name, nick)
                    if got != nick:
                        problems.append("%s=%s reads back as %s" % (pspec.name, nick, got))
                    settings += 1
            elif pspec.value_type == GObject.TYPE_BOOLEAN:
                apply(layer, operation, pspec.name, not pspec.get_default_value())
                settings += 1
        failures += bool(problems)
        print("libgimp: %s %d of %d properties shown, %d settings rendered%s"
              % (operation, len(specs), total, settings, "".join("; " + p for p in problems) or ", ok"),
              flush=True)
    image.delete()
    print("libgimp: %d operations, %d with problems" % (len(expected), failures), flush=True)


main()
