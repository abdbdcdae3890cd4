#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteLibrary.h"

namespace folio {

FOLIO_REGISTER(Renderer) {
    type.Field("sortingLayer", &Renderer::sortingLayer);
    type.Field("sortingOrder", &Renderer::sortingOrder);
}

const SpriteFrame* RenderContext::FindSprite(const Component& who, std::string_view sprite) {
    if (const SpriteFrame* frame = SpriteLibrary::Find(sprite)) return frame;
    WarnOnce(std::string(who.typeInfo() ? who.typeInfo()->name : "Renderer") + " on '" + who.name() +
             "': no sprite '" + std::string(sprite) + "' in the atlases (art/*.atlas.json); it is not drawn");
    return nullptr;
}

const Texture* RenderContext::TextureOf(const SpriteFrame& frame) { return m_textures.GetTexture(frame.texture); }

Rect RenderContext::UvRect(const SpriteFrame& frame, const Texture& texture) {
    const float w = static_cast<float>(texture.width), h = static_cast<float>(texture.height);
    return {frame.rect.x / w, frame.rect.y / h, frame.rect.width / w, frame.rect.height / h};
}

void RenderContext::WarnOnce(const std::string& message) {
    if (m_warned.insert(message).second) Debug::LogWarning(message);
}

void Renderer::OnEnable() {
    if (RenderModule* m = RenderModule::Get()) m->Add(*this);
}

void Renderer::OnDisable() {
    m_visible = false;
    if (RenderModule* m = RenderModule::Get()) m->Remove(*this);
}

int Renderer::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayer); }

}  // namespace folio
