#pragma once
// A pad on the floor that holds a gate open while a figure stands on it: the pages of the time
// machine use it so that Juno's ghost, standing where she stood, keeps a way open for her. Its
// trigger collider counts the colliders of `pressedBy` (the figures' layer, "Player") that
// overlap it; while there is one, the `gate` object is switched off (open), and on again (shut)
// as the last one leaves or vanishes. The sprite shows `downSprite` while pressed, `upSprite`
// otherwise.

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace folio {

class Collider2D;
class SpriteRenderer;

class PressurePad final : public Component {
    FOLIO_TYPE(PressurePad)
public:
    LayerMask pressedBy;
    Ref<GameObject> gate;
    Ref<SpriteRenderer> sprite;
    std::string upSprite;
    std::string downSprite;

    bool IsPressed() const { return !m_Pressing.empty(); }

    void Awake() override;
    void Start() override;
    // A figure that vanishes or is switched off while on the pad lets go of it.
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    void Show();

    std::vector<Ref<Collider2D>> m_Pressing;
};

}  // namespace folio
