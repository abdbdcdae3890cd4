#pragma once
// Pages are Tiled maps and carry no camera of their own: each gets the shared level template
// "Level" (the main camera, its follow rig, the overlay and the sketch of the tiles) when it
// loads. A scene that brings its own main camera keeps it; a scene without tiles (an interface
// screen) gets nothing.

namespace folio {

class Engine;

// Builds the template into every page `engine` loads from now on.
void InstallLevelTemplate(Engine& engine);

}  // namespace folio
