// The baked art against the data that names it: every frame Juno's animator plays is in the
// atlases, and the tile sheet has the tileset's size.

#include "engine/core/Resources.h"
#include "engine/render/SpriteLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace folio {
namespace {

nlohmann::json ReadAsset(const std::string& name) {
    const auto file = Resources::Resolve(name);
    if (!file) return nullptr;
    std::ifstream in(*file);
    return nlohmann::json::parse(in);
}

TEST(ArtTest, EveryFrameJunoPlaysIsInTheAtlases) {
    SpriteLibrary::Clear();
    const nlohmann::json animator = ReadAsset("animators/Juno.json");
    ASSERT_TRUE(animator.is_object());
    int frames = 0;
    for (const auto& clip : animator.at("clips"))
        for (const auto& frame : clip.at("frames")) {
            ++frames;
            const SpriteFrame* sprite = SpriteLibrary::Find(frame.get<std::string>());
            ASSERT_NE(sprite, nullptr) << frame;
            EXPECT_EQ(sprite->texture, "art/juno.png");
            // Juno stands 1.9 units tall: her frames must hold her.
            EXPECT_GE(sprite->size().y, 1.9f) << frame;
        }
    EXPECT_GE(frames, 49);
}

TEST(ArtTest, TileSheetMatchesTheTileset) {
    const nlohmann::json tileset = ReadAsset("tiled/sketch_tiles.tsj");
    const nlohmann::json sheet = ReadAsset("art/tiles.atlas.json");
    ASSERT_TRUE(tileset.is_object());
    ASSERT_TRUE(sheet.is_object()) << "art/tiles.svg is baked with the build";
    EXPECT_EQ(sheet.at("width"), tileset.at("imagewidth"));
    EXPECT_EQ(sheet.at("height"), tileset.at("imageheight"));
    EXPECT_EQ(tileset.at("image"), "../art/tiles.png");
}

}  // namespace
}  // namespace folio
