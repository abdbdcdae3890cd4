#pragma once
// The one error a physics component logs when it refuses a value Box2D cannot take, naming the
// component and its object. Internal to engine/physics.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/Box2DMath.h"

#include <sstream>
#include <string>

namespace folio::physics_detail {

inline std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

inline void Refuse(const Component& c, const std::string& what) {
    const TypeInfo* type = c.typeInfo();
    Debug::LogError((type ? type->name : std::string("Component")) + " on '" + c.gameObject()->name() + "': " + what);
}

// The pose check of a body's owner: false, with an error the first time, for a pose Box2D cannot
// take. `refused` remembers it; `body` (if any) sits out of the simulation until a usable pose
// comes, and is then enabled again when `enableAgain`.
inline bool AcceptPose(const Component& owner, const Pose2D& pose, bool& refused, b2Body* body, bool enableAgain) {
    if (IsUsable(pose)) {
        if (refused) {
            refused = false;
            if (body) body->SetEnabled(enableAgain);
        }
        return true;
    }
    if (!refused)
        Refuse(owner, "its place (" + Text(pose.p.x) + ", " + Text(pose.p.y) + ") is not finite or lies beyond " +
                          Text(physics::k_MaxCoordinate) +
                          " units; it takes no part in physics until it is moved back");
    refused = true;
    if (body) body->SetEnabled(false);
    return false;
}

}  // namespace folio::physics_detail
