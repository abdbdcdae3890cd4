/*
 * Drives a gesture prompt through two animator parameters. The PlayTutorial methods each pass an
 * anchor index and a gesture number to Play, which moves the prompt to the anchor and sets the
 * gesture. Update feeds in the device every frame, so the picture can change while a gesture is
 * showing.
 */
#include "tutorial/FingerTutorial.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "input/PlayerInput.h"

namespace folio {

namespace {
// Both names must match the animator's parameters; the hashes are constants, so no name is hashed
// per frame.
constexpr int k_StateHash = AnimatorNameHash("state");
constexpr int k_DeviceHash = AnimatorNameHash("device");
}  // namespace

FOLIO_REGISTER(FingerTutorial) {
    type.Field("animator", &FingerTutorial::animator);
    type.Field("holders", &FingerTutorial::holders);
    type.Operation("PlayTutorialWalk", &FingerTutorial::PlayTutorialWalk);
    type.Operation("PlayTutorialJump", &FingerTutorial::PlayTutorialJump);
    type.Operation("PlayTutorialClimb", &FingerTutorial::PlayTutorialClimb);
    type.Operation("PlayTutorialPush", &FingerTutorial::PlayTutorialPush);
    type.Operation("PlayTutorialPull", &FingerTutorial::PlayTutorialPull);
    type.Operation("PlayTutorialTap", &FingerTutorial::PlayTutorialTap);
    type.Operation("PlayTutorialDoubleTap", &FingerTutorial::PlayTutorialDoubleTap);
    type.Operation("Disable", &FingerTutorial::Disable);
}

void FingerTutorial::Awake() {
    animator = GetComponent<Animator>();
    if (holders.size() != k_AnchorCount)
        Debug::LogWarning("FingerTutorial on '" + name() + "' has " + std::to_string(holders.size()) +
                          " anchors, not " + std::to_string(k_AnchorCount) + "; gestures without one stay put");
}

void FingerTutorial::Update() {
    Animator* a = animator.get();
    const PlayerInput* input = PlayerInput::Instance();
    // The enum's number goes straight to the animator, so reordering the input types would change
    // which picture shows.
    if (a && input) a->SetFloat(k_DeviceHash, static_cast<float>(static_cast<int>(input->inputType)));
}

// A missing anchor does not stop the gesture: with 5 holders, PlayTutorialTap passes index 5, the
// prompt keeps its place, and the state still becomes 3.
void FingerTutorial::Play(int holder, int state) {
    // Onto the anchor itself: the prompt's clips only change its picture, not its place.
    if (holder < static_cast<int>(holders.size()))
        if (Transform* anchor = holders[static_cast<size_t>(holder)].get()) {
            transform()->SetParent(anchor, true);
            // After the new parent is set, since a local position of zero is measured from the
            // parent.
            transform()->SetLocalPosition(Vector3::zero());
        }
    if (Animator* a = animator.get()) a->SetInt(k_StateHash, state);
}

void FingerTutorial::Disable() {
    if (Animator* a = animator.get()) a->SetInt(k_StateHash, -1);
}

}  // namespace folio
