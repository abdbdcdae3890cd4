/*
 * Holds the single screen-to-world mapping shared by all callers and answers lookups through it,
 * giving nothing when it has no way to find a point.
 */
#include "input/ScreenToWorld.h"

#include "engine/core/Input.h"

namespace folio {

namespace {
// Built on first use, so it exists even if Install is called during static initialization.
ScreenToWorld::Mapping& Installed() {
    static ScreenToWorld::Mapping s_mapping;
    return s_mapping;
}
}  // namespace

void ScreenToWorld::Install(Mapping mapping) { Installed() = std::move(mapping); }

std::optional<Vector3> ScreenToWorld::Map(Vector2 screenPixels) {
    const Mapping& mapping = Installed();
    if (!mapping) return std::nullopt;
    return mapping(screenPixels);
}

std::optional<Vector3> ScreenToWorld::Mouse() {
    if (const std::optional<Vector2> world = Input::mouseWorldOverride()) return Vector3(*world);
    return Map(Input::mousePosition());
}

}  // namespace folio
