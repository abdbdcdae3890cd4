#pragma once
// The on-screen crosshair of touch mode, for aiming more precisely than a tap. Its image sits at a
// home spot on the interface; dragging it carries it under the finger and moves the crosshair in
// the world (shown enlarged while held) to the world point beneath it. A double tap on the image
// sends it home and hides the world crosshair again.
//
// Positions of the image are screen pixels of its pivot (see RectTransform.h); the world
// crosshair is placed through the main camera at depth 0 and stays put while there is none.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

namespace folio {

class Image;

class TouchAimV2 final : public Component,
                         public IPointerDownHandler,
                         public IPointerUpHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
    FOLIO_TYPE(TouchAimV2)
public:
    // The world crosshair grows by this much while the image is held.
    static constexpr float k_HeldScale = 1.5f;

    Vector3 initialPosition;  // the image's home, screen pixels
    Vector3 initialScale;     // the world crosshair's normal scale
    bool isAiming = false;
    int tapCount = 0;
    float nextTime = 0;                  // game time at which the current double-tap window closes
    float timeBetweenTaps = 0.2f;        // the double-tap window, seconds
    Ref<GameObject> gameWorldCrosshair;  // set in the scene
    Ref<Image> UICrosshair;              // the image on this object, found before the first frame

    bool IsAiming() const { return isAiming; }
    // Where the world crosshair stands (the origin without one).
    Vector3 GetAimPosition() const;

    // Taken only so that the lift comes back to this image.
    void OnPointerDown(PointerEventData&) override {}
    // Counts a tap of the double-tap window.
    void OnPointerUp(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    void Start() override;
    // A closed window of exactly two taps sends the crosshair home.
    void Update() override;

private:
    Vector2 ImageScreenPosition() const;
    void MoveImageTo(Vector2 screen);
    void SetImageAlpha(float alpha);
    // Puts the world crosshair at the world point under the image.
    void PlaceWorldCrosshair();
    void ResetAim();
};

}  // namespace folio
