/*
 * Samples a clip at a normalized position: curves interpolate between sorted keys, and sprite
 * frames are picked by elapsed seconds times frame rate.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace folio {

float AnimationCurve::Evaluate(float position) const {
    if (keys.empty()) return 0;
    if (position <= keys.front().time) return keys.front().value;
    if (position >= keys.back().time) return keys.back().value;
    // The returns above guarantee a key on both sides. Keys (0, 10) and (0.5, 20) at 0.25 give 15.
    auto after = std::upper_bound(keys.begin(), keys.end(), position, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *after;
    const Key& a = *std::prev(after);
    const float span = b.time - a.time;
    return span > 0 ? a.value + (b.value - a.value) * (position - a.time) / span : b.value;
}

const std::string& AnimationClip::FrameAt(float position) const {
    static const std::string k_None;
    if (frames.empty()) return k_None;
    const float seconds = std::clamp(position, 0.0f, 1.0f) * length;
    // Position 1 of a one-second, 12-frame clip at 12 fps computes index 12, which clamps to 11.
    const auto last = static_cast<long>(frames.size()) - 1;
    // The nudge keeps a position exactly on a frame boundary from rounding down to the frame before.
    const long index = std::clamp(static_cast<long>(std::floor(seconds * frameRate + 1e-4f)), 0L, last);
    return frames[static_cast<size_t>(index)];
}

}  // namespace folio
