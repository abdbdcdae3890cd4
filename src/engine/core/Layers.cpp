/*
 * Keeps one table of 32 layer names, shared by lookup, renaming and mask building. A mask stores
 * bit positions rather than names, so a later Define changes which names resolve but not masks
 * already built.
 */
#include "engine/core/Layers.h"

#include <array>

namespace folio {

namespace {
std::array<std::string, Layers::k_Count>& Names() {
    // The layers every scene relies on; physics data may name more.
    static std::array<std::string, Layers::k_Count> names = [] {
        // Indices not assigned below stay empty, which marks them as unnamed.
        std::array<std::string, Layers::k_Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Player";
        n[9] = "Platform";
        n[10] = "Portal";
        n[11] = "NoPortal";
        n[12] = "Bullet";
        n[13] = "Enemy";
        n[14] = "Pushable";
        n[15] = "Trigger";
        n[16] = "Climber";  // the hands a figure reaches for ledges with
        return n;
    }();
    return names;
}
}  // namespace

// Unnamed slots are skipped so that an empty name yields -1; a name held twice resolves to the
// lowest index.
int Layers::NameToLayer(std::string_view name) {
    const auto& n = Names();
    for (int i = 0; i < k_Count; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string k_Empty;
    return layer >= 0 && layer < k_Count ? Names()[layer] : k_Empty;
}

void Layers::Define(int layer, std::string_view name) {
    if (layer >= 0 && layer < k_Count) Names()[layer] = std::string(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (auto n : names) {
        const int l = Layers::NameToLayer(n);
        // A negative shift is undefined, hence the test. Player and Bullet give 256 | 4096 = 4352.
        if (l >= 0) m.value |= 1u << l;
    }
    return m;
}

}  // namespace folio
