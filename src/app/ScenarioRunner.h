#pragma once
// Plays a scenario file against the running engine: loads scenes, feeds scripted input frame by
// frame and prints requested state as JSON lines on standard output. See the README for the
// language.

#include <iosfwd>
#include <memory>
#include <string>

namespace folio {

class ScenarioRunner {
public:
    // `out` receives the JSON lines; errors go to `err` as "FILE:LINE: message".
    ScenarioRunner(std::ostream& out, std::ostream& err);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Runs every line of the file. Returns the process exit status: 0 when all ran, 2 for a
    // bad line or a missing file, or the game's own exit code when it asked to quit.
    int RunFile(const std::string& path);
    // Runs scenario text; `name` stands for the file in messages.
    int RunText(const std::string& text, const std::string& name);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace folio
