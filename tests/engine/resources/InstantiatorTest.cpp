/*
 * Checks how JSON templates become game objects: hierarchy, component fields, references between
 * objects, nested templates, error messages and whole scenes. The fixture writes templates into a
 * temporary folder, instantiates them and looks at the objects that come out. The order under test
 * is that the whole tree is built, fields and references are set and the hooks run, and only then
 * does the first Awake happen. Mover records what it sees at Awake, so a break in that order shows
 * up as a failed check. A failed template must leave no objects behind and reach no hook.
 */
#include <gtest/gtest.h>

#include "engine/resources/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/resources/Instantiator.h"
#include "tests/support/TestSupport.h"

using engine::Component;
using engine::GameObject;
using engine::Instantiator;
using engine::ResourceError;
using engine::Transform;
using Json = nlohmann::ordered_json;

namespace {

// Records, at Awake, what it could see of itself and of every other Mover of its tree.
class Mover : public Component {
public:
    // Awake takes the default 1 as a sign that the field was not read yet, so templates that check
    // readiness must give each Mover a different speed.
    float speed = 1;
    glm::vec3 direction{0};
    std::string label;
    // The members from here to weakLeader cover the forms a reference can take: a transform, an
    // object, a component, a list of components and a weak pointer.
    Transform* target = nullptr;
    GameObject* buddy = nullptr;
    Mover* leader = nullptr;
    std::vector<Mover*> team;
    std::weak_ptr<Mover> weakLeader;
    // Stays false until the fixture's hook sets it, which makes it the proof that the hook ran.
    bool injected = false;

    bool sawEverythingReadyAtAwake = false;
    int awakeCount = 0;
    glm::vec3 positionAtAwake{0};

    // Ties JSON keys to members. "upper" shows the other form, a function that gets the raw JSON
    // value and can do its own conversion: "lead" is stored in label as "lead!".
    static void Register(engine::ComponentRegistry& registry) {
        registry.Register<Mover>("Mover")
            .Field("speed", &Mover::speed)
            .Field("direction", &Mover::direction)
            .Field("label", &Mover::label)
            .Field("target", &Mover::target)
            .Field("buddy", &Mover::buddy)
            .Field("leader", &Mover::leader)
            .Field("team", &Mover::team)
            .Field("weakLeader", &Mover::weakLeader)
            .Field("upper", [](Mover& m, const Json& v, const engine::TemplateReferences&) {
                m.label = v.get<std::string>() + "!";
            });
    }

protected:
    void Awake() override {
        // A counter and not a flag, so that a second Awake would be noticed too.
        ++awakeCount;
        // Read here because a position applied after Awake would look right later but be wrong at
        // this moment.
        positionAtAwake = GetTransform().WorldPosition();
        sawEverythingReadyAtAwake = true;
        // Starts at the root and includes inactive objects, so even the first Mover to awake
        // checks its parents, siblings and children.
        for (Mover* m : GetGameObject().Root().GetComponentsInChildren<Mover>(true)) {
            if (!m->injected || m->speed == 1) sawEverythingReadyAtAwake = false;
        }
    }
};

// Has no fields. It serves as a second component type, for the disabled state and for references
// to the wrong type.
class Tag : public Component {};

// Members are built in the order they are declared and destroyed in reverse. Resources needs the
// folder, and the instantiator needs both the resources and the registry, so keep them in this
// order.
class Templates : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    engine::Resources resources{dir.Path()};
    engine::ComponentRegistry registry;
    Instantiator instantiator{resources, registry};
    std::vector<std::string> hooked;

    // The types are registered after the instantiator was built, which works because it looks them
    // up only when it instantiates.
    void SetUp() override {
        Mover::Register(registry);
        registry.Register<Tag>("Tag");
        // Notes the order in which objects reach the hook and marks their Movers, so the tests can
        // check both the order and the timing against Awake.
        instantiator.SetHook([this](GameObject& o) {
            hooked.push_back(o.Name());
            for (Mover* m : o.GetComponents<Mover>()) m->injected = true;
        });
    }
    // Creates the folders on the way. The stream is a temporary that closes at the end of the
    // statement, so the file is complete when the call returns.
    void Write(const std::string& relative, const std::string& text) {
        auto file = dir.Path() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Returns the message of the expected failure and checks on the way that the scene has as many
    // root objects as before, so a half-built tree would be caught.
    std::string ErrorOf(const std::string& path) {
        const size_t before = engine.GetScenes().SceneForNewObjects().RootCount();
        try {
            instantiator.Instantiate(path);
        } catch (const ResourceError& e) {
            EXPECT_EQ(engine.GetScenes().SceneForNewObjects().RootCount(), before)
                << "nothing is left behind";
            return e.what();
        }
        // Matches none of the expected messages, so a template that wrongly succeeds fails the
        // caller's comparison.
        return "<no ResourceError>";
    }
};

// References are paths from the template's root, and an empty path is the root itself. The Squad's
// Mover points at children that appear further down, so references can only be resolved once the
// whole tree exists.
const char* Squad = R"({
  "name": "Squad",
  "layer": 3,
  "tag": "Enemy",
  "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [
    {"type": "Mover", "speed": 5, "direction": [0, 0, 1], "upper": "lead",
     "target": {"$ref": "Scout/Eye"}, "buddy": {"$ref": "Scout"},
     "team": [{"$ref": ""}, {"$ref": "Scout", "component": "Mover"}], "weakLeader": {"$ref": ""}}
  ],
  "children": [
    {"name": "Scout", "components": [{"type": "Mover", "speed": 7, "leader": {"$ref": ""}}, {"type": "Tag", "enabled": false}],
     "children": [{"name": "Eye"}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "Mover", "speed": 2}]}
  ]
})";

TEST_F(Templates, InstantiateBuildsTheHierarchyWithFieldsAndReferences) {
    Write("Prefabs/Squad.json", Squad);
    auto squad = instantiator.Instantiate("Prefabs/Squad");
    ASSERT_TRUE(squad);
    EXPECT_EQ(squad->Name(), "Squad");
    EXPECT_EQ(squad->Layer(), 3);
    EXPECT_EQ(squad->Tag(), "Enemy");
    EXPECT_TRUE(squad->ActiveInHierarchy());
    EXPECT_EQ(squad->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // Turning 90 degrees about y swings forward from +z to +x.
    EXPECT_NEAR(squad->GetTransform().Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(squad->GetTransform().LocalScale(), glm::vec3(2));

    GameObject* scout = squad->Find("Scout");
    ASSERT_NE(scout, nullptr);
    auto* lead = squad->GetComponent<Mover>();
    auto* scoutMover = scout->GetComponent<Mover>();
    EXPECT_EQ(lead->speed, 5);
    EXPECT_EQ(lead->direction, glm::vec3(0, 0, 1));
    EXPECT_EQ(lead->label, "lead!");
    EXPECT_EQ(lead->target, &squad->Find("Scout/Eye")->GetTransform());
    EXPECT_EQ(lead->buddy, scout);
    // The list keeps the order of the JSON: the empty reference gives the root's own Mover, then
    // comes Scout's.
    EXPECT_EQ(lead->team, (std::vector<Mover*>{lead, scoutMover}));
    EXPECT_EQ(lead->weakLeader.lock().get(), lead);
    EXPECT_EQ(scoutMover->leader, lead);
    EXPECT_FALSE(scout->GetComponent<Tag>()->IsEnabled());
    EXPECT_FALSE(squad->Find("Sleeper")->ActiveSelf());
    EXPECT_EQ(squad->Find("Sleeper")->GetComponent<Mover>()->awakeCount, 0)
        << "inactive objects do not awake";
}

TEST_F(Templates, EveryComponentHasFieldsAndHooksBeforeAnyAwake) {
    Write("Prefabs/Squad.json", Squad);
    auto squad = instantiator.Instantiate("Prefabs/Squad");
    // The order is depth first: Eye, a child of Scout, comes before Scout's sibling Sleeper.
    // Inactive objects reach the hook as well.
    EXPECT_EQ(hooked, (std::vector<std::string>{"Squad", "Scout", "Eye", "Sleeper"}))
        << "parents before children";
    // Without the argument that Awake passes, the search skips the inactive Sleeper, whose count
    // would still be 0.
    for (Mover* m : squad->GetComponentsInChildren<Mover>()) {
        EXPECT_EQ(m->awakeCount, 1);
        EXPECT_TRUE(m->sawEverythingReadyAtAwake) << m->GetGameObject().Name();
    }
}

TEST_F(Templates, PlacementParentAndPerCallHook) {
    Write("Prefabs/Squad.json", Squad);
    auto holder = GameObject::Create("Holder");
    // An offset parent is needed to tell world from local placement; at the origin the two would
    // be equal.
    holder->GetTransform().SetLocalPosition({100, 0, 0});
    std::vector<std::string> extra;
    engine::InstantiateDesc desc;
    desc.parent = &holder->GetTransform();
    desc.position = glm::vec3(0, 10, 0);
    // The quaternion takes w first, so this is no rotation at all. It replaces the template's 90
    // degrees, which is why forward is +z again below.
    desc.rotation = glm::quat(1, 0, 0, 0);
    desc.hook = [&](GameObject& o) { extra.push_back(o.Name()); };
    auto squad = instantiator.Instantiate("Prefabs/Squad", desc);
    EXPECT_EQ(squad->GetComponent<Mover>()->positionAtAwake, glm::vec3(0, 10, 0)) << "placed before Awake";
    EXPECT_EQ(squad->Parent(), holder.get());
    EXPECT_EQ(squad->GetTransform().WorldPosition(), glm::vec3(0, 10, 0));
    // The requested position is in world space, so under a parent at x = 100 the local x becomes 0
    // - 100 = -100.
    EXPECT_EQ(squad->GetTransform().LocalPosition(), glm::vec3(-100, 10, 0));
    EXPECT_NEAR(squad->GetTransform().Forward().z, 1.0f, 1e-5f);
    // The hook of this call runs in addition to the installed one: both see all four objects.
    EXPECT_EQ(extra.size(), 4u);
    EXPECT_EQ(hooked.size(), 4u);
}

TEST_F(Templates, InactiveRootStaysInactiveAndAwakesOnActivation) {
    auto object = instantiator.InstantiateJson(Json::parse(R"({"name": "Off", "active": false,
        "components": [{"type": "Mover", "speed": 3}]})"));
    // Inactive from the start must mean no Awake at all, not an Awake followed by a deactivation.
    // The first activation then makes up for it exactly once.
    EXPECT_FALSE(object->ActiveSelf());
    EXPECT_EQ(object->GetComponent<Mover>()->awakeCount, 0);
    object->SetActive(true);
    EXPECT_EQ(object->GetComponent<Mover>()->awakeCount, 1);
}

TEST_F(Templates, NestedTemplatesKeepTheirOwnReferencesAndTakeOverrides) {
    Write("Prefabs/Unit.json",
          R"({"name": "Unit", "components": [{"type": "Mover", "speed": 4, "target": {"$ref": "Gun"}}],
                                   "children": [{"name": "Gun"}]})");
    // The place that includes a template can override its name, transform and active state.
    // References written there are resolved from Army's root, while those inside Unit still start
    // at the unit.
    Write("Prefabs/Army.json", R"({"name": "Army", "children": [
        {"template": "Prefabs/Unit", "name": "Left", "transform": {"position": [-1, 0, 0]},
         "components": [{"type": "Mover", "speed": 9, "target": {"$ref": "Right/Gun"}}]},
        {"template": "Prefabs/Unit", "name": "Right", "active": false}]})");
    auto army = instantiator.Instantiate("Prefabs/Army");
    GameObject* left = army->Find("Left");
    GameObject* right = army->Find("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->GetTransform().LocalPosition(), glm::vec3(-1, 0, 0));
    auto movers = left->GetComponents<Mover>();
    // Components listed at the include are added after the template's own and do not merge with
    // them, so Left has two Movers.
    ASSERT_EQ(movers.size(), 2u);
    EXPECT_EQ(movers[0]->target, &left->Find("Gun")->GetTransform()) << "the unit's own reference";
    // Right is inactive and comes later in the file, yet the reference reaches its Gun.
    EXPECT_EQ(movers[1]->target, &right->Find("Gun")->GetTransform()) << "the army's reference";
    EXPECT_FALSE(right->ActiveSelf());
}

TEST_F(Templates, PreloadingParsesEveryIncludedTemplateAheadOnAnyThread) {
    Write("Prefabs/Gun.json", R"({"name": "Gun"})");
    Write("Prefabs/Unit.json", R"({"name": "Unit", "children": [{"template": "Prefabs/Gun"}]})");
    // Includes itself, so preloading has to notice a template it has already visited or it would
    // never finish.
    Write("Prefabs/Loop.json", R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})");
    Write("Prefabs/Army.json", R"({"name": "Army", "children": [
        {"template": "Prefabs/Unit"}, {"template": "Prefabs/Missing"}, {"template": "Prefabs/Loop"},
        {"name": "Squad", "children": [{"template": "Prefabs/Unit"}]}]})");
    const auto army = resources.LoadJson("Prefabs/Army");
    // A missing template and one that includes itself are left for the instantiation to report.
    std::thread worker([&] { Instantiator::PreloadTemplates(resources, *army); });
    // The join has to come before the files are removed, or the worker might still be reading
    // them.
    worker.join();
    // What was parsed ahead is what instantiating finds, even once the files are gone.
    std::filesystem::remove(dir.Path() / "Prefabs/Gun.json");
    // With the files gone, Unit and its nested Gun can only come from what was parsed ahead.
    std::filesystem::remove(dir.Path() / "Prefabs/Unit.json");
    auto unit = instantiator.Instantiate("Prefabs/Unit");
    EXPECT_NE(unit->Find("Gun"), nullptr);
    // Preloading passed over the missing template silently; asking for it directly still reports
    // the error.
    EXPECT_THROW(resources.LoadJson("Prefabs/Missing"), ResourceError);
}

TEST_F(Templates, BadContentNamesTheFileAndTheJsonPath) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // The path in each message leads to the exact value, down to the index in an array. An error
    // in an included template names that template's file, as the last case shows with Bad/missing.
    const Case cases[] = {
        {R"([1])", "Bad/t: an object template must be a JSON object"},
        {R"({"nmae": "x"})", "Bad/t: at /nmae: unknown object key \"nmae\""},
        {R"({"components": [{"type": "Nope"}]})",
         "Bad/t: at /components/0/type: unknown component type \"Nope\""},
        {R"({"components": [{"type": "Mover", "sped": 1}]})",
         "Bad/t: at /components/0/sped: unknown field \"sped\" of component type \"Mover\""},
        {R"({"children": [{}, {"components": [{"type": "Mover", "speed": "fast"}]}]})",
         "Bad/t: at /children/1/components/0/speed: expected a number, but is string"},
        {R"({"components": [{"type": "Mover", "direction": [1, 2]}]})",
         "Bad/t: at /components/0/direction: expected an array of 3 numbers, but has 2"},
        {R"({"components": [{"type": "Mover", "direction": [1, "up", 0]}]})",
         "Bad/t: at /components/0/direction/1: expected a number, but is string"},
        {R"({"transform": {"position": [0, 1e300, 0]}})",
         "Bad/t: at /transform/position/1: the number 1e+300 is too large"},
        {R"({"name": 7})", "Bad/t: at /name: expected a text, but is number"},
        {R"({"active": "yes"})", "Bad/t: at /active: expected true or false, but is string"},
        {R"({"components": [{"type": "Mover", "target": {"$ref": "Ghost"}}]})",
         "Bad/t: at /components/0/target/$ref: the reference \"Ghost\" names no object in the template"},
        {R"({"components": [{"type": "Mover", "team": [{"$ref": ""}, 5]}]})",
         "Bad/t: at /components/0/team/1: expected a reference"},
        {R"({"children": [{"name": "C"}], "components": [{"type": "Mover", "leader": {"$ref": "C"}}]})",
         "Bad/t: at /components/0/leader: \"C\" has no component of type {anonymous}::Mover"},
        {R"({"components": [{"type": "Tag"}, {"type": "Mover", "leader": {"$ref": "", "component": "Tag"}}]})",
         "Bad/t: at /components/1/leader: the component \"Tag\" is not a {anonymous}::Mover"},
        {R"({"components": [{"type": "Tag"}, {"type": "Mover", "leader": {"$ref": "", "componnet": "Tag"}}]})",
         "Bad/t: at /components/1/leader/componnet: unknown key \"componnet\""},
        {R"({"transform": {"position": [0, 0, 0], "size": 1}})",
         "Bad/t: at /transform/size: unknown transform key"},
        {R"({"layer": 40})", "Bad/t: at /layer: a layer is 0-31, not 40"},
        {R"({"children": [{"template": "Bad/t"}]})",
         "Bad/t: at /children/0/template: the template \"Bad/t\" includes itself"},
        {R"({"template": "Bad/missing"})", "Bad/missing: no such resource"},
    };
    for (const Case& c : cases) {
        Write("Bad/t.json", c.content);
        // Each case reuses the same file name, so without this the first parsed content would be
        // served to all later cases.
        resources.ClearCache();
        const std::string error = ErrorOf("Bad/t");
        // Looks for the text anywhere in the message, so an expected text may leave out how the
        // message ends.
        EXPECT_NE(error.find(c.expected), std::string::npos)
            << "content: " << c.content << "\nerror: " << error;
    }
    // Hooks may run only after the whole template was built and its references resolved. A mistake
    // in a late child therefore still stops the hook for the objects before it.
    EXPECT_TRUE(hooked.empty()) << "failed instantiations reach no hook";
}

TEST_F(Templates, ScenesLoadFromTheirFileThroughTheSceneManager) {
    // A scene file holds a list of root objects, and references start from those roots: the
    // Spawner points into Goal, which comes after it.
    Write("Scenes/Arena.json", R"({"objects": [
        {"name": "Spawner", "components": [{"type": "Mover", "speed": 2, "buddy": {"$ref": "Goal/Flag"}}]},
        {"name": "Goal", "children": [{"name": "Flag"}]}]})");
    Write("Scenes/Broken.json",
          R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Mover", "x": 1}]}]})");
    // From here a scene's name is looked up as a file in the Scenes folder.
    instantiator.InstallSceneLoader(engine.GetScenes());
    auto arena = engine.GetScenes().LoadSceneAsync("Arena");
    // No file was written for this name; it loads as a scene without objects and is not an error.
    // The true keeps Arena loaded beside it.
    auto empty = engine.GetScenes().LoadSceneAsync("Empty", true);
    auto broken = engine.GetScenes().LoadSceneAsync("Broken", true);
    // The loads are only requested above; this one step finishes all three.
    runner.Step();
    ASSERT_TRUE(arena.Succeeded());
    engine::Scene& scene = *engine.GetScenes().GetSceneByName("Arena");
    ASSERT_EQ(scene.RootCount(), 2u);
    auto* mover = scene.Find("Spawner")->GetComponent<Mover>();
    EXPECT_EQ(mover->buddy, scene.Find("Goal/Flag"));
    EXPECT_TRUE(mover->sawEverythingReadyAtAwake);
    EXPECT_TRUE(empty.Succeeded());
    EXPECT_EQ(engine.GetScenes().GetSceneByName("Empty")->RootCount(), 0u);
    EXPECT_FALSE(broken.Succeeded());
    // Index 1 is the second root object, so the path counts from the scene file's own list.
    EXPECT_NE(broken.Error().find("Scenes/Broken: at /objects/1/components/0/x: unknown field"),
              std::string::npos)
        << broken.Error();
    // The first object was valid, but a failed load must not leave a partly filled scene behind.
    EXPECT_EQ(engine.GetScenes().GetSceneByName("Broken"), nullptr);
}

TEST(SampleScene, TheRepositorySampleLoads) {
    engine::Engine engine;
    engine::HeadlessRunner runner(engine);
    engine::Resources resources;  // the repository's resources folder
    // Nothing is registered by this test, so the sample has to load without the component types
    // defined above.
    engine::ComponentRegistry registry;
    Instantiator instantiator(resources, registry);
    instantiator.InstallSceneLoader(engine.GetScenes());
    auto op = engine.GetScenes().LoadSceneAsync("EngineSample");
    runner.Step();
    ASSERT_TRUE(op.Succeeded()) << op.Error();
    engine::Scene* scene = engine.GetScenes().GetActiveScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Find("World/Floor")->Layer(), 8);
    EXPECT_EQ(scene->Find("World/Lamp")->Tag(), "Light");
    // A forward y of -1 means that the lamp shines straight down.
    EXPECT_NEAR(scene->Find("World/Lamp")->GetTransform().Forward().y, -1.0f, 1e-5f);
    EXPECT_FALSE(scene->Find("Hidden")->ActiveSelf());
}

}  // namespace
