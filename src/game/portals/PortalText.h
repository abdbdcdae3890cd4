#pragma once
// Numbers and points as the portal log lines print them: the shortest text that reads back as
// the same float ("15", "14.74"), points as "(x, y, z)".

#include "engine/core/Math.h"

#include <string>

namespace folio::PortalText {

std::string Number(float value);
std::string Point(const Vector3& point);

}  // namespace folio::PortalText
