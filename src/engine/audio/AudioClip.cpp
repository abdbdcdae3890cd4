/*
 * Turns a sound name into a shared clip of 16-bit mono samples. Load answers from the cache, or
 * builds a clip, has ReadWav fill it and stores the result. ReadWav signals failure by leaving
 * samples and frequency at their defaults, which is what loaded() and length() go by.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>

#include <cstring>
#include <unordered_map>

namespace folio {

namespace {
std::unordered_map<std::string, std::shared_ptr<const AudioClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AudioClip>> s_cache;
    return s_cache;
}
}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(std::string(name)); it != cache.end()) return it->second;
    auto clip = std::make_shared<AudioClip>(std::string(name));
    clip->ReadWav();
    if (!clip->loaded()) Debug::LogWarning("audio: no sound 'sounds/" + std::string(name) + ".wav'");
    cache.emplace(std::string(name), clip);
    return clip;
}

float AudioClip::length() const {
    // With one channel, samples divided by rate is seconds: 66150 samples at 44100 Hz last 1.5.
    // The rate is 0 until a read has succeeded.
    return m_frequency > 0 ? static_cast<float>(m_samples.size()) / static_cast<float>(m_frequency) : 0.0f;
}

void AudioClip::ReadWav() {
    const auto file = Resources::Resolve("sounds/" + m_name, {".wav"});
    if (!file) return;
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file->string().c_str(), &format, &buffer, &bytes)) return;
    // Whatever the file holds becomes 16-bit mono at its own rate.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16SYS, 1, format.freq) >= 0) {
        // SDL converts in place, so the buffer needs room for the largest intermediate form, len
        // times len_mult: 1000 bytes with a len_mult of 2 take 2000.
        std::vector<Uint8> work(static_cast<size_t>(bytes) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
        std::memcpy(work.data(), buffer, bytes);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) == 0) {
            // len_cvt is the converted size in bytes, which can be smaller than the work buffer.
            m_samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
            std::memcpy(m_samples.data(), work.data(), m_samples.size() * sizeof(int16_t));
            m_frequency = format.freq;
        }
    }
    SDL_FreeWAV(buffer);
}

}  // namespace folio
