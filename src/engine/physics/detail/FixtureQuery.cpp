#include "engine/physics/detail/FixtureQuery.h"

#include <algorithm>

namespace folio::physics_detail {

void QueryFixtures(const b2World& world, const b2AABB& box, std::vector<b2Fixture*>& out) {
    // The broad phase reports a fixture once per child; only shapes of several children (chains)
    // can come twice, so only those are checked against what was already found.
    struct Callback final : b2QueryCallback {
        std::vector<b2Fixture*>* out = nullptr;
        std::vector<b2Fixture*> multiChild;
        bool ReportFixture(b2Fixture* f) override {
            if (f->GetShape()->GetChildCount() > 1) {
                if (std::find(multiChild.begin(), multiChild.end(), f) != multiChild.end()) return true;
                multiChild.push_back(f);
            }
            out->push_back(f);
            return true;
        }
    } cb;
    cb.out = &out;
    world.QueryAABB(&cb, box);
}

}  // namespace folio::physics_detail
