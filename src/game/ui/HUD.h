#pragma once
// The in-game overlay of a page: Juno's hearts as a number, the touch controls' canvas in touch
// mode, and the in-game menu button that pauses (the one way to pause without a keyboard or a
// controller).

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class Text;

class HUD final : public Component {
    FOLIO_TYPE(HUD)
public:
    static HUD* Instance() { return s_Instance.get(); }

    Ref<GameObject> touchInputCanvas;
    Ref<Text> healthText;
    int health = 0;          // the heart count last shown
    int logToggleCount = 0;  // presses of the log button since the last shortcut

    void SetTouchInputUIActive(bool status);
    // Pauses the live player unless it is paused already or a move between pages is running.
    void OnInGameMenuButton();
    // The log button: its tenth press moves Juno to the page's CheatCodeHandler marker and the
    // count starts again.
    void OnToggleLog();

    void Awake() override;
    // Shows the touch canvas exactly when the player's input runs in touch mode.
    void Start() override;
    // Rewrites the count when the hearts changed or someone else changed the text.
    void Update() override;
    void OnDestroy() override;

private:
    static Ref<HUD> s_Instance;
};

}  // namespace folio
