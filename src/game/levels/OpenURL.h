#pragma once
// A button that opens a web page in the device's browser. Only plain web addresses go out:
// "http://" or "https://" (either case) followed by a host, with no spaces or control
// characters; anything else (file:, javascript:, a bare word, an address with a line break in
// it) is refused with a warning and nothing is opened. The address goes to SDL_OpenURL, which
// hands it to the system's URL opener as one argument, never through a shell.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>
#include <string_view>

namespace folio {

class OpenURL final : public Component {
    FOLIO_TYPE(OpenURL)
public:
    std::string websiteAddress;

    // Whether `address` is one this button may open.
    static bool IsWebAddress(std::string_view address);
    // What opens an accepted address; tests and headless runs (which have no browser) replace
    // it. Null restores SDL_OpenURL. Returns whether the address was handed on.
    using Opener = std::function<bool(const std::string& address)>;
    static void SetOpener(Opener opener);

    // Opens websiteAddress when it is a web address (the button's binding).
    void OpenURLOnClick() { Open(); }
    // The same; returns whether the address was handed on.
    bool Open();
};

}  // namespace folio
