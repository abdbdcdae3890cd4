#pragma once
// What a query about a layer's state returns, and the name hash that identifies states and
// parameters without string comparisons in the hot path.

#include <cstdint>
#include <string_view>

namespace folio {

// 32-bit FNV-1a of the name, as an int. Stable across runs and builds, so ids may be computed
// once (even at compile time) and stored.
constexpr int AnimatorNameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// A snapshot of one state of one layer. The name views point into the animator's controller
// asset and stay valid while that controller is loaded (cached controllers live for the run).
// An empty snapshot (no state: e.g. the next state outside a transition) has empty names and
// zero hashes.
struct AnimatorStateInfo {
    std::string_view name;      // the state's own name, "Climb"
    std::string_view fullPath;  // "Layer.State", "NoWeapon.Climb"
    int shortNameHash = 0;      // AnimatorNameHash(name)
    int fullPathHash = 0;       // AnimatorNameHash(fullPath)
    // Clip time / clip length, not wrapped: 2.25 is a quarter into the third loop; a state that
    // does not loop keeps counting past 1 while it holds its last pose, and below 0 when played
    // backwards past its start.
    float normalizedTime = 0;
    float length = 0;           // seconds of the clip at speed 1
    float speed = 1;            // the state's own speed factor
    float speedMultiplier = 1;  // the value of its speed-multiplier parameter (1 without one)
    bool loop = false;

    bool valid() const { return !fullPath.empty(); }
    // True for the state's own name or its full path.
    bool IsName(std::string_view n) const { return !n.empty() && (n == name || n == fullPath); }
};

}  // namespace folio
