#pragma once
// Enum fields that documents may give as a number or by name (and flag sets as a list of
// names). Internal to engine/physics registration files.

#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace folio::physics_detail {

template <class E>
struct EnumName {
    const char* name;
    E value;
};

template <class E, size_t N>
E ReadEnum(const nlohmann::json& j, const EnumName<E> (&names)[N], bool flags) {
    auto byName = [&](const std::string& s) {
        for (const auto& n : names)
            if (s == n.name) return n.value;
        std::string known;
        for (const auto& n : names) known += (known.empty() ? "" : ", ") + std::string(n.name);
        throw FieldError{"unknown value '" + s + "' (one of " + known + ")"};
    };
    if (j.is_number_integer()) return static_cast<E>(j.get<int>());
    if (j.is_string()) return byName(j.get<std::string>());
    if (flags && j.is_array()) {
        int bits = 0;
        for (const auto& e : j) {
            if (e.is_number_integer()) bits |= e.get<int>();
            else if (e.is_string()) bits |= static_cast<int>(byName(e.get<std::string>()));
            else throw FieldError{"expected names or numbers"};
        }
        return static_cast<E>(bits);
    }
    throw FieldError{flags ? "expected a number, a name or a list of names" : "expected a number or a name"};
}

}  // namespace folio::physics_detail
