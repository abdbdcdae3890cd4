#pragma once
// The audio device and its mixer channels. The device opens on the first sound played, and only
// under the windowed platform: headless runs, tests and a machine without a working device play
// nothing, with one warning for the whole run. Sources keep their own state either way, so game
// logic never depends on whether anything was heard.

#include "engine/core/Engine.h"

#include <map>
#include <utility>

struct Mix_Chunk;

namespace folio {

class AudioClip;

// One sound on the mixer; stale once its channel moves on to another sound.
struct AudioVoice {
    int channel = -1;
    const Mix_Chunk* chunk = nullptr;
};

class AudioModule final : public EngineModule {
public:
    ~AudioModule() override;

    // The running engine's module, created on first use; null without an engine.
    static AudioModule* Get();
    // The module if something has played already; stopping never needs to create it.
    static AudioModule* Existing();

    // Starts `clip` on a free channel; an empty voice when nothing can sound.
    AudioVoice Play(const AudioClip& clip, float volume, float pitch, bool loop);
    void Stop(const AudioVoice& voice);
    bool IsSounding(const AudioVoice& voice) const;
    void SetVolume(const AudioVoice& voice, float volume);

    bool deviceOpen() const { return m_open; }
    // Opens the device now if it can be (the music stream needs it before any sound has
    // played); false where nothing can sound.
    bool OpenDevice() { return EnsureDevice(); }

private:
    bool EnsureDevice();
    Mix_Chunk* ChunkFor(const AudioClip& clip, float pitch);

    bool m_tried = false;
    bool m_open = false;
    int m_deviceFrequency = 0;
    int m_deviceChannels = 0;
    unsigned short m_deviceFormat = 0;
    // Each clip resampled per pitch step of 1/100.
    std::map<std::pair<const AudioClip*, int>, Mix_Chunk*> m_chunks;
};

}  // namespace folio
