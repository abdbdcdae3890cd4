#!/usr/bin/env python3
"""Writes assets/art/sketchbook.svg: the marks a page is dressed with, all in one atlas so that a
page's margin, lettering, doodles, exit and no-portal hatching draw in few batches.

    draw_sketchbook.py [OUT.svg]

Letters are Comic Neue set by rsvg-convert when the atlas is baked; each glyph's frame is as
wide as the glyph's advance, read here from the font's own metrics, so a row of frames set side by
side spaces like the font. Frame "letter_41" is "A" (the code point in hex); the pivot of a letter
sits on its baseline at its left edge. Change a drawing here, run this, and commit the SVG.
"""

import math
import os
import struct
import sys

FONT = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Regular.otf"
GRAPHITE = "#3b3b3f"
WIDTH = 1152
LETTER_SIZE = 48  # px; a letter row is 64 px (one unit) high, baseline 48 px down
LETTER_ROW = 64


def font_advances(path):
    """Advance widths, as fractions of the em, of every code point 32..126, from the OpenType
    tables cmap (format 4) and hmtx."""
    data = open(path, "rb").read()
    tables = {}
    for i in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode()] = offset
    units = struct.unpack(">H", data[tables["head"] + 18:tables["head"] + 20])[0]
    metrics_count = struct.unpack(">H", data[tables["hhea"] + 34:tables["hhea"] + 36])[0]
    hmtx = tables["hmtx"]
    advances = [struct.unpack(">H", data[hmtx + 4 * i:hmtx + 4 * i + 2])[0] for i in range(metrics_count)]
    cmap = tables["cmap"]
    sub = None
    for i in range(struct.unpack(">H", data[cmap + 2:cmap + 4])[0]):
        platform, encoding, offset = struct.unpack(">HHI", data[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        if platform == 3 and encoding == 1:
            sub = cmap + offset
    segments = struct.unpack(">H", data[sub + 6:sub + 8])[0] // 2
    def table(at):
        return struct.unpack(">%dH" % segments, data[at:at + 2 * segments])
    ends = table(sub + 14)
    starts = table(sub + 16 + 2 * segments)
    deltas = struct.unpack(">%dh" % segments, data[sub + 16 + 4 * segments:sub + 16 + 6 * segments])
    range_at = sub + 16 + 6 * segments
    ranges = table(range_at)

    def glyph(c):
        for k in range(segments):
            if starts[k] <= c <= ends[k]:
                if ranges[k] == 0:
                    return (c + deltas[k]) & 0xFFFF
                at = range_at + 2 * k + ranges[k] + 2 * (c - starts[k])
                g = struct.unpack(">H", data[at:at + 2])[0]
                return (g + deltas[k]) & 0xFFFF if g else 0
        return 0

    return {c: advances[min(glyph(c), metrics_count - 1)] / units for c in range(32, 127)}


class Atlas:
    def __init__(self):
        self.body = []
        self.frames = []

    def frame(self, name, x, y, w, h, pivot=(0.5, 0.5)):
        self.frames.append(
            f'<rect class="frame" id="{name}" x="{x}" y="{y}" width="{w}" height="{h}" '
            f'data-pivot="{pivot[0]:g} {pivot[1]:g}" fill="none" stroke="none"/>')

    def add(self, text):
        self.body.append(text)


def escape(ch):
    return {"<": "&lt;", ">": "&gt;", "&": "&amp;", '"': "&quot;", "'": "&apos;"}.get(ch, ch)


def letters(atlas, advances):
    x, y = 0, 0
    atlas.add(f'<g filter="url(#graphite)" font-family="Comic Neue" font-size="{LETTER_SIZE}" fill="{GRAPHITE}">')
    for code in range(32, 127):
        w = max(1, round(advances[code] * LETTER_SIZE))
        if x + w > WIDTH:
            x, y = 0, y + LETTER_ROW
        if code != 32:
            atlas.add(f'  <text x="{x}" y="{y + 48}">{escape(chr(code))}</text>')
        atlas.frame(f"letter_{code:02x}", x, y, w, LETTER_ROW, (0, 16 / LETTER_ROW))
        x += w + 4
    atlas.add("</g>")
    return y + LETTER_ROW


def pencil(d, width=2.4, opacity=0.9):
    return f'<path d="{d}" fill="none" stroke="{GRAPHITE}" stroke-width="{width}" stroke-opacity="{opacity}" ' \
           f'stroke-linecap="round" stroke-linejoin="round"/>'


def spiral(cx, cy, turns=3.2, r=52):
    pts = []
    steps = 120
    for i in range(steps + 1):
        t = i / steps
        a = t * turns * 2 * math.pi
        pts.append(f"{cx + r * t * math.cos(a):.1f},{cy + r * t * math.sin(a):.1f}")
    return "M" + " L".join(pts)


def star(cx, cy, r1=54, r2=22):
    pts = []
    for i in range(11):
        a = -math.pi / 2 + i * math.pi / 5
        r = r1 if i % 2 == 0 else r2
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return "M" + " L".join(pts)


def doodles(atlas, top):
    """Small sketches in the page's background, each in a 128 px cell."""
    cells = []
    x = 0

    def cell(name, marks, w=128, h=128):
        nonlocal x
        atlas.add(f'<g filter="url(#graphite)" transform="translate({x},{top})">{marks}</g>')
        atlas.frame(name, x, top, w, h)
        x += w + 8
        cells.append(name)

    cell("doodle_spiral", pencil(spiral(64, 64)))
    cell("doodle_star", pencil(star(64, 66)) + pencil("M98,22 l8,-8 M104,30 l10,-2 M92,16 l2,-10", 1.6, 0.7))
    petals = "".join(
        f'<ellipse cx="{64 + 20 * math.cos(i * math.pi / 3):.1f}" cy="{44 + 20 * math.sin(i * math.pi / 3):.1f}" '
        f'rx="13" ry="8" transform="rotate({i * 60} {64 + 20 * math.cos(i * math.pi / 3):.1f} '
        f'{44 + 20 * math.sin(i * math.pi / 3):.1f})" fill="none" stroke="{GRAPHITE}" stroke-width="2.2"/>'
        for i in range(6))
    cell("doodle_flower", petals + '<circle cx="64" cy="44" r="8" fill="none" stroke="%s" stroke-width="2.4"/>' % GRAPHITE
         + pencil("M64,66 C60,88 68,100 62,124 M63,100 C50,92 42,96 38,104 C50,106 58,104 63,100"))
    cell("doodle_house", pencil("M22,122 V62 L64,26 L106,62 V122 Z M52,122 V90 H74 V122 M84,72 h12 v12 h-12 Z")
         + pencil("M86,44 V22 H96 V52 M92,16 c6,-6 -2,-10 6,-14", 2.0, 0.7))
    cell("doodle_cube", pencil("M30,50 L64,32 L98,50 L98,96 L64,114 L30,96 Z M30,50 L64,68 L98,50 M64,68 V114")
         + pencil("M36,56 L58,68 M36,66 L58,78 M36,76 L58,88", 1.2, 0.5))
    cell("doodle_cloud", pencil("M20,86 C8,84 8,64 24,62 C22,44 44,36 56,48 C62,30 92,30 96,52 "
                                "C114,50 122,72 108,84 C104,94 84,94 78,88 C68,98 44,98 38,88 C32,92 24,90 20,86 Z")
         + pencil("M40,70 C46,60 58,60 62,66", 1.4, 0.5))
    rays = " ".join(f"M{64 + 34 * math.cos(i * math.pi / 6):.1f},{64 + 34 * math.sin(i * math.pi / 6):.1f} "
                    f"L{64 + 52 * math.cos(i * math.pi / 6):.1f},{64 + 52 * math.sin(i * math.pi / 6):.1f}"
                    for i in range(12))
    cell("doodle_sun", '<circle cx="64" cy="64" r="24" fill="none" stroke="%s" stroke-width="2.4"/>' % GRAPHITE
         + pencil(rays, 2.0) + pencil("M54,60 h2 M72,60 h2 M54,72 q10,8 20,0", 2.0))
    cell("doodle_plane", pencil("M10,70 L118,30 L70,112 L58,80 Z M58,80 L118,30 M58,80 L52,104 L70,94")
         + pencil("M8,96 c10,-4 16,4 24,0 c8,-4 14,4 22,0", 1.4, 0.5))
    return cells, top + 128


def smudges(atlas, top):
    x = 0
    atlas.add(f'<g transform="translate(0,{top})">'
              f'<ellipse cx="64" cy="48" rx="54" ry="26" fill="url(#smear)" transform="rotate(-12 64 48)"/>'
              f'<ellipse cx="80" cy="44" rx="30" ry="12" fill="url(#smear)" transform="rotate(-8 80 44)" opacity="0.6"/>'
              '</g>')
    atlas.frame("smudge_smear", 0, top, 128, 96)
    x = 136
    rings = "".join(f'<ellipse cx="{x + 64}" cy="{top + 48}" rx="{10 + 6 * i}" ry="{14 + 7 * i}" fill="none" '
                    f'stroke="{GRAPHITE}" stroke-width="2.6" stroke-opacity="{0.5 - 0.07 * i:.2f}" '
                    f'stroke-dasharray="{14 + 3 * i} {3 + i}"/>' for i in range(5))
    atlas.add(f'<g filter="url(#soft)">{rings}</g>')
    atlas.frame("smudge_thumb", x, top, 128, 96)
    x = 272
    # An eraser's swipe: paper rubbed lighter, ghosts of the lines it took out, crumbs beside it.
    for i, (w, ghost) in enumerate(((176, "M28,40 C70,30 110,48 150,36"), (144, "M22,30 L70,54 M60,26 C84,40 104,30 124,46"))):
        atlas.add(f'<g transform="translate({x},{top})">'
                  f'<rect x="10" y="14" width="{w - 20}" height="52" rx="24" fill="#fdfbf5" opacity="0.85" filter="url(#soft)"/>'
                  f'{pencil(ghost, 2.2, 0.16)}'
                  f'<g filter="url(#graphite)">'
                  f'{pencil(f"M{w - 18},74 q4,-3 7,0 M{w - 34},82 q3,-2 5,1 M{w - 8},60 q2,-3 5,-1", 1.6, 0.55)}'
                  f'</g></g>')
        atlas.frame(f"eraser_{i}", x, top, w, 96)
        x += w + 8
    return top + 96


def page_marks(atlas, top):
    """The margin rule, the no-portal hatching and the exit."""
    # margin_rule: one faded red rule along the frame's length; repeats end to end.
    atlas.add(f'<path d="M0,{top + 4} H64" stroke="#c4676a" stroke-width="2.2" stroke-opacity="0.6"/>')
    atlas.frame("margin_rule", 0, top, 64, 8, (0, 0.5))
    # no_portals_hatch: dense short diagonal cross-hatch in a band; its top edge lies on the
    # surface, so a strip of it sits just inside the refusing wall. Repeats every 64 px.
    hx = 72
    atlas.add(f'<clipPath id="hatchBand"><rect x="{hx}" y="{top}" width="64" height="24"/></clipPath>')
    lines = " ".join(f"M{hx + s},{top + 24} l24,-24" for s in range(-24, 64, 6))
    back = " ".join(f"M{hx + s},{top} l24,24" for s in range(-24, 64, 6))
    atlas.add(f'<g clip-path="url(#hatchBand)" fill="none" stroke="{GRAPHITE}" stroke-linecap="round">'
              f'<rect x="{hx}" y="{top}" width="64" height="24" fill="{GRAPHITE}" fill-opacity="0.08" stroke="none"/>'
              f'<path d="{lines}" stroke-width="1.5" stroke-opacity="0.7"/>'
              f'<path d="{back}" stroke-width="1.1" stroke-opacity="0.5"/>'
              f'<path d="M{hx},{top + 1.5} H{hx + 64}" stroke-width="2.6" stroke-opacity="0.8"/></g>')
    atlas.frame("no_portals_hatch", hx, top, 64, 24, (0, 1))
    # exit_threshold: the strip of floor where Juno's feet must stand, a warm dashed line.
    tx = 144
    atlas.add(f'<path d="M{tx + 2},{top + 8} H{tx + 30} M{tx + 34},{top + 8} H{tx + 62}" stroke="#d8643a" '
              f'stroke-width="4" stroke-linecap="round" stroke-opacity="0.85"/>')
    atlas.frame("exit_threshold", tx, top, 64, 16, (0, 0.5))
    # exit_doorway: a pencil door frame standing on its threshold, the next page's warm light in
    # the opening. The pivot is the middle of the threshold.
    dx = 320
    atlas.add(f'<g transform="translate({dx},{top})">'
              f'<rect x="22" y="22" width="84" height="166" fill="url(#doorLight)"/>'
              f'<g filter="url(#graphite)">'
              + pencil("M18,190 V18 H110 V190", 5.0, 1.0)
              + pencil("M24,188 V24 H104 V188", 1.6, 0.6)
              + pencil("M8,190 H120", 3.0)
              + pencil("M40,8 L64,2 L88,8", 2.0, 0.7)
              + "</g></g>")
    atlas.frame("exit_doorway", dx, top, 128, 192, (0.5, 2 / 192))
    # exit_leaf: the door, a sheet of the page swung open on the left jamb, its top corner
    # dog-eared. Drawn full width; the game narrows it as the sheet swings. Pivot: the hinge.
    lx = 456
    atlas.add(f'<g transform="translate({lx},{top})">'
              f'<path d="M2,2 H66 L82,18 V166 H2 Z" fill="#fbf8f0"/>'
              f'<path d="M66,2 L66,18 H82 Z" fill="#d9d4c6"/>'
              f'<g filter="url(#graphite)">'
              + pencil("M2,2 H66 L82,18 V166 H2 Z", 2.6)
              + pencil("M66,2 V18 H82", 1.8)
              + pencil("M10,40 H74 M10,60 H74 M10,80 H74 M10,100 H74 M10,120 H74 M10,140 H74", 1.0, 0.35)
              + f'<circle cx="68" cy="92" r="3.2" fill="{GRAPHITE}"/>'
              + "</g></g>")
    atlas.frame("exit_leaf", lx, top, 84, 168, (0, 0))
    return top + 200


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "art",
                                                             "sketchbook.svg")
    atlas = Atlas()
    y = letters(atlas, font_advances(FONT)) + 8
    _, y = doodles(atlas, y)
    y = smudges(atlas, y + 8)
    y = page_marks(atlas, y + 8)
    height = y + 8
    head = f'''<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" viewBox="0 0 {WIDTH} {height}" data-pixels-per-unit="64">
<!-- Written by tools/draw_sketchbook.py: change the drawing there. What a page is dressed with:
     pencil letters (Comic Neue, frames as wide as each glyph's advance), background doodles,
     smudges and eraser marks, the margin rule, the no-portal hatching and the exit. -->
<defs>
  <filter id="graphite" x="-0.05" y="-0.05" width="1.1" height="1.1">
    <feTurbulence type="fractalNoise" baseFrequency="0.06" numOctaves="2" seed="4" result="wobble"/>
    <feDisplacementMap in="SourceGraphic" in2="wobble" scale="2.4" xChannelSelector="R" yChannelSelector="G" result="moved"/>
    <feTurbulence type="fractalNoise" baseFrequency="1.2" numOctaves="1" seed="7" result="grain"/>
    <feColorMatrix in="grain" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 -0.9 1.3" result="mask"/>
    <feComposite in="moved" in2="mask" operator="in"/>
  </filter>
  <filter id="soft" x="-0.2" y="-0.2" width="1.4" height="1.4"><feGaussianBlur stdDeviation="3"/></filter>
  <radialGradient id="smear">
    <stop offset="0" stop-color="{GRAPHITE}" stop-opacity="0.45"/>
    <stop offset="0.55" stop-color="{GRAPHITE}" stop-opacity="0.2"/>
    <stop offset="1" stop-color="{GRAPHITE}" stop-opacity="0"/>
  </radialGradient>
  <linearGradient id="doorLight" x1="0" y1="1" x2="0" y2="0">
    <stop offset="0" stop-color="#e8874f" stop-opacity="0.95"/>
    <stop offset="0.6" stop-color="#f4b27c" stop-opacity="0.85"/>
    <stop offset="1" stop-color="#fbe3c4" stop-opacity="0.8"/>
  </linearGradient>
</defs>
'''
    with open(out, "w") as f:
        f.write(head + "\n".join(atlas.body) + "\n" + "\n".join(atlas.frames) + "\n</svg>\n")


if __name__ == "__main__":
    main()
