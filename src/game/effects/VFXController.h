#pragma once
// Short visual effects played by name through one controller that lives for the whole run
// (made from templates/VFXController.json when first asked for). Each configured effect has a
// template, whose name is the effect's name, and a lifetime in seconds; the controller keeps a
// pool of instances per template, can start an effect after a delay, swap in another template
// when the effect happens on a given surface (a footstep's dust on grass), mirror it, and make
// it follow a moving object. Instances go back to their pool once their lifetime has passed.
// Times are the engine's scaled game time, so effects freeze while the game is paused.
//
// Surfaces are named by kind ("Grass", "Wood"): a tile's `surface`, or a SurfaceMarker's.
//
//     VFXController::Instance()->Trigger("DustPuff", feet, 0, facingLeft, nullptr, groundTile);

#include "effects/VFXInstancePool.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

struct Tile;

// The template to use when the effect happens on `tile` (a surface kind).
struct VFXOverride {
    std::string tile;
    TemplateHandle vfxTemplate;
};

struct VFX {
    TemplateHandle vfxTemplate;
    float lifetime = 1;
    std::vector<VFXOverride> vfxOverride;
    // Built when the controller wakes.
    Ref<VFXInstancePool> pool;
    std::map<std::string, Ref<VFXInstancePool>, std::less<>> vfxOverrideDictionnary;
};

// Document forms: {"template": "DustPuff", "lifetime": 0.5,
//                  "overrides": [ {"tile": "Grass", "template": "DustPuffGrass"} ]}.
void to_json(nlohmann::json& j, const VFX& vfx);
void from_json(const nlohmann::json& j, VFX& vfx);

class VFXController : public Component {
    FOLIO_TYPE(VFXController)
public:
    static constexpr int k_PoolSize = 2;

    // The controller: the stored one, else the first in the loaded scenes, else one made from the
    // template "VFXController"; null when that cannot be made (then for the rest of the run).
    // Needs a running engine.
    static VFXController* Instance();
    // The string hash effects are registered and looked up by.
    static int StringToHash(std::string_view name);

    std::vector<VFX> vfxConfig;

    // Plays the effect `name` at `position` (local to its pool, which sits at the world origin)
    // after `startDelay` seconds, or at once for 0 or less. "VFX does not exist." is logged for
    // a name not configured. `tileOverride` may be null.
    void Trigger(std::string_view name, Vector3 position, float startDelay = 0, bool flip = false,
                 Transform* parent = nullptr, const Tile* tileOverride = nullptr);
    void Trigger(int hash, Vector3 position, float startDelay, bool flip, Transform* parent, const Tile* tileOverride);
    // Instances playing now, and effects waiting to start.
    size_t runningCount() const { return m_RunningFx.size(); }
    size_t pendingCount() const { return m_PendingFx.size(); }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    struct PendingVFX {
        const VFX* vfx = nullptr;
        Vector3 position;
        float startAt = 0;
        bool flip = false;
        Ref<Transform> parent;
        std::string tileOverride;
        long long order = 0;  // keeps records of one start time in the order they came
    };
    struct Running {
        std::weak_ptr<VFXInstance> instance;
        float expires = 0;
        long long order = 0;
    };
    template <class T>
    struct Later {
        bool operator()(const T& a, const T& b) const;
    };

    void CreateInstance(const VFX& vfx, Vector3 position, bool flip, Transform* parent, std::string_view tile);

    static inline Ref<VFXController> s_Instance;
    static inline bool s_TemplateFailed = false;
    std::map<int, VFX*> m_FxPools;
    // A heap, earliest expiry on top, walked whole each frame for the followers.
    std::vector<Running> m_RunningFx;
    std::priority_queue<PendingVFX, std::vector<PendingVFX>, Later<PendingVFX>> m_PendingFx;
    long long m_Order = 0;
};

}  // namespace folio
