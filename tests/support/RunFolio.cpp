/*
 * Runs the game binary as a child process through the shell and turns what it prints into a
 * FolioRun. RunFolioFile only reads a scenario and hands its text to RunFolio, which gives each
 * call a folder of its own, parses standard output line by line and reads standard error back from
 * a file there. Dump then searches the parsed lines, so a test asks for values after the game has
 * ended.
 */
#include "support/RunFolio.h"

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace folio::testsupport {

namespace fs = std::filesystem;

const nlohmann::json& FolioRun::Dump(const std::string& object, const std::string& field, int nth) const {
    // The countdown stands last in the condition, so only lines matching both names use it up:
    // with nth = 1 the first match lowers it to 0 and the second is returned.
    for (const auto& l : lines)
        if (l.value("object", "") == object && l.value("field", "") == field && nth-- == 0) return l["value"];
    throw std::runtime_error("no dump of " + object + " " + field + "\nstderr:\n" + err);
}

FolioRun RunFolio(const std::string& scenarioText, const std::string& extraArgs) {
    static int counter = 0;
    const fs::path dir =
        fs::temp_directory_path() / ("folio-run-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::create_directories(dir);
    const fs::path scn = dir / "test.scn", err = dir / "stderr.txt";
    // The unnamed stream closes at the end of this statement, so the whole scenario is on disk
    // before the binary starts.
    std::ofstream(scn) << scenarioText;
    const std::string cmd =
        std::string(FOLIO_BINARY) + " --headless --scenario " + scn.string() + " " + extraArgs + " 2>" + err.string();
    FolioRun run;
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    size_t start = 0;
    // A line counts once its newline is found, and one that is not JSON throws here.
    for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1)
        run.lines.push_back(nlohmann::json::parse(out.substr(start, nl - start)));
    std::ifstream e(err);
    run.err.assign(std::istreambuf_iterator<char>(e), {});
    fs::remove_all(dir);
    return run;
}

FolioRun RunFolioFile(const std::string& relativePath, const std::string& extraArgs) {
    std::ifstream f(SourceDir() + "/" + relativePath);
    if (!f) throw std::runtime_error("missing scenario " + relativePath);
    const std::string text((std::istreambuf_iterator<char>(f)), {});
    return RunFolio(text, extraArgs);
}

std::string SourceDir() { return FOLIO_SOURCE_DIR; }

std::string FolioBinary() { return FOLIO_BINARY; }

}  // namespace folio::testsupport
