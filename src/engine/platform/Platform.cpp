/*
 * Forwards the frame loop's polling and frame-end steps to the platform.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Engine.h"

namespace folio {

void PlatformModule::OnPollEvents() { m_platform.PollEvents(Engine::Instance().input()); }

void PlatformModule::OnFrameEnd() { m_platform.Present(); }

}  // namespace folio
