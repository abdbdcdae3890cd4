// The wall clock's local date and time text, as the heart timer stores it.

#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

TEST(WallClock, LocalTimeTextReadsBackToTheSameSecond) {
    for (const char* text : {"12/22/2026 9:00:00 PM", "1/1/2027 12:00:05 AM", "7/4/2026 12:30:00 PM",
                             "2/28/2025 11:59:59 PM", "1/1/2262 12:00:00 AM"}) {
        const auto t = WallClock::ParseLocal(text);
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(WallClock::FormatLocal(*t), text);
    }
}

TEST(WallClock, TextThatIsNoSuchDateAndTimeIsRefused) {
    for (const char* text : {"", "22.12.2026 21:00:00", "12/22/2026 21:00:00", "13/1/2026 1:00:00 AM",
                             "12/22/2026 9:00:00 PM and more", "12/22/2026 0:10:00 AM"}) {
        EXPECT_FALSE(WallClock::ParseLocal(text)) << text;
    }
}

TEST(WallClock, TimesTheClockCannotHoldAndOverlongFieldsAreRefused) {
    for (const char* text : {// Past what the clock can count (2262 with nanosecond ticks) and past four-digit years.
                             "1/1/2263 12:00:00 AM", "12/31/9999 11:59:59 PM", "1/1/20260 12:00:00 AM",
                             // Runs of digits no field has, which an int could not hold either.
                             "12/22/99999999999 9:00:00 PM", "99999999999/22/2026 9:00:00 PM",
                             "12/22/2026 99999999999:00:00 PM", "12/22/2026 9:00:0000000000000000000000 PM",
                             "12/0000000022/2026 9:00:00 PM", "-1/22/2026 9:00:00 PM", "12/22/+2026 9:00:00 PM"}) {
        EXPECT_FALSE(WallClock::ParseLocal(text)) << text;
    }
}

}  // namespace
}  // namespace folio
