#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClipField.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <limits>

namespace folio {

FOLIO_REGISTER(AudioSource) {
    type.Field("clip", &AudioSource::clip);
    type.Field("volume", &AudioSource::volume);
    type.Field("pitch", &AudioSource::pitch);
    type.Field("loop", &AudioSource::loop);
    type.Field("playOnAwake", &AudioSource::playOnAwake);
    type.Property<bool>(
        "isPlaying", [](const AudioSource& s) { return s.isPlaying(); },
        [](AudioSource&, bool) { throw FieldError{"isPlaying is read-only"}; });
    type.Operation("Play", &AudioSource::Play);
    type.Operation("Stop", &AudioSource::Stop);
}

double AudioSource::Now() { return Time::unscaledTimeAsDouble(); }

AudioSource::Sounding AudioSource::Sound(const AudioClip& sound, float volumeScale, bool looping) const {
    Sounding s;
    s.endTime = looping ? std::numeric_limits<double>::infinity() : Now() + sound.length() / std::max(pitch, 1e-3f);
    if (AudioModule* audio = AudioModule::Get()) s.voice = audio->Play(sound, volume * volumeScale, pitch, looping);
    return s;
}

void AudioSource::Play() {
    if (AudioModule* audio = AudioModule::Existing(); audio && m_Playing) audio->Stop(m_Main.voice);
    // A clip with nothing to play (none, or missing) is over as soon as it starts.
    m_Playing = clip && clip->loaded() && pitch > 0;
    if (m_Playing) m_Main = Sound(*clip, 1, loop);
}

void AudioSource::PlayOneShot(const AudioClipHandle& oneShot, float volumeScale) {
    if (!oneShot || !oneShot->loaded() || pitch <= 0) return;
    PruneOneShots();
    m_OneShots.push_back(Sound(*oneShot, volumeScale, false));
}

void AudioSource::Stop() {
    AudioModule* audio = AudioModule::Existing();
    if (audio && m_Playing) audio->Stop(m_Main.voice);
    if (audio)
        for (const Sounding& s : m_OneShots) audio->Stop(s.voice);
    m_Playing = false;
    m_OneShots.clear();
}

bool AudioSource::isPlaying() const { return m_Playing && Now() < m_Main.endTime; }

int AudioSource::oneShotCount() const {
    PruneOneShots();
    return static_cast<int>(m_OneShots.size());
}

void AudioSource::PruneOneShots() const {
    const double now = Now();
    std::erase_if(m_OneShots, [now](const Sounding& s) { return now >= s.endTime; });
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace folio
