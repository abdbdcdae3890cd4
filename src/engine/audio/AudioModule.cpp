#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace folio {

namespace {
constexpr int k_MixChannels = 32;

void WarnSilentOnce(const std::string& why) {
    static bool warned = false;
    if (warned) return;
    warned = true;
    Debug::LogWarning("audio: " + why + "; sounds are silent");
}

// ALSA prints each step of a failed open on standard error itself (eight lines on a machine
// without a sound card), before SDL reports the failure in one. Its error hook is set on the
// library SDL uses, found by name, so nothing links against ALSA; without ALSA there is nothing
// to quiet. The warning above says what went wrong.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static const bool quiet = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return false;
        // Kept open for the run: the hook must outlive every call into the library.
        auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
        return setHandler && setHandler(&IgnoreAlsaError) == 0;
    }();
    (void)quiet;
}

bool Live(const AudioVoice& voice) {
    return voice.channel >= 0 && Mix_Playing(voice.channel) && Mix_GetChunk(voice.channel) == voice.chunk;
}
}  // namespace

AudioModule::~AudioModule() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    for (auto& [key, chunk] : m_chunks) {
        SDL_free(chunk->abuf);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioModule* AudioModule::Existing() {
    return Engine::Exists() ? Engine::Instance().GetModule<AudioModule>() : nullptr;
}

AudioModule* AudioModule::Get() {
    return Engine::Exists() ? &Engine::Instance().RequireModule<AudioModule>() : nullptr;
}

bool AudioModule::EnsureDevice() {
    if (m_tried) return m_open;
    m_tried = true;
    // Only the windowed platform starts SDL video; everywhere else there is nobody to listen.
    if (Application::isHeadless() || !SDL_WasInit(SDL_INIT_VIDEO)) {
        WarnSilentOnce("no audio device in this run");
        return false;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        WarnSilentOnce(std::string("the audio device did not open (") + Mix_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(k_MixChannels);
    Mix_QuerySpec(&m_deviceFrequency, &m_deviceFormat, &m_deviceChannels);
    m_open = true;
    return true;
}

Mix_Chunk* AudioModule::ChunkFor(const AudioClip& clip, float pitch) {
    const int step = std::max(1, static_cast<int>(std::lround(pitch * 100.0f)));
    auto& slot = m_chunks[{&clip, step}];
    if (slot) return slot;
    // Pitch by resampling: the samples claim a rate `step` percent of their own, and SDL's
    // converter stretches or squeezes them to the device rate.
    const int sourceRate = clip.frequency() * step / 100;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, sourceRate, m_deviceFormat, m_deviceChannels, m_deviceFrequency) < 0)
        return nullptr;
    const int bytes = static_cast<int>(clip.samples().size() * sizeof(int16_t));
    cvt.len = bytes;
    cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * std::max(1, cvt.len_mult)));
    std::memcpy(cvt.buf, clip.samples().data(), static_cast<size_t>(bytes));
    if (SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(cvt.buf);
        return nullptr;
    }
    slot = Mix_QuickLoad_RAW(cvt.buf, static_cast<Uint32>(cvt.len_cvt));
    return slot;
}

AudioVoice AudioModule::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
    if (!clip.loaded() || pitch <= 0 || !EnsureDevice()) return {};
    Mix_Chunk* chunk = ChunkFor(clip, pitch);
    if (!chunk) return {};
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return {};
    AudioVoice voice{channel, chunk};
    SetVolume(voice, volume);
    return voice;
}

void AudioModule::Stop(const AudioVoice& voice) {
    if (m_open && Live(voice)) Mix_HaltChannel(voice.channel);
}

bool AudioModule::IsSounding(const AudioVoice& voice) const { return m_open && Live(voice); }

void AudioModule::SetVolume(const AudioVoice& voice, float volume) {
    if (m_open && Live(voice))
        Mix_Volume(voice.channel, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

}  // namespace folio
