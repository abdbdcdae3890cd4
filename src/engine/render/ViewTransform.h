#pragma once
// The mapping between the world and the pixels of an orthographic view: a camera's position and
// roll, its orthographic size (half the view height in world units) and the target's size in
// pixels. Screen pixels have their origin at the bottom left (as input reports them); target
// pixels, which the draw calls use, at the top left.

#include "engine/core/Math.h"

namespace folio {

struct ViewTransform {
    Vector2 center;         // world units
    float rollDegrees = 0;  // counter-clockwise turn of the view about its centre
    float orthographicSize = 5;
    int pixelWidth = 1920, pixelHeight = 1080;

    float aspect() const { return static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight); }
    float pixelsPerUnit() const { return static_cast<float>(pixelHeight) / (2.0f * orthographicSize); }

    Vector2 WorldToScreen(Vector2 world) const;
    Vector2 ScreenToWorld(Vector2 screen) const;
    Vector2 WorldToTarget(Vector2 world) const;
    // The smallest world box holding the whole view.
    Rect WorldBounds() const;
};

}  // namespace folio
