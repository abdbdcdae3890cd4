// Crates and bullets passing the game's own portals through real physics steps: what a
// player sees when a crate drops onto a floor portal or a shot flies into a wall portal.

#include "PortalTestLevel.h"

#include "engine/core/Template.h"
#include "player/PlayerCharacter.h"
#include "portals/PortalBullet.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace folio {
namespace {

using portal_test::PortalLevel;

constexpr float k_Dt = 0.02f;

// The portal holder template, its main portal in a floor at the origin and its secondary in the
// face of a wall at x = 20 looking left, both placed as a bullet would place them.
struct PassageLevel {
    Engine engine;
    PortalHolder* holder = nullptr;

    PassageLevel() {
        Instantiate(Template::Load("PortalHolder"));
        holder = PortalHolder::Instance();
        PortalLevel::Wall({-6, -2}, {6, 0});
        PortalLevel::Wall({20, -2}, {22, 20});
        holder->SpawnPortal({0, 0}, {0, 1}, true);
        holder->SpawnPortal({20, 8}, {-1, 0}, false);
    }
    ~PassageLevel() { PortalHooks::Clear(); }

    Portable* Crate(Vector2 bottomCentre, Vector2 velocity) {
        GameObject* go = Instantiate(Template::Load("Crate"), {bottomCentre.x, bottomCentre.y + 0.5f, 0});
        go->GetComponent<Rigidbody2D>()->SetVelocity(velocity);
        return go->GetComponent<Portable>();
    }
    void Frame() { engine.RunFrame(k_Dt); }
};

// The last exit speed the transit logged.
float LastExitSpeed(const testsupport::LogCapture& log) {
    for (auto it = log.others.rbegin(); it != log.others.rend(); ++it) {
        const std::string prefix = "Exiting velocity : ";
        if (it->rfind(prefix, 0) == 0) return std::stof(it->substr(prefix.size()));
    }
    return -1;
}

// A crate comes out with the speed it fell in at, plus the little the transit adds: the floor
// behind the portal must not stop it first.
TEST(PortalPassage, ACrateDroppedOntoAFloorPortalKeepsItsFallingSpeed) {
    struct Case {
        float height;    // of the crate's bottom above the floor, at rest
        float downward;  // starting speed, units per second
        float exit;
    };
    // The portal's trigger reaches 0.15 out of the floor: the crate is caught that high up.
    const auto fallen = [](float h) { return std::sqrt(2 * 9.81f * (h - 0.15f)) + 0.1962f; };
    const Case cases[] = {
        {0.5f, 0, fallen(0.5f)}, {1.5f, 0, fallen(1.5f)}, {2.5f, 0, fallen(2.5f)},
        {4, 0, fallen(4)},       {9, 0, fallen(9)},       {3, 50, 45},
    };
    for (const Case& c : cases) {
        PassageLevel level;
        testsupport::LogCapture log;
        Portable* crate = level.Crate({0, c.height}, {0, -c.downward});
        for (int i = 0; i < 200 && crate->exitPortal != Portable::ExitPortal::Secondary; ++i) level.Frame();
        ASSERT_EQ(crate->exitPortal, Portable::ExitPortal::Secondary) << "dropped from " << c.height;
        // The step that reaches the trigger may start up to one step of gravity (0.1962) before
        // the crossing, and stepped falls run a little slow: the band is that wide.
        const float exit = LastExitSpeed(log);
        EXPECT_GE(exit, c.exit - 0.35f) << "dropped from " << c.height;
        EXPECT_LE(exit, c.exit + 0.01f) << "dropped from " << c.height;
        const Vector2 velocity = crate->GetComponent<Rigidbody2D>()->velocity();
        EXPECT_NEAR(velocity.x, -exit, 1e-3f) << "out of the wall, to the left";
    }
}

// Wherever the physics steps of a shot fall relative to the wall, the bullet passes the portal
// in the wall and never opens a portal on top of it.
TEST(PortalPassage, EveryShotIntoAWallPortalPasses) {
    for (float speed : {5.0f, 20.0f})
        for (int i = 0; i < 20; ++i) {
            // One step of flight, in 20 parts.
            const float wallX = 6 + speed * k_Dt * static_cast<float>(i) / 20;
            Engine engine;
            Instantiate(Template::Load("PortalHolder"));
            PortalHolder* holder = PortalHolder::Instance();
            PortalLevel::Wall({-6, -2}, {6, 0});
            PortalLevel::Wall({wallX, -2}, {wallX + 2, 10});
            holder->SpawnPortal({wallX, 3}, {-1, 0}, true);
            holder->SpawnPortal({-3, 0}, {0, 1}, false);
            const Vector3 mainAt = holder->GetMainPortal()->transform()->position();

            GameObject* bullet = Instantiate(Template::Load("PortalBullet"), {0, 3, 0});
            bullet->GetComponent<PortalBullet>()->isMainPortal = false;
            bullet->SetActive(true);
            bullet->GetComponent<Rigidbody2D>()->SetVelocity({speed, 0});
            if (PlayerCharacter* juno = PlayerCharacter::PlayerInstance()) juno->bulletSpeed = speed;
            auto* portable = bullet->GetComponent<Portable>();
            for (int f = 0; f < 150 && portable->exitPortal != Portable::ExitPortal::Secondary; ++f)
                engine.RunFrame(k_Dt);

            EXPECT_EQ(portable->exitPortal, Portable::ExitPortal::Secondary) << speed << ", wall at " << wallX;
            EXPECT_TRUE(bullet->activeSelf()) << "wall at " << wallX;
            EXPECT_GT(bullet->GetComponent<Rigidbody2D>()->velocity().y, 4.9f) << "up out of the floor";
            if (HasFailure()) break;
            EXPECT_EQ(holder->GetNumberOfPortalsCreated(), 2) << "wall at " << wallX;
            EXPECT_EQ(holder->GetMainPortal()->transform()->position(), mainAt);
            PortalHooks::Clear();
        }
}

}  // namespace
}  // namespace folio
