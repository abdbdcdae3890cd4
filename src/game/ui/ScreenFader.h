#pragma once
// The one full-screen fader of the run: a canvas with three overlays, each under its own canvas
// group: plain black, the loading card (page and chapter name) and the game-over card. A fade
// takes fadeDuration seconds however far the overlay has to go, and swallows pointer input while
// it runs. The fader survives scene loads; the first time it is needed without one in the
// scenes, it is built from the template "ScreenFader". It carries out the fades that the game
// below the interface asks for through foundation/ScreenFade.h.
//
//     co_await StartCoroutine(ScreenFader::FadeSceneOut(ScreenFader::FadeType::Loading));
//     ... load the next page ...
//     co_await StartCoroutine(ScreenFader::FadeSceneIn());

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/ScreenFade.h"

#include <string>
#include <string_view>

namespace folio {

class CanvasGroup;
class Text;

class ScreenFader final : public Component {
    FOLIO_TYPE(ScreenFader)
public:
    using FadeType = ScreenFade::Type;

    static constexpr const char* k_TemplateName = "ScreenFader";

    Ref<CanvasGroup> faderCanvasGroup;
    Ref<CanvasGroup> loadingCanvasGroup;
    Ref<CanvasGroup> gameOverCanvasGroup;
    float fadeDuration = 1;  // seconds, for every fade
    Ref<Text> pageText;
    Ref<Text> chapterText;

    // The stored fader; else the first one in the loaded scenes; else a new one from the
    // template. Null only when the template cannot be built.
    static ScreenFader* Instance();
    static bool IsFading();
    // The black overlay's opacity, at once.
    static void SetAlpha(float alpha);
    static void SetLoadingText(std::string_view text);
    static void SetTitleText(std::string_view text);
    // Shows the overlay of `type` and fades it to opaque; finishes with the fade.
    static Routine FadeSceneOut(FadeType type);
    // Fades the overlay that is showing (black, else game over, else loading) to clear, then
    // hides it.
    static Routine FadeSceneIn();

    // Moves `group` to `finalAlpha` over fadeDuration, one step per frame, starting in the frame
    // it is started; blocks pointer input until it arrives.
    Routine Fade(float finalAlpha, Ref<CanvasGroup> group);

    bool isFadingNow() const { return m_IsFading; }

    // The same for event bindings and scripted runs: a fade out to the overlay numbered as in
    // FadeType, a fade in, and the two texts of the loading card.
    void FadeOut(int fadeType);
    void FadeIn();
    void ShowPageName(const std::string& text) { SetLoadingText(text); }
    void ShowChapterName(const std::string& text) { SetTitleText(text); }

    void Awake() override;
    void OnDestroy() override;

private:
    CanvasGroup* Overlay(FadeType type) const;

    static Ref<ScreenFader> s_Instance;
    bool m_IsFading = false;
};

}  // namespace folio
