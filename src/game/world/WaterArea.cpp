#include "world/WaterArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

#include <algorithm>

namespace folio {

FOLIO_REGISTER(WaterArea) {}

namespace {
// Every area that exists, in the order they were made. Never freed: an area destroyed while the
// program exits, after the statics are gone, still finds it.
std::vector<WaterArea*>& Areas() {
    static auto* areas = new std::vector<WaterArea*>;
    return *areas;
}
}  // namespace

WaterArea::WaterArea() { Areas().push_back(this); }

WaterArea::~WaterArea() { std::erase(Areas(), this); }

std::vector<WaterArea*> WaterArea::Active() {
    std::vector<WaterArea*> out;
    for (WaterArea* area : Areas()) {
        const GameObject* go = area->gameObject();
        if (go && go->activeInHierarchy() && !go->IsDestroyRequested() && !area->IsDestroyRequested())
            out.push_back(area);
    }
    return out;
}

}  // namespace folio
