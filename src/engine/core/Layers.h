#pragma once
// Named object layers (0..31) and masks of them. The physics collision matrix is keyed by these.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace folio {

class Layers {
public:
    static constexpr int k_Count = 32;
    // The layer's index, or -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for an unnamed index.
    static const std::string& LayerToName(int layer);
    // Names a layer (from the physics data at start-up). Replaces an earlier name of that index.
    static void Define(int layer, std::string_view name);
};

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    static constexpr LayerMask Everything() { return LayerMask{0xFFFFFFFFu}; }
    // Unknown names are ignored.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace folio
