// Contact and trigger callbacks: enter / stay / exit in a stable order, and destroying or
// deactivating objects from inside a callback.

#include "PhysicsTestSupport.h"

#include <functional>
#include <memory>

namespace folio {
namespace {

using physicstest::CallbackLog;
using physicstest::PhysicsTest;

class ContactCallbacks : public PhysicsTest {
protected:
    // A 1 x 1 trigger zone at `position` (created before the ball, so its pair side comes first).
    BoxCollider2D* Zone(std::string_view name, Vector2 position) {
        BoxCollider2D* zone = Box(name, position, {1, 1});
        zone->SetIsTrigger(true);
        zone->gameObject()->AddComponent<CallbackLog>()->lines = &m_log;
        return zone;
    }
    // A ball moving right at 5 m/s through y = 0, without gravity.
    Rigidbody2D* Ball(Vector2 position) {
        GameObject* go = Object("Ball", position);
        go->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
        auto* body = go->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        body->SetVelocity({5, 0});
        auto* log = go->AddComponent<CallbackLog>();
        log->lines = &m_log;
        return body;
    }

    std::vector<std::string> m_log;
};

TEST_F(ContactCallbacks, TriggersEnterStayAndExitInPairOrder) {
    Zone("A", {1, 0});
    Zone("B", {1, 0.2f});  // overlaps the same stretch of the path
    Rigidbody2D* ball = Ball({0, 0});
    ball->GetComponent<CallbackLog>()->withStay = true;
    Step(30);  // 0.6 s: from x = 0 to 3, through both zones

    // Each step: pair (A, Ball) before (B, Ball); in a pair, the zone (lower id) first.
    ASSERT_GE(m_log.size(), 8u);
    EXPECT_EQ(m_log[0], "A TriggerEnter Ball");
    EXPECT_EQ(m_log[1], "Ball TriggerEnter A");
    EXPECT_EQ(m_log[2], "B TriggerEnter Ball");
    EXPECT_EQ(m_log[3], "Ball TriggerEnter B");
    EXPECT_EQ(m_log[4], "Ball TriggerStay A");
    EXPECT_EQ(m_log[5], "Ball TriggerStay B");
    EXPECT_EQ(m_log[m_log.size() - 4], "A TriggerExit Ball");
    EXPECT_EQ(m_log[m_log.size() - 3], "Ball TriggerExit A");
    EXPECT_EQ(m_log[m_log.size() - 2], "B TriggerExit Ball");
    EXPECT_EQ(m_log[m_log.size() - 1], "Ball TriggerExit B");
    EXPECT_FALSE(ball->IsTouchingLayers());
}

// Notes where the ball is when its trigger begins and ends.
class PlaceLog : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override { enteredAt = other->transform()->position().x; }
    void OnTriggerExit2D(Collider2D* other) override { leftAt = other->transform()->position().x; }
    float enteredAt = -1, leftAt = -1;
};

TEST_F(ContactCallbacks, ATriggerReportsInTheStepItsOverlapBeginsAndEnds) {
    // The zone spans x 0.5 to 1.5; the ball (radius 0.25) moves 0.1 a step.
    auto* place = Zone("Zone", {1, 0})->gameObject()->AddComponent<PlaceLog>();
    Ball({0, 0});
    Step(30);
    EXPECT_GT(place->enteredAt, 0.25f);
    EXPECT_LE(place->enteredAt, 0.35f + 1e-4f) << "one step late";
    EXPECT_GT(place->leftAt, 1.75f);
    EXPECT_LE(place->leftAt, 1.85f + 1e-4f) << "one step late";
}

// Sends what enters far away, as a portal does.
class Sender : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override {
        if (Rigidbody2D* body = other->attachedRigidbody()) body->SetPosition({-50, 0});
    }
};

TEST_F(ContactCallbacks, WhatAShotPassedComesBeforeWhatStoppedItInTheSameStep) {
    // A fast ball crosses a thin zone and meets the wall behind it within one step; the zone
    // sends it away first, and the wall's contact, from where the ball was, is never heard.
    Box("Wall", {2, 0}, {1, 4})->gameObject()->AddComponent<CallbackLog>()->lines = &m_log;
    BoxCollider2D* zone = Zone("Zone", {1.4f, 0});
    zone->SetSize({0.2f, 1});
    zone->gameObject()->AddComponent<Sender>();
    Rigidbody2D* ball = Ball({0, 0});
    ball->SetBullet(true);
    ball->SetVelocity({40, 0});
    Step(10);
    const std::vector<std::string> expected = {"Zone TriggerEnter Ball", "Ball TriggerEnter Zone",
                                               "Zone TriggerExit Ball", "Ball TriggerExit Zone"};
    EXPECT_EQ(m_log, expected);
    EXPECT_LT(ball->position().x, -40);
}

// Destroys or deactivates the other collider's object when the trigger begins.
class Remover : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override {
        if (destroy) Object::Destroy(other->gameObject());
        else other->gameObject()->SetActive(false);
    }
    bool destroy = true;
};

TEST_F(ContactCallbacks, DestroyingTheOtherObjectInsideACallbackIsSafe) {
    BoxCollider2D* zone = Zone("Zone", {1, 0});
    zone->gameObject()->AddComponent<Remover>();
    Rigidbody2D* ball = Ball({0, 0});
    const Ref<GameObject> ballObject = ball->gameObject();
    Step(20);
    // The ball heard nothing (destroy requested before its turn); the zone heard the Exit when
    // the ball went at the end of that frame.
    EXPECT_FALSE(ballObject);
    const std::vector<std::string> expected = {"Zone TriggerEnter Ball", "Zone TriggerExit Ball"};
    EXPECT_EQ(m_log, expected);
    EXPECT_FALSE(zone->IsTouchingLayers());
}

TEST_F(ContactCallbacks, DeactivatingInsideACallbackEndsThePairAtOnce) {
    BoxCollider2D* zone = Zone("Zone", {1, 0});
    zone->gameObject()->AddComponent<Remover>()->destroy = false;
    BoxCollider2D* second = Zone("Second", {1, 0});  // the same ball, a later pair
    Rigidbody2D* ball = Ball({0, 0});
    Step(20);
    // The zone's Enter deactivates the ball: the zone hears Exit right then, the ball (now
    // inactive) hears nothing, and the later pair with "Second" never begins for the ball.
    const std::vector<std::string> expected = {"Zone TriggerEnter Ball", "Zone TriggerExit Ball"};
    EXPECT_EQ(m_log, expected);
    EXPECT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_FALSE(second->IsTouchingLayers());

    // Active again, it overlaps both zones and both pairs begin in order.
    m_log.clear();
    zone->gameObject()->GetComponent<Remover>()->SetEnabled(false);
    ball->gameObject()->SetActive(true);
    Step();
    const std::vector<std::string> again = {"Zone TriggerEnter Ball", "Ball TriggerEnter Zone",
                                            "Second TriggerEnter Ball", "Ball TriggerEnter Second"};
    EXPECT_EQ(m_log, again);
}

TEST_F(ContactCallbacks, CollisionsGoToTheColliderAndItsBodyObject) {
    Box("Ground", {0, -0.5f}, {10, 1});
    GameObject* crate = Object("Crate", {0, 1});
    crate->AddComponent<Rigidbody2D>();
    GameObject* foot = GameObject::Create("Foot", crate->transform());
    foot->AddComponent<BoxCollider2D>();
    foot->AddComponent<CallbackLog>()->lines = &m_log;
    crate->AddComponent<CallbackLog>()->lines = &m_log;
    Step(60);
    const std::vector<std::string> expected = {"Foot CollisionEnter Ground", "Crate CollisionEnter Ground"};
    EXPECT_EQ(m_log, expected);
}

// Listeners of one kind of hook only, and one that gets its hook from its base.
class EntersTriggers : public Component {
public:
    void OnTriggerEnter2D(Collider2D* other) override { lines->push_back("trigger " + other->gameObject()->name()); }
    std::vector<std::string>* lines = nullptr;
};
class EntersCollisions : public Component {
public:
    void OnCollisionEnter2D(const Collision2D& c) override {
        lines->push_back("collision " + c.collider->gameObject()->name());
    }
    std::vector<std::string>* lines = nullptr;
};
class InheritsCollisions final : public EntersCollisions {};

TEST_F(ContactCallbacks, EveryListenerIsCalledHoweverItWasAddedAndWhicheverHooksItHas) {
    struct Case {
        const char* name;
        std::function<void(GameObject& ball, std::vector<std::string>* lines)> listen;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a trigger listener",
         [](GameObject& ball, std::vector<std::string>* lines) { ball.AddComponent<EntersTriggers>()->lines = lines; },
         {"trigger Zone"}},
        {"a collision listener",
         [](GameObject& ball, std::vector<std::string>* lines) {
             ball.AddComponent<EntersCollisions>()->lines = lines;
         },
         {"collision Wall"}},
        {"a listener by its base",
         [](GameObject& ball, std::vector<std::string>* lines) {
             ball.AddComponent<InheritsCollisions>()->lines = lines;
         },
         {"collision Wall"}},
        {"both, attached as plain components",
         [](GameObject& ball, std::vector<std::string>* lines) {
             auto triggers = std::make_unique<EntersTriggers>();
             triggers->lines = lines;
             ball.AttachComponent(std::move(triggers));
             auto collisions = std::make_unique<EntersCollisions>();
             collisions->lines = lines;
             ball.AttachComponent(std::move(collisions));
         },
         {"trigger Zone", "collision Wall"}},
        {"one added to the body's object by the collider's own listener",
         [](GameObject& ball, std::vector<std::string>* lines) {
             GameObject* tip = GameObject::Create("Tip", ball.transform());
             tip->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
             struct AddsAListener : Component {
                 void OnTriggerEnter2D(Collider2D*) override {
                     gameObject()->transform()->parent()->gameObject()->AddComponent<EntersTriggers>()->lines = lines;
                 }
                 std::vector<std::string>* lines = nullptr;
             };
             tip->AddComponent<AddsAListener>()->lines = lines;
         },
         {"trigger Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        Zone("Zone", {1, 0});
        Box("Wall", {3, 0}, {0.5f, 4});
        Rigidbody2D* ball = Ball({0, 0});
        std::vector<std::string> lines;
        c.listen(*ball->gameObject(), &lines);
        Step(40);
        EXPECT_EQ(lines, c.expected);
        for (const char* name : {"Zone", "Wall", "Ball"}) Object::Destroy(GameObject::Find(name));
        Step(1);
    }
}

}  // namespace
}  // namespace folio
