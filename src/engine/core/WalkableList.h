#pragma once
// A list of registered items (renderers, listeners) that may be walked while the walk itself
// adds or removes items: a removal during a walk leaves a null slot that the walk skips, closed
// once the outermost walk ends; an item added during a walk is seen from the next walk on.
// Items are not owned.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace folio {

template <class T>
class WalkableList {
public:
    // Adds `item` once; a second add does nothing.
    void Add(T& item) {
        if (std::find(m_items.begin(), m_items.end(), &item) == m_items.end()) m_items.push_back(&item);
    }
    void Remove(T& item) {
        auto it = std::find(m_items.begin(), m_items.end(), &item);
        if (it == m_items.end()) return;
        if (m_walking > 0) *it = nullptr;
        else m_items.erase(it);
    }
    // Calls fn(item) on every item there when the walk began and still there.
    template <class Fn>
    void ForEach(Fn&& fn) {
        ++m_walking;
        const size_t count = m_items.size();
        for (size_t i = 0; i < count; ++i)
            if (T* item = m_items[i]) fn(*item);
        if (--m_walking == 0) std::erase(m_items, nullptr);
    }
    // Items there now (not counting slots left by removals during a walk).
    size_t count() const {
        return m_items.size() - static_cast<size_t>(std::count(m_items.begin(), m_items.end(), nullptr));
    }

private:
    std::vector<T*> m_items;
    int m_walking = 0;
};

}  // namespace folio
