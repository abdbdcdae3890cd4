#!/usr/bin/env python3
"""Bakes one SVG source of Folio's art into a PNG and its atlas description.

    bake_art.py [--rsvg PATH] SOURCE.svg OUT_DIR

writes OUT_DIR/NAME.png (rendered by rsvg-convert at the SVG's own size) and
OUT_DIR/NAME.atlas.json, where NAME is the source's file name without ".svg".

Frames are marked in the SVG by rectangles of class "frame" whose id is the frame name:

    <rect class="frame" id="juno_idle_0" x="0" y="0" width="128" height="160"
          data-pivot="0.5 0.05" fill="none" stroke="none"/>

Their coordinates are taken as they stand (no transform may sit on them or their parents).
data-pivot is the point that lands on the object's position, as fractions of the frame from its
bottom left (default "0.5 0.5"). The root <svg> may give data-pixels-per-unit (default 64). A
source without frames still gets a description, with no frames. A duplicate frame name, a frame
outside the picture or a transformed frame fails the bake with a message naming the source.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SVG_NS = "{http://www.w3.org/2000/svg}"


class BakeError(Exception):
    pass


def number(value, what):
    try:
        return float(str(value).replace("px", ""))
    except ValueError:
        raise BakeError(f"{what}: '{value}' is not a number")


def has_transform(element, parents):
    node = element
    while node is not None:
        if node.get("transform"):
            return True
        node = parents.get(node)
    return False


def read_frames(root, width, height):
    parents = {child: parent for parent in root.iter() for child in parent}
    frames = {}
    for rect in root.iter(SVG_NS + "rect"):
        if "frame" not in (rect.get("class") or "").split():
            continue
        name = rect.get("id")
        if not name:
            raise BakeError("a frame rectangle has no id")
        if name in frames:
            raise BakeError(f"frame '{name}' is marked twice")
        if has_transform(rect, parents):
            raise BakeError(f"frame '{name}' sits under a transform; give it plain coordinates")
        x, y = number(rect.get("x", 0), name), number(rect.get("y", 0), name)
        w, h = number(rect.get("width"), name), number(rect.get("height"), name)
        if x < 0 or y < 0 or x + w > width or y + h > height or w <= 0 or h <= 0:
            raise BakeError(f"frame '{name}' ({x}, {y}, {w} x {h}) lies outside the {width} x {height} picture")
        pivot = [number(v, name) for v in (rect.get("data-pivot") or "0.5 0.5").split()]
        if len(pivot) != 2:
            raise BakeError(f"frame '{name}': data-pivot needs two numbers")
        frames[name] = {"x": int(x), "y": int(y), "w": int(w), "h": int(h), "pivot": pivot}
    return frames


def write_atomically(path, data):
    folder = os.path.dirname(path) or "."
    fd, temp = tempfile.mkstemp(dir=folder, prefix=".bake-")
    with os.fdopen(fd, "w") as out:
        out.write(data)
    os.chmod(temp, 0o644)
    os.replace(temp, path)


def bake(source, out_dir, rsvg):
    name = os.path.splitext(os.path.basename(source))[0]
    root = ET.parse(source).getroot()
    width = number(root.get("width"), "svg width")
    height = number(root.get("height"), "svg height")
    frames = read_frames(root, width, height)
    ppu = number(root.get("data-pixels-per-unit", 64), "data-pixels-per-unit")

    os.makedirs(out_dir, exist_ok=True)
    png = os.path.join(out_dir, name + ".png")
    # rsvg-convert writes straight to its output: render beside it, then move into place, so
    # that an interrupted bake never leaves half a picture.
    temp_png = png + ".part"
    result = subprocess.run([rsvg, "--format=png", "-o", temp_png, source], capture_output=True, text=True)
    if result.returncode != 0:
        raise BakeError("rsvg-convert failed: " + result.stderr.strip())
    os.replace(temp_png, png)

    atlas = {"image": name + ".png", "width": int(width), "height": int(height), "pixelsPerUnit": ppu,
             "frames": dict(sorted(frames.items()))}
    write_atomically(os.path.join(out_dir, name + ".atlas.json"), json.dumps(atlas, indent=1) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rsvg", default="rsvg-convert", help="the rsvg-convert program")
    parser.add_argument("source")
    parser.add_argument("out_dir")
    args = parser.parse_args()
    try:
        bake(args.source, args.out_dir, args.rsvg)
    except (BakeError, ET.ParseError, OSError) as e:
        print(f"{args.source}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
