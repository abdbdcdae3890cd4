#include "engine/ui/FocusScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace folio {

namespace {
Vector2 Middle(const Selectable& s) { return RectTransform::ScreenRectOf(*s.gameObject()).center(); }

// A hand-drawn loop: a rounded box round `rect` that starts off its line, goes once round and
// overshoots outwards, wavering a little, so that it reads as a pencil circle rather than a
// frame. `margin` and `waver` are screen pixels; `turn` shifts the waver and the start, for a
// second, lighter stroke.
std::vector<Vector2> PencilLoop(const Rect& rect, float margin, float waver, float turn) {
    constexpr int k_Points = 120;
    constexpr float k_Start = 3.6f, k_Sweep = 2 * std::numbers::pi_v<float> + 0.7f;
    const Vector2 c = rect.center();
    const float a = rect.width * 0.5f, b = rect.height * 0.5f;
    std::vector<Vector2> points;
    points.reserve(k_Points + 1);
    for (int i = 0; i <= k_Points; ++i) {
        const float t = static_cast<float>(i) / k_Points;
        const float angle = k_Start + turn + k_Sweep * t;
        // A squared-off circle (|x|^6 + |y|^6 = 1) hugs the box's corners.
        const float cs = std::cos(angle), sn = std::sin(angle);
        const float x = std::copysign(std::pow(std::abs(cs), 1.0f / 3.0f), cs);
        const float y = std::copysign(std::pow(std::abs(sn), 1.0f / 3.0f), sn);
        const float out = margin + waver * (std::sin(3 * angle + turn) + 2 * t * t * t);
        points.push_back({c.x + (a + out) * x, c.y + (b + out) * y});
    }
    return points;
}
}  // namespace

FOLIO_REGISTER(FocusScreen) {
    type.Field("firstSelected", &FocusScreen::firstSelected);
    type.Field("backButton", &FocusScreen::backButton);
}

const Canvas* FocusScreen::canvas() const { return GetComponent<Canvas>(); }

std::vector<Selectable*> FocusScreen::Navigable() const {
    const Canvas* own = canvas();
    if (!own) return {};
    std::vector<Selectable*> out = Selectable::InTreeOrder(*own);
    std::erase_if(out, [](const Selectable* s) { return !s->IsNavigable(); });
    return out;
}

Selectable* FocusScreen::selected() const {
    Selectable* s = m_selected.get();
    return s && s->IsNavigable() ? s : nullptr;
}

void FocusScreen::Select(Selectable* selectable) {
    const std::vector<Selectable*> navigable = Navigable();
    if (std::ranges::find(navigable, selectable) != navigable.end()) m_selected = selectable;
}

void FocusScreen::KeepSelectionValid() {
    const std::vector<Selectable*> navigable = Navigable();
    if (std::ranges::find(navigable, m_selected.get()) != navigable.end()) return;
    Selectable* first = firstSelected.get();
    if (std::ranges::find(navigable, first) == navigable.end()) first = navigable.empty() ? nullptr : navigable[0];
    m_selected = first;
}

void FocusScreen::Navigate(Vector2 direction) {
    KeepSelectionValid();
    const Selectable* from = m_selected.get();
    if (!from) return;
    const Vector2 origin = Middle(*from);
    const Rect fromRect = RectTransform::ScreenRectOf(*from->gameObject());
    // Elements in line with this one (overlapping it across the direction) come first, the
    // nearest of them; only without any does the nearest off the line count. So Right along a
    // row of buttons stays on the row, however close a picture above it stands.
    auto inLine = [&](const Rect& r) {
        return direction.x != 0 ? r.y < fromRect.y + fromRect.height && fromRect.y < r.y + r.height
                                : r.x < fromRect.x + fromRect.width && fromRect.x < r.x + r.width;
    };
    Selectable* best = nullptr;
    bool bestInLine = false;
    float bestScore = 0;
    for (Selectable* s : Navigable()) {
        const Vector2 v = Middle(*s) - origin;
        const float along = Vector2::Dot(v, direction);
        if (s == from || along <= 0) continue;
        const bool line = inLine(RectTransform::ScreenRectOf(*s->gameObject()));
        const float score = along + 2 * std::abs(v.x * direction.y - v.y * direction.x);
        if (!best || (line && !bestInLine) || (line == bestInLine && score < bestScore))
            best = s, bestScore = score, bestInLine = line;
    }
    if (best) m_selected = best;
}

void FocusScreen::Cycle(int step) {
    KeepSelectionValid();
    const std::vector<Selectable*> navigable = Navigable();
    if (navigable.empty()) return;
    const auto at = std::ranges::find(navigable, m_selected.get()) - navigable.begin();
    const auto n = static_cast<std::ptrdiff_t>(navigable.size());
    m_selected = navigable[static_cast<size_t>(((at + step) % n + n) % n)];
}

FocusScreen* FocusScreen::Top() {
    const std::vector<Canvas*> canvases = Canvas::Sorted();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        if (auto* screen = (*c)->GetComponent<FocusScreen>(); screen && screen->isActiveAndEnabled()) return screen;
    return nullptr;
}

void FocusScreen::OnEnable() {
    // A screen opened again starts from its first element, as a new one would.
    m_selected = nullptr;
    m_lastMouse.reset();
}

void FocusScreen::Update() {
    const bool top = Top() == this;
    if (top) {
        KeepSelectionValid();
        FollowMouse();
    }
    m_lastMouse = Input::mousePosition();
    // Read every frame, on top or not, so that a direction held while another screen had the
    // keys does not count as a fresh push here.
    const NavigationCommand command = m_input.Read(Time::unscaledDeltaTime());
    if (top) Act(command);
}

void FocusScreen::FollowMouse() {
    const Vector2 mouse = Input::mousePosition();
    if (!m_lastMouse || (mouse.x == m_lastMouse->x && mouse.y == m_lastMouse->y)) return;
    const GameObject* hit = EventSystem::Raycast(mouse);
    for (const Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject()->GetComponent<Selectable>()) {
            Select(s);
            return;
        }
}

void FocusScreen::Act(const NavigationCommand& command) {
    if (command.back && backButton && backButton->gameObject()->activeInHierarchy()) {
        backButton->Click();
        return;
    }
    if (command.cycle != 0) Cycle(command.cycle);
    if (command.move.x != 0 || command.move.y != 0) Navigate(command.move);
    if (command.submit)
        if (Selectable* s = selected()) s->Submit();
}

void FocusScreen::DrawSelection(UiPainter& painter) const {
    const Selectable* s = selected();
    if (!s || Top() != this) return;
    const Rect rect = RectTransform::ScreenRectOf(*s->gameObject());
    const float scale = Canvas::ScaleOf(*gameObject());
    const Color graphite{0.17f, 0.17f, 0.19f, 0.95f};
    const float margin = k_LoopMargin * scale, waver = k_LoopWaver * scale;
    painter.Stroke(PencilLoop(rect, margin, waver, 0), k_LoopWidth * scale, graphite);
    painter.Stroke(PencilLoop(rect, margin + waver, waver, 2.1f), k_LoopWidth * 0.5f * scale,
                   {graphite.r, graphite.g, graphite.b, 0.5f});
}

}  // namespace folio
