#pragma once
// Pages are Tiled maps (.tmj, Tiled's JSON map format). This loader turns a map into a scene
// document (see SceneManager.h and Template.h for the node format) and is registered with the
// scene manager for ".tmj", so LoadScene("Page1_1") reads scenes/Page1_1.tmj.
//
// Units and axes: one tile is one world unit. Tiled's y axis points down from the map's top
// edge and Folio's points up, so a map point (px, py) in pixels becomes
// (px / tileWidth, mapHeight - py / tileHeight): the map's bottom-left corner is the world
// origin and the map covers [0, width] × [0, height].
//
// Accepted maps: orthogonal and finite, tile data as CSV or uncompressed base64. Tilesets are
// embedded or external JSON files (.tsj) named relative to the map; every file a map names must
// lie inside the asset root. Group layers are flattened, their offsets added to their layers',
// up to 16 groups deep (and class properties up to 16 classes deep); image layers are skipped
// with a warning. Every tile layer has the map's width and height, and every number Tiled writes
// as an integer must be a whole int (cells and tile ids 32 bits); a tile beyond its tileset's
// count, or a count beyond what the tileset's picture holds, is a fault. Hidden layers and
// objects load like visible ones: visibility is an editing aid.
//
// Tile layers: one object per layer, named after it, tagged "Tilemap", carrying a Tilemap
// (see Tilemap.h) whose cell (0, 0) is the bottom-left tile. A tile's properties are its
// tileset's properties overlaid by its own; `surface` (string) names its surface kind and
// `solid` (bool, default true) whether it collides. The collision layer is the layer named
// "Ground", or the first tile layer when none is; a layer's bool property `collision` decides
// for itself. Collision layers come first in the document (a scene's first "Tilemap" object is
// its ground), carry {"type": "TilemapCollider2D"} and {"type": "CompositeCollider2D"}, and sit
// on the physics layer "Platform"; other layers sit on "Default". A tile layer's string property
// `layer` names another physics layer.
//
// Object layers: every object becomes an instance of the template named by its class (Tiled
// 1.9's `class`, else `type`; a tile object without one takes its tile's). The instance is a
// scene root named after the object, or after its template when the object has no name.
// Where it is placed:
//   rectangles, ellipses, text: the centre of the shape, rotated with it;
//   tile objects: the centre of the tile picture (Tiled anchors these at the bottom-left),
//     mirrored by a scale of -1 where the tile is flipped;
//   points: the point;
//   polylines and polygons: the first point, unrotated; the points, turned by the object's
//     rotation, feed a path field as world units relative to the instance (so the first is
//     (0, 0)). A polygon without an inside (under 3 points, all on one line, or crossing itself)
//     loads with a warning naming the object.
// A Tiled rotation (degrees, clockwise on screen) becomes the instance's rotation about z
// (counter-clockwise), so it is negated.
//
// Geometry fields: the path goes to the Component.field named by the string property
// `pathField`, looked up on the object, then its layer, then the map; by default
// MovingPlatform.localNodes. A rectangle or ellipse of non-zero size gives its size (world units)
// to `areaField`, by default BoxCollider2D.size. A default applies only to templates whose root
// has that component; an empty setting switches the feed off. A custom property that sets the
// same field wins over the geometry.
//
// Custom properties of an object (and, for tile objects, of its tile) named "Component.field" or
// "Child/Path/Component.field" override the template's fields: bool, int, float and string as
// they are; color as [r, g, b, a] in 0..1; file as an asset name; object as the instance name
// of the referenced object (none for no object); members of a class-typed property P as
// "P.member"; a list field one entry per property, "Component.field[0]", "[1]", ... (an entry
// not given is null: no object). Event fields take their bindings written as text
// ("Hint/Monologue.PlayMonologue; Prompt/FingerTutorial.Disable", see Reflection.h). The bool
// property `active` stores the instance active or inactive; the string property `components`
// adds registered component types (apart by commas) to the instance, an unknown one warned of. Any other
// property, or one naming an unknown component type or field, is left out with one warning per
// object naming the map, the layer and the object.
//
// Faults: a map that cannot be loaded raises std::runtime_error with one message naming the map
// and the layer or object at fault, e.g.
//   "scenes/Page1_1.tmj: layer 'Objects': object 12 'Crat': no template 'Crat'".

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace folio {

inline constexpr const char* k_PathFieldProperty = "pathField";
inline constexpr const char* k_AreaFieldProperty = "areaField";
inline constexpr const char* k_ActiveProperty = "active";
// A string property: component types, apart by commas, added to the placed object beside its
// template's (a marker such as GravityInvertible on any object).
inline constexpr const char* k_ComponentsProperty = "components";
inline constexpr const char* k_DefaultPathField = "MovingPlatform.localNodes";
inline constexpr const char* k_DefaultAreaField = "BoxCollider2D.size";

// The scene document of the Tiled map `text`; `source` is its asset name ("scenes/Page1_1.tmj"),
// from whose folder the map's relative paths start. Throws std::runtime_error as above.
nlohmann::json ConvertTiledMap(std::string_view text, const std::string& source);

}  // namespace folio
