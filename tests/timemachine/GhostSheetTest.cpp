// The ghost's sheet and state machine are drawn from Juno's by tools/ghost_juno.py; when hers
// change and the tool has not been run again, the clone would play other poses than she does.

#include "support/RunFolio.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace folio {
namespace {

std::string Read(const std::string& relative) {
    std::ifstream in(testsupport::SourceDir() + "/" + relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> FrameNames(const std::string& svg) {
    std::set<std::string> names;
    const std::regex frame("class=\"frame\" id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), frame); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(GhostSheet, TheGhostPlaysJunosStateMachineOnItsOwnCopyOfEachFrame) {
    nlohmann::json juno = nlohmann::json::parse(Read("assets/animators/Juno.json"));
    const nlohmann::json ghost = nlohmann::json::parse(Read("assets/animators/ReplayJuno.json"));
    std::function<void(nlohmann::json&)> rename = [&](nlohmann::json& node) {
        if (node.is_string() && node.get<std::string>().rfind("juno_", 0) == 0)
            node = "ghost_" + node.get<std::string>();
        if (node.is_structured())
            for (auto& child : node) rename(child);
    };
    rename(juno);
    EXPECT_EQ(juno, ghost) << "run tools/ghost_juno.py";

    std::set<std::string> expected;
    for (const std::string& name : FrameNames(Read("assets/art/juno.svg"))) expected.insert("ghost_" + name);
    EXPECT_EQ(FrameNames(Read("assets/art/juno_ghost.svg")), expected) << "run tools/ghost_juno.py";
}

}  // namespace
}  // namespace folio
