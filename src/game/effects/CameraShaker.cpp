/*
 * Offsets the camera at random just before it renders and puts it back just after, for as long as
 * a countdown has time left. Shake only sets the strength and the countdown on the current
 * instance; the two render callbacks do the rest, with m_Applied telling whether an offset is in
 * place.
 */
#include "effects/CameraShaker.h"

#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace folio {

FOLIO_REGISTER(CameraShaker) {
    type.Property<float>(
        "sinceShakeTime", [](const CameraShaker& s) { return s.m_SinceShakeTime; },
        [](CameraShaker&, float) { throw FieldError{"sinceShakeTime is read-only"}; });
    type.Operation("SetShaking", &CameraShaker::SetShaking);
}

bool CameraShaker::Enabled() { return PlayerPrefs::GetInt(k_PreferenceKey, 1) != 0; }

void CameraShaker::SetEnabled(bool enabled) { PlayerPrefs::SetInt(k_PreferenceKey, enabled ? 1 : 0); }

void CameraShaker::Shake(float amount, float time) {
    CameraShaker* shaker = s_Instance.get();
    if (!shaker || !Enabled()) return;
    shaker->m_ShakeIntensity = amount;
    shaker->m_SinceShakeTime = time;
}

void CameraShaker::OnEnable() { s_Instance = this; }

void CameraShaker::OnDisable() {
    // Disabled between the two callbacks, the camera would otherwise keep its offset.
    if (m_Applied) OnPostRender();
    // A shaker enabled later may have taken the slot; it must keep it.
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void CameraShaker::OnPreRender() {
    if (m_SinceShakeTime <= 0) return;
    const Vector2 jitter = Random::insideUnitCircle() * m_ShakeIntensity;
    m_LastVector = Vector3{jitter.x, jitter.y, 0};
    m_RestPosition = transform()->localPosition();
    transform()->SetLocalPosition(m_RestPosition + m_LastVector);
    m_Applied = true;
}

void CameraShaker::OnPostRender() {
    if (!m_Applied) return;
    // Put back as it was: adding and taking away the jitter in floats would creep.
    transform()->SetLocalPosition(m_RestPosition);
    m_Applied = false;
    m_LastVector = Vector3{};
    // Counted down per render: 0.3 s at 0.02 s a frame lasts about 15 renders.
    m_SinceShakeTime -= Time::deltaTime();
}

}  // namespace folio
