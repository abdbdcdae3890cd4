#pragma once
// Grabs ledges for a player figure. Two live on child objects of the figure at hand height, one
// for each facing, each with a solid box collider; only the one on the side the figure faces is
// switched on. When that box comes down on the top of a platform the figure hangs there, and
// up or jump then climbs onto it if there is room to stand, or makes a refused attempt.
//
// The box is part of the figure's body: resting on the ledge's top is what holds her up while
// she hangs. A ledge on a body moving faster than 1 unit per second on either axis is not
// grabbed.

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>
#include <string>

namespace folio {

class BoxCollider2D;
class PlayerCharacterBase;
class Rigidbody2D;

class EdgeClimber : public Component {
    FOLIO_TYPE(EdgeClimber)
public:
    // Normals within this of straight up or down make a surface horizontal.
    static constexpr float k_NormalTolerance = 0.0001f;
    // Units per second a ledge's body may move on either axis and still be grabbed.
    static constexpr float k_MaxLedgeSpeed = 1;
    // How far past the grab point, along the facing, the climb lands.
    static constexpr float k_LandingReach = 0.2f;

    // The facing this climber serves: +1 right, -1 left.
    float facing = 1;
    Ref<BoxCollider2D> ourCollider;
    Ref<PlayerCharacterBase> character;
    LayerMask platformLayerMask;

    // Nothing of the "Platform" layer in a ray straight up from the box, as long as the figure's
    // capsule is high (scaled by the figure's own scale), nor where her capsule would stand at
    // the landing point.
    bool CanStandAtLandingPosition() const;
    // The other object's body moves faster than a ledge may; logs the refusal.
    bool IsMovingObject(const Rigidbody2D* body) const;
    static bool Approximately(float rhs, float lhs, float accuracy) { return std::abs(rhs - lhs) < accuracy; }

    void Awake() override;
    void FixedUpdate() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;

private:
    Vector2 Position() const;
    // The name of the figure the climber belongs to, for the log.
    std::string ParentName() const;
};

}  // namespace folio
