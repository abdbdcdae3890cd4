// A template, built into an empty scene and stepped.

#include "FuzzAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    folio::Engine engine;
    // Text that yields no template ends the run here. Otherwise the three frames step whatever it
    // built, in an engine that goes away with the input.
    if (auto t = folio::Template::FromText("Fuzz", folio::fuzz::Text(data, size), "templates/Fuzz.json")) {
        folio::Instantiate(t);
        for (int i = 0; i < 3; ++i) engine.RunFrame(0.02f);
    }
    return 0;
}
