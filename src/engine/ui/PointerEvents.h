#pragma once
// What the event system tells interface components about a pointer, and the small interfaces a
// component implements to hear it. Pointer ids: -1 is the left mouse button, fingers use their
// own ids (0 and up).

#include "engine/core/Math.h"

namespace folio {

class GameObject;

struct PointerEventData {
    int pointerId = -1;
    Vector2 position;       // screen pixels, origin bottom left
    Vector2 pressPosition;  // where the pointer went down
    Vector2 delta;          // since the last event of this pointer
    bool dragging = false;
    GameObject* pressed = nullptr;  // the object that took the press, if any
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace folio
