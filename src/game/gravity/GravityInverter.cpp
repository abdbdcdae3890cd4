#include "gravity/GravityInverter.h"

#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/ParticleSystem.h"
#include "gravity/MovingPlatform.h"
#include "input/PlayerInput.h"
#include "player/PlayerCharacter.h"
#include "player/Pushable.h"
#include "portals/PortalHolder.h"
#include "portals/PortalHooks.h"
#include "world/PageSketchbook.h"
#include "world/SketchMarks.h"
#include "world/TilemapSketchGenerator.h"

#include <algorithm>

namespace folio {

Ref<GravityInverter> GravityInverter::s_Instance;

FOLIO_REGISTER(GravityInverter) {
    type.Field("objectsToRotate", &GravityInverter::objectsToRotate);
    type.Field("floorDust", &GravityInverter::floorDust);
    type.Field("cerlingDust", &GravityInverter::cerlingDust);
    type.Field("turnAudio", &GravityInverter::turnAudio);
    type.Field("turnsTilemap", &GravityInverter::turnsTilemap);
    type.Property<bool>(
        "inverted", [](const GravityInverter& g) { return g.IsInverted(); },
        [](GravityInverter&, bool) { throw FieldError{"inverted is read-only"}; });
    type.Operation("Invert", &GravityInverter::Invert);
}

FOLIO_REGISTER(GravityInvertible) {}

namespace {

// Half turns about the view axis, written out so that turning there and back gives every
// number back bit for bit (a rotation built from sin and cos of 90 degrees would not: its cosine
// is not quite 0). The turn back is the inverse, so two flips leave a quaternion as it was.
constexpr Quaternion k_HalfTurn{0, 0, 1, 0};
constexpr Quaternion k_HalfTurnBack{0, 0, -1, 0};

// Half a turn about the world origin: (x, y, z) to (-x, -y, z), upside down.
void TurnAboutOrigin(Transform& t, const Quaternion& turn) {
    const Vector3 p = t.position();
    t.SetPositionAndRotation({-p.x, -p.y, p.z}, turn * t.rotation());
}

// Pencil marks lie at world positions, whatever their object's transform does: they are turned
// with it, or a turned page would leave its doodles, its exit's doorway and its hatching behind.
void TurnMarksAboutOrigin(GameObject& obj) {
    auto* marks = obj.GetComponent<SketchMarks>();
    if (!marks) return;
    for (size_t i = 0; i < marks->marks().size(); ++i) {
        SketchMark* mark = marks->Edit(i);
        mark->position = -mark->position;
        mark->axis = -mark->axis;
    }
}

// Half a turn about the object's own pivot.
void TurnInPlace(Transform& t, const Quaternion& turn) { t.SetRotation(turn * t.rotation()); }

void Play(const std::vector<Ref<ParticleSystem>>& dust) {
    for (const Ref<ParticleSystem>& ref : dust)
        if (ParticleSystem* system = ref.get()) system->Play();
}

template <class T>
bool Holds(const std::vector<Ref<T>>& list, const T* item) {
    return std::any_of(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; });
}

}  // namespace

void GravityInverter::AddObjectToInvert(GameObject& obj) {
    GravityInverter* inverter = Instance();
    if (!inverter || !inverter->gameObject()->activeInHierarchy()) return;
    if (Holds(inverter->objectsToRotate, &obj)) return;
    inverter->objectsToRotate.emplace_back(&obj);
    inverter->Add(obj);
}

void GravityInverter::Add(GameObject& obj) {
    if (obj.GetComponent<Pushable>() && !Holds(boxes, &obj)) boxes.emplace_back(&obj);
    if (auto* platform = obj.GetComponent<MovingPlatform>(); platform && !Holds(movingPlatforms, platform))
        movingPlatforms.emplace_back(platform);
}

void GravityInverter::InvertIfNeed() {
    if (GravityInverter* inverter = Instance(); inverter && inverter->gameObject()->activeInHierarchy())
        inverter->Invert();
}

bool GravityInverter::IsInverted() const { return transform()->up().y < 0; }

void GravityInverter::Awake() {
    s_Instance = this;
    PortalHooks::InstallGravityInverter(&GravityInverter::InvertIfNeed,
                                        [](GameObject& obj) { GravityInverter::AddObjectToInvert(obj); });
}

void GravityInverter::Start() {
    // Objects the scene lists are sorted like registered ones, so that a listed crate also lands
    // upright and at rest.
    std::vector<Ref<GameObject>> listed;
    if (turnsTilemap) {
        if (GameObject* tiles = GameObject::FindWithTag("Tilemap")) listed.emplace_back(tiles);
        // What draws the tiles and the sheet under them turns with them.
        if (auto* sketch = FindObjectOfType<TilemapSketchGenerator>()) listed.emplace_back(sketch->gameObject());
        if (auto* sheet = FindObjectOfType<PageSketchbook>()) listed.emplace_back(sheet->gameObject());
    }
    for (const Ref<GameObject>& ref : objectsToRotate)
        if (GameObject* obj = ref.get(); obj && !Holds(listed, obj)) listed.emplace_back(obj);
    objectsToRotate = std::move(listed);
    for (const Ref<GameObject>& ref : objectsToRotate)
        if (GameObject* obj = ref.get()) Add(*obj);
    // A portal holder that started before this inverter registered its portals with nobody.
    if (const PortalHolder* holder = PortalHolder::Instance()) {
        if (GameObject* main = holder->GetMainPortal()) AddObjectToInvert(*main);
        if (GameObject* secondary = holder->GetSecondaryPortal()) AddObjectToInvert(*secondary);
    }
    if (GameObject* camera = GameObject::FindWithTag("MainCamera"))
        if (auto* rig = camera->GetComponent<FollowCamera>()) rig->worldUpOverride = transform();
}

void GravityInverter::OnDestroy() {
    if (s_Instance.get() == this) s_Instance = nullptr;
}

void GravityInverter::Invert() {
    const bool wasUpright = !IsInverted();
    const Quaternion& turn = wasUpright ? k_HalfTurn : k_HalfTurnBack;
    for (const Ref<GameObject>& ref : objectsToRotate)
        if (GameObject* obj = ref.get(); obj && !obj->IsDestroyRequested()) {
            TurnAboutOrigin(*obj->transform(), turn);
            TurnMarksAboutOrigin(*obj);
        }
    for (const Ref<GameObject>& ref : boxes) {
        GameObject* box = ref.get();
        if (!box || box->IsDestroyRequested()) continue;
        TurnInPlace(*box->transform(), turn);
        if (auto* body = box->GetComponent<Rigidbody2D>()) {
            body->SetVelocity(Vector2::zero());
            body->SetAngularVelocity(0);
        }
    }
    for (const Ref<MovingPlatform>& ref : movingPlatforms)
        if (MovingPlatform* platform = ref.get()) platform->InvertPlatform();
    Play(wasUpright ? floorDust : cerlingDust);
    if (AudioSource* audio = turnAudio.get(); audio && audio->clip) audio->Play();
    if (PlayerCharacter* player = PlayerCharacter::PlayerInstance()) player->OnGravityInvert();
    TurnInPlace(*transform(), turn);
    if (PlayerInput* input = PlayerInput::Instance()) input->IsInverted = !input->IsInverted;
    Debug::Log(wasUpright ? "Gravity inverted: the page is upside down" : "Gravity inverted: the page is upright");
}

void GravityInvertible::Start() { GravityInverter::AddObjectToInvert(*gameObject()); }

}  // namespace folio
