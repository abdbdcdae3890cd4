/*
 * Registers the water component, which has no fields to load.
 */
#include "world/WaterArea.h"

#include "engine/core/Reflection.h"

namespace folio {

FOLIO_REGISTER(WaterArea) {}

}  // namespace folio
