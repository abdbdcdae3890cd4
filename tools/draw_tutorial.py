#!/usr/bin/env python3
"""Draws assets/art/tutorial.svg: the control prompts of the teaching pages and the arrow that
points out a portal.

    tools/draw_tutorial.py [OUT.svg]

Every gesture has a picture per device: keys and mouse buttons for a keyboard, sticks and
buttons for a controller, a finger for touch. A prompt is a short loop of frames named
prompt_<device>_<gesture>_<n>; the finger's frames show the press and the drag. Change a
drawing here, run the script, and commit the SVG.
"""

import sys

INK = "#2a2a2e"
PAPER = "#f4f0e4"
ACCENT = "#e8704a"
CELL_W, CELL_H = 192, 128

cells = []  # (frame name, svg body drawn in a 192 x 128 cell at the origin)


def keycap(x, y, w, label, down):
    dy = 6 if down else 0
    shadow = "" if down else f'<rect x="{x}" y="{y + 8}" width="{w}" height="56" rx="10" fill="{INK}" fill-opacity="0.35"/>'
    fill = ACCENT if down else PAPER
    size = 30 if len(label) == 1 else 22
    return (shadow +
            f'<rect x="{x}" y="{y + dy}" width="{w}" height="56" rx="10" fill="{fill}" stroke="{INK}" stroke-width="5"/>'
            f'<text x="{x + w / 2}" y="{y + dy + 38}" font-family="Comic Neue, sans-serif" font-weight="bold" '
            f'font-size="{size}" text-anchor="middle" fill="{INK}">{label}</text>')


def arrow(x1, y1, x2, y2, opacity=0.8):
    return (f'<path d="M{x1} {y1} L{x2} {y2}" stroke="{INK}" stroke-opacity="{opacity}" stroke-width="5" '
            f'stroke-linecap="round" marker-end="url(#head)"/>')


def mouse(button, down):
    parts = [f'<rect x="66" y="14" width="60" height="96" rx="30" fill="{PAPER}" stroke="{INK}" stroke-width="5"/>',
             f'<path d="M96 14 V52 M66 52 H126" stroke="{INK}" stroke-width="4"/>']
    if down:
        if button == "left":
            parts.append(f'<path d="M96 16 V52 H68 V44 A28 28 0 0 1 96 16 z" fill="{ACCENT}"/>')
        else:
            parts.append(f'<path d="M96 16 V52 H124 V44 A28 28 0 0 0 96 16 z" fill="{ACCENT}"/>')
    return "".join(parts)


def stick(kx, ky):
    return (f'<circle cx="96" cy="64" r="46" fill="{INK}" fill-opacity="0.08" stroke="{INK}" stroke-width="5"/>'
            f'<circle cx="{96 + kx}" cy="{64 + ky}" r="22" fill="{ACCENT}" stroke="{INK}" stroke-width="5"/>')


def pad_button(label, down, wide=False):
    if wide:
        return keycap(56, 30, 80, label, down)
    fill = ACCENT if down else PAPER
    r = 30 if down else 32
    return (f'<circle cx="96" cy="64" r="{r}" fill="{fill}" stroke="{INK}" stroke-width="5"/>'
            f'<text x="96" y="76" font-family="Comic Neue, sans-serif" font-weight="bold" font-size="34" '
            f'text-anchor="middle" fill="{INK}">{label}</text>')


def finger(x, y, pressed):
    """A hand pointing down with its index finger; the tip at (x, y)."""
    lift = 0 if pressed else -10
    tip_y = y + lift
    return (f'<g transform="translate({x} {tip_y})">'
            f'<path d="M-9 0 Q0 6 9 0 V-38 Q22 -44 30 -36 Q40 -40 44 -30 V-58 Q40 -74 20 -76 H-8 '
            f'Q-22 -72 -22 -56 V-30 Q-20 -22 -9 -24 z" fill="{PAPER}" stroke="{INK}" stroke-width="4.5" '
            f'stroke-linejoin="round"/>'
            f'<path d="M9 -38 V-50 M30 -36 V-50" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>'
            f'</g>')


def ripple(x, y, r, opacity):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="none" stroke="{ACCENT}" stroke-width="4" stroke-opacity="{opacity}"/>'


def track(points):
    d = "M" + " L".join(f"{x} {y}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-opacity="0.35" stroke-width="4" '
            f'stroke-dasharray="8 8" stroke-linecap="round"/>')


def add(name, body):
    cells.append((name, body))


# -- keyboard and mouse --
for n, down in enumerate((False, True)):
    add(f"prompt_keys_walk_{n}", keycap(52, 30, 64, "D", down) + arrow(128, 58, 168, 58))
    add(f"prompt_keys_jump_{n}", keycap(26, 40, 140, "Space", down) + arrow(96, 34, 96, 4))
    add(f"prompt_keys_pull_{n}", keycap(20, 36, 64, "S", down) + keycap(96, 36, 64, "A", down) +
        arrow(56, 20, 16, 20))
    add(f"prompt_keys_tap_{n}", mouse("left", down))
    add(f"prompt_keys_doubletap_{n}", mouse("right", down))
# -- controller --
for n, (down, push) in enumerate(((False, 0), (True, 1))):
    add(f"prompt_pad_walk_{n}", stick(20 * push, 0))
    add(f"prompt_pad_jump_{n}", pad_button("A", down))
    add(f"prompt_pad_pull_{n}", stick(-15 * push, 15 * push))
    add(f"prompt_pad_tap_{n}", pad_button("LB", down, wide=True))
    add(f"prompt_pad_doubletap_{n}", pad_button("RB", down, wide=True))
# -- touch: a finger on the joystick, dragging; taps with ripples --
walk = [(60, 110), (60, 110), (100, 110), (140, 110)]
jump = [(96, 120), (96, 120), (96, 95), (96, 72)]
pull = [(130, 96), (130, 96), (106, 110), (82, 122)]
for gesture, path in (("walk", walk), ("jump", jump), ("pull", pull)):
    for n, (x, y) in enumerate(path):
        add(f"prompt_touch_{gesture}_{n}", track(path[1:]) + finger(x, y, n > 0))
for n, (pressed, rings) in enumerate(((False, []), (True, [(14, 0.9)]), (False, [(26, 0.5)]), (False, []))):
    add(f"prompt_touch_tap_{n}", "".join(ripple(96, 112, r, o) for r, o in rings) + finger(96, 112, pressed))
double = ((False, []), (True, [(14, 0.9)]), (False, [(24, 0.5)]), (True, [(14, 0.9), (30, 0.35)]),
          (False, [(26, 0.5)]), (False, []))
for n, (pressed, rings) in enumerate(double):
    add(f"prompt_touch_doubletap_{n}", "".join(ripple(96, 112, r, o) for r, o in rings) + finger(96, 112, pressed))

# -- the portal arrow: pointing left (the tutorial turns it), two units long --
ARROW = ("tutorial_arrow",
         f'<path d="M180 64 C140 58 90 70 34 64" fill="none" stroke="{ACCENT}" stroke-width="9" stroke-linecap="round"/>'
         f'<path d="M62 38 L26 64 L64 90" fill="none" stroke="{ACCENT}" stroke-width="9" stroke-linecap="round" '
         f'stroke-linejoin="round"/>'
         f'<path d="M176 70 C138 66 92 76 40 70" fill="none" stroke="{INK}" stroke-opacity="0.35" stroke-width="3"/>')
cells.append(ARROW)
# -- nothing: what the prompt shows between gestures --
cells.append(("prompt_none", ""))

COLUMNS = 8
rows = (len(cells) + COLUMNS - 1) // COLUMNS
width, height = COLUMNS * CELL_W, rows * CELL_H


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/art/tutorial.svg"
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
             f'viewBox="0 0 {width} {height}" data-pixels-per-unit="64">',
             "<!-- Generated by tools/draw_tutorial.py: the teaching pages' control prompts per device and the\n"
             "     arrow that points out a portal. Edit the script, not this file. -->",
             "<defs>",
             f'  <marker id="head" viewBox="0 0 10 10" refX="5" refY="5" markerWidth="4" markerHeight="4" '
             f'orient="auto-start-reverse"><path d="M0 0 L10 5 L0 10 z" fill="{INK}" fill-opacity="0.8"/></marker>',
             '  <filter id="graphite" x="-0.05" y="-0.05" width="1.1" height="1.1">',
             '    <feTurbulence type="fractalNoise" baseFrequency="0.08" numOctaves="2" seed="3" result="wobble"/>',
             '    <feDisplacementMap in="SourceGraphic" in2="wobble" scale="2.5" xChannelSelector="R" yChannelSelector="G"/>',
             "  </filter>",
             "</defs>"]
    for i, (name, body) in enumerate(cells):
        x, y = (i % COLUMNS) * CELL_W, (i // COLUMNS) * CELL_H
        parts.append(f'<g transform="translate({x} {y})"><g filter="url(#graphite)">{body}</g></g>')
    for i, (name, _) in enumerate(cells):
        x, y = (i % COLUMNS) * CELL_W, (i // COLUMNS) * CELL_H
        parts.append(f'<rect class="frame" id="{name}" x="{x}" y="{y}" width="{CELL_W}" height="{CELL_H}" '
                     f'fill="none" stroke="none"/>')
    parts.append("</svg>")
    with open(out, "w") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
