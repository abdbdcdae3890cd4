#pragma once
// The base of everything drawn in the world: sprites, lines, meshes, tile layers, particles. A
// renderer has a sorting layer (by name, see SortingLayers.h) and a sorting order within it, is
// listed with the render module while it is enabled on an active object, and tells the
// components of its object when it comes into or goes out of the main camera's view
// (OnBecameVisible / OnBecameInvisible, judged on its world bounds once per frame, headless runs
// included). A renderer that is disabled or deactivated while visible leaves the view silently.
//
// Data fields: "sortingLayer", "sortingOrder".

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"

#include <string>
#include <string_view>
#include <unordered_set>

namespace folio {

class DrawList;
class SpriteBinding;
class TextureSource;

// What a renderer draws with during one frame.
class RenderContext {
public:
    RenderContext(DrawList& list, TextureSource& textures, std::unordered_set<std::string>& warned)
        : m_list(list), m_textures(textures), m_warned(warned) {}

    DrawList& list() { return m_list; }
    TextureSource& textures() { return m_textures; }

    // The image of `who`'s sprite through its binding, and the sprite's rectangle in it as uv
    // coordinates (min and max corners). False when there is nothing to draw: a sprite name no
    // atlas knows (with a warning naming `who`'s object and the sprite, once per pair) or an
    // image that cannot be loaded (the texture source warns).
    bool SpriteImage(const Component& who, SpriteBinding& binding, std::string_view sprite, const Texture*& image,
                     Rect& uv);
    // A warning, logged once per distinct message.
    void WarnOnce(const std::string& message);

private:
    DrawList& m_list;
    TextureSource& m_textures;
    std::unordered_set<std::string>& m_warned;
};

class Renderer : public Component {
    FOLIO_TYPE(Renderer)
public:
    std::string sortingLayer = "Default";
    int sortingOrder = 0;

    // In the main camera's view as of this frame's render pass.
    bool isVisible() const { return m_visible; }

    // The world box this renderer covers now; false when it has nothing to draw.
    virtual bool GetWorldBounds(Rect& out) const = 0;
    // Adds this frame's geometry (while drawing, when visible or without bounds).
    virtual void Draw(RenderContext& context) = 0;
    // Once per frame before the cameras move, drawing or not (e.g. a sprite takes its animator's
    // frame).
    virtual void PrepareFrame() {}

    void OnEnable() override;
    void OnDisable() override;

protected:
    int sortingLayerIndex() const;

private:
    friend class RenderModule;
    bool m_visible = false;
    bool m_hasBounds = false;
};

}  // namespace folio
