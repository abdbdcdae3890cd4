#pragma once
// Objects that keep a little state across scene loads within one run: each is a data persister
// with a tag, under which the PersistentDataManager stores the record it saves and from which
// it hands the record back after the next scene has loaded.

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace folio {

// Which way state flows: saving happens for WriteOnly and ReadWrite, loading for ReadOnly and
// ReadWrite.
enum class PersistenceType { DoNotPersist = 0, ReadOnly = 1, WriteOnly = 2, ReadWrite = 3 };

// "DoNotPersist", "ReadOnly", "WriteOnly" or "ReadWrite".
const char* PersistenceTypeName(PersistenceType type);

// The text form of a newly generated random (version 4) globally unique identifier.
std::string NewGuidText();

struct DataSettings {
    // The store key. By default a new unique identifier, so unconfigured objects never share one;
    // an empty tag keeps the object out of the registry.
    std::string dataTag = NewGuidText();
    PersistenceType persistenceType = PersistenceType::ReadWrite;

    // dataTag + " " + the type's name.
    std::string ToString() const;
};

// Scene data form: {"dataTag": "...", "persistenceType": 0..3}; absent keys keep the defaults.
void to_json(nlohmann::json& j, const DataSettings& settings);
void from_json(const nlohmann::json& j, DataSettings& settings);

// Saved records. Data<> is the empty base; Data<T> holds `value`; Data<T0, T1> holds `value0`
// and `value1`, and so on up to five values. A persister reads back the type it saved.
template <class... T>
struct Data;

template <>
struct Data<> {
    virtual ~Data() = default;
};

template <class T>
struct Data<T> : Data<> {
    Data() = default;
    explicit Data(T v) : value(std::move(v)) {}
    T value{};
};

template <class T0, class T1>
struct Data<T0, T1> : Data<> {
    Data() = default;
    Data(T0 v0, T1 v1) : value0(std::move(v0)), value1(std::move(v1)) {}
    T0 value0{};
    T1 value1{};
};

template <class T0, class T1, class T2>
struct Data<T0, T1, T2> : Data<> {
    Data() = default;
    Data(T0 v0, T1 v1, T2 v2) : value0(std::move(v0)), value1(std::move(v1)), value2(std::move(v2)) {}
    T0 value0{};
    T1 value1{};
    T2 value2{};
};

template <class T0, class T1, class T2, class T3>
struct Data<T0, T1, T2, T3> : Data<> {
    Data() = default;
    Data(T0 v0, T1 v1, T2 v2, T3 v3)
        : value0(std::move(v0)), value1(std::move(v1)), value2(std::move(v2)), value3(std::move(v3)) {}
    T0 value0{};
    T1 value1{};
    T2 value2{};
    T3 value3{};
};

template <class T0, class T1, class T2, class T3, class T4>
struct Data<T0, T1, T2, T3, T4> : Data<> {
    Data() = default;
    Data(T0 v0, T1 v1, T2 v2, T3 v3, T4 v4)
        : value0(std::move(v0)),
          value1(std::move(v1)),
          value2(std::move(v2)),
          value3(std::move(v3)),
          value4(std::move(v4)) {}
    T0 value0{};
    T1 value1{};
    T2 value2{};
    T3 value3{};
    T4 value4{};
};

class IDataPersister {
public:
    virtual ~IDataPersister() = default;
    virtual DataSettings GetDataSettings() = 0;
    virtual void SetDataSettings(std::string_view dataTag, PersistenceType persistenceType) = 0;
    // A new record of the current state.
    virtual std::unique_ptr<Data<>> SaveData() = 0;
    // Restores from a record this persister's type saved (or another of the same tag; check the
    // type with dynamic_cast). The record stays the store's.
    virtual void LoadData(const Data<>& data) = 0;
};

}  // namespace folio
