/*
 * Keeps a table of component types by name and by C++ type, and runs operations and reads or
 * writes fields through it. Field and operation lookups start at a type's own entry and go up
 * through its base types. Event bindings build on this: ReadBindings turns JSON or short text into
 * checked bindings, Fire finds the target's component and hands over to TypeRegistry::Call, and
 * WriteBindings turns bindings back into JSON. Nested Fire calls share one chain list, which stops
 * bindings that set each other off in a loop.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

namespace folio {

namespace {
// byName owns the entries and byType points at the same ones. Holding them by unique_ptr keeps
// their addresses fixed, which IsA needs, as it compares addresses.
struct Registry {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Registry& R() {
    // Built on first use, so Add also works from static initialisers, whatever order the source
    // files are initialised in.
    static Registry s_registry;
    return s_registry;
}
}  // namespace

TypeInfo& TypeRegistry::Add(std::string_view name, std::type_index type) {
    auto& r = R();
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(name);
    info->type = type;
    TypeInfo* raw = info.get();
    r.byName[std::string(name)] = std::move(info);
    r.byType[type] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Of(const Component& c) { return c.typeInfo(); }

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : R().byName) out.push_back(info.get());
    return out;
}

// Looked up anew on each call, so a derived type may be registered before its base. A base that is
// not registered ends the chain just as having no base does.
const TypeInfo* TypeInfo::baseInfo() const { return base ? TypeRegistry::Find(*base) : nullptr; }

// A field in a derived type hides one of the same name in its base. The pointer leads into the
// type's own vector, so it holds only until fields are added there.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        for (const auto& o : t->operations)
            if (o.name == operation) return &o;
    return nullptr;
}

int TypeInfo::EffectiveUpdateOrder() const {
    // The nearest type that sets an order wins: with none on the type and -100 on its base, the
    // result is -100.
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        if (t->updateOrder) return *t->updateOrder;
    return UpdateOrders::k_Default;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->baseInfo())
        if (t == &other) return true;
    return false;
}

bool TypeRegistry::Call(Component& target, std::string_view operation, const OperationArg& arg) {
    const TypeInfo* info = target.typeInfo();
    const OperationInfo* op = info ? info->FindOperation(operation) : nullptr;
    if (!op) {
        Debug::LogError("'" + target.name() + "' (" + (info ? info->name : std::string("unregistered type")) +
                        ") has no operation '" + std::string(operation) + "'");
        return false;
    }
    if (!op->call(target, arg)) {
        Debug::LogError("operation '" + info->name + "." + std::string(operation) + "' cannot take the given argument");
        return false;
    }
    return true;
}

bool TypeRegistry::GetField(const Component& target, std::string_view field, nlohmann::json& out) {
    const TypeInfo* info = target.typeInfo();
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) return false;
    f->get(target, out);
    return true;
}

bool TypeRegistry::SetField(Component& target, std::string_view field, const nlohmann::json& value,
                            const FieldContext& ctx) {
    const TypeInfo* info = target.typeInfo();
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) return false;
    // A FieldError from the codec passes through to the caller; a false result means only that no
    // such field was found.
    f->set(target, value, ctx);
    return true;
}

namespace {
Component* FindComponentOfType(GameObject& go, const TypeInfo& type) {
    for (const auto& c : go.components()) {
        // A type derived from the asked one also matches, so a binding may name a base type. The
        // first match in component order is taken.
        const TypeInfo* t = c->typeInfo();
        if (t && t->IsA(type) && !c->IsDestroyRequested()) return c.get();
    }
    return nullptr;
}

// A constant argument as an operation takes it: whole numbers as int, others as float. One that
// neither holds would arrive as some other number, so it is refused.
OperationArg ArgFromJson(const nlohmann::json& j, const std::string& where) {
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_unsigned() || j.is_number_integer()) {
        // Unsigned values are tested as unsigned, since one above the int64 range would wrap to a
        // negative number and could seem to fit. 3000000000 is refused where the largest int is
        // 2147483647.
        const bool fits = j.is_number_unsigned() ? std::in_range<int>(j.get<std::uint64_t>())
                                                 : std::in_range<int>(j.get<std::int64_t>());
        if (!fits) throw FieldError{where + "argument " + j.dump() + " is beyond a whole number (int)"};
        return static_cast<int>(j.get<std::int64_t>());
    }
    if (j.is_number()) {
        // Checked as a double first: converting 1e39 to float, whose limit is about 3.4e38, would
        // be undefined.
        if (std::abs(j.get<double>()) > std::numeric_limits<float>::max())
            throw FieldError{where + "argument " + j.dump() + " is beyond a number (float)"};
        return static_cast<float>(j.get<double>());
    }
    if (j.is_string()) return j.get<std::string>();
    // Null, lists and objects count as no argument value.
    return std::monostate{};
}

// The written form of a binding list, for editors that only have text fields (Tiled): bindings
// apart by ';' or line breaks, each "Target/Path/Component.Operation" with an optional argument
// in parentheses: "Hint/Monologue.PlayWithDelay(2)", "Prompt/FingerTutorial.PlayTutorialJump",
// "Door/Door.Open(true)". The target is a path like any other field's. An argument is true,
// false, a number, or text (quotes optional).
nlohmann::json BindingsFromText(const std::string& text) {
    auto trim = [](std::string s) {
        const auto first = s.find_first_not_of(" \t\r\n");
        if (first == std::string::npos) return std::string();
        return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
    };
    nlohmann::json list = nlohmann::json::array();
    std::string item;
    size_t index = 0;
    auto flush = [&] {
        const std::string b = trim(item);
        item.clear();
        // Blank pieces, such as the one after a final ';', are dropped before the index goes up,
        // so error messages number only real bindings.
        if (b.empty()) return;
        const std::string where = "binding " + std::to_string(index++) + " '" + b + "': ";
        std::string call = b;
        nlohmann::json argument;
        bool hasArgument = false;
        if (const auto open = call.find('('); open != std::string::npos) {
            if (call.back() != ')') throw FieldError{where + "an argument goes in parentheses at the end"};
            // For "Hint/Monologue.PlayWithDelay(2)" `open` is 28 and the size 31, so one
            // character, "2", is cut out. Taking the argument off first keeps a '/' or '.' inside
            // it out of the splits below.
            std::string arg = trim(call.substr(open + 1, call.size() - open - 2));
            call = trim(call.substr(0, open));
            hasArgument = true;
            if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') {
                argument = arg.substr(1, arg.size() - 2);
            } else if (arg == "true" || arg == "false") {
                argument = arg == "true";
            } else {
                // With exceptions off, unreadable input gives a discarded value, which is no
                // number, so the argument falls back to plain text.
                const nlohmann::json number = nlohmann::json::parse(arg, nullptr, false);
                argument = number.is_number() ? number : nlohmann::json(arg);
            }
        }
        // The last slash ends the target path, as the path may hold slashes itself:
        // "Prompt/FingerTutorial.PlayTutorialJump" gives target "Prompt", component
        // "FingerTutorial" and operation "PlayTutorialJump".
        const auto slash = call.rfind('/');
        const std::string target = slash == std::string::npos ? std::string() : call.substr(0, slash);
        const std::string method = slash == std::string::npos ? call : call.substr(slash + 1);
        const auto dot = method.find('.');
        if (target.empty() || dot == std::string::npos || dot == 0 || dot + 1 == method.size())
            throw FieldError{where + "expected Target/Component.Operation"};
        nlohmann::json e = {
            {"target", target}, {"component", method.substr(0, dot)}, {"operation", method.substr(dot + 1)}};
        if (hasArgument) e["argument"] = argument;
        list.push_back(std::move(e));
    };
    for (char c : text) {
        // Splits before quotes are looked at, so an argument's text cannot contain ';' or a line
        // break.
        if (c == ';' || c == '\n') flush();
        else item += c;
    }
    flush();
    return list;
}

nlohmann::json ArgToJson(const OperationArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    // No value and object pointers are both written as null, which ArgFromJson reads as no value.
    return nullptr;
}
}  // namespace

namespace {
// Bindings that fire bindings (a button whose click clicks another button): the chain in
// progress, outermost first. A chain that comes back to a binding already firing, or grows past
// k_MaxBindingChain, is a loop in the data and stops there.
constexpr size_t k_MaxBindingChain = 32;
std::vector<const EventBinding*>& FiringBindings() {
    static std::vector<const EventBinding*> s_chain;
    return s_chain;
}
std::string Describe(const EventBinding& b) {
    const GameObject* go = b.target.get();
    return (go ? "'" + go->name() + "' " : std::string()) + b.component + "." + b.operation;
}
}  // namespace

void EventBinding::Fire(const OperationArg& dynamicArg) const {
    std::vector<const EventBinding*>& chain = FiringBindings();
    // Events fire copies of their bindings, so a binding is known by what it calls.
    const auto same = [this](const EventBinding* b) {
        return b->target.get() == target.get() && b->component == component && b->operation == operation;
    };
    // Tested before this binding joins the chain, so 32 may be in progress at once and the next
    // one is refused.
    if (std::any_of(chain.begin(), chain.end(), same) || chain.size() >= k_MaxBindingChain) {
        std::string text;
        for (const EventBinding* b : chain) text += Describe(*b) + " -> ";
        Debug::LogError("event bindings call each other in a loop: " + text + Describe(*this) + "; stopped here");
        return;
    }
    chain.push_back(this);
    // Takes the entry off on the early returns below and also when an operation throws; a leftover
    // entry would make later calls look like a loop.
    struct Pop {
        std::vector<const EventBinding*>& chain;
        ~Pop() { chain.pop_back(); }
    } pop{chain};
    GameObject* go = target.get();
    if (!go) {
        Debug::LogWarning("event binding to " + component + "." + operation + ": the target object is gone");
        return;
    }
    const TypeInfo* type = TypeRegistry::Find(component);
    Component* c = type ? FindComponentOfType(*go, *type) : nullptr;
    if (!c) {
        Debug::LogWarning("event binding: '" + go->name() + "' has no component " + component);
        return;
    }
    // An argument written in the binding wins over the one the event supplies.
    TypeRegistry::Call(*c, operation, hasArgument ? argument : dynamicArg);
}

void ReadBindings(std::vector<EventBinding>& out, const nlohmann::json& written, const FieldContext& ctx) {
    const nlohmann::json j = written.is_string() ? BindingsFromText(written.get<std::string>()) : written;
    if (!j.is_array()) throw FieldError{"expected a list of bindings"};
    // Earlier contents go only once the input has proved to be a list. A throw further down leaves
    // the bindings read up to then in `out`.
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        const auto& b = j[i];
        const std::string where = "binding " + std::to_string(i) + ": ";
        auto isName = [&](const char* key) { return b.contains(key) && b[key].is_string(); };
        if (!b.is_object() || !isName("component") || !isName("operation") ||
            (b.contains("target") && !isName("target")))
            throw FieldError{where + "expected {\"target\", \"component\", \"operation\"} with names as strings"};
        EventBinding e;
        const std::string path = b.value("target", std::string("."));
        e.target = ctx.ResolveObject(path);
        if (!e.target) throw FieldError{where + "no object at '" + path + "'"};
        e.component = b["component"].get<std::string>();
        e.operation = b["operation"].get<std::string>();
        // Type and operation names are checked while reading, but whether the target has such a
        // component is found out only in Fire.
        const TypeInfo* type = TypeRegistry::Find(e.component);
        if (!type) throw FieldError{where + "unknown component type '" + e.component + "'"};
        if (!type->FindOperation(e.operation))
            throw FieldError{where + e.component + " has no operation '" + e.operation + "'"};
        // Presence counts, not content: a null argument still sets hasArgument and so keeps the
        // event's own argument from being passed.
        if (b.contains("argument")) {
            e.hasArgument = true;
            e.argument = ArgFromJson(b["argument"], where);
        }
        out.push_back(std::move(e));
    }
}

void WriteBindings(const std::vector<EventBinding>& in, nlohmann::json& j) {
    j = nlohmann::json::array();
    for (const auto& b : in) {
        // A target that is gone is written as an empty path.
        nlohmann::json e = {{"target", b.target ? b.target->transform()->Path() : std::string()},
                            {"component", b.component},
                            {"operation", b.operation}};
        if (b.hasArgument) e["argument"] = ArgToJson(b.argument);
        j.push_back(std::move(e));
    }
}

}  // namespace folio
