#!/usr/bin/env python3
"""Writes the puzzle pages Page1_1 to Page1_5 of chapter 1 as Tiled maps.

Each page has an entrance ("Start", where Juno arrives from the page before) and an exit area
that leads on to the next page.

Run from anywhere: python3 tools/pages/chapter1.py. The pages land in assets/scenes/; once
written they can be touched up in Tiled, but a rerun overwrites them.

Everything below is in game units: one tile is one unit and (0, 0) is the map's bottom-left
corner, so a tile at (x, y) covers x..x+1, y..y+1.
"""

import json
import pathlib

SCENES = pathlib.Path(__file__).resolve().parents[2] / "assets" / "scenes"
TILE = 64

# Tile ids of sketch_tiles.tsj plus one (first gid 1).
GRASS, GRASS_EDGE, STONE, STONE_DARK, WOOD, METAL = 1, 2, 3, 4, 5, 6


class Page:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.grid = [[0] * width for _ in range(height)]
        self.objects = []

    def fill(self, x0, y0, x1, y1, tile):
        """Fills the tiles covering x0..x1, y0..y1 (game units, upper bounds exclusive)."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.grid[self.h - 1 - y][x] = tile

    def frame(self, tile=STONE_DARK):
        # Side walls up to the top; the page stays open above, like the sketchbook's first page.
        self.fill(0, 0, 1, self.h, tile)
        self.fill(self.w - 1, 0, self.w, self.h, tile)

    def _obj(self, name, cls, **shape):
        obj = {"id": len(self.objects) + 1, "name": name, "type": cls, "rotation": 0,
               "visible": True}
        obj.update(shape)
        self.objects.append(obj)
        return obj

    def point(self, name, cls, x, y):
        return self._obj(name, cls, point=True, x=x * TILE, y=(self.h - y) * TILE, width=0,
                         height=0)

    def rect(self, name, cls, x0, y0, x1, y1, properties=None):
        obj = self._obj(name, cls, x=x0 * TILE, y=(self.h - y1) * TILE,
                        width=(x1 - x0) * TILE, height=(y1 - y0) * TILE)
        if properties:
            obj["properties"] = properties
        return obj

    def start(self, x, y):
        """Juno's arrival point: a page entered from another one puts her here.

        The entrance names her by her object id, so she must be placed before it; the id is
        looked up rather than assumed, as objects placed ahead of her shift it.
        """
        juno = next(o["id"] for o in self.objects if o["type"] == "Juno")
        return self._obj("Start", "Entrance", point=True, x=x * TILE, y=(self.h - y) * TILE,
                         width=0, height=0, properties=[
                             {"name": "SceneTransitionDestination.transitioningObject",
                              "type": "object", "value": juno}])

    def exit(self, x0, y0, x1, y1, next_page):
        """The exit area: walking into it moves on to `next_page`."""
        return self.rect("Exit", "ExitArea", x0, y0, x1, y1, properties=[
            {"name": "TransitionPoint.newSceneName", "type": "string", "value": next_page}])

    def write(self, name):
        doc = {
            "compressionlevel": -1, "height": self.h, "width": self.w, "infinite": False,
            "orientation": "orthogonal", "renderorder": "right-down",
            "tiledversion": "1.8.2", "version": "1.8", "type": "map",
            "tileheight": TILE, "tilewidth": TILE,
            "nextlayerid": 3, "nextobjectid": len(self.objects) + 1,
            "tilesets": [{"firstgid": 1, "source": "../tiled/sketch_tiles.tsj"}],
            "layers": [
                {"data": [t for row in self.grid for t in row], "height": self.h,
                 "width": self.w, "id": 1, "name": "Ground", "opacity": 1,
                 "type": "tilelayer", "visible": True, "x": 0, "y": 0},
                {"draworder": "topdown", "id": 2, "name": "Objects", "objects": self.objects,
                 "opacity": 1, "type": "objectgroup", "visible": True, "x": 0, "y": 0},
            ],
        }
        path = SCENES / f"{name}.tmj"
        path.write_text(json.dumps(doc, indent=1) + "\n")
        print("wrote", path)


def page1_1():
    """The Blank Page: a walk across the sheet, every move the teaching pages showed.

    Juno starts on grass, jumps up through a one-way ledge and walks off its end onto the first
    of three steps (up 2, up 2, down 2), jumps the gap beyond the last one, which falls out of
    the page, crouches under a low ceiling (2 above the floor, a tenth over her head) and stands
    in the exit on the wooden floor at the far wall. Nothing asks for a portal. The page is 40
    wide, like the rest of the chapter, so the camera shows Juno as large as on those.
    """
    p = Page(40, 14)
    p.frame()
    p.fill(0, 0, 40, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 10, 2, GRASS)               # grass where Juno starts
    p.fill(10, 2, 14, 4, STONE)              # the first step, top at y = 4
    p.fill(14, 2, 19, 6, STONE)              # the top step, 2 higher
    p.fill(19, 2, 22, 4, STONE)              # and 2 down again: the gap's edge
    p.fill(22, 0, 26, 2, 0)                  # the gap, 4 wide, open below the page
    p.fill(26, 1, 39, 2, WOOD)               # the wooden floor to the far wall
    # The low ceiling stands clear of where the longest jump over the gap comes down.
    p.fill(33, 4, 36, 6, METAL)
    p.point("Juno", "Juno", 3, 2)
    p.point("PlayerInput", "PlayerInput", 1, 12)
    p.rect("Ledge", "OneWayPlatform", 5, 5, 9, 5.25)
    p.exit(36, 2, 39, 6, "Page1_2")
    p.start(3, 2)
    p.write("Page1_1")


def page1_2():
    """Pencil Lines: the exit ledge stands behind a wall too high to jump or climb.

    Juno shoots one portal high on the far wall over the divider and one on the divider's face
    beside her, then walks through and drops out onto the ledge. The divider's 8 are beyond her
    hands at the top of any jump (about 7 above her feet); it stands far enough from her start
    that a shot from there clears its top to the far wall, which reaches 20 up.
    """
    p = Page(40, 20)
    p.frame()
    p.fill(0, 0, 40, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 23, 2, GRASS)               # grass on Juno's side
    p.fill(21, 2, 23, 10, STONE)             # the divider, 8 high
    p.fill(28, 2, 39, 7, WOOD)               # the exit ledge, top at y = 7
    p.point("Juno", "Juno", 3, 2)
    p.point("PlayerInput", "PlayerInput", 1, 14)
    # The far wall above the top of the page takes no portals.
    p.rect("TopNoPortals", "NoPortalZone", 38.5, 18.9, 40, 20)
    p.exit(28, 7, 39, 10, "Page1_3")
    p.start(3, 2)
    p.write("Page1_2")



def page1_3():
    """Drop and fling: a metal fence with a slot cut through it splits the page.

    Juno starts on a shelf over the pit, against the fence's upper part. She puts the main
    portal high on the launch block's face and the secondary on the pit floor below the shelf's
    edge, then drops off the shelf into it: the fall's speed comes out of the launch block
    sideways, through the slot between the fence's two parts, onto the far side. Walking into a
    portal only gives the slowest exit speed, which falls short of the slot's sill; the far side
    takes no portals at all.

    Nothing reachable without portals looks over the far side (Juno's reach is in
    assets/tiled/README.md). The sill stands 6.5 above the pit floor, a unit more than the rule,
    as jumps pressed with the crouch still rise higher; a ceiling closes the start side at the
    page's top, so no jump gets over the fence's top there; and a fall from the shelf's edge
    comes past its underside too late, and too fast, to turn into the slot.
    """
    p = Page(40, 18)
    p.frame()
    p.fill(0, 0, 40, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(3, 1, 9, 2, 0)                    # the pit, one deeper, its floor at y = 1
    p.fill(3, 0, 9, 1, GRASS)
    p.fill(1, 1, 3, 12, STONE)               # launch block, right face at x = 3
    p.fill(9, 1, 11, 7, METAL)               # the fence's lower part, the sill on it
    p.fill(7, 12, 11, 13, WOOD)              # the start shelf, top at y = 13: the slot's top
    p.fill(9, 13, 11, 18, METAL)             # the fence's upper part, up to the page's top
    p.fill(1, 17, 9, 18, STONE_DARK)         # a ceiling over the start side, at the page's top
    p.point("Juno", "Juno", 8, 13)
    p.point("PlayerInput", "PlayerInput", 1, 16)
    p.rect("Sill", "NoPortalsWall", 9, 7, 11, 7.5)
    p.rect("ShelfNoPortals", "NoPortalZone", 7, 12, 11, 13)
    # The fence's two parts take no portals; the slot between them stays clear air.
    p.rect("FenceNoPortals", "NoPortalZone", 9, 1, 11, 7)
    p.rect("UpperFenceNoPortals", "NoPortalZone", 9, 13, 11, 18)
    p.rect("CeilingNoPortals", "NoPortalZone", 1, 17, 9, 18)
    p.rect("FarSideNoPortals", "NoPortalZone", 11, 1, 40, 18)
    p.exit(15, 2, 39, 5, "Page1_4")
    p.start(8, 13)
    p.write("Page1_3")


def page1_4():
    """Eraser Crumbs: the exit ledge stands one crate higher than Juno can reach.

    Juno's hands reach about 6.7 above her feet at the top of a jump (7.1 with one pressed as
    she crouches), so the ledge's 7 tiles and their 0.3 lip, which takes no portals, stand
    clear of any jump from the floor; from the crate's top she catches the edge and climbs.
    The crate cannot cross the low wall that splits the floor, but it can fall into a portal on
    the grass in front of it and come out of the ledge's face. Juno moves that portal off the
    face (it would send her back), hops the wall, pushes the crate to the ledge and climbs from
    its top: three portals. Only the grass and the ledge's face take portals, so she cannot
    fling herself up there: every exit either points up in the start area or sideways away from
    the ledge.
    """
    p = Page(36, 16)
    p.frame()
    p.fill(0, 0, 36, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 12, 2, GRASS)               # grass in the start area
    p.fill(7, 1, 11, 2, 0)                   # a shallow dip in it, 4 wide: the floor portal's place
    p.fill(12, 2, 14, 5, STONE)              # the low wall, 3 high: Juno hops it, the crate not
    p.fill(25, 2, 35, 9, WOOD)               # the exit ledge, 7 high, 11 from the low wall
    p.point("Juno", "Juno", 2, 2)
    p.point("PlayerInput", "PlayerInput", 1, 14)
    p.point("Crate", "Crate", 4.5, 2.5)
    p.rect("LeftWallNoPortals", "NoPortalZone", 0, 0, 1, 16)
    p.rect("MiddleNoPortals", "NoPortalZone", 12, 0, 25, 16)
    p.rect("LedgeLip", "NoPortalsWall", 25, 9, 35, 9.3)
    p.rect("LedgeNoPortals", "NoPortalZone", 25, 6.5, 36, 16)
    p.exit(25, 9.3, 35, 12.3, "Page1_5")
    p.start(2, 2)
    p.write("Page1_4")

def page1_5():
    """Dog-Eared Corner: the exit sits on the folded corner, 9 high, far above any jump.

    Only a fall gives Juno the speed to get up there. A ladder of one-way ledges climbs to a
    launch ledge 12 above the floor. From the floor she first shoots a portal where a run off
    the launch ledge lands and one on the floor in front of the corner; then she climbs, runs
    off, drops into the first and rises out of the second, steering onto the corner's top. The
    corner and the wall above it take no portals, so she cannot simply step through into it.
    """
    p = Page(40, 18)
    p.frame()
    p.fill(0, 0, 40, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 31, 2, GRASS)               # grass: the floor that takes portals
    p.fill(31, 2, 39, 10, STONE)             # the dog-eared corner, 9 high
    p.fill(31, 10, 39, 11, WOOD)             # its top, at y = 11
    for i, (x, top) in enumerate([(1, 5), (5, 8), (1, 11), (5, 14)]):
        p.rect(f"Ledge{i + 1}", "OneWayPlatform", x, top - 0.25, x + 4, top)
    p.point("Juno", "Juno", 14, 2)
    p.point("PlayerInput", "PlayerInput", 1, 16)
    p.rect("CornerNoPortals", "NoPortalZone", 31, 1, 39, 11.3)
    p.rect("RightWallNoPortals", "NoPortalZone", 38.5, 11, 40, 18)
    p.exit(31, 11, 39, 14, "Page2_1")
    p.start(14, 2)
    p.write("Page1_5")


if __name__ == "__main__":
    page1_1()
    page1_2()
    page1_3()
    page1_4()
    page1_5()
