#pragma once
// A sprite drawn at its object's transform: which frame, horizontal and vertical flip, tint and
// where it sorts. The renderer reads these each frame; an Animator on the same object sets the
// frame as its states play.
//
// Data fields: "sprite" (frame name in the sprite atlas), "flipX", "flipY", "color",
// "sortingLayer" (name), "sortingOrder".

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace folio {

class SpriteRenderer : public Component {
    FOLIO_TYPE(SpriteRenderer)
public:
    std::string sprite;
    bool flipX = false;
    bool flipY = false;
    Color color = Color::white();
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
};

}  // namespace folio
