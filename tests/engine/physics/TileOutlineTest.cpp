// Tile colliders merged into outline paths: an L-shaped region, a region with a hole, and the
// grid read from a Tilemap component as the Tiled loader leaves it.

#include "PhysicsTestSupport.h"

#include "engine/tiled/Tilemap.h"

namespace folio {
namespace {

using physicstest::PhysicsTest;

float Area(const std::vector<Vector2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Rows listed top first, '#' solid.
std::vector<bool> Grid(const std::vector<std::string>& rowsTopFirst) {
    std::vector<bool> cells;
    for (auto row = rowsTopFirst.rbegin(); row != rowsTopFirst.rend(); ++row)
        for (char c : *row) cells.push_back(c == '#');
    return cells;
}

class TileOutline : public PhysicsTest {
protected:
    CompositeCollider2D* Tiles(Vector2 position, const std::vector<std::string>& rows) {
        GameObject* go = Object("Tilemap", position);
        auto* tiles = go->AddComponent<TilemapCollider2D>();
        auto* composite = go->AddComponent<CompositeCollider2D>();
        tiles->SetTiles({0, 0}, {1, 1}, static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), Grid(rows));
        return composite;
    }
};

TEST_F(TileOutline, AnLShapedRegionIsOneClosedCounterClockwisePath) {
    CompositeCollider2D* c = Tiles({10, 0}, {"#..", "#..", "###"});
    auto* tiles = c->GetComponent<TilemapCollider2D>();
    EXPECT_TRUE(tiles->IsMergedIntoComposite());
    EXPECT_EQ(tiles->shapeCount(), 0);  // the composite holds the geometry
    ASSERT_EQ(c->GetPathCount(), 1);
    const std::vector<Vector2>& path = c->GetPath(0);
    EXPECT_EQ(path.size(), 6u);            // corners only
    EXPECT_NE(path.front(), path.back());  // closed: the last point joins the first
    EXPECT_FLOAT_EQ(Area(path), 5.0f);     // five cells, counter-clockwise
    EXPECT_EQ(c->shapeCount(), 1);         // one chain loop

    const Bounds b = c->bounds();
    EXPECT_NEAR(b.min().x, 10, 1e-5f);
    EXPECT_NEAR(b.max().x, 13, 1e-5f);
    EXPECT_NEAR(b.max().y, 3, 1e-5f);
    // The inner corner is hit from the empty side.
    const RaycastHit2D hit = Physics2D::Raycast({12.5f, 3}, Vector2::down(), 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, c);
    EXPECT_NEAR(hit.point.y, 1, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4f);
}

TEST_F(TileOutline, AHoleIsAPathOfItsOwnAndRaysInsideTheSolidSeeOnlyTheHole) {
    CompositeCollider2D* c = Tiles({0, 0}, {"####", "#..#", "####"});
    ASSERT_EQ(c->GetPathCount(), 2);
    int outer = 0, holes = 0;
    for (const auto& path : c->paths()) {
        EXPECT_EQ(path.size(), 4u);
        if (Area(path) > 0) ++outer;
        else ++holes;
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(holes, 1);
    EXPECT_FLOAT_EQ(Area(c->GetPath(0)) + Area(c->GetPath(1)), 10.0f);  // 12 cells minus the hole's 2

    // From inside the hole, its walls at x = 1 and x = 3, with normals into the hole; to a ray
    // the outline is a line, so one from inside the solid meets the hole's wall from behind.
    const RaycastHit2D left = Physics2D::Raycast({2, 1.5f}, Vector2::left(), 10);
    EXPECT_NEAR(left.point.x, 1, 1e-4f);
    EXPECT_NEAR(left.normal.x, 1, 1e-4f);
    EXPECT_NEAR(Physics2D::Raycast({2, 1.5f}, Vector2::right(), 10).point.x, 3, 1e-4f);
    EXPECT_NEAR(Physics2D::Raycast({0.5f, 1.5f}, Vector2::right(), 10).point.x, 1, 1e-4f);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 1.5f}), nullptr);
    EXPECT_NEAR(Physics2D::CircleCast({2, 1.5f}, 0.25f, Vector2::down(), 10).centroid.y, 1.25f, 1e-3f);

    // A crate dropped into the hole rests on its floor.
    BoxCollider2D* crate = Box("Crate", {2, 1.6f}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic);
    Step(60);
    EXPECT_NEAR(crate->attachedRigidbody()->position().y, 1.25f, 0.02f);
    EXPECT_TRUE(crate->IsTouching(c));
}

TEST_F(TileOutline, TheGridComesFromTheTilemapComponent) {
    GameObject* go = Object("Ground", {0, 0});
    auto* map = go->AddComponent<Tilemap>();
    map->Resize(4, 2);
    map->SetCollision(true);
    for (int x = 0; x < 4; ++x) map->SetTile({x, 0}, Tile{});
    map->SetTile({3, 1}, Tile{});
    auto* tiles = go->AddComponent<TilemapCollider2D>();
    auto* composite = go->AddComponent<CompositeCollider2D>();
    ASSERT_EQ(composite->GetPathCount(), 1);
    EXPECT_EQ(composite->pointCount(), 6);
    EXPECT_TRUE(tiles->IsSolid(3, 1));

    // Without the composite, the tilemap collider carries the loops itself.
    composite->SetEnabled(false);
    EXPECT_EQ(tiles->shapeCount(), 1);
    EXPECT_NEAR(Physics2D::Raycast({0.5f, 5}, Vector2::down(), 10).point.y, 1, 1e-4f);
    EXPECT_EQ(Physics2D::Raycast({0.5f, 5}, Vector2::down(), 10).collider, tiles);
}

// A room walled in on every side: what falls inside lands on the hole's floor and stays there.
TEST_F(TileOutline, ABodyInsideAClosedRoomRestsOnItsFloor) {
    Tiles({0, 0}, {"########", "#......#", "#......#", "#......#", "########"});
    BoxCollider2D* crate = Box("Crate", {4, 2.5f}, {1, 1}, RigidbodyType2D::Dynamic);
    Step(100);
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.02f) << "on the floor at y = 1";
}

}  // namespace
}  // namespace folio
