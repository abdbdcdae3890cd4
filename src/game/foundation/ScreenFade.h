#pragma once
// Full-screen fades as the game below the interface asks for them (a respawn, a teleport, a
// move between pages). The interface's screen fader (ui/ScreenFader.h) carries them out and
// installs itself here when the program starts; each call finds or builds that fader as it needs.
// Without one installed, nothing fades and nothing is fading.
//
//     co_await StartCoroutine(ScreenFade::Out(ScreenFade::Type::Black));
//     ... move things while the screen is dark ...
//     co_await StartCoroutine(ScreenFade::In());

#include "engine/core/Routine.h"

#include <string_view>

namespace folio {

class ScreenFade {
public:
    enum class Type { Black = 0, Loading = 1, GameOver = 2 };

    struct Fader {
        bool (*isFading)() = nullptr;
        Routine (*fadeOut)(Type) = nullptr;
        Routine (*fadeIn)() = nullptr;
        void (*setAlpha)(float) = nullptr;
        void (*setLoadingText)(std::string_view) = nullptr;
        void (*setTitleText)(std::string_view) = nullptr;
        void (*startFadeIn)() = nullptr;
    };
    static void Install(const Fader& fader) { Current() = fader; }

    static bool IsFading() { return Current().isFading && Current().isFading(); }
    // Shows the overlay of `type` and fades it to opaque; finishes with the fade.
    static Routine Out(Type type);
    // Fades the overlay that is showing to clear.
    static Routine In();
    // The same, run by the fader itself, so it goes on whatever scene the caller leaves.
    static void StartIn() {
        if (Current().startFadeIn) Current().startFadeIn();
    }
    // The black overlay's opacity, at once.
    static void SetAlpha(float alpha) {
        if (Current().setAlpha) Current().setAlpha(alpha);
    }
    // The loading card's page name and chapter name.
    static void SetLoadingText(std::string_view text) {
        if (Current().setLoadingText) Current().setLoadingText(text);
    }
    static void SetTitleText(std::string_view text) {
        if (Current().setTitleText) Current().setTitleText(text);
    }

private:
    static Fader& Current() {
        static Fader fader;
        return fader;
    }
};

// Which canvas the overlay scenes that share one layout (the pause screen, the failed-page
// screen) show: the code that opens one sets it first. Process-wide; keeps its last value.
struct OverlayScreen {
    enum class Mode { Pause = 0, LevelFailed = 1 };
    static inline Mode mode = Mode::Pause;
};

}  // namespace folio
