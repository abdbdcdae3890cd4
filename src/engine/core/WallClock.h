#pragma once
// The device's wall clock, for what must count real time while the game is closed (hearts that
// grow back). Tests and scripted runs can swap the source.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace folio {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Null restores the system clock.
    static void SetSource(std::function<TimePoint()> source);

    // Local date and time as the device shows it to a U.S. English reader: "M/d/yyyy h:mm:ss AM",
    // whole seconds.
    static std::string FormatLocal(TimePoint t);
    // The inverse of FormatLocal; nothing when the text is not such a date and time.
    static std::optional<TimePoint> ParseLocal(const std::string& text);
};

}  // namespace folio
