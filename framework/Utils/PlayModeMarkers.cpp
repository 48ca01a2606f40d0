/*
 * Both components do their whole work in Awake, on the object that carries them, and keep no state
 * afterwards.
 */
#include "framework/Utils/PlayModeMarkers.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace corvela {

void DisableOnPlayMode::Awake() {
    GetGameObject().SetActive(false);
}

void PersistentOnPlayMode::Awake() {
    GetGameObject().GetEngine().GetScenes().DontDestroyOnLoad(GetGameObject());
}

}  // namespace corvela
