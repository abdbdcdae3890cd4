/*
 * Turns image files and surfaces into SDL textures, draws batches with them and writes the target
 * to a PNG. An image goes from Prefetch's worker, or straight from GetTexture, as a decoded
 * surface to AddTexture, which makes the texture on the calling thread. A name moves between three
 * tables: being decoded, loaded, or failed; GetTexture settles a pending one and AddTexture clears
 * a failed one. Each texture added changes the generation, which tells bindings to ask again. The
 * counts begin anew at BeginFrame and grow with each Draw.
 */
#include "engine/render/Renderer2D.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/DrawList.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace folio {

// Draw hands Vertex arrays to SDL through a reinterpret_cast, so a change that moves a member of
// either struct has to stop the build here.
static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, position) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, uv) == offsetof(SDL_Vertex, tex_coord));

namespace {
void DestroyTexture(Texture& t) {
    if (t.handle) SDL_DestroyTexture(t.handle);
    t.handle = nullptr;
}

// libpng reports a fault by jumping back to WritePng's setjmp, with its message kept first.
void OnPngError(png_structp png, png_const_charp message) {
    // The error pointer is the 256-byte buffer that WritePng gave to png_create_write_struct. The
    // text has to be copied before the jump, and libpng does not allow an error handler to return.
    std::snprintf(static_cast<char*>(png_get_error_ptr(png)), 256, "%s", message);
    png_longjmp(png, 1);
}
// Dropped on purpose: with no handler given, libpng would print them to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// Writes BGRA pixels (the bytes of SDL_PIXELFORMAT_ARGB8888) as an RGBA PNG, at zlib's fastest
// level and without row filters: the game waits while a screenshot is written, and at
// SDL_image's default compression that took 110 ms of the 150 it takes to start and show a first
// frame, against 13 ms now, for a file about a fifth larger. False, with the reason in `error`
// (256 bytes), on failure. Nothing here has a destructor: a fault jumps out of libpng's calls.
bool WritePng(const char* path, const uint8_t* pixels, int w, int h, int pitch, char* error) {
    FILE* out = std::fopen(path, "wb");
    if (!out) {
        std::snprintf(error, 256, "%s", std::strerror(errno));
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info stands for either allocation failing, and png_destroy_write_struct accepts a
    // pointer to a null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(out);
        std::snprintf(error, 256, "out of memory");
        return false;
    }
    // Every libpng fault after this point comes back here with `error` already filled in. `png`,
    // `info` and `out` are set before setjmp and not changed after it, so their values still hold
    // after the jump; a local changed in between would have to be volatile.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_set_bgr(png);
    // Rows are found by pitch, since a surface may pad them beyond w * 4 bytes; the offset is
    // computed as ptrdiff_t so that a large image does not overflow int.
    for (int y = 0; y < h; ++y) png_write_row(png, pixels + static_cast<ptrdiff_t>(y) * pitch);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a full disk can show up here after
    // every libpng call has succeeded.
    if (std::fclose(out) != 0) {
        std::snprintf(error, 256, "%s", std::strerror(errno));
        return false;
    }
    return true;
}
}  // namespace

// One counter serves all sources, which is what keeps their numbers apart. The first number given
// is 1, so the 0 a new SpriteBinding starts with matches no source.
uint64_t TextureSource::NextGeneration() {
    static uint64_t s_last = 0;
    return ++s_last;
}

Renderer2D::Renderer2D(SDL_Renderer* renderer) : m_renderer(renderer) {
    // Geometry without a texture blends by the renderer's draw mode; textured geometry goes by the
    // texture's own mode, set in AddTexture.
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

Renderer2D::~Renderer2D() {
    for (auto& [name, decoding] : m_decoding)
        if (decoding.image.valid())
            if (SDL_Surface* surface = decoding.image.get().surface) SDL_FreeSurface(surface);
    for (auto& [name, texture] : m_textures) DestroyTexture(*texture);
}

// Runs on the worker or on the calling thread and touches no member. The error text is copied here
// because another thread could not read it from SDL later.
Renderer2D::Decoded Renderer2D::Decode(const std::filesystem::path& file) {
    SDL_Surface* surface = IMG_Load(file.c_str());
    return {surface, surface ? std::string() : std::string(IMG_GetError())};
}

void Renderer2D::Prefetch(std::string_view resourceName) {
    if (m_textures.contains(resourceName) || m_failed.contains(resourceName) || m_decoding.contains(resourceName))
        return;
    // The entry is made before the file is looked for, so a name without a file is remembered too:
    // GetTexture then finds no path in it and gives the "no such file" warning.
    Decoding& d = m_decoding[std::string(resourceName)];
    d.file = Resources::Resolve(resourceName);
    if (!d.file) return;
    // The path is copied into the task, so the worker reads nothing from m_decoding while this
    // thread changes the map.
    d.image = std::async(std::launch::async, [file = *d.file] {
        Decoded decoded = Decode(file);
        SDL_TLSCleanup();  // SDL's per-thread error text, which it frees itself only on threads it made
        return decoded;
    });
}

const Texture* Renderer2D::GetTexture(std::string_view resourceName) {
    if (auto it = m_textures.find(resourceName); it != m_textures.end()) return it->second.get();
    if (m_failed.contains(resourceName)) return nullptr;
    const std::string name(resourceName);
    std::optional<std::filesystem::path> file;
    Decoded decoded;
    if (auto pending = m_decoding.find(resourceName); pending != m_decoding.end()) {
        file = pending->second.file;
        // Blocks until the worker is done. The future can be read only once, so the entry goes
        // right after, its path having been copied out for the warning.
        if (pending->second.image.valid()) decoded = pending->second.image.get();
        m_decoding.erase(pending);
    } else {
        file = Resources::Resolve(name);
        if (file) decoded = Decode(*file);
    }
    SDL_Surface* surface = decoded.surface;
    if (!surface) {
        // Remembered so that later requests neither go to the disk nor warn again; AddTexture
        // under this name lifts it.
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
    // Pixels given here win over a decode still under way for the same name, whose surface is
    // waited for and freed.
    if (auto pending = m_decoding.find(name); pending != m_decoding.end()) {
        if (pending->second.image.valid())
            if (SDL_Surface* decoded = pending->second.image.get().surface) SDL_FreeSurface(decoded);
        m_decoding.erase(pending);
    }
    // Made before the old texture is touched: if this fails, an earlier texture of the name stays
    // in use.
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
    // Bindings that still hold the replaced texture's pointer see the new generation and look it
    // up again.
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
    // The target is cleared opaque, whatever alpha `clear` has.
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, 255);
    SDL_RenderClear(m_renderer);
}

void Renderer2D::Draw(const std::vector<Batch>& batches) {
    for (const Batch& b : batches) {
        // An empty batch is neither sent nor counted. One with 8 vertices and 12 indices counts as
        // one call, 8 vertices and 4 triangles.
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
        // Alpha is the last of a pixel's four bytes: for x = 2 the pixel takes bytes 8 to 11 of
        // its row, and byte 11 is set.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[y * shot->pitch + x * 4 + 3] = 255;
        char error[256] = "";
        ok = WritePng(file.c_str(), static_cast<const uint8_t*>(shot->pixels), w, h, shot->pitch, error);
        // Handing the reason to SDL lets the one warning below serve SDL's failures and WritePng's
        // alike.
        if (!ok) SDL_SetError("%s", error);
    }
    if (!ok) Debug::LogWarning("Screenshot '" + file.string() + "' could not be written: " + SDL_GetError());
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

}  // namespace folio
