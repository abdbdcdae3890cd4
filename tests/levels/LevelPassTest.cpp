// The page-passed screen's rating: stars from the time used against the page's minTime, and the
// portal trophy for using at most minPortalCount portals; the result replaces the stored one.

#include "levels/LevelPassController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Template.h"
#include "levels/GameConfigs.h"
#include "levels/SaveData.h"
#include "portals/PortalHolder.h"

#include <gtest/gtest.h>

namespace folio {
namespace {

// Calls LevelPassController directly, without running a frame, on a Page that each case builds for
// itself. One test feeds CalculateStarCount a limit and a remaining time and reads starCount. The
// other lets OnAnimationComplete judge the portals and store the result, then reads it back
// through SaveData and PlayerPrefs.
TEST(LevelPass, StarsComeFromTheTimeUsed) {
    struct Case {
        int limit, minTime, remaining, stars;
    };
    // Time used is limit minus remaining. With minTime 20, using 20 s gives 3 stars, 21 and 60
    // give 2, 80 gives 1 and 101 gives 0. With minTime 0, one second used already costs all three.
    const Case cases[] = {
        {180, 20, 160, 3}, {180, 20, 159, 2}, {180, 20, 120, 2}, {180, 20, 100, 1},
        {180, 20, 79, 0},  {180, 0, 180, 3},  {180, 0, 179, 0},
    };
    for (const Case& c : cases) {
        Engine engine;
        Page page;
        page.name = "Page9_9";
        page.minTime = c.minTime;
        auto* pass = GameObject::Create("Pass")->AddComponent<LevelPassController>();
        pass->page = &page;
        pass->levelTimeout = c.limit;
        pass->timeRemaining = c.remaining;
        pass->CalculateStarCount();
        EXPECT_EQ(pass->starCount, c.stars) << c.remaining << " of " << c.limit << " left, minTime " << c.minTime;
    }
}

TEST(LevelPass, TheTrophyNeedsAtMostThePagesPortalsAndTheResultIsStored) {
    Log::SetConsoleEnabled(false);
    struct Case {
        int minPortalCount, portals;
        bool trophy;
    };
    // The last case stores a worse result over the trophy won just before it for the same page, so
    // a table that kept the best result would fail here.
    const Case cases[] = {{2, 2, true}, {2, 3, false}, {0, 0, true}, {0, 1, false}};
    for (const Case& c : cases) {
        Engine engine;
        PortalHolder* holder = Instantiate(Template::Load("PortalHolder"))->GetComponent<PortalHolder>();
        holder->portalCount = c.portals;
        Page page;
        page.name = "Page1_2";  // a page of the plan, so the table has its record
        page.minPortalCount = c.minPortalCount;
        auto* pass = GameObject::Create("Pass")->AddComponent<LevelPassController>();
        pass->page = &page;
        pass->levelTimeout = 180;
        pass->timeRemaining = 170;
        // Set by hand, as CalculateStarCount is not called in this test.
        pass->starCount = 3;
        pass->OnAnimationComplete();
        EXPECT_EQ(pass->isPortalGoalPassed, c.trophy) << c.portals << " of " << c.minPortalCount;
        const LevelData* stored = SaveData::Instance().GetLevelData("Page1_2");
        // Stops the test on null, because the next lines read through the pointer.
        ASSERT_NE(stored, nullptr);
        EXPECT_TRUE(stored->m_isPlayed);
        EXPECT_EQ(stored->m_time, 10);
        EXPECT_EQ(stored->m_portalCount, c.portals) << "each pass replaces the last, better or not";
        EXPECT_EQ(stored->m_hasPortalTrophy, c.trophy);
        // The default of -1 tells a key that was not written from a stored count of 0, which the
        // third case expects.
        EXPECT_EQ(PlayerPrefs::GetInt("Page1_2_portalCount", -1), c.portals);
    }
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace folio
