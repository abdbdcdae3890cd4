#pragma once
// The aim beam: a two-point line from the gun towards where the shot would land. The aim writes
// the two ends; the beam redraws itself from them each frame it is shown. Its texture repeats
// once per whole unit of length, so the dashes keep their size as the beam grows and shrinks.
//
// One beam serves the controlled figure: the last one woken is the Instance. It has to be woken
// before the figure's first frame, so the object carrying it is stored active.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class LineRenderer;

class BeamHelper : public Component {
    FOLIO_TYPE(BeamHelper)
public:
    // The beam of the level, or null when none has woken.
    static BeamHelper* Instance() { return s_Instance.get(); }

    Ref<LineRenderer> line;
    Vector2 startPosition;
    Vector2 endPosition;

    // Whole units from start to end: how many times the texture is laid along the beam.
    int TextureRepeats() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Refresh();

    static Ref<BeamHelper> s_Instance;
};

}  // namespace folio
