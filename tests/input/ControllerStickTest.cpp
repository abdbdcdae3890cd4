// A controller's stick on the first page, played through the headless game: a push past the
// dead zone (settings/platform.json) walks Juno and makes the controller the device in use,
// however gentle; a push inside it does neither.

#include "engine/core/Resources.h"
#include "support/RunFolio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace folio {
namespace {

namespace fs = std::filesystem;

struct StickCase {
    const char* name;
    float x, y;          // the left stick, held from rest
    float settingsZone;  // the dead zone in the settings the game runs with; 0 for the shipped ones
    bool walks;
};
void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

// A copy of the game's assets whose platform settings have another dead zone.
class AssetsWithDeadZone {
public:
    explicit AssetsWithDeadZone(float deadZone) : m_dir("folio-deadzone") {
        fs::copy(Resources::Root(), m_dir.path(), fs::copy_options::recursive);
        std::ofstream(m_dir.path() / "settings" / "platform.json")
            << R"({ "controllers": { "deadZone": )" << deadZone << " } }";
    }
    std::string Args() const { return "--assets " + m_dir.path().string(); }

private:
    testsupport::TempDir m_dir;
};

class ControllerStick : public ::testing::TestWithParam<StickCase> {};

TEST_P(ControllerStick, WalksJunoAndTakesOverOnlyPastTheDeadZone) {
    const StickCase& c = GetParam();
    std::ostringstream scenario;
    scenario << "scene Page1_1\nframes 10\ndump Juno transform.position\n"
             << "pad axis LeftStickX " << c.x << "\npad axis LeftStickY " << c.y << "\n"
             << "seconds 1\ndump Juno transform.position\ndump PlayerInput PlayerInput.inputType\n";
    std::optional<AssetsWithDeadZone> assets;
    if (c.settingsZone > 0) assets.emplace(c.settingsZone);
    const testsupport::FolioRun run = testsupport::RunFolio(scenario.str(), assets ? assets->Args() : "");
    ASSERT_EQ(run.status, 0) << run.err;
    const float walked = run.Dump("Juno", "transform.position", 1)[0].get<float>() -
                         run.Dump("Juno", "transform.position", 0)[0].get<float>();
    if (c.walks) EXPECT_GT(walked, 1.0f);
    else EXPECT_NEAR(walked, 0.0f, 1e-4f);
    constexpr int k_Controller = 1, k_MouseAndKeyboard = 0;
    EXPECT_EQ(run.Dump("PlayerInput", "PlayerInput.inputType").get<int>(), c.walks ? k_Controller : k_MouseAndKeyboard);
}

INSTANTIATE_TEST_SUITE_P(Pushes, ControllerStick,
                         ::testing::Values(StickCase{"GentlePush", 0.3f, 0, 0, true},
                                           StickCase{"InsideTheDeadZone", 0.1f, 0, 0, false},
                                           // 0.17 long: past the zone as a whole, though each part alone is inside it.
                                           StickCase{"DiagonalEachPartInside", 0.12f, 0.12f, 0, true},
                                           StickCase{"InsideAWiderZoneFromTheSettings", 0.3f, 0, 0.35f, false}),
                         [](const ::testing::TestParamInfo<StickCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
