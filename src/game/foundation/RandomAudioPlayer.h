#pragma once
// Plays one clip drawn at random from a list, through the AudioSource on the same object. Each
// surface kind ("Grass", "Wood") may bring its own list; any other surface, and none, draws from
// `clips`. With `randomizePitch` each play lands within 1 +- `pitchRange`, so a step repeated on
// one surface never sounds quite the same twice.

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace folio {

class AudioSource;
struct Tile;

struct SurfaceClips {
    std::string surface;
    std::vector<AudioClipHandle> clips;
};

class RandomAudioPlayer : public Component {
    FOLIO_TYPE(RandomAudioPlayer)
public:
    std::vector<AudioClipHandle> clips;
    std::vector<SurfaceClips> overrides;
    bool randomizePitch = false;
    float pitchRange = 0.2f;

    // `surface` may be null: the default list plays.
    void PlayRandomSound(const Tile* surface);
    void PlayRandomSoundOn(const std::string& surface);
    void Stop();
    // The clip most recently drawn, or null before the first.
    const AudioClipHandle& lastClip() const { return m_LastClip; }

    void Awake() override;

private:
    const std::vector<AudioClipHandle>& ListFor(const std::string& surface) const;

    Ref<AudioSource> m_Source;
    std::unordered_map<std::string, std::vector<AudioClipHandle>> m_LookupOverride;
    AudioClipHandle m_LastClip;
};

}  // namespace folio
