/*
 * Runs one timer for the mark: Show sets m_ShownFor to 0, Update adds frame time and turns it into
 * an alpha, and a negative value means hidden.
 */
#include "timemachine/RewindMark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace folio {

FOLIO_REGISTER(RewindMark) {
    type.Field("mark", &RewindMark::mark);
    type.Field("holdTime", &RewindMark::holdTime);
    type.Field("fadeTime", &RewindMark::fadeTime);
    type.Property<bool>(
        "showing", [](const RewindMark& m) { return m.ShownFor() >= 0; },
        [](RewindMark&, bool) { throw FieldError{"showing is read-only"}; });
    type.Operation("Show", &RewindMark::Show);
}

void RewindMark::Start() {
    // If Show was called before this Start, the timer is no longer negative and the mark must stay
    // visible.
    if (m_ShownFor < 0)
        if (GameObject* go = mark.get()) go->SetActive(false);
}

void RewindMark::Show() {
    m_ShownFor = 0;
    if (GameObject* go = mark.get()) go->SetActive(true);
    SetAlpha(1);
}

void RewindMark::Update() {
    if (m_ShownFor < 0) return;
    m_ShownFor += Time::deltaTime();
    const float fading = m_ShownFor - holdTime;
    if (fading < 0) return;
    // Testing fadeTime for 0 or less first also keeps the division below from dividing by zero.
    if (fadeTime <= 0 || fading >= fadeTime) {
        m_ShownFor = -1;
        if (GameObject* go = mark.get()) go->SetActive(false);
        return;
    }
    // With the default times, 1.15 seconds after Show fading is 0.25 and the alpha 0.5.
    SetAlpha(1 - fading / fadeTime);
}

void RewindMark::SetAlpha(float alpha) {
    GameObject* go = mark.get();
    if (auto* group = go ? go->GetComponent<CanvasGroup>() : nullptr) group->alpha = Mathf::Clamp01(alpha);
}

}  // namespace folio
