/*
 * Gives a button one bindable operation, which asks the application to end with exit code 0.
 */
#include "levels/QuitButtonController.h"

#include "engine/core/Application.h"
#include "engine/core/Reflection.h"

namespace folio {

FOLIO_REGISTER(QuitButtonController) { type.Operation("Quit", &QuitButtonController::Quit); }

void QuitButtonController::Quit() { Application::Quit(0); }

}  // namespace folio
