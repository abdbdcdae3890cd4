#pragma once
// A sprite frame from the atlases (SpriteLibrary) stretched over the element's rectangle and
// tinted by its colour; without a frame name, a flat rectangle of the colour. An Animator on the
// same object picks the frame, as it does for a sprite renderer.

#include "engine/render/SpriteBinding.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace folio {

class Animator;

class Image final : public Graphic {
    FOLIO_TYPE(Image)
public:
    std::string sprite;

    void Draw(UiPainter& painter) override;
    void OnEnable() override;

private:
    Ref<Animator> m_animator;
    SpriteBinding m_bound;  // what `sprite` named when last drawn
};

}  // namespace folio
