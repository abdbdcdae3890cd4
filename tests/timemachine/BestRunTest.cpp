// The ghost of the best run: a passed page keeps its track beside the preferences, only a better
// pass replaces it, the next play shows it step by step when GhostRun is on, a damaged file is
// named and ignored, and a write that fails never replaces a good file.

#include "timemachine/BestRunTrack.h"

#include "support/RunFolio.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <sys/resource.h>

namespace folio {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::FolioRun;
using testsupport::RunFolio;
using testsupport::TempDir;

// A file that cannot be opened reads as an empty text, which is what `before` holds ahead of the
// first pass.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Makes the parent folders first, so a test can plant a track where no run has made the "ghosts"
// folder yet.
void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The first page's recorded walkthrough up to its page-passed screen, after `wait` seconds of
// standing at the start, with the recorder's step count beside each of Juno's positions.
std::string Walkthrough(int wait) {
    std::istringstream in(ReadText(testsupport::SourceDir() + "/tests/scenarios/page1_1_walkthrough.scn"));
    std::string out, line;
    // The copy ends before the first line that presses something on the page-passed screen, so the
    // run stops with that screen up and its star count can still be dumped.
    while (std::getline(in, line) && line.rfind("call UILevelPass", 0) != 0) {
        out += line + "\n";
        if (line == "frames 10") out += "seconds " + std::to_string(wait) + "\n";
        if (line == "dump Juno transform.position") out += "dump BestRun BestRun.recorded\n";
    }
    return out;
}

// Standing at the first page's start, looking for the ghost every 20 frames (and where it is,
// when there is one to look at).
std::string Standing(int looks, bool ghost) {
    std::string out = "scene Page1_1\n";
    for (int i = 0; i < looks; ++i) {
        out += "frames 20\ndump BestRun BestRun.showingGhost\ndump BestRun BestRun.played\n";
        if (ghost) out += "dump BestRunGhost transform.position\ndump BestRunGhost SpriteRenderer.sprite\n";
    }
    return out;
}

// One player's data on disk: the preferences file and, beside it, the page's track. Each Run is a
// new process, so whatever one run passes on to the next goes through these files. The folder goes
// away with the object.
struct Folder {
    TempDir dir{"folio-best-run"};
    fs::path prefs() const { return dir.path() / "prefs.json"; }
    fs::path track() const { return dir.path() / "ghosts" / "Page1_1.json"; }
    FolioRun Run(const std::string& scenario) const { return RunFolio(scenario, "--prefs " + prefs().string()); }
    // Writes the whole file anew, so the preferences hold this one key afterwards.
    void GhostRun(bool on) const { WriteText(prefs(), json{{"GhostRun", on ? 1 : 0}}.dump()); }
};

// The four passes share one folder and their order matters: each is judged against the track that
// the earlier ones left.
TEST(BestRun, APassKeepsItsTrackAndOnlyABetterPassReplacesIt) {
    struct Case {
        const char* what;
        int wait;
        bool replaces;
    };
    // The wait alone sets how good a pass is. One second sets the first track, 3 and 20 seconds
    // must lose to it, and no wait at all must beat it.
    const Case cases[] = {{"the first pass", 1, true},
                          {"a slower pass with as many stars", 3, false},
                          {"a pass with fewer stars", 20, false},
                          {"a faster pass", 0, true}};
    Folder folder;
    size_t bestSteps = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string before = ReadText(folder.track());
        const FolioRun run = folder.Run(Walkthrough(c.wait));
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string after = ReadText(folder.track());
        if (!c.replaces) {
            EXPECT_EQ(after, before);
            continue;
        }
        const json track = json::parse(after);
        EXPECT_EQ(track["page"], "Page1_1");
        EXPECT_EQ(track["stars"], run.Dump("UILevelPass", "LevelPassController.starCount"));
        // Stops the test on a mismatch, because the loop below relies on the number of frames for
        // its bounds.
        ASSERT_EQ(track["steps"], track["frames"].size());
        // Zero means that no track has been kept yet, so the first pass has nothing to be shorter
        // than.
        if (bestSteps) EXPECT_LT(track["frames"].size(), bestSteps);
        bestSteps = track["frames"].size();
        // Juno's pose after s recorded steps is the one the next step records.
        int compared = 0;
        // The number of dumps is not known here. Dump throws once `nth` is past the last one, and
        // that ends the loop.
        for (int nth = 0;; ++nth) {
            json recorded;
            try {
                recorded = run.Dump("BestRun", "BestRun.recorded", nth);
            } catch (const std::runtime_error&) {
                break;
            }
            const size_t s = recorded.get<size_t>();
            // A count equal to the number of frames has no next step to compare with: a track of
            // 300 frames ends at index 299, so a count of 300 is skipped.
            if (s >= track["frames"].size()) continue;
            const json& at = run.Dump("Juno", "transform.position", nth);
            EXPECT_EQ(track["frames"][s][0], at[0]) << "step " << s;
            EXPECT_EQ(track["frames"][s][1], at[1]) << "step " << s;
            ++compared;
        }
        // Without this, a run whose dumps were all skipped or absent would pass with nothing
        // compared.
        EXPECT_GE(compared, 4);
    }
}

TEST(BestRun, TheNextPlayShowsTheTrackStepByStepOnlyWithGhostRunOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "GhostRun on" : "GhostRun off");
        Folder folder;
        folder.GhostRun(on);
        // Run with the switch in either position, and the track is read right after, so recording
        // must not depend on GhostRun.
        ASSERT_EQ(folder.Run(Walkthrough(0)).status, 0);
        const json track = json::parse(ReadText(folder.track()));
        const FolioRun run = folder.Run(Standing(3, on));
        ASSERT_EQ(run.status, 0) << run.err;
        for (int nth = 0; nth < 3; ++nth) {
            EXPECT_EQ(run.Dump("BestRun", "BestRun.showingGhost", nth), on);
            if (!on) continue;
            const int played = run.Dump("BestRun", "BestRun.played", nth);
            // Guards the index below: `played` counts steps from 1 while frames count from 0, so
            // after 20 steps the ghost stands at frames[19], and 0 would give no valid index.
            ASSERT_GT(played, 0);
            const json& frame = track["frames"][played - 1];
            const json& at = run.Dump("BestRunGhost", "transform.position", nth);
            EXPECT_EQ(at[0], frame[0]) << "step " << played;
            EXPECT_EQ(at[1], frame[1]) << "step " << played;
            // A frame holds its sprite as an index into the track's own list of sprite names,
            // while the dump gives the name itself.
            EXPECT_EQ(run.Dump("BestRunGhost", "SpriteRenderer.sprite", nth), track["sprites"][frame[5].get<int>()]);
        }
    }
}

TEST(BestRun, ThePauseScreensSwitchShowsTheGhostAtOnceWhereItsTrackIs) {
    Folder folder;
    folder.GhostRun(false);
    // This pass is played with the switch off, and it leaves the track that the second run shows.
    ASSERT_EQ(folder.Run(Walkthrough(0)).status, 0);
    const json track = json::parse(ReadText(folder.track()));
    // Paused, Shift+Tab goes back from Resume round to the last button, the ghost's switch.
    const FolioRun run = folder.Run(
        "scene Page1_1\nframes 20\ndump BestRun BestRun.showingGhost\n"
        "key down Escape\nframes 1\nkey up Escape\nframes 5\n"
        "key down LeftShift\nkey down Tab\nframes 1\nkey up Tab\nkey up LeftShift\nframes 2\n"
        "key down Return\nframes 1\nkey up Return\nframes 2\n"
        "dump UIPaused/PauseCanvas/Card/GhostButton/Label Text.text\ndump prefs GhostRun\n"
        "key down Escape\nframes 1\nkey up Escape\nframes 20\n"
        "dump BestRun BestRun.showingGhost\ndump BestRun BestRun.played\ndump BestRunGhost transform.position\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Dump("BestRun", "BestRun.showingGhost", 0), false);
    EXPECT_EQ(run.Dump("UIPaused/PauseCanvas/Card/GhostButton/Label", "Text.text"), "Ghost run: On");
    // Picked by position: the preference is the third dump of the script, after the first
    // showingGhost and the button's label.
    EXPECT_EQ(run.lines[2]["value"], 1) << run.lines[2];
    EXPECT_EQ(run.Dump("BestRun", "BestRun.showingGhost", 1), true);
    const int played = run.Dump("BestRun", "BestRun.played");
    // The script plays 20 frames before the pause and 20 after it, so a count above 20 takes in
    // steps from before the switch was pressed.
    ASSERT_GT(played, 20) << "the hidden ghost kept pace with the page";
    const json& frame = track["frames"][played - 1];
    EXPECT_EQ(run.Dump("BestRunGhost", "transform.position")[0], frame[0]);
    EXPECT_EQ(run.Dump("BestRunGhost", "transform.position")[1], frame[1]);
}

TEST(BestRun, ADamagedTrackIsNamedOnceAndIgnoredAndTheNextPassReplacesIt) {
    Folder good;
    ASSERT_EQ(good.Run(Walkthrough(0)).status, 0);
    const std::string text = ReadText(good.track());
    // Parses the good text afresh for each edit, so every damaged track differs from a valid one
    // by that single change.
    const auto edited = [&](const std::function<void(json&)>& edit) {
        json doc = json::parse(text);
        edit(doc);
        return doc.dump();
    };
    struct Case {
        const char* what;
        std::string contents;
        const char* named;
    };
    // Each case gets past the checks of the ones before it: broken JSON, then JSON of the wrong
    // shape, then a track whose page is wrong. Erasing a frame leaves "steps" as it was, so the
    // two disagree by one, and the last case keeps the count right but spoils one value.
    const Case cases[] = {
        {"cut short", text.substr(0, text.size() / 2), "not valid JSON"},
        {"not a track", "[1, 2, 3]", "not a best-run track"},
        {"another page's", edited([](json& d) { d["page"] = "Page1_2"; }), "of page 'Page1_2'"},
        {"a frame missing", edited([](json& d) { d["frames"].erase(3); }), "frames where it says"},
        {"a bad frame", edited([](json& d) { d["frames"][7][4] = 99; }), "bad frame at step 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        folder.GhostRun(true);
        WriteText(folder.track(), c.contents);
        // The page played twice in one run: one warning.
        const FolioRun run = folder.Run(Standing(1, false) + Standing(1, false));
        // A damaged track must not fail the run: the page still plays, just without a ghost.
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.Dump("BestRun", "BestRun.showingGhost"), false);
        const std::string name = "'" + folder.track().string() + "'";
        size_t count = 0;
        // Counts how often the quoted path occurs, moving on one character after each hit.
        for (size_t at = run.err.find(name); at != std::string::npos; at = run.err.find(name, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;

        // The damaged file must not count as a best run to beat. The pass writes over it, and
        // loading the result here proves it whole and of the right page.
        ASSERT_EQ(folder.Run(Walkthrough(0)).status, 0);
        std::string error;
        EXPECT_TRUE(BestRunTrack::Load(folder.track(), "Page1_1", error)) << error;
    }
}

TEST(BestRunTrack, AFailedWriteOrALeftoverTemporaryNeverReplacesAGoodTrack) {
    TempDir dir;
    const fs::path file = dir.path() / "ghosts" / "Page1_1.json";
    BestRunTrack good;
    good.page = "Page1_1";
    good.stars = 2;
    for (int i = 0; i < 10; ++i) good.Add(static_cast<float>(i), 0, 0, false, "Locomotion", "juno_idle_0");
    std::string error;
    ASSERT_TRUE(good.Save(file, error)) << error;
    // The reference for the rest of the test: whatever happens later, the file must still hold
    // exactly these bytes.
    const std::string saved = ReadText(file);

    // A temporary file of a run killed while writing is never read as the track.
    WriteText(fs::path(file.string() + ".tmp-999999999-00"), saved.substr(0, saved.size() / 3));
    const auto loaded = BestRunTrack::Load(file, "Page1_1", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->frames.size(), 10u);

    // A write cut short (the file size limit stands in for a full disk) leaves the old file alone
    // and no temporary file behind.
    BestRunTrack better = good;
    better.stars = 3;
    // With 2010 steps against 10, the new file is far larger than twice the saved one, so the
    // limit set below is sure to cut the write short.
    for (int i = 0; i < 2000; ++i) better.Add(0, static_cast<float>(i), 0, true, "Airborne", "juno_fall_0");
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that Save can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = static_cast<rlim_t>(saved.size() * 2);
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The result is kept and checked after the limit and the signal handler are back, so that the
    // test's own output is not written under the limit.
    const bool written = better.Save(file, error);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadText(file), saved);
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        EXPECT_EQ(entry.path().filename().string().find("-00"), std::string::npos)
            << "the killed run's leftover is cleared as a new one is written";
    int others = 0;
    // Counts everything in the folder but the track, so a temporary file of the failed save shows
    // up whatever its name.
    for (const auto& entry : fs::directory_iterator(file.parent_path())) others += entry.path() != file;
    EXPECT_EQ(others, 0);
}

}  // namespace
}  // namespace folio
