#pragma once
// The page's countdown: shows the time left as "mm : ss", pulses the text in the last 15
// seconds and fails the page a second after it shows 00 : 00. It runs on game time, so it
// stands still while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Text;

class LevelTimer final : public Component {
    FOLIO_TYPE(LevelTimer)
public:
    static LevelTimer* Instance() { return s_Instance.get(); }

    Ref<Text> ugui;
    float timeoutInSeconds = 180;
    float timer = 0;
    int prevSeconds = 0;
    int animationFrameCount = 0;
    float fontSizeOffset = 0;
    bool runtimer = false;

    // Stops the countdown.
    void FreezeTimer() { runtimer = false; }
    // Stops it and hides the text.
    void DisableTimer();
    int GetTimeout() const { return static_cast<int>(timeoutInSeconds); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Ref<LevelTimer> s_Instance;
};

}  // namespace folio
