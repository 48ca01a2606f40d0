/*
 * Builds a repeatable load for measuring frame time: one function fills a scene once with a floor,
 * 39 objects, a camera and a light, and the other appends 500 billboards for a given moment.
 * Nothing is random and no state is kept between calls, so the same time gives the same
 * billboards.
 */
#include "BenchScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/Colour.h"

namespace sceneview {

using engine::MeshDesc;

void BuildBenchScene(engine::Scene& scene) {
    auto camera = engine::GameObject::Create("Main Camera", scene);
    camera->SetTag("MainCamera");
    camera->GetTransform().SetLocalPosition({0, 9, -12});
    camera->GetTransform().LookAt({0, 0, 2});
    camera->AddComponent<engine::Camera>().fieldOfView = 58.0f;

    auto light = engine::GameObject::Create("Key Light", scene);
    light->GetTransform().SetLocalEulerAngles({56, 40, 0});
    light->AddComponent<engine::Light>();

    auto floor = engine::GameObject::Create("Floor", scene);
    floor->GetTransform().SetLocalPosition({0, -0.25f, 2});
    auto& floorMesh = floor->AddComponent<engine::MeshRenderer>();
    // Half a unit thick and centred at y = -0.25, the slab has its top at y = 0, the height the
    // objects use as their shadow ground.
    floorMesh.SetMesh(MeshDesc::RoundedBox({12, 0.5f, 14}, 0.2f, 3));
    floorMesh.material.colour = engine::Rgb(0xCBBFB2);

    const MeshDesc shapes[] = {MeshDesc::RoundedBox({0.8f, 0.8f, 0.8f}, 0.12f), MeshDesc::Sphere(0.4f),
                               MeshDesc::Capsule(0.3f, 1.1f), MeshDesc::Cylinder(0.35f, 0.7f)};
    const glm::vec4 colours[] = {engine::Rgb(0xF28C3A), engine::Rgb(0x5BA4E6), engine::Rgb(0x6DBF6A),
                                 engine::Rgb(0xF2C6A0), engine::Rgb(0xC58BF2)};
    for (int i = 0; i < 39; ++i) {
        auto object = engine::GameObject::Create("Object " + std::to_string(i), scene);
        // Eight columns run from x = -4.9 to 4.9 and five rows from z = -1.0 to 5.4, the last row
        // holding seven objects. All of them stay over the 12 by 14 floor.
        const float x = static_cast<float>(i % 8) * 1.4f - 4.9f;
        const float z = static_cast<float>(i / 8) * 1.6f - 1.0f;
        object->GetTransform().SetLocalPosition({x, 0.55f, z});
        object->GetTransform().SetLocalEulerAngles({0, static_cast<float>(i) * 17.0f, 0});
        auto& mesh = object->AddComponent<engine::MeshRenderer>();
        // Shape repeats every 4 objects and colour every 5, so a pairing recurs only after 20.
        mesh.SetMesh(shapes[i % 4]);
        mesh.material.colour = colours[i % 5];
        mesh.material.rim = i % 3 == 0 ? 0.5f : 0.0f;
        mesh.castShadow = true;
        mesh.shadowGround = 0.0f;
    }
}

void AddBenchBillboards(std::vector<engine::Billboard>& out, float seconds) {
    for (int i = 0; i < 500; ++i) {
        const float f = static_cast<float>(i);
        // The fraction of this sum is the billboard's place in a four-second cycle, shifted per
        // index to spread them out. At 2 seconds, index 2 gives 0.5 + 1.236 = 1.736, so t = 0.736
        // and the height is 2.34.
        float t = seconds * 0.25f + f * 0.618f;
        t -= std::floor(t);
        engine::Billboard b;
        b.position = {std::sin(f * 1.7f) * 3.0f, 0.5f + t * 2.5f, std::cos(f * 2.3f) * 2.5f + 2.5f};
        b.size = 0.15f + 0.1f * t;
        // Opacity is near 0 at both ends of the cycle, which hides the jump from the top back to
        // the bottom.
        b.colour = {1.0f, 0.95f, 0.7f, std::sin(3.14159f * t)};
        b.rotation = f;
        b.shape = static_cast<engine::SpriteShape>(i % 4);
        out.push_back(b);
    }
}

}  // namespace sceneview
