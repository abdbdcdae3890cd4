#pragma once
// Data files as JSON, read the one way every loader shares. A text that is not JSON, that holds
// a number no double can hold, or that nests deeper than k_MaxJsonDepth levels (no data file of
// the game comes near; deeper ones only exhaust the stack of whatever walks them) is refused
// with a message that names the file and what is wrong. Never throws.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace folio {

inline constexpr int k_MaxJsonDepth = 64;

struct JsonDocument {
    nlohmann::json value;  // discarded when `error` is set
    std::string error;     // "SOURCE: what is wrong"; empty when the text was read
    explicit operator bool() const { return error.empty(); }
};

// `source` names the file in the message (e.g. "templates/Crate.json").
JsonDocument ParseJsonDocument(std::string_view text, std::string_view source);

}  // namespace folio
