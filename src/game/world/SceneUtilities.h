#pragma once
// Small pieces that page scenes and animator states carry: a spawn tied to an animation state,
// an object hidden at start, the follow camera's default target and its widening on narrow
// screens, and two components kept for the scenes' sake that do nothing at run time.

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

namespace folio {

class GameObject;

// A state callback that spawns `target` while its state plays: on entering the state when
// `spawnAt` is 0, else once the state's normalized time reaches `spawnAt` (again if the spawned
// object is gone before the state ends). Settings in the controller: "target" (template name),
// "spawnAt", "isChildTransform", "offset" [x, y, z], "destroyOnExit".
class InstantiateObject : public StateMachineBehaviour {
public:
    TemplateHandle target;
    float spawnAt = 0;
    bool isChildTransform = true;
    Vector3 offset;
    bool destroyOnExit = true;
    Ref<GameObject> go;

    void Configure(const nlohmann::json& settings) override;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override;
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo& info, int layer) override;
    void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override;

private:
    void Spawn(Animator& animator);
};

// Hides its object before the first frame: scenery that only a trigger shows.
class AutoDisable : public Component {
    FOLIO_TYPE(AutoDisable)
public:
    void Start() override;
};

// On the follow rig's object: gives the rig the player (a root, or a direct child of a root,
// named `cameraFollowObjectName`) when it has no target, and widens the lens on screens
// narrower than `perfectAspectRatio` so that they see as much of the page's width.
class AutoCameraSetup : public Component {
    FOLIO_TYPE(AutoCameraSetup)
public:
    bool autoSetupCameraFollow = true;
    std::string cameraFollowObjectName = "Juno";
    Vector2 perfectAspectRatio{16, 9};

    // The lens size that shows a screen of `screen` pixels the width that `perfect` shows at
    // `size`; screens as wide or wider keep `size`.
    static float CorrectedOrthographicSize(float size, Vector2 screen, Vector2 perfect);

    void Awake() override;

private:
    GameObject* FindFollowObject() const;
};

// A design aid for level authors: the framing the rooms of a page were built for.
class LevelGuidelines : public Component {
    FOLIO_TYPE(LevelGuidelines)
public:
    float roomWidthRatio = 1;
    Vector2 aspectRatio{16, 9};
    std::vector<Vector2> worstCaseAspectRatios;
};

// Kept because effect templates carry it; the effects end by themselves.
class PEDestoryTimed : public Component {
    FOLIO_TYPE(PEDestoryTimed)
};

}  // namespace folio
