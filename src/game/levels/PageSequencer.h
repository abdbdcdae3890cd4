#pragma once
// On the page-passed screen (opened over the page, which stays the active scene): points the
// exit that opened the screen at the page after this one in play order, across chapters, and
// moves the continue point ("CurrentLevel") there, flushed at once.
//
// The continue point only ever moves forward in play order: passing an earlier page again from
// the level select leaves it where it was. It never lands on "MainMenu" or "GameWon", so the
// start screen always continues with a page.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <string_view>

namespace folio {

class GameConfigs;

class PageSequencer final : public Component {
    FOLIO_TYPE(PageSequencer)
public:
    std::string fallbackScene = "MainMenu";

    // The page's place in play order (0 = the first page), or -1 for a name that is no page.
    static int PlayIndex(const GameConfigs& plan, std::string_view pageName);
    // Stores `pageName` as the continue point if it lies after the stored one in play order (or
    // none is stored). Returns whether it moved. Does not flush.
    static bool AdvanceContinuePoint(std::string_view pageName);

    void Start() override;
};

}  // namespace folio
