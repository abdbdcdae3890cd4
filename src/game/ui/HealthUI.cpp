/*
 * Builds the row in a coroutine and then keeps it in step with the health component through that
 * component's events. Start settles which component to show, BuildIcons makes the icons and only
 * then subscribes, and each event repaints the whole row through ChangeHitPointUI. The number of
 * icons is fixed by the starting health read at building time.
 */
#include "ui/HealthUI.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Damageable.h"
#include "player/PlayerCharacter.h"

namespace folio {

namespace {
// Hashed at compile time; the icon template's animator needs a parameter and a state with exactly
// these names.
constexpr int k_HashActivePara = AnimatorNameHash("Active");
constexpr int k_HashInactiveState = AnimatorNameHash("Inactive");
}  // namespace

FOLIO_REGISTER(HealthUI) {
    type.Field("representedDamageable", &HealthUI::representedDamageable);
    type.Field("healthIconTemplate", &HealthUI::healthIconTemplate);
    type.Field("followPlayer", &HealthUI::followPlayer);
}

void HealthUI::Start() {
    if (!representedDamageable && followPlayer)
        if (PlayerCharacter* player = PlayerCharacter::PlayerInstance())
            representedDamageable = player->GetComponent<Damageable>();
    StartCoroutine(BuildIcons());
}

Routine HealthUI::BuildIcons() {
    if (!representedDamageable) co_return;
    co_await NextFrame{};
    // Read and tested again after the wait, since the reference may have changed during that
    // frame.
    Damageable* health = representedDamageable.get();
    if (!health || !healthIconTemplate) co_return;
    // A negative starting health gives an empty row. A slot stays null when its icon has no
    // Animator or the loop stops early, and ChangeHitPointUI skips it.
    m_HealthIconAnimators.assign(static_cast<size_t>(std::max(0, health->startingHealth)), Ref<Animator>());
    for (int i = 0; i < health->startingHealth; ++i) {
        GameObject* icon = Instantiate(healthIconTemplate, {}, Quaternion::identity(), transform());
        if (!icon) break;
        if (auto* rect = icon->GetComponent<RectTransform>()) {
            rect->anchoredPosition = Vector2::zero();
            rect->sizeDelta = Vector2::zero();
            // Both anchors move by the same step, so the icon keeps its width: the third icon (i =
            // 2) stands 0.082 of the parent's width right of the template's place.
            const Vector2 step{k_HeartIconAnchorWidth * static_cast<float>(i), 0};
            rect->anchorMin = rect->anchorMin + step;
            rect->anchorMax = rect->anchorMax + step;
        }
        Animator* animator = icon->GetComponent<Animator>();
        m_HealthIconAnimators[static_cast<size_t>(i)] = animator;
        // Hit points already lost start out in the inactive state: with 5 starting and 3 left,
        // that is i = 3 and i = 4.
        if (animator && i + 1 > health->CurrentHealth()) {
            animator->Play(k_HashInactiveState);
            animator->SetBool(k_HashActivePara, false);
        }
    }
    m_iconsMade = true;
    // The health component's changes: every assignment and every hit.
    m_listener = health->OnHealthSet.AddListener([self = Ref<HealthUI>(this)](Damageable* d) {
        if (HealthUI* ui = self.get()) ui->ChangeHitPointUI(d);
    });
    health->OnTakeDamage.AddListener([self = Ref<HealthUI>(this)](Damager*, Damageable* d) {
        if (HealthUI* ui = self.get()) ui->ChangeHitPointUI(d);
    });
}

void HealthUI::ChangeHitPointUI(Damageable* damageable) {
    if (!m_iconsMade || !damageable) return;
    // Every icon is set anew, so healing and hits of several points need no separate handling: at
    // 2 of 5, places 1 and 2 are active and 3 to 5 are not.
    for (size_t n = 1; n <= m_HealthIconAnimators.size(); ++n)
        if (Animator* animator = m_HealthIconAnimators[n - 1].get())
            animator->SetBool(k_HashActivePara, damageable->CurrentHealth() >= static_cast<int>(n));
}

}  // namespace folio
