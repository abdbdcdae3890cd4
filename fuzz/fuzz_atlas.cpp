// A sprite atlas, art/fuzz.atlas.json, read beside the shipped ones, and its frames looked up.

#include "FuzzAssets.h"
#include "engine/render/SpriteLibrary.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    folio::fuzz::WriteAsset("art/fuzz.atlas.json", folio::fuzz::Text(data, size));
    folio::SpriteLibrary::Clear();
    for (const char* name : {"heart", "juno_idle_0", "fuzz"})
        if (const folio::SpriteFrame* frame = folio::SpriteLibrary::Find(name)) (void)frame->size();
    return 0;
}
