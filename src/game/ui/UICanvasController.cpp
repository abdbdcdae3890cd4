/*
 * Switches each assigned canvas on or off by uiMode, which is read once in Awake; changing the
 * mode later does not switch them.
 */
#include "ui/UICanvasController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace folio {

FOLIO_REGISTER(UICanvasController) {
    type.Field("pauseCanvas", &UICanvasController::pauseCanvas);
    type.Field("levelFailCanvas", &UICanvasController::levelFailCanvas);
}

void UICanvasController::Awake() {
    if (pauseCanvas) pauseCanvas->SetActive(uiMode == UIMode::Pause);
    if (levelFailCanvas) levelFailCanvas->SetActive(uiMode == UIMode::LevelFailed);
}

}  // namespace folio
