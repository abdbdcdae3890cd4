#pragma once
// The drawing back end over an SDL renderer: the texture cache, the frame's clear, the batches of
// a draw list (one SDL_RenderGeometry call per batch) and screenshots. The windowed platform
// makes one for its window; tests make one over a software renderer drawing into a surface.
//
// Draw-call figures are counted here, per frame, so that a page can be held to its budget.

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;

namespace folio {

struct Batch;

// Where drawables get their images: by resource name, loaded on first request.
class TextureSource {
public:
    virtual ~TextureSource() = default;
    // The texture of an image resource ("art/tiles.png"), or null when it cannot be loaded (a
    // warning naming the file is logged once). The pointer stays valid while the source lives.
    virtual const Texture* GetTexture(std::string_view resourceName) = 0;

    // Changes whenever the source gains or replaces a texture, and no two sources share one (not
    // even a source made where an earlier one was freed): a texture or a miss kept from an
    // earlier frame together with this number is still the answer while the number is the same.
    uint64_t generation() const { return m_generation; }

protected:
    TextureSource() : m_generation(NextGeneration()) {}
    void TexturesChanged() { m_generation = NextGeneration(); }

private:
    static uint64_t NextGeneration();
    uint64_t m_generation;
};

class Renderer2D final : public TextureSource {
public:
    // `renderer` stays the caller's and must outlive this object.
    explicit Renderer2D(SDL_Renderer* renderer);
    ~Renderer2D() override;
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    const Texture* GetTexture(std::string_view resourceName) override;
    // Starts decoding an image resource on a worker thread, so that the GetTexture that first
    // draws it (on this thread, which makes the texture) finds it decoded or waits only for the
    // rest. A page's sprites ask for theirs as they are enabled, so the page's images decode
    // side by side while it loads. Does nothing for a texture that is loaded, failed or on its
    // way; whatever goes wrong is reported by that GetTexture, as without it.
    void Prefetch(std::string_view resourceName);
    // A texture made from pixels in code, under `name`, replacing an earlier one of that name
    // (whose pointer then dangles). The surface stays the caller's.
    const Texture* AddTexture(std::string_view name, SDL_Surface* surface);

    // Size of the drawing target in pixels.
    int outputWidth() const;
    int outputHeight() const;

    struct FrameStats {
        int drawCalls = 0;  // SDL_RenderGeometry calls
        int vertices = 0;
        int triangles = 0;
    };
    // Clears the target and starts counting a new frame.
    void BeginFrame(const Color& clear);
    // Draws the batches in order, one draw call each.
    void Draw(const std::vector<Batch>& batches);
    // The figures of the frame since BeginFrame.
    const FrameStats& frameStats() const { return m_stats; }

    // Writes what has been drawn so far in this frame to a PNG file; call it before the frame
    // is presented. False, with a warning naming the file, on failure.
    bool SaveScreenshot(const std::filesystem::path& file) const;

    SDL_Renderer* sdl() const { return m_renderer; }

private:
    // Looked up by string_view, so that asking for a loaded texture builds no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    SDL_Renderer* m_renderer;
    std::unordered_map<std::string, std::unique_ptr<Texture>, NameHash, std::equal_to<>> m_textures;
    std::unordered_set<std::string, NameHash, std::equal_to<>> m_failed;
    // An image decoded, or why not: SDL keeps its errors per thread.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    struct Decoding {
        std::optional<std::filesystem::path> file;  // as Resources resolved it, when asked
        std::future<Decoded> image;                 // set when there is a file
    };
    static Decoded Decode(const std::filesystem::path& file);
    std::unordered_map<std::string, Decoding, NameHash, std::equal_to<>> m_decoding;
    FrameStats m_stats;
};

}  // namespace folio
