#include "engine/render/Renderer2D.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/DrawList.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstddef>

namespace folio {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
void DestroyTexture(Texture& t) {
    if (t.handle) SDL_DestroyTexture(t.handle);
    t.handle = nullptr;
}
}  // namespace

uint64_t TextureSource::NextGeneration() {
    static uint64_t s_last = 0;
    return ++s_last;
}

Renderer2D::Renderer2D(SDL_Renderer* renderer) : m_renderer(renderer) {
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

Renderer2D::~Renderer2D() {
    for (auto& [name, decoding] : m_decoding)
        if (decoding.image.valid())
            if (SDL_Surface* surface = decoding.image.get().surface) SDL_FreeSurface(surface);
    for (auto& [name, texture] : m_textures) DestroyTexture(*texture);
}

Renderer2D::Decoded Renderer2D::Decode(const std::filesystem::path& file) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    return {surface, surface ? std::string() : std::string(IMG_GetError())};
}

void Renderer2D::Prefetch(std::string_view resourceName) {
    if (m_textures.contains(resourceName) || m_failed.contains(resourceName) || m_decoding.contains(resourceName))
        return;
    Decoding& d = m_decoding[std::string(resourceName)];
    d.file = Resources::Resolve(resourceName);
    if (d.file) d.image = std::async(std::launch::async, [file = *d.file] { return Decode(file); });
}

const Texture* Renderer2D::GetTexture(std::string_view resourceName) {
    if (auto it = m_textures.find(resourceName); it != m_textures.end()) return it->second.get();
    if (m_failed.contains(resourceName)) return nullptr;
    const std::string name(resourceName);
    std::optional<std::filesystem::path> file;
    Decoded decoded;
    if (auto pending = m_decoding.find(resourceName); pending != m_decoding.end()) {
        file = pending->second.file;
        if (pending->second.image.valid()) decoded = pending->second.image.get();
        m_decoding.erase(pending);
    } else {
        file = Resources::Resolve(name);
        if (file) decoded = Decode(*file);
    }
    SDL_Surface* surface = decoded.surface;
    if (!surface) {
        m_failed.insert(name);
        Debug::LogWarning("Image '" + name + "' could not be loaded" +
                          (file ? ": " + decoded.error : std::string(": no such file in the assets")) +
                          "; what uses it is not drawn");
        return nullptr;
    }
    const Texture* texture = AddTexture(name, surface);
    SDL_FreeSurface(surface);
    return texture;
}

const Texture* Renderer2D::AddTexture(std::string_view name, SDL_Surface* surface) {
    if (auto pending = m_decoding.find(name); pending != m_decoding.end()) {
        if (pending->second.image.valid())
            if (SDL_Surface* decoded = pending->second.image.get().surface) SDL_FreeSurface(decoded);
        m_decoding.erase(pending);
    }
    SDL_Texture* handle = SDL_CreateTextureFromSurface(m_renderer, surface);
    if (!handle) {
        Debug::LogWarning("Image '" + std::string(name) + "' could not be made a texture: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    auto& slot = m_textures[std::string(name)];
    if (slot) DestroyTexture(*slot);
    slot = std::make_unique<Texture>(Texture{std::string(name), surface->w, surface->h, handle});
    if (auto failed = m_failed.find(name); failed != m_failed.end()) m_failed.erase(failed);
    TexturesChanged();
    return slot.get();
}

int Renderer2D::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return w;
}

int Renderer2D::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m_renderer, &w, &h);
    return h;
}

void Renderer2D::BeginFrame(const Color& clear) {
    m_stats = {};
    const Color32 c = Color32::From(clear);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(m_renderer);
}

void Renderer2D::Draw(const std::vector<Batch>& batches) {
    for (const Batch& b : batches) {
        if (b.indices.empty()) continue;
        SDL_RenderGeometry(m_renderer, b.texture ? b.texture->handle : nullptr,
                           reinterpret_cast<const SDL_Vertex*>(b.vertices.data()), static_cast<int>(b.vertices.size()),
                           b.indices.data(), static_cast<int>(b.indices.size()));
        ++m_stats.drawCalls;
        m_stats.vertices += static_cast<int>(b.vertices.size());
        m_stats.triangles += static_cast<int>(b.indices.size() / 3);
    }
}

bool Renderer2D::SaveScreenshot(const std::filesystem::path& file) const {
    const int w = outputWidth(), h = outputHeight();
    // In the order the window's renderers keep their pixels, so reading them back converts nothing.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok =
        shot && SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The back buffer's alpha is whatever blending left there; a screenshot is opaque.
        auto* pixels = static_cast<uint8_t*>(shot->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[y * shot->pitch + x * 4 + 3] = 255;
        // libpng's fast setting rather than SDL_image's default compression: the game waits
        // while a screenshot is written, and at the default level that took 120 ms, most of a
        // start-up to its first frame; the file comes out about a quarter larger.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(w);
        image.height = static_cast<png_uint_32>(h);
        image.format = PNG_FORMAT_BGRA;  // the bytes of SDL_PIXELFORMAT_ARGB8888
        image.flags = PNG_IMAGE_FLAG_FAST;
        ok = png_image_write_to_file(&image, file.c_str(), 0, shot->pixels, shot->pitch, nullptr) != 0;
        if (!ok) SDL_SetError("%s", image.message);
        png_image_free(&image);
    }
    if (!ok) Debug::LogWarning("Screenshot '" + file.string() + "' could not be written: " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace folio
