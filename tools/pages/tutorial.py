#!/usr/bin/env python3
"""Writes the three teaching pages that open chapter 1 as Tiled maps.

    Tutorial1 "First Steps": walking, jumping and climbing a ledge too high to jump onto.
    Tutorial2 "A Hole in the Page": the main portal, with the other end already open.
    Tutorial3 "Both Ends": the main portal, then the secondary one.

Each page locks the portal triggers until it has said what they do, shows a prompt for the
next move (keys, pad buttons or a finger, whichever the player is using) and says a line in the
dialog box at each step. The wiring is the pages' own events, written as bindings.

Run from anywhere: python3 tools/pages/tutorial.py. Units as in chapter1.py.
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from chapter1 import GRASS, METAL, STONE, STONE_DARK, TILE, WOOD, Page  # noqa: E402

GESTURES = ("Walk", "Jump", "Climb", "Push", "Pull", "Tap", "DoubleTap")


class TeachingPage(Page):
    def id_of(self, name):
        return next(o["id"] for o in self.objects if o["name"] == name)

    def thing(self, name, cls, x, y, properties=()):
        obj = self.point(name, cls, x, y)
        if properties:
            obj["properties"] = list(properties)
        return obj

    def say(self, name, *sentences, auto=None, then=None):
        """A monologue; `auto` starts it that many seconds after the page opens."""
        values = {f"Monologue.sentences[{i}]": s for i, s in enumerate(sentences)}
        p = [{"name": k, "type": "string", "value": v} for k, v in values.items()]
        if auto is not None:
            p += [{"name": "Monologue.autoStart", "type": "bool", "value": True},
                  {"name": "Monologue.startDelay", "type": "float", "value": float(auto)}]
        if then:
            p.append({"name": "Monologue.OnCompleteCallback", "type": "string", "value": then})
        return self.thing(name, "Monologue", 1, self.h - 1, p)

    def zone(self, name, x0, y0, x1, y1, on_enter):
        return self.rect(name, "TriggerZone", x0, y0, x1, y1, properties=[
            {"name": "TriggerZone.OnEnter", "type": "string", "value": on_enter}])

    def prompt(self, anchors):
        """The control prompt and its seven anchors (gesture name -> (x, y)); gestures a page
        does not use share the walk anchor."""
        for gesture in GESTURES:
            x, y = anchors.get(gesture, anchors["Walk"])
            self.point(f"{gesture}Anchor", "Anchor", x, y)
        refs = [{"name": f"FingerTutorial.holders[{i}]", "type": "object", "value": self.id_of(f"{g}Anchor")}
                for i, g in enumerate(GESTURES)]
        return self.thing("Prompt", "TutorialPrompt", *anchors["Walk"], refs)

    def basics(self, juno_x, tutorial_bindings):
        self.point("Juno", "Juno", juno_x, 2)
        self.point("PlayerInput", "PlayerInput", 1, self.h - 2)
        self.thing("DialogCanvas", "DialogCanvas", 2, self.h - 2)
        self.thing("Tutorial", "Tutorial", 3, self.h - 2,
                   [{"name": f"Tutorial.{event}", "type": "string", "value": value}
                    for event, value in tutorial_bindings.items()])


def tutorial1():
    """First Steps: a step to jump onto, then a wall too high to jump but not to climb.

    Juno jumps a little under 5 and reaches 1.7 higher with her hands, so the wall's 6 above
    the step is out of a jump's reach and in a grab's. Beyond it the page drops to the floor
    and the exit.
    """
    p = TeachingPage(40, 16)
    p.frame()
    p.fill(0, 0, 40, 2, STONE_DARK)          # floor, top at y = 2
    p.fill(1, 1, 10, 2, GRASS)
    p.fill(10, 2, 20, 4, STONE)              # the step, top at y = 4
    p.fill(20, 2, 26, 10, WOOD)              # the wall, 6 above the step
    p.basics(3, {"OnHanging": "Prompt/FingerTutorial.PlayTutorialClimb; HangHint/Monologue.PlayMonologue"})
    p.prompt({"Walk": (5, 5.5), "Jump": (8, 6), "Climb": (18, 11.5)})
    p.say("Intro", "A blank page. Juno has to find her way across it.", "Walk to the right.", auto=0.3)
    p.say("JumpHint", "A step. Jump onto it.")
    p.say("WallHint", "Too high to jump onto.", "Jump at the wall and catch its top edge.")
    p.say("HangHint", "Now climb up: press up, or jump again.")
    p.say("TopHint", "Well done! The page corner over there leads on.")
    p.zone("WalkZone", 1, 2, 6, 5, "Prompt/FingerTutorial.PlayTutorialWalk")
    p.zone("JumpZone", 6, 2, 10, 5, "Prompt/FingerTutorial.PlayTutorialJump; JumpHint/Monologue.PlayMonologue")
    p.zone("WallZone", 15, 4, 20, 7, "Prompt/FingerTutorial.PlayTutorialJump; WallHint/Monologue.PlayMonologue")
    p.zone("TopZone", 20, 10, 26, 13, "Prompt/FingerTutorial.Disable; TopHint/Monologue.PlayMonologue")
    p.exit(33, 2, 38, 5, "Tutorial2")
    p.start(3, 2)
    p.write("Tutorial1")


def tutorial2():
    """A Hole in the Page: the main portal.

    A wall reaching nearly to the top of the page splits it. The far end of a portal pair is
    already open in the floor beyond it; Juno opens the near end on the wall's face and walks
    in. Her side's floor takes no portals, so the wall's face is where she aims. The page's own portal is
    there from the start, so the first one the player opens completes the pair, and the arrows
    show both ends.
    """
    p = TeachingPage(40, 16)
    p.frame()
    p.fill(0, 0, 40, 2, STONE_DARK)
    p.fill(1, 1, 18, 2, GRASS)
    p.fill(18, 2, 20, 15, STONE)             # the wall, 13 high
    p.fill(20, 1, 39, 2, WOOD)
    p.basics(4, {"OnCreateFirstPortal": "Prompt/FingerTutorial.PlayTutorialWalk; WalkInHint/Monologue.PlayMonologue"})
    p.thing("FarEnd", "PresetPortal", 27, 2)
    p.rect("FloorNoPortals", "NoPortalZone", 1, 1, 18, 2.3)
    p.prompt({"Walk": (9, 6), "Tap": (13, 7)})
    p.say("Intro", "This wall is too high even to climb.",
          "But look: there is a hole in the page on the other side.",
          auto=0.3, then="Tutorial/Tutorial.EnableMainPortalInput; Prompt/FingerTutorial.PlayTutorialTap; "
                         "AimHint/Monologue.PlayMonologue")
    p.say("AimHint", "Aim at the wall beside you and shoot: the near end opens there.")
    p.say("WalkInHint", "Now walk into it.")
    p.exit(32, 2, 38, 5, "Tutorial3")
    p.start(4, 2)
    p.write("Tutorial2")


def tutorial3():
    """Both Ends: the main portal on the ledge's face, the secondary high on the far wall.

    The exit ledge is 8 high, beyond any climb. Juno opens the main portal low on the ledge's
    face, then the secondary high on the page's right wall, above the ledge, and walks in: she
    comes out of the right wall heading left and drops onto the ledge. The wall is tall enough
    for a shot from the floor to pass over the ledge's corner.
    """
    p = TeachingPage(32, 20)
    p.frame()
    p.fill(0, 0, 32, 2, STONE_DARK)
    p.fill(1, 1, 20, 2, GRASS)
    p.fill(20, 2, 31, 10, WOOD)              # the exit ledge, 8 high
    p.basics(4, {
        "OnCreateFirstPortal": "Tutorial/Tutorial.EnableSecondaryPortalInput; "
                               "Prompt/FingerTutorial.PlayTutorialDoubleTap; SecondHint/Monologue.PlayMonologue",
        "OnCreateSecondPortal": "Prompt/FingerTutorial.PlayTutorialWalk; ThroughHint/Monologue.PlayMonologue",
    })
    p.rect("FloorNoPortals", "NoPortalZone", 1, 1, 20, 2.3)
    p.rect("LeftWallNoPortals", "NoPortalZone", 0, 0, 1.3, 16)
    p.rect("LedgeTopNoPortals", "NoPortalZone", 20, 9.7, 31, 10.3)
    p.rect("LedgeFaceTopNoPortals", "NoPortalZone", 19.7, 6, 20.3, 10.3)
    p.prompt({"Walk": (12, 6), "Tap": (15, 7), "DoubleTap": (15, 7)})
    p.say("Intro", "This time Juno opens both ends herself.",
          auto=0.3, then="Tutorial/Tutorial.EnableMainPortalInput; Prompt/FingerTutorial.PlayTutorialTap; "
                         "MainHint/Monologue.PlayMonologue")
    p.say("MainHint", "First the main portal: shoot the foot of the ledge's wall.")
    p.say("SecondHint", "Then the secondary one: shoot the high wall above the ledge.")
    p.say("ThroughHint", "The arrows show both ends. Walk in at one, come out of the other.")
    p.exit(24, 10, 30, 13, "Page1_1")
    p.start(4, 2)
    p.write("Tutorial3")


if __name__ == "__main__":
    tutorial1()
    tutorial2()
    tutorial3()
