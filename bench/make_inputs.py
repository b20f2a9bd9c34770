#!/usr/bin/python3
"""Writes the benchmark inputs into a folder (default bench/work/).

Every file is the same on every run: a fixed pseudo-random sequence drives the
drawings, and the kerned CJK font comes from scripts/make-kerned-cjk-font.

  paths-50k.svg    50,000 paths with fills, strokes, nested groups with
                   transforms and a few gradients, about 20 MB; every point
                   stays within the compressed record's range (-1024..1024)
  long-d.svg       one path whose d attribute is 4 MiB of small subpaths
  long-d-1m.svg    the same with 1 MiB, to show that reading time is linear
  wqy-zenhei-kern.ttf, gb2312-ascii.txt
                   face 0 of WenQuanYi Zen Hei with a kern table; ASCII and
                   the 6,763 Han characters of GB 2312
  wqy-zenhei-gpos.ttf
                   the same face with the same pairs as a GPOS kern feature
  latin-318.txt    318 Latin characters: ASCII from '!' and U+00A0..U+017F
  clipped-5k.svg   5,000 paths, each clipped by one of 25 clip paths (circles
                   and turned rectangles)
  unclipped-5k.svg the same paths without their clips
  text-10k.svg     a drawing with 10,000 characters of text, Latin words and
                   Chinese characters mixed, in 100 lines set in WenQuanYi
                   Zen Hei, over a few shapes
  text-10k-none.svg, text-10k-chars.txt
                   the same drawing without its text, and its distinct
                   characters (for one smith font export)

usage: make_inputs.py [FOLDER]
"""
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PATH_COUNT = 50_000
CLIPPED_COUNT = 5_000
CLIP_PATHS = 25
LONG_D_BYTES = 4 * 1024 * 1024


class Sequence:
    """A 32-bit linear congruential generator."""

    def __init__(self, seed):
        self.state = seed

    def below(self, n):
        self.state = (self.state * 1103515245 + 12345) & 0xFFFFFFFF
        return (self.state >> 8) % n

    def coord(self, limit=500):
        """A coordinate in [0, limit) with up to two decimals."""
        return f"{self.below(limit * 100) / 100:g}"

    def offset(self, limit):
        """A relative coordinate in (-limit, limit)."""
        return f"{(self.below(2 * limit * 100) - limit * 100) / 100:g}"


def colour(seq):
    return f"#{seq.below(0x1000000):06x}"


def path_data(seq):
    """One drawing's d: absolute and relative lines, curves and an arc."""
    parts = [f"M{seq.coord()},{seq.coord()}"]
    for _ in range(11 + seq.below(16)):
        kind = seq.below(7)
        if kind == 0:
            parts.append(f"L{seq.coord()},{seq.coord()}")
        elif kind == 1:
            parts.append(f"l{seq.offset(20)} {seq.offset(20)}")
        elif kind == 2:
            parts.append(f"C{seq.coord()},{seq.coord()} {seq.coord()},{seq.coord()} "
                         f"{seq.coord()},{seq.coord()}")
        elif kind == 3:
            parts.append(f"q{seq.offset(20)},{seq.offset(20)} {seq.offset(20)},{seq.offset(20)}")
        elif kind == 4:
            parts.append(f"H{seq.coord()}V{seq.coord()}")
        elif kind == 5:
            parts.append(f"s{seq.offset(20)},{seq.offset(20)} {seq.offset(20)},{seq.offset(20)}")
        else:
            parts.append(f"A{1 + seq.below(40)},{1 + seq.below(40)} {seq.below(90)} "
                         f"{seq.below(2)},{seq.below(2)} {seq.coord()},{seq.coord()}")
    if seq.below(3):
        parts.append("z")
    return "".join(parts)


def presentation(seq, gradients):
    """Fill and stroke, as attributes or as a style attribute."""
    fill = colour(seq)
    if gradients and seq.below(40) == 0:
        fill = f"url(#g{seq.below(gradients)})"
    elif seq.below(10) == 0:
        fill = "none"
    stroke = colour(seq) if seq.below(2) else "none"
    width = f"{0.5 + seq.below(40) / 10:g}"
    if seq.below(2):
        return (f' style="fill:{fill};stroke:{stroke};stroke-width:{width};'
                f'stroke-linejoin:round;fill-opacity:0.{seq.below(10)}"')
    return f' fill="{fill}" stroke="{stroke}" stroke-width="{width}"'


def element(seq, gradients):
    kind = seq.below(10)
    style = presentation(seq, gradients)
    if kind == 0:
        return (f'<rect x="{seq.coord()}" y="{seq.coord()}" width="{seq.coord(80)}" '
                f'height="{seq.coord(80)}" rx="{seq.below(8)}"{style}/>')
    if kind == 1:
        return f'<circle cx="{seq.coord()}" cy="{seq.coord()}" r="{seq.coord(40)}"{style}/>'
    if kind == 2:
        points = " ".join(f"{seq.coord()},{seq.coord()}" for _ in range(4 + seq.below(8)))
        return f'<polygon points="{points}"{style}/>'
    return f'<path d="{path_data(seq)}"{style}/>'


def gradient_defs(seq, count):
    lines = ["<defs>"]
    for i in range(count):
        stops = "".join(f'<stop offset="{k / 2:g}" stop-color="{colour(seq)}"/>' for k in range(3))
        if i % 2:
            lines.append(f'<radialGradient id="g{i}" cx="{seq.coord()}" cy="{seq.coord()}" '
                         f'r="{seq.coord(200)}" gradientUnits="userSpaceOnUse">{stops}'
                         "</radialGradient>")
        else:
            lines.append(f'<linearGradient id="g{i}" x1="0" y1="0" x2="1" y2="1">{stops}'
                         "</linearGradient>")
    lines.append("</defs>")
    return lines


def write_paths_svg(path):
    seq = Sequence(50_000)
    gradients = 8
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000" '
             'viewBox="0 0 1000 1000">']
    lines += gradient_defs(seq, gradients)
    written = 0
    while written < PATH_COUNT:
        # Groups of 1 to 50 drawings, every third one nested in a second group.
        count = min(1 + seq.below(50), PATH_COUNT - written)
        nested = seq.below(3) == 0
        lines.append(f'<g transform="translate({seq.coord(20)},{seq.coord(20)}) '
                     f'rotate({seq.below(60) - 30})" stroke-linecap="round">')
        if nested:
            lines.append(f'<g transform="scale(0.{5 + seq.below(5)})" opacity="0.8">')
        lines += [element(seq, gradients) for _ in range(count)]
        lines.append("</g></g>" if nested else "</g>")
        written += count
    lines.append("</svg>")
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def write_clipped_svg(path, clipped=True):
    seq = Sequence(5_000)
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">', "<defs>"]
    for i in range(CLIP_PATHS):
        if i % 2:
            shape = f'<circle cx="{seq.coord()}" cy="{seq.coord()}" r="{100 + seq.below(200)}"/>'
        else:
            shape = (f'<rect x="{seq.coord()}" y="{seq.coord()}" width="{seq.coord(400)}" '
                     f'height="{seq.coord(400)}" transform="rotate({seq.below(90)})"/>')
        lines.append(f'<clipPath id="c{i}">{shape}</clipPath>')
    lines.append("</defs>")
    for i in range(CLIPPED_COUNT):
        drawn = element(seq, 0)
        # The same sequence either way: only the attribute differs.
        clip = f' clip-path="url(#c{i % CLIP_PATHS})"' if clipped else ""
        lines.append(drawn[:-2] + clip + "/>")
    lines.append("</svg>")
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def write_long_d_svg(path, length=LONG_D_BYTES):
    seq = Sequence(4)
    parts = []
    size = 0
    while size < length:
        # A small closed subpath: a move, two to four lines, a close.
        piece = f"M{seq.coord()} {seq.coord()}" + "".join(
            f"l{seq.offset(9)} {seq.offset(9)}" for _ in range(2 + seq.below(3))) + "z"
        parts.append(piece)
        size += len(piece)
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000" height="1000">\n'
                  f'<path fill="#336699" stroke="#000" d="{"".join(parts)}"/>\n</svg>\n')


def write_latin(path):
    chars = [chr(c) for c in range(0x21, 0x7F)] + [chr(c) for c in range(0xA0, 0x180)]
    assert len(chars) == 318
    with open(path, "w", encoding="utf-8") as out:
        out.write("".join(chars))


TEXT_LINES = 100
TEXT_LINE_LENGTH = 100
LATIN_WORDS = ["drawing", "caption", "label", "speech", "bubble", "title", "Smith", "vector",
               "AVATAR", "Today", "office", "waffle"]


def text_line(seq):
    """One line of TEXT_LINE_LENGTH characters: Latin words and Han characters."""
    line = ""
    while len(line) < TEXT_LINE_LENGTH:
        if seq.below(2):
            line += LATIN_WORDS[seq.below(len(LATIN_WORDS))] + " "
        else:
            line += "".join(chr(0x4E00 + seq.below(3000)) for _ in range(1 + seq.below(6)))
    return line[:TEXT_LINE_LENGTH]


def text_drawing(with_text):
    """The text drawing's document; the same shapes with or without its lines."""
    seq = Sequence(23)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="1200" height="2000">']
    for i in range(20):
        parts.append(f'<rect x="{i * 60}" y="{i * 100}" width="300" height="80" rx="12" '
                     f'fill="#{seq.below(0x1000000):06x}" stroke="#000"/>')
    for i in range(TEXT_LINES):
        line = text_line(seq).replace("&", "&amp;").replace("<", "&lt;")
        if with_text:
            parts.append(f'<text x="10" y="{20 + i * 19}" font-family="WenQuanYi Zen Hei" '
                         f'font-size="16" fill="#{seq.below(0x1000000):06x}">{line}</text>')
    parts.append("</svg>\n")
    return "\n".join(parts)


def write_text_svg(path):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text_drawing(True))


def write_text_none_svg(path):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text_drawing(False))


def write_text_chars(path):
    lines = re.findall(r">([^<]*)</text>", text_drawing(True))
    chars = set("".join(lines).replace("&lt;", "<").replace("&amp;", "&"))
    with open(path, "w", encoding="utf-8") as out:
        out.write("".join(sorted(chars)))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "work")
    os.makedirs(folder, exist_ok=True)
    jobs = [
        ("paths-50k.svg", write_paths_svg),
        ("long-d.svg", write_long_d_svg),
        ("long-d-1m.svg", lambda path: write_long_d_svg(path, LONG_D_BYTES // 4)),
        ("latin-318.txt", write_latin),
        ("clipped-5k.svg", write_clipped_svg),
        ("unclipped-5k.svg", lambda path: write_clipped_svg(path, clipped=False)),
        ("text-10k.svg", write_text_svg),
        ("text-10k-none.svg", write_text_none_svg),
        ("text-10k-chars.txt", write_text_chars),
    ]
    for name, write in jobs:
        target = os.path.join(folder, name)
        if not os.path.exists(target):
            print(f"make_inputs: writing {target}", flush=True)
            write(target + ".part")
            os.replace(target + ".part", target)
    script = os.path.join(HERE, "..", "scripts", "make-kerned-cjk-font")
    font = os.path.join(folder, "wqy-zenhei-kern.ttf")
    if not os.path.exists(font):
        print(f"make_inputs: writing {font}", flush=True)
        subprocess.run([script, font, os.path.join(folder, "gb2312-ascii.txt")], check=True)
    font = os.path.join(folder, "wqy-zenhei-gpos.ttf")
    if not os.path.exists(font):
        print(f"make_inputs: writing {font}", flush=True)
        subprocess.run([script, "--gpos", font], check=True)


if __name__ == "__main__":
    main()
