#pragma once
// A row of pips for a health component's hit points: one icon per starting hit point, made
// from a template a frame after the first, each an animated image whose "Active" flag says
// whether that hit point is left. Without a component of its own it shows the live player's.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class Animator;
class Damageable;

class HealthUI final : public Component {
    FOLIO_TYPE(HealthUI)
public:
    // Horizontal anchor step between icons, as a share of this element's width.
    static constexpr float k_HeartIconAnchorWidth = 0.041f;

    Ref<Damageable> representedDamageable;
    TemplateHandle healthIconTemplate;
    // Take the live player's health component when none is set (the level's overlay is built
    // beside pages, so it cannot name the player's object).
    bool followPlayer = false;

    // Each icon at 1-based place n is active while the component has at least n hit points.
    void ChangeHitPointUI(Damageable* damageable);

    const std::vector<Ref<Animator>>& icons() const { return m_HealthIconAnimators; }

    void Start() override;

private:
    Routine BuildIcons();

    std::vector<Ref<Animator>> m_HealthIconAnimators;
    bool m_iconsMade = false;
    int m_listener = 0;
};

}  // namespace folio
