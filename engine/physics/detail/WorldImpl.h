#pragma once
// Private to engine.physics: the Bullet side of a PhysicsWorld and the records that tie colliders and
// bodies to Bullet objects. Only the library's .cpp files include this (it pulls in Bullet).
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {
class Collider;
class Component;
class Engine;
class GameObject;
class Rigidbody;
class Transform;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

/// How a collider's Bullet object moves.
enum class Motion : std::uint8_t { Static, Kinematic, Dynamic };

/// What btCollisionObject::getUserPointer() points at, told apart by getUserIndex().
enum ObjectTag : int { BodyTag = 1, ColliderTag = 2 };

class WorldImpl;
class BodyRecord;

/// One collider in the world. Its leaf shape's user pointer points back here.
class ColliderRecord {
public:
    WorldImpl* world = nullptr;
    Collider* collider = nullptr;
    std::uint64_t sequence = 0;  // join order, the stable order of contacts

    // Placement as of the last sync.
    BodyRecord* body = nullptr;  // the body it belongs to; null: static
    bool trigger = false;
    int layer = 0;
    Motion motion = Motion::Static;
    bool placed = false;
    bool shapeDirty = true;
    glm::vec3 shapeScale{0.0f};
    float volume = 0.0f;
    std::unique_ptr<btCollisionShape> shape;
    // Triggers and static colliders are objects of their own; solid colliders of a body are children of
    // the body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    // Solid collider of a body: pose in the body object's unscaled frame.
    glm::vec3 bodyOffset{0.0f};
    glm::quat bodyRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Own object: the world pose last given to Bullet.
    glm::vec3 worldPosition{0.0f};
    glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // What the last sync saw: the transform's world version and the world's set of bodies.
    std::uint64_t syncedTransformVersion = ~std::uint64_t{0};
    std::uint64_t syncedBodies = ~std::uint64_t{0};
};

/// One rigid body in the world.
class BodyRecord {
public:
    WorldImpl* world = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    std::uint64_t sequence = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderRecord*> children;  // in compound child order
    std::vector<ColliderRecord*> triggers;
    bool inBulletWorld = false;
    bool rebuild = true;
    bool everBuilt = false;
    Motion motion = Motion::Dynamic;
    LayerMask layers = 0;            // union of the children's layers
    glm::vec3 comOffset{0.0f};       // centre of mass from the object's origin, in its unscaled frame
    glm::vec3 computedCom{0.0f};     // centre of mass in the object's local space
    float dampingStep = -1.0f;       // step the damping values were converted for
    bool moveTargetPending = false;  // kinematic move: write the pose back after the step

    // Pose last exchanged with the Transform (object origin, not centre of mass).
    glm::vec3 syncedPosition{0.0f};
    glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 syncedScale{1.0f};
    // The last two steps' poses, for rendering.
    glm::vec3 previousPosition{0.0f};
    glm::quat previousRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 currentPosition{0.0f};
    glm::quat currentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 preStepVelocity{0.0f};
};

/// The simulation behind one PhysicsWorld.
class WorldImpl {
public:
    WorldImpl(Engine& engine, const glm::vec3& gravity);
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& rigidbody);
    void RemoveBody(Rigidbody& rigidbody);
    /// The body's mass, drag, gravity or kinematic flag changed.
    void BodyChanged(BodyRecord& body);

    /// Brings Bullet up to date with the scene; does nothing when nothing it reads changed since the last
    /// one.
    void Sync();
    /// A collider's shape or trigger flag changed: the next Sync looks at every collider again.
    void MarkUnsynced() { unsynced = true; }
    void Step(float seconds);

    glm::vec3 Gravity() const { return gravity; }
    void SetGravity(const glm::vec3& value);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    LayerMask CollisionMask(int layer) const;
    bool LayersCollide(LayerMask a, LayerMask b) const;
    bool LayerPairCollides(int a, int b) const { return (collides[a] & (LayerMask{1} << b)) != 0; }
    bool QueriesHitTriggers() const { return queriesHitTriggers; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers = value; }

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit, float maxDistance,
                 LayerMask mask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                       LayerMask mask, QueryTriggerInteraction triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                    float maxDistance, LayerMask mask, QueryTriggerInteraction triggers);

    float InterpolationFactor() const;
    glm::vec3 InterpolatedPosition(const BodyRecord& body) const;
    glm::quat InterpolatedRotation(const BodyRecord& body) const;
    glm::mat4 InterpolatedLocalToWorld(const Transform& transform) const;

    std::uint64_t StepCount() const { return stepCount; }
    std::size_t BodyCount() const { return bodies.size(); }
    std::size_t ColliderCount() const { return colliders.size(); }

    /// The collider a Bullet object's part stands for (`childIndex` picks a compound child), or null.
    static ColliderRecord* Leaf(const btCollisionObject* object, int childIndex);
    /// The nearest body on `object` or an ancestor, or null.
    BodyRecord* FindBody(const GameObject& object) const;
    btDiscreteDynamicsWorld& Bullet() { return *dynamics; }

private:
    struct Side {
        std::shared_ptr<Collider> collider;
        std::shared_ptr<Rigidbody> body;
        std::uint64_t registration = 0;
        glm::vec3 velocity{0.0f};
    };
    struct RawPoint {
        glm::vec3 point;
        glm::vec3 normalOnA;  // from B towards A
        float separation;
        glm::vec3 impulseOnA;
    };
    struct ActivePair {
        ColliderRecord* a;
        ColliderRecord* b;
        bool trigger;
        std::array<bool, 2> announced{false, false};  // whether each side was told of the Enter
    };
    struct Touch {
        ColliderRecord* a;
        ColliderRecord* b;
        bool trigger;
        RawPoint point;
        std::size_t order;  // the manifold walk's order, kept among equal pairs
    };
    enum class EventKind { Enter, Stay, Exit };
    struct ContactEvent {
        EventKind kind;
        bool trigger;
        std::array<Side, 2> sides;
        // Its contact points: a range of the step's eventPoints (none for triggers and exits).
        std::size_t firstPoint = 0;
        std::size_t pointCount = 0;
        std::array<std::uint64_t, 2> sequences{0, 0};
        std::array<bool, 2> announced{false, false};  // Exit: who heard of the contact
    };

    void SyncCollider(ColliderRecord& record);
    void SyncBody(BodyRecord& body);
    void ApplyPending(BodyRecord& body, float seconds);
    void BuildShape(ColliderRecord& record, const glm::vec3& scale);
    void Place(ColliderRecord& record);
    void Unplace(ColliderRecord& record);
    void RemoveFromBullet(BodyRecord& body);
    void RebuildBody(BodyRecord& body);
    void Teleport(BodyRecord& body, const glm::vec3& position, const glm::quat& rotation);
    void UpdateDamping(BodyRecord& body, float seconds);
    void Refilter();
    void WriteBack();
    void CollectContacts(std::vector<ContactEvent>& events);
    void Deliver(std::vector<ContactEvent>& events);
    void DeliverSide(const ContactEvent& event, int self);
    ContactEvent ExitOf(const ActivePair& pair) const;
    ActivePair* FindPair(const ContactEvent& event);
    Side MakeSide(ColliderRecord& record) const;
    static bool StillThere(const Side& side);
    bool ReachFrom(const glm::vec3& origin, float& reach) const;

    Engine& engine;
    glm::vec3 gravity;
    std::array<LayerMask, LayerCount> collides;
    bool queriesHitTriggers = true;
    bool filterChanged = false;
    // Whether anything Sync reads changed outside the scene's transforms and layers since the last Sync,
    // and the engine's change count that Sync saw.
    bool unsynced = true;
    std::uint64_t syncedSceneChanges = ~std::uint64_t{0};
    bool delivering = false;
    Collision delivered;                                // what DeliverSide hands to collision callbacks
    std::vector<std::shared_ptr<Component>> receiving;  // the components DeliverSide is calling
    bool stepping = false;
    std::uint64_t stepCount = 0;
    std::uint64_t nextSequence = 1;
    float lastStep = 0.02f;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // join order
    std::vector<std::unique_ptr<BodyRecord>> bodies;         // join order
    std::unordered_map<const GameObject*, BodyRecord*> bodyByObject;
    // Changes with every body added or removed (a static collider may become part of one).
    std::uint64_t bodiesVersion = 0;

    std::vector<ActivePair> pairs;           // touching as of the last step, sorted by sequences
    std::vector<ContactEvent> pendingExits;  // contacts ended by colliders that left
    std::vector<Touch> touches;              // scratch of CollectContacts
    std::vector<ActivePair> nextPairs;       // scratch of CollectContacts
    // The step's events and their points, kept so that steps reuse their storage; emptied after delivery
    // so that no collider or body outlives its step through them.
    std::vector<ContactEvent> stepEvents;
    std::vector<ContactEvent> enterEvents;
    std::vector<ContactEvent> stayEvents;
    std::vector<RawPoint> eventPoints;
};

}  // namespace engine::detail
