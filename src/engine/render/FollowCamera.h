#pragma once
// The follow rig: sits on the camera's object and moves it after the frame's LateUpdate so that
// the view tracks a target.
//
// Each frame, in the view's own frame (x along the view's right, y along its up):
//   1. the aim point is the target's position plus `followOffset`;
//   2. a dead zone of `deadZone` (width, height; units) centred on the view lets the aim point
//      roam freely; only the part of its offset outside the box is error to correct;
//   3. damping removes a share 1 - exp(-dt / damping) of that error on each axis, so the error
//      left after t seconds is exp(-t / damping) of what it was (damping in seconds; 0 jumps);
//   4. the view turns towards the world's up, the up of `worldUpOverride` when set (a level turned
//      upside down turns the view with it), damped the same way by `rollDamping`;
//   5. a lens size above 0 becomes the orthographic size of the Camera on this object;
//   6. with `confine` set, the view is kept inside `bounds` (world units): where the bounds are
//      narrower than the view it centres on them; with `openAbove` only the edge under the
//      view's feet holds, so a figure flung above the top of a page stays in sight.
// The first update after enabling, and the one after SnapToTarget, jump straight to the aim point
// and the up direction. While the game is paused (time scale 0) the view holds still.
//
// Data fields: "follow" (a transform), "followOffset", "damping", "deadZone", "rollDamping",
// "worldUpOverride" (a transform, or none), "lensOrthographicSize", "confine", "bounds" (x, y,
// width, height), "openAbove".

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Transform;

// The share of an error that damping removes over `dt` seconds: 1 - exp(-dt / damping), and 1
// for a damping of 0 or less.
float DampFactor(float dampingSeconds, float dt);

// The view centre after one step of the rule above: `view` moves towards `aim` in the frame whose
// up is `up` (a unit vector), with `deadZone` (width, height) and per-axis `damping` seconds.
Vector2 FollowStep(Vector2 view, Vector2 aim, Vector2 up, Vector2 deadZone, Vector2 damping, float dt);

// The view centre kept inside `bounds` for a view of `halfExtents` (half width, half height)
// whose up is `up` (the view turned upright or upside down), as in step 6 above.
Vector2 ConfineView(Vector2 centre, Vector2 halfExtents, const Rect& bounds, Vector2 up, bool openAbove);

class FollowCamera : public Component {
    FOLIO_TYPE(FollowCamera)
public:
    Ref<Transform> follow;
    Vector2 followOffset;
    Vector2 damping{0.4f, 0.6f};
    Vector2 deadZone{1.5f, 1.0f};
    float rollDamping = 0.3f;
    Ref<Transform> worldUpOverride;
    float lensOrthographicSize = 0;
    bool confine = false;
    Rect bounds;
    bool openAbove = true;

    // The next update jumps to the target (after a teleport or a respawn).
    void SnapToTarget() { m_snap = true; }
    // The up direction the view turns towards (unit).
    Vector2 worldUp() const;

    // One step of `dt` seconds of scaled game time (the render module calls it).
    void UpdateRig(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_snap = true;
};

}  // namespace folio
