#!/usr/bin/env python3
"""Writes Page3_6, a moving-platform page (not in the page plan yet).

A ledge stands 9 above the floor, out of reach of a jump (about 5) and of a climb (about 6.6).
In the shaft between the floor and the ledge's face a plank rides up and down: it waits level
with the floor, carries Juno up to the top of the ledge, waits there and goes back down. She
steps on, rides up and walks off onto the ledge and on to the exit. The ledge's face and the
floor beneath the shaft take no portals, so no pair of portals lifts her past it.

Run from anywhere: python3 tools/pages/gravity.py (it uses chapter1.py's Page).
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chapter1 import TILE, GRASS, METAL, STONE, STONE_DARK, Page  # noqa: E402

FLOOR_TOP = 2
LEDGE_TOP = 11
SHAFT_X0, SHAFT_X1 = 13, 16   # the plank (3 wide) fills the shaft
PLANK_HALF_HEIGHT = 0.2


def moving_platform(p, name, x, y, rise, speed, waits):
    """A MovingPlatform drawn as a polyline from its centre (x, y) straight up by `rise`."""
    obj = p._obj(name, "MovingPlatform", x=x * TILE, y=(p.h - y) * TILE, width=0, height=0,
                 polyline=[{"x": 0, "y": 0}, {"x": 0, "y": -rise * TILE}])
    obj["properties"] = [
        {"name": "MovingPlatform.speed", "type": "float", "value": speed},
        {"name": "MovingPlatform.platformType", "type": "int", "value": 0,
         "propertytype": "MovingPlatformType"},
    ] + [{"name": f"MovingPlatform.waitTimes[{i}]", "type": "float", "value": w}
         for i, w in enumerate(waits)]
    return obj


def page3_6():
    p = Page(40, 16)
    p.frame()
    p.fill(0, 0, 40, 1, STONE_DARK)                       # the page's bottom
    p.fill(1, 1, SHAFT_X0, FLOOR_TOP, GRASS)              # Juno's floor, top at y = 2
    p.fill(SHAFT_X1, 1, 39, LEDGE_TOP, STONE)             # the ledge, top at y = 11
    p.fill(SHAFT_X1, LEDGE_TOP - 1, 39, LEDGE_TOP, METAL)
    p.point("Juno", "Juno", 3, FLOOR_TOP)
    p.point("PlayerInput", "PlayerInput", 1, 14)
    moving_platform(p, "Lift", (SHAFT_X0 + SHAFT_X1) / 2, FLOOR_TOP - PLANK_HALF_HEIGHT,
                    LEDGE_TOP - FLOOR_TOP, 2, [1.5, 1.5])
    p.rect("LedgeFaceNoPortals", "NoPortalZone", SHAFT_X1 - 0.3, 1, SHAFT_X1 + 0.3, LEDGE_TOP)
    p.rect("ShaftNoPortals", "NoPortalZone", SHAFT_X0, 0.7, SHAFT_X1, 1.3)
    p.rect("FloorNoPortals", "NoPortalZone", 1, FLOOR_TOP - 0.3, SHAFT_X0, FLOOR_TOP + 0.3)
    p.rect("Exit", "ExitArea", 31, LEDGE_TOP, 38, LEDGE_TOP + 3, properties=[
        {"name": "TransitionPoint.newSceneName", "type": "string", "value": "Page4_1"}])
    p.start(3, FLOOR_TOP)
    p.write("Page3_6")


if __name__ == "__main__":
    page3_6()
