#pragma once
// Where the aim finds the world point under the mouse or a tap. Mapping a screen point needs
// the main camera, which the input code does not own: the camera side installs its mapping
// here when it comes up. Until then, and in headless runs, the feeder's world-space mouse
// (Input::mouseWorldOverride) stands in for the mouse.

#include "engine/core/Math.h"

#include <functional>
#include <optional>

namespace folio {

class ScreenToWorld {
public:
    // Maps a screen point (pixels, origin bottom left) onto the world at screen depth 0
    // (world units, z = 0).
    using Mapping = std::function<Vector3(Vector2 screenPixels)>;

    // Replaces the installed mapping; an empty one removes it.
    static void Install(Mapping mapping);
    // The mapping of `screenPixels`; nothing while no mapping is installed.
    static std::optional<Vector3> Map(Vector2 screenPixels);
    // The world point under the mouse: the feeder's world-space mouse when it gives one, else the
    // mapping of the mouse position; nothing when neither is there.
    static std::optional<Vector3> Mouse();
};

}  // namespace folio
