#!/usr/bin/env python3
"""Writes the time machine pages of chapter 2 ("Ink and Shadow") as Tiled maps.

Each page carries a TimeMachine object: Juno's first portal passage sends her ghost back to her
start to replay her run. Objects the travel puts back are listed on it as the object properties
TimeMachine.objectsToTrack[0], [1], ...

Run from anywhere: python3 tools/pages/chapter2.py. The pages land in assets/scenes/; once
written they can be touched up in Tiled, but a rerun overwrites them. Units as in chapter1.py:
one tile is one unit and (0, 0) is the map's bottom-left corner.
"""

from chapter1 import GRASS, STONE, STONE_DARK, TILE, WOOD, Page


def time_machine(p, x, y, tracked=()):
    ids = {o["name"]: o["id"] for o in p.objects}
    props = [{"name": f"TimeMachine.objectsToTrack[{i}]", "type": "object", "value": ids[name]}
             for i, name in enumerate(tracked)]
    return p._obj("TimeMachine", "TimeMachine", point=True, x=x * TILE, y=(p.h - y) * TILE,
                  width=0, height=0, **({"properties": props} if props else {}))


def pad(p, name, x, y, gate):
    gate_id = next(o["id"] for o in p.objects if o["name"] == gate)
    obj = p.point(name, "PressurePad", x, y)
    obj["properties"] = [{"name": "PressurePad.gate", "type": "object", "value": gate_id}]
    return obj


def page2_1():
    """Inkwell: an ink gate that stays open only while someone stands on its pad.

    The pad is in the start area, the gate 13 tiles further, beyond a divider too high to jump
    (she can climb it, which only brings her to the shut gate); Juno cannot hold the pad and
    pass the gate. She stands on the pad while she shoots the grass by the left wall and the
    ceiling over the middle room, then walks into the grass: she drops into the middle room and
    her ghost, back at the start, walks her run again and stands on the pad, holding the gate
    open while she walks to the exit. Only the grass and the ceiling over the middle room take
    portals.
    """
    p = Page(32, 14)
    p.frame()
    p.fill(0, 0, 32, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(2, 1, 5, 2, GRASS)                # the grass by the left wall
    p.fill(0, 12, 32, 14, STONE_DARK)        # the roof, underside at y = 12
    p.fill(3, 12, 4, 14, 0)                  # a notch in it: ground enclosing a room loses its inside
    p.fill(14, 11, 18, 12, WOOD)             # the middle room's ceiling, which takes portals
    p.fill(12, 2, 14, 7, STONE)              # the divider, 5 high: above her jump, not her climb
    p.rect("Gate", "InkGate", 20, 2, 21, 12)
    p.point("Juno", "Juno", 10, 2)
    p.point("PlayerInput", "PlayerInput", 1.5, 10)
    pad(p, "Pad", 7, 2, "Gate")
    p.rect("LeftNoPortals", "NoPortalZone", 0, 2.5, 1.2, 12)
    p.rect("StartFloorNoPortals", "NoPortalZone", 5, 1.5, 12, 2.2)
    p.rect("StartRoofNoPortals", "NoPortalZone", 1, 11.8, 13.4, 12.5)
    p.rect("MiddleRoofNoPortals", "NoPortalZone", 18.6, 11.8, 20, 12.5)
    p.rect("DividerNoPortals", "NoPortalZone", 11.8, 2, 14.2, 7.3)
    p.rect("MiddleFloorNoPortals", "NoPortalZone", 14, 1.5, 20, 2.2)
    p.rect("FarFloorNoPortals", "NoPortalZone", 21, 1.5, 31, 2.2)
    p.rect("FarRoofNoPortals", "NoPortalZone", 20, 11.8, 31, 12.5)
    p.rect("FarWallNoPortals", "NoPortalZone", 30.8, 2, 31.5, 12)
    p.exit(24, 2, 31, 5, "Page2_2")
    p.start(10, 2)
    time_machine(p, 1.5, 11)
    p.write("Page2_1")


def page2_2():
    """Crosshatch Cliffs: the gate's pad sits on a cliff one crate higher than Juno can reach.

    She shoots the grass by the left wall, pushes the crate against the cliff, hops onto it and
    from its top catches the cliff's edge and climbs onto the pad; standing there, she shoots the
    ceiling over the middle room; then she walks off the cliff and onto the grass. The travel
    puts the crate back where it started, and her ghost pushes it to the cliff again, climbs up
    and holds the gate open while she walks to the exit.
    """
    p = Page(34, 14)
    p.frame()
    p.fill(0, 0, 34, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 5, 2, GRASS)                # the grass by the left wall
    p.fill(0, 12, 34, 14, STONE_DARK)        # the roof, underside at y = 12
    p.fill(3, 12, 4, 14, 0)                  # a notch in it: ground enclosing a room loses its inside
    p.fill(21, 12, 25, 13, WOOD)             # the middle room's ceiling, which takes portals
    # The cliff's top at 9.3: 7.3 above the floor, beyond her hands at the top of a jump from
    # there (about 6.7), 6.3 above the crate's top, within their reach from it.
    p.fill(10, 2, 15, 9, STONE)
    p.fill(17, 2, 19, 7, STONE)              # the divider, 5 high
    p.rect("CliffLip", "NoPortalsWall", 10, 9, 15, 9.3)
    p.rect("Gate", "InkGate", 26, 2, 27, 12)
    p.point("Juno", "Juno", 5.5, 2)
    p.point("PlayerInput", "PlayerInput", 1.5, 10)
    p.point("Crate", "Crate", 7.5, 2.5)
    pad(p, "Pad", 13, 9.3, "Gate")
    p.rect("LeftNoPortals", "NoPortalZone", 0, 2.5, 1.2, 12)
    p.rect("StartFloorNoPortals", "NoPortalZone", 5, 1.5, 10, 2.2)
    p.rect("StartRoofNoPortals", "NoPortalZone", 1, 11.8, 20.4, 12.5)
    p.rect("CliffNoPortals", "NoPortalZone", 9.8, 2, 15.2, 9.4)
    p.rect("GapFloorNoPortals", "NoPortalZone", 15, 1.5, 17, 2.2)
    p.rect("DividerNoPortals", "NoPortalZone", 16.8, 2, 19.2, 7.3)
    p.rect("MiddleFloorNoPortals", "NoPortalZone", 19, 1.5, 26, 2.2)
    p.rect("MiddleRoofNoPortals", "NoPortalZone", 25.6, 11.8, 26, 12.5)
    p.rect("FarFloorNoPortals", "NoPortalZone", 27, 1.5, 33, 2.2)
    p.rect("FarRoofNoPortals", "NoPortalZone", 26, 11.8, 33, 12.5)
    p.rect("FarWallNoPortals", "NoPortalZone", 32.8, 2, 33.5, 12)
    p.exit(28, 2, 33, 5, "Page2_3")
    p.start(5.5, 2)
    time_machine(p, 1.5, 11, tracked=["Crate"])
    p.write("Page2_2")


def page2_3():
    """The ghost's shot: the way out of the sealed room is a portal only the start area can aim at.

    Blue-ruled surfaces take only the main portal (a patch of the start floor and the underside
    of the overhang above the exit shelf), the orange-ruled one only the secondary (inside the
    sealed room, seen through a slit too low for Juno). The shelf stands 8 above the floor, the
    room's roof (which she can climb) 2 below it and 10 away: neither a climb nor a running jump
    gets her up there. So the only pair she can walk into from the start leads into the room,
    and the only way up onto the shelf is out of the room with the main portal under the
    overhang. She shoots the overhang first, waits, moves the main portal to the floor patch,
    shoots the room's wall through the slit and walks in. Her ghost, shooting as she did, puts
    the main portal back under the overhang for as long as she waited: she walks back into the
    secondary then and drops onto the shelf.
    """
    p = Page(28, 16)
    p.frame()
    p.fill(0, 0, 28, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(9, 1, 13, 2, 0)                   # room for the floor patch that takes main portals
    p.fill(0, 15, 28, 16, STONE_DARK)        # the roof, underside at y = 15
    p.fill(10, 15, 11, 16, 0)                # a notch in it: ground enclosing a room loses its inside
    p.fill(1, 2, 7, 10, WOOD)                # the exit shelf, 8 high: beyond a climb from the floor
    p.fill(1, 13, 7, 15, STONE)              # the overhang above it
    p.fill(17, 4, 19, 7, STONE)              # the sealed room's left wall, over a slit
    p.rect("SlitTop", "NoPortalsWall", 17, 3.5, 19, 4)  # which this lip makes 1.5 high
    p.fill(17, 7, 27, 8, STONE_DARK)         # its roof, 6 above the floor
    p.rect("FloorPatch", "MainPortalWall", 9, 1, 13, 2)
    p.rect("Overhang", "MainPortalWall", 2, 12.5, 6.5, 13)
    p.rect("RoomWall", "SecondaryPortalWall", 26.5, 2, 27, 5.5)
    p.point("Juno", "Juno", 13.5, 2)
    p.point("PlayerInput", "PlayerInput", 8, 14)
    p.rect("ShelfNoPortals", "NoPortalZone", 1, 2, 7.2, 10.2)
    p.rect("OverhangNoPortals", "NoPortalZone", 6.5, 12.8, 7.2, 15)
    p.rect("RoofNoPortals", "NoPortalZone", 7, 14.8, 27, 15.5)
    p.rect("StartFloorNoPortals", "NoPortalZone", 7, 1.5, 9, 2.2)
    p.rect("StartFloorNoPortals2", "NoPortalZone", 13, 1.5, 17, 2.2)
    p.rect("RoomLeftNoPortals", "NoPortalZone", 16.8, 3.5, 17.2, 8)
    p.rect("RoomTopNoPortals", "NoPortalZone", 16.8, 7.8, 27, 8.2)
    p.rect("RoomInnerLeftNoPortals", "NoPortalZone", 18.8, 3.5, 19.2, 7)
    p.rect("RoomCeilingNoPortals", "NoPortalZone", 19, 6.8, 27, 7.2)
    p.rect("RoomInnerRightNoPortals", "NoPortalZone", 26.8, 5.5, 27.2, 7)
    p.rect("RoomFloorNoPortals", "NoPortalZone", 17, 1.5, 26.5, 2.2)
    p.rect("RightNoPortals", "NoPortalZone", 26.8, 8, 28, 15)
    p.exit(1, 10, 7, 12.5, "Page2_4")
    p.start(13.5, 2)
    time_machine(p, 8, 13)
    p.write("Page2_3")


if __name__ == "__main__":
    page2_1()
    page2_2()
    page2_3()
