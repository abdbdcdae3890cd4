#pragma once
// Makes a canvas a menu screen that works without a pointer. Put on the canvas's object, it
// keeps one of the canvas's selectables (buttons, toggles) selected and draws a pencil loop
// round it. The arrow keys, the d-pad and the left stick move the selection to the nearest
// selectable that way (held, they repeat, see NavigationInput.h); Tab and Shift+Tab step
// through them in tree order, wrapping round; Return, Space and pad A press the selected one;
// Escape and pad B click backButton, when the screen has one. The mouse moving onto a
// selectable selects it, so the loop follows the pointer too. Fingers work as ever, through
// the event system.
//
// Only the top-most screen listens and shows its selection: the one on the enabled canvas
// drawn last (highest sorting order, then the latest enabled), so a pause screen over a page's
// screen takes the keys. Each screen keeps its own selection, and the one beneath has it again
// when the top one closes. Selectables that are inactive, disabled, not interactable or faded
// out by their canvas groups are passed over; when the selection is none of the screen's navigable
// selectables (as when the screen opens), it becomes firstSelected, or else the first one.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/NavigationInput.h"

#include <optional>
#include <vector>

namespace folio {

class Button;
class Canvas;
class Selectable;
class UiPainter;

class FocusScreen final : public Component {
    FOLIO_TYPE(FocusScreen)
public:
    // The loop round the selection, in reference pixels: its gap to the element's edge, how far
    // the pencil strays from that line, and the stroke's width. It stays within 20 of the edge,
    // so elements set 20 or more apart keep clear of each other's loop.
    static constexpr float k_LoopMargin = 8;
    static constexpr float k_LoopWaver = 2.5f;
    static constexpr float k_LoopWidth = 5;

    Ref<Selectable> firstSelected;
    Ref<Button> backButton;

    // The selection, or null while the screen has nothing navigable.
    Selectable* selected() const;
    // Selects `selectable` when it is one of this screen's navigable selectables.
    void Select(Selectable* selectable);
    // To the nearest navigable selectable whose middle lies in `direction` (screen axes, up
    // positive) from the selection's middle, weighing sideways offset twice; none: stays.
    void Navigate(Vector2 direction);
    // `step` places on in tree order (negative: back), wrapping round.
    void Cycle(int step);

    // The screen that has the focus, or null.
    static FocusScreen* Top();
    // The loop round the selection, when this is the top screen.
    void DrawSelection(UiPainter& painter) const;

    void Update() override;
    void OnEnable() override;

private:
    const Canvas* canvas() const;
    std::vector<Selectable*> Navigable() const;
    void KeepSelectionValid();
    void FollowMouse();
    void Act(const NavigationCommand& command);

    Ref<Selectable> m_selected;
    NavigationInput m_input;
    std::optional<Vector2> m_lastMouse;
};

}  // namespace folio
