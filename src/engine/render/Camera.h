#pragma once
// An orthographic camera looking down the world's z axis. Its object's position is the centre of
// the view and its turn about z the view's roll; `orthographicSize` is half the view height in
// world units, so the view is 2 × size high and 2 × size × aspect wide whatever the screen's
// resolution. The camera whose object is tagged "MainCamera" is the main camera: the one the
// world is drawn through and the one screen points are mapped with.
//
// Screen points are pixels of Screen (origin bottom left); world points are units. z passes
// through unchanged: a screen point's z is its world z.
//
// Data fields: "orthographicSize" (units), "backgroundColor", "backgroundTexture" (an image
// resource repeated behind the world, "" for none), "backgroundTileSize" (world units covered by
// one repeat of it).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/ViewTransform.h"

#include <string>

namespace folio {

class RenderContext;

class Camera : public Component {
    FOLIO_TYPE(Camera)
public:
    // Sketchbook paper: the clear colour when nothing says otherwise.
    static constexpr Color k_PaperColor{0.957f, 0.941f, 0.902f, 1.0f};

    float orthographicSize = 5;
    Color backgroundColor = k_PaperColor;
    std::string backgroundTexture;
    float backgroundTileSize = 8;

    // The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main();

    // The view through this camera onto the Screen, or onto a target of the given pixel size.
    ViewTransform view() const;
    ViewTransform view(int pixelWidth, int pixelHeight) const;
    float aspect() const;

    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;

    // Adds the repeated background image under everything else (the renderer calls it).
    void DrawBackground(RenderContext& context, const ViewTransform& view) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace folio
