#pragma once
// Keeps the page's camera over the page: each frame it hands the follow rig on its object the
// world rectangle of the page's tile layers (turned with the level when gravity flips), so the
// view stops at the side walls and the floor instead of showing the blank sheet beyond them.
// The page stays open above.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class FollowCamera;

class PageCameraBounds final : public Component {
    FOLIO_TYPE(PageCameraBounds)
public:
    // Extra room around the tiles, in units.
    float margin = 0;

    void LateUpdate() override;

private:
    // The object's follow rig, kept from one frame to the next and looked up again only once it
    // is gone or being destroyed.
    FollowCamera* Rig();

    Ref<FollowCamera> m_rig;
};

}  // namespace folio
