/*
 * Draws one rectangle per element, either flat or cut from an atlas texture. Each draw first takes
 * the animator's current frame name, then finds the screen rectangle, and last resolves the name
 * to a frame and its texture.
 */
#include "engine/ui/Image.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace folio {

FOLIO_REGISTER(Image) {
    type.Base<Graphic>();
    type.Field("sprite", &Image::sprite);
}

void Image::OnEnable() {
    m_animator = GetComponent<Animator>();
    Graphic::OnEnable();
}

void Image::Draw(UiPainter& painter) {
    if (const Animator* animator = m_animator.get()) {
        const std::string& frame = animator->currentSpriteFrame();
        // Overwrites the field, so the last animated frame stays when the animator names none.
        if (!frame.empty()) sprite = frame;
    }
    const Rect screen = RectTransform::ScreenRectOf(*gameObject());
    if (sprite.empty()) {
        painter.Quad(screen, nullptr, {0, 0, 1, 1}, DrawColor());
        return;
    }
    const SpriteFrame* frame = m_bound.Frame(sprite);
    const Texture* texture = frame ? m_bound.Image(sprite, painter.renderer()) : nullptr;
    if (!texture) return;
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // Pixels become fractions of the texture: a frame 64 wide at x 128 in a 512 texture gives 0.25
    // and 0.125.
    const Rect uv{frame->rect.x / w, frame->rect.y / h, frame->rect.width / w, frame->rect.height / h};
    painter.Quad(screen, texture, uv, DrawColor());
}

}  // namespace folio
