/*
 * Keeps the one registered touch source and hands it to readers. Registering replaces the whole
 * entry, Current drops a source whose engine object has been destroyed, and Active substitutes an
 * idle source, so its callers get a usable reference either way.
 */
#include "input/TouchSource.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace folio {

namespace {

class IdleTouchSource final : public TouchSource {
public:
    float Horizontal() const override { return 0.0f; }
    float Vertical() const override { return 0.0f; }
    bool GetJumpDown() override { return false; }
    bool GetJumpHeld() override { return false; }
    bool GetMainFireStatus() override { return false; }
    bool GetSecondaryFireStatus() override { return false; }
    Vector3 GetPosition() const override { return Vector3::zero(); }
};

struct Registration {
    TouchSource* source = nullptr;
    Ref<Object> owner;  // the source as an engine object, so a destroyed one reads as gone
    bool hasOwner = false;
    bool missingReported = false;
};

Registration& Registered() {
    // A function-local static is built on first use, so registering does not depend on the order
    // of static initialisation.
    static Registration s_registration;
    return s_registration;
}

}  // namespace

TouchSource::~TouchSource() { Unregister(*this); }

void TouchSource::Register(TouchSource& source) {
    // A cast across to the engine object the source may also be; null for a plain class.
    auto* owner = dynamic_cast<Object*>(&source);
    Registered() = Registration{&source, Ref<Object>(owner), owner != nullptr, false};
}

void TouchSource::Unregister(TouchSource& source) {
    Registration& r = Registered();
    if (r.source != &source) return;
    r.source = nullptr;
    r.owner.reset();
    r.hasOwner = false;
}

TouchSource* TouchSource::Current() {
    Registration& r = Registered();
    // hasOwner tells a destroyed owner from one that never existed; without it a plain source
    // would be dropped here.
    if (r.hasOwner && !r.owner) r.source = nullptr;
    return r.source;
}

TouchSource& TouchSource::Active() {
    if (TouchSource* source = Current()) return *source;
    Registration& r = Registered();
    if (!r.missingReported) {
        r.missingReported = true;
        Debug::LogError("Touch input is selected but the scene has no touch controls; touch reads as idle");
    }
    static IdleTouchSource s_idle;
    return s_idle;
}

}  // namespace folio
