#pragma once
// The most recent engine log messages as rich text, for reading diagnostics on a device.
// Hidden by default; F1 (released) or a bound button toggles it. The immediate-mode pass draws
// myLog() as one label (rich text, font size 24) while showLogs() is set.

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <cstddef>
#include <deque>
#include <string>

namespace folio {

class ScreenLog final : public Component {
    FOLIO_TYPE(ScreenLog)
public:
    // Entries kept; an exception takes two.
    static constexpr size_t k_MaxEntries = 35;
    static constexpr float k_FontSize = 24.0f;

    ~ScreenLog() override;

    // Flips showLogs; bound to a button.
    void ToggleLogging();
    // Receives every engine log message from the moment the component wakes: queues its entry
    // (green for Log, maroon for the rest; an exception queues its message and then its stack
    // trace), drops the oldest beyond k_MaxEntries and rebuilds myLog. Messages arriving while
    // the log is hidden are kept the same way.
    void HandleLog(const std::string& logString, const std::string& stackTrace, LogType type);

    // Five empty lines, then the queued entries, oldest first.
    const std::string& myLog() const { return m_myLog; }
    const std::deque<std::string>& myLogQueue() const { return m_myLogQueue; }
    bool showLogs() const { return m_showLogs; }
    void SetShowLogs(bool show) { m_showLogs = show; }

    void Awake() override;
    // F1 released this frame toggles the log.
    void Update() override;
    // Draws myLog while showLogs is set.
    void OnGUI() override;
    void OnDestroy() override;

private:
    void Enqueue(std::string entry);
    void Unsubscribe();

    std::string m_myLog;
    std::deque<std::string> m_myLogQueue;
    bool m_showLogs = false;
    int m_subscription = 0;  // 0 while not listening
};

}  // namespace folio
