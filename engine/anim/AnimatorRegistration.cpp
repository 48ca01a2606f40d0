/*
 * Connects the Animator to templates and scenes by giving the registry one reader per JSON field.
 * The controller reader turns a path into a controller through LoadAnimatorController and keeps it
 * in a cache held by the reader itself; the other two pass plain values to the setters. An unknown
 * update mode or a faulty controller ends in an exception.
 */
#include "engine/anim/AnimatorRegistration.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"

namespace engine {

std::shared_ptr<const AnimatorController> LoadAnimatorController(Resources& resources,
                                                                 std::string_view path) {
    // Outside the try block, so errors of the resource itself pass through unchanged and only
    // those about the controller get the path put in front.
    const auto json = resources.LoadJson(path);
    try {
        return AnimatorController::Create(ParseAnimatorController(*json, std::string(path)));
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(std::string(path) + ": " + e.what());
    }
}

void RegisterAnimator(ComponentRegistry& registry, Resources& resources) {
    // Held through a shared_ptr because the reader outlives this function; the cache lives as long
    // as some copy of the reader does.
    auto cache =
        std::make_shared<std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>>();
    registry.Register<Animator>("Animator")
        .Field("controller",
               [&resources, cache](Animator& animator, const nlohmann::ordered_json& value,
                                   const TemplateReferences&) {
                   if (ContentValue(value, "").IsNull()) {
                       animator.SetController(nullptr);
                       return;
                   }
                   const std::string path = ContentValue(value, "").As<std::string>();
                   auto it = cache->find(path);
                   // Loading happens before emplace runs, so a path that throws leaves no entry
                   // and is tried again next time.
                   if (it == cache->end())
                       it = cache->emplace(path, LoadAnimatorController(resources, path)).first;
                   animator.SetController(it->second);
               })
        .Field("updateMode",
               [](Animator& animator, const nlohmann::ordered_json& value, const TemplateReferences&) {
                   const std::string mode = ContentValue(value, "").As<std::string>();
                   if (mode == "Normal") {
                       animator.SetUpdateMode(AnimatorUpdateMode::Normal);
                   } else if (mode == "UnscaledTime") {
                       animator.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
                   } else {
                       throw std::invalid_argument("unknown update mode \"" + mode +
                                                   "\" (Normal or UnscaledTime)");
                   }
               })
        .Field("speed",
               [](Animator& animator, const nlohmann::ordered_json& value, const TemplateReferences&) {
                   animator.SetSpeed(ContentValue(value, "").As<float>());
               });
}

}  // namespace engine
