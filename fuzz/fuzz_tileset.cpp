// The tileset every page uses, under the first page.

#include "FuzzAssets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input replaces the tileset in the private copy of the assets, so it has to be in place
    // before the page is loaded.
    folio::fuzz::WriteAsset("tiled/sketch_tiles.tsj", folio::fuzz::Text(data, size));
    folio::Engine engine;
    if (engine.scenes().LoadScene("Page1_1"))
        for (int i = 0; i < 2; ++i) engine.RunFrame(0.02f);
    return 0;
}
