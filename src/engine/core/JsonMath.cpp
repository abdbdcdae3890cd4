/*
 * Converts the math types and LayerMask to and from JSON through the to_json and from_json
 * overloads that nlohmann::json finds by argument type. Most array and object forms pass through
 * ReadComponents, which reads each number with Num into a local array; only then is the
 * destination assigned. Bad input is reported by throwing, so a caller has to be ready to catch. A
 * list of layer names is built up in the destination itself, so a throw midway leaves it partly
 * filled.
 */
#include "engine/core/JsonMath.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace folio {

namespace {
float Num(const nlohmann::json& j, const char* what) {
    if (!j.is_number()) throw std::invalid_argument(std::string("expected a number for ") + what);
    // A double beyond any float has no float to become (the cast itself is undefined).
    const double d = j.get<double>();
    // The test is negated so that NaN, which fails every comparison, is rejected too. 1e39, for
    // example, is a valid double but above the float maximum of about 3.4e38.
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())))
        throw std::invalid_argument(std::string("a number beyond any float for ") + what);
    return static_cast<float>(d);
}

// The caller fills `out` with defaults first and gives it room for maxCount floats, with as many
// letters in `names`. An array must have minCount to maxCount entries and fills from the front; an
// object may omit keys, which keep their defaults, so {"y":2} read as a Vector3 gives (0, 2, 0).
void ReadComponents(const nlohmann::json& j, float* out, int minCount, int maxCount, const char* names,
                    const char* what) {
    if (j.is_array()) {
        const int n = static_cast<int>(j.size());
        // Checked before the loop, since a longer array would write past the end of `out`.
        if (n < minCount || n > maxCount)
            throw std::invalid_argument(std::string("expected ") + std::to_string(minCount) + " to " +
                                        std::to_string(maxCount) + " numbers for " + what);
        for (int i = 0; i < n; ++i) out[i] = Num(j[i], what);
        return;
    }
    if (j.is_object()) {
        for (int i = 0; i < maxCount; ++i) {
            const std::string key(1, names[i]);
            if (j.contains(key)) out[i] = Num(j[key], what);
        }
        return;
    }
    throw std::invalid_argument(std::string("expected an array or object for ") + what);
}
}  // namespace

void to_json(nlohmann::json& j, const Vector2& v) { j = nlohmann::json::array({v.x, v.y}); }
void from_json(const nlohmann::json& j, Vector2& v) {
    float c[2] = {0, 0};
    ReadComponents(j, c, 2, 2, "xy", "a 2D vector");
    v = {c[0], c[1]};
}

void to_json(nlohmann::json& j, const Vector3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }
void from_json(const nlohmann::json& j, Vector3& v) {
    float c[3] = {0, 0, 0};
    ReadComponents(j, c, 2, 3, "xyz", "a vector");
    v = {c[0], c[1], c[2]};
}

// The Euler angles are a Vector3, so this writes three degrees that the array branch below reads
// back.
void to_json(nlohmann::json& j, const Quaternion& q) { j = q.eulerAngles(); }
void from_json(const nlohmann::json& j, Quaternion& q) {
    if (j.is_number()) {
        q = Quaternion::Euler(0, 0, j.get<float>());
    } else if (j.is_array()) {
        Vector3 e;
        from_json(j, e);
        q = Quaternion::Euler(e);
    } else if (j.is_object() && j.contains("w")) {
        // Only w is required to reach this branch; absent x, y or z stay 0. Normalising accepts
        // any scale, so {"w":2} becomes the identity.
        float c[4] = {0, 0, 0, 1};
        ReadComponents(j, c, 4, 4, "xyzw", "a rotation");
        q = Quaternion{c[0], c[1], c[2], c[3]}.normalized();
    } else {
        throw std::invalid_argument("expected degrees, Euler angles or a quaternion for a rotation");
    }
}

void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }
void from_json(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            throw std::invalid_argument("expected #RRGGBB or #RRGGBBAA for a colour, got '" + s + "'");
        // stoi stops at the first character that is not hex, so "1G" parses with used == 1 and is
        // refused. "80" gives 128 / 255, about 0.502.
        auto byte = [&](size_t at) {
            size_t used = 0;
            const int v = std::stoi(s.substr(at, 2), &used, 16);
            if (used != 2) throw std::invalid_argument("bad hex digits in colour '" + s + "'");
            return static_cast<float>(v) / 255.0f;
        };
        c = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        return;
    }
    // Channels left out stay at 1, so three numbers give an opaque colour.
    float v[4] = {1, 1, 1, 1};
    ReadComponents(j, v, 3, 4, "rgba", "a colour");
    c = {v[0], v[1], v[2], v[3]};
}

void to_json(nlohmann::json& j, const Rect& r) { j = nlohmann::json::array({r.x, r.y, r.width, r.height}); }
void from_json(const nlohmann::json& j, Rect& r) {
    float v[4] = {0, 0, 0, 0};
    if (j.is_object()) {
        // Rectangle objects spell out width and height, which the one-letter keys of
        // ReadComponents cannot express; absent keys become 0.
        r = {j.value("x", 0.0f), j.value("y", 0.0f), j.value("width", 0.0f), j.value("height", 0.0f)};
        return;
    }
    ReadComponents(j, v, 4, 4, "xywh", "a rectangle");
    r = {v[0], v[1], v[2], v[3]};
}

void to_json(nlohmann::json& j, const LayerMask& m) { j = m.value; }
void from_json(const nlohmann::json& j, LayerMask& m) {
    auto layerBit = [](const nlohmann::json& n) {
        if (!n.is_string()) throw std::invalid_argument("expected a layer name");
        const int l = Layers::NameToLayer(n.get<std::string>());
        if (l < 0) throw std::invalid_argument("unknown layer '" + n.get<std::string>() + "'");
        return 1u << l;
    };
    if (j.is_number_integer()) {
        // Going through int64_t lets -1 wrap to 0xFFFFFFFF, which is every layer.
        m.value = static_cast<uint32_t>(j.get<int64_t>());
    } else if (j.is_string()) {
        m.value = layerBit(j);
    } else if (j.is_array()) {
        m.value = 0;
        for (const auto& n : j) m.value |= layerBit(n);
    } else {
        throw std::invalid_argument("expected a layer mask: a number, a layer name or a list of names");
    }
}

}  // namespace folio
