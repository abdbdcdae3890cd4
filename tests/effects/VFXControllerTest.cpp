// The game's effects controller (templates/VFXController.json: "DustPuff" with grass and wood
// variants, "HitSpark") in engine frames of 1/8 s, so game times are exact.

#include "effects/SurfaceMarker.h"
#include "effects/VFXController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tiled/Tilemap.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace folio {
namespace {

// A power of two, so adding up frames brings no rounding: 8 of them are exactly 1 s.
constexpr float k_Frame = 0.125f;

// An engine with its effects controller, already one frame on. Tests trigger effects between
// frames and read the pools directly. The engine member exists before the constructor body asks
// for the controller.
struct EffectsPage {
    Engine engine;
    VFXController* vfx = nullptr;

    EffectsPage() {
        vfx = VFXController::Instance();
        engine.RunFrame(k_Frame);  // the pools make their instances before their first frame
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Frame);
    }
    // The pool an effect's instances come from: its own, or the override's by surface.
    const VFXInstancePool* PoolOf(const std::string& effect, const std::string& surface = "") const {
        for (const VFX& v : vfx->vfxConfig) {
            if (v.vfxTemplate->name() != effect) continue;
            const auto it = v.vfxOverrideDictionnary.find(surface);
            // A surface without an override gives the effect's own pool, not null; null is left
            // for an effect that is not configured.
            return it != v.vfxOverrideDictionnary.end() ? it->second.get() : v.pool.get();
        }
        return nullptr;
    }
    // The pool's list holds free and playing entries alike, so those out of the pool are counted.
    static int Playing(const VFXInstancePool* pool) {
        int n = 0;
        for (const auto& e : pool->pool()) n += e->inPool ? 0 : 1;
        return n;
    }
};

// Frame 0 is the state straight after the trigger, before another frame has run.
struct TimingCase {
    const char* name;
    float delay, lifetime;
    int startFrame, endFrame;  // frames after the trigger: the first playing, the first returned
};
void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

class VFXTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(VFXTiming, StartsAfterItsDelayAndGoesBackWhenItsLifetimeHasPassed) {
    const TimingCase& c = GetParam();
    EffectsPage page;
    // Done before the trigger, so the case's lifetime is in place when the effect starts.
    for (VFX& v : page.vfx->vfxConfig) v.lifetime = c.lifetime;
    const VFXInstancePool* pool = page.PoolOf("HitSpark");
    page.vfx->Trigger("HitSpark", {1, 2, 0}, c.delay);
    // An effect without delay already plays here, which no later frame could tell from a start in
    // frame 1.
    int started = EffectsPage::Playing(pool) ? 0 : -1;
    int ended = -1;
    // 40 frames are 5 s, well beyond the longest case of 12 frames. An effect that never starts or
    // never ends leaves -1, which no case expects.
    for (int frame = 1; frame <= 40 && ended < 0; ++frame) {
        page.Frames(1);
        if (started < 0 && EffectsPage::Playing(pool)) started = frame;
        if (started >= 0 && !EffectsPage::Playing(pool)) ended = frame;
    }
    EXPECT_EQ(started, c.startFrame);
    EXPECT_EQ(ended, c.endFrame);
}

// Half a second is 4 frames and the lifetime counts from the start, so that case ends at 4 + 8 =
// 12. A lifetime of 0.3 s falls between 2 frames (0.25 s) and 3 (0.375 s) and so ends at 3.
INSTANTIATE_TEST_SUITE_P(Effects, VFXTiming,
                         ::testing::Values(TimingCase{"NoDelayPlaysAtOnce", 0, 1, 0, 8},
                                           TimingCase{"ANegativeDelayPlaysAtOnce", -1, 1, 0, 8},
                                           TimingCase{"HalfASecondLater", 0.5f, 1, 4, 12},
                                           TimingCase{"ALifetimeBetweenFramesEndsAtTheFrameAfter", 0, 0.3f, 0, 3}),
                         [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// The two surfaces differ for Stone: the ground names it, but the effect's own pool has to play.
struct SurfaceCase {
    const char* name;
    const char* surface;  // "" for none
    const char* pool;     // the surface whose pool plays it ("" for the effect's own)
};
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

class VFXSurfaces : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(VFXSurfaces, ASurfaceWithItsOwnTemplatePlaysThatOneAndAnyOtherTheDefault) {
    const SurfaceCase& c = GetParam();
    EffectsPage page;
    // Ground that is no tile names its surface with a marker.
    GameObject* ground = GameObject::Create("Plank");
    // The box is centred on an object at the origin, so its top edge is at y = 0.5, the point
    // where the tile is looked up and the effect triggered.
    ground->AddComponent<BoxCollider2D>()->SetSize({4, 1});
    auto* marker = ground->AddComponent<SurfaceMarker>();
    marker->SetSurface(c.surface);
    const Tile* tile = SurfaceMarker::FindTileForOverride(ground->GetComponent<BoxCollider2D>(), {0, 0.5f}, {0, -1});
    ASSERT_NE(tile, nullptr);
    // Without a surface name the trigger gets a null tile, even though the lookup returned one.
    page.vfx->Trigger("DustPuff", {0, 0.5f, 0}, 0, false, nullptr, *c.surface ? tile : nullptr);
    EXPECT_EQ(EffectsPage::Playing(page.PoolOf("DustPuff", c.pool)), 1);
    // A variant plays instead of the default, not along with it. Without a variant the check above
    // has already looked at the default pool.
    if (*c.pool) {
        EXPECT_EQ(EffectsPage::Playing(page.PoolOf("DustPuff")), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, VFXSurfaces,
                         ::testing::Values(SurfaceCase{"Grass", "Grass", "Grass"}, SurfaceCase{"Wood", "Wood", "Wood"},
                                           SurfaceCase{"StoneHasNoVariant", "Stone", ""},
                                           SurfaceCase{"NoSurface", "", ""}),
                         [](const ::testing::TestParamInfo<SurfaceCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// An unknown name must leave neither a running nor a waiting effect. The capture is declared
// before the page, so it is there from the engine's start until after its end.
TEST(VFXController, AnEffectNotConfiguredIsReportedAndPlaysNothing) {
    testsupport::LogCapture logs;
    EffectsPage page;
    page.vfx->Trigger("Confetti", {0, 0, 0});
    EXPECT_EQ(page.vfx->runningCount(), 0u);
    EXPECT_EQ(page.vfx->pendingCount(), 0u);
    EXPECT_TRUE(logs.Mentions("VFX does not exist."));
}

// Mirroring shows as an x scale of -1. The parent is moved twice, to tell steady following from a
// single jump to its place.
TEST(VFXController, AMirroredEffectFollowingAParentKeepsToItUntilItExpires) {
    EffectsPage page;
    GameObject* mover = GameObject::Create("Mover");
    page.vfx->Trigger("HitSpark", {5, 5, 0}, 0, true, mover->transform());
    // Entry 0, as nothing was taken from this pool before. No further trigger follows, so the list
    // does not grow while the reference is in use.
    const auto& entry = page.PoolOf("HitSpark")->pool()[0];
    ASSERT_FALSE(entry->inPool);
    EXPECT_EQ(entry->transform->localScale().x, -1);
    EXPECT_EQ(entry->transform->position(), (Vector3{5, 5, 0})) << "where it was put until the next frame";
    mover->transform()->SetPosition({-2, 1, 0});
    page.Frames(1);
    EXPECT_EQ(entry->transform->position(), (Vector3{-2, 1, 0}));
    mover->transform()->SetPosition({-3, 1, 0});
    page.Frames(1);
    EXPECT_EQ(entry->transform->position(), (Vector3{-3, 1, 0}));
}

TEST(VFXController, AReturnedInstanceIsTheFirstTakenAgain) {
    EffectsPage page;
    const VFXInstancePool* pool = page.PoolOf("HitSpark");
    page.vfx->Trigger("HitSpark", {0, 0, 0});
    page.Frames(1);
    // The first entry is still out, so these two take the second and force a third to be made.
    page.vfx->Trigger("HitSpark", {0, 0, 0});
    page.vfx->Trigger("HitSpark", {0, 0, 0});
    ASSERT_EQ(pool->pool().size(), 3u) << "two made before the first frame, a third on demand";
    page.Frames(3);  // the first has expired (0.3 s), the other two not yet
    ASSERT_TRUE(pool->pool()[0]->inPool);
    page.vfx->Trigger("HitSpark", {0, 0, 0});
    EXPECT_FALSE(pool->pool()[0]->inPool);
    // Still three: the returned entry was used again and no fourth was made.
    EXPECT_EQ(pool->pool().size(), 3u);
}

}  // namespace
}  // namespace folio
