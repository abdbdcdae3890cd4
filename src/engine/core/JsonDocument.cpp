#include "engine/core/JsonDocument.h"

namespace folio {

JsonDocument ParseJsonDocument(std::string_view text, std::string_view source) {
    using json = nlohmann::json;
    JsonDocument doc;
    bool tooDeep = false;
    // The parser itself keeps its nesting on the heap; the depth is checked as it goes, so a
    // deep file is dropped before anything recursive meets it.
    const json::parser_callback_t depthCheck = [&tooDeep](int depth, json::parse_event_t, json&) {
        if (depth > k_MaxJsonDepth) tooDeep = true;
        return !tooDeep;
    };
    try {
        doc.value = json::parse(text, depthCheck);
    } catch (const json::parse_error& e) {
        doc.error = std::string(source) + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what();
    } catch (const json::exception& e) {
        doc.error = std::string(source) + ": " + e.what();
    } catch (const std::exception& e) {
        doc.error = std::string(source) + ": " + e.what();
    }
    if (doc.error.empty() && tooDeep)
        doc.error = std::string(source) + ": nests deeper than " + std::to_string(k_MaxJsonDepth) + " levels";
    if (!doc.error.empty()) doc.value = json();
    return doc;
}

}  // namespace folio
