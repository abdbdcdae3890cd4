// Juno's drawing keeps inside her collider's sides: standing, running, jumping, crouching or
// pushing against a wall or a crate, no frame reaches into it by more than a pencil line. Checked
// on the baked sheet the game draws, frame by frame, for every state her state machine can show
// beside a wall.

#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace folio {
namespace {

using nlohmann::json;

// The width of her limbs' pencil line at the sheet's scale, units.
constexpr float k_LineWidth = 4.5f / 64.0f;
// What counts as drawn: the faint second pass of a line and the paper's grain do not.
constexpr int k_OpaqueAlpha = 128;

// States whose pose cannot keep to an upright capsule, and need not: lying on the ground after a
// fall, and the climb over a ledge's top, where the wall is below her.
const std::set<std::string> k_NotBesideAWall = {"Dead", "DeadLanding", "Climb"};

json Asset(const std::string& name) {
    const auto text = Resources::LoadText(name);
    if (!text) throw std::runtime_error("missing asset " + name);
    return json::parse(*text);
}

// The frames shown by the states of Juno's state machine that can stand beside a wall.
std::set<std::string> FramesBesideAWall() {
    const json controller = Asset("animators/Juno.json");
    std::set<std::string> clips;
    for (const json& layer : controller["layers"])
        for (const json& state : layer["states"]) {
            if (k_NotBesideAWall.count(state["name"].get<std::string>())) continue;
            clips.insert(state["clip"].get<std::string>());
            if (state.contains("clipsByParameter"))
                for (const json& t : state["clipsByParameter"]["thresholds"])
                    clips.insert(t["clip"].get<std::string>());
        }
    std::set<std::string> frames;
    for (const json& clip : controller["clips"])
        if (clips.count(clip["name"].get<std::string>()))
            for (const json& frame : clip["frames"]) frames.insert(frame.get<std::string>());
    return frames;
}

TEST(JunoSprite, NoFrameBesideAWallReachesPastHerSides) {
    float halfWidth = 0, offsetX = 0;
    const json juno = Asset("templates/Juno.json");
    for (const json& c : juno["components"])
        if (c["type"] == "CapsuleCollider2D") {
            halfWidth = c["size"][0].get<float>() / 2;
            offsetX = c["offset"][0].get<float>();
        }
    ASSERT_GT(halfWidth, 0) << "Juno's capsule";

    const json atlas = Asset("art/juno.atlas.json");
    const std::string png = (Resources::Root() / "art" / atlas["image"].get<std::string>()).string();
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(png.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded) << png << ": " << IMG_GetError();
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> sheet(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    ASSERT_TRUE(sheet);
    const float pixelsPerUnit = atlas["pixelsPerUnit"].get<float>();
    const auto alpha = [&](int x, int y) {
        return static_cast<const Uint8*>(sheet->pixels)[y * sheet->pitch + x * 4 + 3];
    };

    const std::set<std::string> frames = FramesBesideAWall();
    ASSERT_GT(frames.size(), 20u) << "standing, running, in the air, crouching, with crates";
    for (const std::string& name : frames) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(atlas["frames"].contains(name));
        const json& f = atlas["frames"][name];
        const int x0 = f["x"], y0 = f["y"], w = f["w"], h = f["h"];
        int left = w, right = -1;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                if (alpha(x, y) >= k_OpaqueAlpha) {
                    left = std::min(left, x - x0);
                    right = std::max(right, x - x0 + 1);
                }
        if (right < 0) continue;  // faded out entirely (the first respawn frame)
        // Either side may face the wall: she turns with the way she runs.
        const float pivot = f["pivot"][0].get<float>() * static_cast<float>(w);
        const float reach =
            std::max(pivot - static_cast<float>(left), static_cast<float>(right) - pivot) / pixelsPerUnit;
        EXPECT_LE(reach, halfWidth + std::abs(offsetX) + k_LineWidth)
            << "drawn " << reach << " units from her centre, her sides at " << halfWidth;
    }
}

}  // namespace
}  // namespace folio
