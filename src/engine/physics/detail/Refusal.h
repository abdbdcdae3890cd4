#pragma once
// The one error a physics component logs when it refuses a value Box2D cannot take, naming the
// component and its object. Internal to engine/physics.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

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

}  // namespace folio::physics_detail
