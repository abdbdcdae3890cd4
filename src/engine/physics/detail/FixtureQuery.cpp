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

void QueryChildren(const b2World& world, const b2AABB& box, std::vector<FixtureChild>& out) {
    // The broad phase itself, as b2World::QueryAABB walks it (so in the same order), but keeping
    // the child of each proxy.
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    struct Callback {
        const b2BroadPhase* broadPhase;
        std::vector<FixtureChild>* out;
        bool several = false;  // a shape of several children was met
        bool QueryCallback(int32 proxyId) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
            out->push_back({proxy->fixture, proxy->childIndex});
            several = several || proxy->fixture->GetShape()->GetChildCount() > 1;
            return true;
        }
    } cb{&broadPhase, &out};
    const size_t begin = out.size();
    broadPhase.Query(&cb, box);
    if (!cb.several) return;
    // Each fixture where its first child was reported, its children in ascending order.
    struct Ranked {
        size_t rank;
        FixtureChild child;
    };
    std::vector<Ranked> ranked;
    ranked.reserve(out.size() - begin);
    for (size_t i = begin; i < out.size(); ++i) {
        size_t rank = i;
        if (out[i].fixture->GetShape()->GetChildCount() > 1)
            for (const Ranked& r : ranked)
                if (r.child.fixture == out[i].fixture) {
                    rank = r.rank;
                    break;
                }
        ranked.push_back({rank, out[i]});
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.child.child < b.child.child;
    });
    for (size_t i = 0; i < ranked.size(); ++i) out[begin + i] = ranked[i].child;
}

}  // namespace folio::physics_detail
