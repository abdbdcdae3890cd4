/*
 * Keeps a sprite's frame name in step with its Animator and turns the named frame into one
 * textured quad. PrepareFrame copies the animator's frame name into sprite; bounds and drawing
 * then resolve that name through the shared m_bound and both take their corners from WorldCorners,
 * so the box matches the quad that is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(SpriteRenderer) {
    type.Base<Renderer>();
    type.Field("sprite", &SpriteRenderer::sprite);
    type.Field("flipX", &SpriteRenderer::flipX);
    type.Field("flipY", &SpriteRenderer::flipY);
    type.Field("color", &SpriteRenderer::color);
}

// The Animator is fetched here alone, so one added later is not followed until the next enable.
void SpriteRenderer::OnEnable() {
    m_animator = GetComponent<Animator>();
    Renderer::OnEnable();
    // The image starts decoding now, beside the rest of the page's loading, not at the first draw.
    if (const RenderModule* module = RenderModule::Get(); module && module->renderer())
        if (const SpriteFrame* frame = SpriteLibrary::Find(sprite)) module->renderer()->Prefetch(frame->texture);
}

void SpriteRenderer::PrepareFrame() {
    if (const Animator* animator = m_animator.get()) {
        const std::string& frame = animator->currentSpriteFrame();
        // An empty name from the animator leaves the current sprite standing.
        if (!frame.empty() && frame != sprite) sprite = frame;
    }
}

std::array<Vector2, 4> SpriteRenderer::WorldCorners(const SpriteFrame& frame) const {
    const Vector2 size = frame.size();
    // A 128 by 160 pixel frame at 64 pixels per unit with pivot (0.5, 0.1) measures 2 by 2.5
    // units, so x runs from -1 to 1 and y from -0.25 to 2.25.
    const float x0 = -frame.pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -frame.pivot.y * size.y, y1 = y0 + size.y;
    // A flip mirrors each corner about the pivot and leaves its uv alone: the picture turns over.
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    const Transform* t = transform();
    auto at = [&](float x, float y) { return Vector2(t->TransformPoint({x * sx, y * sy, 0})); };
    return {at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)};
}

bool SpriteRenderer::GetWorldBounds(Rect& out) const {
    const SpriteFrame* frame = m_bound.Frame(sprite);
    if (!frame) return false;
    const auto c = WorldCorners(*frame);
    // Flips and rotation change which corner is lowest, so all four are compared.
    Vector2 lo = c[0], hi = c[0];
    for (const Vector2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (sprite.empty()) return;
    const Texture* texture = nullptr;
    Rect uv;
    if (!context.SpriteImage(*this, m_bound, sprite, texture, uv)) return;
    // Relies on SpriteImage returning true only when m_bound has a frame for this name.
    const SpriteFrame& frame = *m_bound.Frame(sprite);
    // v grows downwards in the image, so the bottom corners take the larger v.
    const float u0 = uv.x, u1 = uv.x + uv.width, vBottom = uv.y + uv.height, vTop = uv.y;
    DrawList& list = context.list();
    list.Begin(sortingLayerIndex(), sortingOrder, texture);
    list.AddQuad(WorldCorners(frame), {Vector2{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}},
                 Color32::From(color));
}

}  // namespace folio
