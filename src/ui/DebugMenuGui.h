#pragma once
// Draws PlayerInput's F12 debug menu (see input/PlayerInputDebugMenu.h) while it is open and
// applies what the user toggled. Call it only from an OnGUI.

namespace folio {

class PlayerInput;

void DrawDebugMenu(PlayerInput& input);

}  // namespace folio
