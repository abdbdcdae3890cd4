#pragma once
// The pause menu's buttons. Resume is here now; restarting the page and going on to the next
// one arrive with the scene transitions.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class OptionUI final : public Component {
    FOLIO_TYPE(OptionUI)
public:
    // Resumes the paused player; does nothing while time runs.
    void ExitPause();
    // Lets time run again without the rest of the resume.
    void ThawScene();
};

}  // namespace folio
