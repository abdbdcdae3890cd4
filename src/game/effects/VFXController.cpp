/*
 * Plays configured effects from pools and returns each instance when its lifetime is over. Awake
 * builds the pools and an index from the hash of each template's name; Trigger finds the effect
 * there and starts it at once or queues it; Update retires the expired, starts the due and then
 * moves the followers. The index and the queue hold pointers into vfxConfig, so that vector must
 * not be resized or replaced after Awake.
 */
#include "effects/VFXController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/RunSingleton.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tiled/Tilemap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace folio {

namespace {
// Effects are read here without any object to resolve paths against, so each path lookup gives
// null.
struct NoPaths final : FieldContext {
    GameObject* ResolveObject(std::string_view) const override { return nullptr; }
};
}  // namespace

void to_json(nlohmann::json& j, const VFX& vfx) {
    j = nlohmann::json::object();
    FieldCodec<TemplateHandle>::Write(vfx.vfxTemplate, j["template"]);
    j["lifetime"] = vfx.lifetime;
    nlohmann::json& overrides = j["overrides"] = nlohmann::json::array();
    for (const VFXOverride& o : vfx.vfxOverride) {
        nlohmann::json entry{{"tile", o.tile}};
        FieldCodec<TemplateHandle>::Write(o.vfxTemplate, entry["template"]);
        overrides.push_back(entry);
    }
}

void from_json(const nlohmann::json& j, VFX& vfx) {
    if (!j.is_object() || !j.contains("template")) throw FieldError{"an effect needs a \"template\""};
    FieldCodec<TemplateHandle>::Read(vfx.vfxTemplate, j["template"], NoPaths{});
    vfx.lifetime = j.value("lifetime", 1.0f);
    // With an infinite or NaN lifetime the test `expires <= now` in Update would never hold, and
    // the instance would never go back to its pool.
    if (!std::isfinite(vfx.lifetime) || vfx.lifetime < 0) throw FieldError{"lifetime must be 0 or more seconds"};
    // Reading into an effect that already has overrides replaces them instead of adding to them.
    vfx.vfxOverride.clear();
    for (const nlohmann::json& o : j.value("overrides", nlohmann::json::array())) {
        if (!o.is_object() || !o.contains("tile") || !o["tile"].is_string() || !o.contains("template"))
            throw FieldError{"an override needs a \"tile\" (a surface name) and a \"template\""};
        VFXOverride entry;
        entry.tile = o["tile"].get<std::string>();
        FieldCodec<TemplateHandle>::Read(entry.vfxTemplate, o["template"], NoPaths{});
        vfx.vfxOverride.push_back(std::move(entry));
    }
}

FOLIO_REGISTER(VFXController) {
    type.Field("vfxConfig", &VFXController::vfxConfig);
    type.Property<int>(
        "running", [](const VFXController& c) { return static_cast<int>(c.runningCount()); },
        [](VFXController&, int) { throw FieldError{"running is read-only"}; });
}

// Says whether `a` comes after `b`. The standard heaps keep the greatest element on top, so this
// reversed order puts the earliest there: of 2.0 and 1.5, 2.0 counts as later and 1.5 surfaces
// first. Records with a startAt compare by it, the others by expires, and ties go to the lower
// order number.
template <class T>
bool VFXController::Later<T>::operator()(const T& a, const T& b) const {
    if constexpr (requires { a.startAt; }) {
        if (a.startAt != b.startAt) return a.startAt > b.startAt;
    } else {
        if (a.expires != b.expires) return a.expires > b.expires;
    }
    return a.order > b.order;
}

VFXController* VFXController::Instance() {
    return RunSingleton::Find(s_Instance, []() -> VFXController* {
        // A template that failed (its error is logged) fails again: one report per run, not one
        // per footstep.
        if (s_TemplateFailed) return nullptr;
        GameObject* go = Instantiate(Template::Load("VFXController"));
        VFXController* made = go ? go->GetComponent<VFXController>() : nullptr;
        s_TemplateFailed = made == nullptr;
        return made;
    });
}

// 32-bit FNV-1a over the bytes of the name. The arithmetic is unsigned so that overflow wraps, and
// the cast to unsigned char keeps bytes above 127 from being sign-extended.
int VFXController::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void VFXController::Awake() {
    if (!RunSingleton::Claim(s_Instance, *this)) return;
    for (VFX& vfx : vfxConfig) {
        // An effect without a template gets no pool and no index entry.
        if (!vfx.vfxTemplate) continue;
        auto* pool = gameObject()->AddComponent<VFXInstancePool>();
        pool->SetPoolTemplate(vfx.vfxTemplate);
        pool->SetInitialPoolCount(k_PoolSize);
        vfx.pool = pool;
        for (const VFXOverride& o : vfx.vfxOverride) {
            GameObject* holder = GameObject::Create("vfxOverride", transform());
            auto* overridePool = holder->AddComponent<VFXInstancePool>();
            overridePool->SetPoolTemplate(o.vfxTemplate);
            overridePool->SetInitialPoolCount(k_PoolSize);
            // Of two overrides for the same tile, the later one takes the entry.
            vfx.vfxOverrideDictionnary[o.tile] = overridePool;
        }
        // Keyed by the template's name, so a second effect with the same template replaces the
        // first in the index.
        m_FxPools[StringToHash(vfx.vfxTemplate->name())] = &vfx;
    }
}

void VFXController::OnDestroy() { RunSingleton::Release(s_Instance, *this); }

void VFXController::Trigger(std::string_view name, Vector3 position, float startDelay, bool flip, Transform* parent,
                            const Tile* tileOverride) {
    Trigger(StringToHash(name), position, startDelay, flip, parent, tileOverride);
}

void VFXController::Trigger(int hash, Vector3 position, float startDelay, bool flip, Transform* parent,
                            const Tile* tileOverride) {
    const auto it = m_FxPools.find(hash);
    if (it == m_FxPools.end()) {
        Debug::LogError("VFX does not exist.");
        return;
    }
    // The surface name is copied, not the Tile pointer, because the tile may be gone before a
    // delayed effect starts.
    const std::string tile = tileOverride ? tileOverride->surface : std::string();
    if (startDelay > 0) {
        m_PendingFx.push(PendingVFX{it->second, position, Time::time() + startDelay, flip, parent, tile, m_Order++});
        return;
    }
    CreateInstance(*it->second, position, flip, parent, tile);
}

void VFXController::CreateInstance(const VFX& vfx, Vector3 position, bool flip, Transform* parent,
                                   std::string_view tile) {
    VFXInstancePool* pool = vfx.pool.get();
    if (!tile.empty()) {
        // A surface without an override falls back to the effect's own pool.
        if (const auto it = vfx.vfxOverrideDictionnary.find(tile); it != vfx.vfxOverrideDictionnary.end())
            pool = it->second.get();
    }
    if (!pool) return;
    VFXInstance& instance = pool->Pop();
    instance.expires = Time::time() + vfx.lifetime;
    // Written for both cases, since a reused instance may still be mirrored from its last use.
    if (Transform* t = instance.transform.get()) t->SetLocalScale(Vector3{flip ? -1.0f : 1.0f, 1, 1});
    // Assigned even when null, or a reused instance would go on following its former parent.
    instance.parent = parent;
    instance.SetPosition(position);
    m_RunningFx.push_back(Running{instance.weak_from_this(), instance.expires, m_Order++});
    std::push_heap(m_RunningFx.begin(), m_RunningFx.end(), Later<Running>{});
}

void VFXController::Update() {
    const float now = Time::time();
    // An effect of 0.5 s started at 10.0 goes back in the first update at 10.5 or later. pop_heap
    // moves the earliest record to the back, where it is read and then removed.
    while (!m_RunningFx.empty() && m_RunningFx.front().expires <= now) {
        std::pop_heap(m_RunningFx.begin(), m_RunningFx.end(), Later<Running>{});
        if (std::shared_ptr<VFXInstance> instance = m_RunningFx.back().instance.lock()) instance->ReturnToPool();
        m_RunningFx.pop_back();
    }
    // Runs after the returns, so instances freed this frame are back in their pools first. The
    // record is copied because pop would invalidate the reference from top. Lifetime counts from
    // this start, not from the Trigger call.
    while (!m_PendingFx.empty() && m_PendingFx.top().startAt <= now) {
        const PendingVFX pending = m_PendingFx.top();
        m_PendingFx.pop();
        CreateInstance(*pending.vfx, pending.position, pending.flip, pending.parent.get(), pending.tileOverride);
    }
    // Comes last so that effects started just above join their parent in the same frame. The
    // parent's position replaces the one given to Trigger; if the parent goes, the effect stays
    // where it last was.
    for (const Running& running : m_RunningFx) {
        if (std::shared_ptr<VFXInstance> instance = running.instance.lock()) {
            Transform* parent = instance->parent.get();
            Transform* own = instance->transform.get();
            if (parent && own) own->SetPosition(parent->position());
        }
    }
}

}  // namespace folio
