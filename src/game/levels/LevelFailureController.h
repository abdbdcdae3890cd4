#pragma once
// The failed-page screen's retry: at once while hearts are left; with none, the retry waits for
// the next heart and the description counts down to it, once a second.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Button;
class Text;

class LevelFailureController final : public Component {
    FOLIO_TYPE(LevelFailureController)
public:
    Ref<Button> restartButton;
    Ref<Text> descriptionText;

    void OnTimerTick();

    void Start() override;
};

}  // namespace folio
