// The transit side of Portal: what happens when an object touches a placed portal.

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "portals/Portal.h"
#include "portals/PortalBullet.h"
#include "portals/PortalExitChecker.h"
#include "portals/PortalHooks.h"
#include "portals/PortalText.h"

#include <algorithm>
#include <cmath>

namespace folio {

void Portal::OnTriggerEnter2D(Collider2D* other) {
    GameObject* obj = other ? other->gameObject() : nullptr;
    if (!obj || !obj->CompareTag("Portable")) return;
    Debug::Log("Portable item hit on portal. Name:" + obj->name() + ":tag:" + obj->tag());
    auto* portable = obj->GetComponent<Portable>();
    if (!portable) {
        Debug::LogWarning("'" + obj->name() + "' is tagged Portable but has no Portable component");
        return;
    }
    // An object set down inside this portal's trigger raises this event on arrival; the mark made
    // by the sending portal stops it here.
    if (portable->exitPortal == GetExitPortal()) {
        Debug::Log("Is the exit portal, doing nothing");
        return;
    }
    // The controlled player passes; any other figure is the replay clone, whose run ends here.
    if (portable->PassesAsPlayer()) {
        PlayerTransit(*portable, *other);
    } else if (obj->layer() == playerLayer) {
        // Reached only after PassesAsPlayer has said no, so the order of these two tests is what
        // tells the clone from Juno.
        PortalHooks::StopIfNeed();
    } else {
        ObjectTransit(*portable);
    }
}

Portal* Portal::ActivePartner(Portable& portable) const {
    GameObject* exit = GetOtherEndpoint();
    Portal* partner = exit && exit->activeInHierarchy() ? exit->GetComponent<Portal>() : nullptr;
    if (!partner) {
        // Marked as if it had come out here, the object is ignored by this portal until it leaves
        // the exit checker's box. Opening the partner meanwhile does not pull it through.
        portable.exitPortal = GetExitPortal();
        Debug::Log("Other end is not created yet, doing nothing");
    }
    return partner;
}

// With the default limits, 10 gives 15, 50 gives 45 and 30 gives 29.24. The loss is taken after
// the limits are tested, so an entry at exactly 15 leaves at 14.24.
float Portal::PlayerExitSpeed(float entrySpeed) const {
    if (entrySpeed < m_portalExitVelocityMin) return m_portalExitVelocityMin;
    if (entrySpeed > m_portalExitVelocityMax) return m_portalExitVelocityMax;
    return entrySpeed - k_PlayerExitSpeedLoss;
}

void Portal::PlayerTransit(Portable& player, Collider2D& collider) {
    Portal* exit = ActivePartner(player);
    if (!exit) return;
    Debug::Log("Portal transition started " + gameObject()->name());
    player.isInPortalTransition = true;
    // Set before the move, so that the exit portal's own trigger already finds its mark on her.
    player.exitPortal = exit->GetExitPortal();

    const Vector2 upEntry(transform()->up());
    const Vector3 upExit = exit->transform()->up();
    const Vector3 playerPosition = player.transform()->position();
    // Up points out of the wall, so moving in gives a negative product. Only the part along the
    // normal counts: (3, -20) into a floor portal gives 20.
    const float entrySpeed = std::fabs(Vector2::Dot(player.PassageMove(), upEntry));
    // Her height above the entry pivot, 0 when she is below it; it is carried over as extra
    // distance from the exit.
    float diff = std::max(playerPosition.y - transform()->position().y, 0.0f);
    Debug::Log("Entering velocity : " + PortalText::Number(entrySpeed) + ". at " + PortalText::Point(playerPosition) +
               ". diff: " + PortalText::Number(diff));
    const float exitSpeed = PlayerExitSpeed(entrySpeed);

    const Vector3 size = collider.bounds().size();
    const float w = size.x, h = size.y;
    if (std::fabs(std::fabs(upExit.x) - 1.0f) <= axisIdentifyThreshold) {
        player.FacePassageExit(upExit.x < 0);
        // Out of a side wall the body must clear the wall before it drops.
        if (std::fabs(diff) < w * 0.5f) diff = w + 0.1f;
    }
    // The angle is folded to 0 for a side wall and 90 for a floor or ceiling, and the clearance
    // blends from half the width to half the height. For a body 1 wide and 2 high with diff 0, a
    // floor exit gives 1 and a 45 degree exit 0.75; a side wall gives 0.5 plus the raised diff of
    // 1.1, so 1.6.
    float a = Vector3::Angle(Vector3::right(), upExit);
    if (a > 90.0f) a = 180.0f - a;
    const float out = (w * 0.5f) * (1.0f - a / 90.0f) + a * (h * 0.5f) / 90.0f + diff;
    // The last term lowers the target by half the body's height. At a floor exit with diff 0 it
    // cancels the clearance, leaving the pivot itself.
    const Vector3 target = exit->transform()->position() + upExit * out + Vector3::down() * (h / 2.0f);

    // Her bounds were read before this call, which may shrink her, so the target fits her full
    // size. The crates are small before she is set down.
    HandlePortalExitBlockers(exit->gameObject(), &player);
    player.PlaceAfterPassage(target);
    player.SetPassageMove(Vector2(upExit) * exitSpeed);
    Debug::Log("Exiting velocity : " + PortalText::Number(player.PassageMove().magnitude()) + ". at " +
               PortalText::Point(player.transform()->position()));

    player.isJustTeleported = true;
    if (auto* sound = exit->GetComponent<AudioSource>(); sound && exit->passageClip)
        sound->PlayOneShot(exit->passageClip);
    // The hooks come last, when her new position and speed are already in place.
    PortalHooks::InvertIfNeed();
    PortalHooks::TravelIfNeed();
}

void Portal::ObjectTransit(Portable& portable) {
    GameObject* obj = portable.gameObject();
    const bool isBullet = obj->layer() == bulletLayer;
    Portal* exit = ActivePartner(portable);
    // Without a partner a bullet is used up at once, while another object keeps its motion and
    // only carries the mark.
    if (!exit) {
        if (isBullet)
            if (auto* bullet = obj->GetComponent<PortalBullet>()) bullet->DestroyBullet();
        return;
    }
    auto* body = obj->GetComponent<Rigidbody2D>();
    if (!body) {
        Debug::LogWarning("'" + obj->name() + "' has no Rigidbody2D and cannot pass a portal");
        return;
    }
    // Set only once a body is found, so an object that cannot pass stays unmarked.
    portable.exitPortal = exit->GetExitPortal();

    const Vector2 upEntry(transform()->up());
    const Vector3 upExit = exit->transform()->up();
    float speed;
    Quaternion rotation = obj->transform()->rotation();
    if (isBullet) {
        const Portable* player = Portable::ControlledPlayer();
        speed = player ? player->PassageBulletSpeed() : body->stepStartVelocity().magnitude();
        // Turns the bullet's right axis along the exit normal: 90 degrees for a floor exit. Other
        // objects keep their rotation.
        rotation = Quaternion::AngleAxis(Vector3::SignedAngle(Vector3::right(), upExit, Vector3::forward()),
                                         Vector3::forward());
    } else {
        // The speed it came in with: a crate dropped onto a floor portal has often been stopped
        // by the floor behind it by the time the portal hears of it.
        speed = std::min(std::fabs(Vector2::Dot(body->stepStartVelocity(), upEntry)) + k_ObjectExitSpeedBonus,
                         m_portalExitVelocityMax);
    }
    // Only the distance along the normal is kept; the offset along the wall is dropped, so the
    // object comes out in line with the exit pivot. The absolute value below puts a crate whose
    // origin is 0.3 behind the entry surface 0.3 in front of the exit.
    const float perp = Vector2::Dot(Vector2(obj->transform()->position() - transform()->position()), upEntry);
    Debug::Log("Perpendicular distance between portal pivot and the collided object : " + PortalText::Number(perp));
    const Vector3 target = exit->transform()->position() + upExit * std::fabs(perp);
    obj->transform()->SetPositionAndRotation(target, rotation);
    body->SetVelocity(Vector2(upExit) * speed);
    Debug::Log("Exiting velocity : " + PortalText::Number(speed) + ". at " + PortalText::Point(target));
}

// The player joins the list only when a crate is in the way, so a free exit leaves her size alone.
void Portal::HandlePortalExitBlockers(GameObject* otherEnd, Portable* portable) {
    Portal* exit = otherEnd ? otherEnd->GetComponent<Portal>() : nullptr;
    PortalExitChecker* checker = exit ? exit->exitChecker.get() : nullptr;
    if (!checker) return;
    std::vector<Portable*> blockers = checker->GetPortalExitBlockers();
    if (blockers.empty()) return;
    blockers.push_back(portable);
    checker->ShrinkBlockingObjects(blockers);
    checker->DelayedExpandBlockingObjects(blockers);
}

}  // namespace folio
