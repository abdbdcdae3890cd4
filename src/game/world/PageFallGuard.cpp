/*
 * Puts the object's Damager under the page at the start and again on each fixed step, so the strip
 * follows when the page's world rectangle changes. Without a Damager or tiles, nothing is moved.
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

Damager* PageFallGuard::Strip() {
    if (Damager* strip = m_strip.get(); strip && !strip->IsDestroyRequested()) return strip;
    m_strip = GetComponent<Damager>();
    return m_strip.get();
}

void PageFallGuard::Place() {
    Damager* strip = Strip();
    const std::optional<Rect> page = PageWorldBounds();
    if (!strip || !page) return;
    // Wider than the page, so a fall beside it is caught too.
    const float width = page->width + 2 * depth + 20;
    // With depth 3, height 2 and the page's bottom at 0, the centre lies at y = -4.
    transform()->SetPosition({page->x + page->width * 0.5f, page->y - depth - height * 0.5f, 0});
    strip->offset = {0, 0};
    strip->size = {width, height};
}

}  // namespace folio
