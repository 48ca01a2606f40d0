/*
 * Ties field names in content to calls on the physics components. Plain values go to the
 * component's own setter, so its checks hold for content too: a mass of 0 is refused by
 * Rigidbody::SetMass. One template adds the fields the three collider types share, and lambdas
 * handle the fields that change part of a material or accept two spellings.
 */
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
    type.Field("isTrigger", &Collider::SetTrigger)
        .Field("center", &Collider::SetCenter)
        .Field("friction",
               [](T& c, const Json& v, const TemplateReferences&) {
                   // The material is set as a whole, so it is copied, changed in one member and
                   // written back. Friction 0.2 and bounciness 0.8 therefore both survive,
                   // whichever field is applied first.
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
        .Field("mass", &Rigidbody::SetMass)
        .Field("drag", &Rigidbody::SetDrag)
        .Field("angularDrag", &Rigidbody::SetAngularDrag)
        .Field("useGravity", &Rigidbody::SetUseGravity)
        .Field("isKinematic", &Rigidbody::SetKinematic)
        .Field("centerOfMass", &Rigidbody::SetCenterOfMass);

    auto box = registry.Register<BoxCollider>("BoxCollider");
    // Adds the shared fields to the named registration object first; the box's own field then
    // follows on the same object.
    ColliderFields(box);
    box.Field("size", &BoxCollider::SetSize);

    auto sphere = registry.Register<SphereCollider>("SphereCollider");
    ColliderFields(sphere);
    sphere.Field("radius", &SphereCollider::SetRadius);

    auto capsule = registry.Register<CapsuleCollider>("CapsuleCollider");
    ColliderFields(capsule);
    capsule.Field("radius", &CapsuleCollider::SetRadius)
        .Field("height", &CapsuleCollider::SetHeight)
        .Field("axis", [](CapsuleCollider& c, const Json& v, const TemplateReferences&) {
            if (ContentValue(v, "").IsNumber()) {
                const int index = ContentValue(v, "").As<int>();
                // Must come before the cast, which would accept any integer. The cast relies on
                // CapsuleAxis numbering X, Y and Z as 0, 1 and 2.
                if (index < 0 || index > 2) throw FieldError("", "axis must be 0, 1 or 2 (X, Y, Z)");
                c.SetAxis(static_cast<CapsuleAxis>(index));
                return;
            }
            // Anything that is not a number is read as a string. The match is exact, so "y" is
            // refused and quoted in the error.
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
