#pragma once
// Records what the engine log says while a test runs: errors apart from everything else.

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace folio::testsupport {

struct LogCapture {
    LogCapture() {
        id = Log::Subscribe([this](const std::string& m, const std::string&, LogType t) {
            (t == LogType::Error ? errors : others).push_back(m);
        });
    }
    ~LogCapture() { Log::Unsubscribe(id); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool Mentions(const std::string& text) const {
        for (const auto* lines : {&errors, &others})
            for (const std::string& line : *lines)
                if (line.find(text) != std::string::npos) return true;
        return false;
    }

    int id;
    std::vector<std::string> errors, others;
};

}  // namespace folio::testsupport
