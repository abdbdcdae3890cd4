#!/usr/bin/env python3
"""Draws Juno's sprite sheet, assets/art/juno.svg, from the pose tables below.

    draw_juno.py [OUT.svg]

Juno is a pencil figure: graphite limbs drawn twice with a slight wobble, a paper-white head and
tunic, and a warm scarf whose tail trails behind her. Each frame is a pose: hip height, lean, and
the angles of each limb segment measured from straight down, positive towards the way she faces
(right). The art build bakes the SVG; run this again after changing a pose and commit the SVG.

Every pose she can show beside a wall or a crate keeps within her collider's sides: 0.45 units,
29 px, either side of the pivot, plus a pencil line. The test suite checks the baked sheet
(tests/player/JunoSpriteTest.cpp); only lying down and the climb over a ledge go beyond.
"""

import math
import random
import sys

CELL_W, CELL_H, GAP, COLUMNS = 128, 160, 16, 8
FOOT_MARGIN = 8  # px from the cell's bottom to the soles: the sprite's pivot
PIVOT_Y = FOOT_MARGIN / CELL_H

THIGH = SHIN = 30
UPPER_ARM = FOREARM = 22
TORSO = 40
NECK_TO_HEAD = 15
HEAD_R = 13

GRAPHITE = "#3b3b3f"
PAPER = "#fbf8f0"
TUNIC = "#ece6d8"
SCARF = "#d8643a"
SCARF_DARK = "#a9472a"


def pose(hip=(0, 60), lean=0, legs=((0, 0), (0, 0)), arms=((8, 14), (-8, -4)), scarf=0.0, lift=0.3,
         alpha=1.0, eyes="open", head=0):
    return dict(hip=hip, lean=lean, legs=legs, arms=arms, scarf=scarf, lift=lift, alpha=alpha, eyes=eyes, head=head)


def run_pose(i, n=8, stride=20, lean=7, arm=12, bob=3):
    p = 2 * math.pi * i / n

    def leg(phase):
        thigh = stride * math.sin(phase)
        # The knee folds as the foot swings through, the heel no further back than the hip's reach.
        bend = 12 + 24 * max(0.0, -math.cos(phase))
        return (thigh, max(thigh - bend, -36))

    def arm_pair(phase):
        upper = -arm * math.sin(phase)
        return (upper, upper + 125)

    return pose(hip=(0, 58 - bob * abs(math.cos(p))), lean=lean, legs=(leg(p), leg(p + math.pi)),
                arms=(arm_pair(p + math.pi), arm_pair(p)), scarf=p, lift=0.9)


def walk_pose(i, n, lean, arms, stride=16, backwards=False, lift=0.5):
    p = 2 * math.pi * i / n * (-1 if backwards else 1)

    def leg(phase):
        thigh = stride * math.sin(phase) + (8 if lean > 0 else -4)
        return (thigh, thigh - 8 - 10 * max(0.0, -math.cos(phase)))

    return pose(hip=(0, 57), lean=lean, legs=(leg(p), leg(p + math.pi)), arms=arms, scarf=p, lift=lift)


FRAMES = {}


def frames(name, poses):
    for i, p in enumerate(poses):
        FRAMES[f"juno_{name}_{i}"] = p


frames("idle", [pose(hip=(0, 60 - b), arms=((6 + b, 12 + b), (-6 - b, -2)), scarf=i * 1.6, lift=0.15)
                for i, b in enumerate([0, 1, 2, 1])])
frames("run", [run_pose(i) for i in range(8)])
frames("jump", [pose(hip=(0, 66), lean=6, legs=((40, -10), (10, -40)), arms=((150, 170), (140, 165)), lift=0.2, scarf=2),
                pose(hip=(0, 68), lean=4, legs=((34, -4), (6, -34)), arms=((165, 175), (150, 170)), lift=0.1, scarf=3)])
frames("fall", [pose(hip=(0, 64), lean=-4, legs=((24, 4), (-14, -30)), arms=((150, 170), (160, 175)), lift=-0.6, scarf=1),
                pose(hip=(0, 64), lean=-6, legs=((18, -4), (-20, -40)), arms=((155, 172), (165, 178)), lift=-0.7, scarf=2.5)])
# Hands on the knees and the head over the feet, so that crouching at a wall keeps her inside it.
frames("crouch", [pose(hip=(-4, 36), lean=16, legs=((70, -31), (62, -40)), arms=((10, 20), (0, 15)), lift=0.1, scarf=0.5),
                  pose(hip=(-4, 34), lean=18, legs=((72, -34), (64, -42)), arms=((12, 24), (2, 18)), lift=0.1, scarf=1.5)])
# Elbows bent and hands at the chest, flat on the crate's face just past her own side.
frames("push", [walk_pose(i, 4, 12, ((20, 150), (14, 144)), lift=0.4) for i in range(4)])
frames("pull", [walk_pose(i, 4, -9, ((36, 68), (30, 64)), stride=12, backwards=True, lift=0.1) for i in range(4)])
frames("hang", [pose(hip=(0, 48), lean=0, legs=((8, 2), (-6, -10)), arms=((178, 180), (174, 178)), lift=-0.9, scarf=0),
                pose(hip=(2, 48), lean=3, legs=((14, 8), (-2, -6)), arms=((176, 178), (172, 176)), lift=-0.9, scarf=1.2)])
frames("climb", [
    pose(hip=(0, 48), legs=((10, 4), (-4, -8)), arms=((178, 180), (174, 178)), lift=-0.8),
    pose(hip=(0, 60), lean=8, legs=((30, 10), (0, -20)), arms=((160, 200), (150, 195)), lift=-0.4, scarf=1),
    pose(hip=(4, 72), lean=18, legs=((60, 0), (10, -30)), arms=((120, 190), (110, 185)), lift=0, scarf=2),
    pose(hip=(8, 80), lean=30, legs=((95, 10), (20, -40)), arms=((60, 20), (50, 10)), lift=0.2, scarf=3),
    pose(hip=(10, 72), lean=22, legs=((70, -10), (10, -25)), arms=((40, 30), (30, 20)), lift=0.3, scarf=4),
    pose(hip=(10, 62), lean=8, legs=((12, 2), (-6, -8)), arms=((10, 16), (-6, 0)), lift=0.2, scarf=5),
])
frames("climbattempt", [
    pose(hip=(0, 60), lean=2, legs=((4, 0), (-4, -6)), arms=((160, 175), (150, 165)), lift=0.1),
    pose(hip=(0, 64), lean=0, legs=((2, -10), (-6, -18)), arms=((176, 180), (168, 178)), lift=0, scarf=1),
    pose(hip=(0, 66), lean=-2, legs=((0, -14), (-8, -22)), arms=((180, 182), (174, 180)), lift=-0.1, scarf=2),
    pose(hip=(0, 61), lean=2, legs=((6, 0), (-4, -8)), arms=((150, 165), (140, 160)), lift=0.1, scarf=3),
])
frames("hurt", [pose(hip=(2, 60), lean=-10, legs=((22, 0), (-8, -20)), arms=((150, 165), (135, 160)), lift=0.5, eyes="shut", head=-6),
                pose(hip=(3, 58), lean=-10, legs=((24, 6), (-10, -24)), arms=((160, 172), (145, 165)), lift=0.6, eyes="shut", head=-8, scarf=1.5)])
frames("dead", [pose(hip=(0, 56), lean=-35, legs=((35, 10), (10, -10)), arms=((140, 120), (120, 100)), lift=0.6, eyes="x", head=-10),
                pose(hip=(8, 36), lean=-62, legs=((90, 40), (60, 20)), arms=((160, 150), (150, 140)), lift=0.4, eyes="x", head=-10, scarf=1),
                pose(hip=(16, 12), lean=-88, legs=((130, 50), (110, 70)), arms=((175, 170), (160, 150)), lift=0.2, eyes="x", scarf=2)])
# Lying on her back, knees up, so that the whole figure stays inside its frame.
frames("deadlanding", [pose(hip=(16, 12), lean=-90, legs=((135, 45), (115, 68)), arms=((178, 176), (150, 140)), lift=0.05, eyes="x", scarf=2.5),
                       pose(hip=(16, 10), lean=-90, legs=((138, 42), (118, 66)), arms=((176, 174), (146, 136)), lift=0.0, eyes="x", scarf=3)])
frames("respawn", [pose(hip=(0, 60), arms=((25, 45), (-25, -45)), alpha=a, lift=0.2, scarf=i) for i, a in
                   enumerate([0.25, 0.5, 0.75, 1.0])])


def polar(origin, length, angle_from_down):
    a = math.radians(angle_from_down)
    return (origin[0] + length * math.sin(a), origin[1] - length * math.cos(a))


def along(origin, length, lean):
    a = math.radians(lean)
    return (origin[0] + length * math.sin(a), origin[1] + length * math.cos(a))


class Sheet:
    def __init__(self):
        self.out = []

    def to_svg(self, cell, p):
        x0, y0 = cell
        return (x0 + CELL_W / 2 + p[0], y0 + CELL_H - FOOT_MARGIN - p[1])

    def stroke(self, cell, points, width, color, rng, opacity=1.0, ghost=True):
        pts = [self.to_svg(cell, p) for p in points]
        self.out.append(path(pts, width, color, opacity))
        if ghost:
            # A second, lighter pass a little off the first: a hand going over the line again.
            dx, dy = rng.uniform(-1.6, 1.6), rng.uniform(-1.6, 1.6)
            moved = [(x + dx + rng.uniform(-0.6, 0.6), y + dy + rng.uniform(-0.6, 0.6)) for x, y in pts]
            self.out.append(path(moved, max(1.0, width * 0.35), color, opacity * 0.45))


def path(points, width, color, opacity):
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in points)
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width:.1f}" stroke-linecap="round" '
            f'stroke-linejoin="round" stroke-opacity="{opacity:.2f}"/>')


def draw_frame(sheet, name, cell, p):
    rng = random.Random(name)
    hip = p["hip"]
    lean = p["lean"]
    neck = along(hip, TORSO, lean)
    shoulder = along(hip, TORSO - 4, lean)
    head = along(neck, NECK_TO_HEAD, lean + p["head"])

    def limb(root, first, second, l1, l2, foot):
        a = polar(root, l1, first)
        b = polar(a, l2, second)
        pts = [root, a, b]
        if foot:
            s = math.radians(second)
            pts.append((b[0] + 9 * math.cos(s), b[1] + 9 * math.sin(s)))
        return pts

    legs = [limb(hip, t, s, THIGH, SHIN, True) for t, s in p["legs"]]
    arms = [limb(shoulder, u, f, UPPER_ARM, FOREARM, False) for u, f in p["arms"]]
    sheet.out.append(f'<g opacity="{p["alpha"]:.2f}" filter="url(#pencil)">')
    sheet.stroke(cell, arms[1], 4.0, GRAPHITE, rng, 0.55)
    sheet.stroke(cell, legs[1], 4.5, GRAPHITE, rng, 0.6)
    draw_tunic(sheet, cell, hip, shoulder, lean, rng)
    sheet.stroke(cell, legs[0], 4.5, GRAPHITE, rng)
    draw_head(sheet, cell, head, lean + p["head"], p["eyes"], rng)
    draw_scarf(sheet, cell, neck, lean, p["scarf"], p["lift"], rng)
    sheet.stroke(cell, arms[0], 4.0, GRAPHITE, rng)
    hx, hy = sheet.to_svg(cell, arms[0][-1])
    sheet.out.append(f'<circle cx="{hx:.1f}" cy="{hy:.1f}" r="3" fill="{PAPER}" stroke="{GRAPHITE}" stroke-width="2"/>')
    sheet.out.append("</g>")


def draw_tunic(sheet, cell, hip, shoulder, lean, rng):
    a = math.radians(lean)
    across = (math.cos(a), -math.sin(a))

    def side(point, half):
        return [(point[0] - across[0] * half, point[1] - across[1] * half),
                (point[0] + across[0] * half, point[1] + across[1] * half)]

    top, bottom = side(shoulder, 8), side(along(hip, -4, lean), 11)
    outline = [top[0], top[1], bottom[1], bottom[0]]
    pts = [sheet.to_svg(cell, q) for q in outline]
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"
    sheet.out.append(f'<path d="{d}" fill="{TUNIC}" stroke="{GRAPHITE}" stroke-width="3" stroke-linejoin="round"/>')
    # Hatching on the tunic's back half, as a quick shading.
    for k in range(3):
        t = 0.25 + 0.22 * k
        p0 = (top[0][0] + (bottom[0][0] - top[0][0]) * t, top[0][1] + (bottom[0][1] - top[0][1]) * t)
        p1 = (p0[0] + across[0] * 7 - math.sin(a) * 4, p0[1] + across[1] * 7 - math.cos(a) * 4)
        sheet.stroke(cell, [p0, p1], 1.2, GRAPHITE, rng, 0.5, ghost=False)


def draw_head(sheet, cell, head, tilt, eyes, rng):
    cx, cy = sheet.to_svg(cell, head)
    sheet.out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{HEAD_R}" fill="{PAPER}" stroke="{GRAPHITE}" '
                     f'stroke-width="3.5"/>')
    sheet.out.append(f'<circle cx="{cx + rng.uniform(-1, 1):.1f}" cy="{cy + rng.uniform(-1, 1):.1f}" r="{HEAD_R + 1}" '
                     f'fill="none" stroke="{GRAPHITE}" stroke-width="1.2" stroke-opacity="0.4"/>')
    a = math.radians(tilt)
    fwd, up = (math.cos(a), -math.sin(a)), (math.sin(a), math.cos(a))
    eye = (head[0] + fwd[0] * 6 + up[0] * 2, head[1] + fwd[1] * 6 + up[1] * 2)
    if eyes == "open":
        ex, ey = sheet.to_svg(cell, eye)
        sheet.out.append(f'<circle cx="{ex:.1f}" cy="{ey:.1f}" r="2.2" fill="{GRAPHITE}"/>')
    elif eyes == "shut":
        sheet.stroke(cell, [(eye[0] - 3, eye[1]), (eye[0] + 3, eye[1] - 1)], 1.8, GRAPHITE, rng, ghost=False)
    else:
        sheet.stroke(cell, [(eye[0] - 3, eye[1] - 3), (eye[0] + 3, eye[1] + 3)], 1.6, GRAPHITE, rng, ghost=False)
        sheet.stroke(cell, [(eye[0] - 3, eye[1] + 3), (eye[0] + 3, eye[1] - 3)], 1.6, GRAPHITE, rng, ghost=False)
    # A tuft of hair at the back of the head.
    back = (head[0] - fwd[0] * 9 + up[0] * 9, head[1] - fwd[1] * 9 + up[1] * 9)
    for k in range(3):
        tip = (back[0] - fwd[0] * (6 + 2 * k) + up[0] * (4 - 3 * k), back[1] - fwd[1] * (6 + 2 * k) + up[1] * (4 - 3 * k))
        sheet.stroke(cell, [back, tip], 2.2, GRAPHITE, rng, 0.9, ghost=False)


def draw_scarf(sheet, cell, neck, lean, phase, lift, rng):
    a = math.radians(lean)
    across = (math.cos(a), -math.sin(a))
    band = [(neck[0] - across[0] * 8, neck[1] - across[1] * 8 + 1), (neck[0] + across[0] * 8, neck[1] + across[1] * 8 + 1)]
    sheet.stroke(cell, band, 7, SCARF, rng)
    # The tail trails behind, streaming out with speed (lift 1) or hanging (lift 0, or below to float up).
    tail = [band[0]]
    for k in range(1, 5):
        back = -5 * k
        drop = -6 * k * (1 - lift) + 3 * math.sin(phase + k * 0.9) * (0.4 + lift)
        tail.append((band[0][0] + back * (0.4 + 0.6 * abs(lift)), band[0][1] + drop))
    sheet.stroke(cell, tail, 5.5, SCARF, rng)
    sheet.stroke(cell, tail[1:], 1.5, SCARF_DARK, rng, 0.8, ghost=False)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/art/juno.svg"
    rows = (len(FRAMES) + COLUMNS - 1) // COLUMNS
    width, height = COLUMNS * (CELL_W + GAP), rows * (CELL_H + GAP)
    sheet = Sheet()
    markers = []
    for i, (name, p) in enumerate(FRAMES.items()):
        cell = ((i % COLUMNS) * (CELL_W + GAP), (i // COLUMNS) * (CELL_H + GAP))
        draw_frame(sheet, name, cell, p)
        markers.append(f'<rect class="frame" id="{name}" x="{cell[0]}" y="{cell[1]}" width="{CELL_W}" '
                       f'height="{CELL_H}" data-pivot="0.5 {PIVOT_Y:.4f}" fill="none" stroke="none"/>')
    with open(out, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
                f'viewBox="0 0 {width} {height}" data-pixels-per-unit="64">\n')
        f.write("<!-- Generated by tools/draw_juno.py from its pose tables. -->\n")
        f.write('<defs><filter id="pencil" x="-10%" y="-10%" width="120%" height="120%">'
                '<feTurbulence type="fractalNoise" baseFrequency="0.06" numOctaves="2" seed="4" result="wobble"/>'
                '<feDisplacementMap in="SourceGraphic" in2="wobble" scale="2.5" xChannelSelector="R" '
                'yChannelSelector="G" result="moved"/>'
                '<feTurbulence type="fractalNoise" baseFrequency="1.3" numOctaves="1" seed="9" result="grain"/>'
                '<feColorMatrix in="grain" type="matrix" values="0 0 0 0 0  0 0 0 0 0  0 0 0 0 0  0 0 0 -0.8 1.2" '
                'result="mask"/><feComposite in="moved" in2="mask" operator="in"/></filter></defs>\n')
        f.write("\n".join(sheet.out) + "\n")
        f.write("\n".join(markers) + "\n</svg>\n")


if __name__ == "__main__":
    main()
