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
//   5. a lens size above 0 becomes the orthographic size of the Camera on this object (with
//      `framing`, the least it can be);
//   6. with `confine` set, the view is kept inside `bounds` (world units): where the bounds are
//      narrower than the view it centres on them; with `openAbove` only the edge under the
//      view's feet holds, so a figure flung above the top of a page stays in sight;
//   7. with `framing` set, the view always shows all of `frame` (world units), whatever the
//      screen's shape: the orthographic size grows past the lens size (never below it) until the
//      frame fits across and up the view, and the view is moved the least that shows it whole.
//      The frame wins over `bounds` where the two disagree.
// Steps 1 to 3 move the rig's own follow point, which steps 5 to 7 never change: they are taken
// anew each frame from that point and the screen's size of the moment. So the view
// answers a change of window size in the frame it arrives, also while the game is paused, and a
// size that comes back brings back the view it had.
// The first update after enabling, and the one after SnapToTarget, jump straight to the aim point
// and the up direction. While the game is paused (time scale 0) the follow point holds still.
//
// Data fields: "follow" (a transform), "followOffset", "damping", "deadZone", "rollDamping",
// "worldUpOverride" (a transform, or none), "lensOrthographicSize", "confine", "bounds" (x, y,
// width, height), "openAbove", "framing", "frame" (x, y, width, height).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <optional>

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

// The orthographic size (half the view height, units) at which a view of `aspect` (width /
// height) whose up is `up` (unit) holds all of `frame`, as in step 7 above.
float FittingOrthographicSize(const Rect& frame, float aspect, Vector2 up);

// `centre` moved the least, along the view's right and up, so that a view of `halfExtents` whose
// up is `up` (unit) shows all of `frame`; on an axis where the frame is wider than the view it is
// centred on the frame.
Vector2 KeepInView(Vector2 centre, Vector2 halfExtents, const Rect& frame, Vector2 up);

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
    bool framing = false;
    Rect frame;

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
    // Where steps 1 to 3 have brought the view's centre (world units), before the lens, the
    // bounds and the frame act; none until the first update after enabling.
    std::optional<Vector2> m_followPoint;
};

}  // namespace folio
