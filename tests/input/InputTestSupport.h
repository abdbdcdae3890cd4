#pragma once
// Shared by the input tests: a scripted touch source, a probe that samples a button where the
// physics-step and the frame consumers read it, and a log recorder.

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "input/InputButton.h"
#include "input/TouchSource.h"

#include <string>
#include <utility>
#include <vector>

namespace folio::inputtest {

constexpr float k_Frame = 1.0f / 60.0f;

// Touch controls whose signals the test sets; consuming calls clear what they report.
class FakeTouch final : public TouchSource {
public:
    FakeTouch() { Register(*this); }

    float horizontal = 0.0f, vertical = 0.0f;
    bool jumpDown = false, jumpHeld = false, mainFire = false, secondaryFire = false;
    Vector3 position;

    float Horizontal() const override { return horizontal; }
    float Vertical() const override { return vertical; }
    bool GetJumpDown() override { return std::exchange(jumpDown, false); }
    bool GetJumpHeld() override { return jumpHeld; }
    bool GetMainFireStatus() override { return std::exchange(mainFire, false); }
    bool GetSecondaryFireStatus() override { return std::exchange(secondaryFire, false); }
    Vector3 GetPosition() const override { return position; }
};

struct ButtonSample {
    bool down = false, held = false, up = false;
    bool operator==(const ButtonSample&) const = default;
};

inline ButtonSample StatesOf(const InputButton& b) { return {b.Down, b.Held, b.Up}; }

// Added after the input component, so its Update runs after the read.
class ButtonProbe final : public Component {
public:
    const InputButton* button = nullptr;
    std::vector<ButtonSample> steps;   // one per physics step
    std::vector<ButtonSample> frames;  // one per frame

    void FixedUpdate() override { steps.push_back(StatesOf(*button)); }
    void Update() override { frames.push_back(StatesOf(*button)); }
};

// Collects warnings and errors and keeps them off the console.
class LogRecorder {
public:
    LogRecorder() {
        Log::SetConsoleEnabled(false);
        m_id = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Error) errors.push_back(message);
            if (type == LogType::Warning) warnings.push_back(message);
        });
    }
    ~LogRecorder() {
        Log::Unsubscribe(m_id);
        Log::SetConsoleEnabled(true);
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    std::vector<std::string> errors, warnings;

private:
    int m_id = 0;
};

}  // namespace folio::inputtest
