#include "engine/render/SpriteRenderer.h"

#include "engine/core/Reflection.h"

namespace folio {

FOLIO_REGISTER(SpriteRenderer) {
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("color", &SpriteRenderer::color);
    type.Field("sortingLayer", &SpriteRenderer::sortingLayer);
    type.Field("sortingOrder", &SpriteRenderer::sortingOrder);
}

}  // namespace folio
