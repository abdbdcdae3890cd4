/*
 * Drives the mixer's single music channel from two strings, the track asked for and the track
 * playing. Play only records a request; Update notices that the two differ, fades out what sounds
 * and loads the new loop once the mixer is quiet. Each frame it also ramps the level that
 * ApplyVolume multiplies into the player's setting. MusicCue supplies the track name as its scene
 * starts.
 */
#include "ui/MusicPlayer.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/RunSingleton.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "levels/GameConfigs.h"
#include "levels/SceneController.h"
#include "ui/GameSettings.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace folio {

Ref<MusicPlayer> MusicPlayer::s_Instance;

FOLIO_REGISTER(MusicPlayer) {
    type.Field("requestedTrack", &MusicPlayer::requestedTrack);
    type.Field("playingTrack", &MusicPlayer::playingTrack);
    type.Field("level", &MusicPlayer::level);
    type.UpdateOrder(100);
}

FOLIO_REGISTER(MusicCue) { type.Field("track", &MusicCue::track); }

MusicPlayer& MusicPlayer::Instance() {
    return *RunSingleton::Find(s_Instance, [] { return RunSingleton::MakeOnNewObject<MusicPlayer>("MusicPlayer"); });
}

void MusicPlayer::Awake() { RunSingleton::Claim(s_Instance, *this); }

void MusicPlayer::OnDestroy() {
    if (s_Instance.get() == this) Free();
    RunSingleton::Release(s_Instance, *this);
}

void MusicPlayer::Play(const std::string& track) { Instance().requestedTrack = track; }

float MusicPlayer::TargetLevel() const {
    return Time::timeScale() == 0 || SceneController::Transitioning() ? k_DuckedLevel : 1.0f;
}

void MusicPlayer::ApplyVolume() {
    const float level = s_Instance ? s_Instance->level : 1.0f;
    if (s_Instance && s_Instance->m_music)
        Mix_VolumeMusic(static_cast<int>(std::lround(GameSettings::MusicVolume() * level * MIX_MAX_VOLUME)));
}

void MusicPlayer::Free() {
    if (!m_music) return;
    // Halting first ends a running fade-out, which Mix_FreeMusic would otherwise wait for. The
    // cleared pointer makes a second call do nothing.
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
}

void MusicPlayer::StartRequested() {
    Free();
    // Recorded before anything can fail, so Update counts the request as met and does not retry a
    // missing file or device every frame.
    playingTrack = requestedTrack;
    if (playingTrack.empty()) return;
    const std::string name = "music/" + playingTrack;
    const auto file = Resources::Resolve(name, {".ogg", ".wav"});
    if (!file) {
        if (m_warned.insert(playingTrack).second)
            Debug::LogWarning("The music '" + name + "' is missing; playing on without it");
        return;
    }
    AudioModule* audio = AudioModule::Get();
    if (!audio || !audio->OpenDevice()) return;  // no device: the module has said so once
    m_music = Mix_LoadMUS(file->string().c_str());
    if (!m_music) {
        if (m_warned.insert(playingTrack).second)
            Debug::LogWarning("The music '" + name + "' could not be read (" + Mix_GetError() +
                              "); playing on without it");
        return;
    }
    ApplyVolume();
    // -1 repeats the loop without end; 0.8 seconds become 800 ms.
    Mix_FadeInMusic(m_music, -1, static_cast<int>(k_FadeSeconds * 1000));
}

void MusicPlayer::Update() {
    const float target = TargetLevel();
    const float step = k_RampPerSecond * Time::unscaledDeltaTime();
    // min and max stop the ramp at its target; at 2 per second, going from 1 to 0.3 takes 0.35 s.
    // Unscaled time keeps it moving during a pause, when scaled time stands still.
    level = level < target ? std::min(target, level + step) : std::max(target, level - step);
    ApplyVolume();
    if (requestedTrack == playingTrack) return;
    // The loop playing fades out first; the next one starts once it is quiet.
    if (m_music && Mix_PlayingMusic()) {
        // A fade already running, in or out, is left to finish, so a track replaced during its
        // fade-in first rises fully.
        if (!Mix_FadingMusic()) Mix_FadeOutMusic(static_cast<int>(k_FadeSeconds * 1000));
        return;
    }
    StartRequested();
}

std::string MusicCue::ChapterTrack() {
    const GameConfigs* plan = GameConfigs::Instance();
    if (!plan) return {};
    const Page* page = plan->GetPage(Engine::Instance().scenes().activeScene().name());
    if (!page || !page->chapter) return {};
    // The page points at an element of the plan's own list, so comparing addresses finds its
    // place: i = 0 gives "chapter1".
    for (size_t i = 0; i < plan->chapters.size(); ++i)
        if (&plan->chapters[i] == page->chapter) return "chapter" + std::to_string(i + 1);
    return {};
}

void MusicCue::Start() { MusicPlayer::Play(track.empty() ? ChapterTrack() : track); }

}  // namespace folio
