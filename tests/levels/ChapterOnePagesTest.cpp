// The recorded solutions of chapter 1's puzzle pages, replayed headlessly on the real game
// binary: the portals open where the puzzle wants them, the page's mechanic happens, Juno ends
// inside the page's exit rectangle, the page-passed screen rates the run, and its Next button
// moves her on to the next page.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

namespace {

using folio::testsupport::FolioRun;
using folio::testsupport::RunFolio;
using folio::testsupport::RunFolioFile;

// An exit rectangle in world units, as drawn on the page's "Exit" object.
struct ExitRect {
    float minX, minY, maxX, maxY;
};

constexpr ExitRect k_Page1_2Exit{28, 7, 39, 10};
constexpr ExitRect k_Page1_3Exit{15, 2, 39, 5};
constexpr ExitRect k_Page1_4Exit{25, 9.3f, 35, 12.3f};
constexpr ExitRect k_Page1_5Exit{31, 11, 39, 14};

void ExpectInside(const nlohmann::json& position, const ExitRect& exit) {
    const float x = position[0].get<float>(), y = position[1].get<float>();
    EXPECT_GT(x, exit.minX);
    EXPECT_LT(x, exit.maxX);
    EXPECT_GE(y, exit.minY - 0.01f);
    EXPECT_LT(y, exit.maxY);
}

// The page's exit moved her on: the zone a restart reloads is the next page, and she stands at
// its entrance.
// The page-passed screen's verdict: the stars and the portal count line.
void ExpectRated(const FolioRun& run, int stars, const std::string& portals) {
    EXPECT_EQ(run.Dump("UILevelPass", "LevelPassController.starCount"), stars);
    EXPECT_EQ(run.Dump("UILevelPass/PassCanvas/Card/PortalCount", "Text.text"), portals);
}

// `nth` is the index of that last position dump.
void ExpectMovedOnTo(const FolioRun& run, const std::string& page, int nth, float x, float y) {
    EXPECT_EQ(run.Dump("SceneController", "SceneController.m_CurrentZoneScene"), page);
    const auto position = run.Dump("Juno", "transform.position", nth);
    EXPECT_FLOAT_EQ(position[0].get<float>(), x);
    EXPECT_NEAR(position[1].get<float>(), y, 0.01);
}

void ExpectPortalAt(const FolioRun& run, const std::string& portal, float x, float y) {
    const std::string path = "PortalHolder/" + portal;
    EXPECT_EQ(run.Dump(path, "active"), true) << portal;
    const auto position = run.Dump(path, "transform.position");
    EXPECT_NEAR(position[0].get<float>(), x, 0.05) << portal;
    EXPECT_NEAR(position[1].get<float>(), y, 0.2) << portal;
}

TEST(ChapterOnePages, PencilLinesWalksThroughTwoWallPortals) {
    const auto run = RunFolioFile("tests/scenarios/page1_2_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;

    // High on the far wall (its face at x = 39), and low on the divider's face (x = 21).
    ExpectPortalAt(run, "SecondaryPortal", 39, 17.2);
    ExpectPortalAt(run, "MainPortal", 21, 3.8);

    // Out of the far wall, above the ledge and flying left, away from the wall.
    const auto out = run.Dump("Juno", "transform.position", 1);
    EXPECT_GT(out[0].get<float>(), 30);
    EXPECT_GT(out[1].get<float>(), 12);
    EXPECT_LT(run.Dump("Juno", "PlayerCharacterBase.moveVector")[0].get<float>(), -10);

    const auto end = run.Dump("Juno", "transform.position", 2);
    ExpectInside(end, k_Page1_2Exit);
    EXPECT_NEAR(end[1].get<float>(), 7, 0.02);
    EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded"), true);
    EXPECT_EQ(run.Dump("Juno", "PlayerCharacterBase.surface"), "Wood");
    ExpectRated(run, 3, "Portals - 2/2");
    ExpectMovedOnTo(run, "Page1_3", 3, 8, 13);
}

TEST(ChapterOnePages, PencilLinesIsSolvedOnTheTouchScreenWithTaps) {
    const auto run = RunFolioFile("tests/scenarios/page1_2_touch.scn", "--touch");
    ASSERT_EQ(run.status, 0) << run.err;
    // The double tap opens the secondary portal, the single tap the main one, each on the line
    // from her muzzle through the tapped point.
    ExpectPortalAt(run, "SecondaryPortal", 39, 17.2);
    ExpectPortalAt(run, "MainPortal", 21, 3.8);
    const auto end = run.Dump("Juno", "transform.position");
    ExpectInside(end, k_Page1_2Exit);
    EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded"), true);
    ExpectRated(run, 3, "Portals - 2/2");
    ExpectMovedOnTo(run, "Page1_3", 1, 8, 13);
}

TEST(ChapterOnePages, DropIntoTheFloorPortalFlingsJunoThroughTheFence) {
    const auto run = RunFolioFile("tests/scenarios/page1_3_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;

    // High on the launch block's face (x = 3), and on the pit floor (y = 1) below the shelf.
    ExpectPortalAt(run, "MainPortal", 3, 9.8);
    ExpectPortalAt(run, "SecondaryPortal", 4.62, 1);

    // Falling fast just above the floor portal...
    const auto falling = run.Dump("Juno", "transform.position", 1);
    EXPECT_LT(falling[1].get<float>(), 5);
    EXPECT_LT(run.Dump("Juno", "PlayerCharacterBase.moveVector", 0)[1].get<float>(), -25);
    // ...and that speed turned sideways out of the launch block, far above the slowest exit (15),
    // her feet between the fence's sill (7.5) and the height where her head would meet the
    // shelf over the slot (12 - 1.9).
    const auto flung = run.Dump("Juno", "transform.position", 2);
    EXPECT_GT(flung[0].get<float>(), 4.4);
    EXPECT_GT(flung[1].get<float>(), 7.5);
    EXPECT_LT(flung[1].get<float>(), 10.1);
    const auto fling = run.Dump("Juno", "PlayerCharacterBase.moveVector", 1);
    EXPECT_GT(fling[0].get<float>(), 30);

    // Beyond the fence (x = 9..11), standing in the exit area.
    const auto end = run.Dump("Juno", "transform.position", 3);
    ExpectInside(end, k_Page1_3Exit);
    EXPECT_NEAR(end[1].get<float>(), 2, 0.02);
    EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded"), true);
    ExpectRated(run, 3, "Portals - 2/2");
    ExpectMovedOnTo(run, "Page1_4", 4, 2, 2);
}

TEST(ChapterOnePages, EraserCrumbsSendsTheCrateThroughAPortalAsAStep) {
    const auto run = RunFolioFile("tests/scenarios/page1_4_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;

    // On the bottom of the dip in the start area (y = 1), and low on the ledge's face (x = 25),
    // then moved off the face onto the grass once the crate is through.
    ExpectPortalAt(run, "SecondaryPortal", 8.95, 1);
    ExpectPortalAt(run, "MainPortal", 25, 3.7);
    const auto moved = run.Dump("PortalHolder/MainPortal", "transform.position", 1);
    EXPECT_LT(moved[0].get<float>(), 7);

    // The crate starts left of the low wall (x = 12..14) and comes out on its far side, in
    // front of the ledge, while Juno is still in the start area.
    EXPECT_LT(run.Dump("Crate", "transform.position", 0)[0].get<float>(), 12);
    const auto out = run.Dump("Crate", "transform.position", 1);
    EXPECT_GT(out[0].get<float>(), 20);
    EXPECT_LT(out[0].get<float>(), 25);
    EXPECT_LT(run.Dump("Juno", "transform.position", 1)[0].get<float>(), 7);

    // Juno hops onto it, next to the ledge, and from its top catches the ledge's edge. Hanging
    // there, her head is in the exit area above the ledge and her feet below its top: the exit
    // waits for her feet, standing.
    const auto onCrate = run.Dump("Juno", "transform.position", 3);
    EXPECT_NEAR(onCrate[1].get<float>(), 3, 0.05);
    EXPECT_EQ(run.Dump("Juno", "Animator.state"), "NoWeapon.Hanging");
    const auto hanging = run.Dump("Juno", "transform.position", 4);
    EXPECT_LT(hanging[1].get<float>(), k_Page1_4Exit.minY - 1);
    EXPECT_GT(hanging[1].get<float>() + 1.9f, k_Page1_4Exit.minY);
    EXPECT_EQ(run.Dump("Exit", "TransitionPoint.m_TransitioningObjectPresent"), false);
    const auto crate = run.Dump("Crate", "transform.position", 3);
    EXPECT_GT(crate[0].get<float>(), 22.5);
    EXPECT_LT(crate[0].get<float>(), 24.6);
    EXPECT_NEAR(crate[1].get<float>(), 2.5, 0.05);

    const auto end = run.Dump("Juno", "transform.position", 5);
    ExpectInside(end, k_Page1_4Exit);
    EXPECT_NEAR(end[1].get<float>(), 9.3, 0.02);
    EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded"), true);

    ExpectRated(run, 3, "Portals - 3/3");
    ExpectMovedOnTo(run, "Page1_5", 6, 14, 2);
}

TEST(ChapterOnePages, DogEaredCornerTurnsAFallIntoARiseOntoTheCorner) {
    const auto run = RunFolioFile("tests/scenarios/page1_5_solution.scn");
    ASSERT_EQ(run.status, 0) << run.err;

    // On the floor where a run off the launch ledge lands, and on the floor before the corner.
    ExpectPortalAt(run, "MainPortal", 16.41, 2);
    ExpectPortalAt(run, "SecondaryPortal", 26.37, 2);

    // Up the ladder onto the launch ledge (top at y = 14).
    EXPECT_NEAR(run.Dump("Juno", "transform.position", 1)[1].get<float>(), 14, 0.02);
    // Above the corner's top (x = 31..39, y = 11), 9 above the floor she rose from.
    const auto over = run.Dump("Juno", "transform.position", 2);
    EXPECT_GT(over[0].get<float>(), 31);
    EXPECT_GT(over[1].get<float>(), 11.5);

    const auto end = run.Dump("Juno", "transform.position", 3);
    ExpectInside(end, k_Page1_5Exit);
    EXPECT_NEAR(end[1].get<float>(), 11, 0.02);
    EXPECT_EQ(run.Dump("Juno", "CharacterController2D.IsGrounded"), true);
    ExpectRated(run, 3, "Portals - 2/2");
}

}  // namespace
