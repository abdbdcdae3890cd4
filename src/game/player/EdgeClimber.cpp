/*
 * Turns contacts of a hand's box into hanging, and hanging plus input into a climb. A collision
 * stores the hanging state and the landing point on the figure; FixedUpdate later reads that state
 * with the figure's input and flags either a climb or a refused attempt. The state lives on the
 * figure, so climbers on the same figure share it, and the climbing movement itself is not done
 * here.
 */
#include "player/EdgeClimber.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "input/PlayerInputBase.h"
#include "player/PlayerCharacterBase.h"

#include <cstdio>

namespace folio {

FOLIO_REGISTER(EdgeClimber) {
    type.Field("facing", &EdgeClimber::facing);
    type.Field("ourCollider", &EdgeClimber::ourCollider);
    type.Field("character", &EdgeClimber::character);
    type.Field("platformLayerMask", &EdgeClimber::platformLayerMask);
}

namespace {
// "(x.x, y.y)", one decimal each.
std::string PointText(Vector2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f)", p.x, p.y);
    return text;
}
}  // namespace

// The box must sit on this object and the figure on it or above it; with either missing,
// FixedUpdate does nothing. The layer mask is set by name here, replacing any value it held
// before.
void EdgeClimber::Awake() {
    ourCollider = GetComponent<BoxCollider2D>();
    character = GetComponentInParent<PlayerCharacterBase>();
    platformLayerMask = LayerMask::GetMask({"Platform"});
}

Vector2 EdgeClimber::Position() const { return Vector2(transform()->position()); }

std::string EdgeClimber::ParentName() const {
    const Transform* parent = transform()->parent();
    return parent ? parent->gameObject()->name() : gameObject()->name();
}

void EdgeClimber::FixedUpdate() {
    PlayerCharacterBase* figure = character.get();
    BoxCollider2D* box = ourCollider.get();
    if (!figure || !box) return;
    // Only the hand in front reaches for a ledge: the other one would catch the edge she has
    // just walked off behind her.
    const bool serves = facing == figure->GetFacing();
    // Runs before the hanging and input tests, so the box follows the figure's facing at all
    // times, and it is touched only when that changes.
    if (box->enabled() != serves) box->SetEnabled(serves);
    if (!serves || !figure->IsHanging() || figure->IsClimbing() || !figure->input) return;
    // Up counts for as long as it is held, jump only as it goes down. Up already held at the grab
    // therefore starts the climb without a new press.
    const bool wantsUp = figure->input->GetVertical().Value > 0 || figure->input->GetJump().Down;
    if (!wantsUp) return;
    if (CanStandAtLandingPosition()) {
        figure->SetClimbing(true);
    } else {
        Debug::Log("Not enough space to stand at climbing destination. myself: " + ParentName());
        figure->SetClimbAttempting(true);
    }
}

bool EdgeClimber::CanStandAtLandingPosition() const {
    const CapsuleCollider2D* capsule = GetComponentInParent<CapsuleCollider2D>();
    const Transform* parent = transform()->parent();
    const float scale = parent ? parent->localScale().y : transform()->localScale().y;
    // The capsule's size is unscaled: 1.8 high on a figure scaled by 0.5 needs 0.9 of free space.
    const float height = capsule ? capsule->size().y * scale : 0;
    if (Physics2D::Raycast(Position(), Vector2::up(), height, platformLayerMask)) return false;
    // Nor may she land inside anything: a ledge caught beside another wall (a platform's end
    // against the page's side) would put the landing point in that wall.
    const PlayerCharacterBase* figure = character.get();
    // Without a capsule or a figure there is no body to place, so the ray above is the only test.
    if (!capsule || !figure) return true;
    // A figure mirrored by a negative x scale would give a negative width and swap the corners
    // below, hence the absolute value.
    const float halfWidth = capsule->size().x * std::abs(parent ? parent->localScale().x : 1) * 0.5f;
    const Vector2 land = figure->climbDestination;
    constexpr float k_Clearance = 0.05f;  // off the ledge's top and in from her sides
    // The lower edge is raised by 0.1 so that the ledge she lands on does not count as an
    // obstacle. For a half width of 0.5 and a landing at (3.2, 2.0), the area runs from (2.75,
    // 2.1) to x 3.65, and up to 2.0 plus the height.
    return !Physics2D::OverlapArea(land + Vector2(-halfWidth + k_Clearance, 2 * k_Clearance),
                                   land + Vector2(halfWidth - k_Clearance, height), platformLayerMask);
}

bool EdgeClimber::IsMovingObject(const Rigidbody2D* body) const {
    // A ledge without a rigidbody has no velocity to test and can be grabbed.
    if (!body) return false;
    const Vector2 v = body->velocity();
    // Exactly the limit still passes: (1, 0) can be grabbed, (0, -1.2) cannot.
    if (std::abs(v.y) <= k_MaxLedgeSpeed && std::abs(v.x) <= k_MaxLedgeSpeed) return false;
    Debug::Log("Trying to hang on to moving object. myself: " + ParentName());
    return true;
}

void EdgeClimber::OnCollisionEnter2D(const Collision2D& collision) {
    PlayerCharacterBase* figure = character.get();
    // IsMovingObject comes last because it logs a refusal, which would be noise while she already
    // hangs.
    if (!figure || figure->IsHanging() || IsMovingObject(collision.rigidbody)) return;
    const Vector2 at = Position();
    for (const ContactPoint2D& contact : collision.contacts) {
        const bool horizontal = Approximately(contact.normal.x, 0, k_NormalTolerance) &&
                                Approximately(std::abs(contact.normal.y), 1, k_NormalTolerance);
        // The normal test accepts both up and down, so the height test picks out tops: a hand at
        // 3.1 grabs a contact at 3.0 but not one at 3.2. The first contact that fits ends the
        // search.
        if (!horizontal || !(at.y > contact.point.y)) continue;
        figure->SetHanging(true);
        // A hand at (3.0, 2.0) facing right lands at (3.2, 2.0), facing left at (2.8, 2.0).
        figure->climbDestination = Vector2(at.x + facing * k_LandingReach, at.y);
        Debug::Log("Grabbed an edge. To land at: " + PointText(figure->climbDestination) + ". myself: " + ParentName());
        return;
    }
}

void EdgeClimber::OnCollisionExit2D(const Collision2D& collision) {
    PlayerCharacterBase* figure = character.get();
    if (!figure) return;
    figure->SetHanging(false);
    const std::string other = collision.collider ? collision.collider->gameObject()->name() : std::string("nothing");
    Debug::Log("Not hanging anymore. Exit the collision with: " + other + ". myself: " + ParentName());
}

}  // namespace folio
