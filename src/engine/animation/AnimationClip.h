#pragma once
// One animation: sprite frames for the sprite renderer, float curves that drive registered
// fields, and events that call an operation by name when playback passes them. Clips are parts
// of an animator controller asset (see AnimatorController.h for the JSON form).
//
// Times inside a clip are normalized: 0 is the start, 1 the end, whatever the clip's length.

#include <string>
#include <vector>

namespace folio {

// Calls `operation` with `argument` on every component of the animated object whose type has
// that operation, when playback crosses `time`.
struct AnimationEvent {
    float time = 0;  // normalized, 0..1
    std::string operation;
    float argument = 0;  // ignored by operations that take none
};

// A float curve on a registered field of a component on the animated object, linear between
// keys and held flat before the first and after the last.
struct AnimationCurve {
    struct Key {
        float time = 0;  // normalized, 0..1
        float value = 0;
    };
    std::string component;  // registered type name; components of derived types match too
    std::string field;      // registered field name; must accept a number
    std::vector<Key> keys;  // sorted by time, at least one

    float Evaluate(float position) const;
};

struct AnimationClip {
    std::string name;
    float frameRate = 12;                // sprite frames per second at speed 1
    std::vector<std::string> frames;     // sprite frame names, shown in order over the clip
    float length = 1;                    // seconds at speed 1, always > 0
    std::vector<AnimationEvent> events;  // sorted by time
    std::vector<AnimationCurve> curves;

    // The frame shown at `position` (normalized time within one play, clamped to 0..1); empty
    // when the clip has no frames. The reference stays valid as long as the clip.
    const std::string& FrameAt(float position) const;
};

}  // namespace folio
