#pragma once
// The game's music: one loop at a time, kept across scene loads. A scene asks for its loop
// through a MusicCue; the same loop asked for again plays on undisturbed (pages of one chapter
// share theirs), another one fades the current one out and then fades in. The loops are
// music/NAME.ogg under the asset root, rendered at build time from their scores
// (tools/music). A loop that is missing is named in one warning and the game goes on silent.
//
// The volume follows the "MusicVolume" setting and is lowered, with a short ramp, while the
// game is paused (time scale 0) and while a scene move shows its loading card.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <set>
#include <string>

struct _Mix_Music;

namespace folio {

class MusicPlayer final : public Component {
    FOLIO_TYPE(MusicPlayer)
public:
    static constexpr float k_FadeSeconds = 0.8f;  // a loop's fade out and in
    static constexpr float k_DuckedLevel = 0.3f;  // of the set volume, paused or loading
    static constexpr float k_RampPerSecond = 2.0f;

    static MusicPlayer& Instance();
    // Plays the loop `track` (a name under music/); "" stops the music with a fade.
    static void Play(const std::string& track);
    static void ApplyVolume();

    // What is asked for, what plays (both "" for none), and the level the ramp stands at (0..1
    // of the set volume).
    std::string requestedTrack, playingTrack;
    float level = 1;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float TargetLevel() const;
    void StartRequested();
    void Free();

    static Ref<MusicPlayer> s_Instance;
    _Mix_Music* m_music = nullptr;
    std::set<std::string> m_warned;
};

// Put in a scene: asks for its music as the scene starts. An empty track takes the loop of the
// page's chapter ("chapterN", N counting the plan's chapters from 1); a scene that is no page
// gets none then.
class MusicCue final : public Component {
    FOLIO_TYPE(MusicCue)
public:
    std::string track;

    // The loop of the active scene's chapter, or "".
    static std::string ChapterTrack();

    void Start() override;
};

}  // namespace folio
