// Hits on tiny scenes: figures are 0.5 x 0.5 boxes with a Damageable on the "Player" layer, a
// hazard is a Damager at the origin whose default box spans x 0.25 .. 2.75, y 0.5 .. 1.5.
// Frames of 0.02 s run one physics step each.

#include "foundation/Damageable.h"
#include "foundation/Damager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/PersistentDataManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Dt = 0.02f;
const Vector2 k_InBox{1.5f, 1};

// The object helpers take no engine argument, so the Engine member has to exist before they are
// called. A new DamageScene per case keeps the hits and health of one case out of the next.
struct DamageScene {
    Engine engine;

    // `setUp` runs while the object is inactive, so Awake and OnEnable see its fields.
    template <class T, class SetUp>
    T* Add(GameObject* go, SetUp setUp) {
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        setUp(*c);
        go->SetActive(true);
        return c;
    }
    GameObject* Body(Vector2 at, const char* layer = "Player", bool trigger = false) {
        GameObject* go = GameObject::Create("Body");
        go->SetLayer(Layers::NameToLayer(layer));
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({0.5f, 0.5f});
        box->SetIsTrigger(trigger);
        return go;
    }
    template <class SetUp>
    Damageable* Figure(Vector2 at, SetUp setUp) {
        return Add<Damageable>(Body(at), setUp);
    }
    Damageable* Figure(Vector2 at = k_InBox) {
        return Figure(at, [](Damageable&) {});
    }
    template <class SetUp>
    Damager* Hazard(SetUp setUp) {
        return Add<Damager>(GameObject::Create("Hazard"), [&](Damager& d) {
            d.hittableLayers = LayerMask::GetMask({"Player"});
            setUp(d);
        });
    }
    Damager* Hazard() {
        return Hazard([](Damager&) {});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(k_Dt);
    }
};

// One health against the default damage of 1 makes the first hit fatal. That hit also leaves the
// figure invulnerable for its duration, so the test waits this out to show that a dead figure is
// not hit, and does not die, a second time.
TEST(Damage, FatalHitRaisesItsEventsInOrderOnceAndPointsAwayFromTheDamager) {
    DamageScene scene;
    Damageable* figure = scene.Figure(k_InBox, [](Damageable& d) {
        d.startingHealth = 1;
        d.invulnerabilityDuration = 0.1f;
    });
    // The listeners join after Figure has switched the object on, so nothing raised while it woke
    // is in the list.
    std::vector<std::string> events;
    figure->OnHealthSet.AddListener([&](Damageable*) { events.push_back("HealthSet"); });
    figure->OnTakeDamage.AddListener([&](Damager*, Damageable*) { events.push_back("TakeDamage"); });
    figure->OnDie.AddListener([&](Damager*, Damageable*) { events.push_back("Die"); });

    scene.Hazard();
    scene.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"HealthSet", "TakeDamage", "Die"}));
    EXPECT_EQ(figure->CurrentHealth(), 0);
    EXPECT_TRUE(figure->IsInvulnerable());
    // Figure minus hazard is (1.5, 1) - (0, 0) = (1.5, 1); the expected y is one more, so the
    // direction is measured from a point one unit above the figure's position.
    EXPECT_EQ(figure->GetDamageDirection(), (Vector2{1.5f, 2}));

    scene.Frames(10);  // the invulnerability has run out: only the 0 health stops the box now
    EXPECT_FALSE(figure->IsInvulnerable());
    EXPECT_EQ(events.size(), 3u);
}

// The 0.05 s timer outlasts two frames (0.04 s) and runs out in the third (0.06 s), whose step
// still meets an invulnerable figure, so the first health is lost in the fourth. With
// ignoreInvincibility the hit event comes in each of the four frames, yet the health column is the
// same: such a hit costs nothing while the timer runs and does not restart it.
TEST(Damage, InvulnerabilityBlocksHitsUntilItsTimerRunsOutUnlessIgnored) {
    struct Case {
        bool ignoreInvincibility;
        std::vector<int> health;  // after each frame
        std::vector<int> hits;
    };
    const Case cases[] = {
        {false, {5, 5, 5, 4}, {0, 0, 0, 1}},
        {true, {5, 5, 5, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        DamageScene scene;
        Damageable* figure = scene.Figure(k_InBox, [](Damageable& d) { d.invulnerabilityDuration = 0.05f; });
        int hits = 0;
        figure->OnTakeDamage.AddListener([&](Damager*, Damageable*) { ++hits; });
        figure->EnableInvulnerability(false);
        scene.Hazard([&](Damager& d) { d.ignoreInvincibility = c.ignoreInvincibility; });
        for (size_t frame = 0; frame < c.health.size(); ++frame) {
            scene.Frames(1);
            EXPECT_EQ(figure->CurrentHealth(), c.health[frame]) << c.ignoreInvincibility << " frame " << frame;
            EXPECT_EQ(hits, c.hits[frame]) << c.ignoreInvincibility << " frame " << frame;
        }
    }
}

TEST(Damage, UntimedInvulnerabilityLastsUntilDisabled) {
    DamageScene scene;
    Damageable* figure = scene.Figure();
    figure->EnableInvulnerability(true);
    scene.Hazard();
    // 500 frames are 10 s, with the figure in the box at each step.
    scene.Frames(500);
    EXPECT_EQ(figure->CurrentHealth(), 5);
    figure->DisableInvulnerability();
    scene.Frames(1);
    EXPECT_EQ(figure->CurrentHealth(), 4);
}

TEST(Damage, DeathDeactivatesOnlyWithDisableOnDeath) {
    for (bool disableOnDeath : {false, true}) {
        DamageScene scene;
        Damageable* figure = scene.Figure(k_InBox, [&](Damageable& d) { d.disableOnDeath = disableOnDeath; });
        // Damage equal to the default starting health of 5 kills in the first step.
        scene.Hazard([](Damager& d) { d.damage = 5; });
        scene.Frames(1);
        EXPECT_EQ(figure->gameObject()->activeSelf(), !disableOnDeath);
    }
}

TEST(Damage, GainHealthCapsAtStartingHealthAndSetHealthDoesNot) {
    struct Case {
        int before, gain, after;
    };
    // Against the starting health of 5, 4 + 3 = 7 is cut to 5 and 2 + 1 = 3 stays under the cap. A
    // health already above it is neither raised nor pulled down, so 7 + 1 stays 7, while a
    // negative gain still subtracts: 7 - 3 = 4.
    for (const Case& c : {Case{4, 3, 5}, Case{2, 1, 3}, Case{7, 1, 7}, Case{7, -3, 4}}) {
        DamageScene scene;
        Damageable* figure = scene.Figure();
        figure->SetHealth(c.before);
        EXPECT_EQ(figure->CurrentHealth(), c.before);
        int reported = 0;
        figure->OnGainHealth.AddListener([&](int amount, Damageable*) { reported = amount; });
        figure->GainHealth(c.gain);
        EXPECT_EQ(figure->CurrentHealth(), c.after) << c.before << " + " << c.gain;
        // Listeners hear the amount asked for, not the amount added: 3 in the first case, though
        // health rose by only 1.
        EXPECT_EQ(reported, c.gain);
    }
}

TEST(Damage, GainHealthOfAnyIntStaysWithinTheCap) {
    DamageScene scene;
    Damageable* figure = scene.Figure();
    figure->SetHealth(4);
    // 4 plus the largest int does not fit in an int, so the cap has to be applied without forming
    // that sum in int arithmetic.
    figure->GainHealth(std::numeric_limits<int>::max());
    EXPECT_EQ(figure->CurrentHealth(), 5);
}

// A hit box or health a document gives that no figure can use refuses the document, naming its
// file, the object and the field.
TEST(Damage, ValuesAFigureCannotUseRefuseTheDocument) {
    struct Case {
        const char* what;
        const char* component;  // the component entry of the template's one object
        const char* fault;
    };
    const Case cases[] = {
        {"negative starting health", R"({"type": "Damageable", "startingHealth": -1})",
         "Damageable.startingHealth: must be 0 or more, not -1"},
        {"negative invulnerability", R"({"type": "Damageable", "invulnerabilityDuration": -0.5})",
         "Damageable.invulnerabilityDuration: must be 0 or more seconds, not -0.5"},
        {"negative damage", R"({"type": "Damager", "damage": -2})", "Damager.damage: must be 0 or more, not -2"},
        {"box of negative size", R"({"type": "Damager", "size": [2, -1]})",
         "Damager.size: must be 0 or more across and up, not [2.0,-1.0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageScene scene;
        testsupport::LogCapture log;
        const std::string document = std::string(R"({"name": "Spikes", "components": [)") + c.component + "]}";
        // The text is well-formed, so making the template succeeds; the field value is refused
        // only when Instantiate builds the object from it. The last argument is the file name the
        // message has to begin with.
        const auto hazard = Template::FromText("Spikes", document, "templates/Spikes.json");
        ASSERT_NE(hazard, nullptr);
        EXPECT_EQ(Instantiate(hazard), nullptr);
        ASSERT_EQ(log.errors.size(), 1u);
        // Searching backwards from position 0 can match only at the very beginning, which makes
        // this a starts-with check.
        EXPECT_EQ(log.errors[0].rfind("templates/Spikes.json: ", 0), 0u) << log.errors[0];
        EXPECT_NE(log.errors[0].find("template Spikes"), std::string::npos) << log.errors[0];
        EXPECT_NE(log.errors[0].find(c.fault), std::string::npos) << log.errors[0];
    }
}

// The same values set in code are replaced by 0 when the component wakes, with a warning that
// names the object.
TEST(Damage, ValuesSetInCodeThatNoDocumentCouldGiveAreReplacedByZero) {
    struct Case {
        const char* what;
        // Both functions run as set-up on the inactive object, so the bad value is in place when
        // the component wakes. A starting health of -3 then gives 0, and a damage of -1 leaves the
        // 5 untouched instead of adding to it.
        std::function<void(Damageable&)> figure;
        std::function<void(Damager&)> hazard;
        int health;  // of the figure after a step with the hazard
        const char* warning;
    };
    const Case cases[] = {
        {"negative starting health", [](Damageable& d) { d.startingHealth = -3; }, [](Damager&) {}, 0,
         "Damageable on 'Body': startingHealth must be 0 or more, not -3; 0 is used"},
        {"negative invulnerability", [](Damageable& d) { d.invulnerabilityDuration = -1; }, [](Damager&) {}, 4,
         "Damageable on 'Body': invulnerabilityDuration must be 0 or more seconds, not -1.0; 0 is used"},
        {"negative damage", [](Damageable&) {}, [](Damager& d) { d.damage = -1; }, 5,
         "Damager on 'Hazard': damage must be 0 or more, not -1; 0 is used"},
        // Off the box's centre, where a box of no size does not reach.
        {"box of negative size", [](Damageable&) {},
         [](Damager& d) {
             d.size = {-2.5f, -1};
         },
         5, "Damager on 'Hazard': size must be 0 or more across and up, not [-2.5,-1.0]; (0, 0) is used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageScene scene;
        testsupport::LogCapture log;
        // At x 2.5 the figure spans 2.25 to 2.75, the right end of the default box, so an ordinary
        // hazard hits it, while a (0, 0) box around the default centre (1.5, 1) does not reach it.
        // The log capture has to exist by now, since the warning comes while the object is
        // switched on.
        Damageable* figure = scene.Figure({2.5f, 1}, c.figure);
        scene.Hazard(c.hazard);
        scene.Frames(1);
        EXPECT_EQ(figure->CurrentHealth(), c.health);
        EXPECT_TRUE(log.Mentions(c.warning));
    }
}

// The flip the sprite has when the Damager wakes counts as its normal facing. The box stays on the
// right while flipX equals that first value and moves to the left once it differs: created flipped
// and still flipped hits the right figure, created flipped and turned back hits the left one.
// Without offsetBasedOnSpriteFacing a later flip changes nothing.
TEST(Damage, HitBoxSitsInFrontOfTheSpriteAndScalesWithTheObject) {
    struct Case {
        bool followFacing, flippedAtCreation, flippedLater;
        float scale;
        bool hitsRight;
    };
    const Case cases[] = {
        {true, false, false, 1, true}, {true, false, true, 1, false}, {true, true, true, 1, true},
        {true, true, false, 1, false}, {false, false, true, 1, true}, {true, false, true, 2, false},
    };
    for (const Case& c : cases) {
        DamageScene scene;
        // The figures move out with the scale but keep their 0.5 size. At scale 2 they stand at y
        // 2 and span 1.75 to 2.25, above an unscaled box that ends at 1.5; the scaled one reaches
        // from y 1 to 3.
        Damageable* right = scene.Figure({1.5f * c.scale, c.scale});
        Damageable* left = scene.Figure({-1.5f * c.scale, c.scale});
        GameObject* hazard = GameObject::Create("Hazard");
        hazard->transform()->SetLocalScale({c.scale, c.scale, 1});
        auto* sprite = hazard->AddComponent<SpriteRenderer>();
        sprite->flipX = c.flippedAtCreation;
        // Scale, sprite and first flip are set before the Damager is added, because it takes its
        // starting facing as it wakes.
        scene.Add<Damager>(hazard, [&](Damager& d) {
            d.hittableLayers = LayerMask::GetMask({"Player"});
            d.offsetBasedOnSpriteFacing = c.followFacing;
            d.spriteRenderer = sprite;
        });
        sprite->flipX = c.flippedLater;
        scene.Frames(1);
        const auto where = ::testing::Message()
                           << c.followFacing << c.flippedAtCreation << c.flippedLater << " x" << c.scale;
        EXPECT_EQ(right->CurrentHealth(), c.hitsRight ? 4 : 5) << where;
        EXPECT_EQ(left->CurrentHealth(), c.hitsRight ? 5 : 4) << where;
    }
}

TEST(Damage, DisarmedDamagerHitsNothingUntilArmedAgain) {
    DamageScene scene;
    Damageable* figure = scene.Figure();
    Damager* hazard = scene.Hazard();
    hazard->DisableDamage();
    scene.Frames(3);
    EXPECT_EQ(figure->CurrentHealth(), 5);
    EXPECT_EQ(hazard->LastHit(), nullptr);

    hazard->EnableDamage();
    scene.Frames(1);
    EXPECT_EQ(figure->CurrentHealth(), 4);
    // LastHit is the collider that was touched, not the Damageable on the same object.
    EXPECT_EQ(hazard->LastHit(), figure->GetComponent<Collider2D>());
}

// The figures span x 0.75 to 1.25 and 1.75 to 2.25, so both are in the box during the first step.
// The hazard disarms itself after a hit, but the other target of that step is still served; the
// four later frames cost nothing, which leaves both at 4.
TEST(Damage, DisarmingAfterAHitStillHitsEveryTargetOfThatStep) {
    DamageScene scene;
    Damageable* first = scene.Figure({1, 1});
    Damageable* second = scene.Figure({2, 1});
    Damager* hazard = scene.Hazard([](Damager& d) { d.disableDamageAfterHit = true; });
    int reported = 0;
    hazard->OnDamageableHit.AddListener([&](Damager*, Damageable*) { ++reported; });
    scene.Frames(5);
    EXPECT_EQ(first->CurrentHealth(), 4);
    EXPECT_EQ(second->CurrentHealth(), 4);
    EXPECT_EQ(reported, 2);
    EXPECT_FALSE(hazard->CanDamage());
}

TEST(Damage, OnlyHittableLayersAndTriggersWhenAskedCountAsHits) {
    struct Case {
        const char* layer;
        bool trigger, canHitTriggers, hit;
    };
    const Case cases[] = {
        {"Player", false, false, true},
        {"Platform", false, false, false},
        {"Player", true, false, false},
        {"Player", true, true, true},
    };
    for (const Case& c : cases) {
        DamageScene scene;
        // The body has no Damageable, so a touch goes to OnNonDamageableHit, raised once per step
        // and hence twice in two frames. A body ruled out by layer or trigger neither raises it
        // nor becomes LastHit.
        GameObject* wall = scene.Body(k_InBox, c.layer, c.trigger);
        Damager* hazard = scene.Hazard([&](Damager& d) { d.canHitTriggers = c.canHitTriggers; });
        int others = 0;
        hazard->OnNonDamageableHit.AddListener([&](Damager*) { ++others; });
        scene.Frames(2);
        EXPECT_EQ(others, c.hit ? 2 : 0) << c.layer << c.trigger << c.canHitTriggers;
        EXPECT_EQ(hazard->LastHit(), c.hit ? wall->GetComponent<Collider2D>() : nullptr);
    }
}

TEST(Damage, HealthSurvivesASceneReloadUnlessTheFigureDied) {
    struct Case {
        bool dies, disableOnDeath;
        int loaded;
    };
    for (const Case& c : {Case{false, false, 3}, Case{true, false, 5}, Case{true, true, 5}}) {
        DamageScene scene;
        const auto tagged = [&](Damageable& d) {
            d.SetDataSettings("hero", PersistenceType::ReadWrite);
            d.disableOnDeath = c.disableOnDeath;
        };
        Damageable* figure = scene.Figure(k_InBox, tagged);
        Damager* hazard = scene.Hazard([](Damager& d) { d.damage = 3; });
        // Disarmed so that frames alone cost no health; the only damage in this test is the
        // TakeDamage call below.
        hazard->DisableDamage();
        // The manager takes up a registration in its next frame; without this one the save below
        // would miss the figure.
        scene.Frames(1);
        figure->SetHealth(3);
        PersistentDataManager::SaveAllData();
        // 3 health minus 3 damage is 0, so this hit kills. Neither that 0 nor the 3 saved before
        // it may reach the next figure: both death cases expect the starting 5, whether or not the
        // dead object was switched off.
        if (c.dies) figure->TakeDamage(*hazard, false);
        scene.Frames(1);
        PersistentDataManager::SaveAllData();
        PersistentDataManager::ClearPersisters();

        Damageable* reloaded = scene.Figure(k_InBox, tagged);
        EXPECT_EQ(reloaded->CurrentHealth(), 5);
        PersistentDataManager::LoadAllData();
        // The load is carried out in the manager's next frame, so health reads 5 before it and the
        // expected value after.
        scene.Frames(1);
        EXPECT_EQ(reloaded->CurrentHealth(), c.loaded) << c.dies << c.disableOnDeath;
    }
}

}  // namespace
}  // namespace folio
