// Enemies are portables: a biter that walks over a floor portal comes out of the other one.

#include "enemies/EnemyTestPage.h"

#include "portals/Portable.h"
#include "portals/PortalHolder.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

using testsupport::EnemyTestPage;

TEST(EnemyPortal, ABiterWalkingOverAFloorPortalComesOutOfTheOther) {
    EnemyTestPage page({-30, 0, 0});
    page.world.input->ReleaseControl(false);
    PortalHolder* holder = PortalHolder::Instance();
    ASSERT_NE(holder, nullptr);
    // Both portals open upwards in the floor. The biter starts at x = 0 facing right, so it meets
    // the one at x = 4 first and should come out at x = 20.
    holder->SpawnPortal({4, 0}, {0, 1}, true);
    holder->SpawnPortal({20, 0}, {0, 1}, false);
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, 0, 0});
    auto* portable = chomper->GetComponent<Portable>();
    ASSERT_NE(portable, nullptr);
    // The loop also ends after 240 frames without a crossing, so the check below repeats its
    // condition.
    for (int i = 0; i < 60 * 4 && portable->exitPortal != Portable::ExitPortal::Secondary; ++i) page.Frames(1);
    EXPECT_EQ(portable->exitPortal, Portable::ExitPortal::Secondary);
    page.Seconds(1);
    const Vector3 p = chomper->transform()->position();
    // The range 19.5 to 22.5 lies far beyond x = 4, so a biter that merely walked past the first
    // portal fails.
    EXPECT_NEAR(p.x, 21, 1.5f) << "it walks on from the other portal";
    EXPECT_NEAR(p.y, 0, 0.05f) << "on the floor";
    EXPECT_FALSE(chomper->dead());
}

}  // namespace
}  // namespace folio
