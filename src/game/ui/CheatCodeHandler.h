#pragma once
// A designer's shortcut: a marker placed in a page. The HUD's log button pressed ten times
// (HUD::OnToggleLog) moves the live player to the marker at once, with no fade and control
// kept.
//
// InputDisplayUI: a help text, on its own object, listing the keys PlayerInput is bound to,
// one line per action ("A - Move Left"), rebuilt each time it is enabled.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class CheatCodeHandler final : public Component {
    FOLIO_TYPE(CheatCodeHandler)
public:
    static CheatCodeHandler* Instance() { return s_Instance.get(); }

    void TeleportToTransitionStart();

    void Awake() override;
    void OnDestroy() override;

private:
    static Ref<CheatCodeHandler> s_Instance;
};

class InputDisplayUI final : public Component {
    FOLIO_TYPE(InputDisplayUI)
public:
    void OnEnable() override;
};

}  // namespace folio
