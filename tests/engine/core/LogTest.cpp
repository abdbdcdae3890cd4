/*
 * Checks the log's stream, switches and stderr console from the outside, by logging through the
 * Debug helpers and looking at what arrives. The Log state is shared by the whole process, so the
 * fixture puts it into a known state before a test and restores it afterwards. Listeners go in
 * through the fixture's own Subscribe, which remembers their ids so that TearDown can remove them.
 * Console output is read by capturing stderr around the calls, after the switches under test are
 * set.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folio {
namespace {

// One call to a listener. The strings are copies, since the listener receives them by reference
// and the checks run after the logging call has returned.
struct Received {
    std::string message;
    std::string stackTrace;
    LogType type;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(false);
    }
    // Test listeners capture locals of the test body by reference, and those locals are gone by
    // the time this runs. Unsubscribing therefore comes first, before anything else touches the
    // log. Some ids may already have been removed by the test itself, so Unsubscribe has to accept
    // an id it no longer knows.
    void TearDown() override {
        for (int id : ids_) Log::Unsubscribe(id);
        Log::SetEnabled(true);
        Log::SetConsoleEnabled(true);
        // Warning is the level that a later test expects to find as the default, so a test that
        // changes it must not leak its choice.
        Log::SetConsoleLevel(LogLevel::Warning);
    }
    // Hides Log::Subscribe inside the tests. A listener added directly through Log would survive
    // TearDown and keep references to dead locals.
    int Subscribe(Log::Listener listener) {
        const int id = Log::Subscribe(std::move(listener));
        ids_.push_back(id);
        return id;
    }

private:
    std::vector<int> ids_;
};

TEST_F(LogTest, ListenersHearEveryMessageInSubscriptionOrder) {
    std::vector<std::string> calls;
    std::vector<Received> received;
    // Only the first listener records the arguments, so a single entry in received also shows that
    // one message means one call per listener.
    Subscribe([&](const std::string& m, const std::string& s, LogType t) {
        calls.push_back("first");
        received.push_back({m, s, t});
    });
    Subscribe([&](const std::string&, const std::string&, LogType) { calls.push_back("second"); });
    Subscribe([&](const std::string&, const std::string&, LogType) { calls.push_back("third"); });

    Debug::LogException("boom", "at Player::Jump");

    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].message, "boom");
    EXPECT_EQ(received[0].stackTrace, "at Player::Jump");
    EXPECT_EQ(received[0].type, LogType::Exception);
}

TEST_F(LogTest, DebugHelpersLogAtTheirLevel) {
    // The function pointer fixes the signature to a single text argument. LogException also takes
    // a trace, so it does not fit the table and its type name is checked after the loop.
    struct Case {
        void (*write)(std::string_view);
        LogType type;
        const char* name;
    };
    const Case cases[] = {
        {Debug::Log, LogType::Log, "Log"},
        {Debug::LogWarning, LogType::Warning, "Warning"},
        {Debug::LogError, LogType::Error, "Error"},
        {Debug::LogAssertion, LogType::Assert, "Assert"},
    };
    std::vector<Received> received;
    Subscribe([&](const std::string& m, const std::string& s, LogType t) { received.push_back({m, s, t}); });
    for (const Case& c : cases) {
        received.clear();
        c.write("text");
        ASSERT_EQ(received.size(), 1u) << c.name;
        EXPECT_EQ(received[0].type, c.type) << c.name;
        EXPECT_EQ(received[0].stackTrace, "") << c.name;
        // The name column serves twice, as the label on a failure and as the text LogTypeName must
        // return.
        EXPECT_STREQ(LogTypeName(c.type), c.name);
    }
    EXPECT_STREQ(LogTypeName(LogType::Exception), "Exception");
}

TEST_F(LogTest, ListenerMayUnsubscribeItselfAndOthersWhileBeingCalled) {
    std::vector<std::string> calls;
    // Both ids are known only once Subscribe has returned, so the listener captures these
    // variables by reference and reads them when it is called.
    int selfId = 0;
    int laterId = 0;
    // The listener reads its own captured state after unsubscribing itself: had it been destroyed
    // mid-call, the sanitizer build would report it.
    const std::string label = "self";
    selfId = Subscribe([&, label](const std::string&, const std::string&, LogType) {
        Log::Unsubscribe(selfId);
        Log::Unsubscribe(laterId);
        calls.push_back(label);
    });
    laterId = Subscribe([&](const std::string&, const std::string&, LogType) { calls.push_back("later"); });
    // During "one" the first listener removes itself and "later", which must then be skipped
    // although it was subscribed when the dispatch began. This listener brings calls to two
    // entries and so adds "new", which must not hear the message already under way.
    Subscribe([&](const std::string&, const std::string&, LogType) {
        calls.push_back("kept");
        // Subscribing mid-dispatch must not disturb the listeners being walked.
        if (calls.size() == 2)
            Subscribe([&](const std::string&, const std::string&, LogType) { calls.push_back("new"); });
    });

    Debug::Log("one");
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "kept"}));

    // Emptying the list also resets the size test in the kept listener: on "two" it sees one
    // entry, adds no further listener, and "new" is heard once.
    calls.clear();
    Debug::Log("two");
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "new"}));
}

TEST_F(LogTest, OffSwitchSilencesConsoleAndListeners) {
    int heard = 0;
    Subscribe([&](const std::string&, const std::string&, LogType) { ++heard; });
    // The console is on from here, so the silence checked below can only come from the main
    // switch. An error is used because it lies above the default console level.
    Log::SetConsoleEnabled(true);

    Log::SetEnabled(false);
    EXPECT_FALSE(Log::IsEnabled());
    ::testing::internal::CaptureStderr();
    Debug::LogError("hidden");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(heard, 0);

    Log::SetEnabled(true);
    ::testing::internal::CaptureStderr();
    // A warning is the lowest type the default console level lets through.
    Debug::LogWarning("shown");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Warning] shown\n");
    EXPECT_EQ(heard, 1);
}

TEST_F(LogTest, ConsoleLinesCarryTheLevelAndExceptionsTheirTrace) {
    Log::SetConsoleEnabled(true);
    ::testing::internal::CaptureStderr();
    Debug::LogError("no file");
    Debug::LogException("bad cast", "at Portal::Link");
    // The trace goes on a line of its own below the message. The error has no trace and adds no
    // blank line.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[Error] no file\n[Exception] bad cast\nat Portal::Link\n");

    // Muting the console leaves the stream running.
    int heard = 0;
    Subscribe([&](const std::string&, const std::string&, LogType) { ++heard; });
    Log::SetConsoleEnabled(false);
    ::testing::internal::CaptureStderr();
    Debug::Log("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(heard, 1);
}

// The console prints from its level up; the stream hears every line with its type, so the
// on-screen log and the scenario runner's log lines do not depend on the console's level.
TEST_F(LogTest, TheConsolePrintsFromItsLevelUpAndTheStreamHearsAll) {
    // The level set for the console and the exact stderr text expected from the same five calls.
    struct Case {
        const char* name;
        LogLevel least;
        const char* printed;
    };
    const Case cases[] = {
        {"ByDefault", LogLevel::Warning, "[Warning] low on hearts\n[Error] no page\n[Assert] odd\n"},
        {"Info", LogLevel::Info, "[Log] saved\n[Warning] low on hearts\n[Error] no page\n[Assert] odd\n"},
        {"Debug", LogLevel::Debug,
         "[Log] paths - 3\n[Log] saved\n[Warning] low on hearts\n[Error] no page\n[Assert] odd\n"},
        {"ErrorsOnly", LogLevel::Error, "[Error] no page\n[Assert] odd\n"},
    };
    std::vector<Received> received;
    Subscribe([&](const std::string& m, const std::string& s, LogType t) { received.push_back({m, s, t}); });
    Log::SetConsoleEnabled(true);
    // Must be read before the loop, which sets a level for each row, including the one named
    // ByDefault.
    EXPECT_EQ(Log::ConsoleLevel(), LogLevel::Warning) << "the default";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::SetConsoleLevel(c.least);
        received.clear();
        ::testing::internal::CaptureStderr();
        // LogDebug and Log both print as [Log] but sit at different levels: at Info "saved"
        // appears and "paths - 3" does not, while at Debug both do.
        Debug::LogDebug("paths - 3");
        Debug::Log("saved");
        Debug::LogWarning("low on hearts");
        Debug::LogError("no page");
        Debug::LogAssertion("odd");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.printed);
        // Five entries for every row, even for ErrorsOnly, where just two lines are printed.
        ASSERT_EQ(received.size(), 5u);
        EXPECT_EQ(received[0].message, "paths - 3");
        EXPECT_EQ(received[0].type, LogType::Log) << "a debug line is a Log line to the stream";
        EXPECT_EQ(received[1].type, LogType::Log);
    }
}

}  // namespace
}  // namespace folio
