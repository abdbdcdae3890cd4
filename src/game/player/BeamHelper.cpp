/*
 * Keeps a two-point line and its texture tiling in step with the beam's ends. Waking registers the
 * beam as the shared instance; enabling it and each Update then redraw through Refresh, which does
 * nothing without a line renderer.
 */
#include "player/BeamHelper.h"

#include "engine/core/Reflection.h"
#include "engine/render/LineRenderer.h"

#include <cmath>

namespace folio {

Ref<BeamHelper> BeamHelper::s_Instance;

FOLIO_REGISTER(BeamHelper) {
    type.Field("startPosition", &BeamHelper::startPosition);
    type.Field("endPosition", &BeamHelper::endPosition);
    type.Property<int>(
        "textureRepeats", [](const BeamHelper& b) { return b.TextureRepeats(); },
        [](BeamHelper&, int) { throw FieldError{"textureRepeats is read-only"}; });
}

void BeamHelper::Awake() {
    line = GetComponent<LineRenderer>();
    s_Instance = this;
}

// Redraws on showing, so the line does not appear with the ends it had when it was hidden.
void BeamHelper::OnEnable() { Refresh(); }

void BeamHelper::Update() { Refresh(); }

void BeamHelper::OnDestroy() {
    // A newer beam may have taken over the instance; destroying an older one must not clear it.
    if (s_Instance.get() == this) s_Instance = nullptr;
}

int BeamHelper::TextureRepeats() const {
    return static_cast<int>(std::trunc(Vector2::Distance(startPosition, endPosition)));
}

void BeamHelper::Refresh() {
    LineRenderer* renderer = line.get();
    if (!renderer) return;
    renderer->SetPositionCount(2);
    renderer->SetPosition(0, Vector3(startPosition));
    renderer->SetPosition(1, Vector3(endPosition));
    // A beam shorter than a unit shows the texture once rather than not at all.
    const int repeats = TextureRepeats();
    // A length of 3.7 gives 3 repeats of about 1.23 units each, so whole tiles fill the beam
    // exactly. A length of 1.9 gives 1 and is stretched.
    renderer->textureMode = repeats > 1 ? LineTextureMode::Tile : LineTextureMode::Stretch;
    renderer->tileLength =
        repeats > 1 ? Vector2::Distance(startPosition, endPosition) / static_cast<float>(repeats) : 1.0f;
}

}  // namespace folio
