#pragma once
// Plays clips from a scene object. Its state follows the clips' lengths in real (unscaled) time
// whether or not a device is open: a sound started with Play sounds for length / pitch seconds,
// or until Stop when looping; one-shots overlap it and each other.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

namespace folio {

class AudioSource : public Component {
    FOLIO_TYPE(AudioSource)
public:
    AudioClipHandle clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    // Restarts `clip` from the beginning.
    void Play();
    // Plays `oneShot` once over whatever is sounding; the source's pitch and volume apply.
    void PlayOneShot(const AudioClipHandle& oneShot, float volumeScale = 1);
    // Silences the clip and every one-shot.
    void Stop();
    // The clip started by Play is still sounding.
    bool isPlaying() const;
    // One-shots still sounding.
    int oneShotCount() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Sounding {
        double endTime;  // unscaled seconds; infinite while looping
        AudioVoice voice;
    };
    static double Now();
    Sounding Sound(const AudioClip& sound, float volumeScale, bool looping) const;
    void PruneOneShots() const;

    bool m_playing = false;
    Sounding m_main{0, {}};
    mutable std::vector<Sounding> m_oneShots;
};

}  // namespace folio
