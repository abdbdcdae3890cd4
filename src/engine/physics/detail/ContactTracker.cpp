/*
 * Turns what touches after a physics step into Enter, Stay and Exit callbacks, and lets bodies
 * through one-way platforms while Box2D solves. During the step the Box2D hooks filter by layer
 * and fix one verdict per collider pair, which PreSolve applies. Afterwards ForgetEndedDecisions
 * clears finished verdicts, and Update gathers fixture-level touches, merges them by pair key and
 * compares them with the key-sorted list of the last step. The resulting events are dispatched
 * last, because game callbacks may remove pairs or teleport bodies. Pair records are shared
 * between the tracker's list, both colliders and the events, so an ended pair outlives its removal
 * until its Exit is delivered.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PlatformEffector2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/Box2DMath.h"
#include "engine/physics/detail/FixtureQuery.h"
#include "engine/physics/detail/ShapeCast.h"

#include <algorithm>
#include <cmath>

namespace folio::physics_detail {

namespace {

// A collider without a rigidbody counts as standing still, so relative velocities can be formed
// without a special case.
Vector2 StepVelocityOf(const Collider2D* c) {
    const Rigidbody2D* rb = c->attachedRigidbody();
    return rb ? rb->lastStepVelocity() : Vector2::zero();
}

// PairKey puts the lower id in the high half, so the fixtures' order in the contact does not
// matter: ids 9 and 4 give 4 * 2^32 + 9 = 17179869193 either way round.
uint64_t KeyOf(const b2Contact* c) {
    return PairKey(ColliderOf(c->GetFixtureA())->GetInstanceID(), ColliderOf(c->GetFixtureB())->GetInstanceID());
}

}  // namespace

// A pair passes if the contact normal lies outside the surface arc, or if the body moves along the
// surface's up direction faster than the pass speed. Without an effector, or with one-way switched
// off, nothing passes.
bool DecidePass(const Collider2D& platform, b2Vec2 normal, b2Vec2 relativeVelocity) {
    const PlatformEffector2D* e = platform.platformEffector();
    if (!e || !e->useOneWay()) return false;
    const Vector2 up = e->surfaceUp();
    const float halfArc = std::clamp(e->surfaceArc(), 0.0f, 360.0f) * 0.5f;
    const float along = normal.x * up.x + normal.y * up.y;
    // With `up` and `normal` both unit vectors, `along` is the cosine of the angle between them.
    // For an arc of 180, halfArc is 90 and the limit is about 0.001: a side hit (along = 0)
    // passes, while a landing on top (along = 1) goes on to the speed test. The small margin makes
    // a normal right at the arc's edge pass. A full 360 arc skips this test, leaving only the
    // speed to decide.
    if (halfArc < 180.0f && along <= std::cos(halfArc * Mathf::Deg2Rad) + 1e-3f) return true;
    return relativeVelocity.x * up.x + relativeVelocity.y * up.y > physics::k_OneWayPassSpeed;
}

ContactTracker::ContactTracker(b2World& world, const LayerCollisionMatrix& matrix) : m_world(world), m_matrix(matrix) {}

bool ContactTracker::Collides(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    return m_matrix.Collides(a->gameObject()->layer(), b->gameObject()->layer());
}

// A pair's verdict sits in one map or the other, depending on whether Box2D or the kinematic pass
// found the contact, so both are asked. An unknown pair is not passing.
bool ContactTracker::IsPassing(uint64_t key) const {
    if (auto it = m_decisions.find(key); it != m_decisions.end() && it->second.pass) return true;
    if (auto it = m_kinematicDecisions.find(key); it != m_kinematicDecisions.end() && it->second) return true;
    return false;
}

// -- Box2D's hooks: no game code runs here ----------------------------------------------------

bool ContactTracker::ShouldCollide(b2Fixture* a, b2Fixture* b) { return Collides(ColliderOf(a), ColliderOf(b)); }

// Fixes the one-way verdict when the first solid contact of a pair begins. Box2D calls this before
// PreSolve for the same contact, so the verdict is there in time for the first solve.
void ContactTracker::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    // If both colliders carry an effector, the contact's first one acts as the platform.
    Collider2D* platform = a->HasPlatformEffector() ? a : (b->HasPlatformEffector() ? b : nullptr);
    if (!platform) return;
    const uint64_t key = PairKey(a->GetInstanceID(), b->GetInstanceID());
    if (auto it = m_decisions.find(key); it != m_decisions.end()) {
        // Colliders made of several fixtures or children can have several contacts at once. Later
        // ones only raise the count, so a body halfway through a platform is not judged again from
        // a new normal.
        it->second.count++;
        return;
    }
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Box2D's world normal points from fixture A to fixture B, and DecidePass wants it out of the
    // platform, hence the flip when the platform is B.
    const b2Vec2 n = platform == a ? wm.normal : -wm.normal;
    const b2Vec2 at = contact->GetManifold()->pointCount > 0 ? wm.points[0] : fb->GetBody()->GetPosition();
    b2Body* pb = platform == a ? fa->GetBody() : fb->GetBody();
    b2Body* ob = platform == a ? fb->GetBody() : fa->GetBody();
    // Velocities are taken at the contact point, so the spin of either body counts as well as its
    // linear motion.
    const b2Vec2 rel = ob->GetLinearVelocityFromWorldPoint(at) - pb->GetLinearVelocityFromWorldPoint(at);
    m_decisions.emplace(key, Decision{DecidePass(*platform, n, rel), 1});
}

// Only the count drops here; the entry stays until ForgetEndedDecisions. A pair that parts and
// meets again before then finds its old verdict, with the count going from 0 back to 1.
void ContactTracker::EndContact(b2Contact* contact) {
    if (m_decisions.empty()) return;
    if (auto it = m_decisions.find(KeyOf(contact)); it != m_decisions.end()) it->second.count--;
}

void ContactTracker::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (m_decisions.empty()) return;
    auto it = m_decisions.find(KeyOf(contact));
    // Box2D enables a contact again each time it updates it, so the verdict has to be applied on
    // every PreSolve, not just once. CollectTouches later skips the disabled contact, so a passing
    // pair raises no collision events.
    if (it != m_decisions.end() && it->second.pass) contact->SetEnabled(false);
}

void ContactTracker::ForgetEndedDecisions() {
    std::erase_if(m_decisions, [](const auto& kv) { return kv.second.count <= 0; });
}

// -- Collecting what touches --------------------------------------------------------------------

void ContactTracker::Update(const std::vector<Rigidbody2D*>& bodies) {
    std::vector<Touch> touches;
    CollectTouches(touches);
    CollectKinematicTouches(bodies, touches);
    std::vector<ContactEvent> events;
    // Taking the pending exits by swap leaves the member empty, so exits queued from here on wait
    // for the next step instead of being lost or delivered twice.
    events.swap(m_pendingExits);
    const size_t pending = events.size();
    // New events are appended behind the pending exits, and only that new part is partitioned
    // below. With two pending exits and new events solid 5, trigger 8, solid 9, the order becomes
    // both exits, trigger 8, solid 5, solid 9.
    UpdatePairs(touches, events);
    // What a body passed through on its way comes before what stopped it: a shot that crossed a
    // portal's trigger and met the wall behind it in one step goes through the portal.
    std::stable_partition(events.begin() + static_cast<std::ptrdiff_t>(pending), events.end(),
                          [](const ContactEvent& e) { return e.pair->trigger; });
    Dispatch(events);
}

// Puts the touch in the pair's fixed order, lower instance id as `a`. The normal is turned along
// with the swap, so stored normals point from `a` into `b`; DispatchSide relies on this. Triggers
// carry no points.
void ContactTracker::AddTouch(std::vector<Touch>& out, Collider2D* first, Collider2D* second, bool trigger,
                              const b2WorldManifold* wm, int pointCount) {
    Touch t;
    const bool swap = first->GetInstanceID() > second->GetInstanceID();
    t.a = swap ? second : first;
    t.b = swap ? first : second;
    t.key = PairKey(first->GetInstanceID(), second->GetInstanceID());
    t.trigger = trigger;
    if (!trigger && wm) {
        const b2Vec2 n = swap ? -wm->normal : wm->normal;
        for (int i = 0; i < pointCount; ++i) t.points.push_back({FromB2(wm->points[i]), FromB2(n), wm->separations[i]});
    }
    out.push_back(std::move(t));
}

void ContactTracker::CollectTouches(std::vector<Touch>& touches) const {
    for (b2Contact* c = m_world.GetContactList(); c; c = c->GetNext()) {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        const bool sensor = fa->IsSensor() || fb->IsSensor();
        if (sensor) {
            // Box2D refreshes a sensor's touching flag only as the next step begins, after that
            // step has already let a solid behind the trigger stop the body; the overlap is
            // tested here, on the poses this step ended with, so a trigger reports in the step
            // its overlap begins (and ends).
            // Two sleeping bodies have not moved since Box2D's own test.
            const b2Body* ba = fa->GetBody();
            const b2Body* bb = fb->GetBody();
            bool overlap;
            if (!ba->IsAwake() && !bb->IsAwake()) {
                // With both bodies asleep the stored flag is still valid, which saves the shape
                // test.
                overlap = c->IsTouching();
            } else {
                const int ia = c->GetChildIndexA(), ib = c->GetChildIndexB();
                // The box test comes first because it is cheap and rules out most of the work of
                // the exact shape test.
                overlap = b2TestOverlap(ChildBox(*fa->GetShape(), ia, ba->GetTransform()),
                                        ChildBox(*fb->GetShape(), ib, bb->GetTransform())) &&
                          b2TestOverlap(fa->GetShape(), ia, fb->GetShape(), ib, ba->GetTransform(), bb->GetTransform());
            }
            if (overlap) AddTouch(touches, ColliderOf(fa), ColliderOf(fb), true, nullptr, 0);
            continue;
        }
        if (!c->IsTouching() || !c->IsEnabled()) continue;  // disabled: a one-way platform letting a body pass
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // The world manifold has no point count of its own; only its first pointCount entries are
        // meaningful, so the count comes from the local manifold.
        AddTouch(touches, ColliderOf(fa), ColliderOf(fb), false, &wm, c->GetManifold()->pointCount);
    }
}

// Box2D makes no contacts of a kinematic body with static or other kinematic bodies: triggers
// always, and solids for bodies that ask for full kinematic contacts, are found here.
void ContactTracker::CollectKinematicTouches(const std::vector<Rigidbody2D*>& bodies, std::vector<Touch>& touches) {
    // Verdicts are gathered in a new map that replaces the old one at the end. A pair that no
    // longer touches is not copied over, so its next meeting is judged afresh.
    std::unordered_map<uint64_t, bool> decisions;
    for (Rigidbody2D* rb : bodies) {
        // Each entry of `bodies` must have a live Box2D body, since it is used without a check.
        b2Body* body = rb->m_body;
        if (!body->IsEnabled() || body->GetType() != b2_kinematicBody) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            Collider2D* ca = ColliderOf(f);
            const b2Shape* sa = f->GetShape();
            for (int ia = 0; ia < sa->GetChildCount(); ++ia) {
                m_candidates.clear();
                QueryChildren(m_world, f->GetAABB(ia), m_candidates);
                ForEachFixtureOf(m_candidates, [&](b2Fixture& candidate, auto first, auto end) {
                    b2Fixture* g = &candidate;
                    b2Body* other = g->GetBody();
                    if (other == body || other->GetType() == b2_dynamicBody) return;  // Box2D's own
                    auto* orb = reinterpret_cast<Rigidbody2D*>(other->GetUserData().pointer);
                    // Two kinematic bodies would otherwise find each other twice. With ids 4 and
                    // 9, the pass of body 9 sees 4 < 9 and leaves, and the pass of body 4 records
                    // the pair.
                    if (other->GetType() == b2_kinematicBody && orb && orb->GetInstanceID() < rb->GetInstanceID())
                        return;  // that body's pass finds the pair
                    Collider2D* cb = ColliderOf(g);
                    if (!Collides(ca, cb)) return;
                    const bool sensor = f->IsSensor() || g->IsSensor();
                    // One body asking for full contacts is enough for both sides of the pair to
                    // get them.
                    const bool full = rb->m_fullKinematicContacts || (orb && orb->m_fullKinematicContacts);
                    if (!sensor && !full) return;
                    ForEachChildIn(first, end, f->GetAABB(ia), [&](int ib) {
                        const b2Shape* sb = g->GetShape();
                        if (sensor) {
                            if (b2TestOverlap(sa, ia, sb, ib, body->GetTransform(), other->GetTransform()))
                                AddTouch(touches, ca, cb, true, nullptr, 0);
                            return true;
                        }
                        b2WorldManifold wm;
                        int count = 0;
                        if (!Collide(*sa, ia, body->GetTransform(), *sb, ib, other->GetTransform(), &wm, &count))
                            return true;
                        Collider2D* platform =
                            ca->HasPlatformEffector() ? ca : (cb->HasPlatformEffector() ? cb : nullptr);
                        if (platform) {
                            const uint64_t key = PairKey(ca->GetInstanceID(), cb->GetInstanceID());
                            bool pass;
                            // This step's verdict comes first, so all children of a pair agree,
                            // then last step's, so the verdict holds while the pair keeps
                            // touching. Only a pair found in neither map is judged from its
                            // current normal and velocities.
                            if (auto known = decisions.find(key); known != decisions.end()) {
                                pass = known->second;
                            } else if (auto old = m_kinematicDecisions.find(key); old != m_kinematicDecisions.end()) {
                                pass = old->second;
                            } else {
                                const b2Vec2 n = platform == ca ? wm.normal : -wm.normal;
                                Collider2D* rider = platform == ca ? cb : ca;
                                pass = DecidePass(*platform, n, ToB2(StepVelocityOf(rider) - StepVelocityOf(platform)));
                            }
                            // Stored even when the pair passes and adds no touch; otherwise the
                            // next step would judge it again in the middle of the platform.
                            decisions[key] = pass;
                            if (pass) return true;
                        }
                        AddTouch(touches, ca, cb, false, &wm, count);
                        return true;
                    });
                });
            }
        }
    }
    m_kinematicDecisions.swap(decisions);
}

// -- Pairs and events ----------------------------------------------------------------------------

void ContactTracker::UpdatePairs(std::vector<Touch>& touches, std::vector<ContactEvent>& events) {
    // Both the merge of duplicates and the walk against m_pairs need the touches in key order. The
    // sort is stable, so a pair's contact points keep the order in which they were collected.
    std::stable_sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) { return x.key < y.key; });
    // Merge the fixture-level touches of each collider pair.
    size_t w = 0;
    for (size_t r = 0; r < touches.size(); ++r) {
        // Compacts in place, with `w` as the number of merged touches so far. For keys 5, 5, 8 the
        // second 5 is folded into slot 0 and the 8 moves from slot 2 to slot 1, leaving two
        // touches.
        if (w > 0 && touches[w - 1].key == touches[r].key) {
            Touch& into = touches[w - 1];
            // One sensor touch makes the whole pair a trigger, and refresh then discards any
            // points the solid fixtures contributed.
            into.trigger = into.trigger || touches[r].trigger;
            into.points.insert(into.points.end(), touches[r].points.begin(), touches[r].points.end());
            continue;
        }
        if (w != r) touches[w] = std::move(touches[r]);
        ++w;
    }
    touches.resize(w);

    // Brings a pair up to date with this step's touch. The pair's trigger flag must already be
    // set, as it decides whether points are kept.
    auto refresh = [](ContactPair& p, Touch& t) {
        p.points = std::move(t.points);
        if (p.trigger) p.points.clear();
        // Taking a handle costs a count on its target; most pairs keep their bodies.
        if (Rigidbody2D* a = t.a->attachedRigidbody(); p.bodyA.get() != a) p.bodyA = a;
        if (Rigidbody2D* b = t.b->attachedRigidbody(); p.bodyB.get() != b) p.bodyB = b;
        p.relativeVelocity = StepVelocityOf(t.b) - StepVelocityOf(t.a);
        // These counts are the reference for IsStale: a teleport made by a callback after this
        // moment raises the body's count and exposes the pair's data as outdated.
        p.teleportsA = p.bodyA ? p.bodyA->m_teleports : 0;
        p.teleportsB = p.bodyB ? p.bodyB->m_teleports : 0;
    };
    auto begin = [&](Touch& t) {
        auto p = std::make_shared<ContactPair>();
        p->key = t.key;
        p->a = t.a;
        p->b = t.b;
        p->refA = t.a;
        p->refB = t.b;
        p->trigger = t.trigger;
        refresh(*p, t);
        t.a->m_pairs.push_back(p);
        t.b->m_pairs.push_back(p);
        events.push_back({ContactEvent::Enter, p});
        return p;
    };

    PairList& next = m_nextPairs;
    next.clear();
    auto it = m_pairs.begin();
    size_t i = 0;
    // Walks two sorted lists side by side. With old keys 3, 5, 8 and touches 5, 8, 9, key 3 exits,
    // 5 and 8 stay, and 9 enters. The new list comes out sorted without another sort, which
    // ForgetPair's binary search depends on.
    while (it != m_pairs.end() || i < touches.size()) {
        if (i == touches.size() || (it != m_pairs.end() && it->first < touches[i].key)) {
            DropPair(it->second);
            events.push_back({ContactEvent::Exit, it->second});
            ++it;
        } else if (it == m_pairs.end() || touches[i].key < it->first) {
            next.emplace_back(touches[i].key, begin(touches[i]));
            ++i;
        } else {
            std::shared_ptr<ContactPair> p = it->second;
            // A pair that changed between solid and trigger ends and begins again under the same
            // key. The old record keeps its old flag, so its Exit reaches the same kind of hook as
            // its Enter did.
            if (p->trigger != touches[i].trigger) {
                DropPair(p);
                events.push_back({ContactEvent::Exit, p});
                next.emplace_back(touches[i].key, begin(touches[i]));
            } else {
                refresh(*p, touches[i]);
                next.emplace_back(touches[i].key, p);
                events.push_back({ContactEvent::Stay, p});
            }
            ++it;
            ++i;
        }
    }
    m_pairs.swap(next);
    // Releases the list's hold on the old pairs while keeping its capacity for the next step.
    next.clear();
}

void ContactTracker::ForgetPair(uint64_t key) {
    auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key,
                               [](const auto& entry, uint64_t k) { return entry.first < k; });
    if (it != m_pairs.end() && it->first == key) m_pairs.erase(it);
}

// Unlinks the pair from both colliders but leaves m_pairs alone, so UpdatePairs can call it while
// iterating that list; other callers use ForgetPair as well. The `alive` test keeps a second call
// from touching the raw collider pointers, which may be invalid by then.
void ContactTracker::DropPair(const std::shared_ptr<ContactPair>& pair) {
    if (!pair->alive) return;
    pair->alive = false;
    std::erase(pair->a->m_pairs, pair);
    std::erase(pair->b->m_pairs, pair);
}

std::vector<ContactEvent> ContactTracker::TakePairs(Collider2D& c, bool keep) {
    std::vector<ContactEvent> exits;
    if (keep) return exits;
    // A copy is needed because DropPair erases from the collider's own list during the loop.
    const auto pairs = c.m_pairs;
    for (const auto& p : pairs) {
        ForgetPair(p->key);
        DropPair(p);
        exits.push_back({ContactEvent::Exit, p});
    }
    // The collider lists its pairs in the order they began, which may span many steps, so key
    // order has to be restored here.
    std::sort(exits.begin(), exits.end(),
              [](const ContactEvent& x, const ContactEvent& y) { return x.pair->key < y.pair->key; });
    return exits;
}

void ContactTracker::EndContacts(std::vector<ContactEvent> exits, bool callbacksOnDisable) {
    if (exits.empty() || !callbacksOnDisable) return;
    if (Engine::Exists() && Engine::Instance().inFrame()) {
        Dispatch(exits);
        return;
    }
    // Outside a frame no game callback runs; the exits wait and go out ahead of the next Update's
    // own events.
    m_pendingExits.insert(m_pendingExits.end(), exits.begin(), exits.end());
}

// A side without a body cannot make the pair stale; one teleported body is enough to do so.
bool ContactTracker::IsStale(const ContactPair& p) {
    const Rigidbody2D* a = p.bodyA.get();
    const Rigidbody2D* b = p.bodyB.get();
    return (a && a->m_teleports != p.teleportsA) || (b && b->m_teleports != p.teleportsB);
}

void ContactTracker::Dispatch(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& e : events) {
        // An Exit is delivered even after a teleport, since it reports an end and carries no
        // contact points.
        if (e.kind != ContactEvent::Exit && IsStale(*e.pair)) {
            // An earlier callback teleported one of the bodies: this contact is from where it
            // was. A pair not yet announced is forgotten, so the next step finds it anew if the
            // two still touch.
            if (e.kind == ContactEvent::Enter && e.pair->alive) {
                ForgetPair(e.pair->key);
                DropPair(e.pair);
            }
            continue;
        }
        DispatchSide(e, 0);
        DispatchSide(e, 1);
    }
}

// Calls the hooks for one side of the pair, with side 0 seeing `a` as itself and `b` as the other.
// Callbacks can destroy nearly anything involved, so handles and the pair's state are checked
// again before each call.
void ContactTracker::DispatchSide(const ContactEvent& e, int side) {
    ContactPair& p = *e.pair;
    if (e.kind == ContactEvent::Exit) {
        // Exit goes only to a side that Enter reached. If the Enter callback on side `a` ends the
        // pair, side `b` stops at the `alive` test with its flag still false, and the Exit is
        // given to `a` alone.
        if (!p.delivered[side]) return;
    } else {
        if (!p.alive) return;
        // Set before looking for listeners, so a component added later still gets the Exit of a
        // contact that began without it.
        if (e.kind == ContactEvent::Enter) p.delivered[side] = true;
    }
    const Ref<Collider2D>& selfRef = side == 0 ? p.refA : p.refB;
    const Ref<Collider2D>& otherRef = side == 0 ? p.refB : p.refA;
    Collider2D* self = selfRef.get();
    Collider2D* other = otherRef.get();
    if (!self || !other) return;
    Rigidbody2D* selfBody = (side == 0 ? p.bodyA : p.bodyB).get();
    Rigidbody2D* otherBody = (side == 0 ? p.bodyB : p.bodyA).get();

    GameObject* receivers[2] = {self->gameObject(), selfBody ? selfBody->gameObject() : nullptr};
    // A collider on the same object as its body would otherwise be told twice.
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    // Most objects that touch have nothing that listens (a crate on a crate): no collision is
    // built for them, and only the components whose type overrides the hooks are called.
    const unsigned hook = p.trigger ? ComponentHooks::k_Trigger : ComponentHooks::k_Collision;
    const auto listens = [hook](const GameObject* go) { return go && (go->componentHooks() & hook) != 0; };
    if (!listens(receivers[0]) && !listens(receivers[1])) return;

    Collision2D collision;
    if (!p.trigger) {
        collision.collider = other;
        collision.otherCollider = self;
        collision.rigidbody = otherBody;
        collision.otherRigidbody = selfBody;
        // Stored as b minus a, so each side receives the other's velocity relative to its own.
        collision.relativeVelocity = side == 0 ? p.relativeVelocity : -p.relativeVelocity;
        if (e.kind != ContactEvent::Exit) {
            collision.contacts.reserve(p.points.size());
            for (const ContactRecord& r : p.points) {
                ContactPoint2D cp;
                cp.point = r.point;
                // Each side gets the normal pointing out of the other collider towards itself: the
                // stored a-to-b direction is right for `b` and is reversed for `a`.
                cp.normal = side == 0 ? -r.normal : r.normal;
                cp.separation = r.separation;
                cp.relativeVelocity = collision.relativeVelocity;
                cp.collider = other;
                cp.otherCollider = self;
                cp.rigidbody = otherBody;
                cp.otherRigidbody = selfBody;
                collision.contacts.push_back(cp);
            }
        }
    }

    // The body's object is held through a handle because callbacks on the collider's object may
    // destroy it before its turn.
    Ref<GameObject> second = receivers[1];
    for (int r = 0; r < 2; ++r) {
        GameObject* go = r == 0 ? receivers[0] : second.get();
        if (!go || !selfRef) continue;
        if (!go->activeInHierarchy() || go->IsDestroyRequested()) continue;
        // A snapshot: callbacks may add or remove components of this object.
        const Transform* transform = go->transform();
        std::vector<Ref<Component>> components;
        components.reserve(go->components().size());
        for (const auto& c : go->components())
            if (c.get() != transform && (c->hooks() & hook)) components.emplace_back(c.get());
        const Ref<GameObject> goRef = go;
        for (const Ref<Component>& ref : components) {
            if (!goRef || !go->activeInHierarchy() || go->IsDestroyRequested()) break;
            // Exit is exempt because its pair was already marked dead before the event was made.
            if (e.kind != ContactEvent::Exit && !p.alive) return;
            Collider2D* otherNow = otherRef.get();
            if (!otherNow) return;
            Component* c = ref.get();
            if (!c || !c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
            if (p.trigger) {
                switch (e.kind) {
                    case ContactEvent::Enter: c->OnTriggerEnter2D(otherNow); break;
                    case ContactEvent::Stay: c->OnTriggerStay2D(otherNow); break;
                    case ContactEvent::Exit: c->OnTriggerExit2D(otherNow); break;
                }
            } else {
                switch (e.kind) {
                    case ContactEvent::Enter: c->OnCollisionEnter2D(collision); break;
                    case ContactEvent::Stay: c->OnCollisionStay2D(collision); break;
                    case ContactEvent::Exit: c->OnCollisionExit2D(collision); break;
                }
            }
        }
    }
}

}  // namespace folio::physics_detail
