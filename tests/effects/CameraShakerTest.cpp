// The shaker on a camera drawn by the render module into a software target: what the camera
// sees while it renders, and where it rests between frames. Frames of 1/8 s.

#include "effects/CameraShaker.h"

#include "engine/render/RenderTestSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Frame = 0.125f;

// Listed after the shaker on the camera: sees the camera as it is drawn.
class ShakeProbe : public Component {
    FOLIO_TYPE(ShakeProbe)
public:
    std::vector<Vector3> seen;
    void OnPreRender() override { seen.push_back(transform()->localPosition()); }
};
FOLIO_REGISTER(ShakeProbe) {}

struct ShakePage {
    rendertest::SoftwareTarget target{64, 64};
    Engine engine;
    CameraShaker* shaker = nullptr;
    ShakeProbe* probe = nullptr;
    const Vector3 rest{3, 4, -10};

    ShakePage() {
        engine.RequireModule<RenderModule>().Attach(&target.renderer());
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetLocalPosition(rest);
        cam->AddComponent<Camera>();
        shaker = cam->AddComponent<CameraShaker>();
        probe = cam->AddComponent<ShakeProbe>();
        engine.RunFrame(k_Frame);
        probe->seen.clear();
    }
    // Frames run; how many of them drew the camera away from its rest.
    int ShakenFrames(int frames) {
        int shaken = 0;
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(k_Frame);
            EXPECT_EQ(shaker->transform()->localPosition(), rest) << "frame " << i << ": not restored";
            if (!probe->seen.empty() && probe->seen.back() != rest) ++shaken;
            probe->seen.clear();
        }
        return shaken;
    }
};

struct ShakeCase {
    const char* name;
    bool preference;
    float secondShakeAfter;  // seconds; < 0 for one shake only
    int shakenFrames;
};
void PrintTo(const ShakeCase& c, std::ostream* os) { *os << c.name; }

class CameraShake : public ::testing::TestWithParam<ShakeCase> {};

TEST_P(CameraShake, JittersTheDrawnCameraForItsTimeAndLeavesItsRestUntouched) {
    const ShakeCase& c = GetParam();
    PlayerPrefs::DeleteKey(CameraShaker::k_PreferenceKey);
    ShakePage page;
    // As a menu toggle would: through the camera's bindable operation.
    if (!c.preference) {
        ASSERT_TRUE(TypeRegistry::Call(*page.shaker, "SetShaking", false));
    }
    CameraShaker::Shake(0.15f, 0.3f);
    int shaken = 0;
    if (c.secondShakeAfter >= 0) {
        shaken += page.ShakenFrames(static_cast<int>(c.secondShakeAfter / k_Frame));
        CameraShaker::Shake(0.15f, 0.3f);
    }
    shaken += page.ShakenFrames(8);
    EXPECT_EQ(shaken, c.shakenFrames);
    for (const Vector3& p : page.probe->seen) EXPECT_LE((p - page.rest).magnitude(), 0.15f + 1e-5f);
    PlayerPrefs::DeleteKey(CameraShaker::k_PreferenceKey);
}

// 0.3 s at 1/8 s frames: the frames drawn at 0, 1/8 and 2/8 s into the shake.
INSTANTIATE_TEST_SUITE_P(Effects, CameraShake,
                         ::testing::Values(ShakeCase{"OneShake", true, -1, 3},
                                           ShakeCase{"ASecondShakeRunsItsFullTimeFromItsCall", true, 0.125f, 1 + 3},
                                           ShakeCase{"TurnedOffByThePlayer", false, -1, 0}),
                         [](const ::testing::TestParamInfo<ShakeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace folio
