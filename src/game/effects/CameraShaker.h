#pragma once
// Jitters the camera it sits on for a while: a hit, a heavy landing. Before the camera renders,
// its local position moves by a random point within `intensity` units; after it has rendered,
// the move is taken back, so whatever places the camera (the follow rig) never sees the jitter
// and the resting position is the same between frames as without a shake.
//
// Shaking is a player preference: CameraShaker::k_PreferenceKey is 1 (the default) or 0 for
// off. Shake reads it at each call, so a change takes effect at the next shake.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class CameraShaker : public Component {
    FOLIO_TYPE(CameraShaker)
public:
    static constexpr const char* k_PreferenceKey = "CameraShake";

    // On the last enabled shaker: jitter by up to `amount` units for `time` seconds of game
    // time from now, replacing a shake that runs. Nothing when the player turned shaking off.
    static void Shake(float amount, float time);
    // The player's choice, stored in the preferences (not saved to disk until they are).
    static bool Enabled();
    static void SetEnabled(bool enabled);
    // SetEnabled as a bindable operation ("SetShaking"), for a menu toggle to call.
    void SetShaking(bool enabled) { SetEnabled(enabled); }

    // Seconds of shaking left, and this frame's offset (zero outside a shake).
    float sinceShakeTime() const { return m_SinceShakeTime; }
    Vector3 lastVector() const { return m_LastVector; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPreRender() override;
    void OnPostRender() override;

private:
    static inline Ref<CameraShaker> s_Instance;
    Vector3 m_LastVector;
    Vector3 m_RestPosition;
    float m_SinceShakeTime = 0;
    float m_ShakeIntensity = 0.2f;
    bool m_Applied = false;
};

}  // namespace folio
