#pragma once
// The one long-lived controller of moves between scenes: to the next page, back to the start
// of the current zone after a death or from the pause menu, into a page from a menu. A move
// saves the persistent data, fades to the loading card (the page's and its chapter's names),
// loads the new scene, places the travelling object at its arrival point, holds the card for
// two seconds when the scene is a page, and fades back in. A move to a scene that is missing or
// broken logs an error and goes to fallbackSceneName instead (the end screen, while later
// chapters are not built), so that the player is never left behind a card that stays up.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "levels/SceneTransitionDestination.h"
#include "levels/TransitionPoint.h"

#include <string>
#include <string_view>

namespace folio {

class PlayerInput;
struct Page;

class SceneController final : public Component {
    FOLIO_TYPE(SceneController)
public:
    static constexpr const char* k_ObjectName = "SceneController";
    // Seconds the loading card stays up once a page has loaded.
    static constexpr float k_LoadingHold = 2.0f;

    static constexpr const char* k_GameWonScene = "GameWon";

    Ref<SceneTransitionDestination> initialSceneTransitionDestination;
    Ref<TransitionPoint> transitionPointOfCurrentLevel;
    std::string fallbackSceneName = k_GameWonScene;

    // The controller: the stored one, else the first in the loaded scenes, else a new object.
    static SceneController& Instance();
    static bool Transitioning();

    static void RestartZone(bool resetHealth);
    static void RestartZoneWithDelay(float delay, bool resetHealth);
    static void TransitionToScene(const TransitionPoint& transitionPoint);
    // The first arrival point in the loaded scenes with `tag`, or null (with a warning).
    static SceneTransitionDestination* GetDestination(DestinationTag tag);
    static SceneTransitionDestination* GetDestinationFromTag(DestinationTag tag) { return GetDestination(tag); }

    Routine Transition(std::string newSceneName, bool resetInputValues, DestinationTag destinationTag,
                       TransitionType transitionType);
    void SetEnteringObjectLocation(SceneTransitionDestination* entrance);
    void SetupNewScene(TransitionType transitionType, SceneTransitionDestination* entrance);

    const std::string& currentZoneScene() const { return m_CurrentZoneScene; }
    DestinationTag zoneRestartDestinationTag() const { return m_ZoneRestartDestinationTag; }

    void Awake() override;
    void OnDestroy() override;

private:
    Routine RestartAfter(float delay, bool resetHealth);
    // `name`, or the fallback (with an error) when no scene of that name exists.
    std::string SceneOrFallback(const std::string& name) const;
    // Shows the page's and its chapter's names on the loading card, or none for a scene that is
    // not a page (or is the end screen); returns the page.
    static const Page* ShowLoadingCard(const std::string& sceneName);
    PlayerInput* LivePlayerInput();

    static Ref<SceneController> s_Instance;

    std::string m_CurrentZoneScene;
    DestinationTag m_ZoneRestartDestinationTag = DestinationTag::A;
    Ref<PlayerInput> m_PlayerInput;
    bool m_Transitioning = false;
};

}  // namespace folio
