#pragma once
// Colour markup in interface text: "<color=NAME>" opens a span and "</color>" closes the
// innermost one. NAME is one of the usual colour names (red, green, maroon, ...) or a hex colour
// "#RRGGBB" / "#RRGGBBAA". Spans nest; one still open at the end runs to the end of the text. An
// unknown name opens a span in the colour around it (so its closing tag still pairs up), while a
// tag that is not finished and a closing tag with nothing open stay in the text as written.

#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folio {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // none: the label's own colour
    bool operator==(const TextRun&) const = default;
};

// The colour of a name or hex code, if it is one.
std::optional<Color> ParseColorName(std::string_view name);

// The text without its markup, as runs of one colour each, in order; no run is empty.
std::vector<TextRun> ParseColorMarkup(std::string_view text);

}  // namespace folio
