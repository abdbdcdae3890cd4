#pragma once
// Draws the canvases: the render module calls it after the world and before the immediate-mode
// pass, and it paints each enabled canvas's graphics in tree order, canvases by sorting order,
// the focus screen's selection (FocusScreen.h) over its canvas.
// Created by the first canvas to be enabled; headless runs and runs without a renderer never get
// a call, so they lay out and dispatch pointer events without drawing.

#include "engine/core/Engine.h"
#include "engine/ui/FontCache.h"

namespace folio {

class Renderer2D;

class CanvasModule final : public EngineModule {
public:
    CanvasModule();
    // Creates the running engine's module if there is none yet.
    static void Ensure();

    void Draw(Renderer2D& renderer);

private:
    FontCache m_fonts;
};

}  // namespace folio
