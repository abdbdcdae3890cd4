/*
 * Records the player's pose in the physics steps of a page and, alongside, plays that page's
 * stored track on a sprite-only object. FixedUpdate drives both: its first call runs Begin, which
 * names the page, loads the track and builds the ghost, and the recording and the playback then
 * advance one frame at a time. PagePassed finds the running recorder through s_Instance and hands
 * it the stars; Pass ends the recording and writes the file only if the new run beats the loaded
 * track or there is none.
 */
#include "timemachine/BestRun.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCharacter.h"

#include <set>

namespace folio {

FOLIO_REGISTER(BestRun) {
    type.Field("ghostAlpha", &BestRun::ghostAlpha);
    type.Property<int>(
        "recorded", [](const BestRun& b) { return b.Recorded(); },
        [](BestRun&, int) { throw FieldError{"recorded is read-only"}; });
    type.Property<int>(
        "played", [](const BestRun& b) { return b.Played(); },
        [](BestRun&, int) { throw FieldError{"played is read-only"}; });
    type.Property<bool>(
        "showingGhost", [](const BestRun& b) { return b.ShowingGhost(); },
        [](BestRun&, bool) { throw FieldError{"showingGhost is read-only"}; });
}

Ref<BestRun> BestRun::s_Instance;

namespace {

// A damaged file is named once per run, however often its page is played again.
void WarnOnce(const std::filesystem::path& file, const std::string& what) {
    static std::set<std::filesystem::path> s_warned;
    // The set is keyed by path alone, so a second, different problem with the same file is not
    // logged either.
    if (s_warned.insert(file).second)
        Debug::LogWarning("Best run: '" + file.string() + "' " + what +
                          "; it is ignored, and the next pass replaces it");
}

}  // namespace

bool BestRun::ShowingGhost() const {
    const GameObject* ghost = m_ghost.get();
    return ghost && ghost->activeSelf();
}

void BestRun::Awake() { s_Instance = Ref<BestRun>(this); }

void BestRun::OnDestroy() {
    // Another recorder may have taken the place in its Awake before this one is destroyed; only
    // the current holder clears it.
    if (s_Instance.get() == this) s_Instance = {};
}

void BestRun::PagePassed(std::string_view page, int stars) {
    BestRun* run = Instance();
    // Before the first physics step m_recording is still false, so a pass reported that early does
    // nothing.
    if (run && run->m_recording && run->m_run.page == page) run->Pass(stars);
}

void BestRun::FixedUpdate() {
    // Both the recording and the ghost count steps from the first one after the page was built.
    if (!m_begun) Begin();
    if (m_recording) Record();
    if (m_ghost) Play();
}

void BestRun::Begin() {
    m_begun = true;
    m_run.page = gameObject()->scene() ? gameObject()->scene()->name() : std::string();
    m_file = BestRunTrack::FileFor(m_run.page);
    // A page name that gives no file gets neither a recording nor a ghost; m_begun is already set,
    // so this is not tried again.
    if (m_file.empty()) return;
    // Set before the load, so a page whose track is absent or damaged is still recorded.
    m_recording = true;
    std::string error;
    m_best = BestRunTrack::Load(m_file, m_run.page, error);
    if (!error.empty()) WarnOnce(m_file, error);
    if (!m_best) return;

    GameObject* ghost = GameObject::Create("BestRunGhost", transform());
    m_ghost = Ref<GameObject>(ghost);
    SpriteRenderer* sprite = ghost->AddComponent<SpriteRenderer>();
    sprite->sortingLayer = "Characters";
    sprite->sortingOrder = -2;  // behind Juno and the time machine's clone
    sprite->color = Color{1, 1, 1, ghostAlpha};
    m_ghostSprite = Ref<SpriteRenderer>(sprite);
    ShowGhost(PlayerPrefs::GetInt(k_GhostRunKey, 0) != 0);
}

void BestRun::ShowGhost(bool on) {
    m_ghostWanted = on;
    // A track that has run out stays hidden even when switched on: with 300 frames and m_played at
    // 300 the test fails.
    if (GameObject* ghost = m_ghost.get())
        ghost->SetActive(on && m_best && m_played < static_cast<int>(m_best->frames.size()));
}

void BestRun::Record() {
    // Once m_recording is off here, PagePassed ignores the run, so a cut-off track never reaches
    // the file.
    if (Recorded() >= BestRunTrack::k_MaxFrames) {
        m_recording = false;  // too long to keep
        return;
    }
    PlayerCharacter* juno = PlayerCharacter::PlayerInstance();
    if (!juno) return;
    // The animator is looked up again only when the player object changes, not in every step.
    if (m_juno.get() != juno) {
        m_juno = Ref<PlayerCharacter>(juno);
        m_junoAnimator = Ref<Animator>(juno->GetComponent<Animator>());
    }
    const Transform* t = juno->transform();
    const Vector3 p = t->position();
    const SpriteRenderer* sprite = juno->spriteRenderer.get();
    const Animator* animator = m_junoAnimator.get();
    const std::string_view state = animator ? animator->GetCurrentAnimatorStateInfo(0).name : std::string_view();
    m_run.Add(p.x, p.y, t->eulerAngles().z, sprite && sprite->flipX, state, sprite ? sprite->sprite : std::string());
}

void BestRun::Play() {
    GameObject* ghost = m_ghost.get();
    if (!ghost || !m_best) return;
    // m_played moves on whether or not the ghost is active, which is what keeps a hidden ghost in
    // pace.
    if (m_played >= static_cast<int>(m_best->frames.size())) {
        ghost->SetActive(false);
        return;
    }
    const BestRunFrame& frame = m_best->frames[m_played++];
    ghost->transform()->SetPositionAndRotation({frame.x, frame.y, 0}, Quaternion::Euler(0, 0, frame.angle));
    if (SpriteRenderer* sprite = m_ghostSprite.get()) {
        // SpriteOf indexes without a check; Load has refused indices outside the name tables, and
        // Add makes its own.
        sprite->sprite = m_best->SpriteOf(frame);
        sprite->flipX = frame.flipX;
    }
}

void BestRun::Pass(int stars) {
    m_recording = false;
    m_run.stars = stars;
    // A tie is not better, so the older track stays.
    if (m_run.frames.empty() || (m_best && !m_run.IsBetterThan(*m_best))) return;
    std::string error;
    if (!m_run.Save(m_file, error)) {
        Debug::LogWarning("Best run: could not save '" + m_file.string() + "' (" + error + "); the old track is kept");
        return;
    }
    // An existing ghost goes on along the new track from m_played; Play tests that count against
    // the current m_best at each step, so a shorter track simply ends it.
    m_best = m_run;
}

}  // namespace folio
