/*
 * Fades one of three full-screen overlays by stepping its canvas group's alpha once per frame. The
 * static functions find or build the one fader, choose an overlay and start Fade as a coroutine on
 * the fader itself, then wait for it. While it runs, m_IsFading answers IsFading. The same
 * functions are handed to ScreenFade at static initialisation, so code below the interface can ask
 * for fades without including this class.
 */
#include "ui/ScreenFader.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/RunSingleton.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace folio {

Ref<ScreenFader> ScreenFader::s_Instance;

namespace {
// The fades of the layers below the interface are this fader's.
const bool s_installed = [] {
    // Only function addresses are passed here; no fader is looked up or built until one of them is
    // called.
    ScreenFade::Install({&ScreenFader::IsFading, &ScreenFader::FadeSceneOut, &ScreenFader::FadeSceneIn,
                         &ScreenFader::SetAlpha, &ScreenFader::SetLoadingText, &ScreenFader::SetTitleText, [] {
                             if (ScreenFader* fader = ScreenFader::Instance()) fader->FadeIn();
                         }});
    return true;
}();
}  // namespace

FOLIO_REGISTER(ScreenFader) {
    type.Field("faderCanvasGroup", &ScreenFader::faderCanvasGroup);
    type.Field("loadingCanvasGroup", &ScreenFader::loadingCanvasGroup);
    type.Field("gameOverCanvasGroup", &ScreenFader::gameOverCanvasGroup);
    type.Field("fadeDuration", &ScreenFader::fadeDuration);
    type.Field("pageText", &ScreenFader::pageText);
    type.Field("chapterText", &ScreenFader::chapterText);
    type.Field("m_IsFading", &ScreenFader::m_IsFading);
    type.Operation("FadeOut", &ScreenFader::FadeOut);
    type.Operation("FadeIn", &ScreenFader::FadeIn);
    type.Operation("ShowPageName", &ScreenFader::ShowPageName);
    type.Operation("ShowChapterName", &ScreenFader::ShowChapterName);
}

ScreenFader* ScreenFader::Instance() {
    return RunSingleton::Find(s_Instance, []() -> ScreenFader* {
        GameObject* made = Instantiate(Template::Load(k_TemplateName));
        if (!made) return nullptr;
        if (auto* fader = made->GetComponent<ScreenFader>()) return fader;
        Debug::LogError("templates/ScreenFader.json: the template has no ScreenFader component");
        // An object without the component is of no use as a fader, so it is removed rather than
        // left in the scene.
        Object::Destroy(made);
        return nullptr;
    });
}

void ScreenFader::Awake() { RunSingleton::Claim(s_Instance, *this); }

void ScreenFader::OnDestroy() { RunSingleton::Release(s_Instance, *this); }

bool ScreenFader::IsFading() {
    ScreenFader* fader = Instance();
    return fader && fader->m_IsFading;
}

void ScreenFader::SetAlpha(float alpha) {
    if (ScreenFader* fader = Instance(); fader && fader->faderCanvasGroup) fader->faderCanvasGroup->alpha = alpha;
}

void ScreenFader::SetLoadingText(std::string_view text) {
    if (ScreenFader* fader = Instance(); fader && fader->pageText) fader->pageText->text = std::string(text);
}

void ScreenFader::SetTitleText(std::string_view text) {
    if (ScreenFader* fader = Instance(); fader && fader->chapterText) fader->chapterText->text = std::string(text);
}

CanvasGroup* ScreenFader::Overlay(FadeType type) const {
    switch (type) {
        case FadeType::Black: return faderCanvasGroup.get();
        case FadeType::Loading: return loadingCanvasGroup.get();
        case FadeType::GameOver: return gameOverCanvasGroup.get();
    }
    return nullptr;
}

Routine ScreenFader::Fade(float finalAlpha, Ref<CanvasGroup> group) {
    // Leaves before the flag is set, so a missing overlay cannot make IsFading report a fade.
    if (!group) co_return;
    m_IsFading = true;
    group->blocksRaycasts = true;
    // The speed comes from the distance at the start, which makes every fade equally long: from
    // 0.5 to 0 with a fadeDuration of 2 it is 0.25 per second, so two seconds.
    const float speed = std::fabs(group->alpha - finalAlpha) / fadeDuration;
    // The group is tested again after each wait because it may have been destroyed in the
    // meantime.
    while (group && !Mathf::Approximately(group->alpha, finalAlpha)) {
        group->alpha = Mathf::MoveTowards(group->alpha, finalAlpha, speed * Time::deltaTime());
        co_await NextFrame{};
    }
    if (group) {
        // The loop stops at approximately the target; this sets it exactly.
        group->alpha = finalAlpha;
        group->blocksRaycasts = false;
    }
    // Reached also when the group vanished halfway, so the flag does not stay set.
    m_IsFading = false;
}

void ScreenFader::FadeOut(int fadeType) {
    // The number comes from event bindings, so it is checked before the cast to FadeType.
    if (fadeType < 0 || fadeType > 2) {
        Debug::LogError("ScreenFader.FadeOut: no overlay " + std::to_string(fadeType) +
                        " (0 black, 1 loading, 2 game over)");
        return;
    }
    StartCoroutine(FadeSceneOut(static_cast<FadeType>(fadeType)));
}

void ScreenFader::FadeIn() { StartCoroutine(FadeSceneIn()); }

Routine ScreenFader::FadeSceneOut(FadeType type) {
    ScreenFader* fader = Instance();
    if (!fader) co_return;
    CanvasGroup* overlay = fader->Overlay(type);
    if (!overlay) co_return;
    // FadeSceneIn leaves a cleared overlay inactive, so it has to be switched on before its alpha
    // can show.
    overlay->gameObject()->SetActive(true);
    co_await fader->StartCoroutine(fader->Fade(1, overlay));
}

Routine ScreenFader::FadeSceneIn() {
    ScreenFader* fader = Instance();
    if (!fader) co_return;
    CanvasGroup* overlay = nullptr;
    // An overlay at 0.1 or less counts as clear: with black at 0.05 and game over at 1, game over
    // is faded. Loading is taken without a test, so when nothing shows, its fade has no distance
    // to go and it is just hidden.
    if (fader->faderCanvasGroup && fader->faderCanvasGroup->alpha > 0.1f) overlay = fader->faderCanvasGroup.get();
    else if (fader->gameOverCanvasGroup && fader->gameOverCanvasGroup->alpha > 0.1f)
        overlay = fader->gameOverCanvasGroup.get();
    else overlay = fader->loadingCanvasGroup.get();
    if (!overlay) co_return;
    // Held as a Ref across the wait, so that an overlay destroyed during the fade is noticed below
    // instead of being reached through a stale pointer.
    Ref<CanvasGroup> cleared(overlay);
    co_await fader->StartCoroutine(fader->Fade(0, cleared));
    if (cleared) cleared->gameObject()->SetActive(false);
}

}  // namespace folio
