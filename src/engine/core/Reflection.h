#pragma once
// How registered fields are read and written as JSON, and the builder that registration
// functions receive. Included by the .cpp files that register types, not by headers.
//
// Field types: bool, numbers (an integer field takes only a whole number it holds, a float field
// only a number a float holds: anything else is a FieldError, never a cut or wrapped value),
// enums (as whole numbers), strings, the math types of JsonMath.h,
// LayerMask, Ref<GameObject> / Ref<T> (a path in the document; T is fetched from the object),
// TemplateHandle (a template name), Event<...> (a list of bindings), std::vector of any of
// these, and any type with nlohmann to_json / from_json.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace folio {

namespace detail {
// The JSON number as a T that holds it exactly. A fraction (2.7) or a number beyond T (1e12 for
// an int) is refused rather than cut or wrapped into some other value. `integersOnly` refuses
// whole numbers written as floats (2.0) too, for enums.
template <class T>
T WholeNumber(const nlohmann::json& j, bool integersOnly = false) {
    using Limits = std::numeric_limits<T>;
    auto outOfRange = [&j] {
        return FieldError{"expected a whole number from " + std::to_string(Limits::min()) + " to " +
                          std::to_string(Limits::max()) + ", not " + j.dump()};
    };
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (!std::in_range<T>(v)) throw outOfRange();
        return static_cast<T>(v);
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (!std::in_range<T>(v)) throw outOfRange();
        return static_cast<T>(v);
    }
    const double d = j.get<double>();
    if (integersOnly || d != std::trunc(d)) throw FieldError{"expected a whole number, not " + j.dump()};
    // T's range is [-2^digits, 2^digits) (from 0 when unsigned); both bounds are exact doubles.
    const double limit = std::ldexp(1.0, Limits::digits);
    if (!(d >= (Limits::is_signed ? -limit : 0.0) && d < limit)) throw outOfRange();
    return static_cast<T>(d);
}
}  // namespace detail

template <class T>
struct FieldCodec {
    static void Write(const T& value, nlohmann::json& j) {
        if constexpr (std::is_enum_v<T>) j = static_cast<int>(value);
        else j = value;
    }
    static void Read(T& value, const nlohmann::json& j, const FieldContext&) {
        try {
            if constexpr (std::is_same_v<T, bool>) {
                if (j.is_boolean()) value = j.get<bool>();
                else if (j.is_number()) value = j.get<double>() != 0;  // Tiled and hand-written 0/1
                else throw FieldError{"expected true or false"};
            } else if constexpr (std::is_enum_v<T>) {
                if (!j.is_number()) throw FieldError{"expected a whole number"};
                value = static_cast<T>(detail::WholeNumber<std::underlying_type_t<T>>(j, true));
            } else if constexpr (std::is_integral_v<T>) {
                if (!j.is_number()) throw FieldError{"expected a number"};
                value = detail::WholeNumber<T>(j);
            } else if constexpr (std::is_floating_point_v<T>) {
                if (!j.is_number()) throw FieldError{"expected a number"};
                const double d = j.get<double>();
                if (std::abs(d) > std::numeric_limits<T>::max())
                    throw FieldError{"expected a number that a " + std::string(sizeof(T) == 4 ? "float" : "double") +
                                     " holds, not " + j.dump()};
                value = static_cast<T>(d);
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (!j.is_string()) throw FieldError{"expected a string"};
                value = j.get<std::string>();
            } else {
                value = j.get<T>();
            }
        } catch (const nlohmann::json::exception& e) {
            throw FieldError{e.what()};
        } catch (const std::invalid_argument& e) {
            throw FieldError{e.what()};
        }
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static void Write(const Ref<T>& value, nlohmann::json& j) {
        if (!value) {
            j = nullptr;
        } else if constexpr (std::is_base_of_v<Component, T>) {
            j = value->transform()->Path();
        } else {
            j = value->transform()->Path();
        }
    }
    static void Read(Ref<T>& value, const nlohmann::json& j, const FieldContext& ctx) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            value = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError{"expected an object path"};
        const std::string path = j.get<std::string>();
        GameObject* go = ctx.ResolveObject(path);
        if (!go) throw FieldError{"no object at '" + path + "'"};
        if constexpr (std::is_same_v<T, GameObject>) {
            value = go;
        } else {
            T* c = go->GetComponent<T>();
            if (!c) throw FieldError{"object '" + path + "' has no such component"};
            value = c;
        }
    }
};

template <>
struct FieldCodec<TemplateHandle> {
    static void Write(const TemplateHandle& value, nlohmann::json& j) {
        if (value) j = value->name();
        else j = nullptr;
    }
    static void Read(TemplateHandle& value, const nlohmann::json& j, const FieldContext&) {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            value = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError{"expected a template name"};
        value = Template::Load(j.get<std::string>());
        if (!value) throw FieldError{"template '" + j.get<std::string>() + "' could not be loaded"};
    }
};

// Reads and writes the bindings of an event: [{"target": path, "component": type,
// "operation": name, "argument": constant}], the argument optional. Reading also takes the
// written form, for editors with text fields only (Tiled): "Target/Component.Operation(arg)"
// bindings apart by ';' or line breaks.
void ReadBindings(std::vector<EventBinding>& out, const nlohmann::json& j, const FieldContext& ctx);
void WriteBindings(const std::vector<EventBinding>& in, nlohmann::json& j);

template <class... Args>
struct FieldCodec<Event<Args...>> {
    static void Write(const Event<Args...>& value, nlohmann::json& j) { WriteBindings(value.bindings, j); }
    static void Read(Event<Args...>& value, const nlohmann::json& j, const FieldContext& ctx) {
        ReadBindings(value.bindings, j, ctx);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Write(const std::vector<T>& value, nlohmann::json& j) {
        j = nlohmann::json::array();
        for (const auto& v : value) {
            nlohmann::json e;
            FieldCodec<T>::Write(v, e);
            j.push_back(std::move(e));
        }
    }
    static void Read(std::vector<T>& value, const nlohmann::json& j, const FieldContext& ctx) {
        if (!j.is_array()) throw FieldError{"expected a list"};
        value.clear();
        value.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            T v{};
            try {
                FieldCodec<T>::Read(v, j[i], ctx);
            } catch (FieldError& e) {
                e.message = "[" + std::to_string(i) + "]: " + e.message;
                throw;
            }
            value.push_back(std::move(v));
        }
    }
};

namespace detail {
template <class T>
bool ConvertArg(const OperationArg& arg, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&arg)) return out = *b, true;
        if (auto* i = std::get_if<int>(&arg)) return out = *i != 0, true;
        if (std::holds_alternative<std::monostate>(arg)) return out = false, true;
    } else if constexpr (std::is_enum_v<T>) {
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<T>(*i), true;
    } else if constexpr (std::is_integral_v<T>) {
        if (auto* i = std::get_if<int>(&arg)) return std::in_range<T>(*i) && (out = static_cast<T>(*i), true);
        // A float argument drops its fraction, as a cast would; one beyond T has no such value.
        if (auto* f = std::get_if<float>(&arg)) {
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double lowest = std::numeric_limits<T>::is_signed ? -limit : 0.0;
            const double whole = std::trunc(static_cast<double>(*f));
            return whole >= lowest && whole < limit && (out = static_cast<T>(whole), true);
        }
        if (auto* b = std::get_if<bool>(&arg)) return out = *b ? 1 : 0, true;
        if (std::holds_alternative<std::monostate>(arg)) return out = 0, true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto* f = std::get_if<float>(&arg)) return out = *f, true;
        if (auto* i = std::get_if<int>(&arg)) return out = static_cast<T>(*i), true;
        if (std::holds_alternative<std::monostate>(arg)) return out = 0, true;
    } else if constexpr (std::is_convertible_v<std::string, T>) {
        if (auto* s = std::get_if<std::string>(&arg)) return out = *s, true;
        if (std::holds_alternative<std::monostate>(arg)) return out = T{}, true;
    } else if constexpr (std::is_pointer_v<T>) {
        if (auto* o = std::get_if<Object*>(&arg)) {
            out = dynamic_cast<T>(*o);
            return out != nullptr || *o == nullptr;
        }
        if (std::holds_alternative<std::monostate>(arg)) return out = nullptr, true;
    }
    return false;
}

template <class A>
constexpr ArgKind KindOf() {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_pointer_v<D>) return ArgKind::Object;
    else return ArgKind::String;
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    // Inherits the fields and operations registered for `Base`.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        m_info.base = std::type_index(typeid(B));
        return *this;
    }

    // Runs the type's components at `order` in every frame's update passes (see
    // TypeInfo::updateOrder); derived registered types inherit it unless they set their own.
    TypeBuilder& UpdateOrder(int order) {
        m_info.updateOrder = order;
        return *this;
    }

    template <class Owner, class V>
    TypeBuilder& Field(std::string_view name, V Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        m_info.fields.push_back(FieldInfo{std::string(name),
                                          [member](const Component& c, nlohmann::json& j) {
                                              FieldCodec<V>::Write(static_cast<const T&>(c).*member, j);
                                          },
                                          [member](Component& c, const nlohmann::json& j, const FieldContext& ctx) {
                                              FieldCodec<V>::Read(static_cast<T&>(c).*member, j, ctx);
                                          }});
        return *this;
    }

    // A field reached through accessors; `set` takes the value by value or const reference.
    template <class V>
    TypeBuilder& Property(std::string_view name, std::function<V(const T&)> get, std::function<void(T&, V)> set) {
        m_info.fields.push_back(FieldInfo{
            std::string(name),
            [get](const Component& c, nlohmann::json& j) { FieldCodec<V>::Write(get(static_cast<const T&>(c)), j); },
            [set](Component& c, const nlohmann::json& j, const FieldContext& ctx) {
                V v{};
                FieldCodec<V>::Read(v, j, ctx);
                set(static_cast<T&>(c), std::move(v));
            }});
        return *this;
    }

    template <class Owner>
    TypeBuilder& Operation(std::string_view name, void (Owner::*fn)()) {
        m_info.operations.push_back(
            OperationInfo{std::string(name), ArgKind::None, [fn](Component& c, const OperationArg&) {
                              (static_cast<T&>(c).*fn)();
                              return true;
                          }});
        return *this;
    }

    template <class Owner, class A>
    TypeBuilder& Operation(std::string_view name, void (Owner::*fn)(A)) {
        using D = std::decay_t<A>;
        m_info.operations.push_back(
            OperationInfo{std::string(name), detail::KindOf<A>(), [fn](Component& c, const OperationArg& arg) {
                              D value{};
                              if (!detail::ConvertArg(arg, value)) return false;
                              (static_cast<T&>(c).*fn)(value);
                              return true;
                          }});
        return *this;
    }

private:
    TypeInfo& m_info;
};

namespace detail {
template <class T>
struct Registrar {
    explicit Registrar(const char* name) {
        TypeInfo& info = TypeRegistry::Add(name, std::type_index(typeid(T)));
        info.hooks = k_HooksOf<T>;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.factory = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> builder(info);
        T::Reflect(builder);
    }
};
}  // namespace detail

// Registers T under its own name; the body that follows fills the builder named `type`.
#define FOLIO_REGISTER(T)                                               \
    static const ::folio::detail::Registrar<T> folio_registrar_##T{#T}; \
    void T::Reflect([[maybe_unused]] ::folio::TypeBuilder<T>& type)

}  // namespace folio
