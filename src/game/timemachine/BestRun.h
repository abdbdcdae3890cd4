#pragma once
// The ghost of the best run. On every page (the level template carries it) this records Juno's
// pose at each physics step from the page's start; when the page is passed (PagePassed, from the
// page-passed screen) the run replaces the page's stored track if it is better (BestRunTrack.h:
// more stars, or as many in less time). With the "GhostRun" preference on (1; off by default),
// the stored track plays beside her as a faint copy of her figure, one recorded step per physics
// step from the page's start, and hides when the track ends. The pause screen's switch
// (BestRunSwitch.h) shows or hides it during the page.
//
// The ghost is a bare sprite under this object ("BestRunGhost"): no body, no collider, nothing
// that touches or is touched by the page. A track file that cannot be used (bad JSON or data,
// another page's, cut short) is named in one warning with what is wrong; the page plays without
// a ghost and the next pass replaces the file.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "timemachine/BestRunTrack.h"

#include <optional>
#include <string>
#include <string_view>

namespace folio {

class Animator;
class PlayerCharacter;
class SpriteRenderer;

class BestRun final : public Component {
    FOLIO_TYPE(BestRun)
public:
    // The preference that shows the ghost (the settings screen's switch writes it).
    static constexpr const char* k_GhostRunKey = "GhostRun";

    // The page's recorder, or null.
    static BestRun* Instance() { return s_Instance.get(); }
    // Ends the recording of `page` and keeps it if it beats the stored track. Nothing when no
    // recorder is running on that page.
    static void PagePassed(std::string_view page, int stars);

    float ghostAlpha = 0.35f;  // the ghost's opacity, 0..1

    // Steps recorded so far, and steps of the stored track played so far.
    int Recorded() const { return static_cast<int>(m_run.frames.size()); }
    int Played() const { return m_played; }
    // The ghost is out and following its track.
    bool ShowingGhost() const;
    // Shows or hides the ghost from now on (the pause screen's switch); hidden, it still keeps
    // pace with the page, so it reappears where the track is at that step.
    void ShowGhost(bool on);

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    // Reads the page's stored track and builds its ghost, shown if GhostRun is on.
    void Begin();
    void Record();
    void Play();
    void Pass(int stars);

    bool m_begun = false;
    bool m_recording = false;
    bool m_ghostWanted = false;
    std::filesystem::path m_file;
    BestRunTrack m_run;
    std::optional<BestRunTrack> m_best;
    int m_played = 0;
    Ref<GameObject> m_ghost;
    Ref<SpriteRenderer> m_ghostSprite;
    Ref<PlayerCharacter> m_juno;
    Ref<Animator> m_junoAnimator;

    static Ref<BestRun> s_Instance;
};

}  // namespace folio
