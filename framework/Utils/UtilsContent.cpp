/*
 * Tells the component registry which component types content can name and which of their fields it
 * can set. Plain members are bound by pointer, while lambdas handle values that need converting or
 * that sit inside a nested struct. The strings are the names content uses and are independent of
 * the C++ names, so renaming a member leaves them as they are.
 */
#include "framework/Utils/UtilsContent.h"

#include "engine/di/ComponentInjectors.h"
#include "engine/tween/Ease.h"
#include "framework/Utils/Bump.h"
#include "framework/Utils/ContactSources.h"
#include "framework/Utils/EnableSwitcher.h"
#include "framework/Utils/NavMeshSurface.h"
#include "framework/Utils/PlayModeMarkers.h"
#include "framework/Utils/VersionIndicator.h"
#include "framework/Utils/WanderAround.h"

namespace corvela {

void RegisterUtilsContent(engine::ComponentRegistry& registry) {
    registry.Register<WanderAround>("WanderAround")
        .Field("TranslateAmplitude", &WanderAround::TranslateAmplitude)
        .Field("RotateAmplitude", &WanderAround::RotateAmplitude)
        .Field("TimeScale", &WanderAround::TimeScale)
        .Field("playOnAwake", &WanderAround::playOnAwake);
    registry.Register<Bump>("Bump")
        .Field("scaleValue", &Bump::scaleValue)
        .Field("scaleTime", &Bump::scaleTime)
        .Field("manualSwitch", &Bump::manualSwitch)
        .Field("ease",
               [](Bump& bump, const nlohmann::ordered_json& value, const engine::TemplateReferences&) {
                   // Content gives the ease as a name, so a lambda looks it up when the field is
                   // set and the component keeps only the result.
                   bump.ease = engine::EaseFromName(engine::ContentValue(value, "").As<std::string>());
               });
    registry.Register<CollisionSource>("CollisionSource");
    registry.Register<TriggerSource>("TriggerSource");
    registry.Register<EnableSwitcher>("EnableSwitcher")
        .Field("id", &EnableSwitcher::id)
        .Field("onlyInDebug", &EnableSwitcher::onlyInDebug)
        .Field("listToSwitch", &EnableSwitcher::listToSwitch);
    registry.Register<VersionIndicator>("VersionIndicator").Field("prefix", &VersionIndicator::prefix);
    registry.Register<DisableOnPlayMode>("DisableOnPlayMode");
    registry.Register<PersistentOnPlayMode>("PersistentOnPlayMode");
    // Only the agent's radius and height can be set here; the other build settings start from the
    // defaults in NavMeshBuildSettings.
    registry.Register<NavMeshSurface>("NavMeshSurface")
        .Field("agentRadius",
               [](NavMeshSurface& s, const nlohmann::ordered_json& v, const engine::TemplateReferences&) {
                   // A member pointer cannot reach into the nested settings struct, hence the
                   // lambda.
                   s.settings.agentRadius = engine::ContentValue(v, "").As<float>();
               })
        .Field("agentHeight",
               [](NavMeshSurface& s, const nlohmann::ordered_json& v, const engine::TemplateReferences&) {
                   s.settings.agentHeight = engine::ContentValue(v, "").As<float>();
               });

    // This is a separate registration from the one in the registry above, and only EnableSwitcher
    // gets it here.
    engine::di::ComponentInjectors::Register<EnableSwitcher>();
}

}  // namespace corvela
