#include "world/AreaSketch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"

namespace folio {

FOLIO_REGISTER(AreaSketch) { type.Field("keepWidth", &AreaSketch::keepWidth); }

void AreaSketch::Start() {
    auto* line = GetComponent<LineRenderer>();
    const auto* box = GetComponent<BoxCollider2D>();
    if (!line || !box) return;
    const Vector2 size = box->size(), centre = box->offset();
    // Along x where the box is wider, so a pool's surface runs on top (the stroke's left edge).
    const Vector2 half = size.x >= size.y ? Vector2(size.x * 0.5f, 0) : Vector2(0, size.y * 0.5f);
    line->useWorldSpace = false;
    line->positions = {Vector3(centre - half), Vector3(centre + half)};
    if (!keepWidth) line->startWidth = line->endWidth = size.x >= size.y ? size.y : size.x;
}

}  // namespace folio
