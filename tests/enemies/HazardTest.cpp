// The hazards level designers place (templates Spikes, SpikePit, Thorns, ThornsRespawn) on the
// test floor: Juno stepped into one from her start at x = 0, and a biter patrolling into one.

#include "enemies/EnemyTestPage.h"

#include "engine/core/Template.h"
#include "foundation/Damageable.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <string>

namespace folio {
namespace {

using testsupport::EnemyTestPage;

struct HazardCase {
    const char* hazard;
    bool sendsBack;  // a hit puts Juno back at her start
};
void PrintTo(const HazardCase& c, std::ostream* os) { *os << c.hazard; }

class Hazards : public ::testing::TestWithParam<HazardCase> {};

TEST_P(Hazards, HurtJunoAndTheRespawningOnesSendHerBack) {
    const HazardCase& c = GetParam();
    EnemyTestPage page({0, 0, 0});
    Instantiate(Template::Load(c.hazard), Vector3{6, 0, 0});
    auto* health = page.world.juno->GetComponent<Damageable>();
    page.Frames(5);
    page.PutJuno({6, 0});
    page.Seconds(0.2f);
    EXPECT_EQ(health->CurrentHealth(), health->startingHealth - 1);
    page.Seconds(3);
    const float x = page.world.juno->transform()->position().x;
    if (c.sendsBack) {
        EXPECT_NEAR(x, 0, 0.5f);
    } else {
        EXPECT_GT(x, 4.0f) << "a plain hazard knocks her back a little";
    }
}

INSTANTIATE_TEST_SUITE_P(Enemies, Hazards,
                         ::testing::Values(HazardCase{"Spikes", false}, HazardCase{"SpikePit", true},
                                           HazardCase{"Thorns", false}, HazardCase{"ThornsRespawn", true}),
                         [](const ::testing::TestParamInfo<HazardCase>& info) {
                             return std::string(info.param.hazard);
                         });

class HazardsForEnemies : public ::testing::TestWithParam<const char*> {};

// A hit knocks it back and up, and a patrol in the air turns round (no ground ahead), so a wall
// behind it sends it back for the second, fatal hit.
TEST_P(HazardsForEnemies, ABiterThatWalksIntoOneDies) {
    EnemyTestPage page({-30, 0, 0});
    page.world.input->ReleaseControl(false);
    testsupport::MakeBox({-3, 1}, {1, 2});
    Instantiate(Template::Load(GetParam()), Vector3{3, 0, 0});
    EnemyBehaviour* chomper = page.Spawn("Chomper", {0, 0, 0});
    for (int i = 0; i < 60 * 8 && !chomper->dead(); ++i) page.Frames(1);
    EXPECT_TRUE(chomper->dead());
}

INSTANTIATE_TEST_SUITE_P(Enemies, HazardsForEnemies, ::testing::Values("Spikes", "Thorns"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace folio
