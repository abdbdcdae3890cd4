#pragma once
// The windowed platform's tunables, read from the resource "settings/platform" (JSON):
//
//     { "window": { "title": "Folio", "width": 1280, "height": 720, "vsync": true },
//       "controllers": { "deadZone": 0.15, "mappingFile": "settings/gamecontrollerdb.txt" } }
//
// Every key is optional. A missing file gives the defaults silently; a malformed one gives the
// defaults with a warning naming the file.

#include "engine/core/Input.h"

#include <string>

namespace folio {

struct PlatformSettings {
    std::string title = "Folio";
    int windowWidth = 1280;  // window points, before high-DPI scaling
    int windowHeight = 720;
    bool vsync = true;
    // Stick deflections (as a radius, -1..1 units) and trigger pulls below this read as 0, so that
    // a resting pad does not drift; values above it pass unchanged. Handed to Input, which
    // applies it (see Input.h).
    float padDeadZone = Input::k_DefaultPadDeadZone;
    // Extra controller mappings in SDL's text format, added to SDL's own; "" for none.
    std::string padMappingFile;
    // The left mouse button acts as finger 0 (and the device reports touch support), so that
    // touch play can be tried on a desktop. Set from the command line (--touch).
    bool mouseAsFinger = false;

    static PlatformSettings Load();
};

}  // namespace folio
