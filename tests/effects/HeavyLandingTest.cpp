// Juno dropped onto the test floor from rest, a camera with a shaker beside her: only a heavy
// landing shakes it.

#include "effects/CameraShaker.h"

#include "support/JunoOnAFloor.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace folio {
namespace {

struct LandingCase {
    const char* name;
    float height;  // of her feet above the floor
    bool shakes;
};
void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class HeavyLanding : public ::testing::TestWithParam<LandingCase> {};

TEST_P(HeavyLanding, ShakesTheCameraOnlyAfterALongDrop) {
    const LandingCase& c = GetParam();
    PlayerPrefs::DeleteKey(CameraShaker::k_PreferenceKey);
    Engine engine;
    auto* shaker = GameObject::Create("Main Camera")->AddComponent<CameraShaker>();
    testsupport::JunoOnAFloor world(80, {0, c.height, 0});
    bool shook = false;
    for (int i = 0; i < 120; ++i) {
        engine.RunFrame(1.0f / 60);
        shook = shook || shaker->sinceShakeTime() > 0;
    }
    EXPECT_EQ(shook, c.shakes);
}

INSTANTIATE_TEST_SUITE_P(Effects, HeavyLanding,
                         ::testing::Values(LandingCase{"AJumpsHeight", 5, false}, LandingCase{"SixUnits", 6, false},
                                           LandingCase{"EightUnits", 8, true}, LandingCase{"TwelveUnits", 12, true}),
                         [](const ::testing::TestParamInfo<LandingCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace folio
