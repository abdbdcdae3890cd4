#pragma once
// A portal the page opens by itself, where this object stands, on the surface whose outward
// normal points `normalDegrees` from +x (90: a floor, 0: a wall facing right). A teaching page
// uses it to show one end of a pair before the player has the trigger for it. It does not count
// as one of the player's portals. Placed once, in the first frame; a surface that cannot take
// it is logged as a warning naming the object.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class PresetPortal : public Component {
    FOLIO_TYPE(PresetPortal)
public:
    bool isMainPortal = false;
    float normalDegrees = 90;

    void Update() override;

private:
    bool m_Placed = false;
};

}  // namespace folio
