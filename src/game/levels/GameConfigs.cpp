#include "levels/GameConfigs.h"

#include "engine/core/Application.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace folio {

namespace {

using nlohmann::json;

constexpr const char* k_ResourceName = "game_configs";
constexpr const char* k_FailureMessage = "Game configuration issue. Exiting.";
constexpr int k_MostStarSeconds = 24 * 60 * 60;

struct ConfigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Absent and null keys read as "not given"; a value of the wrong kind is a broken file.
// `place` locates the object in the document for the message ("chapters[1].pages[0]").
const json* Find(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

std::string Where(const std::string& place, const char* key) { return place.empty() ? key : place + "." + key; }

std::string ReadString(const json& object, const char* key, const std::string& place) {
    const json* value = Find(object, key);
    if (!value) return {};
    if (!value->is_string()) throw ConfigError(Where(place, key) + " is not a string");
    return value->get<std::string>();
}

int ReadInt(const json& object, const char* key, const std::string& place) {
    const json* value = Find(object, key);
    if (!value) return 0;
    if (!value->is_number()) throw ConfigError(Where(place, key) + " is not a number");
    const double number = value->get<double>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw ConfigError(Where(place, key) + " is out of range");
    return static_cast<int>(number);
}

// The objects of a list, with their places; an absent list is empty.
std::vector<std::pair<const json*, std::string>> ReadObjects(const json& object, const char* key,
                                                             const std::string& place) {
    std::vector<std::pair<const json*, std::string>> out;
    const json* value = Find(object, key);
    if (!value) return out;
    const std::string list = Where(place, key);
    if (!value->is_array()) throw ConfigError(list + " is not a list");
    for (size_t i = 0; i < value->size(); ++i) {
        const std::string at = list + "[" + std::to_string(i) + "]";
        if (!(*value)[i].is_object()) throw ConfigError(at + " is not an object");
        out.emplace_back(&(*value)[i], at);
    }
    return out;
}

// A count or a time that cannot be below 0. The star rating reaches 5 × minTime below the page's
// countdown, so a star time also stays within a day, far from where that would overflow.
int ReadLimit(const json& object, const char* key, const std::string& place, int most) {
    const int value = ReadInt(object, key, place);
    if (const json* given = Find(object, key); given && given->get<double>() < 0)
        throw ConfigError(Where(place, key) + " is negative (" + given->dump() + ")");
    if (value > most)
        throw ConfigError(Where(place, key) + " is " + std::to_string(value) + ", more than " + std::to_string(most));
    return value;
}

Page ReadPage(const json& object, const std::string& place) {
    Page page;
    page.name = ReadString(object, "name", place);
    page.displayName = ReadString(object, "displayName", place);
    page.thumbnail = ReadString(object, "thumbnail", place);
    page.minTime = ReadLimit(object, "minTime", place, k_MostStarSeconds);
    page.minPortalCount = ReadLimit(object, "minPortalCount", place, std::numeric_limits<int>::max());
    // The name is the page's scene and the prefix of its saved results: a page without one could
    // be neither played nor saved.
    if (page.name.empty()) throw ConfigError(place + " has no name (the name of its scene)");
    return page;
}

Chapter ReadChapter(const json& object, const std::string& place) {
    Chapter chapter;
    chapter.name = ReadString(object, "name", place);
    for (const auto& [page, at] : ReadObjects(object, "pages", place)) chapter.pages.push_back(ReadPage(*page, at));
    return chapter;
}

std::string ReplacePercent(std::string_view format, const std::string& with) {
    std::string out;
    for (char c : format) {
        if (c == '%') out += with;
        else out += c;
    }
    return out;
}

std::unique_ptr<GameConfigs> Fail(std::string_view reason) {
    // The detail goes out as a warning, so that the one error of a broken file is always this line.
    if (!reason.empty()) Debug::LogWarning(std::string(k_ResourceName) + ": " + std::string(reason));
    Debug::LogError(k_FailureMessage);
    Application::Quit(-1);
    return nullptr;
}

}  // namespace

const GameConfigs* GameConfigs::Instance() {
    static std::unique_ptr<GameConfigs> s_Instance;
    if (!s_Instance) s_Instance = Load();
    return s_Instance.get();
}

std::unique_ptr<GameConfigs> GameConfigs::Load() {
    const std::optional<std::string> text = Resources::LoadText(k_ResourceName);
    if (!text) return Fail({});  // Resources has logged why
    return Parse(*text);
}

std::unique_ptr<GameConfigs> GameConfigs::Parse(std::string_view jsonText) {
    try {
        JsonDocument parsed = ParseJsonDocument(jsonText, "game_configs.json");
        if (!parsed) throw ConfigError(parsed.error);
        const json document = std::move(parsed.value);
        if (!document.is_object()) throw ConfigError("the document is not an object");
        auto configs = std::make_unique<GameConfigs>();
        configs->pageDisplayNameFormat = ReadString(document, "pageDisplayNameFormat", {});
        for (const auto& [chapter, at] : ReadObjects(document, "chapters", {}))
            configs->chapters.push_back(ReadChapter(*chapter, at));
        configs->Prepare();
        return configs;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

void GameConfigs::Prepare() {
    int pageNumber = 0;
    for (Chapter& chapter : chapters) {
        for (Page& page : chapter.pages) {
            page.chapter = &chapter;
            ++pageNumber;
            if (page.displayName.empty())
                page.displayName = ReplacePercent(pageDisplayNameFormat, std::to_string(pageNumber));
        }
    }
}

const Page* GameConfigs::GetPage(std::string_view pageID) const {
    for (const Chapter& chapter : chapters)
        for (const Page& page : chapter.pages)
            if (page.name == pageID) return &page;
    return nullptr;
}

const Page* GameConfigs::GetNextPage(std::string_view currentPageID) const {
    bool found = false;
    for (const Chapter& chapter : chapters) {
        for (const Page& page : chapter.pages) {
            if (found) return &page;
            found = page.name == currentPageID;
        }
    }
    return nullptr;
}

}  // namespace folio
