#!/usr/bin/env python3
"""Renders one page's level-select thumbnail from the page itself, with the game's own
--screenshot, at build time.

    render_thumbnail.py --folio BINARY --assets DIR --rsvg PATH PAGE OUT_DIR

writes OUT_DIR/thumb_PAGE.png (the page's first frames, scaled down to 480 x 270) and
OUT_DIR/thumb_PAGE.atlas.json, whose one frame is named like the page's "thumbnail" in
game_configs.json ("thumbnails/PAGE" when the plan does not list the page). Where the game
cannot draw (no X server for xvfb-run), the picture is a plain card with the page's name, so the
build and the level select still work; a warning says so.
"""

import argparse
import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 480, 270


def frame_name(assets, page):
    try:
        with open(os.path.join(assets, "game_configs.json"), encoding="utf-8") as f:
            plan = json.load(f)
        for chapter in plan.get("chapters", []):
            for p in chapter.get("pages", []):
                if p.get("name") == page and p.get("thumbnail"):
                    return p["thumbnail"]
    except (OSError, ValueError) as e:
        print(f"render_thumbnail: {page}: game_configs.json unreadable ({e}); naming the frame by the page",
              file=sys.stderr)
    return "thumbnails/" + page


def screenshot(folio, assets, page, work):
    scenario = os.path.join(work, "thumb.scn")
    with open(scenario, "w", encoding="utf-8") as f:
        f.write(f"scene {page}\nframes 2\n")
    shot = os.path.join(work, "shot.png")
    xvfb = shutil.which("xvfb-run")
    if not xvfb:
        return None, "xvfb-run is not installed"
    cmd = [xvfb, "-a", "-s", "-screen 0 1280x720x24", folio, "--assets", assets,
           "--screenshot", shot, "--frames", "4", "--scenario", scenario]
    # A build makes no sound: the page's music goes to SDL's silent driver.
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=120, env=env)
    if run.returncode != 0 or not os.path.exists(shot):
        return None, (run.stderr.strip().splitlines() or ["no picture"])[-1]
    return shot, None


def scale(rsvg, picture_svg, out_png):
    subprocess.run([rsvg, "-w", str(WIDTH), "-h", str(HEIGHT), "-o", out_png, picture_svg], check=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--folio", required=True)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("page")
    ap.add_argument("out_dir")
    a = ap.parse_args()

    os.makedirs(a.out_dir, exist_ok=True)
    stem = "thumb_" + a.page
    out_png = os.path.join(a.out_dir, stem + ".png")
    with tempfile.TemporaryDirectory(prefix="folio-thumb-") as work:
        shot, why = screenshot(a.folio, a.assets, a.page, work)
        svg = os.path.join(work, "thumb.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
                    f'viewBox="0 0 1280 720">')
            if shot:
                with open(shot, "rb") as p:
                    data = base64.b64encode(p.read()).decode("ascii")
                f.write(f'<image width="1280" height="720" href="data:image/png;base64,{data}"/>')
            else:
                print(f"render_thumbnail: {a.page}: could not draw the page ({why}); a plain card instead",
                      file=sys.stderr)
                f.write('<rect width="1280" height="720" fill="#f4f0e4"/>'
                        '<rect x="20" y="20" width="1240" height="680" fill="none" stroke="#2a2a2e" '
                        'stroke-width="8" stroke-dasharray="30 16"/>'
                        f'<text x="640" y="400" font-size="120" text-anchor="middle" fill="#2a2a2e">{a.page}</text>')
            f.write("</svg>")
        scale(a.rsvg, svg, out_png)
    atlas = {"image": stem + ".png", "width": WIDTH, "height": HEIGHT, "pixelsPerUnit": 64,
             "frames": {frame_name(a.assets, a.page): {"x": 0, "y": 0, "w": WIDTH, "h": HEIGHT,
                                                         "pivot": [0.5, 0.5]}}}
    # Written whole under another name first: a game run drawing another page's thumbnail at
    # the same time reads every atlas.
    path = os.path.join(a.out_dir, stem + ".atlas.json")
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
