#!/usr/bin/env python3
"""Takes one Stylebook collection out of the design document, byte for byte, so that a test can
compare the collection's code with the document's text instead of a retyped copy.

    tools/design/stylebook-collection.py DOCUMENT relief > tests/fixtures/design/stylebook-relief.jsonl
    tools/design/stylebook-collection.py DOCUMENT relief --cxx     # the tables as the code holds them

The collection is relief, assorted or treats. The output is JSON lines: first the collection as
a whole (operation keys; list type name, label and default; the labels and descriptions of the
properties the three collections share), then one line per list value 0 to 25 with its nick,
label and graph string. With --cxx it prints the list and the graph strings as C++ tables, as
the collections' sources hold them, but for one nick: the document names values 23 and 24 of the
unsorted and food lists both "crazy24", and the code gives 24 a nick of its own (crazy24b),
since GIMP 3 crashes on a list that repeats a nick.

Built on quoted-texts.py: the same sections, and texts taken between double quotes as they stand.
"""
import json
import os
import re
import runpy
import sys

section = runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "quoted-texts.py"))["section"]

TITLES = {
    "relief": "Stylebook relief presets",
    "assorted": "Stylebook assorted presets",
    "treats": "Stylebook treats presets",
}
MECHANISM = "Stylebook preset mechanism"
QUOTED = r'"([^"|]*)"'


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def one_quoted(cell):
    texts = re.findall(QUOTED, cell)
    if len(texts) != 1:
        sys.exit("expected one quoted text in %r" % cell)
    return texts[0]


def shared(document, operation):
    """The properties' labels and descriptions, and this collection's list type, label and default."""
    text = section(document, MECHANISM)
    labels, blurbs, collection = {}, {}, None
    for line in text.split("\n"):
        row = cells(line) if line.startswith("| `") else None
        if row and len(row) == 7 and row[0] != "`crazybevel`":
            labels[row[0].strip("`")] = one_quoted(row[5])
        if row and len(row) == 4 and row[0].startswith("`%s`" % operation):
            collection = {"type": row[1].strip("`"), "label": one_quoted(row[2]), "default": int(row[3])}
        bullet = re.match(r"^- `(\w+)`: " + QUOTED + r"$", line)
        if bullet:
            blurbs[bullet.group(1)] = bullet.group(2)
    if collection is None:
        sys.exit("no list row for %s" % operation)
    return labels, blurbs, collection


def collection(document, which):
    text = section(document, TITLES[which])
    keys, entries, graphs = {}, {}, {}
    for line in text.split("\n"):
        row = cells(line) if line.startswith("|") else []
        if len(row) == 2 and row[0].startswith("`") and row[0] != "`reference-hash`":
            value = row[1]
            keys[row[0].strip("`")] = value.strip("`") if value.startswith("`") else one_quoted(value)
        if len(row) == 3 and re.match(r"^\d+$", row[0]):
            entries[int(row[0])] = (row[1].strip("`"), one_quoted(row[2]))
        span = len(row) == 3 and re.match(r"^(\d+) to (\d+)$", row[0])
        if span:
            # "7 to 22 | `crazy8` to `crazy23` (value + 1) | ...": one row for a run of values.
            first, last = int(span.group(1)), int(span.group(2))
            nick = re.match(r"^`([a-z]+)(\d+)` to `[a-z]+(\d+)` \(value \+ (\d+)\)$", row[1])
            if not nick or int(nick.group(2)) != first + int(nick.group(4)):
                sys.exit("cannot read the row %r" % line)
            for v in range(first, last + 1):
                entries[v] = ("%s%d" % (nick.group(1), v + int(nick.group(4))), one_quoted(row[2]))
        graph = re.match(r"^- (\d+): " + QUOTED + r"$", line)
        if graph:
            graphs[int(graph.group(1))] = graph.group(2)
    if sorted(entries) != list(range(26)) or sorted(graphs) != list(range(26)):
        sys.exit("%s: expected list values and graph strings 0 to 25" % which)
    return keys, [(v, *entries[v], graphs[v]) for v in range(26)]


def cxx_literal(text, indent, width=104):
    """A C++ string literal of `text`, split after blanks into pieces of about `width` bytes."""
    pieces, start = [], 0
    while len(text) - start > width:
        cut = text.rfind(" ", start, start + width)
        if cut <= start:
            cut = text.find(" ", start + width)
            if cut < 0:
                break
        while cut + 1 < len(text) and text[cut + 1] == " ":
            cut += 1
        pieces.append(text[start:cut + 1])
        start = cut + 1
    pieces.append(text[start:])
    return ("\n" + " " * indent).join(json.dumps(p, ensure_ascii=False) for p in pieces)


def main():
    args = [a for a in sys.argv[1:] if a != "--cxx"]
    if len(args) != 2 or args[1] not in TITLES:
        sys.exit(__doc__)
    document, which = args
    keys, rows = collection(document, which)
    labels, blurbs, lst = shared(document, keys["name"])
    if "--cxx" in sys.argv:
        print("const sx::EnumType list_type{\"%s\"," % lst["type"])
        print("                            {")
        for v, nick, label, _ in rows:
            print("                                {%d, \"%s\", N_(%s)}," % (v, nick, json.dumps(label)))
        print("                            }};")
        print()
        print("const Presets presets{")
        for v, _, label, graph in rows:
            print("    // %d: %s" % (v, label))
            print("    %s," % cxx_literal(graph, 4))
        print("};")
        return
    print(json.dumps({"keys": keys, "list": lst, "labels": labels, "blurbs": blurbs}, ensure_ascii=False))
    for v, nick, label, graph in rows:
        print(json.dumps({"value": v, "nick": nick, "label": label, "graph": graph}, ensure_ascii=False))


if __name__ == "__main__":
    main()
