/*
 * Awake readies an audio source and turns the overrides into a lookup by surface name. A play
 * request picks the list for its surface, draws a random clip from it, remembers the clip as the
 * last one and plays it as a one shot.
 */
#include "foundation/RandomAudioPlayer.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tiled/Tilemap.h"

namespace folio {

void to_json(nlohmann::json& j, const SurfaceClips& s) {
    j = nlohmann::json::object();
    j["surface"] = s.surface;
    FieldCodec<std::vector<AudioClipHandle>>::Write(s.clips, j["clips"]);
}

void from_json(const nlohmann::json& j, SurfaceClips& s) {
    // The clip reader wants a context for resolving object paths. There is none at this point, so
    // any path resolves to null.
    struct NoPaths final : FieldContext {
        GameObject* ResolveObject(std::string_view) const override { return nullptr; }
    };
    s.surface = j.at("surface").get<std::string>();
    FieldCodec<std::vector<AudioClipHandle>>::Read(s.clips, j.at("clips"), NoPaths{});
}

FOLIO_REGISTER(RandomAudioPlayer) {
    type.Field("clips", &RandomAudioPlayer::clips);
    type.Field("overrides", &RandomAudioPlayer::overrides);
    type.Field("randomizePitch", &RandomAudioPlayer::randomizePitch);
    type.Field("pitchRange", &RandomAudioPlayer::pitchRange);
    // Exposes the clip's name, or an empty string before anything has played; an attempt to set it
    // throws.
    type.Property<std::string>(
        "lastClip", [](const RandomAudioPlayer& p) { return p.lastClip() ? p.lastClip()->name() : std::string(); },
        [](RandomAudioPlayer&, std::string) { throw FieldError{"lastClip is read-only"}; });
    type.Operation("PlayRandomSound", &RandomAudioPlayer::PlayRandomSoundOn);
    type.Operation("Stop", &RandomAudioPlayer::Stop);
}

void RandomAudioPlayer::Awake() {
    m_Source = GetComponent<AudioSource>();
    if (!m_Source) m_Source = gameObject()->AddComponent<AudioSource>();
    // If a surface is listed twice, the later entry replaces the earlier one.
    for (const SurfaceClips& o : overrides) m_LookupOverride[o.surface] = o.clips;
}

const std::vector<AudioClipHandle>& RandomAudioPlayer::ListFor(const std::string& surface) const {
    const auto it = m_LookupOverride.find(surface);
    // An override with no clips counts as absent, so that surface falls back to the general list.
    return it != m_LookupOverride.end() && !it->second.empty() ? it->second : clips;
}

void RandomAudioPlayer::PlayRandomSound(const Tile* surface) {
    PlayRandomSoundOn(surface ? surface->surface : std::string());
}

void RandomAudioPlayer::PlayRandomSoundOn(const std::string& surface) {
    const std::vector<AudioClipHandle>& list = ListFor(surface);
    AudioSource* source = m_Source.get();
    // Returning here leaves m_LastClip and the pitch as they were.
    if (list.empty() || !source) return;
    m_LastClip = list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
    // With a pitchRange of 0.2 the pitch is drawn between 0.8 and 1.2. When randomizePitch is off,
    // the source keeps the pitch it already has.
    if (randomizePitch) source->pitch = Random::Range(1 - pitchRange, 1 + pitchRange);
    source->PlayOneShot(m_LastClip);
}

void RandomAudioPlayer::Stop() {
    if (AudioSource* source = m_Source.get()) source->Stop();
}

}  // namespace folio
