/*
 * Stores a clip handle in JSON as its clip's name, or null for no clip, and reads it back through
 * AudioClip::Load, so fields with equal names share one cached clip.
 */
#pragma once
// Clip fields in data are clip names ("footstep_grass"). Registration files only.

#include "engine/audio/AudioClip.h"
#include "engine/core/Reflection.h"

namespace folio {

template <>
struct FieldCodec<AudioClipHandle> {
    static void Write(const AudioClipHandle& value, nlohmann::json& j) {
        if (value) j = value->name();
        else j = nullptr;
    }
    static void Read(AudioClipHandle& value, const nlohmann::json& j, const FieldContext&) {
        // Both forms clear the field. A name without a file is different: it gives a non-null clip
        // that is not loaded.
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            value = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError{"expected a sound name"};
        value = AudioClip::Load(j.get<std::string>());
    }
};

}  // namespace folio
