#pragma once
// Sits in the overlay scenes that share one layout (the pause screen, the failed-page screen):
// the code that opens the scene sets uiMode first, and the controller shows the one canvas that
// mode asks for when it is created.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class UICanvasController final : public Component {
    FOLIO_TYPE(UICanvasController)
public:
    enum class UIMode { Pause = 0, LevelFailed = 1 };
    // Process-wide; keeps its last value.
    static inline UIMode uiMode = UIMode::Pause;

    Ref<GameObject> pauseCanvas;
    Ref<GameObject> levelFailCanvas;

    void Awake() override;
};

}  // namespace folio
