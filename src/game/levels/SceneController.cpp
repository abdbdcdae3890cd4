/*
 * Runs moves between scenes as one coroutine, Transition, which RestartZone and TransitionToScene
 * start. It takes control from the player, covers the screen, swaps the scene, places the
 * traveller at the entrance with the wanted tag, then uncovers the screen and gives control back.
 * m_Transitioning is up for that whole span, and both starters refuse a new move while it is.
 * SetupNewScene stores the scene and tag of the arrival, which a later RestartZone goes back to.
 */
#include "levels/SceneController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/RunSingleton.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "foundation/Damageable.h"
#include "foundation/ObjectTeleporter.h"
#include "foundation/PersistentDataManager.h"
#include "foundation/ScreenFade.h"
#include "input/PlayerInput.h"
#include "levels/GameConfigs.h"
#include "player/PlayerCharacter.h"

namespace folio {

Ref<SceneController> SceneController::s_Instance;

FOLIO_REGISTER(SceneController) {
    type.Field("initialSceneTransitionDestination", &SceneController::initialSceneTransitionDestination);
    type.Field("transitionPointOfCurrentLevel", &SceneController::transitionPointOfCurrentLevel);
    type.Field("fallbackSceneName", &SceneController::fallbackSceneName);
    type.Field("m_CurrentZoneScene", &SceneController::m_CurrentZoneScene);
    type.Field("m_ZoneRestartDestinationTag", &SceneController::m_ZoneRestartDestinationTag);
    type.Field("m_Transitioning", &SceneController::m_Transitioning);
}

SceneController& SceneController::Instance() {
    return *RunSingleton::Find(s_Instance, [] { return RunSingleton::MakeOnNewObject<SceneController>(k_ObjectName); });
}

// Reads s_Instance directly, so asking never creates a controller; without one the answer is
// false.
bool SceneController::Transitioning() { return s_Instance && s_Instance->m_Transitioning; }

void SceneController::Awake() {
    // A controller that does not get the slot stops here and leaves the fade and the restart point
    // alone.
    if (!RunSingleton::Claim(s_Instance, *this)) return;
    m_PlayerInput = PlayerInput::Instance();
    if (!initialSceneTransitionDestination) {
        // With no initial entrance, the active scene and tag A become the restart point, so
        // RestartZone has a target before any move has been made.
        m_CurrentZoneScene = Engine::Instance().scenes().activeScene().name();
        m_ZoneRestartDestinationTag = DestinationTag::A;
        return;
    }
    SetEnteringObjectLocation(initialSceneTransitionDestination.get());
    ScreenFade::SetAlpha(1);
    ScreenFade::StartIn();
    initialSceneTransitionDestination->OnReachDestination.Invoke();
}

void SceneController::OnDestroy() { RunSingleton::Release(s_Instance, *this); }

PlayerInput* SceneController::LivePlayerInput() {
    // Looks the input up again when the reference is empty, for instance after a scene change; the
    // result can still be null, so callers check it.
    if (!m_PlayerInput) m_PlayerInput = PlayerInput::Instance();
    return m_PlayerInput.get();
}

void SceneController::RestartZone(bool resetHealth) {
    SceneController& controller = Instance();
    // One move at a time: a second one would leave the first one's loading card up.
    if (controller.m_Transitioning) return;
    // Comes after the guard, so a restart that is turned away does not restore health either.
    if (resetHealth) {
        if (PlayerCharacter* player = PlayerCharacter::PlayerInstance())
            if (auto* health = player->GetComponent<Damageable>()) health->SetHealth(health->startingHealth);
    }
    controller.StartCoroutine(controller.Transition(
        controller.m_CurrentZoneScene, true, controller.m_ZoneRestartDestinationTag, TransitionType::DifferentZone));
}

void SceneController::RestartZoneWithDelay(float delay, bool resetHealth) {
    SceneController& controller = Instance();
    controller.StartCoroutine(controller.RestartAfter(delay, resetHealth));
}

Routine SceneController::RestartAfter(float delay, bool resetHealth) {
    co_await WaitForSeconds(delay);
    // The guard in RestartZone applies now, not when the delay began: if another move is under way
    // at this moment, the restart is dropped.
    RestartZone(resetHealth);
}

void SceneController::TransitionToScene(const TransitionPoint& transitionPoint) {
    SceneController& controller = Instance();
    if (controller.m_Transitioning) return;
    controller.StartCoroutine(
        controller.Transition(transitionPoint.newSceneName, transitionPoint.resetInputValuesOnTransition,
                              transitionPoint.transitionDestinationTag, transitionPoint.transitionType));
}

SceneTransitionDestination* SceneController::GetDestination(DestinationTag tag) {
    for (SceneTransitionDestination* entrance : FindObjectsOfType<SceneTransitionDestination>())
        if (entrance->destinationTag == tag) return entrance;
    Debug::LogWarning("No entrance was found with the " + DestinationTagName(tag) + " tag.");
    return nullptr;
}

void SceneController::SetEnteringObjectLocation(SceneTransitionDestination* entrance) {
    if (!entrance) {
        Debug::LogWarning("Entering Transform's location has not been set.");
        return;
    }
    GameObject* traveller = entrance->transitioningObject.get();
    // An entrance without a travelling object is allowed, so nothing is moved and no warning is
    // logged.
    if (!traveller) return;
    ObjectTeleporter::PlaceObject(*traveller, entrance->transform()->position());
    traveller->transform()->SetRotation(entrance->transform()->rotation());
}

void SceneController::SetupNewScene(TransitionType transitionType, SceneTransitionDestination* entrance) {
    if (!entrance) {
        Debug::LogWarning("Restart information has not been set.");
        return;
    }
    // Other transition types leave the restart point where the last change of zone put it.
    if (transitionType == TransitionType::DifferentZone) {
        m_CurrentZoneScene = entrance->gameObject()->scene()->name();
        m_ZoneRestartDestinationTag = entrance->destinationTag;
    }
}

// The fallback's own name is returned without a lookup, so a missing fallback shows up only as a
// failed load in Transition.
std::string SceneController::SceneOrFallback(const std::string& name) const {
    // The scene formats: Tiled maps for pages, scene documents for screens.
    if (name == fallbackSceneName || Resources::Resolve("scenes/" + name, {".tmj", ".json"})) return name;
    Debug::LogError("There is no scene '" + name + "' to move to; going on to '" + fallbackSceneName + "' instead");
    return fallbackSceneName;
}

const Page* SceneController::ShowLoadingCard(const std::string& sceneName) {
    const GameConfigs* plan = GameConfigs::Instance();
    const Page* page = plan ? plan->GetPage(sceneName) : nullptr;
    if (!page || page->name == k_GameWonScene) {
        // Empty texts clear the names an earlier move left on the card.
        ScreenFade::SetLoadingText("");
        ScreenFade::SetTitleText("");
    } else {
        ScreenFade::SetLoadingText(page->displayName);
        ScreenFade::SetTitleText(page->chapter ? page->chapter->name : std::string());
    }
    // The end screen is returned too if the plan lists it, so Transition then holds the card for
    // it as for a page.
    return page;
}

// The name is taken by value because the coroutine runs on while the old scene, and the
// TransitionPoint the name may come from, goes away.
Routine SceneController::Transition(std::string newSceneName, bool resetInputValues, DestinationTag destinationTag,
                                    TransitionType transitionType) {
    // Raised ahead of the waits below, so that requests arriving during the fade or the load are
    // turned away.
    m_Transitioning = true;
    // Saved while the old scene is still loaded; LoadAllData reads the data back once the new one
    // is in.
    PersistentDataManager::SaveAllData();

    std::string scene = SceneOrFallback(newSceneName);
    const Page* page = ShowLoadingCard(scene);

    if (PlayerInput* input = LivePlayerInput()) input->ReleaseControl(resetInputValues);
    co_await StartCoroutine(ScreenFade::Out(ScreenFade::Type::Loading));

    PersistentDataManager::ClearPersisters();
    std::shared_ptr<AsyncOperation> load = Engine::Instance().scenes().LoadSceneAsync(scene);
    co_await *load;
    // When scene already is the fallback, it is not tried a second time and the next check deals
    // with the failure.
    if (load->failed() && scene != fallbackSceneName) {
        // A broken scene (the loader has named the fault) is no dead end either.
        Debug::LogError("The move to '" + scene + "' failed; going on to '" + fallbackSceneName + "' instead");
        scene = fallbackSceneName;
        // page is replaced along with the card's text, because the hold further down depends on
        // the scene that really loaded.
        page = ShowLoadingCard(scene);
        load = Engine::Instance().scenes().LoadSceneAsync(scene);
        co_await *load;
    }
    if (load->failed()) {
        // Not even the fallback loads: stay on this scene rather than leave the player behind
        // the loading card.
        Debug::LogError("The move to '" + scene + "' failed; staying in the current scene");
        co_await StartCoroutine(ScreenFade::In());
        if (PlayerInput* input = LivePlayerInput()) input->GainControl();
        // This early way out must lower the flag as well: left up, it would block later moves and
        // keep LevelTimer standing still.
        m_Transitioning = false;
        co_return;
    }

    // The new scene may bring its own input, which the release before the fade did not reach, so
    // the reference is taken afresh and control released again.
    m_PlayerInput = PlayerInput::Instance();
    if (PlayerInput* input = m_PlayerInput.get()) input->ReleaseControl(resetInputValues);
    PersistentDataManager::LoadAllData();

    // With no matching entrance the move still finishes: the traveller is not placed, the restart
    // point stays as it was and warnings are logged.
    SceneTransitionDestination* entrance = GetDestination(destinationTag);
    SetEnteringObjectLocation(entrance);
    SetupNewScene(transitionType, entrance);
    // Listeners run after the traveller is placed and the restart point stored, while the card
    // still covers the screen.
    if (entrance) entrance->OnReachDestination.Invoke();

    if (page) co_await WaitForSeconds(k_LoadingHold);
    co_await StartCoroutine(ScreenFade::In());

    // Control returns only when the fade is over, and the flag falls last, so a new move cannot
    // begin while this one is still uncovering the screen.
    if (PlayerInput* input = LivePlayerInput()) input->GainControl();
    m_Transitioning = false;
}

}  // namespace folio
