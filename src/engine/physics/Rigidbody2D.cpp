/*
 * Wraps one Box2D body and keeps it in step with the object's transform in both directions.
 * Settings live in members, so they can be changed without a body; EnsureBody copies them into a
 * new one and the setters pass later changes on. m_syncedX, m_syncedY and m_syncedAngle hold the
 * pose on which body and transform last agreed, and m_writingBack stops a write from body to
 * transform from coming back as a teleport. Mass and position freezes are reapplied whenever
 * Box2D's own state would otherwise replace or outlive them. Enabling and disabling also move
 * colliders between bodies.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Box2DMath.h"
#include "engine/physics/detail/EnumJson.h"
#include "engine/physics/detail/Refusal.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

namespace folio {

using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {
constexpr physics_detail::EnumName<RigidbodyType2D> k_BodyTypeNames[] = {
    {"Dynamic", RigidbodyType2D::Dynamic},
    {"Kinematic", RigidbodyType2D::Kinematic},
    {"Static", RigidbodyType2D::Static},
};
constexpr physics_detail::EnumName<RigidbodyConstraints2D> k_ConstraintNames[] = {
    {"None", RigidbodyConstraints2D::None},
    {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
    {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints2D::FreezeAll},
};

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}
}  // namespace

template <>
struct FieldCodec<RigidbodyType2D> {
    // Values are written as numbers; the name table serves reading only.
    static void Write(const RigidbodyType2D& v, nlohmann::json& j) { j = static_cast<int>(v); }
    static void Read(RigidbodyType2D& v, const nlohmann::json& j, const FieldContext&) {
        v = physics_detail::ReadEnum(j, k_BodyTypeNames, false);
    }
};

template <>
struct FieldCodec<RigidbodyConstraints2D> {
    static void Write(const RigidbodyConstraints2D& v, nlohmann::json& j) { j = static_cast<int>(v); }
    static void Read(RigidbodyConstraints2D& v, const nlohmann::json& j, const FieldContext&) {
        v = physics_detail::ReadEnum(j, k_ConstraintNames, true);
        // The freeze flags fit in three bits, so a number outside 0..7 has bits with no meaning
        // and is rejected as a field error.
        if (static_cast<int>(v) < 0 || static_cast<int>(v) > 7) throw FieldError{"constraints must be 0..7"};
    }
};

FOLIO_REGISTER(Rigidbody2D) {
    // Fields go through the setters, so loaded data meets the same range checks as calls from game
    // code.
    type.Property<RigidbodyType2D>("bodyType", &Rigidbody2D::bodyType, &Rigidbody2D::SetBodyType);
    type.Property<float>("mass", &Rigidbody2D::mass, &Rigidbody2D::SetMass);
    type.Property<float>("gravityScale", &Rigidbody2D::gravityScale, &Rigidbody2D::SetGravityScale);
    type.Property<float>("drag", &Rigidbody2D::drag, &Rigidbody2D::SetDrag);
    type.Property<float>("angularDrag", &Rigidbody2D::angularDrag, &Rigidbody2D::SetAngularDrag);
    type.Property<RigidbodyConstraints2D>("constraints", &Rigidbody2D::constraints, &Rigidbody2D::SetConstraints);
    type.Property<bool>("simulated", &Rigidbody2D::simulated, &Rigidbody2D::SetSimulated);
    type.Property<bool>("useFullKinematicContacts", &Rigidbody2D::useFullKinematicContacts,
                        &Rigidbody2D::SetUseFullKinematicContacts);
    type.Property<bool>("stopsAtSolids", &Rigidbody2D::stopsAtSolids, &Rigidbody2D::SetStopsAtSolids);
    type.Property<bool>("bullet", &Rigidbody2D::isBullet, &Rigidbody2D::SetBullet);
    type.Property<Vector2>("velocity", &Rigidbody2D::velocity, &Rigidbody2D::SetVelocity);
    type.Property<float>("angularVelocity", &Rigidbody2D::angularVelocity, &Rigidbody2D::SetAngularVelocity);
    type.Operation("WakeUp", &Rigidbody2D::WakeUp);
    type.Operation("Sleep", &Rigidbody2D::Sleep);
}

Rigidbody2D::Rigidbody2D() = default;
// The body goes in OnDisable, which the engine runs before any component is destroyed.
Rigidbody2D::~Rigidbody2D() = default;

// -- Pose ------------------------------------------------------------------------------------------

Vector2 Rigidbody2D::position() const {
    // While a body exists it is the authority on the pose; during a step it can be ahead of the
    // transform, which is written only afterwards.
    if (m_body) return FromB2(m_body->GetPosition());
    const Vector3 p = transform()->position();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    const float a = m_body ? m_body->GetAngle() : physics_detail::PoseOf(*transform()).angle;
    return a * Mathf::Rad2Deg;
}

bool Rigidbody2D::AcceptPose(const physics_detail::Pose2D& pose) {
    return physics_detail::AcceptPose(*this, pose, m_poseRefused, m_body, m_simulated);
}

void Rigidbody2D::SetPosition(Vector2 p) {
    if (!physics_detail::IsUsable(ToB2(p))) {
        physics_detail::Refuse(*this, "SetPosition(" + physics_detail::Text(p.x) + ", " + physics_detail::Text(p.y) +
                                          ") refused: not finite or beyond the world's limits");
        return;
    }
    if (!m_body) {
        // The z coordinate is kept, since physics knows nothing of depth.
        transform()->SetPosition(Vector3(p.x, p.y, transform()->position().z));
        return;
    }
    m_body->SetTransform(ToB2(p), m_body->GetAngle());
    ++m_teleports;
    m_body->SetAwake(true);
    // Only the position is written. If the body's angle also differs from the synced one,
    // m_syncedAngle stays as it was and the turn is still picked up by the next write-back.
    WriteTransform(true, false);
    // The joint is anchored where the body was when it was made, so it would pull the body back to
    // the old place unless it is rebuilt here.
    if (m_joint) ApplyConstraintJoint();
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        physics_detail::Refuse(*this, "SetRotation(" + physics_detail::Text(degrees) + ") refused: not finite");
        return;
    }
    if (!m_body) {
        const Quaternion r = transform()->rotation();
        const float now = physics_detail::PoseOf(*transform()).angle * Mathf::Rad2Deg;
        // Turns by the difference about the world's z axis instead of setting an absolute
        // rotation, which keeps a tilt about the other axes. From 30 degrees to a requested 90,
        // this applies a turn of 60.
        transform()->SetRotation(Quaternion::AngleAxis(degrees - now, Vector3::forward()) * r);
        return;
    }
    // The constraint joint needs no rebuild here: its anchor is the body's origin and its axis
    // belongs to the ground body, and turning in place changes neither.
    m_body->SetTransform(m_body->GetPosition(), degrees * Mathf::Deg2Rad);
    ++m_teleports;
    m_body->SetAwake(true);
    WriteTransform(false, true);
}

void Rigidbody2D::MovePosition(Vector2 p) {
    if (!physics_detail::IsUsable(ToB2(p))) {
        physics_detail::Refuse(*this, "MovePosition(" + physics_detail::Text(p.x) + ", " + physics_detail::Text(p.y) +
                                          ") refused: not finite or beyond the world's limits");
        return;
    }
    // Only records the target; nothing moves until the world's next step. A second call before
    // then replaces the first, and a request made while there is no body is discarded when
    // EnsureBody creates one.
    m_request.hasMove = true;
    m_request.target = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        physics_detail::Refuse(*this, "MoveRotation(" + physics_detail::Text(degrees) + ") refused: not finite");
        return;
    }
    // Kept apart from the position request, so a move and a turn can both be pending for the same
    // step.
    m_request.hasRotation = true;
    m_request.rotation = degrees;
}

void Rigidbody2D::WriteBackIfMoved() {
    // Reads m_body without a null check: the world calls this for registered bodies only, and
    // DestroyBody unregisters before it clears the pointer.
    if (!m_body->IsEnabled() || m_body->GetType() == b2_staticBody) return;
    const b2Vec2 p = m_body->GetPosition();
    const float a = m_body->GetAngle();
    // Exact comparison is intended. A body that did not move still has the very numbers stored at
    // the last sync, so resting bodies cause no transform notifications.
    if (p.x == m_syncedX && p.y == m_syncedY && a == m_syncedAngle) return;
    WriteTransform(true, a != m_syncedAngle);
}

void Rigidbody2D::WriteTransform(bool position, bool rotation) {
    const b2Vec2 p = m_body->GetPosition();
    const float a = m_body->GetAngle();
    Transform* t = transform();
    const Vector3 now = t->position();
    Quaternion r = t->rotation();
    // The transform's rotation may hold a tilt that a single angle cannot express, so only the
    // change since the last sync is added. With a synced angle of 0.5 rad and a body at 0.6, the
    // transform turns by 0.1 rad, about 5.7 degrees.
    if (rotation && a != m_syncedAngle)
        r = Quaternion::AngleAxis((a - m_syncedAngle) * Mathf::Rad2Deg, Vector3::forward()) * r;
    // This object observes its own transform, so without the flag the write would return through
    // OnTransformChanged and count as a teleport.
    m_writingBack = true;
    t->SetPositionAndRotation(position ? Vector3(p.x, p.y, now.z) : now, r);
    m_writingBack = false;
    // Each part is marked as synced only if it was written; otherwise a change not yet passed on
    // would be lost.
    if (position) {
        m_syncedX = p.x;
        m_syncedY = p.y;
    }
    if (rotation) m_syncedAngle = a;
}

void Rigidbody2D::OnTransformChanged() {
    // From here on the change came from outside physics, and the body follows the transform.
    if (m_writingBack || !m_body) return;
    const physics_detail::Pose2D pose = physics_detail::PoseOf(*transform());
    // A refused pose leaves the body where it was and the synced values untouched.
    if (!AcceptPose(pose)) return;
    m_body->SetTransform(pose.p, pose.angle);
    ++m_teleports;
    // Storing the new pose as synced keeps the next write-back from sending the same pose to the
    // transform again.
    m_syncedX = pose.p.x;
    m_syncedY = pose.p.y;
    m_syncedAngle = pose.angle;
    if (m_body->GetType() != b2_staticBody) m_body->SetAwake(true);
    // Box2D does not wake the neighbours of a body placed by SetTransform. A crate asleep on a
    // platform that is moved away would otherwise stay hanging in the air.
    for (b2ContactEdge* e = m_body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    if (m_joint) ApplyConstraintJoint();
}

// -- Motion ----------------------------------------------------------------------------------------

Vector2 Rigidbody2D::velocity() const { return m_body ? FromB2(m_body->GetLinearVelocity()) : m_velocity; }

// The value is also kept in m_velocity, so a velocity set before the body exists becomes its
// starting velocity.
void Rigidbody2D::SetVelocity(Vector2 v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        physics_detail::Refuse(*this, "velocity (" + physics_detail::Text(v.x) + ", " + physics_detail::Text(v.y) +
                                          ") refused: not finite");
        return;
    }
    m_velocity = v;
    if (m_body) m_body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return m_body ? m_body->GetAngularVelocity() * Mathf::Rad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        physics_detail::Refuse(*this,
                               "angular velocity " + physics_detail::Text(degreesPerSecond) + " refused: not finite");
        return;
    }
    m_angularVelocity = degreesPerSecond;
    // The public unit is degrees per second and Box2D's is radians, so 180 is passed on as about
    // 3.14.
    if (m_body) m_body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    // Without a body the force is dropped, not stored for later.
    if (!m_body || !FiniteForce(force)) return;
    // An impulse changes the velocity at once, while a force is accumulated and acts over the next
    // step. The last argument wakes a sleeping body, which would otherwise ignore the push.
    if (mode == ForceMode2D::Impulse) m_body->ApplyLinearImpulseToCenter(ToB2(force), true);
    else m_body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode) {
    // The point is in world coordinates. Away from the centre of mass the push also turns the
    // body, so a non-finite point would spoil the angular velocity just as a bad force would.
    if (!m_body || !FiniteForce(force) || !FiniteForce(point)) return;
    if (mode == ForceMode2D::Impulse) m_body->ApplyLinearImpulse(ToB2(force), ToB2(point), true);
    else m_body->ApplyForce(ToB2(force), ToB2(point), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    // The torque is put in a vector with a zero so that the same finite check can be used.
    if (!m_body || !FiniteForce({torque, 0})) return;
    if (mode == ForceMode2D::Impulse) m_body->ApplyAngularImpulse(torque, true);
    else m_body->ApplyTorque(torque, true);
}

Vector2 Rigidbody2D::worldCenterOfMass() const { return m_body ? FromB2(m_body->GetWorldCenter()) : position(); }

// -- Settings --------------------------------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == m_bodyType) return;
    m_bodyType = type;
    if (!m_body) return;
    m_body->SetType(ToB2(type));
    // Changing the type makes Box2D recompute the mass from the fixtures' densities, so the
    // configured mass has to be set again. The joint is remade or dropped because only dynamic
    // bodies carry one.
    UpdateMass();
    ApplyConstraintJoint();
}

bool Rigidbody2D::FiniteForce(Vector2 v) const {
    if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
    physics_detail::Refuse(*this, "a force or point (" + physics_detail::Text(v.x) + ", " + physics_detail::Text(v.y) +
                                      ") refused: not finite");
    return false;
}

void Rigidbody2D::SetMass(float kg) {
    // The negated comparison catches NaN as well as zero and negative values. A refused value
    // leaves the old mass in force.
    if (!(kg > 0) || !std::isfinite(kg)) {
        physics_detail::Refuse(*this, "mass must be a finite number above 0 kg, not " + physics_detail::Text(kg) +
                                          "; it stays " + physics_detail::Text(m_mass));
        return;
    }
    // Tiny masses are raised to a floor, so 0.00001 kg is stored as 0.0001 and the inverse mass
    // used by the solver stays bounded.
    m_mass = std::max(kg, 1e-4f);
    UpdateMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (!std::isfinite(scale)) {
        physics_detail::Refuse(*this, "gravityScale must be finite, not " + physics_detail::Text(scale) +
                                          "; it stays " + physics_detail::Text(m_gravityScale));
        return;
    }
    m_gravityScale = scale;
    if (m_body) {
        m_body->SetGravityScale(scale);
        // A body asleep under the old scale would not react to the new one until something else
        // woke it.
        m_body->SetAwake(true);
    }
}

void Rigidbody2D::SetDrag(float drag) {
    // Zero is allowed and means no damping; the negated test also refuses NaN.
    if (!(drag >= 0) || !std::isfinite(drag)) {
        physics_detail::Refuse(*this, "drag must be a finite number of at least 0, not " + physics_detail::Text(drag) +
                                          "; it stays " + physics_detail::Text(m_drag));
        return;
    }
    m_drag = drag;
    if (m_body) m_body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    if (!(drag >= 0) || !std::isfinite(drag)) {
        physics_detail::Refuse(*this, "angularDrag must be a finite number of at least 0, not " +
                                          physics_detail::Text(drag) + "; it stays " +
                                          physics_detail::Text(m_angularDrag));
        return;
    }
    m_angularDrag = drag;
    if (m_body) m_body->SetAngularDamping(drag);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
    m_constraints = constraints;
    if (!m_body) return;
    m_body->SetFixedRotation(freezeRotation());
    // Changing fixed rotation makes Box2D recompute the mass data from the densities, so this must
    // come after SetFixedRotation.
    UpdateMass();
    ApplyConstraintJoint();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    const int bits = static_cast<int>(m_constraints);
    const int rot = static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    // Sets or clears the rotation bit alone, leaving any position freezes as they are.
    SetConstraints(static_cast<RigidbodyConstraints2D>(freeze ? bits | rot : bits & ~rot));
}

void Rigidbody2D::SetSimulated(bool simulated) {
    m_simulated = simulated;
    // A body whose pose was refused stays disabled even when simulation is requested; m_simulated
    // still remembers the request.
    if (m_body) m_body->SetEnabled(simulated && !m_poseRefused);
}

void Rigidbody2D::SetBullet(bool bullet) {
    m_bullet = bullet;
    if (m_body) m_body->SetBullet(bullet);
}

bool Rigidbody2D::IsAwake() const { return m_body && m_body->IsAwake(); }
void Rigidbody2D::WakeUp() {
    if (m_body) m_body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
    if (m_body) m_body->SetAwake(false);
}

// Gives the body the configured mass while its shapes decide the centre and how the mass is
// spread. Must run again after anything that makes Box2D recompute mass data.
void Rigidbody2D::UpdateMass() {
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    m_body->ResetMassData();
    b2MassData md;
    m_body->GetMassData(&md);
    if (md.mass > 0) {
        // Inertia grows in proportion to mass. If the shapes give mass 2 and inertia 0.8 and
        // m_mass is 5, the factor is 2.5 and the inertia becomes 2.
        md.I *= m_mass / md.mass;
    } else {
        // Shapes without mass give nothing to scale, and dividing by zero must be avoided. The
        // body then acts as a point at its origin, with no inertia.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m_mass;
    m_body->SetMassData(&md);
}

// Box2D can fix rotation but has no switch for a single position axis, so a frozen axis is held by
// a joint to the ground body. The joint is made from scratch each time, anchored at the current
// position, so callers that teleport the body or change its type or constraints can simply call
// this again.
void Rigidbody2D::ApplyConstraintJoint() {
    if (m_joint) {
        m_world->box2d().DestroyJoint(m_joint);
        m_joint = nullptr;
    }
    // Joints cannot move static or kinematic bodies, so those keep no joint and their position
    // freezes have no effect here.
    if (!m_body || m_body->GetType() != b2_dynamicBody) return;
    const bool fx = HasConstraint(m_constraints, RigidbodyConstraints2D::FreezePositionX);
    const bool fy = HasConstraint(m_constraints, RigidbodyConstraints2D::FreezePositionY);
    if (!fx && !fy) return;
    const b2Vec2 anchor = m_body->GetPosition();
    // Both axes frozen: a revolute joint pins the origin but still lets the body turn. Whether it
    // may turn is left to the fixed-rotation flag.
    if (fx && fy) {
        b2RevoluteJointDef def;
        def.Initialize(m_world->ground(), m_body, anchor);
        m_joint = m_world->box2d().CreateJoint(&def);
    } else {
        // A line joint: the body's origin stays on the line through it along the free axis.
        b2WheelJointDef def;
        // The axis is the direction that stays free: with X frozen it is (0, 1), so the body can
        // slide up and down only.
        def.Initialize(m_world->ground(), m_body, anchor, fx ? b2Vec2(0, 1) : b2Vec2(1, 0));
        // With no stiffness or damping there is no spring along the axis, so movement in the free
        // direction is not pulled back to the anchor.
        def.stiffness = 0;
        def.damping = 0;
        m_joint = m_world->box2d().CreateJoint(&def);
    }
}

// -- Lifetime --------------------------------------------------------------------------------------

b2Body* Rigidbody2D::EnsureBody() {
    // Repeated calls return the existing body, so callers need not know whether OnEnable has run
    // yet.
    if (m_body) return m_body;
    m_world = &PhysicsWorld::Get();
    physics_detail::Pose2D pose = physics_detail::PoseOf(*transform());
    // Cleared first so that an earlier refusal does not carry over to this body.
    m_poseRefused = false;
    // Box2D must not be given an unusable pose, so the body is created with the default one and,
    // through m_poseRefused, disabled below.
    if (!AcceptPose(pose)) pose = physics_detail::Pose2D{};
    b2BodyDef def;
    def.type = ToB2(m_bodyType);
    def.position = pose.p;
    def.angle = pose.angle;
    def.linearVelocity = ToB2(m_velocity);
    def.angularVelocity = m_angularVelocity * Mathf::Deg2Rad;
    def.linearDamping = m_drag;
    def.angularDamping = m_angularDrag;
    def.gravityScale = m_gravityScale;
    def.fixedRotation = freezeRotation();
    def.bullet = m_bullet;
    def.enabled = m_simulated && !m_poseRefused;
    m_body = m_world->CreateBody(this, def);
    // Body and transform agree at creation, so the first write-back does nothing unless the body
    // has moved.
    m_syncedX = pose.p.x;
    m_syncedY = pose.p.y;
    m_syncedAngle = pose.angle;
    m_request = MoveRequest{};
    // Registered only once the body and the synced pose are in place, because OnTransformChanged
    // uses both.
    transform()->AddObserver(this);
    ApplyConstraintJoint();
    UpdateMass();
    return m_body;
}

void Rigidbody2D::DestroyBody() {
    if (!m_body) return;
    // Box2D frees a body's joints along with the body, so the joint is destroyed and its pointer
    // cleared beforehand.
    if (m_joint) {
        m_world->box2d().DestroyJoint(m_joint);
        m_joint = nullptr;
    }
    // The live velocities are saved because the solver changes them without touching the members.
    // A body created later by EnsureBody then continues with the same motion.
    m_velocity = FromB2(m_body->GetLinearVelocity());
    m_angularVelocity = m_body->GetAngularVelocity() * Mathf::Rad2Deg;
    transform()->RemoveObserver(this);
    m_world->DestroyBody(m_body, this);
    m_body = nullptr;
    m_stepVelocity = Vector2::zero();
    m_stepStartVelocity = Vector2::zero();
}

void Rigidbody2D::OnEnable() {
    EnsureBody();
    // Colliders below that sat on a static body or a parent's body move over to this one.
    std::vector<Collider2D*> colliders;
    gameObject()->GetComponentsInChildren<Collider2D>(colliders, false);
    for (Collider2D* c : colliders) {
        // Passes over colliders that are not attached, that already belong to this body, or whose
        // search for a body ends at a different one, such as a nested Rigidbody2D.
        if (!c->m_body || c->m_rigidbody == this || c->FindRigidbody() != this) continue;
        // The fixtures belong to the old Box2D body and cannot be handed over, so the collider
        // leaves it and builds them again on the new one. The argument is true here, as in
        // OnDisable, when an Attach is to follow.
        c->Detach(true);
        c->Attach();
    }
}

void Rigidbody2D::OnDisable() {
    if (!m_body) return;
    m_disabling = true;
    // A copy is needed because detaching removes entries from m_colliders while the loop runs.
    const std::vector<Collider2D*> colliders = m_colliders;
    std::vector<char> again;
    again.reserve(colliders.size());
    // Decided for all colliders before the first one is detached, since detaching can run
    // callbacks that change the answer.
    for (Collider2D* c : colliders) again.push_back(c->ShouldBeAttached() ? 1 : 0);
    for (size_t i = 0; i < colliders.size(); ++i) colliders[i]->Detach(again[i] != 0);
    // Anything attached meanwhile (from an Exit callback) leaves too.
    while (!m_colliders.empty()) m_colliders.back()->Detach(false);
    // The body goes only after its colliders have let go, so none is left holding fixtures that
    // Box2D has freed.
    DestroyBody();
    // The question is asked a second time because a callback may have disabled a collider since.
    // Those that still qualify attach again, now without this body.
    for (size_t i = 0; i < colliders.size(); ++i)
        if (again[i] && colliders[i]->ShouldBeAttached()) colliders[i]->Attach();
    m_disabling = false;
}

// -- Colliders and contacts --------------------------------------------------------------------------

int Rigidbody2D::GetAttachedColliders(Collider2D** out, int size) const {
    // A negative size makes n negative: the loop is skipped and the result is 0.
    const int n = std::min(size, attachedColliderCount());
    for (int i = 0; i < n; ++i) out[i] = m_colliders[static_cast<size_t>(i)];
    return std::max(n, 0);
}

bool Rigidbody2D::IsTouching(const Collider2D* other) const {
    // One touching collider is enough, and a body with no colliders touches nothing.
    for (const Collider2D* c : m_colliders)
        if (c->IsTouching(other)) return true;
    return false;
}

bool Rigidbody2D::IsTouching(const ContactFilter2D& filter) const {
    for (const Collider2D* c : m_colliders)
        if (c->IsTouching(filter)) return true;
    return false;
}

bool Rigidbody2D::IsTouchingLayers(LayerMask mask) const {
    for (const Collider2D* c : m_colliders)
        if (c->IsTouchingLayers(mask)) return true;
    return false;
}

int Rigidbody2D::GetContacts(ContactPoint2D* out, int size) const {
    return GetContacts(ContactFilter2D::NoFilter(), out, size);
}

int Rigidbody2D::GetContacts(const ContactFilter2D& filter, ContactPoint2D* out, int size) const {
    int n = 0;
    for (const Collider2D* c : m_colliders) {
        // Each collider writes behind the results so far and is told only the room that is left,
        // so the total cannot pass size. Contacts beyond that are dropped in collider order.
        if (n >= size) break;
        n += c->GetContacts(filter, out + n, size - n);
    }
    return n;
}

int Rigidbody2D::GetContacts(const ContactFilter2D& filter, Collider2D** out, int size) const {
    int n = 0;
    // Two colliders of this body may touch the same other collider, so results are gathered here
    // first and copied only if new. With size 3, A and B from the first collider and B and C from
    // the second give A, B, C.
    std::vector<Collider2D*> scratch(static_cast<size_t>(std::max(size, 0)));
    for (const Collider2D* c : m_colliders) {
        // Each collider gets the full size, not the room left, because duplicates among its
        // results would otherwise crowd out new ones.
        const int k = c->GetContacts(filter, scratch.data(), size);
        for (int i = 0; i < k && n < size; ++i)
            if (std::find(out, out + n, scratch[static_cast<size_t>(i)]) == out + n)
                out[n++] = scratch[static_cast<size_t>(i)];
    }
    return n;
}

}  // namespace folio
