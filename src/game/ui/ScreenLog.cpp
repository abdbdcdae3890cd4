/*
 * Turns log messages into coloured rich-text entries and joins them into one string, which OnGUI
 * draws while the log is shown. Awake starts listening; OnDestroy or the destructor ends it. The
 * string is rebuilt when a message arrives, not when it is drawn.
 */
#include "ui/ScreenLog.h"

#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "ui/RichLabel.h"

namespace folio {

FOLIO_REGISTER(ScreenLog) {
    type.Field("showLogs", &ScreenLog::m_showLogs);
    type.Field("myLog", &ScreenLog::m_myLog);
    type.Operation("ToggleLogging", &ScreenLog::ToggleLogging);
}

namespace {
constexpr const char* k_LeadingLines = "\n\n\n\n\n";
}

ScreenLog::~ScreenLog() {
    // A listener must never outlive the component it calls into, even without OnDestroy.
    Unsubscribe();
}

void ScreenLog::Awake() {
    // A component that already listens is not subscribed twice, which would queue each message
    // twice. The listener captures this, so it has to be removed before the object goes.
    if (m_subscription == 0)
        m_subscription = Log::Subscribe([this](const std::string& message, const std::string& stackTrace,
                                               LogType type) { HandleLog(message, stackTrace, type); });
}

void ScreenLog::OnDestroy() { Unsubscribe(); }

void ScreenLog::Unsubscribe() {
    if (m_subscription == 0) return;
    Log::Unsubscribe(m_subscription);
    // Back to 0, so that the destructor's call after OnDestroy does nothing.
    m_subscription = 0;
}

void ScreenLog::Update() {
    if (Input::GetKeyUp(KeyCode::F1)) ToggleLogging();
}

void ScreenLog::OnGUI() {
    if (m_showLogs) DrawRichLabel(m_myLog, k_FontSize);
}

void ScreenLog::ToggleLogging() { m_showLogs = !m_showLogs; }

void ScreenLog::HandleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
    const std::string label = std::string("[") + LogTypeName(type) + "] : " + logString;
    switch (type) {
        case LogType::Error:
        case LogType::Assert:
        case LogType::Warning: Enqueue("\n <color=maroon>" + label + "</color>"); break;
        case LogType::Exception:
            // The colour tag opens on the message and closes after the stack trace.
            Enqueue("\n <color=maroon>" + label);
            Enqueue("\n" + stackTrace + "</color>");
            break;
        case LogType::Log: Enqueue("\n <color=green>" + label + "</color>"); break;
    }
    // Built again from the whole queue rather than appended to, since Enqueue may just have
    // dropped entries from its front.
    m_myLog = k_LeadingLines;
    for (const std::string& entry : m_myLogQueue) m_myLog += entry;
}

void ScreenLog::Enqueue(std::string entry) {
    m_myLogQueue.push_back(std::move(entry));
    while (m_myLogQueue.size() > k_MaxEntries) m_myLogQueue.pop_front();
}

}  // namespace folio
