/*
 * Lets an animation state spawn and remove an object, hides an object at start, and fits a follow
 * camera to its target and screen. The state callbacks share `go`: entering or updating fills it
 * through `Spawn`, and leaving empties it for the next entry. The camera setup runs once in
 * `Awake`, finding the target first and correcting the lens last.
 */
#include "world/SceneUtilities.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"

#include <nlohmann/json.hpp>

namespace folio {

FOLIO_REGISTER_BEHAVIOUR(InstantiateObject);

FOLIO_REGISTER(AutoDisable) {}

FOLIO_REGISTER(AutoCameraSetup) {
    type.Field("autoSetupCameraFollow", &AutoCameraSetup::autoSetupCameraFollow);
    type.Field("cameraFollowObjectName", &AutoCameraSetup::cameraFollowObjectName);
    type.Field("perfectAspectRatio", &AutoCameraSetup::perfectAspectRatio);
}

FOLIO_REGISTER(LevelGuidelines) {
    type.Field("roomWidthRatio", &LevelGuidelines::roomWidthRatio);
    type.Field("aspectRatio", &LevelGuidelines::aspectRatio);
    type.Field("worstCaseAspectRatios", &LevelGuidelines::worstCaseAspectRatios);
}

FOLIO_REGISTER(PEDestoryTimed) {}

// -- InstantiateObject --

void InstantiateObject::Configure(const nlohmann::json& settings) {
    // Keys that are absent leave the current values in place, and a "target" that is not a string
    // is passed over.
    if (auto name = settings.find("target"); name != settings.end() && name->is_string())
        target = Template::Load(name->get<std::string>());
    spawnAt = settings.value("spawnAt", spawnAt);
    isChildTransform = settings.value("isChildTransform", isChildTransform);
    if (auto o = settings.find("offset"); o != settings.end()) offset = o->get<Vector3>();
    destroyOnExit = settings.value("destroyOnExit", destroyOnExit);
}

void InstantiateObject::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
    if (spawnAt == 0) Spawn(animator);
}

void InstantiateObject::OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int) {
    // `!go` stops a second spawn on the following updates. Requiring `spawnAt` above 0 leaves the
    // zero case to `OnStateEnter`, so an object spawned there and destroyed early does not come
    // back.
    if (spawnAt > 0 && info.normalizedTime >= spawnAt && !go) Spawn(animator);
}

void InstantiateObject::OnStateExit(Animator&, const AnimatorStateInfo&, int) {
    if (destroyOnExit && go) Object::Destroy(go.get());
    // Cleared even when the object is left alive; otherwise a delayed spawn would be held back on
    // the next pass through the state.
    go = nullptr;
}

void InstantiateObject::Spawn(Animator& animator) {
    if (!target) return;
    Transform* owner = animator.transform();
    // The offset is added in world axes, so turning the owner does not turn it.
    GameObject* spawned = Instantiate(target, owner->position() + offset, owner->rotation());
    if (!spawned) return;
    if (isChildTransform) spawned->transform()->SetParent(owner, true);
    spawned->SetActive(true);
    go = spawned;
}

// -- AutoDisable --

void AutoDisable::Start() { gameObject()->SetActive(false); }

// -- AutoCameraSetup --

float AutoCameraSetup::CorrectedOrthographicSize(float size, Vector2 screen, Vector2 perfect) {
    if (screen.y <= 0 || perfect.x <= 0 || perfect.y <= 0) return size;
    if (screen.x / screen.y >= perfect.x / perfect.y) return size;
    // Visible width is size times aspect, so size grows as the screen narrows: 6 made for 16:9
    // becomes 6 / 0.5625 * 0.75 = 8 on 1024 x 768, and both show about 21.3 units across.
    return size / (perfect.y / perfect.x) * (screen.y / screen.x);
}

GameObject* AutoCameraSetup::FindFollowObject() const {
    // Each root's children are searched before the next root, so a child of an earlier root wins
    // over a later root of the same name.
    for (GameObject* root : gameObject()->scene()->GetRootGameObjects()) {
        if (root->name() == cameraFollowObjectName) return root;
        Transform* t = root->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->name() == cameraFollowObjectName) return t->GetChild(i)->gameObject();
    }
    return nullptr;
}

void AutoCameraSetup::Awake() {
    if (!autoSetupCameraFollow) return;
    auto* rig = gameObject()->GetComponent<FollowCamera>();
    if (!rig) {
        Debug::LogError("Virtual Camera was not found, default follow cannot be assigned.");
        return;
    }
    GameObject* match = FindFollowObject();
    if (!match) {
        Debug::LogError("GameObject called " + cameraFollowObjectName +
                        " was not found, default follow cannot be assigned.");
        return;
    }
    if (!rig->follow) rig->follow = match->transform();
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // A reference, so the correction lands in the rig itself; correcting twice on a narrow screen
    // would widen twice.
    float& lens = rig->lensOrthographicSize;
    if (lens <= 0)
        if (const auto* camera = gameObject()->GetComponent<Camera>()) lens = camera->orthographicSize;
    lens = CorrectedOrthographicSize(lens, screen, perfectAspectRatio);
}

}  // namespace folio
