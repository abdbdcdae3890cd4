// The page plan, as game_configs.json.

#include "FuzzAssets.h"
#include "levels/GameConfigs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

// Parse reads the bytes from memory, so no asset is written and no engine is needed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    folio::GameConfigs::Parse(folio::fuzz::Text(data, size));
    return 0;
}
