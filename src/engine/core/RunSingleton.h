#pragma once
// The pattern of the services that live for a whole run (the scene controller, the screen
// fader, the teleporter): one instance, reached through a stored reference; when none is
// stored the first one in the loaded scenes is taken, else a new one is made; a second one
// that wakes destroys its own object, and the first is kept across scene loads.
//
//     Teleporter& Teleporter::Instance() {
//         return *RunSingleton::Find(s_Instance, [] { return MakeOnNewObject<Teleporter>("Teleporter"); });
//     }
//     void Teleporter::Awake() {
//         if (!RunSingleton::Claim(s_Instance, *this)) return;
//         ...
//     }

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"

#include <string>

namespace folio::RunSingleton {

// The stored instance; else the first in the loaded scenes; else what `make` returns (which may
// be null). Whatever is found is stored.
template <class T, class Make>
T* Find(Ref<T>& stored, Make&& make) {
    if (stored) return stored.get();
    T* found = FindObjectOfType<T>();
    if (!found) found = make();
    if (found) stored = found;
    return found;
}

// For Awake: true when `self` is the instance (stored, and its object kept across loads);
// false for a duplicate, whose object is then destroyed.
template <class T>
bool Claim(Ref<T>& stored, T& self) {
    T* existing = stored ? stored.get() : FindObjectOfType<T>();
    if (existing && existing != &self) {
        Object::Destroy(self.gameObject());
        return false;
    }
    stored = &self;
    DontDestroyOnLoad(self.gameObject());
    return true;
}

// Clears the stored reference when `self` is the instance (for OnDestroy).
template <class T>
void Release(Ref<T>& stored, const T& self) {
    if (stored.get() == &self) stored = nullptr;
}

// A new root object named `name` carrying a T.
template <class T>
T* MakeOnNewObject(const std::string& name) {
    return GameObject::Create(name)->template AddComponent<T>();
}

}  // namespace folio::RunSingleton
