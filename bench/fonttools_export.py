#!/usr/bin/python3
"""A peer of `smith font` written with fontTools: the same job done the plain
way in Python. For each character of a list: its outline as drawPath commands
and coordinates in pixels (cubics split in two quadratics by fontTools' pen
decomposition, y down), its advance, and, with --kerning, its kerning against
every character of the list looked up pair by pair in the kern table; the
result is written as a JavaScript object in UTF-16LE with a byte-order mark.
It reads unhinted outlines, so its numbers are not the converter's: it is a
measure of cost, not a reference output.

usage: fonttools_export.py FONT CHARS.txt OUTPUT [--size POINTS] [--kerning]
"""
import argparse

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTFont


class DrawPathPen(BasePen):
    """Collects drawPath commands (1 move, 2 line, 3 quadratic) in pixels."""

    def __init__(self, glyph_set, scale):
        super().__init__(glyph_set)
        self.scale = scale
        self.commands = []
        self.coords = []

    def _point(self, pt):
        self.coords += (pt[0] * self.scale, -pt[1] * self.scale)

    def _moveTo(self, pt):
        self.commands.append(1)
        self._point(pt)

    def _lineTo(self, pt):
        self.commands.append(2)
        self._point(pt)

    def _qCurveToOne(self, pt1, pt2):
        self.commands.append(3)
        self._point(pt1)
        self._point(pt2)

    def _curveToOne(self, pt1, pt2, pt3):
        # Two quadratics through the cubic's midpoint: enough for a cost measure.
        start = self._getCurrentPoint()
        mid = tuple((start[i] + 3 * pt1[i] + 3 * pt2[i] + pt3[i]) / 8 for i in range(2))
        self._qCurveToOne(pt1, mid)
        self._qCurveToOne(pt2, pt3)


def kern_pairs(font):
    if "kern" not in font:
        return {}
    pairs = {}
    for table in font["kern"].kernTables:
        if getattr(table, "format", None) == 0:
            pairs.update(table.kernTable)
    return pairs


def number(v):
    return f"{v:g}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("font")
    parser.add_argument("chars")
    parser.add_argument("output")
    parser.add_argument("--size", type=int, default=14)
    parser.add_argument("--kerning", action="store_true")
    args = parser.parse_args()

    font = TTFont(args.font, fontNumber=0, lazy=True)
    scale = args.size * 96 / 72 / font["head"].unitsPerEm
    cmap = font.getBestCmap()
    glyph_set = font.getGlyphSet()
    hmtx = font["hmtx"]
    pairs = kern_pairs(font) if args.kerning else {}
    with open(args.chars, encoding="utf-8") as f:
        chars = list(dict.fromkeys(f.read().replace("\r", "").replace("\n", "")))
    names = [cmap.get(ord(c)) for c in chars]

    out = ["var fontData =\n{\n", f"\tsize: {args.size},\n"]
    missing = []
    for c, name in zip(chars, names):
        if name is None:
            missing.append(c)
            continue
        pen = DrawPathPen(glyph_set, scale)
        glyph_set[name].draw(pen)
        out.append(f"\t{ord(c)}:\n\t{{\n\t\tadvanceHori: {number(hmtx[name][0] * scale)},\n")
        out.append("\t\tcommands: $.toIntVector([" + ",".join(map(str, pen.commands)) + "]),\n")
        out.append("\t\tpaths: $.toNumberVector([" + ",".join(map(number, pen.coords)) + "]),\n")
        kernings = []
        if args.kerning:
            for left, left_name in zip(chars, names):
                value = pairs.get((left_name, name)) if left_name else None
                if value:
                    kernings.append(f"{ord(left)}: {{x: {number(value * scale)}}}")
        out.append("\t\tkernings: {" + ", ".join(kernings) + "}\n\t},\n")
    out.append("};\n")
    if missing:
        out.append("// " + "".join(missing) + "\n")
    with open(args.output, "wb") as f:
        f.write("".join(out).encode("utf-16"))


if __name__ == "__main__":
    main()
