#pragma once
// A field setter for registration that refuses values a component cannot use: a document giving
// one is refused as a whole, with the loader's message naming the file, the place and `fault`'s
// words. Included by registration files only.

#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>

namespace folio {

// `fault` returns what is wrong with a value, or an empty text when it fits.
template <class T, class V>
std::function<void(T&, V)> CheckedSetter(V T::*member, std::string (*fault)(V)) {
    return [member, fault](T& target, V value) {
        if (std::string message = fault(value); !message.empty()) throw FieldError{message};
        target.*member = value;
    };
}

}  // namespace folio
