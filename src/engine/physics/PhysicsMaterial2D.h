#pragma once
// Surface properties of a collider. Box2D mixes two surfaces' friction as sqrt(a × b) and takes
// the larger bounciness, so a figure with friction 0 never sticks to walls it runs into.
//
// Document form: {"friction": 0.4, "bounciness": 0}; either key may be left out.

#include "engine/physics/PhysicsSettings.h"

#include <nlohmann/json_fwd.hpp>

namespace folio {

struct PhysicsMaterial2D {
    float friction = physics::k_DefaultFriction;      // Coulomb coefficient, 0 = ice
    float bounciness = physics::k_DefaultBounciness;  // restitution, 0 = no bounce, 1 = elastic
    bool operator==(const PhysicsMaterial2D&) const = default;
};

void to_json(nlohmann::json& j, const PhysicsMaterial2D& m);
void from_json(const nlohmann::json& j, PhysicsMaterial2D& m);

}  // namespace folio
