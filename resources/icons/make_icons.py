#!/usr/bin/env python3
"""Writes Kwimp's button and application icons as plain SVG 1.1 files.

Every icon is drawn here from one palette and one set of stroke rules, so the set stays
consistent; the .svg files beside this script are its output and are what the program loads.
Run it from anywhere: python3 resources/icons/make_icons.py

Grid: 24 x 24 units, one unit is one pixel at 100 %. Strokes are 2 units wide with round caps
and joins; horizontal and vertical strokes lie on whole coordinates so that they cover whole
pixels. Drawing stays inside 2..22 so that the 1-unit halo fits in the view box.

Halo: each layer is first drawn in a light colour, 2 units wider, under itself. On a light
window background the halo disappears; on a dark one it outlines the dark strokes. A layer
drawn over an earlier one (a badge on a page) also cuts a clean gap into it.
"""

import math
import os
import sys

DARK = "#3d4349"     # neutral lines and outlines
ACCENT = "#1f78d1"   # the one accent colour
RED = "#d52f2a"      # delete, exit and stop only
PAPER = "#ffffff"    # fill of pages, boards, key faces
HALO = "#f4f6f8"     # light outline under every layer

STROKE = 2
HALO_EXTRA = 2

# style name -> (stroke colour or None, fill colour or None)
STYLES = {
    "line": (DARK, None),
    "page": (DARK, PAPER),
    "dark_fill": (DARK, DARK),
    "dot": (None, DARK),
    "accent": (ACCENT, None),
    "accent_page": (ACCENT, PAPER),
    "accent_fill": (ACCENT, ACCENT),
    "accent_solid": (None, ACCENT),
    "red": (RED, None),
    "red_fill": (RED, RED),
    "paper_fill": (None, PAPER),
    "paper_line": (PAPER, None),
}


def fmt(v):
    """Shortest exact text for a coordinate."""
    if isinstance(v, float):
        v = round(v, 2)
        if v == int(v):
            v = int(v)
    return str(v)


def line(x1, y1, x2, y2):
    return ("line", {"x1": x1, "y1": y1, "x2": x2, "y2": y2})


def polyline(*pts):
    return ("polyline", {"points": " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)})


def polygon(*pts):
    return ("polygon", {"points": " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)})


def rect(x, y, w, h, r=0):
    attrs = {"x": x, "y": y, "width": w, "height": h}
    if r:
        attrs.update(rx=r, ry=r)
    return ("rect", attrs)


def circle(cx, cy, r):
    return ("circle", {"cx": cx, "cy": cy, "r": r})


def path(d):
    return ("path", {"d": d})


def element(shape, stroke, fill, width):
    tag, attrs = shape
    text = " ".join(f'{k.replace("_", "-")}="{fmt(v)}"' for k, v in attrs.items())
    paint = f'fill="{fill or "none"}"'
    if stroke:
        paint += f' stroke="{stroke}" stroke-width="{fmt(width)}"'
    else:
        paint += ' stroke="none"'
    return f"<{tag} {text} {paint}/>"


def layer_svg(layer):
    """Halo pass, then the drawing itself."""
    halo, body = [], []
    for style, shape in layer:
        stroke, fill = STYLES[style]
        if style.startswith("paper"):
            # White details on a coloured shape need no halo of their own.
            body.append(element(shape, stroke, fill, STROKE))
            continue
        halo_width = (STROKE if stroke else 0) + HALO_EXTRA
        halo.append(element(shape, HALO, HALO if fill else None, halo_width))
        body.append(element(shape, stroke, fill, STROKE))
    return halo + body


def svg(title, layers):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
        'width="24" height="24" viewBox="0 0 24 24">',
        f"  <title>{title}</title>",
        '  <g stroke-linecap="round" stroke-linejoin="round">',
    ]
    for layer in layers:
        lines += ["    " + e for e in layer_svg(layer)]
    lines += ["  </g>", "</svg>", ""]
    return "\n".join(lines)


# ---- shared parts -------------------------------------------------------------------------

def page():
    """A macro: a page with a folded corner and two text lines, room for a badge bottom right."""
    return [
        ("page", path("M5 3H13L18 8V20A1 1 0 0 1 17 21H5A1 1 0 0 1 4 20V4A1 1 0 0 1 5 3Z")),
        ("line", polyline((13, 3), (13, 8), (18, 8))),
        ("line", line(7, 12, 14, 12)),
        ("line", line(7, 16, 10, 16)),
    ]


def play(x1, y1, x2, y2):
    """The send mark: a rounded triangle pointing right, filled with the accent."""
    return ("accent_fill", polygon((x1, y1), (x2, (y1 + y2) / 2), (x1, y2)))


def list_rows(keep):
    """Macro rows: a bullet and a line per row; rows not in keep are left out."""
    rows = []
    for i, y in enumerate((4, 9, 14, 19)):
        if i in keep:
            rows.append(("dot", rect(3, y - 1, 3, 2)))
            rows.append(("line", line(9, y, keep[i], y)))
    return rows


def speaker():
    return [("page", path("M4 9H7L12 5V19L7 15H4Z"))]


def gear(cx, cy, outer, inner, teeth):
    """Gear outline: flat-topped teeth alternating with the root circle."""
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step - math.pi / 2
        for da, r in ((-0.30, inner), (-0.16, outer), (0.16, outer), (0.30, inner)):
            pts.append((cx + r * math.cos(a + da * step * 1.6), cy + r * math.sin(a + da * step * 1.6)))
    return polygon(*pts)


def tag(dx, dy):
    """A label tag, 14 units across, point to the lower right, hole near the square end."""
    return path(f"M{3 + dx} {4 + dy}A1 1 0 0 1 {4 + dx} {3 + dy}H{10 + dx}"
                f"L{17 + dx} {10 + dy}L{10 + dx} {17 + dy}L{3 + dx} {10 + dy}Z")


# ---- the icons ----------------------------------------------------------------------------

ICONS = {
    # Send the selected macro: play into the editor's text caret.
    "MARK2": ("Send the selected macro", [
        [play(4, 5, 14, 19)],
        [("line", line(19, 4, 19, 20)),
         ("line", line(17, 4, 21, 4)),
         ("line", line(17, 20, 21, 20))],
    ]),
    # Send the clipboard: a clipboard with the same play mark.
    "FIND": ("Send the clipboard", [
        [("page", rect(4, 5, 12, 16, 2)),
         ("page", rect(7, 3, 6, 4, 1)),
         ("line", line(7, 11, 12, 11)),
         ("line", line(7, 15, 10, 15))],
        [play(13, 10, 21, 20)],
    ]),
    "INSERT": ("Insert a macro", [
        page(),
        [("accent", line(17, 13, 17, 21)), ("accent", line(13, 17, 21, 17))],
    ]),
    "EDIT": ("Change the macro", [
        page(),
        [("accent_page", polygon((11, 21), (12, 17), (19, 10), (22, 13), (15, 20))),
         ("accent", line(17, 12, 20, 15))],
    ]),
    "DELETE": ("Delete the macro", [
        page(),
        [("red", line(14, 14, 20, 20)), ("red", line(20, 14, 14, 20))],
    ]),
    # Shown while the qualifying list is on: switches to the full list.
    "FULLMAC": ("Full list of macros", [
        list_rows({0: 21, 1: 21, 2: 21, 3: 21}),
    ]),
    # Shown while the full list is on: switches to qualifying macros only.
    "QUALMAC": ("Qualifying macros only", [
        list_rows({0: 21, 1: 10, 2: 10, 3: 10}),
        [("accent_fill", path("M13 9H21L18 13V19L16 20V13Z"))],
    ]),
    "EXPAND": ("Expand all", [
        [("line", line(4, 12, 20, 12))],
        [("accent", line(12, 3, 12, 9)), ("accent", polyline((8, 7), (12, 3), (16, 7))),
         ("accent", line(12, 15, 12, 21)), ("accent", polyline((8, 17), (12, 21), (16, 17)))],
    ]),
    "CONTRACT": ("Contract all", [
        [("line", line(4, 12, 20, 12))],
        [("accent", line(12, 3, 12, 9)), ("accent", polyline((8, 5), (12, 9), (16, 5))),
         ("accent", line(12, 15, 12, 21)), ("accent", polyline((8, 19), (12, 15), (16, 19)))],
    ]),
    # Kinds of documents the macros are linked to: labels.
    "KIND": ("Maintain kinds", [
        [("accent_page", tag(4, 0))],
        [("accent_fill", tag(0, 4)), ("paper_fill", circle(7, 11, 1.5))],
    ]),
    "MUTE": ("Play quietly", [
        speaker(),
        [("accent", line(15, 9, 21, 15)), ("accent", line(21, 9, 15, 15))],
    ]),
    # Not named by the window; the sound-on face of the quiet toggle, for a front end that
    # swaps the icon with the state as the list toggles do.
    "SOUND": ("Play with sound", [
        speaker(),
        [("accent", path("M15 9A4 4 0 0 1 15 15")), ("accent", path("M18 6A8.5 8.5 0 0 1 18 18"))],
    ]),
    # The blue button: options and about.
    "BLUEB": ("Options and about", [
        [("accent_solid", gear(12, 12, 10, 7, 6)), ("paper_fill", circle(12, 12, 3))],
    ]),
    "EXIT": ("Exit", [
        [("line", path("M10 3H5A2 2 0 0 0 3 5V19A2 2 0 0 0 5 21H10"))],
        [("red", line(9, 12, 20, 12)), ("red", polyline((16, 8), (20, 12), (16, 16)))],
    ]),
    "EXIT2": ("Stop the macro", [
        [("red_fill", rect(5, 5, 14, 14, 2))],
    ]),
    # The application: a key cap flying in to be typed, a text caret on its face.
    "KWIMP": ("Kwimp", [
        [("accent", line(2, 9, 5, 9)), ("accent", line(3, 13, 5, 13)), ("accent", line(2, 17, 5, 17))],
        [("dark_fill", rect(8, 4, 13, 16, 3)),
         ("page", rect(10, 5, 9, 10, 2))],
        [("accent", line(12, 8, 12, 12))],
    ]),
}


def qrc(names):
    """Resource list so that code can load ":/icons/NAME.svg"."""
    files = "".join(f"    <file>{n}.svg</file>\n" for n in names)
    return ('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/icons">\n'
            + files + "  </qresource>\n</RCC>\n")


def outputs():
    """File name -> text of everything this script writes."""
    files = {name + ".svg": svg(title, layers) for name, (title, layers) in ICONS.items()}
    files["icons.qrc"] = qrc(sorted(ICONS))
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = outputs()
    if sys.argv[1:] == ["--check"]:
        # Hand edits to the .svg files would be lost at the next run; report them instead.
        on_disk = {f for f in os.listdir(here) if f.endswith((".svg", ".qrc"))}
        stale = sorted(on_disk - files.keys())
        changed = []
        for name, text in files.items():
            target = os.path.join(here, name)
            if not os.path.exists(target):
                changed.append(name)
                continue
            with open(target, encoding="utf-8") as f:
                if f.read() != text:
                    changed.append(name)
        for name in changed:
            print(f"out of date: {name}")
        for name in stale:
            print(f"not made by this script: {name}")
        return 1 if changed or stale else 0
    for name, text in files.items():
        with open(os.path.join(here, name), "w", encoding="utf-8") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
