#pragma once
// Component types by name: a factory, data fields readable and writable as JSON, and bindable
// operations callable by name. Scene documents, templates, timed calls, animation events, UI and
// event bindings and the scenario runner all go through here. Each type registers once, next to
// its definition:
//
//     class Door : public Component {
//         FOLIO_TYPE(Door)
//     public:
//         void Open();
//     private:
//         float m_speed = 1;
//     };
//
//     // Door.cpp
//     FOLIO_REGISTER(Door) {
//         type.Field("speed", &Door::m_speed);
//         type.Operation("Open", &Door::Open);
//     }
//
// A type whose components must run before (or after) others in every frame says so with an
// update order (see TypeInfo::updateOrder):
//
//     FOLIO_REGISTER(PlayerInput) {
//         type.UpdateOrder(UpdateOrders::k_InputReaders);
//     }
//
// Field codecs live in Reflection.h, which only registration files include.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace folio {

class Component;
class GameObject;
class Object;

// Resolves references while a document is read: object paths and resources.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // The object at `path` in the document being loaded ("." is the document's root when it
    // has one); null when absent.
    virtual GameObject* ResolveObject(std::string_view path) const = 0;
};

// Thrown by a field codec when a value does not fit; the loader adds file and place.
struct FieldError {
    std::string message;
};

// The argument of a bound operation call.
using OperationArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct FieldInfo {
    std::string name;
    std::function<void(const Component&, nlohmann::json&)> get;
    std::function<void(Component&, const nlohmann::json&, const FieldContext&)> set;
};

struct OperationInfo {
    std::string name;
    ArgKind argKind = ArgKind::None;
    // Converts the argument to the operation's kind (int <-> float, none -> default); false
    // when it cannot.
    std::function<bool(Component&, const OperationArg&)> call;
};

// Update orders of the engine's and the game's readers of the devices. Whatever turns device
// state into something other components read in the same frame goes first, so that nothing
// acts on the previous frame's presses, however a scene or template lists its objects.
namespace UpdateOrders {
// The event system: pointer presses, drags and clicks.
inline constexpr int k_PointerEvents = -300;
// Controls fed by pointer events (the touch joystick and taps), read by the input readers.
inline constexpr int k_PointerControls = -200;
// The components that read keys, pads and touch controls into the game's buttons and axes.
inline constexpr int k_InputReaders = -100;
// Everything else.
inline constexpr int k_Default = 0;
}  // namespace UpdateOrders

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::optional<std::type_index> base;  // registered base type, whose fields and operations are inherited
    std::function<std::unique_ptr<Component>()> factory;  // null for abstract types
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Where the type's components stand in each frame's FixedUpdate, Update and LateUpdate
    // passes: lower orders first; components of one order in the order they were enabled (and
    // started). Unset means the base's order, and UpdateOrders::k_Default without one.
    // Unregistered component types run at k_Default.
    std::optional<int> updateOrder;
    // The ComponentHooks the type overrides (see k_HooksOf in Component.h), set by the
    // registration; every hook until then.
    unsigned hooks = ~0u;

    // Own first, then inherited.
    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    int EffectiveUpdateOrder() const;
    const TypeInfo* baseInfo() const;
    bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static TypeInfo& Add(std::string_view name, std::type_index type);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static const TypeInfo* Of(const Component& c);
    static std::vector<const TypeInfo*> All();

    // Calls `operation` on `target` (looked up through its type); false, with a logged error,
    // when the type has no such operation or the argument does not fit.
    static bool Call(Component& target, std::string_view operation, const OperationArg& arg = {});
    // Reads a field as JSON; false when there is no such field.
    static bool GetField(const Component& target, std::string_view field, nlohmann::json& out);
    // Writes a field from JSON; throws FieldError when the value does not fit, returns false
    // when there is no such field.
    static bool SetField(Component& target, std::string_view field, const nlohmann::json& value,
                         const FieldContext& ctx);
};

template <class T>
class TypeBuilder;

#define FOLIO_TYPE(T)                                   \
public:                                                 \
    static void Reflect(::folio::TypeBuilder<T>& type); \
                                                        \
private:

}  // namespace folio
