#pragma once
// The move side of a physics step. Before Box2D steps, every body's move is planned:
// MovePosition and MoveRotation become one step's velocity, and kinematic bodies that stop at
// solids are swept along their move first (collide and slide). After the step, what was planned
// is settled: velocities that only served the move are restored, swept bodies land exactly
// where the sweep let them, and each body's motion over the step is noted. Internal to
// engine/physics; Rigidbody2D.h documents the rules the game sees.

#include <box2d/box2d.h>

#include <vector>

namespace folio {
class Collider2D;
class Rigidbody2D;
}  // namespace folio

namespace folio::physics_detail {

class ContactTracker;

class MovePlanner {
public:
    MovePlanner(const b2World& world, const ContactTracker& contacts);
    MovePlanner(const MovePlanner&) = delete;
    MovePlanner& operator=(const MovePlanner&) = delete;

    // Takes each body's move request and sets its velocity for the coming step of `dt` seconds.
    void Prepare(const std::vector<Rigidbody2D*>& bodies, float dt);
    // After Box2D's step of `dt` seconds.
    void Finish(float dt);
    // A body leaving the world in between.
    void Forget(const Rigidbody2D* body);

private:
    // One body's plan for this step.
    struct Plan {
        Rigidbody2D* body = nullptr;
        b2Vec2 start{0, 0};                         // position as the step began
        b2Vec2 planned{0, 0};                       // displacement planned for the step
        bool hasMove = false, hasRotation = false;  // the body's request, taken for this step
        float rotation = 0;                         // requested, degrees
        bool restoreVelocity = false;
        b2Vec2 savedVelocity{0, 0};
        float savedAngularVelocity = 0;  // radians per second
        bool snapToTarget = false;
        b2Vec2 target{0, 0};
        float targetAngle = 0;  // radians
    };
    // One shape (a chain counts each edge) that a swept move could meet.
    struct Obstacle {
        b2Fixture* fixture;
        int child;
        Collider2D* collider;
        b2Vec2 motion;  // planned displacement of its body this step
        bool oneWay;
    };
    struct Hit {
        bool found = false;
        float t = 2;  // fraction of the remaining move
        float approach = 0;
        int id = 0;
        b2Vec2 normal{0, 0}, motion{0, 0};
    };

    void PlanKinematic(Plan& plan, b2Body& b, float dt);
    void PlanDynamic(Plan& plan, b2Body& b, float dt);
    // How far `plan`'s body gets along `d` this step: the first surface it would meet, then a
    // slide along it, a few times over.
    b2Vec2 Sweep(const Plan& plan, b2Vec2 d) const;
    std::vector<Obstacle> Gather(const b2Body& body, const std::vector<b2Fixture*>& movers, b2Vec2 d) const;
    Hit FirstHit(const std::vector<b2Fixture*>& movers, const std::vector<Obstacle>& obstacles, b2Vec2 moved,
                 b2Vec2 remaining, float tau, const b2Transform& start) const;
    b2Vec2 PlannedMotionOf(const b2Body& body) const;

    const b2World& m_world;
    const ContactTracker& m_contacts;
    b2Vec2 m_gravity{0, 0};
    std::vector<Plan> m_plans;  // this step's, in body order
    float m_maxPlanned = 0;     // longest planned move of this step (sweep margin)
};

}  // namespace folio::physics_detail
