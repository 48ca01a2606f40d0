#include "engine/physics/PhysicsContent.h"

#include <nlohmann/json_fwd.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

template <class T>
void ColliderFields(ComponentType<T>& type) {
    type.Field("isTrigger", [](T& c, const Json& v,
                               const TemplateReferences&) { c.SetTrigger(ContentValue(v, "").As<bool>()); })
        .Field("center", [](T& c, const Json& v,
                            const TemplateReferences&) { c.SetCenter(ContentValue(v, "").As<glm::vec3>()); })
        .Field("friction",
               [](T& c, const Json& v, const TemplateReferences&) {
                   auto m = c.Material();
                   m.friction = ContentValue(v, "").As<float>();
                   c.SetMaterial(m);
               })
        .Field("bounciness", [](T& c, const Json& v, const TemplateReferences&) {
            auto m = c.Material();
            m.bounciness = ContentValue(v, "").As<float>();
            c.SetMaterial(m);
        });
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", [](Rigidbody& b, const Json& v,
                          const TemplateReferences&) { b.SetMass(ContentValue(v, "").As<float>()); })
        .Field("drag", [](Rigidbody& b, const Json& v,
                          const TemplateReferences&) { b.SetDrag(ContentValue(v, "").As<float>()); })
        .Field("angularDrag",
               [](Rigidbody& b, const Json& v, const TemplateReferences&) {
                   b.SetAngularDrag(ContentValue(v, "").As<float>());
               })
        .Field("useGravity",
               [](Rigidbody& b, const Json& v, const TemplateReferences&) {
                   b.SetUseGravity(ContentValue(v, "").As<bool>());
               })
        .Field("isKinematic",
               [](Rigidbody& b, const Json& v, const TemplateReferences&) {
                   b.SetKinematic(ContentValue(v, "").As<bool>());
               })
        .Field("centerOfMass", [](Rigidbody& b, const Json& v, const TemplateReferences&) {
            b.SetCenterOfMass(ContentValue(v, "").As<glm::vec3>());
        });

    auto box = registry.Register<BoxCollider>("BoxCollider");
    ColliderFields(box);
    box.Field("size", [](BoxCollider& c, const Json& v, const TemplateReferences&) {
        c.SetSize(ContentValue(v, "").As<glm::vec3>());
    });

    auto sphere = registry.Register<SphereCollider>("SphereCollider");
    ColliderFields(sphere);
    sphere.Field("radius", [](SphereCollider& c, const Json& v, const TemplateReferences&) {
        c.SetRadius(ContentValue(v, "").As<float>());
    });

    auto capsule = registry.Register<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule);
    capsule
        .Field("radius", [](CapsuleCollider& c, const Json& v,
                            const TemplateReferences&) { c.SetRadius(ContentValue(v, "").As<float>()); })
        .Field("height", [](CapsuleCollider& c, const Json& v,
                            const TemplateReferences&) { c.SetHeight(ContentValue(v, "").As<float>()); })
        .Field("axis", [](CapsuleCollider& c, const Json& v, const TemplateReferences&) {
            if (ContentValue(v, "").IsNumber()) {
                const int index = ContentValue(v, "").As<int>();
                if (index < 0 || index > 2) throw FieldError("", "axis must be 0, 1 or 2 (X, Y, Z)");
                c.SetAxis(static_cast<CapsuleAxis>(index));
                return;
            }
            const auto axis = ContentValue(v, "").As<std::string>();
            if (axis == "X")
                c.SetAxis(CapsuleAxis::X);
            else if (axis == "Y")
                c.SetAxis(CapsuleAxis::Y);
            else if (axis == "Z")
                c.SetAxis(CapsuleAxis::Z);
            else
                throw FieldError("", "axis must be \"X\", \"Y\" or \"Z\", not \"" + axis + "\"");
        });
}

}  // namespace engine
