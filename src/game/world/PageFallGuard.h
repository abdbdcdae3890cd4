#pragma once
// Catches a fall out of the bottom of the page: keeps the Damager on its object as a wide strip
// a little below the page's tiles, so whoever drops through a hole in the floor is hit there
// (the level's guard forces a respawn: Juno starts the page again, one hit point down).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Damager;

class PageFallGuard final : public Component {
    FOLIO_TYPE(PageFallGuard)
public:
    // How far below the page the strip lies, and how high it is (units).
    float depth = 3;
    float height = 2;

    void Start() override { Place(); }
    void FixedUpdate() override { Place(); }

private:
    void Place();
    // The object's Damager, kept from one step to the next and looked up again only once it is
    // gone or being destroyed.
    Damager* Strip();

    Ref<Damager> m_strip;
};

}  // namespace folio
