#pragma once
// Pools of scene objects made from one template, reused instead of created and destroyed.
//
// A pool component owns a list of entries; each entry wraps one object instantiated from the
// template under the pool's object and knows how to wake up and go to sleep. Pop takes the
// first free entry in list order, or grows the pool by one; Push puts an entry back. A pool
// never refuses and never shrinks.
//
//     class DartPool : public ObjectPool<DartPool, Dart, Vector2> { ... };
//     class Dart : public PoolObject<DartPool, Dart, Vector2> {
//         void WakeUp(const Vector2& at) override;   // place and activate
//         void Sleep() override;                     // deactivate
//     };
//
// The informed form (third argument) wakes entries with a piece of information, such as a
// spawn position. Entries are owned by their pool: a reference returned by Pop stays valid
// until the pool's object is destroyed; code that keeps an entry across frames keeps
// `entry.weak_from_this()`, which expires with the pool.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <memory>
#include <vector>

namespace folio {

template <class TPool, class TObject, class TInfo = void>
class PoolObject;

template <class TPool, class TObject>
class PoolObject<TPool, TObject, void> : public std::enable_shared_from_this<TObject> {
public:
    virtual ~PoolObject() = default;

    bool inPool = true;        // the entry is free
    Ref<GameObject> instance;  // the object made from the template; null if it could not be made
    Ref<TPool> objectPool;     // the owning pool

    // Called once when the entry is made, before its first Sleep: fetch components here.
    virtual void SetReferences() {}
    // Called when the entry is taken from the pool.
    virtual void WakeUp() {}
    // Called when the entry is made and whenever it goes back into the pool.
    virtual void Sleep() {}

    // Hands the entry back to its pool; nothing once the pool is gone.
    void ReturnToPool() {
        if (TPool* pool = objectPool.get()) pool->Push(static_cast<TObject&>(*this));
    }
};

template <class TPool, class TObject, class TInfo>
class PoolObject : public PoolObject<TPool, TObject, void> {
public:
    using PoolObject<TPool, TObject, void>::WakeUp;
    // Called when the entry is taken from the pool with `info`.
    virtual void WakeUp(const TInfo& /*info*/) {}
};

template <class TPool, class TObject, class TInfo = void>
class ObjectPool;

template <class TPool, class TObject>
class ObjectPool<TPool, TObject, void> : public Component {
public:
    const TemplateHandle& poolTemplate() const { return m_template; }
    void SetPoolTemplate(TemplateHandle source) { m_template = std::move(source); }
    // Entries made before the first frame.
    int initialPoolCount() const { return m_initialPoolCount; }
    void SetInitialPoolCount(int count) { m_initialPoolCount = count; }
    // Every entry, free and in use, in creation order.
    const std::vector<std::shared_ptr<TObject>>& pool() const { return m_pool; }

    // Makes `initialPoolCount` entries. A pool that does more before its first frame calls this
    // first.
    void Start() override {
        for (int i = 0; i < m_initialPoolCount; ++i) CreateNewPoolObject();
    }

    // The first free entry, woken up; a new one when none is free.
    TObject& Pop() {
        TObject& entry = TakeFree();
        // Through the base: an informed entry's WakeUp(info) hides the plain one.
        static_cast<PoolObject<TPool, TObject>&>(entry).WakeUp();
        return entry;
    }

    // Marks the entry free and puts it to sleep.
    virtual void Push(TObject& entry) {
        entry.inPool = true;
        entry.Sleep();
    }

    // Instantiates the template under this pool's object, wraps it in a new free entry linked to
    // this pool, runs SetReferences and Sleep, and appends the entry to the pool.
    TObject& CreateNewPoolObject() {
        auto entry = std::make_shared<TObject>();
        if (m_template) entry->instance = Instantiate(m_template, Vector3{}, Quaternion::identity(), transform());
        entry->inPool = true;
        entry->objectPool = static_cast<TPool*>(this);
        m_pool.push_back(entry);
        entry->SetReferences();
        entry->Sleep();
        return *entry;
    }

protected:
    // The first free entry in list order (or a new one), marked in use.
    TObject& TakeFree() {
        for (const auto& entry : m_pool) {
            if (entry->inPool) {
                entry->inPool = false;
                return *entry;
            }
        }
        TObject& created = CreateNewPoolObject();
        created.inPool = false;
        return created;
    }

    TemplateHandle m_template;
    int m_initialPoolCount = 10;
    std::vector<std::shared_ptr<TObject>> m_pool;
};

template <class TPool, class TObject, class TInfo>
class ObjectPool : public ObjectPool<TPool, TObject, void> {
public:
    using ObjectPool<TPool, TObject, void>::Pop;

    // The first free entry, woken up with `info`; a new one when none is free.
    TObject& Pop(const TInfo& info) {
        TObject& entry = this->TakeFree();
        entry.WakeUp(info);
        return entry;
    }
};

}  // namespace folio
