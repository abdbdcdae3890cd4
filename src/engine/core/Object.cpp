/*
 * Gives each object an id and lifeline, and forwards destruction to the engine.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"

namespace folio {

namespace {
int s_nextInstanceId = 0;
}

Object::Object() : m_lifeline(std::make_shared<detail::Lifeline>()), m_instanceId(++s_nextInstanceId) {
    m_lifeline->target = this;
}

// Refs may still hold the lifeline, so it must read null.
Object::~Object() { m_lifeline->target = nullptr; }

void Object::Destroy(Object* object, float delaySeconds) {
    // With no engine, the request is dropped.
    if (!object || !Engine::Exists()) return;
    Engine::Instance().ScheduleDestroy(object, delaySeconds);
}

}  // namespace folio
