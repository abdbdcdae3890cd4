/*
 * Puts the damage strip on its object below the page; without a strip or a page nothing changes.
 */
#include "world/PageFallGuard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/Damager.h"
#include "world/PageBounds.h"

namespace folio {

FOLIO_REGISTER(PageFallGuard) {
    type.Field("depth", &PageFallGuard::depth);
    type.Field("height", &PageFallGuard::height);
}

void PageFallGuard::Place() {
    Damager* strip = GetComponent<Damager>();
    const std::optional<Rect> page = PageWorldBounds();
    if (!strip || !page) return;
    // Wider than the page, so a fall beside it is caught too.
    const float width = page->width + 2 * depth + 20;
    // This is the strip's centre: with the page's bottom at 0, depth 2 and height 4 it lies at -4,
    // its top edge at -2.
    transform()->SetPosition({page->x + page->width * 0.5f, page->y - depth - height * 0.5f, 0});
    strip->offset = {0, 0};
    strip->size = {width, height};
}

}  // namespace folio
