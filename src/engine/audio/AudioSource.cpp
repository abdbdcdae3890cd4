/*
 * Tracks what a source is sounding by end times on the unscaled clock, next to voices on the
 * mixer. Play and PlayOneShot both go through Sound, which works out the end time and asks the
 * audio module for a voice. An empty voice changes nothing here, because isPlaying and
 * oneShotCount compare the clock with the end times and do not ask the mixer.
 */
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
    // A 3 second clip at pitch 1.5 ends 2 seconds from now. The pitch is read once, so changing it
    // later does not move the end time.
    s.endTime = looping ? std::numeric_limits<double>::infinity() : Now() + sound.length() / std::max(pitch, 1e-3f);
    if (AudioModule* audio = AudioModule::Get()) s.voice = audio->Play(sound, volume * volumeScale, pitch, looping);
    return s;
}

void AudioSource::Play() {
    // Must come before m_main is overwritten, or the old voice could no longer be stopped.
    if (AudioModule* audio = AudioModule::Existing(); audio && m_playing) audio->Stop(m_main.voice);
    // A clip with nothing to play (none, or missing) is over as soon as it starts.
    m_playing = clip && clip->loaded() && pitch > 0;
    if (m_playing) m_main = Sound(*clip, 1, loop);
}

void AudioSource::PlayOneShot(const AudioClipHandle& oneShot, float volumeScale) {
    if (!oneShot || !oneShot->loaded() || pitch <= 0) return;
    // Finished entries are dropped on each new one-shot, so the list does not grow over a long
    // run.
    PruneOneShots();
    m_oneShots.push_back(Sound(*oneShot, volumeScale, false));
}

void AudioSource::Stop() {
    AudioModule* audio = AudioModule::Existing();
    if (audio && m_playing) audio->Stop(m_main.voice);
    if (audio)
        for (const Sounding& s : m_oneShots) audio->Stop(s.voice);
    m_playing = false;
    m_oneShots.clear();
}

// m_playing stays true after a clip runs out, so the clock has to be checked as well.
bool AudioSource::isPlaying() const { return m_playing && Now() < m_main.endTime; }

int AudioSource::oneShotCount() const {
    PruneOneShots();
    return static_cast<int>(m_oneShots.size());
}

void AudioSource::PruneOneShots() const {
    const double now = Now();
    std::erase_if(m_oneShots, [now](const Sounding& s) { return now >= s.endTime; });
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace folio
