/*
 * Keeps the lists of renderers, cameras and follow rigs and runs their part of each frame.
 * OnCameraUpdate prepares the renderers, then moves the rigs. OnRender updates visibility, calls
 * the camera's hooks and, with a Renderer2D attached and not headless, draws. UpdateVisibility
 * leaves its results on the renderers, and DrawFrame relies on them, so it must run first. A
 * loaded scene also gets a TilemapRenderer for each live Tilemap without one.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentCalls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tiled/Tilemap.h"

#include <algorithm>

namespace folio {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

void CallHook(const GameObject& go, void (Component::*hook)()) {
    CallComponents(go, [hook](Component& c) { (c.*hook)(); });
}

bool Overlaps(const Rect& a, const Rect& b) {
    // Touching edges count as overlap, so a box of zero width or height can still be visible.
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}
}  // namespace

RenderModule::RenderModule() {
    Engine::Instance().scenes().sceneLoaded.AddListener(
        [this](Scene& scene, LoadSceneMode) { AddTilemapRenderers(scene); });
}

RenderModule* RenderModule::Get() {
    return Engine::Exists() ? &Engine::Instance().RequireModule<RenderModule>() : nullptr;
}

// With null, OnRender skips drawing but still updates visibility and calls the camera hooks.
void RenderModule::Attach(Renderer2D* renderer) { m_renderer = renderer; }

void RenderModule::Add(Renderer& renderer) { m_renderers.Add(renderer); }

void RenderModule::Remove(Renderer& renderer) { m_renderers.Remove(renderer); }

void RenderModule::Add(Camera& camera) { AddOnce(m_cameras, camera); }
void RenderModule::Remove(Camera& camera) { std::erase(m_cameras, &camera); }
void RenderModule::Add(FollowCamera& rig) { AddOnce(m_rigs, rig); }
void RenderModule::Remove(FollowCamera& rig) { std::erase(m_rigs, &rig); }

size_t RenderModule::rendererCount() const { return m_renderers.count(); }

void RenderModule::AddTilemapRenderers(Scene& scene) {
    std::vector<Tilemap*> bare;
    scene.ForEachObject([&](GameObject& go) {
        if (go.IsDestroyRequested()) return;
        if (Tilemap* map = go.GetComponent<Tilemap>(); map && !go.GetComponent<TilemapRenderer>()) bare.push_back(map);
    });
    // Components are added after the walk, so the scene's objects do not change while
    // ForEachObject is going through them.
    for (Tilemap* map : bare) {
        auto* tiles = map->gameObject()->AddComponent<TilemapRenderer>();
        tiles->sortingOrder = map->sortingOrder();
    }
}

void RenderModule::OnCameraUpdate(float dt) {
    m_renderers.ForEach([](Renderer& r) { r.PrepareFrame(); });

    // Rigs may enable or disable others as they go; walk a copy.
    const std::vector<FollowCamera*> rigs = m_rigs;
    // Looking the pointer up in m_rigs first means a rig removed by an earlier one is never
    // dereferenced. Rigs added during the walk wait for the next call.
    for (FollowCamera* rig : rigs)
        if (std::find(m_rigs.begin(), m_rigs.end(), rig) != m_rigs.end()) rig->UpdateRig(dt);
}

void RenderModule::OnRender() {
    Camera* camera = Camera::main();
    // The hooks below run component code that may destroy the camera, so the raw pointer is read
    // again from held after each round of them.
    const Ref<Camera> held(camera);
    UpdateVisibility(camera);
    if (camera = held.get(); camera) CallHook(*camera->gameObject(), &Component::OnPreRender);
    if (m_renderer && !Application::isHeadless()) DrawFrame(held.get());
    if (camera = held.get(); camera) CallHook(*camera->gameObject(), &Component::OnPostRender);
}

void RenderModule::UpdateVisibility(const Camera* camera) {
    // With no camera nothing counts as visible, and renderers that were visible get
    // OnBecameInvisible.
    const Rect view = camera ? camera->view().WorldBounds() : Rect{};
    m_renderers.ForEach([&](Renderer& r) {
        Rect bounds;
        r.m_hasBounds = r.GetWorldBounds(bounds);
        const bool visible = camera && r.m_hasBounds && Overlaps(bounds, view);
        // Hooks run on a change, not every frame, and the flag is set first so that they see the
        // new state.
        if (visible == r.m_visible) return;
        r.m_visible = visible;
        CallHook(*r.gameObject(), visible ? &Component::OnBecameVisible : &Component::OnBecameInvisible);
    });
}

void RenderModule::DrawFrame(const Camera* camera) {
    const int w = m_renderer->outputWidth(), h = m_renderer->outputHeight();
    m_renderer->BeginFrame(camera ? camera->backgroundColor : Camera::k_PaperColor);
    m_list.Clear();
    if (camera) {
        const ViewTransform view = camera->view(w, h);
        // The context lasts one frame; m_warned belongs to the module, so what has been warned
        // about is remembered across frames.
        RenderContext context(m_list, *m_renderer, m_warned);
        camera->DrawBackground(context, view);
        // Without bounds a renderer is asked anyway, so that a bad sprite name gets its warning.
        m_renderers.ForEach([&](Renderer& r) {
            if (r.m_visible || !r.m_hasBounds) r.Draw(context);
        });
        m_renderer->Draw(m_list.Build(view));
    }
    // Runs with or without a camera, after the scene is drawn and before the frame's statistics
    // are read.
    if (m_overlay) m_overlay(*m_renderer);
    m_lastStats = m_renderer->frameStats();
}

}  // namespace folio
