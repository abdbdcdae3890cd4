#pragma once
// A list of sentences for the scene's dialog box, started by itself after a delay (autoStart) or
// by a scene binding (a trigger, a button, a tutorial event); with onlyOnce, only its first
// start plays.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace folio {

class Monologue : public Component {
    FOLIO_TYPE(Monologue)
public:
    std::vector<std::string> sentences;
    float startDelay = 0;  // seconds before the automatic start
    bool autoStart = false;
    bool onlyOnce = true;
    // Raised when the last sentence has been held.
    Event<> OnCompleteCallback;
    bool played = false;

    // Plays `delay` seconds from now (game time).
    void PlayWithDelay(float delay);
    void PlayMonologue();

    void Start() override;
};

}  // namespace folio
