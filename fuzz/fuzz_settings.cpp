// The physics layers and collision matrix, the platform settings and the sorting layers.

#include "FuzzAssets.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/render/SortingLayers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

// The same bytes go to all three readers: the matrix takes them from memory, the other two from
// files written just before.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = folio::fuzz::Text(data, size);
    folio::LayerCollisionMatrix matrix;
    matrix.Apply(text, "physics.json");
    folio::fuzz::WriteAsset("settings/platform.json", text);
    folio::PlatformSettings::Load();
    folio::fuzz::WriteAsset("settings/render.json", text);
    // Reset stands between the write and the lookup, so that layers from an earlier input do not
    // answer for this one.
    folio::SortingLayers::Reset();
    (void)folio::SortingLayers::IndexOf("Characters");
    return 0;
}
