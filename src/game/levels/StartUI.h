#pragma once
// The start screen (the sketchbook's cover). When created it switches the engine log off for the
// rest of the run, unless a designer or a script asked to keep it (KeepLogOn), and marks every
// page before the continue point as played, so that progress saved before pages were marked one
// by one opens the level select as far as it got. Without hearts the play and level-select
// buttons hide and waitingGroup counts down to the next heart, once a second, in "mm:ss".
//
// The back key (Escape; a phone's back key arrives as Escape) quits when it goes down twice
// within k_BackWindow seconds of game time while mainGroup is active; one press does nothing.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace folio {

class Text;

class StartUI final : public Component {
    FOLIO_TYPE(StartUI)
public:
    static constexpr float k_BackWindow = 1.5f;  // seconds between two back presses that quit
    static constexpr const char* k_ContinueKey = "CurrentLevel";

    Ref<GameObject> waitingGroup;
    Ref<Text> timerText;
    int defaultHealth = 5;
    Ref<GameObject> playButton, selectButton;
    Ref<GameObject> mainGroup;
    // The play button's label: "Continue" once there is a page to continue with, else "Play".
    Ref<Text> playLabel;
    int backCount = 0;
    float nextTime = 0;  // game time, seconds, when the back count lapses

    // Keeps the log on past the start screen (the --log option, scripted runs).
    static void KeepLogOn(bool keep);
    static bool LogKeptOn();

    void Quit();
    void OnTimerTick();
    // Every page before the stored continue point, in play order, gets P + "_IsPlayed" := 1
    // (not flushed). No continue point, or one that names no page: nothing is written.
    void MarkLevelsAsPlayedIfNeed();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ShowPlayButtons(bool show);
};

}  // namespace folio
