/*
 * Hands its sentences and completion event to the scene's dialog box, directly or after a delay,
 * and remembers in played that it has done so.
 */
#include "tutorial/Monologue.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "tutorial/DialogCanvasController.h"

namespace folio {

FOLIO_REGISTER(Monologue) {
    type.Field("sentences", &Monologue::sentences);
    type.Field("startDelay", &Monologue::startDelay);
    type.Field("autoStart", &Monologue::autoStart);
    type.Field("onlyOnce", &Monologue::onlyOnce);
    type.Field("OnCompleteCallback", &Monologue::OnCompleteCallback);
    type.Field("played", &Monologue::played);
    type.Operation("PlayWithDelay", &Monologue::PlayWithDelay);
    type.Operation("PlayMonologue", &Monologue::PlayMonologue);
}

void Monologue::Start() {
    if (autoStart) PlayWithDelay(startDelay);
}

// The delayed call goes by name, so renaming PlayMonologue means changing this string too.
void Monologue::PlayWithDelay(float delay) { Invoke("PlayMonologue", delay); }

void Monologue::PlayMonologue() {
    // Checked when the delay has passed, not when the call is scheduled: of two pending starts,
    // the first plays and the second returns here.
    if (onlyOnce && played) return;
    DialogCanvasController* dialog = DialogCanvasController::Instance();
    if (!dialog) {
        Debug::LogWarning("Monologue on '" + name() + "': the scene has no dialog box; nothing is shown");
        return;
    }
    dialog->PlayMonologue(sentences, OnCompleteCallback);
    // Set only once a dialog box was found, so a failed attempt does not use up the single play.
    played = true;
}

}  // namespace folio
