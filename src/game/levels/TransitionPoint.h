#pragma once
// A way out of a scene, placed in the page: usually a trigger area that Juno walks into. It
// hands the move to the scene controller (another page, a menu), teleports within the same
// scene, or opens an overlay scene on top of the running page (the page-passed screen) that
// later continues through the same exit: either with sceneLoadMode Additive, where
// newSceneName is the overlay, or by naming the overlay in levelPassSceneName, where
// newSceneName stays the page the exit continues to.
//
// A trigger exit counts a visitor as arrived only once it stands in the area: its origin (a
// figure's feet: Juno's capsule sits on hers) inside the area's box, and, for a figure with a
// CharacterController2D, on the ground. A head that brushes the area from below, or a body
// beside it, is not there yet. So draw the area over the ground where Juno must stand, its
// bottom edge on that ground (within k_FeetTolerance); its height only needs to hold her feet.

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "levels/SceneTransitionDestination.h"

#include <string>

namespace folio {

class InventoryChecker;
class InventoryController;

enum class TransitionType { DifferentZone = 0, DifferentNonGameplayScene = 1, SameScene = 2 };
enum class TransitionWhen { ExternalCall = 0, InteractPressed = 1, OnTriggerEnter = 2 };

class TransitionPoint final : public Component {
    FOLIO_TYPE(TransitionPoint)
public:
    // How far below the area's bottom edge standing feet still count, units.
    static constexpr float k_FeetTolerance = 0.1f;

    Ref<GameObject> transitioningObject;
    LayerMask transitioningObjectLayer;  // objects on these layers also set it off
    TransitionType transitionType = TransitionType::DifferentZone;
    std::string newSceneName;  // also the page looked up in the game configuration
    LoadSceneMode sceneLoadMode = LoadSceneMode::Single;
    DestinationTag transitionDestinationTag = DestinationTag::A;
    Ref<TransitionPoint> destinationTransform;  // the arrival point of a same-scene move
    TransitionWhen transitionWhen = TransitionWhen::ExternalCall;
    bool resetInputValuesOnTransition = true;
    // The page-passed screen opened on the way through; empty goes straight on.
    std::string levelPassSceneName;
    // Goes through only when inventoryCheck passes on inventoryController (empty: the first
    // inventory in the loaded scenes).
    bool requiresInventoryCheck = false;
    Ref<InventoryController> inventoryController;
    Ref<InventoryChecker> inventoryCheck;

    bool transitioningObjectPresent() const { return m_TransitioningObjectPresent; }

    // For ExternalCall exits: goes through while the object is present.
    void Transition();
    // Sends the transitioning object to the entrance of this exit's destination tag in the
    // loaded scenes, behind a black fade, the controls released meanwhile (bindable).
    void TeleportToDestination();
    // After the overlay of an additive exit: goes through if it is an OnTriggerEnter exit.
    void TransitionContinue();
    void TransitionInternal();
    // Keeps only the pause button working and loads the overlay on top of the page.
    void LaunchLevelPassUI();

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerStay2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;

private:
    bool Matches(const GameObject& go) const;
    bool Matches(const Collider2D& other) const;
    // The visitor's object stands in this exit's area (see the header comment).
    bool StandsIn(const Collider2D& visitor) const;
    // A matching visitor inside the area: arrives the first time it stands there.
    void Visit(Collider2D* other);
    void Arrive();
    bool InventoryAllows();
    // No fade and no scene transition is running.
    static bool Idle();

    bool m_TransitioningObjectPresent = false;
    bool m_LevelPassLaunched = false;
    // A visitor has stood in the area since it last left it.
    bool m_VisitorArrived = false;
};

}  // namespace folio
