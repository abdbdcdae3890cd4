/*
 * Formats with std::to_chars, which ignores the locale and writes no terminator, so the returned
 * end pointer sets the string's length.
 */
#include "portals/PortalText.h"

#include <charconv>

namespace folio::PortalText {

std::string Number(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Point(const Vector3& point) {
    return "(" + Number(point.x) + ", " + Number(point.y) + ", " + Number(point.z) + ")";
}

}  // namespace folio::PortalText
