#pragma once
// The root of an interface tree, in screen space. Its elements are laid out in reference pixels
// of a 1920 × 1080 screen and scaled to the real one: the scale blends the width ratio and the
// height ratio geometrically by matchWidthOrHeight (0 follows the width, 1 the height), so that
// at 16:9 every setting gives the same picture and at other shapes the layout neither overflows
// nor shrinks too far.
//
// Canvases draw after the world and before the immediate-mode pass, lower sortingOrder first
// (equal orders in the order they were enabled); pointer raycasts go the other way.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class Canvas final : public Component {
    FOLIO_TYPE(Canvas)
public:
    static constexpr Vector2 k_ReferenceResolution{1920, 1080};

    int sortingOrder = 0;
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per reference pixel for the current screen size.
    float scaleFactor() const;
    // The scale of the canvas above `go` (1 when there is none).
    static float ScaleOf(const GameObject& go);
    // The enabled canvases, lowest sorting order first.
    static std::vector<Canvas*> Sorted();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace folio
