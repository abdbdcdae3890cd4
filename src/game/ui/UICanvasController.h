#pragma once
// Sits in the overlay scenes that share one layout (the pause screen, the failed-page screen):
// the code that opens the scene sets uiMode first, and the controller shows the one canvas that
// mode asks for when it is created.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ScreenFade.h"

namespace folio {

class UICanvasController final : public Component {
    FOLIO_TYPE(UICanvasController)
public:
    using UIMode = OverlayScreen::Mode;
    // Process-wide; keeps its last value (set through OverlayScreen by the game below).
    static inline UIMode& uiMode = OverlayScreen::mode;

    Ref<GameObject> pauseCanvas;
    Ref<GameObject> levelFailCanvas;

    void Awake() override;
};

}  // namespace folio
