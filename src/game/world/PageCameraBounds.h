#pragma once
// Keeps the page's camera over the page, and the page's puzzle in sight at any window shape.
//
// Each frame it hands the follow rig on its object:
//   - the bounds: the world rectangle of the page's tile layers (turned with the level when
//     gravity flips), so the view stops at the side walls and the floor instead of showing the
//     blank sheet beyond them; the page stays open above;
//   - the frame, the part of the page the player must always see whole: the page's camera views
//     (PageCameraView, drawn in Tiled as CameraView rectangles) together, or the whole page when
//     it has none. The rig widens its lens until the frame fits across and up the view at the
//     window's shape of the moment, 4:3 as well as 21:9, and follows Juno only as far as the
//     frame stays in view.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <optional>
#include <vector>

namespace folio {

class FollowCamera;

class PageCameraBounds final : public Component {
    FOLIO_TYPE(PageCameraBounds)
public:
    // Extra room around the tiles, in units (for the bounds and the whole-page frame alike).
    float margin = 0;

    void LateUpdate() override;

private:
    // The frame of the page as it stands: its camera views together, else its tiles (`page`)
    // with the margin; nothing on a scene without either.
    std::optional<Rect> FrameOf(const std::optional<Rect>& page) const;

    // The object's follow rig, kept from one frame to the next and looked up again only once it
    // is gone or being destroyed.
    FollowCamera* Rig();

    Ref<FollowCamera> m_rig;
};

// A part of a page that the camera must always show whole. The page's designer draws it as a
// rectangle of the class CameraView in Tiled; the map loader gives the rectangle's size to the
// template's BoxCollider2D, which the template keeps switched off, so that it only carries the
// area and takes no part in physics. Turned with its object (a level upside down turns it too).
class PageCameraView final : public Component {
    FOLIO_TYPE(PageCameraView)
public:
    PageCameraView();
    ~PageCameraView() override;
    PageCameraView(const PageCameraView&) = delete;
    PageCameraView& operator=(const PageCameraView&) = delete;

    // The world rectangle it covers; nothing without a box on its object.
    std::optional<Rect> Area() const;

    // Calls f(view) for every enabled view on an active object.
    template <class F>
    static void ForEachActive(F&& f);

private:
    static std::vector<PageCameraView*>& Live();
};

template <class F>
void PageCameraView::ForEachActive(F&& f) {
    for (const PageCameraView* view : Live())
        if (view->isActiveAndEnabled() && !view->IsDestroyRequested() && !view->gameObject()->IsDestroyRequested())
            f(*view);
}

}  // namespace folio
