/*
 * Lets the player drag an interface image and keeps a crosshair in the world beneath it. The image
 * leads: dragging or resetting moves it first, and PlaceWorldCrosshair then derives the world
 * position from where it stands. Taps are only counted as they arrive; Update judges them once
 * their time window has closed. Start must run first, since it records the home position and
 * normal scale that later calls restore.
 */
#include "input/TouchAimV2.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace folio {

FOLIO_REGISTER(TouchAimV2) {
    type.Field("initialPosition", &TouchAimV2::initialPosition);
    type.Field("initialScale", &TouchAimV2::initialScale);
    type.Field("isAiming", &TouchAimV2::isAiming);
    type.Field("tapCount", &TouchAimV2::tapCount);
    type.Field("nextTime", &TouchAimV2::nextTime);
    type.Field("timeBetweenTaps", &TouchAimV2::timeBetweenTaps);
    type.Field("gameWorldCrosshair", &TouchAimV2::gameWorldCrosshair);
    type.Field("UICrosshair", &TouchAimV2::UICrosshair);
}

void TouchAimV2::Start() {
    initialPosition = ImageScreenPosition();
    if (GameObject* crosshair = gameWorldCrosshair.get()) initialScale = crosshair->transform()->localScale();
    isAiming = false;
    tapCount = 0;
    nextTime = 0;
    PlaceWorldCrosshair();
    UICrosshair = GetComponent<Image>();
}

void TouchAimV2::Update() {
    // With the default window, a tap at 10.0 sets nextTime to 10.2; a second at 10.1 makes the
    // count 2, and the first Update after 10.2 resets the aim. One tap, or three, just clears the
    // count.
    if (Time::time() > nextTime && tapCount != 0) {
        if (tapCount == 2) ResetAim();
        tapCount = 0;
    }
}

Vector3 TouchAimV2::GetAimPosition() const {
    const GameObject* crosshair = gameWorldCrosshair.get();
    return crosshair ? crosshair->transform()->position() : Vector3::zero();
}

void TouchAimV2::OnPointerUp(PointerEventData&) {
    tapCount += 1;
    // Only the first tap sets the deadline, so further taps cannot extend the window.
    if (tapCount == 1) nextTime = Time::time() + timeBetweenTaps;
}

void TouchAimV2::OnBeginDrag(PointerEventData&) {
    GameObject* crosshair = gameWorldCrosshair.get();
    // Scales up from the current size, for example 2 to 3. OnEndDrag restores the recorded scale
    // instead of dividing, so repeated drags do not build up.
    if (crosshair) crosshair->transform()->SetLocalScale(crosshair->transform()->localScale() * k_HeldScale);
    isAiming = true;
    // The finger covers the image; the world crosshair shows where the aim is.
    SetImageAlpha(0);
    if (crosshair) crosshair->SetActive(true);
}

void TouchAimV2::OnDrag(PointerEventData& e) {
    MoveImageTo(e.position);
    PlaceWorldCrosshair();
}

// Only the size goes back. The aim stays on, with the image transparent and the world crosshair
// visible, until ResetAim.
void TouchAimV2::OnEndDrag(PointerEventData&) {
    if (GameObject* crosshair = gameWorldCrosshair.get()) crosshair->transform()->SetLocalScale(initialScale);
}

void TouchAimV2::ResetAim() {
    // The image must be home before PlaceWorldCrosshair reads its position.
    MoveImageTo(Vector2(initialPosition));
    isAiming = false;
    PlaceWorldCrosshair();
    SetImageAlpha(1);
    if (GameObject* crosshair = gameWorldCrosshair.get()) crosshair->SetActive(false);
}

Vector2 TouchAimV2::ImageScreenPosition() const {
    const Rect r = RectTransform::ScreenRectOf(*gameObject());
    const auto* rect = GetComponent<RectTransform>();
    const Vector2 pivot = rect ? rect->pivot : Vector2{0.5f, 0.5f};
    // A rectangle at (100, 50) sized 80 by 40 with a centred pivot gives (140, 70).
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

void TouchAimV2::MoveImageTo(Vector2 screen) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // anchoredPosition is in reference pixels of the canvas.
    const float scale = Canvas::ScaleOf(*gameObject());
    if (scale <= 0) return;
    // Moves by the difference, so the anchors need not be known: at scale 2, a finger 30 pixels to
    // the right adds 15 to x.
    rect->anchoredPosition += (screen - ImageScreenPosition()) / scale;
}

void TouchAimV2::SetImageAlpha(float alpha) {
    if (Image* image = UICrosshair.get()) image->color.a = alpha;
}

void TouchAimV2::PlaceWorldCrosshair() {
    GameObject* crosshair = gameWorldCrosshair.get();
    const Camera* camera = Camera::main();
    if (!crosshair || !camera) return;
    const Vector2 at = ImageScreenPosition();
    const Vector3 world = camera->ScreenToWorldPoint({at.x, at.y, 0});
    // Only x and y come from the camera; z is forced to 0 to keep the crosshair in the game plane.
    crosshair->transform()->SetPosition({world.x, world.y, 0});
}

}  // namespace folio
