#pragma once
// The pause screen's switch for the ghost of the best run: pressing it (Toggle, bound to its
// button) flips the "GhostRun" preference and shows or hides the page's ghost at once, where it
// stands on its track. `label` reads "Ghost run: On" or "Ghost run: Off".

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Text;

class BestRunSwitch final : public Component {
    FOLIO_TYPE(BestRunSwitch)
public:
    Ref<Text> label;

    void Toggle();

    void Start() override;

private:
    void Show(bool on);
};

}  // namespace folio
