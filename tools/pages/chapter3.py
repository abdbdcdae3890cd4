#!/usr/bin/env python3
"""Writes the enemy pages Page3_1 to Page3_3 and Page3_5 of chapter 3 ("Watercolour Wash") as Tiled maps.

Run from anywhere: python3 tools/pages/chapter3.py. The pages land in assets/scenes/; a rerun
overwrites them. Units as in chapter1.py: one tile is one unit, (0, 0) the bottom-left corner.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chapter1 import GRASS, METAL, STONE, STONE_DARK, WOOD, Page  # noqa: E402


def prop(name, kind, value):
    return {"name": name, "type": kind, "value": value}


def no_portals(p, extra):
    """The floor, the side walls and the pen's walls take no portals: these pages are about
    getting past enemies on foot."""
    p.rect("FloorNoPortals", "NoPortalZone", 0, 0, p.w, 2.3)
    p.rect("LeftWallNoPortals", "NoPortalZone", 0, 0, 1.3, p.h)
    p.rect("RightWallNoPortals", "NoPortalZone", p.w - 1.3, 0, p.w, p.h)
    for i, (x0, y0, x1, y1) in enumerate(extra):
        p.rect(f"PenWall{i + 1}NoPortals", "NoPortalZone", x0, y0, x1, y1)


def page3_1():
    """Wet on Wet: the first biter patrols a pen on the way to the exit.

    The pen's low walls keep it in; a running jump carries Juno over the pen and the biter,
    while a walk through the pen costs a bite.
    """
    p = Page(32, 14)
    p.frame()
    p.fill(0, 0, 32, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 31, 2, GRASS)
    p.fill(13, 2, 14, 3, STONE)              # the pen's low walls, 1 high
    p.fill(19, 2, 20, 3, STONE)
    p.point("Juno", "Juno", 3, 2)
    p.point("PlayerInput", "PlayerInput", 1, 12)
    p.point("Biter", "Chomper", 16.5, 2)["properties"] = [prop("EnemyBehaviour.speed", "float", 1.5)]
    no_portals(p, [(12.7, 2, 14.3, 3.3), (18.7, 2, 20.3, 3.3)])
    p.exit(26, 2, 31, 5, "Page3_2")
    p.start(3, 2)
    p.write("Page3_1")


def page3_2():
    """Bleeding Edges: a spawner keeps two biters in the pen before the exit, five in all.

    The biters turn short of the pen's walls, just onto the thorns there, so each dies within
    a few seconds and comes back four seconds later. Juno crosses in two running jumps, over
    the first thorns into the pen and over the second thorns and the far wall, while it is
    empty.
    """
    p = Page(36, 14)
    p.frame()
    p.fill(0, 0, 36, 2, STONE_DARK)
    p.fill(1, 1, 35, 2, GRASS)
    p.fill(12, 2, 13, 3, STONE)
    p.fill(25, 2, 26, 3, STONE)
    p.point("Juno", "Juno", 3, 2)
    p.point("PlayerInput", "PlayerInput", 1, 12)
    p.point("Spawner", "EnemySpawner", 19, 2)["properties"] = [
        prop("EnemySpawner.totalEnemiesToBeSpawned", "int", 5),
        prop("EnemySpawner.concurrentEnemiesToBeSpawned", "int", 2),
        prop("EnemySpawner.spawnArea", "float", 6),
        prop("EnemySpawner.spawnDelay", "float", 3)]
    p.point("Thorns1", "Thorns", 15.5, 2)
    p.point("Thorns2", "Thorns", 22.5, 2)
    no_portals(p, [(11.7, 2, 13.3, 3.3), (24.7, 2, 26.3, 3.3)])
    p.exit(30, 2, 35, 5, "Page3_3")
    p.start(3, 2)
    p.write("Page3_2")


def page3_3():
    """Rinse (the guard): a biter guards a low tunnel to the exit, and its bite sends Juno back.

    The tunnel is a trench one below the floor, roofed two high over all of the guard's beat, so
    Juno can neither jump the guard nor get it out: its walk turns short of the trench's walls
    and its bite's lunge stops at them. Its open ends are where Juno drops in and climbs out,
    past the guard's turns. Juno puts the main portal in the trench floor where the guard walks
    and the secondary in the spike pit behind her start: the guard walks into the floor portal
    and ends in the pit. Then she moves the main portal out of her way, onto the wall behind
    her, and walks to the exit.
    """
    p = Page(34, 14)
    p.frame()
    p.fill(0, 0, 34, 3, STONE_DARK)          # floor, top at y = 3
    p.fill(5, 2, 33, 3, GRASS)
    p.fill(1, 1, 5, 3, 0)                    # the spike pit, floor at y = 1
    p.fill(1, 0, 5, 1, GRASS)
    p.fill(13, 1, 28, 3, 0)                  # the trench, floor at y = 2
    p.fill(13, 1, 28, 2, WOOD)
    p.fill(14, 4, 26, 14, STONE)             # its roof: 2 high inside, open over x 13..14 and 26..28
    p.point("Juno", "Juno", 8, 3)
    p.point("PlayerInput", "PlayerInput", 1, 12)
    p.point("Guard", "Chomper", 20, 2)["properties"] = [
        prop("EnemyBehaviour.speed", "float", 1.5),
        prop("BodyHit/Damager.forceRespawn", "bool", True),
        prop("MeleeHit/Damager.forceRespawn", "bool", True)]
    p.point("Spikes1", "SpikePit", 2.5, 1)
    p.point("Spikes2", "SpikePit", 3.5, 1)
    p.rect("RoofNoPortals", "NoPortalZone", 14, 3.5, 26, 14)
    p.rect("ExitSideNoPortals", "NoPortalZone", 26, 0, 34, 14)
    p.exit(29, 3, 33, 6, "Page3_4")
    p.start(8, 3)
    p.write("Page3_3")


def page3_5():
    """The Last Spread: a spitter stands on a perch just inside the corridor to the exit.

    Its touch sends Juno back (even in the moment after a hit, when nothing else can hurt her),
    and the roof over its perch leaves no room to jump it or stand on it. Its globs come at Juno
    on an arc out of the corridor's mouth; a pillar in front of her start is cover, and a glob
    aimed at her feet behind it splashes on the pillar's face. That face and the stretch of the
    roof over the spitter are the page's only surfaces that take portals (the stretch is just
    long enough for one, so a portal there is over the spitter's head). Juno hops the pillar,
    opens one portal in the roof and one on the pillar's face, and hops back into cover: the
    next glob lands in the face's portal and drops out of the roof onto the spitter. Walked into,
    the face's portal drops Juno on the spitter too.
    """
    p = Page(36, 16)
    p.frame()
    p.fill(0, 0, 36, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 18, 2, GRASS)
    p.fill(11, 2, 12, 6, WOOD)               # the pillar, 4 high: cover that takes portals
    p.fill(17, 2, 35, 4, STONE)              # the ledge, top at y = 4
    p.fill(20, 7, 35, 16, STONE_DARK)        # the roof, 3 above the ledge over the spitter
    p.fill(24, 6, 35, 7, STONE_DARK)         # and 2 above it over the corridor beyond
    p.point("Juno", "Juno", 3, 2)
    p.point("PlayerInput", "PlayerInput", 1, 14)
    # The spitter's perch, half a tile over the ledge: under the roof there is no room over it.
    p.rect("Perch", "OneWayPlatform", 21, 4.25, 23, 4.5)
    p.point("Spitter", "Spitter", 22, 4.5)["properties"] = [
        prop("SpriteRenderer.flipX", "bool", True),
        prop("EnemyBehaviour.viewDistance", "float", 14),
        prop("Damageable.startingHealth", "int", 1),
        prop("BodyHit/Damager.forceRespawn", "bool", True),
        prop("BodyHit/Damager.ignoreInvincibility", "bool", True)]
    p.rect("FloorNoPortals", "NoPortalZone", 0, 0, p.w, 2.3)
    p.rect("LeftWallNoPortals", "NoPortalZone", 0, 0, 1.3, p.h)
    p.rect("LedgeNoPortals", "NoPortalZone", 16.7, 2, p.w, 4.6)
    p.rect("CorridorNoPortals", "NoPortalZone", 23.65, 4, p.w, 6.3)
    p.rect("RoofFaceNoPortals", "NoPortalZone", 19.7, 7.4, 20.3, p.h)
    p.exit(30, 4, 35, 6, "Page3_6")
    p.start(3, 2)
    p.write("Page3_5")


if __name__ == "__main__":
    page3_1()
    page3_2()
    page3_3()
    page3_5()
