// A page lists the objects its time machine puts back as numbered object properties in Tiled
// (which has no list properties); the map loader turns them into the one list field.

#include "engine/tiled/TiledMapConverter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace folio {
namespace {

using json = nlohmann::json;

json Object(int id, const std::string& name, const std::string& type, json properties = json::array()) {
    return {{"id", id},    {"name", name},  {"type", type},
            {"x", 64},     {"y", 64},       {"width", 0},
            {"height", 0}, {"point", true}, {"properties", std::move(properties)}};
}

json Ref(const std::string& name, int id) { return {{"name", name}, {"type", "object"}, {"value", id}}; }

TEST(TrackedObjectsMap, NumberedObjectPropertiesFillTheListInTheirOrder) {
    const json machine = Object(1, "TimeMachine", "TimeMachine",
                                {Ref("TimeMachine.objectsToTrack[2]", 3), Ref("TimeMachine.objectsToTrack[0]", 2),
                                 Ref("TimeMachine.objectsToTrack[1]", 0), Ref("TimeMachine.objectsToTrack[10]", 4)});
    const json map = {
        {"type", "map"},
        {"orientation", "orthogonal"},
        {"infinite", false},
        {"width", 4},
        {"height", 4},
        {"tilewidth", 64},
        {"tileheight", 64},
        {"tilesets", json::array()},
        {"layers",
         {{{"type", "objectgroup"},
           {"name", "Objects"},
           {"objects",
            {machine, Object(2, "Left", "Crate"), Object(3, "Right", "Crate"), Object(4, "Far", "Crate")}}}}}};
    const json scene = ConvertTiledMap(map.dump(), "scenes/Tracked.tmj");
    const json* fields = nullptr;
    for (const json& node : scene["objects"])
        if (node.value("name", "") == "TimeMachine") fields = &node["fields"];
    ASSERT_NE(fields, nullptr);
    // By number, an entry not given (or given no object) is none; the machine skips those.
    json expected = json::array({"Left", nullptr, "Right"});
    while (expected.size() < 10) expected.push_back(nullptr);
    expected.push_back("Far");
    EXPECT_EQ((*fields)["TimeMachine.objectsToTrack"], expected);
    EXPECT_FALSE(fields->contains("TimeMachine.objectsToTrack[0]"));
}

}  // namespace
}  // namespace folio
