#pragma once
// A sprite drawn at its object's transform: which frame, horizontal and vertical flip, tint and
// where it sorts. The renderer reads these each frame; an Animator on the same object sets the
// frame as its states play (taken once per frame, before the cameras move, headless runs
// included).
//
// The frame's pivot sits at the object's position; its size in units is its pixel size over its
// atlas's pixels per unit, times the object's scale. Flips mirror the picture about the pivot.
// A frame name no atlas knows logs a warning naming the object and the name, and draws nothing.
// The frame is looked up when the name changes, not each frame.
//
// Data fields: "sprite" (frame name in the sprite atlas), "flipX", "flipY", "color",
// "sortingLayer" (name), "sortingOrder".

#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBinding.h"

#include <array>
#include <string>

namespace folio {

class Animator;
struct SpriteFrame;

class SpriteRenderer : public Renderer {
    FOLIO_TYPE(SpriteRenderer)
public:
    std::string sprite;
    bool flipX = false;
    bool flipY = false;
    Color color = Color::white();

    bool GetWorldBounds(Rect& out) const override;
    void Draw(RenderContext& context) override;
    void PrepareFrame() override;
    void OnEnable() override;

private:
    // The frame's corners in world units: bottom left, bottom right, top right, top left.
    std::array<Vector2, 4> WorldCorners(const SpriteFrame& frame) const;

    Ref<Animator> m_animator;
    // What `sprite` named when last asked: bounds and drawing need the frame every frame.
    mutable SpriteBinding m_bound;
};

}  // namespace folio
