/*
 * Types sentences into a Text from a coroutine. PlayMonologue stops the running coroutine and
 * starts Play, which sets each sentence whole and then reveals it by raising maxVisibleCharacters,
 * with a wait after each step. m_Playing holds the current coroutine, so stopping it also drops
 * its completion event. Awake has to run first, as it finds the text and sets its size.
 */
#include "tutorial/DialogCanvasController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <sstream>
#include <utility>

namespace folio {

Ref<DialogCanvasController> DialogCanvasController::s_Instance;

FOLIO_REGISTER(DialogCanvasController) {
    type.Field("sentenceWait", &DialogCanvasController::sentenceWait);
    type.Field("letterWait", &DialogCanvasController::letterWait);
    type.Field("ugui", &DialogCanvasController::ugui);
    type.Field("fontSize", &DialogCanvasController::fontSize);
    type.Field("fontSizeBaseResolution", &DialogCanvasController::fontSizeBaseResolution);
    type.Field("letterAudio", &DialogCanvasController::letterAudio);
    type.Operation("StopMonologue", &DialogCanvasController::StopMonologue);
}

void DialogCanvasController::Awake() {
    s_Instance = this;
    ugui = GetComponentInChildren<Text>(true);
    // On a screen 2160 high the defaults give 61 / 1080 * 2160 = 122 pixels, and a canvas scale of
    // 2 turns that into a font size of 61. A base resolution of 0 or less takes fontSize as screen
    // pixels directly.
    const float pixels = fontSizeBaseResolution > 0 ? fontSize / fontSizeBaseResolution * Screen::height() : fontSize;
    if (Text* text = ugui.get()) {
        // The canvas scales its reference pixels to the screen; the size asked for is in screen
        // pixels.
        const float scale = Canvas::ScaleOf(*text->gameObject());
        text->fontSize = scale > 0 ? pixels / scale : pixels;
    }
    std::ostringstream size;
    size << pixels;
    Debug::Log("Dialog canvas is using font size of " + size.str());
}

void DialogCanvasController::OnDestroy() {
    if (s_Instance.get() == this) s_Instance = nullptr;
}

bool DialogCanvasController::Playing() const { return m_Playing.IsRunning(); }

void DialogCanvasController::PlayMonologue(std::vector<std::string> monologue, Event<> onComplete) {
    StopMonologue();
    m_Playing = StartCoroutine(Play(std::move(monologue), std::move(onComplete)));
}

void DialogCanvasController::StopMonologue() {
    if (m_Playing) StopCoroutine(m_Playing);
    m_Playing = {};
}

void DialogCanvasController::TypeLetter() {
    AudioSource* audio = letterAudio.get();
    // While the clip still sounds, further letters pass silently instead of restarting it.
    if (audio && audio->clip && !audio->isPlaying()) audio->Play();
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait.
Routine DialogCanvasController::Play(std::vector<std::string> sentences, Event<> onComplete) {
    if (Text* text = ugui.get()) text->SetEnabled(true);
    for (const std::string& sentence : sentences) {
        Text* text = ugui.get();
        if (text) text->text = sentence;
        // Counted over the whole string, markup included, as the reveal steps go.
        const int n = static_cast<int>(sentence.size());
        for (int counter = 0;; ++counter) {
            // For a sentence of 2 characters visible runs 0, 1, 2 with two letter waits. An empty
            // sentence leaves the loop at once and takes only the sentence wait.
            const int visible = counter % (n + 1);
            // Fetched again at each step, as the text may have been destroyed during the wait.
            if ((text = ugui.get())) text->maxVisibleCharacters = visible;
            if (visible >= n) break;
            if (visible > 0) TypeLetter();
            co_await WaitForSeconds(letterWait);
        }
        co_await WaitForSeconds(sentenceWait);
    }
    onComplete.Invoke();
}

}  // namespace folio
