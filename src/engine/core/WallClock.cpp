#include "engine/core/WallClock.h"

#include <cstdio>
#include <ctime>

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

std::optional<WallClock::TimePoint> WallClock::ParseLocal(const std::string& text) {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    char half[3] = {};
    if (std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s%n", &month, &day, &year, &hour, &minute, &second, half, &used) != 7 ||
        used != static_cast<int>(text.size()))
        return std::nullopt;
    const std::string ampm = half;
    if ((ampm != "AM" && ampm != "PM") || month < 1 || month > 12 || day < 1 || day > 31 || hour < 1 || hour > 12 ||
        minute < 0 || minute > 59 || second < 0 || second > 60)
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
    return std::chrono::system_clock::from_time_t(seconds);
}

}  // namespace folio
