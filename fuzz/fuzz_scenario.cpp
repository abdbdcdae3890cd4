// A scenario, played by the runner. Inputs that ask for long runs are skipped: the fuzzer looks
// for faults, not for slow scripts.

#include "FuzzAssets.h"
#include "app/ScenarioRunner.h"
#include "engine/core/Engine.h"

#include <cctype>
#include <sstream>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folio::fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(folio::fuzz::Text(data, size));
    size_t digits = 0;
    for (char c : text) {
        digits = std::isdigit(static_cast<unsigned char>(c)) ? digits + 1 : 0;
        if (digits > 3) return -1;
    }
    folio::Engine engine;
    std::ostringstream out, err;
    folio::ScenarioRunner(out, err).RunText(text, "fuzz.scn");
    return 0;
}
