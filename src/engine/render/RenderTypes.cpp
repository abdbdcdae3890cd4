/*
 * Turns float colours into 8-bit ones and multiplies float colours.
 */
#include "engine/render/RenderTypes.h"

#include <cmath>

namespace folio {

namespace {
// 0.5 gives 127.5, which lround takes to 128.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

Color32 Color32::From(const Color& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace folio
