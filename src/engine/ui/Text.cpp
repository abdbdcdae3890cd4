/*
 * Turns a label's string into textured quads. The text is first split into coloured runs, then cut
 * to the visible characters, then broken into lines of rendered pieces, which Draw places from the
 * top line down. Wrapping is measured on the whole text while drawing uses the cut one, so both
 * count positions in code points of the text without markup. No layout is stored in the label: it
 * is worked out again on each Draw.
 */
#include "engine/ui/Text.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

#include <cmath>

namespace folio {

namespace {
// UTF-8 bytes of the form 10xxxxxx continue a character, so counting the other bytes counts code
// points.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int CountCodePoints(std::string_view s) {
    int n = 0;
    for (char c : s) n += IsContinuation(c) ? 0 : 1;
    return n;
}

// The bytes of the first `count` code points of `s`.
size_t PrefixBytes(std::string_view s, int count) {
    // Stops at the lead byte of the code point after the wanted ones, so a character is never
    // split: for "aéb" and a count of 2 the result is 3 bytes. A shorter text gives its full size.
    size_t i = 0;
    for (int seen = 0; i < s.size(); ++i) {
        if (!IsContinuation(s[i]) && seen++ == count) break;
    }
    return i;
}

std::vector<TextRun> AllRuns(const Text& label) {
    if (label.richText) return ParseColorMarkup(label.text);
    if (label.text.empty()) return {};
    return {TextRun{label.text, std::nullopt}};
}
}  // namespace

FOLIO_REGISTER(Text) {
    type.Base<Graphic>();
    type.Field("text", &Text::text);
    type.Field("font", &Text::font);
    type.Field("fontSize", &Text::fontSize);
    type.Field("alignment", &Text::alignment);
    type.Field("richText", &Text::richText);
    type.Field("maxVisibleCharacters", &Text::maxVisibleCharacters);
    type.Field("wrap", &Text::wrap);
}

int Text::characterCount() const {
    int n = 0;
    for (const TextRun& run : AllRuns(*this)) n += CountCodePoints(run.text);
    return n;
}

// Spends the limit run by run: with 5 visible characters, "abc" stays whole and leaves 2, so a
// following "defg" is cut to "de" and later runs are dropped. A limit of 0 gives no runs.
std::vector<TextRun> Text::VisibleRuns() const {
    std::vector<TextRun> runs = AllRuns(*this);
    if (maxVisibleCharacters < 0) return runs;
    int left = maxVisibleCharacters;
    std::vector<TextRun> out;
    for (TextRun& run : runs) {
        if (left <= 0) break;
        const int n = CountCodePoints(run.text);
        if (n > left) run.text.resize(PrefixBytes(run.text, left));
        left -= std::min(n, left);
        out.push_back(std::move(run));
    }
    return out;
}

std::vector<int> Text::WrapBreaks(UiPainter& painter, int pixelSize, float width) const {
    std::vector<int> breaks;
    if (!wrap || width <= 0) return breaks;
    std::string plain;
    for (const TextRun& run : AllRuns(*this)) plain += run.text;
    // Greedy: a line takes words while it fits; a word wider than the line stands alone.
    size_t lineStart = 0, lastSpace = std::string::npos;
    // The extra pass at i == size measures the last word, which has no space after it.
    for (size_t i = 0; i <= plain.size(); ++i) {
        const bool end = i == plain.size();
        if (!end && plain[i] == '\n') {
            lineStart = i + 1;
            lastSpace = std::string::npos;
            continue;
        }
        if (!end && plain[i] != ' ') continue;
        const std::string_view line = std::string_view(plain).substr(lineStart, i - lineStart);
        // With no earlier space on the line there is nowhere to break, so its first word is
        // accepted at any width. In "one two three", if only "one two" fits, the test fails at the
        // end of the text and the break goes to the space at index 7.
        if (lastSpace != std::string::npos && painter.fonts().Width(font, pixelSize, line) > width) {
            breaks.push_back(CountCodePoints(std::string_view(plain).substr(0, lastSpace)));
            lineStart = lastSpace + 1;
        }
        lastSpace = i;
    }
    return breaks;
}

std::vector<Text::Line> Text::Lines(UiPainter& painter, int pixelSize, float width) const {
    std::vector<Line> lines(1);
    const Color base = DrawColor();
    const std::vector<int> breaks = WrapBreaks(painter, pixelSize, width);
    size_t nextBreak = 0;
    int seen = 0;  // code points of the earlier runs
    // Runs are colour spans, not lines: a run goes on in the line the previous one ended in, and
    // one with newlines in it spreads over several.
    for (TextRun run : VisibleRuns()) {
        // The wrapping spaces of this run become line breaks.
        int index = seen;
        for (size_t b = 0; b < run.text.size(); ++b) {
            if (IsContinuation(run.text[b])) continue;
            while (nextBreak < breaks.size() && breaks[nextBreak] < index) ++nextBreak;
            // Swapping one byte for another keeps the length, so the indices of later breaks still
            // hold.
            if (nextBreak < breaks.size() && breaks[nextBreak] == index && run.text[b] == ' ') run.text[b] = '\n';
            ++index;
        }
        seen = index;
        // A span's colour is multiplied by the label's draw colour instead of replacing it, so a
        // tint on the label also reaches its coloured spans.
        const Color c = run.color ? *run.color * base : base;
        size_t start = 0;
        // The test is <= so that a run ending in a newline still opens the next line. An empty
        // line holds no pieces but keeps its place, and its height, in the result.
        while (start <= run.text.size()) {
            const size_t end = std::min(run.text.find('\n', start), run.text.size());
            const std::string_view part = std::string_view(run.text).substr(start, end - start);
            if (const Texture* t = painter.fonts().Render(painter.renderer(), font, pixelSize, part))
                lines.back().push_back({t, c});
            if (end == run.text.size()) break;
            lines.emplace_back();
            start = end + 1;
        }
    }
    return lines;
}

// `y` is the top edge of the line; as y grows upwards, each piece hangs down from it by its own
// height.
void Text::DrawLine(UiPainter& painter, const Line& line, const Rect& area, float y) const {
    float width = 0;
    for (const Piece& p : line) width += static_cast<float>(p.texture->width);
    // Relies on the order of TextAnchor, three columns to a row: LowerCenter is 7, so 7 % 3 = 1 is
    // the centre column and 7 / 3 = 2, in Draw, the bottom row.
    const int column = static_cast<int>(alignment) % 3;
    float x = column == 0 ? area.x : column == 1 ? area.x + (area.width - width) * 0.5f : area.x + area.width - width;
    for (const Piece& p : line) {
        const float w = static_cast<float>(p.texture->width), h = static_cast<float>(p.texture->height);
        // Only the quad is rounded to whole pixels; x keeps its fraction for the next piece.
        painter.Quad({std::round(x), std::round(y - h), w, h}, p.texture, {0, 0, 1, 1}, p.color);
        x += w;
    }
}

void Text::Draw(UiPainter& painter) {
    // At least one pixel, so a tiny font size or canvas scale never asks for a font of size 0.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * Canvas::ScaleOf(*gameObject()))));
    const float lineHeight = static_cast<float>(painter.fonts().LineHeight(font, pixelSize));
    if (lineHeight <= 0) return;
    const Rect area = RectTransform::ScreenRectOf(*gameObject());
    const std::vector<Line> lines = Lines(painter, pixelSize, area.width);
    const float block = lineHeight * static_cast<float>(lines.size());
    const int row = static_cast<int>(alignment) / 3;
    // Finds the top of the whole block. In a rectangle from 0 to 100, a block of 40 starts at 100,
    // 70 or 40 for the upper, middle and lower rows. A block taller than the rectangle is not
    // clipped here and runs past it.
    float top = row == 0 ? area.y + area.height : row == 1 ? area.y + (area.height + block) * 0.5f : area.y + block;
    for (const Line& line : lines) {
        DrawLine(painter, line, area, top);
        top -= lineHeight;
    }
}

}  // namespace folio
