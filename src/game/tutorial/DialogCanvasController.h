#pragma once
// The page's dialog box: plays a monologue, a list of sentences typed out one character at a
// time and each held for a moment, then raises the monologue's completion event. One per scene;
// a monologue started while another plays replaces it at once, and the replaced one never
// completes. The text stays on screen when a monologue ends: hiding the box is the scene's
// business (a completion binding).
//
// The text is set at fontSize / fontSizeBaseResolution of the screen's height, so it takes the
// same share of the screen on every device. With letterAudio set, each revealed character
// plays its clip (a soft pencil stroke), at most one at a time.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace folio {

class AudioSource;
class Text;

class DialogCanvasController : public Component {
    FOLIO_TYPE(DialogCanvasController)
public:
    static DialogCanvasController* Instance() { return s_Instance.get(); }

    float sentenceWait = 1;    // seconds a sentence is held once fully shown
    float letterWait = 0.04f;  // seconds between two revealed characters
    Ref<Text> ugui;            // the dialog text: the first text under the controller
    float fontSize = 61;       // at the reference screen height
    float fontSizeBaseResolution = 1080;
    Ref<AudioSource> letterAudio;

    void PlayMonologue(std::vector<std::string> monologue, Event<> onComplete);
    // Stops the monologue where it is; the text stays as it is.
    void StopMonologue();
    bool Playing() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Routine Play(std::vector<std::string> sentences, Event<> onComplete);
    void TypeLetter();

    Coroutine m_Playing;
    static Ref<DialogCanvasController> s_Instance;
};

}  // namespace folio
