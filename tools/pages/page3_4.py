#!/usr/bin/env python3
"""Writes Page3_4 "Lock and Key", chapter 3's keys-and-doors page.

A keyed door stands in a wall that reaches the top of the page. The key lies on a shelf behind
Juno: she jumps up to take it, and the door opens as she comes near and shuts again once she
has gone through. The exit beyond asks for the key too. The far side takes no portals, so no
pair of portals carries her past the door.

Run from anywhere: python3 tools/pages/page3_4.py (it uses chapter1.py's Page).
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chapter1 import GRASS, METAL, STONE, STONE_DARK, WOOD, Page  # noqa: E402


def page3_4():
    p = Page(36, 16)
    p.frame()
    p.fill(0, 0, 36, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 12, 2, GRASS)               # grass on Juno's side
    p.fill(6, 2, 10, 4, WOOD)                # the key's shelf, 2 high
    p.fill(12, 5, 13, 16, METAL)             # the wall over the door, up to the page's top
    p.point("Juno", "Juno", 3, 2)
    p.point("PlayerInput", "PlayerInput", 1, 14)
    p.point("Key", "Key", 8, 4.6)
    p.point("Door", "KeyDoor", 12.5, 2)
    # The far side's surfaces: its floor, the right wall and the wall's far face.
    p.rect("FarFloorNoPortals", "NoPortalZone", 12, 1, 36, 2.3)
    p.rect("RightWallNoPortals", "NoPortalZone", 34.7, 2, 36, 16)
    p.rect("WallFaceNoPortals", "NoPortalZone", 12, 5, 13.3, 16)
    p.rect("Exit", "KeyExitArea", 28, 2, 35, 5, properties=[
        {"name": "TransitionPoint.newSceneName", "type": "string", "value": "Page3_5"}])
    p.start(3, 2)
    p.write("Page3_4")


if __name__ == "__main__":
    page3_4()
