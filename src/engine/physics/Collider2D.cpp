/*
 * Keeps a collider's Box2D fixtures in step with its fields and its object's transform, and
 * answers bounds and contact queries. Attach chooses the body, either that of the nearest usable
 * Rigidbody2D or a static one of its own, and CreateShapes has the subclass emit its geometry
 * through BuildShapes. Setters patch live fixtures or rebuild them, while OnTransformChanged
 * moves, reshapes or rebuilds. Detach undoes Attach in a set order. A non-null m_body is the mark
 * of being attached, and the contact queries read m_pairs, which ContactTracker keeps.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Box2DMath.h"
#include "engine/physics/detail/ContactPair.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Refusal.h"
#include "engine/physics/detail/ShapeBuilder.h"

#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace folio {

using physics_detail::ColliderFrame;
using physics_detail::FromB2;
using physics_detail::ToB2;

void to_json(nlohmann::json& j, const PhysicsMaterial2D& m) {
    j = {{"friction", m.friction}, {"bounciness", m.bounciness}};
}

void from_json(const nlohmann::json& j, PhysicsMaterial2D& m) {
    if (!j.is_object()) throw FieldError{"expected {\"friction\": f, \"bounciness\": b}"};
    // Starting from the defaults means a key missing from the object gives the default value, not
    // whatever m held before.
    m = PhysicsMaterial2D{};
    m.friction = j.value("friction", m.friction);
    m.bounciness = j.value("bounciness", m.bounciness);
}

bool ContactFilter2D::Accepts(const Collider2D& c) const {
    if (!useTriggers && c.isTrigger()) return false;
    if (useLayerMask && !layerMask.Contains(c.gameObject()->layer())) return false;
    return true;
}

GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision2D::transform() const { return collider ? collider->transform() : nullptr; }

bool physics_detail::ColliderFrame::NearlyEquals(const ColliderFrame& o) const {
    // The tolerance is absolute up to magnitude 1 and relative to the first value above it: at 0.5
    // a difference of 0.00001 passes, at 100 one of about 0.001. A NaN on either side never
    // compares as near, so the caller then sees a changed frame.
    constexpr float k_Tolerance = 1e-5f;
    auto near = [](float a, float b) { return std::fabs(a - b) <= k_Tolerance * std::max(1.0f, std::fabs(a)); };
    return near(ox, o.ox) && near(oy, o.oy) && near(exx, o.exx) && near(exy, o.exy) && near(eyx, o.eyx) &&
           near(eyy, o.eyy);
}

FOLIO_REGISTER(Collider2D) {
    type.Property<Vector2>("offset", &Collider2D::offset, &Collider2D::SetOffset);
    type.Property<bool>("isTrigger", &Collider2D::isTrigger, &Collider2D::SetIsTrigger);
    type.Property<bool>("usedByEffector", &Collider2D::usedByEffector, &Collider2D::SetUsedByEffector);
    type.Property<float>("density", &Collider2D::density, &Collider2D::SetDensity);
    type.Property<PhysicsMaterial2D>(
        "sharedMaterial", [](const Collider2D& c) { return c.sharedMaterial(); },
        [](Collider2D& c, PhysicsMaterial2D m) { c.SetSharedMaterial(m); });
}

Collider2D::Collider2D() : m_density(physics::k_DefaultDensity) {}

// Detached by OnDisable, which the engine runs before any component is destroyed.
Collider2D::~Collider2D() = default;

// -- Fields ---------------------------------------------------------------------------------------

void Collider2D::SetOffset(Vector2 offset) {
    // An equal value returns early and so costs no rebuild. The field is stored before
    // OnGeometryChanged because the rebuild reads it; CompositeCollider2D overrides that hook to
    // gather its sources again.
    if (offset == m_offset) return;
    m_offset = offset;
    OnGeometryChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    for (b2Fixture* f : m_fixtures) f->SetSensor(trigger);
    // Box2D doesn't update contacts between bodies that are all asleep, so the body is woken for
    // the change to take effect.
    if (m_body) m_body->SetAwake(true);
}

void Collider2D::SetUsedByEffector(bool used) { m_usedByEffector = used; }

void Collider2D::SetDensity(float density) {
    if (density == m_density) return;
    m_density = density;
    // Setting a fixture's density leaves the body's mass data as it was, hence ResetMassData
    // below. UpdateMass follows it so that the Rigidbody2D's own mass rules are applied last.
    for (b2Fixture* f : m_fixtures) f->SetDensity(density);
    if (m_body) {
        m_body->ResetMassData();
        if (m_rigidbody) m_rigidbody->UpdateMass();
    }
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& material) {
    m_material = material;
    for (b2Fixture* f : m_fixtures) {
        f->SetFriction(material.friction);
        f->SetRestitution(material.bounciness);
    }
    // Existing contacts keep their mixed values until they end; rebuilding starts them afresh.
    Rebuild();
}

// -- State -------------------------------------------------------------------------------------------

PlatformEffector2D* Collider2D::platformEffector() const {
    // While attached, the effector cached by RefreshEffector is used; while detached the cache is
    // empty, so the object is searched instead. Either way, an effector that isn't active and
    // enabled counts as none.
    PlatformEffector2D* e = m_body ? m_effector.get() : gameObject()->GetComponent<PlatformEffector2D>();
    return e && e->isActiveAndEnabled() ? e : nullptr;
}

bool Collider2D::HasPlatformEffector() const { return m_usedByEffector && platformEffector() != nullptr; }

void Collider2D::RefreshEffector() { m_effector = gameObject()->GetComponent<PlatformEffector2D>(); }

Bounds Collider2D::bounds() const {
    const Vector3 here = transform()->position();
    if (!m_body || m_fixtures.empty()) return Bounds{here, Vector3::zero()};
    const b2Transform& xf = m_body->GetTransform();
    // The box starts inside out, so the first point grown replaces both corners. A lone circle at
    // world (2, 3) with radius 0.5 gives lo (1.5, 2.5) and hi (2.5, 3.5).
    b2Vec2 lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
    auto grow = [&](b2Vec2 p, float r) {
        lo = b2Min(lo, b2Vec2(p.x - r, p.y - r));
        hi = b2Max(hi, b2Vec2(p.x + r, p.y + r));
    };
    for (const b2Fixture* f : m_fixtures) {
        const b2Shape* s = f->GetShape();
        switch (s->GetType()) {
            case b2Shape::e_circle: {
                const auto* c = static_cast<const b2CircleShape*>(s);
                grow(b2Mul(xf, c->m_p), c->m_radius);
                break;
            }
            case b2Shape::e_polygon: {
                const auto* p = static_cast<const b2PolygonShape*>(s);
                // Polygon vertices grow the box by 0 because Box2D's polygon radius is only a
                // contact skin; a circle's radius is its real size. Edges and chains are treated
                // like polygons.
                for (int i = 0; i < p->m_count; ++i) grow(b2Mul(xf, p->m_vertices[i]), 0);
                break;
            }
            case b2Shape::e_edge: {
                const auto* e = static_cast<const b2EdgeShape*>(s);
                grow(b2Mul(xf, e->m_vertex1), 0);
                grow(b2Mul(xf, e->m_vertex2), 0);
                break;
            }
            case b2Shape::e_chain: {
                const auto* c = static_cast<const b2ChainShape*>(s);
                for (int i = 0; i < c->m_count; ++i) grow(b2Mul(xf, c->m_vertices[i]), 0);
                break;
            }
            default: break;
        }
    }
    // ext is half the width and height, and that is what Bounds receives. Depth comes from the
    // object, since the physics is flat.
    const b2Vec2 center = 0.5f * (lo + hi), ext = 0.5f * (hi - lo);
    return Bounds{Vector3(center.x, center.y, here.z), Vector3(ext.x, ext.y, 0)};
}

// -- Queries -----------------------------------------------------------------------------------------

bool Collider2D::OverlapPoint(Vector2 point) const {
    // Edge and chain shapes have no interior in Box2D, so a collider made only of those never
    // contains a point. A detached collider has no fixtures and gives false.
    for (const b2Fixture* f : m_fixtures)
        if (f->TestPoint(ToB2(point))) return true;
    return false;
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    if (!other) return false;
    for (const auto& p : m_pairs)
        if (p->a == other || p->b == other) return true;
    return false;
}

// The filter judges only the collider on the far side of each pair. A trigger asking with
// useTriggers off therefore still counts the solid colliders it overlaps.
bool Collider2D::IsTouching(const ContactFilter2D& filter) const {
    for (const auto& p : m_pairs)
        if (filter.Accepts(*(p->a == this ? p->b : p->a))) return true;
    return false;
}

bool Collider2D::IsTouchingLayers(LayerMask mask) const {
    // NoFilter lets triggers through, so the mask alone decides.
    ContactFilter2D filter = ContactFilter2D::NoFilter();
    filter.SetLayerMask(mask);
    return IsTouching(filter);
}

int Collider2D::GetContacts(ContactPoint2D* out, int size) const {
    return GetContacts(ContactFilter2D::NoFilter(), out, size);
}

int Collider2D::GetContacts(const ContactFilter2D& filter, ContactPoint2D* out, int size) const {
    int n = 0;
    for (const auto& p : m_pairs) {
        if (p->trigger) continue;
        const bool selfIsA = p->a == this;
        Collider2D* other = selfIsA ? p->b : p->a;
        if (!filter.Accepts(*other)) continue;
        Rigidbody2D* selfBody = (selfIsA ? p->bodyA : p->bodyB).get();
        Rigidbody2D* otherBody = (selfIsA ? p->bodyB : p->bodyA).get();
        // The pair stores its velocity as b's minus a's, so side a can use it as it is and side b
        // negates it.
        const Vector2 rel = selfIsA ? p->relativeVelocity : -p->relativeVelocity;
        for (const auto& r : p->points) {
            // The capacity is checked before each write, so a size of 0 writes nothing.
            if (n >= size) return n;
            ContactPoint2D& cp = out[n++];
            cp.point = r.point;
            // Stored normals point from a to b, while the reported one must point out of the other
            // collider into this one. For a crate a resting on ground b the stored normal is (0,
            // -1): the crate gets (0, 1) and the ground (0, -1).
            cp.normal = selfIsA ? -r.normal : r.normal;
            cp.separation = r.separation;
            cp.relativeVelocity = rel;
            cp.collider = other;
            cp.otherCollider = const_cast<Collider2D*>(this);
            cp.rigidbody = otherBody;
            cp.otherRigidbody = selfBody;
        }
    }
    return n;
}

int Collider2D::GetContacts(const ContactFilter2D& filter, Collider2D** out, int size) const {
    int n = 0;
    for (const auto& p : m_pairs) {
        if (n >= size) break;
        Collider2D* other = p->a == this ? p->b : p->a;
        // Searching the entries already written keeps each collider single. Unlike the contact
        // point listing, trigger pairs are not skipped here; the filter decides on them.
        if (filter.Accepts(*other) && std::find(out, out + n, other) == out + n) out[n++] = other;
    }
    return n;
}

// -- Attachment ----------------------------------------------------------------------------------

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(false); }
// After OnDisable m_body is already null, so this second Detach returns at once.
void Collider2D::OnDestroy() { Detach(false); }

Rigidbody2D* Collider2D::FindRigidbody() const {
    for (const GameObject* g = gameObject(); g; g = g->parentObject()) {
        std::vector<Rigidbody2D*> bodies;
        g->GetComponents<Rigidbody2D>(bodies);
        // A body that is being disabled or destroyed is passed over even if it still reads as
        // enabled, so the search goes on to another body on the object or a parent.
        for (Rigidbody2D* rb : bodies)
            if (rb->enabled() && !rb->m_disabling && !rb->IsDestroyRequested()) return rb;
    }
    return nullptr;
}

bool Collider2D::ShouldBeAttached() const {
    if (!enabled() || IsDestroyRequested()) return false;
    for (const GameObject* g = gameObject(); g; g = g->parentObject())
        if (!g->activeInHierarchy() || g->IsDestroyRequested()) return false;
    return true;
}

// The frame is relative to the body's position and angle, so scale stays in the frame. It depends
// on m_rigidbody, which Attach must set before creating shapes.
ColliderFrame Collider2D::ComputeFrame() const {
    const Transform& bodyTransform = m_rigidbody ? *m_rigidbody->transform() : *transform();
    return physics_detail::FrameOf(*transform(), physics_detail::PoseOf(bodyTransform));
}

void Collider2D::Attach() {
    if (m_body) return;
    m_world = &PhysicsWorld::Get();
    if (Rigidbody2D* rb = FindRigidbody()) {
        m_body = rb->EnsureBody();
        m_rigidbody = rb;
        rb->m_colliders.push_back(this);
    } else {
        physics_detail::Pose2D pose = physics_detail::PoseOf(*transform());
        m_poseRefused = false;
        // A refused pose still yields a body, at the default pose and disabled. The collider thus
        // counts as attached, and later transform changes put the new pose through the check
        // again.
        if (!AcceptStaticPose(pose)) pose = physics_detail::Pose2D{};
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = pose.p;
        def.angle = pose.angle;
        def.enabled = !m_poseRefused;
        m_body = m_world->CreateBody(nullptr, def);
        m_ownsBody = true;
    }
    RefreshEffector();
    transform()->AddObserver(this);
    m_world->AddCollider(this);
    CreateShapes();
    // Mass is worked out from the shapes, so this must come after CreateShapes.
    if (m_rigidbody) m_rigidbody->UpdateMass();
}

void Collider2D::Detach(bool keepContacts) {
    if (!m_body) return;
    PhysicsWorld* world = m_world;
    // The pairs are taken out first, while the fixtures and body they belong to still exist.
    auto exits = world->contacts().TakePairs(*this, keepContacts);
    transform()->RemoveObserver(this);
    DestroyShapes();
    if (m_ownsBody) {
        world->DestroyBody(m_body, nullptr);
    } else if (m_rigidbody) {
        std::erase(m_rigidbody->m_colliders, this);
        m_rigidbody->UpdateMass();
    }
    world->RemoveCollider(this);
    m_body = nullptr;
    m_rigidbody = nullptr;
    m_ownsBody = false;
    m_effector.reset();
    // Exits are reported last, once the fixtures are gone and the fields cleared, so any callback
    // run here finds this collider already detached.
    world->contacts().EndContacts(std::move(exits), world->callbacksOnDisable);
}

bool Collider2D::AcceptStaticPose(const physics_detail::Pose2D& pose) {
    return physics_detail::AcceptPose(*this, pose, m_poseRefused, m_body, true);
}

void Collider2D::CreateShapes() {
    // The frame is remembered so that OnTransformChanged can tell whether the geometry really
    // changed.
    m_frame = ComputeFrame();
    b2FixtureDef def;
    def.density = m_density;
    def.friction = m_material.friction;
    def.restitution = m_material.bounciness;
    def.isSensor = m_isTrigger;
    // The back pointer leads from a Box2D fixture to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    physics_detail::ShapeSink sink(m_body, m_frame, def, m_fixtures);
    BuildShapes(sink);
    // Said once per spell of bad geometry, not at every rebuild.
    if (sink.refused() && !m_shapeRefused)
        physics_detail::Refuse(*this, "its size, offset or scale puts a point beyond " +
                                          physics_detail::Text(physics::k_MaxCoordinate) +
                                          " units or is not finite; that shape is left out");
    m_shapeRefused = sink.refused();
    m_filterLayer = gameObject()->layer();
    m_body->SetAwake(true);
}

// Needs m_body still set. Clearing the list matters because DestroyFixture frees each fixture.
void Collider2D::DestroyShapes() {
    for (b2Fixture* f : m_fixtures) m_body->DestroyFixture(f);
    m_fixtures.clear();
}

void Collider2D::Rebuild() {
    if (!m_body) return;
    DestroyShapes();
    CreateShapes();
    if (m_rigidbody) m_rigidbody->UpdateMass();
}

void Collider2D::OnTransformChanged() {
    if (!m_body) return;
    if (m_rigidbody) {
        if (m_rigidbody->m_writingBack) return;  // the body moved it; the frame is unchanged
    } else {
        const physics_detail::Pose2D pose = physics_detail::PoseOf(*transform());
        // On refusal the body stays where it was and the shapes are left alone.
        if (!AcceptStaticPose(pose)) return;
        m_body->SetTransform(pose.p, pose.angle);
        // Bodies resting on a moved static collider must notice it.
        for (b2ContactEdge* e = m_body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }
    const physics_detail::ColliderFrame frame = ComputeFrame();
    // Moving an unrotated static object from (0, 0) to (3, 0) changes only the body's pose, so
    // work ends here. Scaling its x from 1 to 2 takes exx from 1 to 2 and the shapes must follow.
    if (frame.NearlyEquals(m_frame)) return;
    if (!ReshapeTrigger(frame)) Rebuild();
}

// A trigger on a child that keeps its own turn (a crate's upright zone) changes its frame with
// every turn of the body: its shapes take the new geometry in place, so its contacts live on
// rather than being destroyed and found again each step. Solid shapes are built anew, as the
// solver's warm start depends on it.
bool Collider2D::ReshapeTrigger(const physics_detail::ColliderFrame& frame) {
    if (!m_isTrigger || m_fixtures.empty()) return false;
    physics_detail::ShapeSink sink(m_body, frame, m_fixtures);
    BuildShapes(sink);
    // m_frame is still the old one at this point; on false the caller's Rebuild replaces every
    // fixture, including those already reshaped.
    if (!sink.reshapedAll()) return false;
    m_frame = frame;
    // The broad phase learns the new extents as the body's fixtures are synchronised.
    m_body->SetTransform(m_body->GetPosition(), m_body->GetAngle());
    if (m_rigidbody) m_rigidbody->UpdateMass();
    return true;
}

}  // namespace folio
