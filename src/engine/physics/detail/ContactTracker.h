#pragma once
// The contact side of a physics step: which collider pairs touch (or overlap, for triggers)
// after it, compared with the last step's, and the Enter / Stay / Exit callbacks that follow.
// Also Box2D's hooks: the layer filter and the one-way platform decisions. Internal to
// engine/physics; PhysicsWorld.h documents the order and the rules the game sees.

#include "engine/physics/detail/ContactPair.h"
#include "engine/physics/detail/FixtureQuery.h"

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace folio {
class Collider2D;
class LayerCollisionMatrix;
class Rigidbody2D;
}  // namespace folio

namespace folio::physics_detail {

// Whether a body touching `platform` (a collider with a one-way effector) with contact normal
// `normal` (out of the platform) and `relativeVelocity` (the body's minus the platform's)
// passes through it rather than standing on it.
bool DecidePass(const Collider2D& platform, b2Vec2 normal, b2Vec2 relativeVelocity);

struct ContactEvent {
    enum Kind { Enter, Stay, Exit } kind;
    std::shared_ptr<ContactPair> pair;
};

class ContactTracker final : public b2ContactFilter, public b2ContactListener {
public:
    ContactTracker(b2World& world, const LayerCollisionMatrix& matrix);
    ContactTracker(const ContactTracker&) = delete;
    ContactTracker& operator=(const ContactTracker&) = delete;

    // The collision matrix allows the two colliders' layers to meet.
    bool Collides(const Collider2D* a, const Collider2D* b) const;
    // A one-way platform lets this pair (PairKey) through right now.
    bool IsPassing(uint64_t key) const;

    // After Box2D's step: one-way decisions of contacts that ended are dropped.
    void ForgetEndedDecisions();
    // After the step's poses are written: finds what touches now and runs the callbacks.
    // `bodies` are the world's bodies, for the contacts Box2D does not make itself.
    void Update(const std::vector<Rigidbody2D*>& bodies);

    // The pairs of a collider leaving the world, ended; their Exit events, in pair order.
    // `keep`: it re-attaches at once, so its pairs stay to be judged after the next step.
    std::vector<ContactEvent> TakePairs(Collider2D& c, bool keep);
    // Delivers those Exit events at once during a frame, else after the next step.
    void EndContacts(std::vector<ContactEvent> exits, bool callbacksOnDisable);

    // Box2D's hooks.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    struct Touch {
        uint64_t key = 0;
        Collider2D* a = nullptr;  // lower instance id
        Collider2D* b = nullptr;
        bool trigger = false;
        std::vector<ContactRecord> points;
    };
    struct Decision {
        bool pass = false;
        int count = 0;  // Box2D contacts of the pair currently touching
    };

    // Adds a touch of two colliders; the manifold's normal points from `first` into `second`.
    static void AddTouch(std::vector<Touch>& out, Collider2D* first, Collider2D* second, bool trigger,
                         const b2WorldManifold* wm, int pointCount);
    void CollectTouches(std::vector<Touch>& touches) const;
    void CollectKinematicTouches(const std::vector<Rigidbody2D*>& bodies, std::vector<Touch>& touches);
    void UpdatePairs(std::vector<Touch>& touches, std::vector<ContactEvent>& events);
    void Dispatch(const std::vector<ContactEvent>& events);
    void DispatchSide(const ContactEvent& e, int side);
    void DropPair(const std::shared_ptr<ContactPair>& pair);
    // An Enter or Stay collected before one of the pair's bodies was teleported.
    static bool IsStale(const ContactPair& p);

    b2World& m_world;
    const LayerCollisionMatrix& m_matrix;
    // Touching after the last step, by key; `m_nextPairs` is the next step's list as it is built.
    using PairList = std::vector<std::pair<uint64_t, std::shared_ptr<ContactPair>>>;
    PairList m_pairs, m_nextPairs;
    void ForgetPair(uint64_t key);
    std::vector<ContactEvent> m_pendingExits;                 // from colliders that left outside a frame
    std::unordered_map<uint64_t, Decision> m_decisions;       // one-way decisions, Box2D contacts
    std::unordered_map<uint64_t, bool> m_kinematicDecisions;  // one-way decisions, adapter contacts
    std::vector<FixtureChild> m_candidates;                   // scratch of the kinematic pass
};

}  // namespace folio::physics_detail
