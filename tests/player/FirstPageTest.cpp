// The recorded walk through the first page and on into the second, replayed headlessly on the
// real game binary: once with the keyboard and once on the touch screen, where the same walk is
// a dragged joystick.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

namespace {

using folio::testsupport::RunFolioFile;

TEST(FirstPage, WalkthroughReachesTheFarWall) {
    struct Case {
        const char* scenario;
        const char* args;
    };
    for (const Case c :
         {Case{"tests/scenarios/page1_1_walkthrough.scn", ""}, Case{"tests/scenarios/page1_1_touch.scn", "--touch"}}) {
        SCOPED_TRACE(c.scenario);
        const auto run = RunFolioFile(c.scenario, c.args);
        ASSERT_EQ(run.status, 0) << run.err;

        // The whole page is in view, and it is no wider than the chapter's other pages: on the
        // 16:9 test screen the camera shows at most 22.5 units up, so Juno (1.9 tall) stands at
        // least a twelfth of the screen high rather than a small figure on empty paper.
        EXPECT_LE(run.Dump("\"Level/Main Camera\"", "Camera.orthographicSize").get<float>(), 11.25f + 1e-3f);

        const auto start = run.Dump("Juno", "transform.position", 0);
        EXPECT_FLOAT_EQ(start[0].get<float>(), 3);
        EXPECT_NEAR(start[1].get<float>(), 2, 0.01);
        EXPECT_EQ(run.Dump("Juno", "PlayerCharacterBase.surface", 0), "Grass");

        // Up through the one-way ledge (its top is at 5.25) and standing on it.
        const auto onLedge = run.Dump("Juno", "transform.position", 1);
        EXPECT_NEAR(onLedge[1].get<float>(), 5.25, 0.02);
        EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded", 0), true);

        // Off the ledge's end and down onto the first step (top at 4), stopped by the top step's
        // face at x = 14: her climbing hand, half a unit out from her middle, meets it first.
        const auto atFace = run.Dump("Juno", "transform.position", 2);
        EXPECT_NEAR(atFace[0].get<float>(), 13.5, 0.02);
        EXPECT_NEAR(atFace[1].get<float>(), 4, 0.02);

        // A hop up onto the top step (x = 14..19, top at 6).
        const auto onTop = run.Dump("Juno", "transform.position", 3);
        EXPECT_GT(onTop[0].get<float>(), 14);
        EXPECT_LT(onTop[0].get<float>(), 19);
        EXPECT_NEAR(onTop[1].get<float>(), 6, 0.02);

        // Over the last step and the gap (x = 22..26), running on the wooden floor.
        const auto pastGap = run.Dump("Juno", "transform.position", 4);
        EXPECT_GT(pastGap[0].get<float>(), 27);
        EXPECT_NEAR(pastGap[1].get<float>(), 2, 0.02);
        EXPECT_EQ(run.Dump("Juno", "Animator.state", 0), "NoWeapon.Locomotion");
        EXPECT_EQ(run.Dump("Juno", "Animator.clip", 0), "Run");

        // Stopped with all of her under the low ceiling (x = 33..36), where she crouches and
        // stands up again.
        const auto underCeiling = run.Dump("Juno", "transform.position", 5);
        EXPECT_GT(underCeiling[0].get<float>(), 33.45);
        EXPECT_LT(underCeiling[0].get<float>(), 35.55);
        EXPECT_NEAR(underCeiling[1].get<float>(), 2, 0.02);
        EXPECT_EQ(run.Dump("Juno", "Animator.state", 1), "NoWeapon.Crouch");
        EXPECT_EQ(run.Dump("Juno", "Animator.state", 2), "NoWeapon.Locomotion");
        EXPECT_EQ(run.Dump("Juno", "Animator.clip", 2), "Idle");

        // In the exit area in front of the far wall (x = 36..39): passing the page takes her
        // controls, so she stops a few steps in, with the run key still held.
        const auto end = run.Dump("Juno", "transform.position", 6);
        EXPECT_GT(end[0].get<float>(), 36);
        EXPECT_LT(end[0].get<float>(), 37);
        EXPECT_NEAR(end[1].get<float>(), 2, 0.02);
        EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded", 1), true);
        EXPECT_EQ(run.Dump("Juno", "PlayerCharacterBase.surface", 1), "Wood");

        // Rated on the page-passed screen (no portals were needed), then on to the next page:
        // its loading card, then Juno at its entrance.
        EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), 3);
        EXPECT_EQ(run.Dump("UILevelPass/PassCanvas/Card/PortalCount", "Text.text"), "Portals - 0/0");
        EXPECT_EQ(run.Dump("ScreenFader/Loading/Card/Page", "Text.text"), "Pencil Lines");
        EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene"), "Page1_2");
        const auto arrived = run.Dump("Juno", "transform.position", 7);
        EXPECT_FLOAT_EQ(arrived[0].get<float>(), 3);
        EXPECT_NEAR(arrived[1].get<float>(), 2, 0.01);
    }
}

TEST(FirstPage, AFallThroughTheGapStartsThePageAgain) {
    const auto run = RunFolioFile("tests/scenarios/page1_1_fall.scn");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_LT(run.Dump("Juno", "transform.position", 0)[1].get<float>(), 0) << "below the page";
    EXPECT_EQ(run.Dump("Juno", "Damageable.CurrentHealth"), 4);
    const auto back = run.Dump("Juno", "transform.position", 1);
    EXPECT_FLOAT_EQ(back[0].get<float>(), 3);
    EXPECT_NEAR(back[1].get<float>(), 2, 0.01);
    EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded"), true);
}

}  // namespace
