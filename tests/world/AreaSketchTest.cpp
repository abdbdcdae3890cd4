// An area sized in Tiled (only its collider's size is set) is drawn at that size.

#include "world/AreaSketch.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

// Expects the stroke to be centred on the object, spanning the longer side of the box and as thick
// as the shorter one: a 6 x 2 box gives ends at x -3 and 3 and width 2. With keepWidth the ends
// still follow the box, but the width stays 0.3 instead of becoming 0.25.
TEST(AreaSketch, TheStrokeRunsThroughTheBoxAlongItsLongerSide) {
    struct Case {
        const char* name;
        Vector2 size;
        bool keepWidth;
        Vector3 from, to;
        float width;
    };
    const Case cases[] = {
        {"PoolAlongX", {6, 2}, false, {-3, 0, 0}, {3, 0, 0}, 2},
        {"WallAlongY", {1, 4}, false, {0, -2, 0}, {0, 2, 0}, 1},
        {"LedgeKeepsItsPencilWidth", {6, 0.25f}, true, {-3, 0, 0}, {3, 0, 0}, 0.3f},
    };
    for (const Case& c : cases) {
        Engine engine;
        GameObject* go = GameObject::Create(c.name);
        // Inactive until the size, the line and keepWidth are all set, so activation meets the
        // finished setup.
        go->SetActive(false);
        go->AddComponent<BoxCollider2D>()->SetSize(c.size);
        auto* line = go->AddComponent<LineRenderer>();
        // These ends match no case's expected ends, so an untouched line fails.
        line->positions = {Vector3(-2, 0, 0), Vector3(2, 0, 0)};  // as the template draws it
        line->startWidth = line->endWidth = 0.3f;
        go->AddComponent<AreaSketch>()->keepWidth = c.keepWidth;
        go->SetActive(true);
        engine.RunFrame(1 / 60.0f);
        ASSERT_EQ(line->positions.size(), 2u) << c.name;
        EXPECT_EQ(line->positions[0], c.from) << c.name;
        EXPECT_EQ(line->positions[1], c.to) << c.name;
        EXPECT_FLOAT_EQ(line->startWidth, c.width) << c.name;
        EXPECT_FLOAT_EQ(line->endWidth, c.width) << c.name;
    }
}

}  // namespace
}  // namespace folio
