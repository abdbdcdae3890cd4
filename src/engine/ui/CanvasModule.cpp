/*
 * Registers a screen overlay callback with the render module on construction, and in it paints the
 * canvases in sorted order with one painter and a font cache kept between frames.
 */
#include "engine/ui/CanvasModule.h"

#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScreen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPainter.h"

namespace folio {

CanvasModule::CanvasModule() {
    RenderModule::Get()->SetScreenOverlay([this](Renderer2D& renderer) { Draw(renderer); });
}

void CanvasModule::Ensure() {
    if (Engine::Exists()) Engine::Instance().RequireModule<CanvasModule>();
}

void CanvasModule::Draw(Renderer2D& renderer) {
    m_fonts.BeginFrame();
    UiPainter painter(renderer, m_fonts);
    const FocusScreen* focus = FocusScreen::Top();
    for (const Canvas* canvas : Canvas::Sorted()) {
        for (Graphic* graphic : Graphic::InDrawOrder(*canvas)) graphic->Draw(painter);
        // Painted between this canvas's graphics and the next canvas, so the selection follows its
        // own canvas's place in the order.
        if (focus && focus->gameObject() == canvas->gameObject()) focus->DrawSelection(painter);
        painter.Flush();
    }
}

}  // namespace folio
