#pragma once
// Sprite frames by name: a rectangle of an atlas image, its pivot and its scale. The frames come
// from the atlas descriptions that the art build writes beside the baked images,
// art/NAME.atlas.json under the asset root:
//
//     { "image": "juno.png", "pixelsPerUnit": 64,
//       "frames": { "juno_idle_0": { "x": 0, "y": 0, "w": 128, "h": 160, "pivot": [0.5, 0.1] } } }
//
// "image" is relative to the description's folder. They are read on the first look-up, through
// Resources like all data (a link out of the asset root is refused). A description that cannot be
// read, or whose image or pixelsPerUnit (a positive number) does not fit, is skipped with a
// warning naming it; a frame whose rectangle (x, y from 0, w and h above 0, pixels) or pivot does
// not fit is left out with a warning naming the atlas and the frame. A frame name found in two
// atlases keeps the first (by file name) with a warning. Reading needs no display: headless runs
// know every sprite's size.

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace folio {

struct SpriteFrame {
    std::string texture;        // resource name of the image, e.g. "art/juno.png"
    Rect rect;                  // pixels within the image, origin top left
    Vector2 pivot{0.5f, 0.5f};  // the point placed at the object's position, 0..1 of the rect from its bottom left
    float pixelsPerUnit = 64;

    // World units at scale 1.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

class SpriteLibrary {
public:
    // The frame of that name, or null. The pointer stays valid until Clear.
    static const SpriteFrame* Find(std::string_view name);
    // Adds or replaces a frame in code (generated art, tests).
    static void Define(std::string_view name, SpriteFrame frame);
    // Forgets every frame; the next look-up reads the atlases again (after the asset root
    // changes).
    static void Clear();
    // Changes whenever frames are read, defined or forgotten, so that a frame kept by name can
    // tell when to look again (see SpriteBinding.h). Never 0.
    static unsigned version();
};

}  // namespace folio
