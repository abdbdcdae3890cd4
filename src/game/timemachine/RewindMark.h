#pragma once
// The HUD's short "rewind" mark: shown as the time machine travels (its OnTravelled is bound to
// Show), it holds for `holdTime` and fades out over `fadeTime` (scaled seconds, so a pause holds
// it too), then hides again. It fades the CanvasGroup on the `mark` object, which starts hidden.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace folio {

class RewindMark final : public Component {
    FOLIO_TYPE(RewindMark)
public:
    Ref<GameObject> mark;
    float holdTime = 0.9f;  // seconds at full strength
    float fadeTime = 0.5f;  // seconds to fade out

    void Show();
    // Seconds the mark has been shown, or a negative value while hidden.
    float ShownFor() const { return m_ShownFor; }

    void Start() override;
    void Update() override;

private:
    void SetAlpha(float alpha);

    float m_ShownFor = -1;
};

}  // namespace folio
