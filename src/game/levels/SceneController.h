#pragma once
// The one long-lived controller of moves between scenes: to the next page, back to the start
// of the current zone after a death or from the pause menu, into a page from a menu. A move
// saves the persistent data, fades to the loading card (the page's and its chapter's names),
// loads the new scene, places the travelling object at its arrival point, holds the card for
// two seconds when the scene is a page, and fades back in.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "levels/SceneTransitionDestination.h"
#include "levels/TransitionPoint.h"

#include <string>
#include <string_view>

namespace folio {

class PlayerInput;

class SceneController final : public Component {
    FOLIO_TYPE(SceneController)
public:
    static constexpr const char* k_ObjectName = "SceneController";
    // Seconds the loading card stays up once a page has loaded.
    static constexpr float k_LoadingHold = 2.0f;

    Ref<SceneTransitionDestination> initialSceneTransitionDestination;
    Ref<TransitionPoint> transitionPointOfCurrentLevel;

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
    PlayerInput* LivePlayerInput();

    static Ref<SceneController> s_Instance;

    std::string m_CurrentZoneScene;
    DestinationTag m_ZoneRestartDestinationTag = DestinationTag::A;
    Ref<PlayerInput> m_PlayerInput;
    bool m_Transitioning = false;
};

}  // namespace folio
