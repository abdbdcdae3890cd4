// Juno's side of the portal gun: aiming, firing and the pool of bullets.
//
// Firing and the pool belong to every body and read the body's own input, so a replay clone
// fires its recorded shots; the aim and its beam belong to the controlled figure and read the
// live input.

#include "player/PlayerCharacter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "input/PlayerInput.h"
#include "player/BeamHelper.h"
#include "portals/PortalBullet.h"
#include "portals/PortalHolder.h"

#include <algorithm>
#include <cmath>

namespace folio {

namespace {

// A platform this close along the aim line gets its portal at once, without a bullet.
constexpr float k_DirectPlacementDistance = 2.0f;
// How far out a steep shot starts; within the cone the start is pulled in onto a vertical line.
constexpr float k_BulletSpawnDistance = 1.25f;
// The beam starts this far out from the muzzle, so it never covers Juno herself.
constexpr float k_BeamStartOffset = 2.0f;

bool FireHeld() {
    const PlayerInput* live = PlayerInput::Instance();
    return live && (live->FireMain.Held || live->FireSecondary.Held);
}

GameObject* MakeBullet(const TemplateHandle& source, Component& pool, const Vector3& position,
                       const Quaternion& rotation) {
    GameObject* bullet = Instantiate(source, position, rotation);
    if (!bullet) return nullptr;
    if (auto* portalBullet = bullet->GetComponent<PortalBullet>()) portalBullet->bulletPool = &pool;
    return bullet;
}

}  // namespace

// -- the shared body: firing and the pool --

Vector2 PlayerCharacterBase::MuzzlePosition() const {
    const GameObject* muzzle = portalBulletSpawnPoint.get();
    return Vector2((muzzle ? muzzle->transform() : transform())->position());
}

Vector2 PlayerCharacterBase::AimTarget() const {
    if (!input) return MuzzlePosition();
    const Vector2 target(input->GetTargetPosition());
    // A controller's stick gives a direction, not a point of the world: aim along it from the
    // muzzle, as the player sees it.
    const PlayerInput* live = PlayerInput::Instance();
    if (live && input == static_cast<const PlayerInputBase*>(live) && live->inputType == InputType::Controller)
        return MuzzlePosition() + target;
    return target;
}

Vector2 PlayerCharacterBase::AimDirection() const { return (AimTarget() - MuzzlePosition()).normalized(); }

float PlayerCharacterBase::CalcLaserRotation() const {
    const Vector2 v = AimDirection();
    // Folded so that everything left of the muzzle reads 90 to 270: the cone test below then
    // measures left shots from 180 the same way as right shots from 0. atan2 also keeps a
    // target straight above or on the muzzle well defined.
    const float angle = std::atan2(v.y, v.x) * Mathf::Rad2Deg;
    return angle < -90 ? angle + 360 : angle;
}

Vector2 PlayerCharacterBase::CalcBulletSpawnPosition() const {
    const float a = std::abs(CalcLaserRotation());
    float distance = k_BulletSpawnDistance;
    if (a < theta) distance = std::cos(thetaRadian) / std::cos(a * Mathf::Deg2Rad) * k_BulletSpawnDistance;
    else if (a < theta + 180 && a > 180 - theta)
        distance = std::cos(thetaRadian) / std::cos(std::abs(a * Mathf::Deg2Rad - Mathf::PI)) * k_BulletSpawnDistance;
    return Vector2::MoveTowards(MuzzlePosition(), AimTarget(), distance);
}

void PlayerCharacterBase::Fire() {
    // The state callbacks may run several times between two frames; a release fires once.
    if (!updateHappened || !input) return;
    // Main and secondary released together: the main portal wins.
    const bool mainReleased = input->GetFireMain().Up;
    if (!mainReleased && !input->GetFireSecondary().Up) return;
    Fire(mainReleased);
    updateHappened = false;
}

void PlayerCharacterBase::Fire(bool isMain) {
    if (auto* gun = GetComponent<AudioSource>()) gun->Play();
    SpawnPortalBullet(isMain);
    if (GameObject* muzzle = portalBulletSpawnPoint.get()) muzzle->SetActive(false);
}

void PlayerCharacterBase::SpawnPortalBullet(bool isMain) {
    const float angle = CalcLaserRotation();
    const Vector2 start = CalcBulletSpawnPosition();
    const Vector2 direction = AimDirection();
    if (const RaycastHit2D hit =
            Physics2D::Raycast(MuzzlePosition(), direction, k_DirectPlacementDistance, platformLayerMask)) {
        // Too close for a bullet to fly: the surface gets its portal now, or nothing at all.
        // The hit normal already points out of the surface in world space, upright or inverted.
        const GameObject* surface = hit.collider->gameObject();
        PortalHolder* holder = PortalHolder::Instance();
        if (holder && PortalBullet::AcceptsPortal(*surface, isMain, playerLayer))
            holder->SpawnPortal(hit.point, hit.normal, isMain);
        return;
    }
    GameObject* bullet = CreateBullet(Vector3(start), Quaternion::Euler(0, 0, angle));
    if (!bullet) return;
    if (auto* body = bullet->GetComponent<Rigidbody2D>()) body->SetVelocity(direction * bulletSpeed);
    bullet->SetName(isMain ? "PortalBullet(Main)" : "PortalBullet");
    if (auto* portalBullet = bullet->GetComponent<PortalBullet>()) portalBullet->isMainPortal = isMain;
}

void PlayerCharacterBase::CreateBulletPool() {
    freeBullets.clear();
    usedBullets.clear();
    if (!portalBulletTemplate) return;
    for (int i = 0; i < bulletPoolSize; ++i) {
        GameObject* bullet = MakeBullet(portalBulletTemplate, *this, Vector3::zero(), Quaternion::identity());
        if (!bullet) return;
        // A free bullet is an inactive one, even from a template stored active.
        bullet->SetActive(false);
        freeBullets.push_back(bullet);
    }
}

GameObject* PlayerCharacterBase::CreateBullet(const Vector3& position, const Quaternion& rotation) {
    GameObject* bullet = nullptr;
    while (!bullet && !freeBullets.empty()) {
        bullet = freeBullets.front().get();
        freeBullets.erase(freeBullets.begin());
    }
    if (bullet) bullet->transform()->SetPositionAndRotation(position, rotation);
    else if (portalBulletTemplate) bullet = MakeBullet(portalBulletTemplate, *this, position, rotation);
    if (!bullet) return nullptr;
    bullet->SetActive(true);
    usedBullets.push_back(bullet);
    return bullet;
}

void PlayerCharacterBase::DestroyBullet(GameObject* bullet) {
    const auto lent = std::find(usedBullets.begin(), usedBullets.end(), bullet);
    if (!bullet || lent == usedBullets.end()) return;
    // Off the lent list first: deactivating runs callbacks that may hand the bullet back again.
    usedBullets.erase(lent);
    if (freeBullets.size() >= static_cast<size_t>(bulletPoolSize)) {
        Object::Destroy(bullet);
        return;
    }
    freeBullets.push_back(bullet);
    bullet->SetActive(false);
}

// -- the controlled figure: the aim and its beam --

void PlayerCharacter::Aim() {
    // A wait of its own for every held frame, never cut short by a release: the beam follows
    // whether a button is held as each wait ends, so a quick re-press inherits the first
    // press's delay instead of starting a new one. No beam while the controls are away.
    if (input && FireHeld()) {
        StartCoroutine(DelayedAim());
        return;
    }
    if (BeamHelper* beam = BeamHelper::Instance()) beam->gameObject()->SetActive(false);
}

Routine PlayerCharacter::DelayedAim() {
    co_await WaitForSeconds(k_AimDelay);
    if (input && FireHeld()) BasicAim();
}

void PlayerCharacter::BasicAim() {
    const PlayerInput* live = PlayerInput::Instance();
    if (!live) return;
    GameObject* muzzle = portalBulletSpawnPoint.get();
    if (muzzle) muzzle->SetActive(true);
    const Vector2 from = MuzzlePosition();
    const Vector2 target = AimTarget();
    const Vector2 direction = (target - from).normalized();
    if (muzzle) muzzle->transform()->SetRotation(Quaternion::Euler(0, 0, CalcLaserRotation() - 180));
    const RaycastHit2D hit = Physics2D::Raycast(from, direction, Mathf::Infinity, aimHitLayerMask);
    BeamHelper* beam = BeamHelper::Instance();
    if (!beam) return;
    beam->endPosition = hit ? hit.point : target;
    // Both ends before the beam shows, so its first frame is drawn from this aim.
    beam->startPosition = Vector2::MoveTowards(from, beam->endPosition, k_BeamStartOffset);
    beam->gameObject()->SetActive(true);
}

}  // namespace folio
