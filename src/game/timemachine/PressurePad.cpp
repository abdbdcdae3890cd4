/*
 * Keeps a list of the colliders on the pad and derives the gate and the sprite from it. Trigger
 * enter and exit edit the list, FixedUpdate drops entries that ended without an exit, and a change
 * in any of the three is followed by Show.
 */
#include "timemachine/PressurePad.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(PressurePad) {
    type.Field("pressedBy", &PressurePad::pressedBy);
    type.Field("gate", &PressurePad::gate);
    type.Field("sprite", &PressurePad::sprite);
    type.Field("upSprite", &PressurePad::upSprite);
    type.Field("downSprite", &PressurePad::downSprite);
    type.Property<bool>(
        "pressed", [](const PressurePad& p) { return p.IsPressed(); },
        [](PressurePad&, bool) { throw FieldError{"pressed is read-only"}; });
}

void PressurePad::Awake() {
    // An empty mask would match no layer, so it falls back to the figures' layer.
    if (pressedBy.value == 0) pressedBy = LayerMask::GetMask({"Player"});
}

void PressurePad::Start() { Show(); }

void PressurePad::FixedUpdate() {
    const size_t before = m_Pressing.size();
    std::erase_if(m_Pressing, [](const Ref<Collider2D>& c) {
        // The null test comes first because the other two go through the reference.
        return !c || c->IsDestroyRequested() || !c->gameObject()->activeInHierarchy();
    });
    if (m_Pressing.size() != before) Show();
}

void PressurePad::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !pressedBy.Contains(other->gameObject()->layer())) return;
    m_Pressing.push_back(other);
    Show();
}

void PressurePad::OnTriggerExit2D(Collider2D* other) {
    const auto it = std::find(m_Pressing.begin(), m_Pressing.end(), other);
    // The collider is on another layer, or FixedUpdate has already dropped it.
    if (it == m_Pressing.end()) return;
    m_Pressing.erase(it);
    Show();
}

void PressurePad::Show() {
    // The gate is active exactly when the pad is not pressed.
    if (GameObject* go = gate.get()) go->SetActive(!IsPressed());
    if (SpriteRenderer* s = sprite.get()) s->sprite = IsPressed() ? downSprite : upSprite;
}

}  // namespace folio
