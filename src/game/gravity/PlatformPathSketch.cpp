/*
 * Start turns the MovingPlatform's nodes into offsets from the first one and passes them to
 * Stroke, which adds one LineRenderer per call. The path's line sits on a parent object at the
 * first node and the ticks on its children, so the single object handed to GravityInverter stands
 * for the whole drawing.
 */
#include "gravity/PlatformPathSketch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "gravity/GravityInverter.h"
#include "gravity/MovingPlatform.h"

#include <vector>

namespace folio {

FOLIO_REGISTER(PlatformPathSketch) {
    type.Field("width", &PlatformPathSketch::width);
    type.Field("tickLength", &PlatformPathSketch::tickLength);
    type.Field("color", &PlatformPathSketch::color);
}

namespace {

// The points are local to `on`, so the line follows that object when it moves or turns.
LineRenderer* Stroke(GameObject& on, std::vector<Vector3> points, float width, Color color) {
    auto* line = on.AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->positions = std::move(points);
    line->startWidth = line->endWidth = width;
    line->color = color;
    line->texture = "pencil_line";
    line->textureMode = LineTextureMode::Tile;
    line->tileLength = 4;
    line->sortingLayer = "Background";
    return line;
}

}  // namespace

void PlatformPathSketch::Start() {
    const auto* platform = GetComponent<MovingPlatform>();
    // The first tick takes its direction from nodes 0 and 1, so fewer than two would read past the
    // end.
    if (!platform || platform->localNodes.size() < 2) return;
    // The path as the platform fixes it before its first frame, relative to its first node.
    std::vector<Vector3> nodes;
    for (const Vector3& node : platform->localNodes) nodes.push_back(transform()->TransformPoint(node));
    const Vector3 origin = nodes.front();
    for (Vector3& node : nodes) node = node - origin;

    GameObject* marks = GameObject::Create(name() + "Path");
    marks->transform()->SetPosition(origin);
    std::vector<Vector3> path = nodes;
    // Only the copy is closed; `nodes` keeps its length, so the first node doesn't get a second
    // tick.
    if (platform->platformType == MovingPlatformType::LOOP) path.push_back(nodes.front());
    Stroke(*marks, path, width, color);
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Each tick crosses the segment arriving at its node; node 0 has none and borrows the one
        // leaving it. From (0,0) to (4,0), across is (0,1) times 0.225, giving a tick 0.45 long.
        const Vector3 along = nodes[i == 0 ? 1 : i] - nodes[i == 0 ? 0 : i - 1];
        const Vector2 across = Vector2{-along.y, along.x}.normalized() * (tickLength * 0.5f);
        GameObject* tick = GameObject::Create("Node" + std::to_string(i), marks->transform());
        tick->transform()->SetLocalPosition(nodes[i]);
        Stroke(*tick, {Vector3(-across), Vector3(across)}, width * 1.3f, color);
    }
    GravityInverter::AddObjectToInvert(*marks);
}

}  // namespace folio
