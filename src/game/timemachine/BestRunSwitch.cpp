/*
 * Keeps the stored ghost preference, the running page's ghost and the label in agreement. Start
 * only reads the preference into the label, while Toggle inverts and stores it, then passes the
 * new value to the recorder, if there is one, and to the label.
 */
#include "timemachine/BestRunSwitch.h"

#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "timemachine/BestRun.h"

namespace folio {

FOLIO_REGISTER(BestRunSwitch) {
    type.Field("label", &BestRunSwitch::label);
    type.Operation("Toggle", &BestRunSwitch::Toggle);
}

void BestRunSwitch::Start() { Show(PlayerPrefs::GetInt(BestRun::k_GhostRunKey, 0) != 0); }

void BestRunSwitch::Toggle() {
    // The new state: a stored 0, or no entry at all, turns the ghost on.
    const bool on = PlayerPrefs::GetInt(BestRun::k_GhostRunKey, 0) == 0;
    PlayerPrefs::SetInt(BestRun::k_GhostRunKey, on ? 1 : 0);
    if (BestRun* run = BestRun::Instance()) run->ShowGhost(on);
    Show(on);
}

void BestRunSwitch::Show(bool on) {
    if (Text* text = label.get()) text->text = on ? "Ghost run: On" : "Ghost run: Off";
}

}  // namespace folio
