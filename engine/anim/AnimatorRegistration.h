#pragma once
// Makes the Animator usable from templates and scenes:
//
//   {"type": "Animator", "controller": "Animators/Character", "updateMode": "UnscaledTime", "speed": 1}
//
// "controller" is the resource path of a controller JSON (see AnimatorControllerDesc.h); each path is
// loaded and checked once per registration and then shared by every animator that names it.
#include <memory>
#include <string_view>

#include "detail/AnimatorController.h"

namespace engine {

class ComponentRegistry;
class Resources;

/// Loads and checks the controller at resource path `path`. Throws ResourceError when the file is missing
/// or not JSON, std::invalid_argument when the controller is wrong.
std::shared_ptr<const AnimatorController> LoadAnimatorController(Resources& resources, std::string_view path);

/// Registers "Animator" with the fields "controller", "updateMode" ("Normal" or "UnscaledTime") and "speed".
/// `resources` must outlive the registry's use.
void RegisterAnimator(ComponentRegistry& registry, Resources& resources);

}  // namespace engine
