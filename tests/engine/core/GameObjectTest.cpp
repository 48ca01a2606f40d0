/*
 * Tests the object hierarchy: creation, tags and layers, component lookup, tree searches,
 * reparenting and what stays readable after destruction. GameObject::Create takes no engine and
 * uses the current one, so the fixture's Engine has to exist before a test makes objects. A new
 * object joins its parent's scene, or the scene for new objects if it has no parent. The Tree
 * fixture adds a small hierarchy with one inactive branch, against which the searches show their
 * order and what they skip.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Transform.h"
#include "tests/support/TestSupport.h"

using engine::Component;
using engine::GameObject;
using engine::Object;

namespace {

// Carries an id so that search results can be compared as text, order included.
class Marker : public Component {
public:
    explicit Marker(std::string id = "") : id(std::move(id)) {}
    std::string id;
};
// A lookup for Marker has to find this type too, while a lookup for SpecialMarker passes plain
// markers by.
class SpecialMarker : public Marker {
public:
    using Marker::Marker;
};
class Other : public Component {};

// Joins the ids in the order given, with one space between them: r, a and a1 become "r a a1", and
// an empty list gives an empty string.
std::string Ids(const std::vector<Marker*>& markers) {
    std::string out;
    for (auto* m : markers) out += (out.empty() ? "" : " ") + m->id;
    return out;
}

class GameObjects : public ::testing::Test {
protected:
    // Declared before the engine and so destroyed after it, which keeps the capture in place while
    // the engine shuts down.
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
};

TEST_F(GameObjects, NewObjectsHaveDefaultsAndLandInTheActiveScene) {
    auto object = GameObject::Create();
    EXPECT_EQ(object->Name(), "GameObject");
    EXPECT_EQ(object->Tag(), "Untagged");
    EXPECT_EQ(object->Layer(), 0);
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_TRUE(object->ActiveInHierarchy());
    EXPECT_EQ(object->GetScene(), &engine.GetScenes().GetPersistentScene()) << "no scene is loaded yet";

    engine::Scene& level = engine.GetScenes().CreateScene("Level");
    // CreateScene has made Level the active scene, so an object without a parent now goes there
    // instead of to the persistent scene.
    auto inLevel = GameObject::Create("InLevel");
    EXPECT_EQ(inLevel->GetScene(), &level);
    auto child = GameObject::Create("Child", inLevel->GetTransform());
    EXPECT_EQ(child->GetScene(), &level);
    EXPECT_EQ(child->Parent(), inLevel.get());
    // Only objects without a parent count as roots; Child sits below InLevel and adds nothing.
    EXPECT_EQ(level.RootCount(), 1u);
}

TEST_F(GameObjects, LayerOutsideRangeIsRejectedTagsCompare) {
    auto object = GameObject::Create("Object");
    // Layers run from 0 to 31; 32 and -1 are the nearest values on either side.
    object->SetLayer(31);
    EXPECT_EQ(object->Layer(), 31);
    EXPECT_THROW(object->SetLayer(32), std::out_of_range);
    EXPECT_THROW(object->SetLayer(-1), std::out_of_range);
    object->SetTag("Player");
    EXPECT_TRUE(object->CompareTag("Player"));
    EXPECT_FALSE(object->CompareTag("player"));
}

TEST_F(GameObjects, GetComponentFindsDerivedTypesInOrder) {
    auto object = GameObject::Create("Object");
    // The order of adding matters: a lookup for Marker returns the first match, which is the plain
    // one here although both fit.
    object->AddComponent<Marker>("plain");
    object->AddComponent<SpecialMarker>("special");
    EXPECT_EQ(object->GetComponent<Marker>()->id, "plain");
    EXPECT_EQ(object->GetComponent<SpecialMarker>()->id, "special");
    EXPECT_EQ(Ids(object->GetComponents<Marker>()), "plain special");
    EXPECT_EQ(object->GetComponent<Other>(), nullptr);
    EXPECT_EQ(object->GetComponent<engine::Transform>(), &object->GetTransform());
    EXPECT_EQ(object->GetComponents<Component>().size(), 3u) << "the Transform counts as a component";
    // A component passes the lookup on to its object, so siblings can be found from any of them.
    EXPECT_EQ(object->GetComponent<Marker>()->GetComponent<SpecialMarker>()->id, "special");
}

// Root(r) ─ A(a) ─ A1(a1)
//         ├ B(b, inactive) ─ B1(b1)
//         └ C(c)
class Tree : public GameObjects {
protected:
    std::shared_ptr<GameObject> root, a, a1, b, b1, c;
    void SetUp() override {
        root = GameObject::Create("Root");
        a = GameObject::Create("A", root->GetTransform());
        a1 = GameObject::Create("A1", a->GetTransform());
        b = GameObject::Create("B", root->GetTransform());
        b1 = GameObject::Create("B1", b->GetTransform());
        c = GameObject::Create("C", root->GetTransform());
        // Each marker takes its object's name in lower case, with "root" shortened to "r", so the
        // expected strings below read like the drawing.
        for (auto* o : {root.get(), a.get(), a1.get(), b.get(), b1.get(), c.get()}) {
            std::string id = o->Name();
            for (auto& ch : id) ch = static_cast<char>(std::tolower(ch));
            o->AddComponent<Marker>(id == "root" ? "r" : id);
        }
        // Only B's own flag changes. B1 still counts as active by itself but is inactive in the
        // hierarchy through its parent.
        b->SetActive(false);
    }
};

TEST_F(Tree, ChildSearchesAreDepthFirstInHierarchyOrderAndSkipInactiveUnlessAsked) {
    // The whole B branch is left out, B1 included, and A's subtree comes before its sibling C.
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), "r a a1 c");
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>(true)), "r a a1 b b1 c");
    EXPECT_EQ(root->GetComponentInChildren<Marker>()->id, "r");
    // The filter applies to the starting object as well: asked from inactive B, the search does
    // not even return B's own marker.
    EXPECT_EQ(b->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(b->GetComponentInChildren<Marker>(true)->id, "b");
    EXPECT_EQ(Ids(engine.GetScenes().FindObjectsOfType<Marker>()), "r a a1 c");
}

TEST_F(Tree, ParentSearchClimbsAndSkipsInactive) {
    // The parent search starts at the object itself, so a1's own marker has to go before the
    // search climbs to A.
    Object::DestroyImmediate(*a1->GetComponent<Marker>());
    EXPECT_EQ(a1->GetComponentInParent<Marker>()->id, "a");
    EXPECT_EQ(b1->GetComponentInParent<Marker>()->id, "r") << "inactive B1 and B are skipped";
    EXPECT_EQ(b1->GetComponentInParent<Marker>(true)->id, "b1");
}

TEST_F(Tree, FindFollowsPathsAndSiblingOrderCanChange) {
    EXPECT_EQ(root->Find("A/A1"), a1.get());
    EXPECT_EQ(root->Find("B/B1"), b1.get()) << "inactive objects are found";
    // Empty path segments, a wrong letter case and a step past a leaf all give nullptr rather than
    // an exception.
    for (const char* missing : {"", "A/", "/A", "A//A1", "X", "A/A1/Z", "a"}) {
        EXPECT_EQ(root->Find(missing), nullptr) << missing;
    }
    // A scene path begins with the root object's own name, whereas a path given to an object
    // begins with its child.
    EXPECT_EQ(engine.GetScenes().SceneForNewObjects().Find("Root/A/A1"), a1.get());

    EXPECT_EQ(c->SiblingIndex(), 2u);
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0).Name(), "C");
    EXPECT_EQ(Ids(root->GetComponentsInChildren<Marker>()), "r c a a1");
    // Too large an index is clamped to the last place, 2 among three children. GetChild does not
    // clamp: it throws for 3.
    c->SetSiblingIndex(99);
    EXPECT_EQ(c->SiblingIndex(), 2u);
    EXPECT_THROW(root->GetChild(3), std::out_of_range);
}

TEST_F(Tree, ReparentingRejectsCyclesAndKeepsOrder) {
    // Moving an object below its own descendant, or below itself, would cut the branch off in a
    // loop. Both calls throw, and the tree must stay intact for the steps that follow.
    EXPECT_THROW(root->GetTransform().SetParent(&a1->GetTransform()), std::invalid_argument);
    EXPECT_THROW(a->GetTransform().SetParent(&a->GetTransform()), std::invalid_argument);
    a1->GetTransform().SetParent(&c->GetTransform());
    EXPECT_EQ(a->ChildCount(), 0u);
    EXPECT_EQ(c->Find("A1"), a1.get());
    // Without a parent the object becomes a root of the same scene and is placed after Root, hence
    // index 1.
    a1->GetTransform().SetParent(nullptr);
    EXPECT_EQ(a1->Parent(), nullptr);
    EXPECT_EQ(a1->GetScene(), root->GetScene());
    EXPECT_EQ(a1->SiblingIndex(), 1u);
    // IsChildOf counts an object as a child of itself.
    EXPECT_TRUE(a1->IsChildOf(*a1));
    EXPECT_FALSE(a1->IsChildOf(*root));
}

TEST_F(GameObjects, HandlesHeldElsewhereNeverDangle) {
    std::weak_ptr<GameObject> weakChild;
    std::shared_ptr<Marker> heldMarker;
    {
        auto parent = GameObject::Create("Parent");
        auto child = GameObject::Create("Child", parent->GetTransform());
        weakChild = child;
        // AddComponent returns a plain reference; SharedFrom turns it into an owning handle that
        // can outlast the block.
        heldMarker = engine::SharedFrom(child->AddComponent<Marker>("m"));
        auto transformHandle = engine::SharedFrom(child->GetTransform());
        // Destroying the parent takes the child and its components along. The handles still point
        // at valid objects, which now report themselves destroyed.
        Object::DestroyImmediate(*parent);
        EXPECT_TRUE(transformHandle->IsDestroyed());
        EXPECT_EQ(transformHandle->GetGameObject().Name(), "Child");
    }
    // The handles of the inner block are gone, so the held marker alone keeps the child readable.
    // It has left its scene, and releasing the marker frees it.
    EXPECT_TRUE(heldMarker->IsDestroyed());
    EXPECT_EQ(heldMarker->GetGameObject().Name(), "Child");
    EXPECT_EQ(heldMarker->GetGameObject().GetScene(), nullptr);
    heldMarker.reset();
    EXPECT_TRUE(weakChild.expired()) << "nothing keeps destroyed objects alive once handles are gone";
}

TEST(GameObjectsWithoutEngine, CreateFailsLoudly) {
    // An ASSERT, because with an engine still alive Create would succeed and the next check would
    // mean nothing.
    ASSERT_EQ(engine::Engine::Current(), nullptr);
    EXPECT_THROW(GameObject::Create("Nowhere"), std::logic_error);
}

TEST_F(GameObjects, NewestEngineIsCurrentUntilItGoes) {
    {
        // A second engine takes over as the current one, and its destruction hands that role back
        // to the fixture's engine.
        engine::Engine other;
        EXPECT_EQ(engine::Engine::Current(), &other);
        EXPECT_EQ(&GameObject::Create("InOther")->GetEngine(), &other);
    }
    EXPECT_EQ(engine::Engine::Current(), &engine);
}

}  // namespace
