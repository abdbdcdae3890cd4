#pragma once
// JSON forms of the math types, for data files and state dumps:
//   Vector2 [x, y] or {"x":..,"y":..}; Vector3 [x, y] or [x, y, z] or an object;
//   Quaternion: a number (degrees about the view axis), [ex, ey, ez] Euler degrees, or
//   {"x","y","z","w"}; Color [r, g, b] or [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
// Written back as arrays (quaternions as Euler degrees).

#include "engine/core/Layers.h"
#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

namespace folio {

void to_json(nlohmann::json& j, const Vector2& v);
void from_json(const nlohmann::json& j, Vector2& v);
void to_json(nlohmann::json& j, const Vector3& v);
void from_json(const nlohmann::json& j, Vector3& v);
void to_json(nlohmann::json& j, const Quaternion& q);
void from_json(const nlohmann::json& j, Quaternion& q);
void to_json(nlohmann::json& j, const Color& c);
void from_json(const nlohmann::json& j, Color& c);
void to_json(nlohmann::json& j, const Rect& r);
void from_json(const nlohmann::json& j, Rect& r);
// A layer mask: a number, a layer name, or a list of layer names. Written as the number.
void to_json(nlohmann::json& j, const LayerMask& m);
void from_json(const nlohmann::json& j, LayerMask& m);

}  // namespace folio
