/*
 * Moves a platform along a path fixed in the world, one physics step at a time, and passes each
 * step's displacement to the riders. Start places the nodes and Init sets the starting state,
 * which ResetPlatform restores. FixedUpdate then spends the step's distance node by node, asking
 * ChooseNextNode for a new target at each arrival. Equal m_Current and m_Next mean there is
 * nowhere to go, which keeps one-node paths and finished ONCE platforms still.
 */
#include "gravity/MovingPlatform.h"

#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "gravity/PlatformCatcher.h"

namespace folio {

// Platforms move after their catchers have found this step's riders and before the riders' own
// motors take the step, so a rider moves with its platform in the same step.
inline constexpr int k_MovingPlatformOrder = UpdateOrders::k_Default - 10;

FOLIO_REGISTER(MovingPlatform) {
    type.UpdateOrder(k_MovingPlatformOrder);
    type.Field("platformCatcher", &MovingPlatform::platformCatcher);
    type.Field("speed", &MovingPlatform::speed);
    type.Field("platformType", &MovingPlatform::platformType);
    type.Field("startMovingOnlyWhenVisible", &MovingPlatform::startMovingOnlyWhenVisible);
    type.Field("isMovingAtStart", &MovingPlatform::isMovingAtStart);
    type.Field("localNodes", &MovingPlatform::localNodes);
    type.Field("waitTimes", &MovingPlatform::waitTimes);
    type.Field("motorAudio", &MovingPlatform::motorAudio);
    type.Property<std::vector<Vector3>>(
        "worldNode", [](const MovingPlatform& p) { return p.worldNode(); },
        [](MovingPlatform&, std::vector<Vector3>) { throw FieldError{"worldNode is read-only"}; });
    type.Property<int>(
        "currentNode", [](const MovingPlatform& p) { return p.CurrentNode(); },
        [](MovingPlatform&, int) { throw FieldError{"currentNode is read-only"}; });
    type.Property<Vector2>(
        "Velocity", [](const MovingPlatform& p) { return p.Velocity(); },
        [](MovingPlatform&, Vector2) { throw FieldError{"Velocity is read-only"}; });
    type.Operation("StartMoving", &MovingPlatform::StartMoving);
    type.Operation("StopMoving", &MovingPlatform::StopMoving);
    type.Operation("ResetPlatform", &MovingPlatform::ResetPlatform);
}

void MovingPlatform::Start() {
    m_Rigidbody2D = GetComponent<Rigidbody2D>();
    if (m_Rigidbody2D) m_Rigidbody2D->SetBodyType(RigidbodyType2D::Kinematic);
    if (!platformCatcher) platformCatcher = GetComponent<PlatformCatcher>();
    m_WorldNode.clear();
    // Converted once, so the nodes stay put while the platform moves; converting them later would
    // drag the path along with it.
    for (const Vector3& node : localNodes) m_WorldNode.push_back(transform()->TransformPoint(node));
    Init();
    m_SetUp = true;
}

void MovingPlatform::Init() {
    m_Current = 0;
    m_Dir = 1;
    m_Next = m_WorldNode.size() >= 2 ? 1 : 0;
    m_WaitTime = WaitAt(0);
    m_VeryFirstStart = false;
    // m_VeryFirstStart lets the first sight start the platform. It stays off without
    // isMovingAtStart, so such a platform waits for StartMoving even when it is seen.
    if (isMovingAtStart) {
        m_VeryFirstStart = true;
        m_Started = !startMovingOnlyWhenVisible;
    } else {
        m_Started = false;
    }
}

void MovingPlatform::ResetPlatform() {
    if (m_WorldNode.empty()) return;
    const Vector3 start = m_WorldNode[0];
    if (m_Rigidbody2D) m_Rigidbody2D->SetPosition(Vector2(start));
    transform()->SetPosition(start);
    Init();
}

// m_Current and m_Next are indices and stay valid, so the heading is kept: node (2, 1, 0) becomes
// (-2, -1, 0).
void MovingPlatform::InvertPlatform() {
    for (Vector3& node : m_WorldNode) node = -node;
}

void MovingPlatform::BecameVisible() {
    if (!m_VeryFirstStart) return;
    m_Started = true;
    m_VeryFirstStart = false;
}

float MovingPlatform::WaitAt(int node) const {
    return node >= 0 && node < static_cast<int>(waitTimes.size()) ? waitTimes[static_cast<size_t>(node)] : 0.0f;
}

Vector2 MovingPlatform::Position() const {
    return m_Rigidbody2D ? m_Rigidbody2D->position() : Vector2(transform()->position());
}

void MovingPlatform::MoveTo(Vector2 position) {
    if (m_Rigidbody2D) m_Rigidbody2D->MovePosition(position);
    else transform()->SetPosition({position.x, position.y, transform()->position().z});
}

// Runs on arrival, with m_Next still the node just reached. With three nodes, BACK_FORTH at node 2
// counts to 3 and turns to 3 - 2 = 1; back at node 0 it counts to -1 and turns to 1. FixedUpdate
// gets here only while the two indices differ, so there are at least two nodes.
void MovingPlatform::ChooseNextNode() {
    const int count = static_cast<int>(m_WorldNode.size());
    if (m_Dir >= 1) {
        if (++m_Next < count) return;
        switch (platformType) {
            case MovingPlatformType::ONCE:
                // With both indices equal, a later StartMoving alone does not move the platform;
                // Init has to pick a target again.
                m_Next = m_Current;
                m_Started = false;
                break;
            case MovingPlatformType::LOOP: m_Next = 0; break;
            case MovingPlatformType::BACK_FORTH:
                m_Next = count - 2;
                m_Dir = -1;
                break;
        }
    } else {
        if (--m_Next >= 0) return;
        switch (platformType) {
            case MovingPlatformType::ONCE:
                m_Next = m_Current;
                m_Started = false;
                break;
            case MovingPlatformType::LOOP: m_Next = count - 1; break;
            case MovingPlatformType::BACK_FORTH:
                m_Next = 1;
                m_Dir = 1;
                break;
        }
    }
}

void MovingPlatform::FixedUpdate() {
    m_StepDisplacement = Vector2::zero();
    if (!m_SetUp || !m_Started || m_Current == m_Next) {
        Hum(false);
        return;
    }
    const float dt = Time::fixedDeltaTime();
    if (m_WaitTime > 0) {
        // A wait of 0.05 with steps of 0.02 holds the platform for three steps (0.03, 0.01, -0.01
        // left); it moves in the fourth.
        m_WaitTime -= dt;
        Hum(false);
        return;
    }
    const Vector2 start = Position();
    Vector2 position = start;
    float distanceToGo = speed * dt;
    // Nodes on top of each other are passed without moving; a whole path of them ends the step.
    int standingReaches = 0;
    const int count = static_cast<int>(m_WorldNode.size());
    while (distanceToGo > 0 && m_Started && m_Current != m_Next) {
        const Vector2 target(m_WorldNode[static_cast<size_t>(m_Next)]);
        const Vector2 direction = target - position;
        // Distance left over at a node goes into the next stretch: with 1.5 to go and nodes
        // without waits at 0, 1 and 2, it passes 1 and ends at 1.5. Landing exactly on a node
        // takes the other branch and counts as an arrival in the next step.
        if (direction.sqrMagnitude() < distanceToGo * distanceToGo) {
            distanceToGo -= direction.magnitude();
            position = target;
            m_Current = m_Next;
            m_WaitTime = WaitAt(m_Current);
            ChooseNextNode();
            if (direction.sqrMagnitude() == 0 && ++standingReaches > count) break;
        } else {
            position += direction.normalized() * distanceToGo;
            distanceToGo = 0;
        }
        if (m_WaitTime > 0.001f) break;
    }
    // Units per step, not per second: speed 1 with a step of 0.02 gives 0.02.
    m_StepDisplacement = m_Velocity = position - start;
    MoveTo(position);
    if (PlatformCatcher* catcher = platformCatcher.get()) catcher->MoveCaughtObjects(m_Velocity);
    Hum(m_WaitTime <= 0.001f && m_Started && m_Current != m_Next);
}

// Called on every step, so it acts only when sound and motion disagree.
void MovingPlatform::Hum(bool moving) {
    AudioSource* audio = motorAudio.get();
    if (!audio || !audio->clip) return;
    if (moving && !audio->isPlaying()) audio->Play();
    else if (!moving && audio->isPlaying()) audio->Stop();
}

}  // namespace folio
