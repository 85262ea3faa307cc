#!/usr/bin/env python3
"""Lists every double-quoted text of one section of the design document, in order, as JSON
lines, so that tests can compare the labels, descriptions and graph strings in the code with
the document's own text instead of a retyped copy.

    tools/design/quoted-texts.py DOCUMENT "Magmacrag" > tests/fixtures/design/magmacrag.jsonl

A section starts at the level-one heading whose title (after the colon) is the given title and
runs to the next level-one heading. Texts are taken byte for byte, blanks and line ends
included; a text never spans a table cell boundary ("|").
"""
import json
import re
import sys


def section(document, title):
    lines = open(document, encoding="utf-8").read().split("\n")
    out, inside = [], False
    for line in lines:
        heading = re.match(r"^# [^:]*: (.*)$", line) or re.match(r"^# (.*)$", line)
        if heading:
            inside = heading.group(1).strip() == title
            continue
        if inside:
            out.append(line)
    if not out:
        sys.exit("no section titled %r" % title)
    return "\n".join(out)


def quoted(text):
    return [m.group(1) for m in re.finditer(r'"([^"|]*)"', text)]


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    for t in quoted(section(sys.argv[1], sys.argv[2])):
        print(json.dumps(t, ensure_ascii=False))
