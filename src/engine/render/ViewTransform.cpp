/*
 * Converts points between world units and view pixels. WorldToScreen moves to the centre, undoes
 * the roll, scales and shifts to the bottom left origin; ScreenToWorld runs the same steps
 * backwards, so a change to one needs its mirror in the other.
 */
#include "engine/render/ViewTransform.h"

#include <algorithm>
#include <cmath>

namespace folio {

namespace {
Vector2 Rotate(Vector2 v, float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Vector2 ViewTransform::WorldToScreen(Vector2 world) const {
    // At 1080 pixels high and orthographic size 5 a unit is 108 pixels, so without roll a point
    // one unit right of the centre lands at (1068, 540) in a 1920 wide view.
    const Vector2 local = Rotate(world - center, -rollDegrees) * pixelsPerUnit();
    return {local.x + pixelWidth * 0.5f, local.y + pixelHeight * 0.5f};
}

Vector2 ViewTransform::ScreenToWorld(Vector2 screen) const {
    const Vector2 local{screen.x - pixelWidth * 0.5f, screen.y - pixelHeight * 0.5f};
    return center + Rotate(local / pixelsPerUnit(), rollDegrees);
}

Vector2 ViewTransform::WorldToTarget(Vector2 world) const {
    const Vector2 s = WorldToScreen(world);
    return {s.x, static_cast<float>(pixelHeight) - s.y};
}

Rect ViewTransform::WorldBounds() const {
    const float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    // With roll the view is a tilted rectangle, so the box must be taken over all four corners.
    const Vector2 corners[] = {ScreenToWorld({0, 0}), ScreenToWorld({w, 0}), ScreenToWorld({w, h}),
                               ScreenToWorld({0, h})};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace folio
