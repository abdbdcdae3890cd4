#pragma once
// Base of the interface elements that draw (Image, Text): a colour, whether the pointer can hit
// it, and its drawing. Hits and drawing both walk a canvas's tree depth first, so later siblings
// and children lie on top.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class Canvas;
class UiPainter;

class Graphic : public Component {
    FOLIO_TYPE(Graphic)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Colour times the alpha of the canvas groups above, and times k_UninteractableAlpha on a
    // button or toggle that cannot be pressed now (and on its label and parts), so a locked
    // button looks it.
    static constexpr float k_UninteractableAlpha = 0.45f;
    Color DrawColor() const;
    virtual void Draw(UiPainter& painter) = 0;

    // The active and enabled graphics under `canvas`, bottom first, without those of canvases
    // nested in it.
    static std::vector<Graphic*> InDrawOrder(const Canvas& canvas);
};

}  // namespace folio
