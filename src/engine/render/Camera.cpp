#include "engine/render/Camera.h"

#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"

#include <climits>
#include <cmath>

namespace folio {

FOLIO_REGISTER(Camera) {
    type.Field("orthographicSize", &Camera::orthographicSize);
    type.Field("backgroundColor", &Camera::backgroundColor);
    type.Field("backgroundTexture", &Camera::backgroundTexture);
    type.Field("backgroundTileSize", &Camera::backgroundTileSize);
}

Camera* Camera::main() {
    if (!Engine::Exists()) return nullptr;
    const RenderModule* module = Engine::Instance().GetModule<RenderModule>();
    if (!module) return nullptr;
    for (Camera* c : module->cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

ViewTransform Camera::view() const { return view(Screen::width(), Screen::height()); }

ViewTransform Camera::view(int pixelWidth, int pixelHeight) const {
    const Transform* t = transform();
    const Vector3 p = t->position();
    // Only the turn about the view axis matters to a 2D view.
    const Vector3 right = t->rotation() * Vector3::right();
    const float roll = std::atan2(right.y, right.x) * Mathf::Rad2Deg;
    return ViewTransform{
        {p.x, p.y}, roll, std::max(orthographicSize, 1e-4f), std::max(1, pixelWidth), std::max(1, pixelHeight)};
}

float Camera::aspect() const { return Screen::aspect(); }

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector2 w = view().ScreenToWorld({screen.x, screen.y});
    return {w.x, w.y, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector2 s = view().WorldToScreen({world.x, world.y});
    return {s.x, s.y, world.z};
}

void Camera::DrawBackground(RenderContext& context, const ViewTransform& view) const {
    if (backgroundTexture.empty() || backgroundTileSize <= 0) return;
    const Texture* texture = context.textures().GetTexture(backgroundTexture);
    if (!texture) return;
    // No wrapping texture addressing in SDL's renderer: one quad per repeat, aligned to the world
    // grid so that the paper stays put as the view moves.
    const Rect area = view.WorldBounds();
    const float s = backgroundTileSize;
    DrawList& list = context.list();
    list.Begin(INT_MIN, INT_MIN, texture);
    const Color32 tint = Color32::From(Color::white());
    // Half a texel in from each edge: filtering at a repeat's border never reaches past it.
    const float u0 = 0.5f / texture->width, u1 = 1 - u0, v0 = 0.5f / texture->height, v1 = 1 - v0;
    for (float y = std::floor(area.y / s) * s; y < area.y + area.height; y += s)
        for (float x = std::floor(area.x / s) * s; x < area.x + area.width; x += s)
            list.AddQuad({Vector2{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}},
                         {Vector2{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}}, tint);
}

void Camera::OnEnable() {
    RenderModule* m = RenderModule::Get();
    if (!m) return;
    m->Add(*this);
    // The paper starts decoding while the page loads (see Renderer2D::Prefetch).
    if (m->renderer() && !backgroundTexture.empty()) m->renderer()->Prefetch(backgroundTexture);
}

void Camera::OnDisable() {
    if (RenderModule* m = RenderModule::Get()) m->Remove(*this);
}

}  // namespace folio
