/*
 * Checks a button's address and hands an accepted one to whichever opener applies. OpenURLOnClick
 * goes through Open, which asks IsWebAddress first, then tries the replacement opener, then the
 * headless log line, and SDL last.
 */
#include "levels/OpenURL.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace folio {

namespace {

OpenURL::Opener& CustomOpener() {
    static OpenURL::Opener opener;
    return opener;
}

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

}  // namespace

FOLIO_REGISTER(OpenURL) {
    type.Field("websiteAddress", &OpenURL::websiteAddress);
    type.Operation("OpenURLOnClick", &OpenURL::OpenURLOnClick);
}

bool OpenURL::IsWebAddress(std::string_view address) {
    std::string_view rest;
    if (StartsWithNoCase(address, "https://")) rest = address.substr(8);
    else if (StartsWithNoCase(address, "http://")) rest = address.substr(7);
    else return false;
    // A host first: "http://" alone, or "http:///path", opens nothing sensible.
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#') return false;
    return std::none_of(address.begin(), address.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative where char is signed and count as
        // control characters; as it is, UTF-8 text passes.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`';
    });
}

void OpenURL::SetOpener(Opener opener) { CustomOpener() = std::move(opener); }

bool OpenURL::Open() {
    if (!IsWebAddress(websiteAddress)) {
        Debug::LogWarning("Not opening '" + websiteAddress + "': only http and https addresses are opened");
        return false;
    }
    // Asked before the headless check, so a replacement receives the address in a headless run
    // too.
    if (CustomOpener()) return CustomOpener()(websiteAddress);
    if (Application::isHeadless()) {
        Debug::Log("Would open " + websiteAddress + " (no browser in a headless run)");
        return true;
    }
    if (SDL_OpenURL(websiteAddress.c_str()) != 0) {
        Debug::LogWarning("Could not open " + websiteAddress + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace folio
