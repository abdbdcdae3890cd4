/*
 * Lists renderers with the render module as they are enabled and disabled, and turns a sprite name
 * into an image and uv rectangle through a SpriteBinding, which keeps both between frames. The set
 * of warnings belongs to whoever makes the context, so a message stays logged once across contexts
 * that share the set.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteBinding.h"

namespace folio {

FOLIO_REGISTER(Renderer) {
    type.Field("sortingLayer", &Renderer::sortingLayer);
    type.Field("sortingOrder", &Renderer::sortingOrder);
}

bool RenderContext::SpriteImage(const Component& who, SpriteBinding& binding, std::string_view sprite,
                                const Texture*& image, Rect& uv) {
    const SpriteFrame* frame = binding.Frame(sprite);
    if (!frame) {
        WarnOnce(std::string(who.typeInfo() ? who.typeInfo()->name : "Renderer") + " on '" + who.name() +
                 "': no sprite '" + std::string(sprite) + "' in the atlases (art/*.atlas.json); it is not drawn");
        return false;
    }
    image = binding.Image(sprite, m_textures);
    if (!image) return false;
    const float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
    // In an image 256 pixels wide, a frame at x 64 and 32 wide gets x 0.25 and width 0.125.
    uv = {frame->rect.x / w, frame->rect.y / h, frame->rect.width / w, frame->rect.height / h};
    return true;
}

void RenderContext::WarnOnce(const std::string& message) {
    if (m_warned.insert(message).second) Debug::LogWarning(message);
}

void Renderer::OnEnable() {
    if (RenderModule* m = RenderModule::Get()) m->Add(*this);
}

void Renderer::OnDisable() {
    // Cleared here because no visibility pass reaches an unlisted renderer.
    m_visible = false;
    if (RenderModule* m = RenderModule::Get()) m->Remove(*this);
}

int Renderer::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayer); }

}  // namespace folio
