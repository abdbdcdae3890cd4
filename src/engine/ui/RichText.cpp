/*
 * Splits text with colour tags into runs of one colour each. The parser scans from one angle
 * bracket to the next, keeping a stack of open colours whose top applies to the text that follows.
 * Whatever is not a complete tag stays in the output as plain text, so no input is refused.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace folio {

namespace {
constexpr std::string_view k_Open = "<color=";
constexpr std::string_view k_Close = "</color>";

constexpr Color Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

constexpr std::array<std::pair<std::string_view, Color>, 23> k_Named{{
    {"aqua", Rgb(0, 255, 255)},    {"black", Rgb(0, 0, 0)},           {"blue", Rgb(0, 0, 255)},
    {"brown", Rgb(165, 42, 42)},   {"cyan", Rgb(0, 255, 255)},        {"darkblue", Rgb(0, 0, 160)},
    {"fuchsia", Rgb(255, 0, 255)}, {"green", Rgb(0, 128, 0)},         {"grey", Rgb(128, 128, 128)},
    {"gray", Rgb(128, 128, 128)},  {"lightblue", Rgb(173, 216, 230)}, {"lime", Rgb(0, 255, 0)},
    {"magenta", Rgb(255, 0, 255)}, {"maroon", Rgb(128, 0, 0)},        {"navy", Rgb(0, 0, 128)},
    {"olive", Rgb(128, 128, 0)},   {"orange", Rgb(255, 165, 0)},      {"purple", Rgb(128, 0, 128)},
    {"red", Rgb(255, 0, 0)},       {"silver", Rgb(192, 192, 192)},    {"teal", Rgb(0, 128, 128)},
    {"white", Rgb(255, 255, 255)}, {"yellow", Rgb(255, 255, 0)},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseHex(std::string_view digits) {
    // Both lengths are even, so each pair below is complete. With six digits alpha keeps its 1:
    // FF8000 gives 1, 0.502, 0, 1.
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < digits.size(); i += 2) {
        const int hi = HexDigit(digits[i]), lo = HexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Text joins the previous run when the colour is the same, so a literal bracket does not split a
// run.
void Append(std::vector<TextRun>& runs, std::string_view text, const std::optional<Color>& color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color) runs.back().text += text;
    else runs.push_back({std::string(text), color});
}
}  // namespace

std::optional<Color> ParseColorName(std::string_view name) {
    if (name.starts_with('#')) return ParseHex(name.substr(1));
    // Names match exactly, in lower case only.
    for (const auto& [known, color] : k_Named)
        if (known == name) return color;
    return std::nullopt;
}

std::vector<TextRun> ParseColorMarkup(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<std::optional<Color>> open;  // innermost last
    const auto current = [&] { return open.empty() ? std::optional<Color>() : open.back(); };
    size_t at = 0;
    while (at < text.size()) {
        const size_t tag = text.find('<', at);
        // Without another bracket the length is huge, and substr cuts it to the rest of the text.
        Append(runs, text.substr(at, tag - at), current());
        if (tag == std::string_view::npos) break;
        const std::string_view rest = text.substr(tag);
        // A tag ends at its '>', before any other tag starts.
        const size_t end = std::min(rest.find('>'), rest.find('<', 1));
        // A closing tag with nothing open falls through and is kept as text.
        if (rest.starts_with(k_Close) && !open.empty()) {
            open.pop_back();
            at = tag + k_Close.size();
        } else if (rest.starts_with(k_Open) && end != std::string_view::npos && rest[end] == '>') {
            const std::optional<Color> named = ParseColorName(rest.substr(k_Open.size(), end - k_Open.size()));
            // An unknown colour repeats the current one, so that its closing tag has its own entry
            // to pop and the outer colour survives.
            open.push_back(named ? named : current());
            at = tag + end + 1;
        } else {
            Append(runs, "<", current());
            // Moves on by the bracket alone, so a real tag right after it is still found.
            at = tag + 1;
        }
    }
    return runs;
}

}  // namespace folio
