#pragma once
// The quit button: ends the application (through the main loop, which saves the preferences on
// its way out).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class QuitButtonController final : public Component {
    FOLIO_TYPE(QuitButtonController)
public:
    void Quit();
};

}  // namespace folio
