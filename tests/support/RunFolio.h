#pragma once
// Runs the real game binary headlessly on a scenario, as designers and the recorded page
// solutions do, and collects its JSON lines.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace folio::testsupport {

struct FolioRun {
    int status = -1;
    std::vector<nlohmann::json> lines;  // every JSON line printed on standard output
    std::string err;                    // standard error

    // The value of the dump of `object`'s `field`, the `nth` such line (0 = first).
    const nlohmann::json& Dump(const std::string& object, const std::string& field, int nth = 0) const;
};

// Writes `scenarioText` to a temporary file and runs `folio --headless --scenario FILE ARGS`.
FolioRun RunFolio(const std::string& scenarioText, const std::string& extraArgs = {});
// Runs a scenario file of the source tree (path relative to the repository root).
FolioRun RunFolioFile(const std::string& relativePath, const std::string& extraArgs = {});
// The repository root, for tests that read fixtures of the source tree.
std::string SourceDir();
// The game binary, for tests that run it other than headlessly.
std::string FolioBinary();

}  // namespace folio::testsupport
