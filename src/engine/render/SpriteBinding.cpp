#include "engine/render/SpriteBinding.h"

#include "engine/render/Renderer2D.h"

namespace folio {

const SpriteFrame* SpriteBinding::Frame(std::string_view name) {
    // The first look-up of all reads the atlases, which changes the version: it is taken after
    // the search.
    if (m_version != SpriteLibrary::version() || name != m_name) {
        m_frame = name.empty() ? nullptr : SpriteLibrary::Find(name);
        m_version = SpriteLibrary::version();
        m_name.assign(name);
    }
    return m_frame;
}

const Texture* SpriteBinding::Image(std::string_view name, TextureSource& source) {
    const SpriteFrame* frame = Frame(name);
    if (!frame) return nullptr;
    if (frame != m_imageFrame || m_imageVersion != m_version || m_imageGeneration != source.generation()) {
        m_image = source.GetTexture(frame->texture);
        // Loading the image on first use adds it to the source, which changes the generation.
        m_imageGeneration = source.generation();
        m_imageFrame = frame;
        m_imageVersion = m_version;
    }
    return m_image;
}

}  // namespace folio
