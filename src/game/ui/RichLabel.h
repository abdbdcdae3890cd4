#pragma once
// A label of colour-marked text (see RichText.h) in the top-left corner of the screen, drawn in
// the immediate-mode pass behind its windows. Call it only from an OnGUI.

#include <string_view>

namespace folio {

// Lines break at '\n'; text outside colour spans is white. `fontSize` in pixels.
void DrawRichLabel(std::string_view markup, float fontSize);

}  // namespace folio
