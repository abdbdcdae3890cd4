/*
 * Moves a camera's object in two stages: a damped follow point carried over between updates, and a
 * final centre worked out afresh from it. UpdateRig settles the roll first, because the view axes
 * derived from it serve the later stages, then steps the point, sets the lens size, confines and
 * frames. The free functions do the geometry without touching the component's state.
 */
#include "engine/render/FollowCamera.h"

#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>

namespace folio {

// The running state, m_snap and m_followPoint, is not registered; OnEnable resets it.
FOLIO_REGISTER(FollowCamera) {
    type.Field("follow", &FollowCamera::follow);
    type.Field("followOffset", &FollowCamera::followOffset);
    type.Field("damping", &FollowCamera::damping);
    type.Field("deadZone", &FollowCamera::deadZone);
    type.Field("rollDamping", &FollowCamera::rollDamping);
    type.Field("worldUpOverride", &FollowCamera::worldUpOverride);
    type.Field("lensOrthographicSize", &FollowCamera::lensOrthographicSize);
    type.Field("confine", &FollowCamera::confine);
    type.Field("bounds", &FollowCamera::bounds);
    type.Field("openAbove", &FollowCamera::openAbove);
    type.Field("framing", &FollowCamera::framing);
    type.Field("frame", &FollowCamera::frame);
    type.Operation("SnapToTarget", &FollowCamera::SnapToTarget);
}

namespace {
// The part of `offset` that lies outside [-half, half].
float OutsideDeadZone(float offset, float half) {
    // With half 0.75, an offset of 2 leaves 1.25 and one of -2 leaves -1.25, so the aim is brought
    // to the box's edge, not its centre.
    if (offset > half) return offset - half;
    if (offset < -half) return offset + half;
    return 0;
}

// Inverse of the up vector (-sin, cos) that UpdateRig builds: up (-1, 0) gives 90 degrees.
float RollOf(Vector2 up) { return std::atan2(-up.x, up.y) * Mathf::Rad2Deg; }
}  // namespace

float DampFactor(float dampingSeconds, float dt) {
    if (dampingSeconds <= 0) return 1;
    // With damping 0.4 and dt 0.4 this is 1 - exp(-1), about 0.63. A negative dt counts as 0 and
    // removes nothing.
    return 1 - std::exp(-std::max(dt, 0.0f) / dampingSeconds);
}

Vector2 FollowStep(Vector2 view, Vector2 aim, Vector2 up, Vector2 deadZone, Vector2 damping, float dt) {
    const Vector2 right{up.y, -up.x};
    const Vector2 d = aim - view;
    const float ex = OutsideDeadZone(Vector2::Dot(d, right), deadZone.x * 0.5f);
    const float ey = OutsideDeadZone(Vector2::Dot(d, up), deadZone.y * 0.5f);
    return view + right * (ex * DampFactor(damping.x, dt)) + up * (ey * DampFactor(damping.y, dt));
}

namespace {
// `c` kept within [lo + half, hi - half]; the middle when the span is narrower than 2 half.
float ConfineAxis(float c, float half, float lo, float hi) {
    // Tested first because the clamp's limits would cross: a span of 0 to 8 with half 5 would give
    // 5 and 3, so the result is the middle, 4.
    if (hi - lo <= 2 * half) return (lo + hi) * 0.5f;
    return Mathf::Clamp(c, lo + half, hi - half);
}
}  // namespace

Vector2 ConfineView(Vector2 centre, Vector2 halfExtents, const Rect& bounds, Vector2 up, bool openAbove) {
    const float x = ConfineAxis(centre.x, halfExtents.x, bounds.x, bounds.x + bounds.width);
    float y = ConfineAxis(centre.y, halfExtents.y, bounds.y, bounds.y + bounds.height);
    // Replaces y outright, centring included. With bounds 0 to 20 and half 5, a centre at 30 stays
    // there upright but drops to 15 upside down.
    if (openAbove) {
        // Only the edge under the view's feet: the bottom upright, the top upside down.
        y = up.y >= 0 ? std::max(centre.y, bounds.y + halfExtents.y)
                      : std::min(centre.y, bounds.y + bounds.height - halfExtents.y);
    }
    return {x, y};
}

namespace {
// The span [lo, hi] of `frame`'s corners along `axis` (unit).
struct Span {
    float lo, hi;
};
Span SpanAlong(const Rect& frame, Vector2 axis) {
    // The inverted infinities let the first corner set both ends. All four corners count, since
    // under a turned axis any of them can be the extreme.
    Span s{Mathf::Infinity, -Mathf::Infinity};
    for (const Vector2 corner : {frame.min(), frame.max(), Vector2{frame.x, frame.y + frame.height},
                                 Vector2{frame.x + frame.width, frame.y}}) {
        const float d = Vector2::Dot(corner, axis);
        s = {std::min(s.lo, d), std::max(s.hi, d)};
    }
    return s;
}

// `c` moved the least into [span.hi - half, span.lo + half]; the span's middle when it is wider
// than the view.
float KeepAxis(float c, float half, Span span) {
    if (span.hi - span.lo >= 2 * half) return (span.lo + span.hi) * 0.5f;
    // For a span of 2 to 6 and half 5 the range is 1 to 7: a centre of 10 moves to 7, whose view
    // starts exactly at 2.
    return Mathf::Clamp(c, span.hi - half, span.lo + half);
}
}  // namespace

float FittingOrthographicSize(const Rect& frame, float aspect, Vector2 up) {
    const Vector2 right{up.y, -up.x};
    const Span across = SpanAlong(frame, right), upward = SpanAlong(frame, up);
    // Upright, a 20 by 8 frame at aspect 2 needs 4 for its height and 10 / 2 = 5 for its width, so
    // 5 wins.
    return std::max((upward.hi - upward.lo) * 0.5f, (across.hi - across.lo) * 0.5f / std::max(aspect, 1e-6f));
}

Vector2 KeepInView(Vector2 centre, Vector2 halfExtents, const Rect& frame, Vector2 up) {
    const Vector2 right{up.y, -up.x};
    const float x = KeepAxis(Vector2::Dot(centre, right), halfExtents.x, SpanAlong(frame, right));
    const float y = KeepAxis(Vector2::Dot(centre, up), halfExtents.y, SpanAlong(frame, up));
    return right * x + up * y;
}

Vector2 FollowCamera::worldUp() const {
    if (const Transform* t = worldUpOverride.get()) {
        const Vector2 up(t->up());
        // An up pointing almost along z leaves too short a 2D vector to normalize, so the default
        // up is used instead.
        if (up.sqrMagnitude() > 1e-8f) return up.normalized();
    }
    return Vector2::up();
}

void FollowCamera::UpdateRig(float dt) {
    Transform* self = transform();
    const Vector2 up = worldUp();
    const float currentRoll = self->eulerAngles().z;
    const float roll =
        m_snap ? RollOf(up) : currentRoll + Mathf::DeltaAngle(currentRoll, RollOf(up)) * DampFactor(rollDamping, dt);
    const float r = roll * Mathf::Deg2Rad;
    // Built from the damped roll, not from worldUp, so offset, dead zone and limits follow the
    // axes shown this frame, even halfway through a turn.
    const Vector2 viewUp{-std::sin(r), std::cos(r)};
    const Vector3 at = self->position();
    Vector2 point = m_followPoint.value_or(Vector2(at));
    if (const Transform* target = follow.get()) {
        const Vector2 viewRight{viewUp.y, -viewUp.x};
        const Vector2 aim = Vector2(target->position()) + viewRight * followOffset.x + viewUp * followOffset.y;
        point = m_snap ? aim : FollowStep(point, aim, viewUp, deadZone, damping, dt);
        // Without a target yet there is nothing to jump to: the jump waits for one.
        m_snap = false;
    }
    // Stored before the limits act, so their corrections never feed back into the next step.
    m_followPoint = point;
    Vector2 centre = point;
    if (Camera* camera = GetComponent<Camera>()) {
        const float fit = framing ? FittingOrthographicSize(frame, camera->aspect(), viewUp) : 0;
        // Written before `half` is computed, so the limits below see this frame's size. With no
        // lens size and no framing, the camera keeps its own.
        if (const float size = std::max(lensOrthographicSize, fit); size > 0) camera->orthographicSize = size;
        const Vector2 half{camera->orthographicSize * camera->aspect(), camera->orthographicSize};
        if (confine) centre = ConfineView(centre, half, bounds, viewUp, openAbove);
        // Runs after the confinement so that the frame has the last word.
        if (framing) centre = KeepInView(centre, half, frame, viewUp);
    }
    self->SetPositionAndRotation({centre.x, centre.y, at.z}, Quaternion::Euler(0, 0, roll));
}

void FollowCamera::OnEnable() {
    m_snap = true;
    // Drops the point of an earlier enabling; the next update starts from the object's own
    // position.
    m_followPoint.reset();
    if (RenderModule* m = RenderModule::Get()) m->Add(*this);
}

void FollowCamera::OnDisable() {
    if (RenderModule* m = RenderModule::Get()) m->Remove(*this);
}

}  // namespace folio
