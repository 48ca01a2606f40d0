// Every packaged level area as the game camera frames it: each sleeper inside the free part of the
// picture, no two sleepers overlapping on screen, none hidden behind a collider, and the throw origin
// resting on something so a new pickable does not fall away; and its navigation mesh shipped as it builds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/JsonGlm.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "framework/Utils/NavMeshExtensions.h"
#include "framework/Utils/NavMeshSurface.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/Gameplay/ThrowableInitialPoint.h"
#include "game/Gameplay/Tutorial.h"
#include "tests/support/TestSupport.h"

namespace {

// The picture of the phone build, and the band at its top that the level's top bar covers.
constexpr glm::vec2 Picture{540, 960};
constexpr float TopBar = 0.1f * Picture.y;
// Below this line the pickable waits and the thumb starts its swipe.
constexpr float ThrowZone = 0.75f * Picture.y;

/// A sleeper's on-screen box, in pixels from the top-left corner.
struct Box {
    std::string name;
    glm::vec2 min{1e9f};
    glm::vec2 max{-1e9f};
    void Add(glm::vec2 p) { min = glm::min(min, p), max = glm::max(max, p); }
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

std::vector<std::string> AreaIds(const engine::Resources& resources) {
    std::vector<std::string> ids;
    for (const auto& file : std::filesystem::directory_iterator(resources.Root() / "Levels" / "Generated"))
        if (file.path().extension() == ".json") ids.push_back(file.path().stem().string());
    std::sort(ids.begin(), ids.end());
    return ids;
}

/// The areas whose root builds a navigation mesh.
std::vector<std::string> NavMeshAreaIds(engine::Resources resources) {
    std::vector<std::string> ids;
    for (const auto& id : AreaIds(resources)) {
        const auto area = resources.LoadJson("Levels/Generated/" + id);
        for (const auto& component : area->value("components", nlohmann::ordered_json::array()))
            if (component.value("type", "") == "NavMeshSurface") ids.push_back(id);
    }
    return ids;
}

class LevelAreasTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        app::RegisterContent(registry, *resources);
        bus->DeclareSignal<game::CharacterAwakened>();
        bus->DeclareSignal<game::CharacterFallAsleep>();
        container.BindInstance(bus);
        container.BindInstance(configs);
        instantiator.SetHook([this](engine::GameObject& object) {
            // The tutorial drives a level's start (input, spawner, hint); framing does not need it.
            if (auto* tutorial = object.GetComponent<game::Tutorial>())
                engine::Object::DestroyImmediate(*tutorial);
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, container);
        });

        // The game scene's own main camera, wherever its content puts it.
        const auto game = resources->LoadJson("Scenes/Game");
        for (const auto& object : game->at("objects")) {
            if (object.value("name", "") != "Main Camera") continue;
            camera = engine::GameObject::Create("Main Camera");
            camera->SetTag("MainCamera");
            camera->GetTransform().SetLocalPosition(object.at("transform").at("position").get<glm::vec3>());
            camera->GetTransform().SetLocalEulerAngles(
                object.at("transform").at("rotation").get<glm::vec3>());
            auto& lens = camera->AddComponent<engine::Camera>();
            for (const auto& c : object.at("components"))
                if (c.value("type", "") == "Camera")
                    lens.fieldOfView = c.value("fieldOfView", lens.fieldOfView);
            lens.SetPixelSize(glm::ivec2(Picture));
        }
        ASSERT_TRUE(camera) << "Scenes/Game has no \"Main Camera\"";

        area = instantiator.Instantiate("Levels/Generated/" + GetParam());
        ASSERT_TRUE(area);
        // The animators take up the sleeping poses on the first frames.
        runner.RunFrames(10);
        engine::Physics::SyncTransforms();
    }

    /// Pixels from the top-left corner.
    glm::vec2 OnScreen(glm::vec3 world) const {
        const glm::vec3 p = camera->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
        return {p.x, Picture.y - p.y};
    }

    /// Whether the line of sight from the camera to `point` first meets something other than `character`.
    bool Hidden(glm::vec3 point, const game::CharacterView& character) const {
        const glm::vec3 from = camera->GetTransform().WorldPosition();
        const glm::vec3 d = point - from;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, glm::normalize(d), hit, glm::length(d), engine::AllLayers,
                                      engine::QueryTriggerInteraction::Ignore))
            return false;
        return hit.collider->GetGameObject().GetComponentInParent<game::CharacterView>() != &character;
    }

    std::shared_ptr<engine::Resources> resources = std::make_shared<engine::Resources>();
    engine::ComponentRegistry registry;
    engine::Instantiator instantiator{*resources, registry};
    engine::Engine engineInstance;
    engine::HeadlessRunner runner{engineInstance, 1.0 / 60.0};
    engine::PhysicsWorld world{engineInstance};
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<game::DrowselConfigs> configs = std::make_shared<game::DrowselConfigs>();
    engine::di::Container container;
    std::shared_ptr<engine::GameObject> camera;
    std::shared_ptr<engine::GameObject> area;
};

TEST_P(LevelAreasTest, EverySleeperIsInThePictureUnhiddenAndApartFromTheOthers) {
    const auto characters = area->GetComponentsInChildren<game::CharacterView>();
    ASSERT_FALSE(characters.empty());
    EXPECT_LE(characters.size(), 5u);
    std::vector<Box> boxes;
    for (const auto* character : characters) {
        const auto& object = character->GetGameObject();
        const auto* head = object.Find("Rig/Head");
        const auto* body = object.Find("Rig/Body");
        ASSERT_TRUE(head && body) << object.Name() << " has no Rig/Head and Rig/Body";
        Box box{object.Name()};
        // The head sphere and the body capsule (radius and half its straight part) as they rest.
        const glm::vec3 h = head->GetTransform().WorldPosition();
        const glm::vec3 b = body->GetTransform().WorldPosition();
        const glm::vec3 axis = body->GetTransform().Up() * 0.23f;
        for (const auto& [centre, radius] :
             {std::pair{h, 0.36f}, std::pair{b + axis, 0.32f}, std::pair{b - axis, 0.32f}})
            for (float dx : {-radius, radius})
                for (float dy : {-radius, radius})
                    for (float dz : {-radius, radius}) box.Add(OnScreen(centre + glm::vec3(dx, dy, dz)));
        EXPECT_GE(box.min.x, 0.0f) << box.name;
        EXPECT_LE(box.max.x, Picture.x) << box.name;
        EXPECT_GE(box.min.y, TopBar) << box.name << " is under the top bar";
        EXPECT_LE(box.max.y, ThrowZone) << box.name << " reaches into the throw zone";
        EXPECT_FALSE(Hidden(h, *character)) << box.name << "'s head is hidden";
        boxes.push_back(box);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(boxes[i].Overlaps(boxes[j]))
                << boxes[i].name << " and " << boxes[j].name << " overlap";
}

TEST_P(LevelAreasTest, ANewPickableRestsOnSomethingJustBelowTheThrowOrigin) {
    const auto* origin = area->GetComponentInChildren<game::ThrowableInitialPoint>();
    ASSERT_TRUE(origin);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(origin->GetTransform().WorldPosition(), {0, -1, 0}, hit, 2.0f,
                                         engine::AllLayers, engine::QueryTriggerInteraction::Ignore));
    // The pickables reach 0.06-0.24 below their origin.
    EXPECT_LE(hit.distance, 0.3f) << "the pickable would drop " << hit.distance << " m";
}

TEST_P(LevelAreasTest, NoFlickLeavesTheRoom) {
    const auto* origin = area->GetComponentInChildren<game::ThrowableInitialPoint>();
    ASSERT_TRUE(origin);
    const glm::vec3 from = origin->GetTransform().WorldPosition() + glm::vec3(0, 0.5f, 0);
    // Straight, wide and lobbed flicks, and one back over the player's shoulder.
    const glm::vec3 directions[] = {{0, 0, 1}, {0, 1, 0},  {0, 1, 1},     {1, 0.3f, 0.2f}, {-1, 0.3f, 0.2f},
                                    {1, 1, 1}, {-1, 1, 1}, {0, 0.2f, -1}, {0.3f, 0.6f, 1}, {-0.3f, 0.6f, 1}};
    for (const glm::vec3& d : directions) {
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::Raycast(from, glm::normalize(d), hit, 40.0f, engine::AllLayers,
                                             engine::QueryTriggerInteraction::Ignore))
            << "a flick towards (" << d.x << ", " << d.y << ", " << d.z << ") flies out of the room";
    }
}

/// The areas with a navigation mesh, as the game frames them.
class NavMeshAreaTest : public LevelAreasTest {};

TEST_P(NavMeshAreaTest, ItsNavigationMeshIsShippedAsItBuilds) {
    ASSERT_TRUE(area->GetComponent<corvela::NavMeshSurface>());
    // A mesh that had to be built is written to the kept folder; a shipped one is only read. The area
    // builds it when it starts, as in the game, from what its first frame holds.
    testing_support::TempDir kept;
    const auto shipped = resources->Root() / app::ShippedNavMeshes;
    corvela::NavMeshExtensions::ForgetKept();
    corvela::NavMeshExtensions::SetKeptFolder(kept.Path());
    corvela::NavMeshExtensions::SetShippedFolder(shipped);
    auto fresh = instantiator.Instantiate("Levels/Generated/" + GetParam());
    runner.RunFrames(1);
    corvela::NavMeshExtensions::SetKeptFolder({});
    corvela::NavMeshExtensions::SetShippedFolder({});
    ASSERT_TRUE(corvela::NavMeshExtensions::HasNavMesh());
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(kept.Path() / "navmeshes", ec)) {
        if (std::getenv("DROWSEL_UPDATE_NAVMESHES") != nullptr) {
            std::filesystem::create_directories(shipped);
            std::filesystem::copy_file(file.path(), shipped / (fresh->Name() + ".navmesh"),
                                       std::filesystem::copy_options::overwrite_existing);
            continue;
        }
        ADD_FAILURE()
            << "the area's shipped navigation mesh is missing, damaged or older than its geometry: refresh "
            << app::ShippedNavMeshes
            << " with DROWSEL_UPDATE_NAVMESHES=1 build/debug/app/app.LevelAreas.tests";
    }
}

INSTANTIATE_TEST_SUITE_P(Packaged, LevelAreasTest, ::testing::ValuesIn(AreaIds(engine::Resources())),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Packaged, NavMeshAreaTest, ::testing::ValuesIn(NavMeshAreaIds(engine::Resources())),
                         [](const auto& info) { return info.param; });

}  // namespace
