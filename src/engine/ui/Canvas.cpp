/*
 * Keeps one shared list of enabled canvases, maintained by OnEnable and OnDisable, and works out
 * how far each canvas is scaled. Sorted is the way other code reaches the list, and scaleFactor
 * reads the screen size afresh on each call.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Reflection.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasModule.h"

#include <algorithm>
#include <cmath>

namespace folio {

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> s_canvases;
    return s_canvases;
}
}  // namespace

FOLIO_REGISTER(Canvas) {
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
    const float byWidth = std::log(static_cast<float>(Screen::width()) / k_ReferenceResolution.x);
    const float byHeight = std::log(static_cast<float>(Screen::height()) / k_ReferenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes the mean geometric: at 3840 x 1080 the ratios are 2 and 1, and a
    // match of 0.5 gives about 1.41, not 1.5.
    return std::exp(byWidth + (byHeight - byWidth) * match);
}

float Canvas::ScaleOf(const GameObject& go) {
    for (const Transform* t = go.transform(); t; t = t->parent())
        if (const auto* canvas = t->gameObject()->GetComponent<Canvas>()) return canvas->scaleFactor();
    return 1;
}

std::vector<Canvas*> Canvas::Sorted() {
    // A copy, so canvases enabled or disabled while a caller loops do not disturb it.
    std::vector<Canvas*> out = Enabled();
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::OnEnable() {
    Enabled().push_back(this);
    CanvasModule::Ensure();
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

}  // namespace folio
