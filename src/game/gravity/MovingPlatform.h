#pragma once
// A platform that travels along a path of nodes at `speed` units per second, waits `waitTimes[i]`
// seconds at node i, and carries its riders (PlatformCatcher). Its body is made kinematic.
//
// The path is `localNodes`, in the platform's own space (Tiled feeds it from a polyline drawn
// for the object; node 0 is where it starts), fixed in the world before the first frame. At the
// last node a BACK_FORTH platform turns back (0 1 2 1 0 1 ...), a LOOP platform heads for node 0
// (0 1 2 0 1 ...) and a ONCE platform stops for good, until ResetPlatform. A step that reaches a
// node with a wait ends there, even with distance to spare. A platform with one node never moves.
//
// `isMovingAtStart` false: it waits for StartMoving. `startMovingOnlyWhenVisible`: it starts the
// first time one of the renderers on its object comes into view.
//
// When the page turns upside down (GravityInverter) the path is mirrored through the world origin,
// like everything else, and the platform goes on towards the mirrored node it was heading for.
//
// Bindable operations: StartMoving, StopMoving, ResetPlatform.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/MovingGround.h"

#include <vector>

namespace folio {

class AudioSource;
class PlatformCatcher;
class Rigidbody2D;

enum class MovingPlatformType { BACK_FORTH = 0, LOOP = 1, ONCE = 2 };

class MovingPlatform final : public Component, public MovingGround {
    FOLIO_TYPE(MovingPlatform)
public:
    // -- set in the scene --
    Ref<PlatformCatcher> platformCatcher;  // the one on this object when unset
    float speed = 1;                       // units per second
    MovingPlatformType platformType = MovingPlatformType::BACK_FORTH;
    bool startMovingOnlyWhenVisible = false;
    bool isMovingAtStart = true;
    std::vector<Vector3> localNodes{Vector3{}};
    std::vector<float> waitTimes{0.0f};  // seconds, one per node; a missing entry is no wait
    // A looping motor hum, sounding while the platform moves and silent while it waits or stops.
    Ref<AudioSource> motorAudio;

    // The displacement of the last physics step (world units).
    Vector2 Velocity() const { return m_Velocity; }
    // The path in world space.
    const std::vector<Vector3>& worldNode() const { return m_WorldNode; }
    // The node last reached and the one travelled to.
    int CurrentNode() const { return m_Current; }
    int NextNode() const { return m_Next; }
    bool Started() const { return m_Started; }

    void StartMoving() { m_Started = true; }
    void StopMoving() { m_Started = false; }
    // Back to node 0 and its start state.
    void ResetPlatform();
    // Mirrors the path through the world origin; the platform itself is turned by the inverter.
    void InvertPlatform();
    void BecameVisible();
    // Starts or stops the motor hum to match.
    void Hum(bool moving);

    Vector2 StepDisplacement() const override { return m_StepDisplacement; }

    void Start() override;
    void FixedUpdate() override;
    void OnBecameVisible() override { BecameVisible(); }

private:
    void Init();
    void ChooseNextNode();
    float WaitAt(int node) const;
    Vector2 Position() const;
    void MoveTo(Vector2 position);

    std::vector<Vector3> m_WorldNode;
    int m_Current = 0, m_Next = 0, m_Dir = 1;
    float m_WaitTime = -1;
    Rigidbody2D* m_Rigidbody2D = nullptr;
    Vector2 m_Velocity, m_StepDisplacement;
    bool m_Started = false, m_VeryFirstStart = false;
    bool m_SetUp = false;
};

}  // namespace folio
