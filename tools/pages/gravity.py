#!/usr/bin/env python3
"""Writes the moving-platform pages Page3_6 to Page3_8 and chapter 2's gravity pages.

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
from chapter1 import TILE, GRASS, METAL, STONE, STONE_DARK, WOOD, Page  # noqa: E402

FLOOR_TOP = 2
LEDGE_TOP = 11
SHAFT_X0, SHAFT_X1 = 13, 16   # the plank (3 wide) fills the shaft
PLANK_HALF_HEIGHT = 0.2


def moving_platform(p, name, x, y, rise, speed, waits, across=0):
    """A MovingPlatform drawn as a polyline from its centre (x, y) up by `rise` and right by
    `across`."""
    obj = p._obj(name, "MovingPlatform", x=x * TILE, y=(p.h - y) * TILE, width=0, height=0,
                 polyline=[{"x": 0, "y": 0}, {"x": across * TILE, "y": -rise * TILE}])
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
        {"name": "TransitionPoint.newSceneName", "type": "string", "value": "Page3_7"}])
    p.start(3, FLOOR_TOP)
    p.write("Page3_6")


def page3_7():
    """Wash Day: a plank shuttles a crate across a pit to the foot of a wall she cannot climb.

    Juno's floor (top at 3) ends at a pit 16 wide, twice a running jump. A plank (top at 2.6)
    waits against the floor's edge, crosses to the foot of the exit's wall, waits and comes back.
    The wall's top stands 7.4 above the plank, over a climb (about 6.6), but 6.4 above a crate
    on it, within one. She pushes the crate off her floor onto the plank, rides across with it,
    pushes it against the wall, jumps onto it and climbs. Without the plank neither she nor the
    crate gets across; no surface on the way takes a portal.
    """
    floor_top, wall_top, pit_x0, wall_x0 = 3, 10, 10, 26
    plank_y = wall_top - 7.4 - PLANK_HALF_HEIGHT
    p = Page(40, 16)
    p.frame()
    p.fill(0, 0, 40, 1, STONE_DARK)                       # the page's bottom, the pit's floor
    p.fill(1, 1, pit_x0, floor_top, GRASS)                # Juno's floor, top at y = 3
    p.fill(wall_x0, 1, 39, wall_top, STONE)               # the wall, top at y = 10
    p.fill(wall_x0, wall_top - 1, 39, wall_top, METAL)
    p.point("Juno", "Juno", 3, floor_top)
    p.point("PlayerInput", "PlayerInput", 1, 14)
    p.point("Crate", "Crate", 6.5, floor_top + 0.5)
    moving_platform(p, "Shuttle", pit_x0 + 1.5, plank_y, 0, 3, [3, 2],
                    across=wall_x0 - pit_x0 - 3)
    p.rect("LeftWallNoPortals", "NoPortalZone", 0, 0, 1.3, 16)
    p.rect("FloorNoPortals", "NoPortalZone", 1, 0.7, wall_x0, floor_top + 0.3)
    p.rect("WallFaceNoPortals", "NoPortalZone", wall_x0 - 0.3, 0.7, wall_x0 + 0.3, wall_top)
    p.rect("RightWallNoPortals", "NoPortalZone", 38.7, wall_top, 40, 16)
    p.exit(31, wall_top, 38, wall_top + 3, "Page3_8")
    p.start(3, floor_top)
    p.write("Page3_7")


def page3_8():
    """Drying Line: a plank carries a portal up over a ledge she cannot reach.

    Juno's floor (top at 2) ends at a ledge 8 higher, over a climb (about 6.6). Above her floor
    a plank waits with its top 7.9 up, out of reach, then travels up and right until it hangs 3.5
    over the ledge, waits and comes back. She shoots the plank's underside while it is over her
    and the floor at her feet; once the plank is over the ledge she walks into the floor's portal,
    drops out of the plank's and lands on the ledge. Only her floor and the plank take portals.
    """
    floor_top, ledge_top, ledge_x0 = 2, 10, 17
    p = Page(40, 16)
    p.frame()
    p.fill(0, 0, 40, 1, STONE_DARK)                       # the page's bottom
    p.fill(1, 1, ledge_x0, floor_top, GRASS)              # Juno's floor, top at y = 2
    p.fill(ledge_x0, 1, 39, ledge_top, STONE)             # the ledge, top at y = 10
    p.fill(ledge_x0, ledge_top - 1, 39, ledge_top, METAL)
    p.point("Juno", "Juno", 3, floor_top)
    p.point("PlayerInput", "PlayerInput", 1, 14)
    line = moving_platform(p, "Line", 8, floor_top + 7.7, 4, 2, [2, 2], across=14)
    # Long enough that a portal fits on its underside with room to spare.
    line["properties"] += [{"name": f"BoxCollider2D.size[{i}]", "type": "float", "value": v}
                           for i, v in enumerate((5, 0.4))]
    p.rect("LeftWallNoPortals", "NoPortalZone", 0, 0, 1.3, 16)
    p.rect("RoofNoPortals", "NoPortalZone", 0, 14.7, 40, 16)
    p.rect("LedgeNoPortals", "NoPortalZone", ledge_x0 - 0.3, 0.7, 40, ledge_top + 0.3)
    p.rect("RightWallNoPortals", "NoPortalZone", 38.7, 0, 40, 16)
    p.exit(31, ledge_top, 38, ledge_top + 3, "Page4_1")
    p.start(3, floor_top)
    p.write("Page3_8")


def gravity_inverter(p, turned=()):
    """The page's GravityInverter, at the origin: it turns in place, so there its pencilled
    arrows (the template's FlipMark, in the margin by the floor) turn with the page.

    The tiles, their sketch and the sheet turn by themselves; the exit and every no-portal zone
    (with its hatching) are listed to turn with them, and so are the objects named in `turned`.
    """
    names = [o["name"] for o in p.objects if o["type"] in ("ExitArea", "NoPortalZone")] + list(turned)
    ids = {o["name"]: o["id"] for o in p.objects}
    props = [{"name": f"GravityInverter.objectsToRotate[{i}]", "type": "object", "value": ids[name]}
             for i, name in enumerate(names)]
    return p._obj("GravityInverter", "GravityInverter", point=True, x=0, y=p.h * TILE,
                  width=0, height=0, **({"properties": props} if props else {}))


def page2_4():
    """Blotted Bridge: a blot of a wall between Juno and the exit, and the roof as the bridge.

    The wall stands 9 up from the floor, out of reach of a jump (about 5) or a climb (about 6.6),
    and leaves a gap of 3 under the roof. Any portal passage turns the page about the origin.
    Juno shoots the roof over her start and the grass at her feet and drops through: the page
    turns over, the roof is her floor and the wall hangs from it, 3 clear of her head. She walks
    under it to the far side, shoots the roof ahead of her and the far wall, and drops through
    again: the page turns back and she lands by the exit. Only those four surfaces take portals,
    and from the start neither far one is in sight, so no pair of portals carries her past the
    wall upright.
    """
    p = Page(32, 16)
    p.frame()
    p.fill(0, 0, 32, 2, STONE_DARK)            # the floor, top at y = 2
    p.fill(2, 1, 9, 2, GRASS)                  # the grass by her start
    p.fill(0, 14, 32, 16, STONE_DARK)          # the roof, underside at y = 14
    p.fill(2, 14, 3, 16, 0)                    # a notch in it: a closed room would be filled in
    p.fill(4, 14, 11, 15, WOOD)                # the roof over her start
    p.fill(22, 14, 30, 15, WOOD)               # the roof over the exit
    p.fill(13, 2, 19, 11, STONE)               # the blot: 9 high, 3 under the roof
    p.point("Juno", "Juno", 3.5, 2)
    p.point("PlayerInput", "PlayerInput", 1.5, 12)
    p.rect("LeftNoPortals", "NoPortalZone", 0, 2, 1.2, 14)
    p.rect("RightNoPortals", "NoPortalZone", 30.8, 9, 31.5, 14)
    p.rect("RightFootNoPortals", "NoPortalZone", 30.8, 2, 31.5, 3.5)
    p.rect("StartFloorNoPortals", "NoPortalZone", 1, 1.5, 2, 2.2)
    p.rect("FloorNoPortals", "NoPortalZone", 9, 1.5, 31, 2.2)
    p.rect("StartRoofNoPortals", "NoPortalZone", 1, 13.8, 4, 14.5)
    p.rect("MiddleRoofNoPortals", "NoPortalZone", 11, 13.8, 22, 14.5)
    p.rect("FarRoofNoPortals", "NoPortalZone", 30, 13.8, 31, 14.5)
    p.rect("BlotNoPortals", "NoPortalZone", 12.8, 2, 19.2, 11.2)
    p.exit(23, 2, 30, 5, "Page2_5")
    p.start(3.5, 2)
    gravity_inverter(p)
    p.write("Page2_4")


def page2_5():
    """Nib and Needle: the exit on a ledge 9 high, reached by falling onto it from the roof.

    The ledge on the right stands 9 above the floor, out of reach of a jump or a climb, and the
    needle in the middle, 11 high, 3 short of the roof, is no way up either. Juno turns the page
    over as on Blotted Bridge (the roof over her start, the grass ahead of her) and walks the
    roof, under the needle and on over the ledge, which is now 5 above her head. There she
    shoots the roof ahead of her and the far wall just under the roof, and drops through: the
    page turns back and she falls from the wall's portal onto the ledge and the exit. The ledge's
    face and top, the needle and the floor take no portals.
    """
    p = Page(34, 18)
    p.frame()
    p.fill(0, 0, 34, 2, STONE_DARK)            # the floor, top at y = 2
    p.fill(2, 1, 9, 2, GRASS)                  # the grass by her start
    p.fill(0, 16, 34, 18, STONE_DARK)          # the roof, underside at y = 16
    p.fill(2, 16, 3, 18, 0)                    # a notch in it: a closed room would be filled in
    p.fill(4, 16, 11, 17, WOOD)                # the roof over her start
    p.fill(24, 16, 32, 17, WOOD)               # the roof over the ledge
    p.fill(15, 2, 16, 13, METAL)               # the needle: 11 high, 3 under the roof
    p.fill(22, 2, 33, 11, STONE)               # the ledge, top at y = 11
    p.point("Juno", "Juno", 3.5, 2)
    p.point("PlayerInput", "PlayerInput", 1.5, 14)
    p.rect("LeftNoPortals", "NoPortalZone", 0, 2, 1.2, 16)
    p.rect("RightNoPortals", "NoPortalZone", 32.8, 11, 33.5, 12)
    p.rect("StartFloorNoPortals", "NoPortalZone", 1, 1.5, 2, 2.2)
    p.rect("FloorNoPortals", "NoPortalZone", 9, 1.5, 22, 2.2)
    p.rect("StartRoofNoPortals", "NoPortalZone", 1, 15.8, 4, 16.5)
    p.rect("MiddleRoofNoPortals", "NoPortalZone", 11, 15.8, 24, 16.5)
    p.rect("FarRoofNoPortals", "NoPortalZone", 32, 15.8, 33, 16.5)
    p.rect("NeedleNoPortals", "NoPortalZone", 14.8, 2, 16.2, 13.2)
    p.rect("LedgeNoPortals", "NoPortalZone", 21.8, 2, 33, 11.2)
    p.exit(26, 11, 32, 14, "Page3_1")
    p.start(3.5, 2)
    gravity_inverter(p)
    p.write("Page2_5")


if __name__ == "__main__":
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("pages", nargs="*", default=["page3_6", "page3_7", "page3_8", "page2_4", "page2_5"])
    for name in parser.parse_args().pages:
        globals()[name]()
