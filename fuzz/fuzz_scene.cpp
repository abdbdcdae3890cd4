// A scene document (the interface screens are these), loaded and stepped.

#include "FuzzAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    folio::fuzz::WriteAsset("scenes/Fuzz.json", folio::fuzz::Text(data, size));
    folio::Engine engine;
    if (engine.scenes().LoadScene("Fuzz"))
        for (int i = 0; i < 3; ++i) engine.RunFrame(0.02f);
    return 0;
}
