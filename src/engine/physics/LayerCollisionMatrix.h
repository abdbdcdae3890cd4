#pragma once
// Which layers collide with which (contacts, triggers and the kinematic sweep; queries use their
// own layer masks). Symmetric; by default every layer collides with every layer.
//
// Data (resource "physics", i.e. assets/physics.json), read when the physics world is made:
//
//     { "layers": { "8": "Player", "12": "Bullet" },
//       "ignore": [ ["Player", "Bullet"], ["Bullet", "Bullet"] ] }
//
// "layers" names layers (Layers::Define) before "ignore" is read; "ignore" lists pairs of layer
// names or numbers that do not collide. Unknown names and bad entries are skipped with a
// warning naming the resource.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace folio {

class LayerCollisionMatrix {
public:
    bool Collides(int layerA, int layerB) const;
    void SetCollides(int layerA, int layerB, bool collides);
    // The layers that `layer` collides with, as a mask.
    uint32_t CollisionMask(int layer) const;
    void SetCollisionMask(int layer, uint32_t mask);
    // Everything collides again.
    void Reset();

    // Applies a document of the form above on top of the current state. `source` names it in
    // warnings. False (with a warning) when the text is not a JSON object.
    bool Apply(std::string_view jsonText, const std::string& source);
    // Reset, then the resource `name` if it exists (silently nothing when it does not).
    void LoadResource(std::string_view name);

private:
    std::array<uint32_t, 32> m_rows = MakeAll();
    static std::array<uint32_t, 32> MakeAll() {
        std::array<uint32_t, 32> a{};
        a.fill(0xFFFFFFFFu);
        return a;
    }
};

}  // namespace folio
