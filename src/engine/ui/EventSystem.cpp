/*
 * Turns mouse and touch state into calls on handler components, keeping one record per pointer
 * from Press to Release. Press raycasts and fixes the objects that will receive the gesture, Move
 * updates the position and starts drags, and Release finishes with an up and then a click or an
 * end-drag. Only the system held in s_current reads the devices, though Press, Move and Release
 * work on any instance.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/ComponentCalls.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace folio {

namespace {
template <class Handler>
bool Handles(const GameObject& go) {
    // A disabled handler does not count, so Find goes on to the parents.
    for (const auto& c : go.components())
        if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The nearest object from `go` up that handles the event.
template <class Handler>
GameObject* Find(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Handles<Handler>(*t->gameObject())) return t->gameObject();
    return nullptr;
}

template <class Handler, class Fn>
void Send(GameObject* go, Fn&& fn) {
    if (!go) return;
    CallComponents(
        *go, [&fn](Component& c) { fn(*dynamic_cast<Handler*>(&c)); },
        [](const Component& c) { return dynamic_cast<const Handler*>(&c) != nullptr; });
}

float Distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

FOLIO_REGISTER(EventSystem) {
    // Ahead of everything that handles or reads what its pointer events change in the frame.
    type.UpdateOrder(UpdateOrders::k_PointerEvents);
    type.Field("dragThreshold", &EventSystem::dragThreshold);
}

GameObject* EventSystem::Raycast(Vector2 screen) {
    const std::vector<Canvas*> canvases = Canvas::Sorted();
    // Both loops run against the drawing order, so what was painted last is tested first.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        const std::vector<Graphic*> graphics = Graphic::InDrawOrder(**c);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            GameObject& go = *(*g)->gameObject();
            if ((*g)->raycastTarget && CanvasGroup::BlocksRaycastsOf(go) &&
                RectTransform::ScreenRectOf(go).Contains(screen))
                return &go;
        }
    }
    return nullptr;
}

void EventSystem::Press(int pointerId, Vector2 screen) {
    GameObject* hit = Raycast(screen);
    // Starts afresh even if this id is already held; the old gesture gets no up event. A press
    // that hits nothing is recorded too, with no receivers.
    Pointer& p = m_pointers[pointerId] = Pointer{};
    p.data.pointerId = pointerId;
    p.data.position = p.data.pressPosition = screen;
    p.down = Find<IPointerDownHandler>(hit);
    p.click = Find<IPointerClickHandler>(hit);
    p.drag = Find<IDragHandler>(hit);
    // Falls back to the click handler, so an object that handles clicks but not downs can still
    // receive the up.
    p.data.pressed = p.down ? p.down.get() : p.click.get();
    Send<IPointerDownHandler>(p.down.get(), [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
}

void EventSystem::Move(int pointerId, Vector2 screen) {
    auto it = m_pointers.find(pointerId);
    if (it == m_pointers.end()) return;
    Pointer& p = it->second;
    p.data.delta = {screen.x - p.data.position.x, screen.y - p.data.position.y};
    p.data.position = screen;
    // Measured from the press point, not the last position, so slow movement adds up: with a
    // threshold of 10, steps of 4 pixels in one direction start the drag on the third. The flag is
    // set even when nothing handles drags, which still rules out a click on release.
    if (!p.data.dragging && Distance(screen, p.data.pressPosition) >= dragThreshold) {
        p.data.dragging = true;
        Send<IBeginDragHandler>(p.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    if (p.data.dragging && (p.data.delta.x != 0 || p.data.delta.y != 0))
        Send<IDragHandler>(p.drag.get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void EventSystem::Release(int pointerId, Vector2 screen) {
    if (!m_pointers.contains(pointerId)) return;
    // The last stretch of movement counts too, and may itself turn the click into a drag.
    Move(pointerId, screen);
    // Copied and erased before any handler runs, so a handler may press the same id again or
    // disable this system without touching the data in use here.
    Pointer p = m_pointers[pointerId];
    m_pointers.erase(pointerId);
    p.data.pressed = p.down ? p.down.get() : p.click.get();
    Send<IPointerUpHandler>(p.data.pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    // Compares click handlers rather than hit graphics, so releasing over another child of the
    // same button still clicks it.
    if (!p.data.dragging && p.click && Find<IPointerClickHandler>(Raycast(screen)) == p.click.get())
        Send<IPointerClickHandler>(p.click.get(), [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
    if (p.data.dragging) Send<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}

Ref<EventSystem> EventSystem::s_current;

EventSystem* EventSystem::current() { return s_current.get(); }

void EventSystem::OnEnable() {
    if (!s_current) s_current = this;
}

void EventSystem::OnDisable() {
    // Gestures in progress are dropped without an up or end-drag event.
    m_pointers.clear();
    if (s_current.get() == this) s_current = nullptr;
}

void EventSystem::Update() {
    // Takes over once the previous reader has gone; OnEnable alone would miss systems that were
    // enabled while another held the place.
    if (!s_current) s_current = this;
    if (s_current.get() != this) return;
    ReadMouse();
    ReadTouches();
}

void EventSystem::ReadMouse() {
    const Vector2 at = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) Press(k_MousePointer, at);
    // Includes the release frame, when the button may no longer read as held. Press, Move and
    // Release run in this order so that a press and release within one frame still make a click.
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) Move(k_MousePointer, at);
    if (Input::GetMouseButtonUp(0)) Release(k_MousePointer, at);
}

void EventSystem::ReadTouches() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        const bool known = m_pointers.contains(t.fingerId);
        // A finger without a record, for instance after OnDisable cleared them, is treated as
        // newly pressed whatever its phase.
        if (t.phase == TouchPhase::Began || !known) Press(t.fingerId, t.position);
        else if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) Move(t.fingerId, t.position);
        // Not part of the else chain, so a finger first seen as it ends gets both its press and
        // its release in this frame.
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) Release(t.fingerId, t.position);
    }
}

}  // namespace folio
