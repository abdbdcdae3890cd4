#pragma once
// Ties rendering into the frame loop. It keeps the enabled cameras, follow rigs and renderers,
// and each frame:
//   OnCameraUpdate: renderers prepare (sprites take their animators' frames), then the follow
//     rigs move their cameras;
//   OnRender: visibility against the main camera (OnBecameVisible / OnBecameInvisible), the main
//     camera object's OnPreRender, drawing, then its OnPostRender.
// Everything but the drawing itself also runs headless, so that game logic that reads sprites,
// cameras or visibility behaves the same with and without a window. Drawing happens only while a
// Renderer2D is attached and the application is not headless.
//
// Tile layers: when a scene loads, every Tilemap in it without a TilemapRenderer gets one (with
// the layer's own sorting order), so that pages from the map loader draw without it knowing of
// rendering.
//
// Screen overlay: one drawing step (the interface canvases) runs after the world and before the
// immediate-mode pass, in target pixels, whether or not there is a camera.
//
// The module is created on first use (by the first camera or renderer to be enabled).

#include "engine/core/Engine.h"
#include "engine/core/WalkableList.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer2D.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace folio {

class Camera;
class FollowCamera;
class Renderer;
class Scene;

class RenderModule final : public EngineModule {
public:
    RenderModule();

    // The running engine's module, created on first use; null without an engine.
    static RenderModule* Get();

    // Starts drawing through `renderer` (not owned; null stops). The platform keeps it alive
    // longer than the engine; a windowed run adds the immediate-mode pass after this module.
    void Attach(Renderer2D* renderer);
    Renderer2D* renderer() const { return m_renderer; }

    // Sets the step drawn over the world each frame (null: none).
    void SetScreenOverlay(std::function<void(Renderer2D&)> draw) { m_overlay = std::move(draw); }

    // The figures of the last frame drawn: draw calls, vertices, triangles.
    const Renderer2D::FrameStats& lastFrameStats() const { return m_lastStats; }

    // -- listing, by the components themselves --
    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(FollowCamera& rig);
    void Remove(FollowCamera& rig);
    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return m_cameras; }
    size_t rendererCount() const;

    void OnCameraUpdate(float dt) override;
    void OnRender() override;

private:
    void AddTilemapRenderers(Scene& scene);
    void UpdateVisibility(const Camera* camera);
    void CallOnCameraObject(const Camera& camera, void (Component::*hook)());
    void DrawFrame(const Camera* camera);

    Renderer2D* m_renderer = nullptr;
    std::function<void(Renderer2D&)> m_overlay;
    WalkableList<Renderer> m_renderers;
    std::vector<Camera*> m_cameras;
    std::vector<FollowCamera*> m_rigs;
    DrawList m_list;
    Renderer2D::FrameStats m_lastStats;
    std::unordered_set<std::string> m_warned;
};

}  // namespace folio
