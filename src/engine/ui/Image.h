#pragma once
// A sprite frame from the atlases (SpriteLibrary) stretched over the element's rectangle and
// tinted by its colour; without a frame name, a flat rectangle of the colour.

#include "engine/ui/Graphic.h"

#include <string>

namespace folio {

class Image final : public Graphic {
    FOLIO_TYPE(Image)
public:
    std::string sprite;

    void Draw(UiPainter& painter) override;
};

}  // namespace folio
