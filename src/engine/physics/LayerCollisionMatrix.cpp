/*
 * Keeps a table of 32 rows of 32 bits that tells which layers collide, and fills it from JSON. Row
 * a, bit b answers for the pair (a, b). Changes to single pairs go through SetCollides, which
 * writes both mirrored bits, so the table stays symmetric. LoadResource resets the table and hands
 * the text to Apply, which defines layer names before it reads the ignored pairs, since those
 * pairs may use the new names.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include "engine/core/JsonDocument.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nlohmann/json.hpp>

namespace folio {

namespace {
bool Valid(int layer) { return layer >= 0 && layer < 32; }

// Gives -1 for a number outside 0..31 and for any other JSON type, including a fraction such as
// 8.5. The caller treats a negative result as an unknown layer.
int ReadLayer(const nlohmann::json& j) {
    if (j.is_number_integer()) {
        const int l = j.get<int>();
        return Valid(l) ? l : -1;
    }
    if (j.is_string()) return Layers::NameToLayer(j.get<std::string>());
    return -1;
}
}  // namespace

bool LayerCollisionMatrix::Collides(int a, int b) const {
    // A layer out of range collides with everything, in line with the full mask from
    // CollisionMask.
    if (!Valid(a) || !Valid(b)) return true;
    return (m_rows[static_cast<size_t>(a)] >> b) & 1u;
}

void LayerCollisionMatrix::SetCollides(int a, int b, bool collides) {
    if (!Valid(a) || !Valid(b)) return;
    // For a layer paired with itself both calls write the same bit, which does no harm.
    auto set = [&](int row, int bit) {
        uint32_t& r = m_rows[static_cast<size_t>(row)];
        r = collides ? (r | (1u << bit)) : (r & ~(1u << bit));
    };
    set(a, b);
    set(b, a);
}

uint32_t LayerCollisionMatrix::CollisionMask(int layer) const {
    return Valid(layer) ? m_rows[static_cast<size_t>(layer)] : 0xFFFFFFFFu;
}

// Replaces the whole row and the matching bit in the other rows: mask 0 for layer 3 clears row 3
// and also bit 3 of every row.
void LayerCollisionMatrix::SetCollisionMask(int layer, uint32_t mask) {
    if (!Valid(layer)) return;
    for (int other = 0; other < 32; ++other) SetCollides(layer, other, (mask >> other) & 1u);
}

void LayerCollisionMatrix::Reset() { m_rows = MakeAll(); }

// Returns true even when single entries were skipped. Pairs not listed keep their current state,
// because nothing is reset here.
bool LayerCollisionMatrix::Apply(std::string_view text, const std::string& source) {
    const JsonDocument parsed = ParseJsonDocument(text, source);
    if (!parsed) {
        Debug::LogWarning(parsed.error + "; every layer collides");
        return false;
    }
    const nlohmann::json& doc = parsed.value;
    if (!doc.is_object()) {
        Debug::LogWarning(source + ": the physics data is not a JSON object; every layer collides");
        return false;
    }
    if (auto it = doc.find("layers"); it != doc.end()) {
        if (!it->is_object()) {
            Debug::LogWarning(source + ": \"layers\" must map layer numbers to names");
        } else {
            for (const auto& [key, value] : it->items()) {
                int layer = -1;
                try {
                    size_t used = 0;
                    layer = std::stoi(key, &used);
                    // stoi stops at the first character that is not a digit, so "8a" would pass as
                    // 8 without this check. Text with no number, or one too large for an int,
                    // throws and ends up as -1 too.
                    if (used != key.size()) layer = -1;
                } catch (const std::exception&) {
                    layer = -1;
                }
                if (!Valid(layer) || !value.is_string()) {
                    Debug::LogWarning(source + ": layers: skipped \"" + key + "\" (a number 0..31 naming a string)");
                    continue;
                }
                Layers::Define(layer, value.get<std::string>());
            }
        }
    }
    if (auto it = doc.find("ignore"); it != doc.end()) {
        if (!it->is_array()) {
            Debug::LogWarning(source + ": \"ignore\" must be a list of layer pairs");
        } else {
            for (const auto& pair : *it) {
                const int a = pair.is_array() && pair.size() == 2 ? ReadLayer(pair[0]) : -1;
                const int b = pair.is_array() && pair.size() == 2 ? ReadLayer(pair[1]) : -1;
                if (a < 0 || b < 0) {
                    Debug::LogWarning(source + ": ignore: skipped " + pair.dump() + " (not a pair of known layers)");
                    continue;
                }
                SetCollides(a, b, false);
            }
        }
    }
    return true;
}

void LayerCollisionMatrix::LoadResource(std::string_view name) {
    // Resetting first means that a missing or unreadable resource leaves every layer colliding,
    // not the pairs of an earlier load.
    Reset();
    if (!Resources::Resolve(name, {".json"})) return;
    if (auto text = Resources::LoadText(name)) Apply(*text, std::string(name));
}

}  // namespace folio
