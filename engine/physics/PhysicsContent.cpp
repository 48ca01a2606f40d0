#include "engine/physics/PhysicsContent.h"

#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/JsonGlm.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

template <class T>
void ColliderFields(ComponentType<T>& type) {
    type.Field("isTrigger",
               [](T& c, const Json& v, const TemplateReferences&) { c.SetTrigger(v.get<bool>()); })
        .Field("center",
               [](T& c, const Json& v, const TemplateReferences&) { c.SetCenter(v.get<glm::vec3>()); })
        .Field("friction",
               [](T& c, const Json& v, const TemplateReferences&) {
                   auto m = c.Material();
                   m.friction = v.get<float>();
                   c.SetMaterial(m);
               })
        .Field("bounciness", [](T& c, const Json& v, const TemplateReferences&) {
            auto m = c.Material();
            m.bounciness = v.get<float>();
            c.SetMaterial(m);
        });
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass",
               [](Rigidbody& b, const Json& v, const TemplateReferences&) { b.SetMass(v.get<float>()); })
        .Field("drag",
               [](Rigidbody& b, const Json& v, const TemplateReferences&) { b.SetDrag(v.get<float>()); })
        .Field("angularDrag", [](Rigidbody& b, const Json& v,
                                 const TemplateReferences&) { b.SetAngularDrag(v.get<float>()); })
        .Field("useGravity",
               [](Rigidbody& b, const Json& v, const TemplateReferences&) { b.SetUseGravity(v.get<bool>()); })
        .Field("isKinematic",
               [](Rigidbody& b, const Json& v, const TemplateReferences&) { b.SetKinematic(v.get<bool>()); })
        .Field("centerOfMass", [](Rigidbody& b, const Json& v, const TemplateReferences&) {
            b.SetCenterOfMass(v.get<glm::vec3>());
        });

    auto box = registry.Register<BoxCollider>("BoxCollider");
    ColliderFields(box);
    box.Field("size", [](BoxCollider& c, const Json& v, const TemplateReferences&) {
        c.SetSize(v.get<glm::vec3>());
    });

    auto sphere = registry.Register<SphereCollider>("SphereCollider");
    ColliderFields(sphere);
    sphere.Field("radius", [](SphereCollider& c, const Json& v, const TemplateReferences&) {
        c.SetRadius(v.get<float>());
    });

    auto capsule = registry.Register<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule);
    capsule
        .Field("radius", [](CapsuleCollider& c, const Json& v,
                            const TemplateReferences&) { c.SetRadius(v.get<float>()); })
        .Field("height", [](CapsuleCollider& c, const Json& v,
                            const TemplateReferences&) { c.SetHeight(v.get<float>()); })
        .Field("axis", [](CapsuleCollider& c, const Json& v, const TemplateReferences&) {
            if (v.is_number_integer()) {
                const int index = v.get<int>();
                if (index < 0 || index > 2) throw FieldError("", "axis must be 0, 1 or 2 (X, Y, Z)");
                c.SetAxis(static_cast<CapsuleAxis>(index));
                return;
            }
            const auto axis = v.get<std::string>();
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
