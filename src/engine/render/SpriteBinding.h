#pragma once
// A sprite frame and its image, found by name once and kept: a renderer that draws the same
// sprite every frame looks it up again only when the name differs from the one it found, the
// sprite library has changed (SpriteLibrary::version), or, for the image, the texture source has
// (TextureSource::generation). The name stays the renderer's data; the binding only remembers
// what it last found for it. A miss is kept too, so a missing sprite costs no search per frame.

#include "engine/render/SpriteLibrary.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace folio {

class TextureSource;
struct Texture;

class SpriteBinding {
public:
    // The frame named `name`, or null. Valid until the library changes.
    const SpriteFrame* Frame(std::string_view name);
    // That frame's image from `source`, or null when the frame or its image is missing.
    const Texture* Image(std::string_view name, TextureSource& source);

private:
    std::string m_name;
    unsigned m_version = 0;  // the library's version when m_frame was found; 0: never looked up
    const SpriteFrame* m_frame = nullptr;

    const SpriteFrame* m_imageFrame = nullptr;  // the frame m_image belongs to
    unsigned m_imageVersion = 0;
    uint64_t m_imageGeneration = 0;  // the source's generation when m_image was found; 0: never
    const Texture* m_image = nullptr;
};

}  // namespace folio
