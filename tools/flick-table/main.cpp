// Tuning aid for the throw: each flick of a table (duration, length, screen density) is aimed on screen
// from the waiting pickable towards one sleeper of a level area, turned into a force by the throw
// handler's formula and the packaged ObjectThrowHandlerSettings, and flown by the real physics. Prints one
// row per flick: where the pickable first touched something, what that was ("out" for the invisible room
// bounds, beyond which the drawn room ends), and whether the sleeper aimed at woke.
//
//   flick-table                          every generated area of the packaged content
//   flick-table --resources DIR          other content (an older checkout's resources, say)
//   flick-table --area Levels/Generated/Area_Beach_1 --summary
#include <algorithm>

#include "engine/resources/SettingsAs.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <CLI/CLI.hpp>
#include <glm/glm.hpp>

#include "app/Content.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/di/ComponentInjectors.h"
#include "engine/di/Container.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiator.h"
#include "engine/resources/JsonGlm.h"
#include "engine/resources/Resources.h"
#include "engine/signals/SignalBus.h"
#include "game/Configs/DrowselConfigs.h"
#include "game/Gameplay/CharacterView.h"
#include "game/Gameplay/DrowselLevelView.h"
#include "game/Gameplay/GameplaySignals.h"
#include "game/Gameplay/ObjectThrowHandler.h"
#include "game/Gameplay/ObjectThrowHandlerSettings.h"
#include "game/Gameplay/ThrowableInitialPoint.h"
#include "game/Gameplay/Tutorial.h"
#include "game/Gameplay/detail/PickableObjectsForLevelTypeSettings.h"

namespace {

// Screen size in pixels given to the camera. Aim points and flick lengths are both measured in
// these pixels, so changing it changes the angles and forces of the table.
constexpr glm::vec2 Picture{540, 960};

/// Remembers the first thing the pickable touches.
class FirstContact final : public engine::Component {
public:
    // Keeps the first contact since touched was last cleared. Throw clears it once after the
    // pickable has settled, and the next contact then overwrites at and what.
    void OnCollisionEnter(const engine::Collision& collision) override {
        if (touched || !collision.gameObject) return;
        touched = true;
        // This is the pickable's own position at the moment of contact, not the contact point.
        at = GetTransform().WorldPosition();
        const auto* object = collision.gameObject;
        what = object->Name();
        // The walk starts at the parent, so without a matching ancestor the touched object's own
        // name stays. It doesn't stop at a match: the outermost matching ancestor decides.
        for (const auto* t = object->GetTransform().Parent(); t; t = t->Parent()) {
            const std::string& name = t->GetGameObject().Name();
            if (name == "Bounds") what = "out";
            if (t->GetGameObject().GetComponent<game::CharacterView>()) what = "sleeper";
        }
    }
    bool touched = false;
    glm::vec3 at{0.0f};
    std::string what;
};

// One swipe without its direction, which Throw works out from the sleeper aimed at.
struct Flick {
    float seconds;
    float pixels;
    float dpi;
};

// One row of the table. what and reached are independent: a pickable that touches a floor first
// and then wakes the sleeper reports the floor's name with reached true.
struct Result {
    std::string target;
    // Measured on the ground plane (x and z) from the throw origin; height is left out.
    float targetDistance = 0;
    float angle = 0;  // degrees on screen from straight up, + to the right
    glm::vec3 landing{0.0f};
    std::string what;
    bool reached = false;
};

// A headless engine holding one level area. Load must run before Throw, since it sets the origin,
// the pickable and the sleepers; Throw can then be called repeatedly on the same area.
class Bench {
public:
    explicit Bench(std::shared_ptr<engine::Resources> res) : resources(std::move(res)) {
        // The instantiator is constructed with this registry before the constructor body runs; the
        // content's component types are registered here, ahead of the first Instantiate in Load.
        app::RegisterContent(registry, *resources);
        bus->DeclareSignal<game::CharacterAwakened>();
        bus->DeclareSignal<game::CharacterFallAsleep>();
        configs->CharacterTimerConfig.CharacterAwakeTimer = 1000;
        container.BindInstance(bus);
        container.BindInstance(configs);
        container.BindInstance(instantiator);
        // The tutorial is destroyed before the loop, so it gets no injection and the component
        // list doesn't change while it is being walked. The hook captures this, so a Bench must
        // stay where it was constructed.
        instantiator->SetHook([this](engine::GameObject& object) {
            if (auto* tutorial = object.GetComponent<game::Tutorial>())
                engine::Object::DestroyImmediate(*tutorial);
            for (const auto& component : object.Components())
                engine::di::ComponentInjectors::InjectInto(*component, container);
        });
        // Settings, camera and areas come from the same Resources, so --resources switches them
        // together.
        settings = engine::LoadSettingsAs<game::ObjectThrowHandlerSettings>(
            *resources, "Settings/ObjectThrowHandlerSettings");
        pickables = engine::LoadSettingsAs<game::PickableObjectsForLevelTypeSettings>(
            *resources, "Settings/PickableObjectsForLevelTypeSettings");
        // Only the main camera is rebuilt from the scene, because aiming and the force need
        // nothing else from it. Its position and rotation are applied to an object without a
        // parent.
        const auto scene = resources->LoadJson("Scenes/Game");
        for (const auto& object : scene->at("objects")) {
            if (object.value("name", "") != "Main Camera") continue;
            camera = engine::GameObject::Create("Main Camera");
            camera->SetTag("MainCamera");
            camera->GetTransform().SetLocalPosition(object.at("transform").at("position").get<glm::vec3>());
            camera->GetTransform().SetLocalEulerAngles(
                object.at("transform").at("rotation").get<glm::vec3>());
            auto& lens = camera->AddComponent<engine::Camera>();
            // A scene camera without a fieldOfView entry keeps the lens's default.
            for (const auto& c : object.at("components"))
                if (c.value("type", "") == "Camera")
                    lens.fieldOfView = c.value("fieldOfView", lens.fieldOfView);
            lens.SetPixelSize(glm::ivec2(Picture));
        }
        if (!camera) throw std::runtime_error("Scenes/Game has no \"Main Camera\"");
    }

    // Throws if the area can't be instantiated or lacks a level view or a throw origin, since no
    // flick could be flown in it.
    void Load(const std::string& areaPath) {
        area = instantiator->Instantiate(areaPath);
        if (!area) throw std::runtime_error("no area " + areaPath);
        auto* view = area->GetComponent<game::DrowselLevelView>();
        if (!view || !view->ThrowableInitialPoint)
            throw std::runtime_error(areaPath + " has no throw origin");
        origin = view->ThrowableInitialPoint->GetTransform().WorldPosition();
        // The first row is the fallback for a level type without a row of its own, so the table
        // must not be empty. If several rows match, the last one wins.
        pickable = pickables.PickableObjects.front().Pickable;
        for (const auto& row : pickables.PickableObjects)
            if (row.Type == view->LevelType) pickable = row.Pickable;
        characters = area->GetComponentsInChildren<game::CharacterView>();
        for (auto* c : characters) c->InitializeCharacter();
        // Ten frames, about 0.17 s, let the area settle before the first throw.
        runner.RunFrames(10);
    }

    const std::vector<game::CharacterView*>& Characters() const { return characters; }

    // Spawns a fresh pickable at the origin, lets it settle, aims on screen, applies one force and
    // steps the physics until the outcome is known. The pickable is destroyed before returning, so
    // the result holds copies.
    Result Throw(const Flick& flick, game::CharacterView& target) {
        Result r;
        r.target = target.GetGameObject().Name();
        // Aims at the Rig/Body child when there is one, otherwise at the sleeper's own position.
        auto* head = target.GetGameObject().Find("Rig/Body");
        const glm::vec3 aim =
            head ? head->GetTransform().WorldPosition() : target.GetTransform().WorldPosition();
        r.targetDistance = glm::length(glm::vec2(aim.x - origin.x, aim.z - origin.z));

        engine::InstantiateDesc desc;
        desc.position = origin;
        auto object = instantiator->Instantiate(pickable, desc);
        auto& contact = object->AddComponent<FirstContact>();
        auto* body = object->GetComponent<engine::Rigidbody>();
        // A third of a second to come to rest. The aim below starts from the centre of mass where
        // it settled, not from the spawn point.
        runner.RunFrames(20);
        contact.touched = false;  // resting on the stand is no landing

        const auto& lens = *camera->GetComponent<engine::Camera>();
        const glm::vec2 from{lens.WorldToScreenPoint(body->WorldCenterOfMass())};
        const glm::vec2 to{lens.WorldToScreenPoint(aim)};
        const glm::vec2 direction = glm::normalize(to - from);
        // With x as the first argument the angle is measured from the vertical: a direction of
        // (0.6, 0.8) gives about +37 degrees.
        r.angle = glm::degrees(std::atan2(direction.x, direction.y));
        bool woke = false;
        // The callback writes to a local of this call, and its handle is held for the length of
        // the flight.
        auto woken = target.OnWokenUp([&] { woke = true; });

        const glm::vec3 local = game::ObjectThrowHandler::CameraSpaceForce(settings, direction * flick.pixels,
                                                                           flick.seconds, flick.dpi);
        // The formula's force is in camera space, so the camera's rotation takes it to world
        // space. Applied at the centre of mass, it adds no spin of its own.
        body->AddForceAtPosition(camera->GetTransform().WorldRotation() * local, body->WorldCenterOfMass());
        // Stops early only when the pickable has touched something and the sleeper woke. A touch
        // alone doesn't end the flight, so a bounce or roll that wakes the sleeper later still
        // counts.
        for (int frame = 0; frame < 240 && !(contact.touched && woke); ++frame) runner.RunFrames(1);
        // A first touch on the aimed sleeper itself lands where the sleeper is.
        r.landing = contact.touched ? contact.at : body->WorldCenterOfMass();
        // Four seconds without touching anything: it flew out over the drawn walls.
        r.what = contact.touched ? contact.what : "out";
        r.reached = woke;
        engine::Object::DestroyImmediate(*object);
        // Runs one frame with the pickable gone before the next throw spawns another at the same
        // origin.
        runner.RunFrames(1);
        return r;
    }

    glm::vec3 Origin() const { return origin; }

private:
    // Declaration order matters: the instantiator's initialiser uses resources and registry, and
    // runner and world use engineInstance. Destruction runs in reverse, so the area and camera are
    // released before the physics world and the engine.
    std::shared_ptr<engine::Resources> resources;
    engine::ComponentRegistry registry;
    std::shared_ptr<engine::Instantiator> instantiator =
        std::make_shared<engine::Instantiator>(*resources, registry);
    engine::Engine engineInstance;
    // The fixed step behind the frame counts in Load and Throw: 60 frames are one second.
    engine::HeadlessRunner runner{engineInstance, 1.0 / 60.0};
    engine::PhysicsWorld world{engineInstance};
    std::shared_ptr<engine::SignalBus> bus = std::make_shared<engine::SignalBus>();
    std::shared_ptr<game::DrowselConfigs> configs = std::make_shared<game::DrowselConfigs>();
    engine::di::Container container;
    game::ObjectThrowHandlerSettings settings;
    game::PickableObjectsForLevelTypeSettings pickables;
    std::shared_ptr<engine::GameObject> camera;
    std::shared_ptr<engine::GameObject> area;
    // Plain pointers into area, valid only while that area is alive.
    std::vector<game::CharacterView*> characters;
    std::string pickable;
    glm::vec3 origin{0.0f};
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Flies a table of human-like flicks in a level area and reports where they land."};
    std::string root;
    std::vector<std::string> areas;
    bool summary = false;
    cli.add_option("--resources", root, "content folder (default: the packaged one)");
    cli.add_option("--area", areas, "level area templates to throw in (default: every generated area)");
    cli.add_flag("--summary", summary, "one line per flick kind instead of one per flick and sleeper");
    CLI11_PARSE(cli, argc, argv);
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);

    // Six durations, five lengths and two densities make 60 flicks per sleeper; an area with four
    // sleepers takes 240 throws.
    const float durations[] = {0.08f, 0.15f, 0.23f, 0.30f, 0.37f, 0.45f};
    const float lengths[] = {80, 150, 250, 350, 500};
    const float densities[] = {96, 400};
    if (areas.empty()) {
        const engine::Resources packaged = root.empty() ? engine::Resources() : engine::Resources(root);
        // Area_Beach_1.json becomes Levels/Generated/Area_Beach_1, the form Load expects.
        // Directory order is unspecified, hence the sort afterwards.
        for (const auto& file : std::filesystem::directory_iterator(packaged.Root() / "Levels" / "Generated"))
            if (file.path().extension() == ".json")
                areas.push_back("Levels/Generated/" + file.path().stem().string());
        std::sort(areas.begin(), areas.end());
    }
    int reached = 0, total = 0, out = 0;
    for (const auto& path : areas) {
        // A new Bench per area gives each one its own engine and physics world, so nothing carries
        // over from the area before.
        Bench bench{root.empty() ? std::make_shared<engine::Resources>()
                                 : std::make_shared<engine::Resources>(root)};
        bench.Load(path);
        std::printf("\n%s (throw origin %.1f, %.1f, %.1f)\n", path.c_str(), bench.Origin().x,
                    bench.Origin().y, bench.Origin().z);
        if (summary)
            std::printf(
                "| s | px | dpi | reached | landings (sleeper: x, z, what) |\n|---|---|---|---|---|\n");
        else
            std::printf(
                "| s | px | dpi | aimed at | m | angle | lands at (x, z) | touches | woke |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
        for (float dpi : densities)
            for (float seconds : durations)
                for (float pixels : lengths) {
                    int hits = 0;
                    std::string landings;
                    for (auto* character : bench.Characters()) {
                        const Result r = bench.Throw({seconds, pixels, dpi}, *character);
                        hits += r.reached;
                        ++total;
                        reached += r.reached;
                        // Counts both touches on the bounds and flights that touched nothing, as
                        // Throw reports the two alike.
                        out += r.what == "out";
                        if (summary) {
                            // Shortens the name to what follows the last underscore: "Sleeper_3"
                            // becomes "3". Without an underscore rfind gives npos, which wraps to
                            // 0 when 1 is added, so the full name stays.
                            landings += fmt::format("{}{}: {:.1f}, {:.1f} {}", landings.empty() ? "" : "; ",
                                                    r.target.substr(r.target.rfind('_') + 1), r.landing.x,
                                                    r.landing.z, r.reached ? "HIT" : r.what);
                        } else {
                            std::printf("| %.2f | %.0f | %.0f | %s | %.1f | %+.0f | %.1f, %.1f | %s | %s |\n",
                                        seconds, pixels, dpi, r.target.c_str(), r.targetDistance, r.angle,
                                        r.landing.x, r.landing.z, r.what.c_str(), r.reached ? "yes" : "no");
                        }
                    }
                    if (summary)
                        std::printf("| %.2f | %.0f | %.0f | %d/%zu | %s |\n", seconds, pixels, dpi, hits,
                                    bench.Characters().size(), landings.c_str());
                }
    }
    std::printf("\n%d of %d flicks woke the sleeper they were aimed at; %d left the room\n", reached, total,
                out);
    return 0;
}
