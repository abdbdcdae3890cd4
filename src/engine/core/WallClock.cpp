#include "engine/core/WallClock.h"

#include <cstdio>
#include <ctime>
#include <string_view>

namespace folio {

namespace {
std::function<WallClock::TimePoint()>& Source() {
    static std::function<WallClock::TimePoint()> s_source;
    return s_source;
}
}  // namespace

WallClock::TimePoint WallClock::Now() { return Source() ? Source()() : std::chrono::system_clock::now(); }

void WallClock::SetSource(std::function<TimePoint()> source) { Source() = std::move(source); }

std::string WallClock::FormatLocal(TimePoint t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char text[40];
    std::snprintf(text, sizeof text, "%d/%d/%04d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour12, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return text;
}

namespace {
// 1 to `maxDigits` decimal digits at `pos`. A longer run is no field of the format (and would not
// fit an int), so it fails rather than being read.
bool ReadDigits(std::string_view text, size_t& pos, int maxDigits, int& out) {
    int digits = 0;
    out = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        if (++digits > maxDigits) return false;
        out = out * 10 + (text[pos] - '0');
    }
    return digits > 0;
}

bool Skip(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}
}  // namespace

std::optional<WallClock::TimePoint> WallClock::ParseLocal(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    size_t at = 0;
    if (!ReadDigits(text, at, 2, month) || !Skip(text, at, '/') || !ReadDigits(text, at, 2, day) ||
        !Skip(text, at, '/') || !ReadDigits(text, at, 4, year) || !Skip(text, at, ' ') ||
        !ReadDigits(text, at, 2, hour) || !Skip(text, at, ':') || !ReadDigits(text, at, 2, minute) ||
        !Skip(text, at, ':') || !ReadDigits(text, at, 2, second) || !Skip(text, at, ' '))
        return std::nullopt;
    const std::string_view ampm = std::string_view(text).substr(at);
    if ((ampm != "AM" && ampm != "PM") || month < 1 || month > 12 || day < 1 || day > 31 || hour < 1 || hour > 12 ||
        minute > 59 || second > 60)
        return std::nullopt;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour % 12 + (ampm == "PM" ? 12 : 0);
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // whatever daylight saving the place had on that day
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1)) return std::nullopt;
    // The clock counts in units finer than seconds, so it spans far fewer years than a time_t
    // (with nanoseconds, 1677 to 2262): a time beyond it has no time point.
    const auto span = std::chrono::duration_cast<std::chrono::seconds>(TimePoint::duration::max()).count();
    if (seconds > span || seconds < -span) return std::nullopt;
    return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace folio
