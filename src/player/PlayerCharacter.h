#pragma once
// The one figure the user controls: the body of PlayerCharacterBase read from the live input.

#include "engine/core/Template.h"
#include "player/PlayerCharacterBase.h"

namespace folio {

class PlayerCharacter : public PlayerCharacterBase {
    FOLIO_TYPE(PlayerCharacter)
public:
    // The controlled player: the last one created.
    static PlayerCharacter* PlayerInstance() { return s_PlayerInstance.get(); }

    TemplateHandle aimingIndicator;
    TemplateHandle portalHolderTemplate;
    TemplateHandle touchEventSystem;
    LayerMask aimHitLayerMask;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // Makes a scene object from `source`, named exactly after the template.
    static GameObject* InstantiateNamed(const TemplateHandle& source);

    static Ref<PlayerCharacter> s_PlayerInstance;
    float m_TanHurtJumpAngle = 0;
};

}  // namespace folio
