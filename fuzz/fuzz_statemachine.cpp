// An animation state machine.

#include "FuzzAssets.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Engine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    folio::Engine engine;
    // The text is passed in directly; nothing is written to animators/Fuzz.json. The engine lives
    // for this one input.
    folio::AnimatorController::FromText("Fuzz", folio::fuzz::Text(data, size), "animators/Fuzz.json");
    return 0;
}
