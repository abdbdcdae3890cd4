#include "engine/render/FollowCamera.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

#include <cmath>

namespace folio {

FOLIO_REGISTER(FollowCamera) {
    type.Field("follow", &FollowCamera::follow);
    type.Field("followOffset", &FollowCamera::followOffset);
    type.Field("damping", &FollowCamera::damping);
    type.Field("deadZone", &FollowCamera::deadZone);
    type.Field("rollDamping", &FollowCamera::rollDamping);
    type.Field("worldUpOverride", &FollowCamera::worldUpOverride);
    type.Field("lensOrthographicSize", &FollowCamera::lensOrthographicSize);
    type.Operation("SnapToTarget", &FollowCamera::SnapToTarget);
}

namespace {
// The part of `offset` that lies outside [-half, half].
float OutsideDeadZone(float offset, float half) {
    if (offset > half) return offset - half;
    if (offset < -half) return offset + half;
    return 0;
}

float RollOf(Vector2 up) { return std::atan2(-up.x, up.y) * Mathf::Rad2Deg; }
}  // namespace

float DampFactor(float dampingSeconds, float dt) {
    if (dampingSeconds <= 0) return 1;
    return 1 - std::exp(-std::max(dt, 0.0f) / dampingSeconds);
}

Vector2 FollowStep(Vector2 view, Vector2 aim, Vector2 up, Vector2 deadZone, Vector2 damping, float dt) {
    const Vector2 right{up.y, -up.x};
    const Vector2 d = aim - view;
    const float ex = OutsideDeadZone(Vector2::Dot(d, right), deadZone.x * 0.5f);
    const float ey = OutsideDeadZone(Vector2::Dot(d, up), deadZone.y * 0.5f);
    return view + right * (ex * DampFactor(damping.x, dt)) + up * (ey * DampFactor(damping.y, dt));
}

Vector2 FollowCamera::worldUp() const {
    if (const Transform* t = worldUpOverride.get()) {
        const Vector2 up(t->up());
        if (up.sqrMagnitude() > 1e-8f) return up.normalized();
    }
    return Vector2::up();
}

void FollowCamera::UpdateRig(float dt) {
    Transform* self = transform();
    const Vector2 up = worldUp();
    const float currentRoll = self->eulerAngles().z;
    const float roll = m_snap ? RollOf(up)
                              : currentRoll + Mathf::DeltaAngle(currentRoll, RollOf(up)) * DampFactor(rollDamping, dt);
    const float r = roll * Mathf::Deg2Rad;
    const Vector2 viewUp{-std::sin(r), std::cos(r)};
    Vector3 position = self->position();
    if (const Transform* target = follow.get()) {
        const Vector2 viewRight{viewUp.y, -viewUp.x};
        const Vector2 aim = Vector2(target->position()) + viewRight * followOffset.x + viewUp * followOffset.y;
        const Vector2 next = m_snap ? aim : FollowStep(Vector2(position), aim, viewUp, deadZone, damping, dt);
        position = {next.x, next.y, position.z};
        // Without a target yet there is nothing to jump to: the jump waits for one.
        m_snap = false;
    }
    self->SetPositionAndRotation(position, Quaternion::Euler(0, 0, roll));
    if (lensOrthographicSize > 0)
        if (Camera* camera = GetComponent<Camera>()) camera->orthographicSize = lensOrthographicSize;
}

void FollowCamera::OnEnable() {
    m_snap = true;
    if (RenderModule* m = RenderModule::Get()) m->Add(*this);
}

void FollowCamera::OnDisable() {
    if (RenderModule* m = RenderModule::Get()) m->Remove(*this);
}

}  // namespace folio
