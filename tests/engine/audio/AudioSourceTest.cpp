// Sources without a device: their state follows the clips' lengths all the same.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

namespace folio {
namespace {

// A silent 16-bit mono WAV of `seconds` at 8 kHz.
void WriteWav(const std::filesystem::path& file, float seconds) {
    // The sample count is cut to a whole number before it is doubled, so the data holds complete
    // 16-bit samples: 0.5 s gives 4000 samples and 8000 bytes.
    const uint32_t rate = 8000, bytes = static_cast<uint32_t>(seconds * rate) * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the samples.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out << "data";
    u32(bytes);
    out << std::string(bytes, '\0');
}

struct AudioTestLevel {
    testsupport::TempDir dir{"folio-audio"};
    // Read before the constructor body changes the root, so the destructor can put it back for
    // later tests.
    std::filesystem::path oldRoot = Resources::Root();
    // Declared after `dir`, so the engine is destroyed while the clip files still exist.
    Engine engine;
    AudioSource* source = nullptr;

    AudioTestLevel() {
        std::filesystem::create_directories(dir.path() / "sounds");
        WriteWav(dir.path() / "sounds/audiotest_half.wav", 0.5f);
        // The file must be written and the root set before Load, which is given only the bare
        // name.
        Resources::SetRoot(dir.path());
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        source->clip = AudioClip::Load("audiotest_half");
    }
    ~AudioTestLevel() { Resources::SetRoot(oldRoot); }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number loses
        // none: 0.6 s runs 30 frames of 0.02 s.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5f); ++i) engine.RunFrame(0.02f);
    }
};

TEST(AudioClip, LoadsOnceAndKnowsItsLength) {
    AudioTestLevel level;
    EXPECT_EQ(AudioClip::Load("audiotest_half"), level.source->clip);
    EXPECT_TRUE(level.source->clip->loaded());
    EXPECT_NEAR(level.source->clip->length(), 0.5f, 1e-3f);
}

TEST(AudioClip, AMissingClipWarnsOnceAndStaysSilent) {
    AudioTestLevel level;
    int warnings = 0;
    // Subscribed before the first Load so its warning is caught; the name filter keeps unrelated
    // warnings out of the count.
    const int id = Log::Subscribe([&](const std::string& text, const std::string&, LogType type) {
        warnings += type == LogType::Warning && text.find("audiotest_missing") != std::string::npos;
    });
    level.source->clip = AudioClip::Load("audiotest_missing");
    EXPECT_EQ(AudioClip::Load("audiotest_missing"), level.source->clip);
    Log::Unsubscribe(id);
    EXPECT_EQ(warnings, 1);
    level.source->Play();
    EXPECT_FALSE(level.source->isPlaying());
}

TEST(AudioSource, PlaysForTheClipLengthOverPitch) {
    // The half-second clip lasts 0.5 / pitch: 0.5 s at 1, 0.25 s at 2, 1 s at 0.5. The times fall
    // just before or after that end.
    struct Case {
        float pitch, after;
        bool playing;
    } const cases[] = {{1, 0.4f, true}, {1, 0.6f, false}, {2, 0.2f, true}, {2, 0.3f, false}, {0.5f, 0.9f, true}};
    for (const Case& c : cases) {
        AudioTestLevel level;
        level.source->pitch = c.pitch;
        level.source->Play();
        EXPECT_TRUE(level.source->isPlaying());
        level.Seconds(c.after);
        EXPECT_EQ(level.source->isPlaying(), c.playing) << c.pitch << " " << c.after;
    }
}

TEST(AudioSource, LoopsUntilStopped) {
    AudioTestLevel level;
    level.source->loop = true;
    level.source->Play();
    level.Seconds(2);
    EXPECT_TRUE(level.source->isPlaying());
    level.source->Stop();
    EXPECT_FALSE(level.source->isPlaying());
}

TEST(AudioSource, OneShotsOverlapAndEndOnTheirOwn) {
    AudioTestLevel level;
    // The first shot ends at 0.5 s. The two started at 0.2 s have run only 0.4 s when the count is
    // read at 0.6 s, so two remain.
    level.source->PlayOneShot(level.source->clip);
    level.Seconds(0.2f);
    level.source->PlayOneShot(level.source->clip);
    level.source->PlayOneShot(level.source->clip);
    EXPECT_EQ(level.source->oneShotCount(), 3);
    EXPECT_FALSE(level.source->isPlaying());
    level.Seconds(0.4f);
    EXPECT_EQ(level.source->oneShotCount(), 2);
    level.source->Stop();
    EXPECT_EQ(level.source->oneShotCount(), 0);
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabled) {
    AudioTestLevel level;
    GameObject* go = GameObject::Create("AudioTestSpeaker");
    // Inactive while it is set up, so the clip and playOnAwake are in place before activation
    // starts the source.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = level.source->clip;
    source->playOnAwake = true;
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace folio
