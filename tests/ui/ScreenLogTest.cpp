/*
 * Feeds messages and key presses to a live ScreenLog and checks the entries it keeps, the text it
 * builds from them and when it shows. A fresh engine and one log component are set up for each
 * test, and messages reach the component through the global Debug calls, so every log alive at
 * that moment hears them. Entries go into a queue of limited length, and the text is that queue
 * joined behind five newlines. A destroyed component goes away when the next frame runs, so tests
 * run one before they log again.
 */
#include "ui/ScreenLog.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace folio {
namespace {

constexpr float k_Frame = 1.0f / 60.0f;
constexpr const char* k_FiveLines = "\n\n\n\n\n";

class ScreenLogTest : public ::testing::Test {
protected:
    // Logging is switched on explicitly because the switch is global and another test may have
    // left it off. Only the console copy is silenced; the component still receives the messages.
    void SetUp() override {
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(false);
        log_ = GameObject::Create("Screen Log")->AddComponent<ScreenLog>();
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }

    // Joins the entries from oldest to newest with no separator, since each one brings its own
    // leading newline.
    std::string Joined() const {
        std::string all;
        for (const std::string& e : log_->myLogQueue()) all += e;
        return all;
    }
    // The press and the release need a frame each, because the log toggles on the release.
    void Tap(KeyCode key) {
        engine_.input().QueueKey(key, true);
        engine_.RunFrame(k_Frame);
        engine_.input().QueueKey(key, false);
        engine_.RunFrame(k_Frame);
    }

    Engine engine_;
    ScreenLog* log_ = nullptr;
};

// Each case gets its own component, since log_ hears all the messages and would pile up the
// entries of earlier cases.
TEST_F(ScreenLogTest, EntriesAreColouredBySeverity) {
    struct Case {
        void (*write)();
        std::vector<std::string> entries;
    };
    // An exception makes two entries, message and trace. The colour tag opens in the first and
    // closes in the second, so dropping only one of them leaves a tag without its partner.
    const Case cases[] = {
        {[] { Debug::Log("jump"); }, {"\n <color=green>[Log] : jump</color>"}},
        {[] { Debug::LogWarning("slip"); }, {"\n <color=maroon>[Warning] : slip</color>"}},
        {[] { Debug::LogError("fall"); }, {"\n <color=maroon>[Error] : fall</color>"}},
        {[] { Debug::LogAssertion("held"); }, {"\n <color=maroon>[Assert] : held</color>"}},
        {[] { Debug::LogException("boom", "at Portal::Link"); },
         {"\n <color=maroon>[Exception] : boom", "\nat Portal::Link</color>"}},
    };
    for (const Case& c : cases) {
        ScreenLog* fresh = GameObject::Create("Fresh")->AddComponent<ScreenLog>();
        c.write();
        EXPECT_EQ(std::vector<std::string>(fresh->myLogQueue().begin(), fresh->myLogQueue().end()), c.entries);
        // Destroyed and given a frame to go, so the next case starts with a log of its own.
        Object::Destroy(fresh->gameObject());
        engine_.RunFrame(k_Frame);
    }
}

TEST_F(ScreenLogTest, KeepsTheLast35EntriesAnExceptionTakingTwo) {
    // Messages m0 to m34 fill the queue exactly, and nothing has been dropped yet.
    for (int i = 0; i < 35; ++i) Debug::Log("m" + std::to_string(i));
    ASSERT_EQ(log_->myLogQueue().size(), 35u);
    EXPECT_EQ(log_->myLogQueue().front(), "\n <color=green>[Log] : m0</color>");

    // The 36th entry pushes out m0, so m1 is at the front.
    Debug::Log("m35");
    ASSERT_EQ(log_->myLogQueue().size(), 35u);
    EXPECT_EQ(log_->myLogQueue().front(), "\n <color=green>[Log] : m1</color>");
    EXPECT_EQ(log_->myLogQueue().back(), "\n <color=green>[Log] : m35</color>");

    // The two entries of an exception push out two old ones, m1 and m2, which leaves m3 at the
    // front.
    Debug::LogException("crash", "trace");
    ASSERT_EQ(log_->myLogQueue().size(), 35u);
    EXPECT_EQ(log_->myLogQueue().front(), "\n <color=green>[Log] : m3</color>");
    EXPECT_EQ(log_->myLogQueue().back(), "\ntrace</color>");
}

TEST_F(ScreenLogTest, TextStartsWithFiveEmptyLinesThenTheEntriesOldestFirst) {
    Debug::Log("first");
    EXPECT_EQ(log_->myLog(), std::string(k_FiveLines) + "\n <color=green>[Log] : first</color>");
    // With "first" that makes 41 messages, so six are dropped: "first" and w0 to w4. The text must
    // follow the queue and start at w5.
    for (int i = 0; i < 40; ++i) Debug::LogWarning("w" + std::to_string(i));
    EXPECT_EQ(log_->myLog(), k_FiveLines + Joined());
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test: the blank lines survive the dropping of old entries.
    EXPECT_EQ(log_->myLog().rfind(k_FiveLines, 0), 0u);
}

// Hiding affects only the display: the text is collected either way, so it is complete when the
// log is opened.
TEST_F(ScreenLogTest, MessagesWhileHiddenShowWhenOpenedWithF1) {
    engine_.RunFrame(k_Frame);
    EXPECT_FALSE(log_->showLogs());
    Debug::LogError("while hidden");
    EXPECT_NE(log_->myLog().find("while hidden"), std::string::npos);

    engine_.input().QueueKey(KeyCode::F1, true);
    engine_.RunFrame(k_Frame);
    EXPECT_FALSE(log_->showLogs()) << "toggles on release, not on press";
    engine_.input().QueueKey(KeyCode::F1, false);
    engine_.RunFrame(k_Frame);
    EXPECT_TRUE(log_->showLogs());
    EXPECT_NE(log_->myLog().find("while hidden"), std::string::npos);

    // Another key's release must not toggle the log, while a second F1 closes it again.
    Tap(KeyCode::F2);
    EXPECT_TRUE(log_->showLogs());
    Tap(KeyCode::F1);
    EXPECT_FALSE(log_->showLogs());
}

// Reaches the method and the fields by their names as strings, so renaming one in the registry
// breaks this test even if the C++ code still compiles.
TEST_F(ScreenLogTest, BoundThroughTheTypeRegistry) {
    EXPECT_TRUE(TypeRegistry::Call(*log_, "ToggleLogging"));
    EXPECT_TRUE(log_->showLogs());
    nlohmann::json shown;
    ASSERT_TRUE(TypeRegistry::GetField(*log_, "showLogs", shown));
    EXPECT_EQ(shown, true);

    Debug::Log("dumped");
    nlohmann::json text;
    ASSERT_TRUE(TypeRegistry::GetField(*log_, "myLog", text));
    EXPECT_EQ(text, log_->myLog());
}

TEST_F(ScreenLogTest, DestroyedLogStopsListening) {
    Object::Destroy(log_->gameObject());
    engine_.RunFrame(k_Frame);
    log_ = nullptr;
    // A listener left behind would write into the freed component (caught by the sanitizer build).
    Debug::Log("after");
    // Created after the message "after", so it holds only "heard"; a size of 1 shows that a new
    // log does not receive earlier messages.
    ScreenLog* next = GameObject::Create("Next")->AddComponent<ScreenLog>();
    Debug::Log("heard");
    EXPECT_EQ(next->myLogQueue().size(), 1u);
}

}  // namespace
}  // namespace folio
