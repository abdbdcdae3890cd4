// Every test binary keeps its preference store away from the player's: before any test runs,
// the data folder points into a temporary folder, so a test that never opens a store of its
// own (and a component that saves on destroy) cannot write into a real save.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace folio::testsupport {
namespace {

class PrefsSandbox final : public ::testing::Environment {
public:
    PrefsSandbox() { ::setenv("XDG_DATA_HOME", m_dir.path().c_str(), 1); }

private:
    TempDir m_dir{"folio-test-data"};
};

[[maybe_unused]] ::testing::Environment* const k_Sandbox = ::testing::AddGlobalTestEnvironment(new PrefsSandbox);

}  // namespace
}  // namespace folio::testsupport
