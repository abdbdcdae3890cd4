#pragma once
// A label: text set in a font at a size (reference pixels, scaled with the canvas), aligned in
// the element's rectangle, in the label's colour. Colour markup ("<color=red>...</color>", see
// engine/ui/RichText.h) colours spans; lines break at '\n', and with wrap also at the last space
// before a line would pass the element's width. maxVisibleCharacters shows only the first
// characters of the text without its markup (negative: all), for typewriter reveals; lines
// wrap where the whole text would, so a word being typed never jumps to the next line.
//
// Strings are rendered once per font, pixel size and text and kept as textures; drawing needs a
// renderer, counting and cutting the text does not.

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <string>
#include <vector>

namespace folio {

struct Texture;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text final : public Graphic {
    FOLIO_TYPE(Text)
public:
    static constexpr const char* k_DefaultFont = "fonts/ComicNeue-Regular.otf";

    std::string text;
    std::string font = k_DefaultFont;
    float fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    int maxVisibleCharacters = -1;
    bool wrap = false;

    // Characters (code points) in the text without its markup.
    int characterCount() const;
    // The runs shown, cut to maxVisibleCharacters; runs without a colour of their own take the
    // label's.
    std::vector<TextRun> VisibleRuns() const;

    void Draw(UiPainter& painter) override;
    // With wrap, the code point indices (in the text without markup) of the spaces that become
    // line breaks at `pixelSize` in `width` pixels; none without wrap.
    std::vector<int> WrapBreaks(UiPainter& painter, int pixelSize, float width) const;

private:
    struct Piece {
        const Texture* texture;
        Color color;
    };
    using Line = std::vector<Piece>;
    std::vector<Line> Lines(UiPainter& painter, int pixelSize, float width) const;
    void DrawLine(UiPainter& painter, const Line& line, const Rect& area, float y) const;
};

}  // namespace folio
