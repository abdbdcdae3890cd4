/*
 * Listens for finished scene loads and adds the shared template to a page that has tiles but no
 * main camera.
 */
#include "levels/LevelTemplate.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"

namespace folio {

void InstallLevelTemplate(Engine& engine) {
    engine.scenes().sceneLoaded.AddListener([](Scene&, LoadSceneMode mode) {
        // A scene loaded on top of another is skipped, so it adds no second template.
        if (mode != LoadSceneMode::Single || GameObject::FindWithTag("MainCamera")) return;
        if (!GameObject::FindWithTag("Tilemap")) return;
        if (TemplateHandle level = Template::Load("Level")) Instantiate(level);
    });
}

}  // namespace folio
