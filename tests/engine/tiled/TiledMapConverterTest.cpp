/*
 * Feeds Tiled maps, mostly built as JSON in code, to the converter and checks the scene nodes,
 * warnings or errors that come out. The helper functions build a valid map, and a test changes
 * just the part it is about. The fixture points the asset root at its own folder and collects
 * logged warnings and errors, so tests can also require silence. Some tests stop at the converted
 * JSON; others pass nodes on to SceneManager and query the live Tilemap. Maps that cannot be
 * converted throw, while doubtful details inside a map only warn.
 */
#include "engine/tiled/TiledMapConverter.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/tiled/Tilemap.h"

#include <gmock/gmock.h>
#include "support/RunFolio.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace folio {

// A component with one field of each kind a map can set.
class TiledTestProbe : public Component {
    FOLIO_TYPE(TiledTestProbe)
public:
    bool m_flag = false;
    int m_count = 0;
    float m_speed = 0;
    std::string m_label, m_file;
    Color m_tint;
    Vector2 m_size;
    // Paths are converted to pairs of numbers, while this field holds three per point; a loaded
    // path has z = 0.
    std::vector<Vector3> m_points;
    // A map refers to an object by its id. The converter writes the object's name in its place,
    // and the reference is resolved to the live object when the scene is loaded.
    Ref<GameObject> m_target;
    std::vector<Ref<GameObject>> m_targets;
};

// The names given here are the ones a map property uses after the type and a dot, so
// "TiledTestProbe.count" reaches m_count. Renaming one breaks the properties in the tests and in
// the fixture files.
FOLIO_REGISTER(TiledTestProbe) {
    type.Field("flag", &TiledTestProbe::m_flag);
    type.Field("count", &TiledTestProbe::m_count);
    type.Field("speed", &TiledTestProbe::m_speed);
    type.Field("label", &TiledTestProbe::m_label);
    type.Field("file", &TiledTestProbe::m_file);
    type.Field("tint", &TiledTestProbe::m_tint);
    type.Field("size", &TiledTestProbe::m_size);
    type.Field("points", &TiledTestProbe::m_points);
    type.Field("target", &TiledTestProbe::m_target);
    type.Field("targets", &TiledTestProbe::m_targets);
}

namespace {

using json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Stands in front of the expected warnings and errors, and is also the place relative paths start
// from: "../art/x.png" in this map means "art/x.png" under the asset root.
constexpr const char* k_Source = "scenes/Test.tmj";

// One entry of Tiled's "properties" array. The type is Tiled's own name for it, such as "float" or
// "object", and decides how the converter reads the value.
json Prop(const std::string& name, const std::string& type, json value) {
    return {{"name", name}, {"type", type}, {"value", std::move(value)}};
}

// A braced list of one element is a list to gcc and the element itself to clang: lists given
// as {x} are made lists here.
json List(json items) { return items.is_array() ? items : json::array({std::move(items)}); }

// 16-pixel tiles, the fixture tileset at gid 1.
json Map(int width, int height, json layers) {
    // Has to come before the map is put together, so that a single layer passed as {layer} still
    // becomes an array of one with either compiler.
    layers = List(std::move(layers));
    return {{"type", "map"},
            {"orientation", "orthogonal"},
            {"infinite", false},
            {"width", width},
            {"height", height},
            {"tilewidth", 16},
            {"tileheight", 16},
            {"layers", std::move(layers)},
            {"tilesets", json::array({{{"firstgid", 1}, {"source", "../tiled/test_tiles.tsj"}}})}};
}

// The data are tile ids row by row from the top, 0 for an empty cell. Width and height are given
// apart from the map's, which lets a test make a layer that disagrees with its map or with its own
// data.
json TileLayer(const std::string& name, int width, int height, json data, json properties = json::array()) {
    if (!data.is_string()) data = List(std::move(data));  // base64 data is a string
    return {{"type", "tilelayer"},     {"name", name},
            {"width", width},          {"height", height},
            {"data", std::move(data)}, {"properties", std::move(properties)}};
}

// The layer is always called "Objects", a name the expected messages quote.
json ObjectLayer(json objects, json properties = json::array()) {
    objects = List(std::move(objects));
    return {{"type", "objectgroup"},
            {"name", "Objects"},
            {"objects", std::move(objects)},
            {"properties", std::move(properties)}};
}

// Starts from a complete object of template "Probe" with zero position and size. Keys in `extra`
// replace these defaults or add to them, so {"type", "Crat"} changes the template and {"gid", 4}
// makes a tile object.
json MapObject(int id, const std::string& name, json extra = json::object()) {
    json o = {{"id", id}, {"name", name}, {"type", "Probe"}, {"x", 0}, {"y", 0}, {"width", 0}, {"height", 0}};
    o.update(extra);
    return o;
}

// Gives each test a fresh engine and empty message lists, and puts back the process-wide state it
// changes: the asset root, the template cache, the console and the log listener.
class TiledMapConverterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldRoot = Resources::Root();
        Resources::SetRoot(testsupport::SourceDir() + "/tests/engine/tiled/fixtures");
        // Templates cached under the previous root could otherwise answer for names that must now
        // come from the fixtures.
        Template::ClearCache();
        Log::SetConsoleEnabled(false);
        // The listener captures `this`, so it must be unsubscribed before the fixture goes away.
        // Messages of other log types are ignored.
        m_listener = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
            if (type == LogType::Warning) m_warnings.push_back(message);
            if (type == LogType::Error) m_errors.push_back(message);
        });
    }
    // Mirrors SetUp. The cache is cleared again so that no fixture template is left for tests that
    // use the restored root.
    void TearDown() override {
        Log::Unsubscribe(m_listener);
        Log::SetConsoleEnabled(true);
        Resources::SetRoot(m_oldRoot);
        Template::ClearCache();
    }

    // The converter takes text, so the map is serialised first; numbers go through the same
    // parsing as those from a file.
    static json Convert(const json& map) { return ConvertTiledMap(map.dump(), k_Source); }
    static json Objects(const json& map) { return Convert(map)["objects"]; }

    // Builds the node of a tile layer without its colliders, which the physics adapter provides.
    Tilemap* BuildTilemap(json node) {
        // The node is a copy, so removing components here leaves the caller's JSON as it was.
        json& components = node["components"];
        components.erase(
            std::remove_if(components.begin(), components.end(), [](const json& c) { return c["type"] != "Tilemap"; }),
            components.end());
        std::string error;
        EXPECT_TRUE(SceneManager::BuildDocument(m_engine.scenes().activeScene(), {{"objects", json::array({node})}},
                                                k_Source, error))
            << error;
        // Looks the object up by the node's name, so a test should not have two objects of that
        // name in the scene. Null is returned when the object or its Tilemap is missing, and
        // callers assert on that.
        GameObject* go = GameObject::Find(node["name"].get<std::string>());
        return go ? go->GetComponent<Tilemap>() : nullptr;
    }

    // A member, so it is built before SetUp switches the asset root and destroyed after TearDown
    // has restored it.
    Engine m_engine;
    std::vector<std::string> m_warnings, m_errors;

private:
    std::filesystem::path m_oldRoot;
    int m_listener = 0;
};

// Tiled rows run from the top; Folio's row 0 is the bottom one.
//   top:    Grass  .      Dirt (tileset's surface)
//   bottom: Stone* Leaves .        (* mirrored; Leaves are not solid)
const json k_Cells = {1, 0, 5, 0x80000002u, 3, 0};

// Follows one layer from Tiled's cells to the live Tilemap, checking first the node and then what
// the component answers for each cell.
TEST_F(TiledMapConverterTest, TileLayerBecomesATilemapWithRowsFromTheBottom) {
    const json node = Objects(Map(3, 2, {TileLayer("Ground", 3, 2, k_Cells)}))[0];
    EXPECT_EQ(node["name"], "Ground");
    EXPECT_EQ(node["tag"], "Tilemap");
    EXPECT_EQ(node["layer"], "Platform");
    std::vector<std::string> types;
    for (const json& c : node["components"]) types.push_back(c["type"]);
    EXPECT_EQ(types, (std::vector<std::string>{"Tilemap", "TilemapCollider2D", "CompositeCollider2D"}));

    Tilemap* map = BuildTilemap(node);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width(), 3);
    EXPECT_EQ(map->height(), 2);
    struct CellCase {
        TileCell cell;
        const char* surface;  // nullptr: empty
        bool solid;
    };
    // Row y = 1 is the top one. The list holds the six cells of the 3 x 2 grid, with the two empty
    // ones and one that has a tile but is not solid.
    for (const CellCase& c :
         {CellCase{{0, 1}, "Grass", true}, CellCase{{1, 1}, nullptr, false}, CellCase{{2, 1}, "Dirt", true},
          CellCase{{0, 0}, "Stone", true}, CellCase{{1, 0}, "Leaves", false}, CellCase{{2, 0}, nullptr, false}}) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell.x << ", " << c.cell.y);
        const Tile* tile = map->GetTile(c.cell);
        // Compares presence first: an empty cell must give null, and a filled one must not.
        ASSERT_EQ(tile != nullptr, c.surface != nullptr);
        if (tile) {
            EXPECT_EQ(tile->surface, c.surface);
        }
        EXPECT_EQ(map->IsSolid(c.cell.x, c.cell.y), c.solid);
        // The cell is looked up here by a point in its middle, so this also checks that points and
        // cell coordinates agree. An empty cell has the surface "".
        EXPECT_EQ(map->GetSurface(map->CellCenterLocal(c.cell)), c.surface ? c.surface : "");
    }
    // The cell 0x80000002 carries the mirror flag in its highest bit and tile 2 in the rest. The
    // flag must end up in the flip value and not in the tile id.
    EXPECT_EQ(map->GetFlip({0, 0}), k_FlipHorizontal);
    EXPECT_EQ(map->GetFlip({0, 1}), k_FlipNone);
    // The lookup returns a pointer, so a property that is set to false can be told from one that
    // is absent, which gives null.
    ASSERT_NE(map->GetTileProperty({1, 0}, "solid"), nullptr);
    EXPECT_EQ(*map->GetTileProperty({1, 0}, "solid"), TileProperty(false));
    EXPECT_EQ(map->GetTileProperty({0, 1}, "missing"), nullptr);
    ASSERT_EQ(map->tilesets().size(), 1u);
    EXPECT_EQ(map->tilesets()[0].name, "test_tiles");
    EXPECT_EQ(map->tilesets()[0].image, "art/test_tiles.png");  // relative to the tileset file
    // Grass above Stone joins into one outline 1 wide and 2 high, without a point where the two
    // cells meet. Dirt stands alone at (2, 1). Leaves fill (1, 0) but are not solid, so they add
    // nothing.
    const std::vector<std::vector<Vector2>> outlines = {{{0, 0}, {1, 0}, {1, 2}, {0, 2}},
                                                        {{2, 1}, {3, 1}, {3, 2}, {2, 2}}};
    EXPECT_EQ(map->SolidOutlines(), outlines);
}

TEST_F(TiledMapConverterTest, Base64TileDataReadsLikeCsv) {
    struct Case {
        int width, height;
        json csv;
        const char* base64;  // the same ids, little-endian, with 0, 1 and 2 padding characters
    };
    // Each id takes 4 bytes and base64 packs 3 bytes at a time. Six cells make 24 bytes and need
    // no padding, five make 20 and need one character, one makes 4 and needs two. The ids with
    // high bits set would differ from the CSV if the top byte were lost.
    const std::vector<Case> cases = {
        {3, 2, k_Cells, "AQAAAAAAAAAFAAAAAgAAgAMAAAAAAAAA"},
        {5, 1, {1, 2, 3, 4, 0x40000005u}, "AQAAAAIAAAADAAAABAAAAAUAAEA="},
        {1, 1, {7}, "BwAAAA=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base64);
        json layer = TileLayer("Ground", c.width, c.height, c.base64);
        layer["encoding"] = "base64";
        // Component 0 is the Tilemap. Comparing it whole covers cells, tiles and flips at once,
        // without spelling out the converted form.
        const json fromBase64 = Objects(Map(c.width, c.height, {layer}))[0]["components"][0];
        const json fromCsv =
            Objects(Map(c.width, c.height, {TileLayer("Ground", c.width, c.height, c.csv)}))[0]["components"][0];
        EXPECT_EQ(fromBase64, fromCsv);
    }
}

// A layer's own "collision" property decides first, then the name "Ground", then the position as
// first layer. The chosen layer moves to the front of the nodes and is the one that gets
// colliders.
TEST_F(TiledMapConverterTest, CollisionLayerIsGroundOrTheFirstUnlessALayerSaysOtherwise) {
    struct Case {
        std::vector<json> layers;
        std::vector<std::string> expectedOrder;  // collision layers first
        std::vector<bool> expectedCollision;
    };
    const json off = json::array({Prop("collision", "bool", false)});
    const json on = json::array({Prop("collision", "bool", true)});
    // In order: "Ground" wins though it comes second; with no such name the first layer is taken;
    // with properties on both, "Walls" wins although the other is called "Ground".
    const std::vector<Case> cases = {
        {{TileLayer("Back", 1, 1, {1}), TileLayer("Ground", 1, 1, {1})}, {"Ground", "Back"}, {true, false}},
        {{TileLayer("Back", 1, 1, {1}), TileLayer("Front", 1, 1, {1})}, {"Back", "Front"}, {true, false}},
        {{TileLayer("Ground", 1, 1, {1}, off), TileLayer("Walls", 1, 1, {1}, on)}, {"Walls", "Ground"}, {true, false}},
    };
    for (const Case& c : cases) {
        const json nodes = Objects(Map(1, 1, c.layers));
        ASSERT_EQ(nodes.size(), c.expectedOrder.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE(c.expectedOrder[i]);
            EXPECT_EQ(nodes[i]["name"], c.expectedOrder[i]);
            EXPECT_EQ(nodes[i]["components"][0]["collision"], c.expectedCollision[i]);
            // Three components are the Tilemap and its two colliders; a layer that is only drawn
            // keeps the Tilemap alone.
            EXPECT_EQ(nodes[i]["components"].size(), c.expectedCollision[i] ? 3u : 1u);
            EXPECT_EQ(nodes[i]["layer"], c.expectedCollision[i] ? "Platform" : "Default");
        }
    }
    // Draw order stays Tiled's even though the ground comes first.
    const json nodes = Objects(Map(1, 1, {TileLayer("Back", 1, 1, {1}), TileLayer("Ground", 1, 1, {1})}));
    // Node 0 is "Ground", second in the map, so it keeps sorting order 1 and is drawn over "Back"
    // with 0.
    EXPECT_EQ(nodes[0]["components"][0]["sortingOrder"], 1);
    EXPECT_EQ(nodes[1]["components"][0]["sortingOrder"], 0);
}

// A 4 × 4 map of 16-pixel tiles: 64 pixels high, so pixel y = 0 is world y = 4.
TEST_F(TiledMapConverterTest, ObjectsArePlacedAtTheirAnchorInWorldUnits) {
    struct Case {
        const char* name;
        json object;
        Vector2 position;
        float rotation;
        bool grouped = false;  // inside a group offset by (16, 0) holding a layer offset by (0, 16)
    };
    // World y is 4 minus pixel y / 16. The first rectangle spans x 16 to 48 and y 16 to 32, so its
    // centre (32, 24) becomes (2, 2.5). The tile stands on y = 32, so its centre is (24, 24). In
    // the turned rectangle the centre (16, 8) swings round the corner to (-8, 16), which is (-0.5,
    // 3). The angle changes sign because Tiled's y axis points down.
    const std::vector<Case> cases = {
        {"rectangle centre", {{"x", 16}, {"y", 16}, {"width", 32}, {"height", 16}}, {2, 2.5f}, 0},
        {"tile from its bottom-left",
         {{"gid", 4}, {"x", 16}, {"y", 32}, {"width", 16}, {"height", 16}},
         {1.5f, 2.5f},
         0},
        {"point", {{"point", true}, {"x", 8}, {"y", 8}}, {0.5f, 3.5f}, 0},
        {"point with a Tiled 1.9 class",
         {{"point", true}, {"x", 8}, {"y", 8}, {"type", ""}, {"class", "Probe"}},
         {0.5f, 3.5f},
         0},
        {"rectangle turned about its top-left",
         {{"x", 0}, {"y", 0}, {"width", 32}, {"height", 16}, {"rotation", 90}},
         {-0.5f, 3},
         -90},
        {"polyline first point",
         {{"x", 16}, {"y", 16}, {"polyline", {{{"x", 0}, {"y", 0}}, {{"x", 32}, {"y", 0}}}}},
         {1, 3},
         0},
        {"layer and group offsets", {{"point", true}, {"x", 8}, {"y", 8}}, {1.5f, 2.5f}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json layer = ObjectLayer({MapObject(1, "Thing", c.object)});
        if (c.grouped) {
            // The offsets of layer and group add up: the point (8, 8) moves to (24, 24) pixels,
            // which is (1.5, 2.5) in the world.
            layer["offsety"] = 16;
            // The right-hand side copies the layer into the group before the assignment replaces
            // it.
            layer = {{"type", "group"}, {"name", "Group"}, {"offsetx", 16}, {"layers", json::array({layer})}};
        }
        const json node = Objects(Map(4, 4, {layer}))[0];
        EXPECT_EQ(node["template"], "Probe");
        EXPECT_NEAR(node["position"][0].get<float>(), c.position.x, 1e-5);
        EXPECT_NEAR(node["position"][1].get<float>(), c.position.y, 1e-5);
        // An object that is not turned may leave "rotation" out, so a missing key reads as 0.
        EXPECT_NEAR(node.value("rotation", 0.0f), c.rotation, 1e-4);
    }
}

TEST_F(TiledMapConverterTest, ShapesFeedPathAndAreaFields) {
    // The points are pixels relative to the object's own position with y down. (32, -16) is
    // therefore two units right and one up, the (2, 1) expected below, and the object's (16, 16)
    // does not enter the field.
    const json polyline = {
        {"x", 16}, {"y", 16}, {"polyline", {{{"x", 0}, {"y", 0}}, {{"x", 32}, {"y", 0}}, {{"x", 32}, {"y", -16}}}}};
    const json rectangle = {{"width", 32}, {"height", 16}};
    json ownPath = MapObject(1, "Path", polyline);
    // The path field is named on the object itself, while the area field is named on the layer and
    // so reaches the objects in it.
    ownPath["properties"] = json::array({Prop("pathField", "string", "TiledTestProbe.points")});
    json marker = MapObject(3, "Marker", polyline);
    marker["type"] = "Marker";  // a template without the default path component
    const json layerArea = json::array({Prop("areaField", "string", "TiledTestProbe.size")});
    const json nodes = Objects(Map(4, 4, {ObjectLayer({ownPath, MapObject(2, "Area", rectangle), marker}, layerArea)}));

    EXPECT_EQ(nodes[0]["fields"]["TiledTestProbe.points"], json({{0, 0}, {2, 0}, {2, 1}}));
    // The rectangle of 32 x 16 pixels gives a size of 2 x 1 world units.
    EXPECT_EQ(nodes[1]["fields"]["TiledTestProbe.size"], json({2, 1}));
    // The marker has a polyline too, and its layer names an area field, yet it gets no fields. The
    // check below shows that this is no reason for a warning.
    EXPECT_FALSE(nodes[2].contains("fields"));
    EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
}

TEST_F(TiledMapConverterTest, PropertiesOverrideTemplateFieldsByType) {
    json box = MapObject(1, "",
                         {{"properties",
                           {Prop("TiledTestProbe.flag", "bool", true),
                            Prop("TiledTestProbe.count", "int", 3),
                            Prop("TiledTestProbe.speed", "float", 1.5),
                            Prop("TiledTestProbe.label", "string", "hi"),
                            Prop("TiledTestProbe.tint", "color", "#80ff0000"),
                            Prop("TiledTestProbe.file", "file", "../art/x.png"),
                            Prop("TiledTestProbe.target", "object", 2),
                            // a list, one property per entry; an entry not given is none
                            Prop("TiledTestProbe.targets[2]", "object", 2),
                            Prop("TiledTestProbe.targets[0]", "object", 2),
                            Prop("active", "bool", false),
                            {{"name", "Child/TiledTestProbe"},
                             {"type", "class"},
                             {"propertytype", "ProbeFields"},
                             {"value", {{"label", "kid"}}}}}}});
    // "Target" comes after the object that refers to it, so references have to be resolved with
    // the whole layer known, not while reading in order.
    const json nodes = Objects(Map(4, 4, {ObjectLayer({box, MapObject(2, "Target")})}));
    const json& node = nodes[0];
    EXPECT_EQ(node["name"], "Probe");  // unnamed: after its template
    EXPECT_EQ(node["active"], false);
    // The colour "#80ff0000" has alpha first: 0x80 is 128 / 255 and ends up last, after full red.
    // The entries [2] and [0] of the list arrive out of order and make a list of three with null
    // in the gap. The class property is spread into one field per member, here
    // "Child/TiledTestProbe.label".
    const std::vector<std::pair<std::string, json>> expected = {
        {"TiledTestProbe.flag", true},
        {"TiledTestProbe.count", 3},
        {"TiledTestProbe.speed", 1.5},
        {"TiledTestProbe.label", "hi"},
        {"TiledTestProbe.tint", {1.0f, 0.0f, 0.0f, 128 / 255.0f}},
        {"TiledTestProbe.file", "art/x.png"},
        {"TiledTestProbe.target", "Target"},
        {"TiledTestProbe.targets", {"Target", nullptr, "Target"}},
        {"Child/TiledTestProbe.label", "kid"},
    };
    // The size is compared as well, so a field nobody asked for fails the test. "active" is a
    // property of the object and must not be counted among the fields.
    EXPECT_EQ(node["fields"].size(), expected.size());
    for (const auto& [key, value] : expected) EXPECT_EQ(node["fields"][key], value) << key;
}

// Any object can carry a marker component its template lacks.
TEST_F(TiledMapConverterTest, AComponentsPropertyAddsComponentTypesToTheObject) {
    // The names are separated by commas and the spaces around them do not count. The unknown one
    // is skipped with a warning while the known one is still added.
    const json box = MapObject(1, "Box", {{"properties", {Prop("components", "string", " TiledTestProbe , Nope")}}});
    const json node = Objects(Map(4, 4, {ObjectLayer({box})}))[0];
    EXPECT_EQ(node["components"], json::array({{{"type", "TiledTestProbe"}}}));
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_THAT(m_warnings[0], HasSubstr("'components' names no component type 'Nope'"));
}

TEST_F(TiledMapConverterTest, TileObjectsTakeTheirTilesClassAndProperties) {
    json tileObject = MapObject(1, "FromTile", {{"gid", 4}, {"width", 16}, {"height", 16}});
    // MapObject sets a type, and that would hide the class which comes from the tile itself.
    // Without it, both the template and the label can only come from tile gid 4 of the fixture
    // tileset.
    tileObject.erase("type");
    const json node = Objects(Map(4, 4, {ObjectLayer({tileObject})}))[0];
    EXPECT_EQ(node["template"], "Probe");
    EXPECT_EQ(node["fields"]["TiledTestProbe.label"], "from tile");
}

TEST_F(TiledMapConverterTest, UnknownPropertiesGiveOneWarningAndTheRestLoads) {
    // Four properties cannot be used: one without a component, one with an unknown component, one
    // with a list index that is no number and one with an unknown field. The valid count at the
    // end must still get through.
    const json box = MapObject(
        3, "Box",
        {{"properties",
          {Prop("mass", "float", 2), Prop("Nope.field", "int", 1), Prop("TiledTestProbe.targets[x]", "object", 0),
           Prop("TiledTestProbe.nope", "int", 1), Prop("TiledTestProbe.count", "int", 4)}}});
    const json nodes = Objects(Map(4, 4, {ObjectLayer({box})}));
    EXPECT_EQ(nodes[0]["fields"], json({{"TiledTestProbe.count", 4}}));
    // The unusable names are gathered into a single message for the object instead of one each.
    ASSERT_EQ(m_warnings.size(), 1u);
    EXPECT_THAT(m_warnings[0], StartsWith("scenes/Test.tmj: layer 'Objects': object 3 'Box': "));
    for (const char* name : {"'mass'", "'Nope.field'", "'TiledTestProbe.nope'", "'TiledTestProbe.targets[x]'"})
        EXPECT_THAT(m_warnings[0], HasSubstr(name));
}

// Each case is a map with one thing wrong and the start of the message it must raise. The message
// leads from the map through layer and object or cell to the fault, so that an author can find the
// place in Tiled.
TEST_F(TiledMapConverterTest, BrokenMapsRaiseOneErrorNamingTheMapAndThePlace) {
    const auto withGround = [](json ground) { return Map(2, 1, {std::move(ground)}).dump(); };
    const auto withTileset = [](const std::string& source) {
        json map = Map(1, 1, {TileLayer("Ground", 1, 1, {1})});
        // The map is otherwise valid and uses one tile, so resolving that tile leads to the
        // tileset under test.
        map["tilesets"][0]["source"] = source;
        return map.dump();
    };
    json compressed = TileLayer("Ground", 2, 1, "eJxjZGBgAAAADAAC");
    compressed["encoding"] = "base64";
    compressed["compression"] = "zlib";
    // The refusal must come from the map's own header, so no layers are needed.
    json isometric = Map(1, 1, json::array());
    isometric["orientation"] = "isometric";
    json infinite = Map(1, 1, json::array());
    infinite["infinite"] = true;
    // A 2 x 1 sheet of 16-pixel tiles embedded in the map, with the given extra keys.
    const auto withSheet = [](json data, json extra) {
        json map = Map(2, 1, {TileLayer("Ground", 2, 1, std::move(data))});
        // The 32 x 16 picture holds two 16-pixel tiles, so gids 1 and 2 are valid and 3 is the
        // first one past the sheet.
        json sheet = {{"firstgid", 1},    {"name", "inline"},  {"image", "../art/inline.png"},
                      {"imagewidth", 32}, {"imageheight", 16}, {"tilewidth", 16},
                      {"tileheight", 16}};
        // `extra` may replace the keys above or add counts that contradict the picture's size.
        sheet.update(extra);
        map["tilesets"] = json::array({sheet});
        return map.dump();
    };
    const auto withObject = [](json extra) { return Map(1, 1, {ObjectLayer({MapObject(5, "Box", extra)})}).dump(); };
    json wideMap = Map(2, 1, {TileLayer("Ground", 2, 1, {1, 1})});
    wideMap["width"] = 2.5;
    // Groups inside groups `depth` deep (group G1 holds G2 ...), as text: JSON this deep cannot be
    // built as a value here without exhausting the stack it is about.
    const auto nestedGroups = [](int depth) {
        // Every group opens an object and an array, closed again by one "]}" each. 17 groups make
        // 36 levels of JSON including the map's own two, which stays below the limit of 64, so the
        // separate limit on groups is the one that answers.
        std::string text = R"({"type": "map", "width": 1, "height": 1, "tilewidth": 16, "tileheight": 16, "layers": [)";
        for (int i = 1; i <= depth; ++i)
            text += R"({"type": "group", "name": "G)" + std::to_string(i) + R"(", "layers": [)";
        for (int i = 0; i < depth; ++i) text += "]}";
        return text + "]}";
    };
    std::string groupChain = "group";
    // Builds "group 'G1' > 'G2' > ..." up to 'G17', the first group beyond the 16 allowed.
    for (int i = 1; i <= 17; ++i) groupChain += (i == 1 ? " 'G" : " > 'G") + std::to_string(i) + "'";
    // An object whose class property holds a class `depth` deep: Deep.a.a...
    const auto nestedClass = [](int depth) {
        // For a depth of 2 the value is {"a": {"a": 1}}.
        std::string value;
        for (int i = 0; i < depth; ++i) value += R"({"a": )";
        value += "1";
        for (int i = 0; i < depth; ++i) value += "}";
        json object = MapObject(5, "Box");
        // The "@" holds the place of the deep value, which is put into the finished text
        // afterwards. The three characters replaced are the sign and its two quotes.
        object["properties"] = json::array({{{"name", "Deep"}, {"type", "class"}, {"value", "@"}}});
        std::string text = Map(1, 1, {ObjectLayer({object})}).dump();
        return text.replace(text.find("\"@\""), 3, value);
    };
    // "Deep" is itself the first class and each ".a" goes one further in, so sixteen of them name
    // the 17th, the first one refused.
    std::string classChain = "Deep";
    for (int i = 0; i < 16; ++i) classChain += ".a";

    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    // The numbers are chosen so that a careless conversion would go unnoticed: 4294967297 cut to
    // 32 bits is 1, a valid tile, and 4294967300 is 4. In the sheet cases the message names either
    // the tile or the false count, depending on which of the two is wrong.
    const std::vector<Case> cases = {
        {"bad JSON", "{\"layers\": [", "scenes/Test.tmj: malformed JSON at byte"},
        {"missing tileset", withTileset("../tiled/missing.tsj"),
         "scenes/Test.tmj: layer 'Ground': tile at (0, 0): tileset '../tiled/missing.tsj' not found"},
        {"tileset outside the root", withTileset("../../outside.tsj"),
         "scenes/Test.tmj: layer 'Ground': tile at (0, 0): tileset '../../outside.tsj' lies outside the asset root"},
        {"malformed tileset", withTileset("../tiled/broken.tsj"),
         "scenes/Test.tmj: layer 'Ground': tile at (0, 0): tileset '../tiled/broken.tsj': malformed JSON"},
        {"tile past its tileset", withGround(TileLayer("Ground", 2, 1, {1, 99})),
         "scenes/Test.tmj: layer 'Ground': tile at (1, 0): tile 99 is not in tileset 'test_tiles'"},
        {"short tile data", withGround(TileLayer("Ground", 2, 1, {1})),
         "scenes/Test.tmj: layer 'Ground': 1 cells where the layer has 2"},
        {"compressed tile data", withGround(compressed),
         "scenes/Test.tmj: layer 'Ground': compressed tile data (zlib)"},
        {"unknown template", Map(1, 1, {ObjectLayer({MapObject(12, "Crat", {{"type", "Crat"}})})}).dump(),
         "scenes/Test.tmj: layer 'Objects': object 12 'Crat': no template 'Crat'"},
        {"malformed object", Map(1, 1, {ObjectLayer({MapObject(5, "Box", {{"x", "left"}})})}).dump(),
         "scenes/Test.tmj: layer 'Objects': object 5 'Box': malformed"},
        {"isometric map", isometric.dump(), "scenes/Test.tmj: orientation 'isometric' is not supported"},
        {"infinite map", infinite.dump(), "scenes/Test.tmj: infinite maps are not supported"},
        // Nesting past what any page needs: refused before it can exhaust the stack.
        {"groups 100,000 deep", nestedGroups(100000), "scenes/Test.tmj: nests deeper than 64 levels"},
        {"groups 17 deep", nestedGroups(17), "scenes/Test.tmj: " + groupChain + ": groups nest more than 16 deep"},
        {"class property 50,000 deep", nestedClass(50000), "scenes/Test.tmj: nests deeper than 64 levels"},
        {"class property 17 deep", nestedClass(17),
         "scenes/Test.tmj: layer 'Objects': object 5 'Box': malformed: class property '" + classChain +
             "' nests classes more than 16 deep"},
        // Tilesets that name no file, or claim tiles their picture does not hold.
        {"empty tileset source", withTileset(""),
         "scenes/Test.tmj: tilesets: the tileset at firstgid 1: \"source\" must name a tileset file (.tsj), not \"\""},
        {"tileset source not a name", withTileset("x").replace(withTileset("x").find("\"x\""), 3, "7"),
         "scenes/Test.tmj: tilesets: the tileset at firstgid 1: \"source\" must name a tileset file (.tsj), not 7"},
        {"tile past a sheet without a tile count", withSheet({1, 3}, json::object()),
         "scenes/Test.tmj: layer 'Ground': tile at (1, 0): tile 3 is not in tileset 'inline' (2 tiles from 1)"},
        {"tile count past the picture", withSheet({1, 50}, {{"tilecount", 99}}),
         "scenes/Test.tmj: layer 'Ground': tile at (0, 0): tileset at firstgid 1: \"tilecount\" is 99, but its "
         "image of 32 x 16 pixels holds 2 tiles"},
        {"columns past the picture", withSheet({1, 1}, {{"tilecount", 2}, {"columns", 5}}),
         "scenes/Test.tmj: layer 'Ground': tile at (0, 0): tileset at firstgid 1: \"columns\" is 5, but its image "
         "of 32 pixels holds 2"},
        {"negative tile count", withSheet({1, 1}, {{"tilecount", -4}}),
         "scenes/Test.tmj: layer 'Ground': tile at (0, 0): tileset at firstgid 1: \"tilecount\" must not be negative"},
        {"tile count of no whole number", withSheet({1, 1}, {{"tilecount", 2.5}}),
         "scenes/Test.tmj: layer 'Ground': tile at (0, 0): tileset at firstgid 1: \"tilecount\" must be a whole "
         "number within an int, not 2.5"},
        // Numbers that would wrap or be cut into other values.
        {"cell beyond 32 bits", withGround(TileLayer("Ground", 2, 1, {1, 4294967297u})),
         "scenes/Test.tmj: layer 'Ground': tile data must be whole numbers from 0 to 4294967295, not 4294967297"},
        {"object tile beyond 32 bits", withObject({{"gid", 4294967300u}}),
         "scenes/Test.tmj: layer 'Objects': object 5 'Box': \"gid\" must be a whole number from 0 to 4294967295"},
        {"map width of no whole number", wideMap.dump(),
         "scenes/Test.tmj: \"width\" must be a whole number within an int, not 2.5"},
        {"layer width beyond an int",
         withGround(TileLayer("Ground", 2, 1, {1, 1}))
             .replace(withGround(TileLayer("Ground", 2, 1, {1, 1})).find("\"width\":2"), 9, "\"width\":1e300"),
         "scenes/Test.tmj: layer 'Ground': \"width\" must be a whole number within an int, not 1e+300"},
        {"object id beyond an int", withObject({{"id", 1e10}}),
         "scenes/Test.tmj: layer 'Objects': an object: \"id\" must be a whole number within an int"},
        {"object beyond any position", withObject({{"x", 1e300}}),
         "scenes/Test.tmj: layer 'Objects': object 5 'Box': malformed: the point"},
        // Cells that match the count of the map's but not its shape.
        {"tile layer of another shape", Map(3, 2, {TileLayer("Ground", 6, 1, k_Cells)}).dump(),
         "scenes/Test.tmj: layer 'Ground': the layer is 6 x 1 tiles, but the map is 3 x 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Called directly instead of through the scene manager, so the exception itself can be
            // examined.
            ConvertTiledMap(c.text, k_Source);
            // Reached only when nothing was thrown; without it a map that is wrongly accepted
            // would pass.
            ADD_FAILURE() << "converted";
        } catch (const std::runtime_error& e) {
            // Only the beginning is compared, so the details after it, such as the parser's own
            // wording, are free to change.
            EXPECT_THAT(e.what(), StartsWith(c.message));
        }
    }
    // The scene manager logs the message; the converter adds none of its own.
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

// Unlike the broken maps above, a polygon without an area does not stop the load. The object is
// still created from its template, and one warning says what is wrong with the shape.
TEST_F(TiledMapConverterTest, PolygonsWithoutAnInsideLoadWithAWarningNamingTheObject) {
    struct Case {
        const char* name;
        json points;          // pixels
        const char* warning;  // after "scenes/Test.tmj: layer 'Objects': object 1 'Shape': "; "" for none
    };
    auto points = [](std::vector<std::pair<int, int>> xy) {
        json out = json::array();
        for (const auto& [x, y] : xy) out.push_back({{"x", x}, {"y", y}});
        return out;
    };
    // Edges count from 1, edge n starting at point n. In the bow-tie, edge 1 from (0, 0) to (32,
    // 32) meets edge 3 from (32, 0) to (0, 32) at (16, 16). In the figure of eight, the upright
    // edge 2 and the level edge 5 cross at the same point. The concave shape shows that a dent
    // alone is no reason to warn.
    const Case cases[] = {
        {"triangle", points({{0, 0}, {32, 0}, {0, 32}}), ""},
        {"concave", points({{0, 0}, {32, 0}, {32, 32}, {16, 8}, {0, 32}}), ""},
        {"one point", points({{0, 0}}), "a polygon of 1 point encloses no area"},
        {"two points", points({{0, 0}, {32, 16}}), "a polygon of 2 points encloses no area"},
        {"points on a line", points({{0, 0}, {16, 16}, {48, 48}}), "the polygon's points lie on one line"},
        {"bow-tie", points({{0, 0}, {32, 32}, {32, 0}, {0, 32}}),
         "the polygon crosses itself (edges 1 and 3), so it has no inside"},
        {"figure of eight", points({{0, 0}, {16, 0}, {16, 32}, {32, 32}, {32, 16}, {0, 16}}),
         "the polygon crosses itself (edges 2 and 5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list keeps growing through the loop, so it is emptied to count the
        // warnings of this case alone.
        m_warnings.clear();
        const json nodes = Objects(Map(4, 4, {ObjectLayer({MapObject(1, "Shape", {{"polygon", c.points}})})}));
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0]["template"], "Probe");
        if (*c.warning == '\0') {
            EXPECT_TRUE(m_warnings.empty()) << m_warnings.front();
        } else {
            ASSERT_EQ(m_warnings.size(), 1u);
            EXPECT_THAT(m_warnings[0],
                        StartsWith(std::string("scenes/Test.tmj: layer 'Objects': object 1 'Shape': ") + c.warning));
        }
    }
}

// Tilemap nodes as a hand-written scene document may give them.
TEST_F(TiledMapConverterTest, TilemapValuesThatDoNotFitAreRefusedNamingTheField) {
    // The keys here are those of a scene document, such as "tileWidth", and not Tiled's
    // "tilewidth": these nodes go to the scene manager without passing through the converter.
    const json tileset = {{"name", "t"}, {"tileWidth", 16}, {"tileHeight", 16}, {"columns", 4}};
    const json tile = {{"tileset", 0}, {"id", 1}};
    struct Case {
        const char* name;
        json tilesets, tiles;
        const char* error;
    };
    // `base` is taken by value, so the valid tileset and tile stay intact for the other cases.
    auto with = [](json base, json extra) {
        base.update(extra);
        return json::array({base});
    };
    // Each value would change if it were simply cast: 2.5 would lose its fraction, 4294967296 cut
    // to 32 bits is 0, 3000000000 is past the largest int, and 1e300 is more than a float can
    // hold.
    const Case cases[] = {
        {"columns of no whole number", with(tileset, {{"columns", 2.5}}), json::array({tile}),
         "\"columns\": expected a whole number, not 2.5"},
        {"tile size beyond an int", with(tileset, {{"tileWidth", 1e12}}), json::array({tile}),
         "\"tileWidth\": expected a whole number from -2147483648 to 2147483647"},
        {"tile id beyond an int", json::array({tileset}), with(tile, {{"id", 4294967296LL}}),
         "\"id\": expected a whole number from"},
        {"tile without a tileset", json::array({tileset}), json::array({{{"id", 1}}}), "\"tileset\" is missing"},
        {"property beyond a float", json::array({tileset}), with(tile, {{"properties", {{"weight", 1e300}}}}),
         "tile property 'weight': expected a number that a float holds"},
        {"property beyond an int", json::array({tileset}), with(tile, {{"properties", {{"count", 3000000000LL}}}}),
         "tile property 'count': expected a whole number from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A grid of one cell with one entry is valid, so the error can only come from the tileset
        // or tile of the case.
        const json node = {{"name", "Layer"},
                           {"components", json::array({{{"type", "Tilemap"},
                                                        {"width", 1},
                                                        {"height", 1},
                                                        {"tilesets", c.tilesets},
                                                        {"tiles", c.tiles},
                                                        {"cells", json::array({1})}}})}};
        std::string error;
        // Here the failure is reported by the return value and the message in `error`, not by an
        // exception.
        EXPECT_FALSE(SceneManager::BuildDocument(m_engine.scenes().activeScene(), {{"objects", json::array({node})}},
                                                 k_Source, error));
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

TEST_F(TiledMapConverterTest, TilemapWhoseCellsDoNotFillItsGridIsLeftEmpty) {
    json node = Objects(Map(1, 1, {TileLayer("Ground", 1, 1, {1})}))[0];
    json& tilemap = node["components"][0];
    // Set after the conversion, so that one cell is left for a grid of 10,000,000,000. That
    // product does not fit in 32 bits, so the comparison with the cell count must not be made in
    // an int.
    tilemap["width"] = 100000;
    tilemap["height"] = 100000;
    Tilemap* map = BuildTilemap(node);
    ASSERT_NE(map, nullptr);
    // A frame is run before the errors are counted, so the single message also shows that it is
    // not repeated while the layer is in use.
    m_engine.RunFrame(0.02f);

    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_EQ(m_errors[0], "Tilemap 'Ground': 1 cells for a 100000 x 100000 grid; the layer is left empty");
    // Stops the test if the size was kept, because the lookups below rely on an empty grid.
    ASSERT_EQ(map->width(), 0);
    EXPECT_EQ(map->height(), 0);
    // Inside the size the document claimed, but outside the empty grid that is left.
    EXPECT_EQ(map->GetTile({99999, 99999}), nullptr);
    EXPECT_TRUE(map->SolidOutlines().empty());
    // Points beyond any grid fall outside this one too.
    for (const Vector2 far : {Vector2(1e30f, 0), Vector2(0, -1e30f), Vector2(Mathf::Infinity, 0)})
        EXPECT_EQ(map->GetSurface(far), "");
}

// scenes/TiledPage.tmj, as Tiled saved it: a decoration layer and two objects, one referring to
// the other.
TEST_F(TiledMapConverterTest, ScenesLoadTiledPagesByName) {
    // The scene is named without folder or extension and is found under the fixture root set in
    // SetUp.
    ASSERT_TRUE(m_engine.scenes().LoadScene("TiledPage")) << (m_errors.empty() ? "" : m_errors.front());
    GameObject* mover = GameObject::Find("Mover");
    GameObject* target = GameObject::Find("Target");
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(target, nullptr);
    const auto* probe = mover->GetComponent<TiledTestProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->m_points, (std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}}));
    // The very object in the scene is compared, so the id in the map has been followed all the way
    // to a live reference.
    EXPECT_EQ(probe->m_target.get(), target);
    EXPECT_FLOAT_EQ(probe->m_speed, 2.5f);
    EXPECT_EQ(mover->transform()->position(), Vector3(0.5f, 1.5f, 0));
    EXPECT_EQ(target->transform()->position(), Vector3(3.5f, 2.5f, 0));

    // The layer's node is found by the tag that converted tile layers carry, so the test need not
    // know its name in the file.
    GameObject* decor = GameObject::FindWithTag("Tilemap");
    ASSERT_NE(decor, nullptr);
    const auto* tilemap = decor->GetComponent<Tilemap>();
    ASSERT_NE(tilemap, nullptr);
    // The points are cell centres in the tilemap's own space: (0.5, 0.5) is in cell (0, 0) of the
    // bottom row, and (2.5, 1.5) is in cell (2, 1), which is empty.
    EXPECT_EQ(tilemap->GetSurface({0.5f, 0.5f}), "Grass");
    EXPECT_EQ(tilemap->GetSurface({2.5f, 0.5f}), "Stone");
    EXPECT_EQ(tilemap->GetSurface({2.5f, 1.5f}), "");
    EXPECT_TRUE(m_errors.empty()) << m_errors.front();
}

}  // namespace
}  // namespace folio
