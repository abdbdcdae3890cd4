#pragma once
// Turns the mouse and fingers into pointer events on interface elements. One per scene; each
// frame it reads the left mouse button (pointer -1) and every finger (by its id) from Input.
//
// A press raycasts the enabled canvases, highest sorting order first, their graphics topmost
// first, skipping graphics that are not raycast targets or lie under a canvas group that does
// not block raycasts; the first graphic containing the point is hit. Each event goes to the
// nearest object, from the hit one up through its parents, with an enabled component that
// handles it:
//   down  on press; up  on release, to the object that took the down (or would take the click);
//   click on release over the same click handler, unless the pointer moved dragThreshold pixels
//         or more from where it went down;
//   begin-drag once the pointer has moved that far, then drag on each move and end-drag on
//         release, to the object handling drags.
// Press, Move and Release also drive the same machinery from code (tests, the scenario runner).
// Where several are loaded (a page and an overlay scene that brings its own), the one enabled
// first reads the devices and the others stay idle until it goes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

#include <map>

namespace folio {

class EventSystem final : public Component {
    FOLIO_TYPE(EventSystem)
public:
    static constexpr int k_MousePointer = -1;

    float dragThreshold = 10;  // screen pixels

    // The topmost graphic's object at a screen point, or null.
    static GameObject* Raycast(Vector2 screen);

    void Press(int pointerId, Vector2 screen);
    void Move(int pointerId, Vector2 screen);
    void Release(int pointerId, Vector2 screen);

    // The event system that reads the devices, or null.
    static EventSystem* current();

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> down, click, drag;
    };
    void ReadMouse();
    void ReadTouches();

    std::map<int, Pointer> m_pointers;
    static Ref<EventSystem> s_current;
};

}  // namespace folio
