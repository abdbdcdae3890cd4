#pragma once
// The named sorting layers, back to front. Renderers name their layer; the index in this order
// decides which draws over which, before the sorting order within a layer does.
//
// The order comes from the resource "settings/render" ({"sortingLayers": ["Background", ...]}),
// read on first use; without it: Background, Default, Characters, Foreground. "Default" is
// always a layer: an order that leaves it out gets it at the front.

#include <string>
#include <string_view>
#include <vector>

namespace folio {

class SortingLayers {
public:
    static const std::vector<std::string>& Order();
    // Replaces the order (tests, tools); an empty list restores the default.
    static void SetOrder(std::vector<std::string> backToFront);
    // Forgets the order so that the next use reads the settings again (after the asset root
    // changes).
    static void Reset();

    // The layer's position in the order. An unknown name sorts as "Default", with a warning
    // naming it (once per name).
    static int IndexOf(std::string_view name);
};

}  // namespace folio
