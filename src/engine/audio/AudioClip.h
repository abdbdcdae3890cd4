#pragma once
// A sound by name: assets/sounds/NAME.wav, read once and kept for the rest of the run. The
// samples are held as 16-bit mono whatever the file stored, so a clip knows its length without
// an audio device and the device side can resample it for any pitch.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

class AudioClip {
public:
    // The cached clip of that name. A missing or unreadable file logs one warning and gives a
    // clip of no length, which plays as silence; asking again neither reloads nor warns.
    static std::shared_ptr<const AudioClip> Load(std::string_view name);

    const std::string& name() const { return m_name; }
    bool loaded() const { return !m_samples.empty(); }
    int frequency() const { return m_frequency; }
    const std::vector<int16_t>& samples() const { return m_samples; }
    // Seconds at pitch 1.
    float length() const;

    explicit AudioClip(std::string name) : m_name(std::move(name)) {}

private:
    void ReadWav();

    std::string m_name;
    int m_frequency = 0;
    std::vector<int16_t> m_samples;
};

using AudioClipHandle = std::shared_ptr<const AudioClip>;

}  // namespace folio
