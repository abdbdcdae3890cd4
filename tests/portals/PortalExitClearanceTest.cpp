// Crates standing in front of the exit are shrunk with the arriving player and grow back over
// two frames. The exit portal faces up at (10, 0); its exit area spans x 9.3..10.7, y 0..3.

#include "PortalTestLevel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

using portal_test::Layer;
using portal_test::PortalLevel;

// Exercises the clearing of a portal's exit without sending a passenger through. The fixture puts
// both portals in place directly and keeps the arriving portable far off at x = -20, outside the
// exit area. Arrive() runs one frame and then calls the main portal's blocker handling itself, so
// a test can read scales right after the shrink and again after each further frame.
struct ClearanceLevel : PortalLevel {
    Portable* arriving = nullptr;

    ClearanceLevel() {
        Put(main, {0, 0}, 90);
        Put(secondary, {10, 0}, 90);
        arriving = Box("Juno", "Player", {-20, 0})->GetComponent<Portable>();
    }
    static GameObject* Box(const char* name, const char* layer, Vector2 position) {
        GameObject* go = GameObject::Create(name);
        // Kept inactive until tag, layer, collider and position are set, so activation sees the
        // finished object.
        go->SetActive(false);
        go->SetTag("Portable");
        go->SetLayer(Layer(layer));
        go->AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
        go->AddComponent<Portable>();
        go->transform()->SetPosition(position);
        go->SetActive(true);
        return go;
    }
    void Arrive() {
        Frames(1);  // the portables take their initial scale
        main->HandlePortalExitBlockers(secondary->gameObject(), arriving);
    }
    static float Scale(const Portable* p) { return p->transform()->localScale().x; }
};

TEST(PortalExitClearance, BlockersAndTheArrivalShrinkThenGrowBackOverTwoFrames) {
    ClearanceLevel level;
    Portable* crate = ClearanceLevel::Box("Crate", "Platform", {10, 1})->GetComponent<Portable>();
    level.Arrive();
    // The first value is read before any further frame runs, the next two after one and two
    // frames; the last shows that growth stops at full size.
    const float expected[] = {0.25f, 0.5f, 1.0f, 1.0f};
    for (float scale : expected) {
        EXPECT_FLOAT_EQ(ClearanceLevel::Scale(crate), scale);
        EXPECT_FLOAT_EQ(ClearanceLevel::Scale(level.arriving), scale);
        level.Frames(1);
    }
}

TEST(PortalExitClearance, OnlyPortablesOnThePlatformLayerInTheAreaBlock) {
    struct Case {
        const char* layer;
        const char* tag;
        Vector2 position;
        bool blocks;
    };
    // Each refused row changes one thing from the first. At x = 12 the crate's left edge is 11.75,
    // past the area's 10.7.
    const Case cases[] = {
        {"Platform", "Portable", {10, 1}, true},
        {"Pushable", "Portable", {10, 1}, false},
        {"Platform", "Untagged", {10, 1}, false},
        {"Platform", "Portable", {12, 1}, false},  // beside the area
    };
    for (const auto& c : cases) {
        ClearanceLevel level;
        GameObject* go = ClearanceLevel::Box("Crate", c.layer, c.position);
        // Box() tags everything "Portable", so the case's tag must replace it before Arrive()
        // runs.
        go->SetTag(c.tag);
        level.Arrive();
        const std::string what = std::string(c.layer) + " " + c.tag;
        EXPECT_EQ(ClearanceLevel::Scale(go->GetComponent<Portable>()) < 1, c.blocks) << what;
        // With no blocker the arrival keeps its full size too.
        EXPECT_EQ(ClearanceLevel::Scale(level.arriving) < 1, c.blocks) << what;
    }
}

TEST(PortalExitClearance, AtMostTenCollidersAreConsidered) {
    ClearanceLevel level;
    // Centres run from y = 0.2 to 2.4, all inside the area, so only the cap can leave two out.
    for (int i = 0; i < 12; ++i) ClearanceLevel::Box("Crate", "Platform", {10, 0.2f + 0.2f * static_cast<float>(i)});
    level.Frames(1);
    EXPECT_EQ(level.secondary->exitChecker->GetPortalExitBlockers().size(), 10u);
}

}  // namespace
}  // namespace folio
