/*
 * Keeps a Bullet dynamics world in line with the scene's game objects. Colliders and rigidbodies
 * register as records, and Sync turns changes in them and their transforms into Bullet shapes,
 * objects and bodies. A step syncs, feeds in queued moves and forces, lets Bullet simulate, writes
 * the poses back, and compares the touching pairs with those of the step before to deliver enter,
 * stay and exit callbacks. Ray and sphere queries sync first too, so they see moves made since the
 * last step. The user index and pointer of a Bullet object lead back to its record, which is how
 * filters, hits and contacts find their collider.
 */
#include "engine/physics/detail/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/ShapeDescription.h"

namespace engine::detail {

namespace {

// Two solids touch when they are this close, or when the solver pushed them apart in the step. Bullet
// finds contacts at the poses the step starts from, ahead of the surfaces meeting; a body the solver
// stops on the ground in this step may still be centimetres away then, and is touching all the same.
// A resting body (held a hair apart or a hair inside) touches every step. Triggers need a real overlap.
constexpr float kTouchSlop = 0.005f;
// Bullet's default (0.8 m/s) would put slowly rolling objects to sleep; this is closer to what players
// perceive as "at rest".
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// Floor for scale factors, half extents and radii, so that an object scaled to zero still gives
// Bullet a shape with some size and volume.
constexpr float kMinExtent = 1e-4f;
constexpr float kDefaultMargin = 0.04f;
constexpr float kHullMargin = 0.01f;
constexpr float kPi = 3.14159265358979f;

// A mirrored scale builds the same shape as its positive twin, and a zero is lifted to the floor:
// (-2, 0, 1) becomes (2, 0.0001, 1).
glm::vec3 AbsScale(const glm::vec3& s) {
    return glm::max(glm::abs(s), glm::vec3(kMinExtent));
}

float MaxComponent(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// Unity-style drag (velocity × 1 / (1 + drag × step) per step) as Bullet damping, which Bullet applies
// as velocity × (1 − damping)^step.
float DampingFor(float drag, float step) {
    if (drag <= 0 || step <= 0) return 0;
    // Solving (1 − damping)^step = perStep gives damping = 1 − perStep^(1 / step). With drag 1 and
    // a step of 0.02, perStep is 0.9804, its 50th power 0.3715, and the damping 0.6285. The result
    // depends on the step, so it must be computed again when the step length changes.
    const double perStep = 1.0 / (1.0 + static_cast<double>(drag) * step);
    return static_cast<float>(std::clamp(1.0 - std::pow(perStep, 1.0 / step), 0.0, 1.0));
}

// A destroy request on the object or on any of its ancestors counts as well as one on the
// component itself.
bool Doomed(const Component& component) {
    if (component.IsDestroyRequested()) return true;
    for (const GameObject* o = &component.GetGameObject(); o != nullptr; o = o->Parent()) {
        if (o->IsDestroyRequested()) return true;
    }
    return false;
}

// Both colliders of a contact between a compound child and another shape must be on layers that
// collide; the broadphase only saw the union of the body's layers.
bool ChildShapesCollide(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ra = static_cast<const ColliderRecord*>(a->getUserPointer());
    const auto* rb = static_cast<const ColliderRecord*>(b->getUserPointer());
    // A shape without a record, or records of two different worlds, leaves no layer table to ask,
    // so the pair is let through.
    if (ra == nullptr || rb == nullptr || ra->world != rb->world) return true;
    return ra->world->LayerPairCollides(ra->layer, rb->layer);
}

// Per-collider materials, averaged. The wrappers carry the leaf shapes, so compound children keep their
// own material.
bool CombineMaterials(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                      const btCollisionObjectWrapper* b, int, int) {
    const auto* ra = static_cast<const ColliderRecord*>(a->getCollisionShape()->getUserPointer());
    const auto* rb = static_cast<const ColliderRecord*>(b->getCollisionShape()->getUserPointer());
    // Without both records the point keeps the friction and restitution Bullet combined itself.
    // Otherwise a friction of 0.6 against 0.2 gives 0.4.
    if (ra == nullptr || rb == nullptr) return false;
    const PhysicsMaterial& ma = ra->collider->Material();
    const PhysicsMaterial& mb = rb->collider->Material();
    point.m_combinedFriction = 0.5f * (ma.friction + mb.friction);
    point.m_combinedRestitution = 0.5f * (ma.bounciness + mb.bounciness);
    return true;
}

// Bullet's hooks are process-wide; ours only read the shapes' own records, so every world can share them.
void InstallBulletHooks() {
    // Bullet calls this hook only when one of the two objects carries CF_CUSTOM_MATERIAL_CALLBACK,
    // which is why Place and RebuildBody set that flag; without it the averaging above would not
    // run.
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = &ChildShapesCollide;
}

// What the pair filter needs to know of either kind of Bullet object. The body pointer serves as
// identity only and is null for a static collider.
struct ObjectInfo {
    Motion motion;
    bool trigger;
    LayerMask layers;
    const BodyRecord* body;
};

// The user index decides which record type the user pointer is cast to, so the two must be set
// together. A body is never a trigger here, because Place gives trigger colliders objects of their
// own; its layers are the union over its solid children. A lone collider has a single bit: layer 3
// gives the mask 8.
ObjectInfo Describe(const btCollisionObject* object) {
    if (object->getUserIndex() == BodyTag) {
        const auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
        return {b->motion, false, b->layers, b};
    }
    const auto* c = static_cast<const ColliderRecord*>(object->getUserPointer());
    return {c->motion, c->trigger, LayerMask{1} << c->layer, c->body};
}

// Which pairs Bullet may even look at: no pair inside one body, layers that collide, and (as triggers
// and contacts only matter when something moves) a moving party: a dynamic one for solid contacts, a
// kinematic or dynamic one when a trigger is involved.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const WorldImpl& world) : world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (o0 == nullptr || o1 == nullptr) return false;
        const ObjectInfo a = Describe(o0);
        const ObjectInfo b = Describe(o1);
        // A body and the trigger objects attached to it name the same record, so they do not
        // report each other.
        if (a.body != nullptr && a.body == b.body) return false;
        if (!world.LayersCollide(a.layers, b.layers)) return false;
        // A trigger on a kinematic body therefore meets static scenery, while a solid kinematic
        // body against the same scenery is dropped by the next line.
        if (a.trigger || b.trigger) return a.motion != Motion::Static || b.motion != Motion::Static;
        return a.motion == Motion::Dynamic || b.motion == Motion::Dynamic;
    }

private:
    const WorldImpl& world;
};

// Filters a query in two stages. Object runs on whole Bullet objects before any geometry is tested
// and may let too much through; Leaf then judges the collider actually hit. A body with children
// on layers 2 and 5 passes Object for a mask of layer 5, and Leaf refuses a hit on the child of
// layer 2.
struct QueryFilter {
    LayerMask mask;
    bool triggers;

    bool Object(const btCollisionObject* object) const {
        if (object->getUserIndex() == BodyTag) {
            return (static_cast<const BodyRecord*>(object->getUserPointer())->layers & mask) != 0;
        }
        const auto* c = static_cast<const ColliderRecord*>(object->getUserPointer());
        return c != nullptr && (triggers || !c->trigger) && MaskHasLayer(mask, c->layer);
    }
    bool Leaf(const ColliderRecord* c) const {
        return c != nullptr && (triggers || !c->trigger) && MaskHasLayer(mask, c->layer);
    }
};

// The fraction is relative to the length of the ray or sweep, from 0 at the origin to 1 at the
// end.
struct QueryHit {
    float fraction;
    ColliderRecord* collider;
    glm::vec3 normal;
    glm::vec3 point;  // sweeps only
};

// For a compound, Bullet puts the index of the child that was hit into m_triangleIndex; a plain
// convex shape comes without shape info, which gives -1.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    return info != nullptr ? info->m_triangleIndex : -1;
}

// Bullet may report the normal in the object's own axes, in which case the object's rotation
// brings it to the world. A zero normal is returned as it is, to avoid dividing by zero.
glm::vec3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool inWorldSpace) {
    const btVector3 n = inWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
    const glm::vec3 g = ToGlm(n);
    const float length = glm::length(g);
    return length > 0 ? g / length : g;
}

// Rays collect the hits of the colliders they are allowed to see; a hit at the very origin means the
// ray starts inside that collider, which does not count.
class RayCollector final : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(QueryFilter filter, bool all) : filter(filter), all(all) {}
    // Replaces Bullet's own group and mask test, since layers are kept in the records and not in
    // the broadphase proxies.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        ColliderRecord* leaf = WorldImpl::Leaf(result.m_collisionObject, ChildIndex(result.m_localShapeInfo));
        // Returning the current closest fraction means the hit is ignored and the ray keeps its
        // length.
        if (!filter.Leaf(leaf) || result.m_hitFraction <= 0) return m_closestHitFraction;
        const QueryHit hit{result.m_hitFraction, leaf,
                           WorldNormal(result.m_collisionObject, result.m_hitNormalLocal, normalInWorldSpace),
                           glm::vec3(0.0f)};
        m_collisionObject = result.m_collisionObject;
        // When all hits are wanted the fraction is left alone as well, because shortening the ray
        // would hide the colliders behind this one.
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        // No comparison is needed: Bullet reports only hits nearer than m_closestHitFraction,
        // which the next line lowers to this hit.
        closest = hit;
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }
    std::vector<QueryHit> hits;  // every hit, when all are collected
    std::optional<QueryHit>
        closest;  // otherwise the nearest (no list: a ray cast per frame allocates nothing)

private:
    QueryFilter filter;
    bool all;
};

// Keeps the nearest hit of a moving sphere. As with rays, a collider already overlapped at the
// start has fraction 0 and does not count, so the sweep passes on to what lies beyond it.
class SweepCollector final : public btCollisionWorld::ConvexResultCallback {
public:
    explicit SweepCollector(QueryFilter filter) : filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        ColliderRecord* leaf =
            WorldImpl::Leaf(result.m_hitCollisionObject, ChildIndex(result.m_localShapeInfo));
        if (!filter.Leaf(leaf) || result.m_hitFraction <= 0) return m_closestHitFraction;
        // Of two hits at the same fraction, the one reported first stays.
        if (hit && result.m_hitFraction >= hit->fraction) return m_closestHitFraction;
        hit = QueryHit{result.m_hitFraction, leaf,
                       WorldNormal(result.m_hitCollisionObject, result.m_hitNormalLocal, normalInWorldSpace),
                       ToGlm(result.m_hitPointLocal)};
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }
    std::optional<QueryHit> hit;

private:
    QueryFilter filter;
};

// Expects a unit direction and the same length that was cast, since the fraction is scaled by it:
// 0.25 of a 40 unit ray is a distance of 10. The point lies on the line from the origin, which for
// a sweep is the path of the centre. Static colliders give a null rigidbody.
RaycastHit ToHit(const QueryHit& h, const glm::vec3& origin, const glm::vec3& direction, float length) {
    RaycastHit out;
    out.distance = h.fraction * length;
    out.point = origin + direction * out.distance;
    out.normal = h.normal;
    out.collider = h.collider->collider;
    out.rigidbody = h.collider->body != nullptr ? h.collider->body->rigidbody : nullptr;
    return out;
}

bool ValidDirection(const glm::vec3& direction, glm::vec3& unit) {
    const float length = glm::length(direction);
    // The negated comparison also catches NaN. On failure unit is left unset, so callers must stop
    // there; the queries answer with no hit.
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    unit = direction / length;
    return true;
}

constexpr int ContactPoolSize = 512;

// The one order that touches and pairs share: first collider, second collider, then solid before
// trigger. Sequence numbers are compared rather than addresses, so the order does not change from
// run to run. CollectContacts merges by it and FindPair searches by it, so a change here must be
// made in FindPair too.
bool PairLess(const ColliderRecord* a1, const ColliderRecord* b1, bool t1, const ColliderRecord* a2,
              const ColliderRecord* b2, bool t2) {
    if (a1->sequence != a2->sequence) return a1->sequence < a2->sequence;
    if (b1->sequence != b2->sequence) return b1->sequence < b2->sequence;
    return t1 < t2;
}

}  // namespace

WorldImpl::WorldImpl(Engine& engine, const glm::vec3& gravity) : engine(engine), gravity(gravity) {
    // Every layer starts out colliding with every layer, itself included; IgnoreLayerCollision
    // clears bits later.
    collides.fill(AllLayers);
    InstallBulletHooks();
    // Bullet's pools are written through when made (a free list), so their size is resident memory from the
    // start: 4096 manifolds and algorithms are 4.4 MB, for levels that touch a few hundred. Past the pool
    // Bullet allocates from the heap, so a busier scene costs allocations, not contacts.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = ContactPoolSize;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = ContactPoolSize;
    configuration = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(configuration.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get());
    dynamics->setGravity(ToBt(gravity));
    // Static and sleeping objects only change when we move them, and we update their bounds then.
    dynamics->setForceUpdateAllAabbs(false);
    // Bullet then handles overlapping pairs in sorted order instead of the order its pair cache
    // happens to hold them in.
    dynamics->getDispatchInfo().m_deterministicOverlappingPairs = true;
    filter = std::make_unique<PairFilter>(*this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
}

WorldImpl::~WorldImpl() {
    // Bullet's world touches its objects when it goes, so they leave it first.
    for (auto& c : colliders) {
        // Detaching goes through the record, so it comes before the link from the collider is cut.
        Unplace(*c);
        c->collider->record = nullptr;
    }
    for (auto& b : bodies) {
        RemoveFromBullet(*b);
        // The Rigidbody outlives this world's Bullet body, so it takes back the last velocities;
        // AddBody feeds them in again should it join a world later.
        b->rigidbody->velocity = ToGlm(b->body->getLinearVelocity());
        b->rigidbody->angularVelocity = ToGlm(b->body->getAngularVelocity());
        b->rigidbody->record = nullptr;
    }
    pendingExits.clear();
    // The pair cache holds a bare pointer to the filter, which is a member of this object and
    // about to go.
    dynamics->getPairCache()->setOverlapFilterCallback(nullptr);
}

// ---- membership ----

void WorldImpl::AddCollider(Collider& collider) {
    if (collider.record != nullptr) return;
    auto record = std::make_unique<ColliderRecord>();
    record->world = this;
    record->collider = &collider;
    // Colliders and bodies draw from one counter that only goes up. The number orders contact
    // pairs and breaks ties between ray hits, and its copy in registration tells a collider that
    // was removed and added again from the one an event was made for.
    record->sequence = nextSequence++;
    collider.record = record.get();
    collider.registration = record->sequence;
    colliders.push_back(std::move(record));
    // Nothing exists in Bullet yet: the next Sync finds the body, builds the shape and places the
    // collider.
    unsynced = true;
}

// Takes a snapshot of one party for an event. The shared owners keep collider and rigidbody alive
// until delivery, even if a callback removes them. The velocity is the one from before the solver
// ran, because afterwards the impact has already been taken out of it.
WorldImpl::Side WorldImpl::MakeSide(ColliderRecord& record) const {
    Side side;
    side.collider = SharedFrom(*record.collider);
    if (record.body != nullptr) {
        side.body = SharedFrom(*record.body->rigidbody);
        side.velocity = record.body->preStepVelocity;
    }
    side.registration = record.collider->registration;
    return side;
}

void WorldImpl::RemoveCollider(Collider& collider) {
    ColliderRecord* record = collider.record;
    if (record == nullptr) return;
    // The contacts it had end now; the parties hear of it at the next step. A collider being torn down
    // (its destructor runs) can no longer be handed out, so then nobody hears of it.
    const bool canShare = !collider.weak_from_this().expired();
    for (auto it = pairs.begin(); it != pairs.end();) {
        if (it->a != record && it->b != record) {
            ++it;
            continue;
        }
        const bool otherAlive = !(it->a == record ? it->b : it->a)->collider->weak_from_this().expired();
        // Taken before the erase below and before the record is freed, as MakeSide reads both
        // records. A pair whose beginning neither side heard ends silently.
        if (canShare && otherAlive && (it->announced[0] || it->announced[1]))
            pendingExits.push_back(ExitOf(*it));
        // Erasing in place keeps pairs sorted, which the merge in CollectContacts and the binary
        // search in FindPair depend on.
        it = pairs.erase(it);
    }
    // Bullet objects, compounds and the children lists point at the record, so it must be out of
    // them before it is freed two lines down.
    Unplace(*record);
    collider.record = nullptr;
    std::erase_if(colliders, [record](const auto& c) { return c.get() == record; });
    unsynced = true;
}

void WorldImpl::AddBody(Rigidbody& rigidbody) {
    if (rigidbody.record != nullptr) return;
    GameObject& object = rigidbody.GetGameObject();
    // One body per object, since bodyByObject maps an object to a single record. The throw comes
    // before anything is changed.
    if (bodyByObject.contains(&object)) {
        throw std::logic_error("\"" + object.Name() +
                               "\" already has a Rigidbody; the second one stays out of the physics world");
    }
    auto record = std::make_unique<BodyRecord>();
    record->world = this;
    record->rigidbody = &rigidbody;
    record->gameObject = &object;
    record->sequence = nextSequence++;
    // No motion state is given, as Sync and WriteBack move poses themselves. The shape and the
    // unit inertia are placeholders until RebuildBody sets the real ones.
    btRigidBody::btRigidBodyConstructionInfo info(rigidbody.desc.mass, nullptr, &emptyShape,
                                                  btVector3(1, 1, 1));
    record->body = std::make_unique<btRigidBody>(info);
    record->body->setUserPointer(record.get());
    record->body->setUserIndex(BodyTag);
    record->body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    record->body->setLinearVelocity(ToBt(rigidbody.velocity));
    record->body->setAngularVelocity(ToBt(rigidbody.angularVelocity));
    rigidbody.record = record.get();
    bodyByObject[&object] = record.get();
    // Static colliders skip their sync while this number stands still. Raising it makes them look
    // for a body again, so that those below this object can join it.
    ++bodiesVersion;
    bodies.push_back(std::move(record));
    unsynced = true;
}

void WorldImpl::RemoveBody(Rigidbody& rigidbody) {
    BodyRecord* record = rigidbody.record;
    if (record == nullptr) return;
    // Its colliders stay in the world and become static (or join an outer body) at the next sync.
    for (auto& c : colliders) {
        if (c->body == record) {
            // Unplace reaches the compound and the trigger list through record.body, so the
            // pointer may be cleared only afterwards. It is cleared for colliders that were not
            // placed too, since the record it points at is freed below.
            Unplace(*c);
            c->body = nullptr;
        }
    }
    RemoveFromBullet(*record);
    rigidbody.velocity = ToGlm(record->body->getLinearVelocity());
    rigidbody.angularVelocity = ToGlm(record->body->getAngularVelocity());
    rigidbody.record = nullptr;
    bodyByObject.erase(record->gameObject);
    ++bodiesVersion;
    std::erase_if(bodies, [record](const auto& b) { return b.get() == record; });
    unsynced = true;
}

void WorldImpl::BodyChanged(BodyRecord& body) {
    body.rebuild = true;
    // No valid step is negative, so UpdateDamping cannot take its early return and reads the drag
    // again.
    body.dampingStep = -1;
    unsynced = true;
}

// The search starts at the object itself and goes up, so with nested bodies a collider belongs to
// the innermost one. Null means the collider is static.
BodyRecord* WorldImpl::FindBody(const GameObject& object) const {
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        auto it = bodyByObject.find(o);
        if (it != bodyByObject.end()) return it->second;
    }
    return nullptr;
}

ColliderRecord* WorldImpl::Leaf(const btCollisionObject* object, int childIndex) {
    if (object == nullptr) return nullptr;
    if (object->getUserIndex() == ColliderTag) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != BodyTag) return nullptr;
    const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
    // RebuildBody adds the shapes in the order of children, so Bullet's child index fits this list
    // directly.
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < body->children.size())
        return body->children[childIndex];
    // A body that uses its lone collider's shape directly has no child index, and the single child
    // is the answer. With several children and no usable index the collider is unknown, and
    // callers drop a null.
    return body->children.size() == 1 ? body->children.front() : nullptr;
}

// ---- shapes and placement ----

void WorldImpl::BuildShape(ColliderRecord& record, const glm::vec3& scale) {
    // The record must be unplaced before this runs: assigning record.shape at the end frees the
    // old shape, which a Bullet object or a compound may still point at.
    ShapeDescription geometry;
    record.collider->DescribeShape(geometry);
    const glm::vec3 s = AbsScale(scale);
    std::unique_ptr<btCollisionShape> shape;
    switch (geometry.kind) {
        case ShapeDescription::Kind::Box: {
            // Bullet takes half extents: a size of 2 at scale 3 gives 3.
            const glm::vec3 half = glm::max(geometry.dimensions * 0.5f * s, glm::vec3(kMinExtent));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; small boxes need a smaller one to stay boxes.
            box->setMargin(std::min(kDefaultMargin, 0.2f * std::min(half.x, std::min(half.y, half.z))));
            record.volume = 8.0f * half.x * half.y * half.z;
            shape = std::move(box);
            break;
        }
        case ShapeDescription::Kind::Sphere: {
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            const float radius = std::max(geometry.dimensions.x * MaxComponent(s), kMinExtent);
            shape = std::make_unique<btSphereShape>(radius);
            record.volume = 4.0f / 3.0f * kPi * radius * radius * radius;
            break;
        }
        case ShapeDescription::Kind::Capsule: {
            const int axis = std::clamp(static_cast<int>(geometry.dimensions.z), 0, 2);
            // The two axes across the capsule: for axis 1 these are 2 and 0. The larger one scales
            // the radius, so the capsule stays round.
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float radius = std::max(geometry.dimensions.x * across, kMinExtent);
            // Bullet wants the distance between the cap centres, while dimensions.y is the total
            // height: height 2 with radius 0.5 leaves 1. A height below twice the radius gives 0,
            // and the capsule becomes a sphere.
            const float cylinder = std::max(geometry.dimensions.y * s[axis] - 2.0f * radius, 0.0f);
            if (axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            } else if (axis == 1) {
                shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            }
            record.volume = kPi * radius * radius * cylinder + 4.0f / 3.0f * kPi * radius * radius * radius;
            break;
        }
        case ShapeDescription::Kind::ConvexHull: {
            auto hull = std::make_unique<btConvexHullShape>();
            if (geometry.points != nullptr) {
                // The false puts off the bounds, which would otherwise be computed again for each
                // point; recalcLocalAabb does it once after the loop.
                for (const glm::vec3& p : *geometry.points) hull->addPoint(ToBt(p * s), false);
            }
            hull->recalcLocalAabb();
            // Bullet adds a hull's margin outside the points; keep it thin.
            hull->setMargin(kHullMargin);
            btVector3 lo;
            btVector3 hi;
            hull->getAabb(btTransform::getIdentity(), lo, hi);
            const glm::vec3 extent = glm::max(ToGlm(hi - lo), glm::vec3(kMinExtent));
            // The box around the hull: only used to share mass between a body's colliders.
            record.volume = extent.x * extent.y * extent.z;
            shape = std::move(hull);
            break;
        }
    }
    // ChildShapesCollide and CombineMaterials find the collider through this pointer on the leaf
    // shape.
    shape->setUserPointer(&record);
    record.shape = std::move(shape);
    // Stores the scale as given, sign and zeros included, because SyncCollider compares it with
    // the transform's raw scale. Storing the clamped one would rebuild a mirrored shape at each
    // sync.
    record.shapeScale = scale;
    record.shapeDirty = false;
}

void WorldImpl::Place(ColliderRecord& record) {
    if (record.placed) return;
    // Triggers and static colliders get a Bullet object of their own. A solid collider of a body
    // has none: it becomes part of the body's shape in RebuildBody.
    if (record.trigger || record.body == nullptr) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(record.shape.get());
        object->setUserPointer(&record);
        object->setUserIndex(ColliderTag);
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A body's trigger is moved by our code and not by the solver, so Bullet treats it as
        // kinematic.
        flags |= record.body != nullptr ? btCollisionObject::CF_KINEMATIC_OBJECT
                                        : btCollisionObject::CF_STATIC_OBJECT;
        object->setCollisionFlags(flags);
        const btTransform pose(ToBt(record.worldRotation), ToBt(record.worldPosition));
        object->setWorldTransform(pose);
        object->setInterpolationWorldTransform(pose);
        // Triggers keep checking their overlaps while the bodies inside sleep; static solids rest.
        object->forceActivationState(record.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        // The broad filter values let all pairs through to PairFilter, which makes the real
        // decision.
        dynamics->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter,
                                     btBroadphaseProxy::AllFilter);
        record.object = std::move(object);
        if (record.body != nullptr) record.body->triggers.push_back(&record);
    } else {
        // The body's shape no longer matches its colliders, so it leaves Bullet at once. Sync
        // handles bodies after colliders, so it is rebuilt and back within the same sync.
        RemoveFromBullet(*record.body);
        record.body->rebuild = true;
    }
    record.placed = true;
}

void WorldImpl::Unplace(ColliderRecord& record) {
    if (!record.placed) return;
    if (record.object) {
        // Bullet holds a bare pointer to the object, so it has to be removed before it is freed.
        dynamics->removeCollisionObject(record.object.get());
        record.object.reset();
        if (record.body != nullptr) std::erase(record.body->triggers, &record);
    } else if (record.body != nullptr) {
        // The compound refers to this collider's shape: the body leaves Bullet and drops the compound,
        // and is rebuilt at the next sync.
        BodyRecord& body = *record.body;
        RemoveFromBullet(body);
        body.body->setCollisionShape(&emptyShape);
        body.compound.reset();
        // The siblings in this list stay marked as placed, so RebuildBody picks them up again from
        // the collider list.
        body.children.clear();
        body.rebuild = true;
    }
    record.placed = false;
}

void WorldImpl::RemoveFromBullet(BodyRecord& body) {
    if (!body.inBulletWorld) return;
    dynamics->removeRigidBody(body.body.get());
    body.inBulletWorld = false;
}

void WorldImpl::UpdateDamping(BodyRecord& body, float seconds) {
    // Exact comparison is enough: the step rarely changes, and a differing value only costs
    // another computation.
    if (body.dampingStep == seconds) return;
    body.body->setDamping(DampingFor(body.rigidbody->desc.drag, seconds),
                          DampingFor(body.rigidbody->desc.angularDrag, seconds));
    body.dampingStep = seconds;
}

void WorldImpl::RebuildBody(BodyRecord& body) {
    RemoveFromBullet(body);
    body.body->setCollisionShape(&emptyShape);
    body.compound.reset();
    body.children.clear();
    // Only placed solid colliders become children. Triggers add neither shape nor mass, nor do
    // they shift the centre of mass.
    for (auto& c : colliders) {
        if (c->body == &body && c->placed && !c->trigger) body.children.push_back(c.get());
    }

    const RigidbodyDesc& desc = body.rigidbody->desc;
    body.motion = desc.isKinematic ? Motion::Kinematic : Motion::Dynamic;
    const Transform& transform = body.gameObject->GetTransform();
    const glm::vec3 position = transform.WorldPosition();
    const glm::quat rotation = transform.WorldRotation();
    const glm::vec3 scale = transform.WorldScale();

    float totalVolume = 0;
    for (const ColliderRecord* c : body.children) totalVolume += c->volume;
    glm::vec3 com(0.0f);
    // An explicit centre is given in the object's unscaled units, and the scale brings it to those
    // of bodyOffset.
    if (desc.centerOfMass) {
        com = *desc.centerOfMass * scale;
    } else if (totalVolume > 0) {
        // The mean of the collider positions weighted by volume: volumes 1 and 3 at x = 0 and x =
        // 4 give x = 3.
        for (const ColliderRecord* c : body.children) com += c->bodyOffset * (c->volume / totalVolume);
    }
    body.comOffset = com;
    // Kept in unscaled units, undoing the scale above; an axis scaled to zero cannot be undone and
    // reports 0.
    for (int i = 0; i < 3; ++i) body.computedCom[i] = scale[i] != 0 ? com[i] / scale[i] : 0.0f;

    body.layers = 0;
    glm::mat3 inertia(0.0f);
    if (!body.children.empty()) {
        body.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.children.size()));
        for (ColliderRecord* c : body.children) {
            // Bullet's origin of a body is its centre of mass, so the children are placed relative
            // to that and not to the object's origin.
            const glm::vec3 offset = c->bodyOffset - com;
            body.compound->addChildShape(btTransform(ToBt(c->bodyRotation), ToBt(offset)), c->shape.get());
            // The union is what the broadphase sees. Children on layers that do not collide are
            // sorted out later by ChildShapesCollide.
            body.layers |= LayerMask{1} << c->layer;
            // Each child's share of the mass by volume, moved to the centre of mass (parallel axes).
            const float share =
                totalVolume > 0 ? c->volume / totalVolume : 1.0f / static_cast<float>(body.children.size());
            const float mass = desc.mass * share;
            btVector3 local(0, 0, 0);
            c->shape->calculateLocalInertia(mass, local);
            const glm::mat3 r = glm::mat3_cast(c->bodyRotation);
            const glm::mat3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
            // Turns the child's inertia from its own axes into the body's.
            inertia += r * diag * glm::transpose(r);
            // A mass of 2 at offset (1, 0, 0) adds nothing about x and 2 about y and z.
            inertia +=
                mass * (glm::dot(offset, offset) * glm::mat3(1.0f) - glm::outerProduct(offset, offset));
        }
        // A lone collider at the centre of mass is the body's shape itself: Bullet's compounds only
        // look for a child's contacts once the child's bounds overlap, which loses the contacts it finds
        // ahead (the ones that stop a falling body in the step it lands, not one step later).
        const ColliderRecord& only = *body.children.front();
        // With one collider and no explicit centre the volume share is exactly 1, so com equals
        // its offset and the exact comparison holds. A turned collider still needs the compound,
        // as a bare shape cannot carry a rotation of its own.
        const bool lone = body.children.size() == 1 && only.bodyOffset == com &&
                          only.bodyRotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        body.body->setCollisionShape(lone ? only.shape.get() : body.compound.get());
    }
    // Bullet wants principal axes; off-diagonal terms of unusual compounds are dropped.
    btVector3 localInertia(inertia[0][0], inertia[1][1], inertia[2][2]);
    // Without colliders nothing was summed up, and a zero inertia would keep the body from turning
    // under torque; a mass of 6 gives 1 on each axis here.
    if (body.children.empty()) localInertia = btVector3(1, 1, 1) * (desc.mass / 6.0f);

    if (body.motion == Motion::Kinematic) {
        body.body->setMassProps(0, btVector3(0, 0, 0));
        body.body->setCollisionFlags(body.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    } else {
        // A mass above zero also clears the static flag that setMassProps(0) sets on a kinematic
        // body. The kinematic flag is not touched by that call and has to be cleared by hand, or
        // the body would not become dynamic again.
        body.body->setMassProps(desc.mass, localInertia);
        body.body->setCollisionFlags(
            (body.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    }
    // The flag keeps Bullet from giving the body the world's gravity when it is added or when the
    // world's gravity changes.
    int flags = body.body->getFlags();
    flags = desc.useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY);
    body.body->setFlags(flags);

    const btTransform pose(ToBt(rotation), ToBt(position + rotation * com));
    body.body->setCenterOfMassTransform(pose);
    body.body->setInterpolationWorldTransform(pose);
    // The interpolation history starts afresh only if code moved the object. A rebuild for a new
    // shape or mass at the same pose keeps it, so the drawn motion does not jerk.
    if (!body.everBuilt || position != body.syncedPosition || rotation != body.syncedRotation) {
        body.previousPosition = body.currentPosition = position;
        body.previousRotation = body.currentRotation = rotation;
    }
    body.everBuilt = true;
    body.syncedPosition = position;
    body.syncedRotation = rotation;
    body.syncedScale = scale;
    body.dampingStep = -1;
    UpdateDamping(body, lastStep);

    // Joining comes after shape, mass and flags are set, because Bullet decides at this point
    // whether the body is static and computes its bounds.
    dynamics->addRigidBody(body.body.get());
    // Bullet stores gravity as a force worked out from the mass, so this has to follow
    // setMassProps.
    body.body->setGravity(desc.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    if (body.motion == Motion::Kinematic) {
        body.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // A change of shape or mass may have taken away a body's support, so it starts awake with
        // its rest timer at zero.
        body.body->forceActivationState(ACTIVE_TAG);
        body.body->setDeactivationTime(0);
    }
    body.inBulletWorld = true;
    body.rebuild = false;
}

void WorldImpl::Teleport(BodyRecord& body, const glm::vec3& position, const glm::quat& rotation) {
    // The transform places the object's origin, Bullet the centre of mass: origin (5, 0, 0) with
    // comOffset (0, 1, 0) and no rotation gives (5, 1, 0).
    const btTransform pose(ToBt(rotation), ToBt(position + rotation * body.comOffset));
    body.body->setCenterOfMassTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between this pose and the current
    // one. Setting both makes it a jump without velocity, which is the difference from the
    // kinematic move in ApplyPending.
    body.body->setInterpolationWorldTransform(pose);
    // Bounds are not refreshed for resting objects, so the broadphase would keep looking for the
    // body at its old place.
    if (body.inBulletWorld) dynamics->updateSingleAabb(body.body.get());
    if (body.motion == Motion::Dynamic) body.body->activate(true);
    body.syncedPosition = position;
    body.syncedRotation = rotation;
    // Both ends of the interpolation take the new pose, so the object is not drawn sliding from
    // the old one.
    body.previousPosition = body.currentPosition = position;
    body.previousRotation = body.currentRotation = rotation;
}

// ---- sync ----

void WorldImpl::Sync() {
    // Queries come in bursts (the bot casts thousands in one frame) between which nothing moves, so a
    // sync with no move, no re-parenting, no layer change and no change of the world's own makes nothing.
    if (!unsynced && !filterChanged && syncedSceneChanges == engine.SceneChanges()) return;
    if (filterChanged) {
        // Bullet only filters pairs when they form: everything rejoins so that the new rules apply.
        for (auto& c : colliders) Unplace(*c);
        filterChanged = false;
    }
    // Colliders go first: placing or unplacing them marks their bodies for the rebuild that the
    // second loop carries out.
    for (auto& c : colliders) SyncCollider(*c);
    for (auto& b : bodies) SyncBody(*b);
    unsynced = false;
    syncedSceneChanges = engine.SceneChanges();
}

void WorldImpl::SyncCollider(ColliderRecord& record) {
    const GameObject& object = record.collider->GetGameObject();
    const Transform& transform = object.GetTransform();
    // Most colliders are static scenery that never moves: nothing to do while nothing they depend on changed.
    const std::uint64_t version = transform.WorldVersion();
    if (record.placed && record.body == nullptr && !record.shapeDirty &&
        record.syncedBodies == bodiesVersion && record.syncedTransformVersion == version &&
        record.layer == object.Layer() && record.trigger == record.collider->IsTrigger())
        return;
    // Remembered for the early return above. The bodies' version is needed beside the transform's,
    // because adding a Rigidbody to an ancestor changes the owner without moving anything.
    record.syncedTransformVersion = version;
    record.syncedBodies = bodiesVersion;
    BodyRecord* body = FindBody(object);
    const bool trigger = record.collider->IsTrigger();
    const int layer = object.Layer();
    const glm::vec3 scale = transform.WorldScale();
    Motion motion = Motion::Static;
    if (body != nullptr) motion = body->rigidbody->IsKinematic() ? Motion::Kinematic : Motion::Dynamic;

    glm::vec3 bodyOffset(0.0f);
    glm::quat bodyRotation(1.0f, 0.0f, 0.0f, 0.0f);
    if (body != nullptr && !trigger) {
        // The pose relative to the body from the local values up the hierarchy, so that it does not
        // wobble with the rounding of the body's own world pose.
        glm::vec3 p = record.collider->Center();
        // Ends at the body's object, which FindBody met on this same path. A child at (1, 0, 0)
        // with scale 2 and centre (0.5, 0, 0) gives 2 along x, which a body scale of 3 below turns
        // into 6.
        for (const GameObject* o = &object; o != body->gameObject; o = o->Parent()) {
            const Transform& t = o->GetTransform();
            p = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * p);
            bodyRotation = t.LocalRotation() * bodyRotation;
        }
        bodyOffset = body->gameObject->GetTransform().WorldScale() * p;
    }

    const bool reshape = record.shapeDirty || scale != record.shapeScale;
    if (reshape || !record.placed || body != record.body || trigger != record.trigger ||
        layer != record.layer || motion != record.motion) {
        // This has to come before both the new shape and the new owner: it frees Bullet from the
        // old shape, and it finds the old body through record.body.
        Unplace(record);
        if (reshape) BuildShape(record, scale);
        record.body = body;
        record.trigger = trigger;
        record.layer = layer;
        record.motion = motion;
        record.bodyOffset = bodyOffset;
        record.bodyRotation = bodyRotation;
        record.worldPosition = transform.TransformPoint(record.collider->Center());
        record.worldRotation = transform.WorldRotation();
        Place(record);
        return;
    }
    if (body != nullptr && !trigger) {
        // The body carries its solid colliders along, so only a changed pose relative to it
        // matters. Taking the collider out and placing it again marks the body for a rebuild with
        // the new offset.
        if (bodyOffset != record.bodyOffset || bodyRotation != record.bodyRotation) {
            record.bodyOffset = bodyOffset;
            record.bodyRotation = bodyRotation;
            Unplace(record);
            Place(record);
        }
        return;
    }
    const glm::vec3 position = transform.TransformPoint(record.collider->Center());
    const glm::quat rotation = transform.WorldRotation();
    // Only static colliders and triggers get here. They are placed with an object of their own, so
    // record.object is set.
    if (position != record.worldPosition || rotation != record.worldRotation) {
        record.worldPosition = position;
        record.worldRotation = rotation;
        const btTransform pose(ToBt(rotation), ToBt(position));
        record.object->setWorldTransform(pose);
        record.object->setInterpolationWorldTransform(pose);
        dynamics->updateSingleAabb(record.object.get());
    }
}

void WorldImpl::SyncBody(BodyRecord& body) {
    const Transform& transform = body.gameObject->GetTransform();
    const glm::vec3 position = transform.WorldPosition();
    const glm::quat rotation = transform.WorldRotation();
    // Child offsets and the centre of mass contain the scale, so a new scale cannot be handled by
    // a mere move.
    if (transform.WorldScale() != body.syncedScale) body.rebuild = true;
    if (body.rebuild) {
        RebuildBody(body);
        return;
    }
    // WriteBack stores the pose it wrote, so a difference means that code has moved the object
    // since.
    if (position != body.syncedPosition || rotation != body.syncedRotation)
        Teleport(body, position, rotation);
}

void WorldImpl::ApplyPending(BodyRecord& body, float seconds) {
    Rigidbody& rb = *body.rigidbody;
    if (rb.pendingPosition || rb.pendingRotation) {
        // A half that was not requested comes from the last synced pose: moving only the position
        // keeps the rotation.
        const glm::vec3 position = rb.pendingPosition.value_or(body.syncedPosition);
        const glm::quat rotation = rb.pendingRotation.value_or(body.syncedRotation);
        rb.pendingPosition.reset();
        rb.pendingRotation.reset();
        if (body.motion == Motion::Kinematic) {
            // Bullet derives the kinematic body's velocity from this move over the step.
            body.body->setCenterOfMassTransform(
                btTransform(ToBt(rotation), ToBt(position + rotation * body.comOffset)));
            // Tells WriteBack to copy this pose to the transform after the step; it leaves other
            // kinematic bodies alone.
            body.moveTargetPending = true;
        } else {
            Teleport(body, position, rotation);
        }
    }
    if (body.motion == Motion::Dynamic) {
        const glm::vec3 zero(0.0f);
        // Without this test activate would wake each dynamic body at each step, and none could
        // ever come to rest.
        if (rb.pendingForce != zero || rb.pendingTorque != zero || rb.pendingImpulse != zero ||
            rb.pendingAngularImpulse != zero) {
            body.body->activate(true);
            body.body->applyCentralImpulse(ToBt(rb.pendingImpulse));
            body.body->applyTorqueImpulse(ToBt(rb.pendingAngularImpulse));
            // A force works over the length of the step, whereas the impulses above change the
            // velocity at once.
            body.body->applyCentralForce(ToBt(rb.pendingForce));
            body.body->applyTorque(ToBt(rb.pendingTorque));
        }
    }
    // Cleared for kinematic bodies too, so that forces given meanwhile do not pile up and strike
    // when the body turns dynamic.
    rb.pendingForce = rb.pendingTorque = rb.pendingImpulse = rb.pendingAngularImpulse = glm::vec3(0.0f);
    UpdateDamping(body, seconds);
    // Read after the impulses and before the solver, so that contact events report the speed of
    // the impact: a ball landing at 5 m/s gives 5 and not its speed after the bounce.
    body.preStepVelocity = ToGlm(body.body->getLinearVelocity());
}

// ---- stepping ----

void WorldImpl::Step(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        throw std::invalid_argument("PhysicsWorld::Step: " + std::to_string(seconds) +
                                    " is not a positive number of seconds");
    }
    // A nested step from a callback would overwrite the event lists and the delivered collision
    // still in use further up the stack.
    if (stepping) throw std::logic_error("PhysicsWorld::Step was called from inside a physics step");
    stepping = true;
    // Lowers the flag on each way out, exceptions included; otherwise one failed step would block
    // all later ones.
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{stepping};

    // Set before Sync, because RebuildBody computes the damping with it.
    lastStep = seconds;
    Sync();
    for (auto& b : bodies) {
        if (b->inBulletWorld) ApplyPending(*b, seconds);
    }
    // Zero sub-steps makes Bullet take exactly one step of the given length, with no time carried
    // over to the next call.
    dynamics->stepSimulation(seconds, 0, seconds);
    ++stepCount;
    // The transforms are written first, so that callbacks see the poses after the step.
    WriteBack();

    std::vector<ContactEvent>& events = stepEvents;
    // Drops the events' shared owners when the step ends, also after an exception, while the list
    // keeps its storage.
    struct Clear {
        std::vector<ContactEvent>& events;
        ~Clear() { events.clear(); }
    } clear{events};
    events.clear();
    // The exits of colliders removed since the last step go out ahead of this step's own events.
    for (auto& exit : pendingExits) events.push_back(std::move(exit));
    pendingExits.clear();
    CollectContacts(events);
    Deliver(events);
}

void WorldImpl::WriteBack() {
    for (auto& b : bodies) {
        BodyRecord& body = *b;
        if (!body.inBulletWorld) continue;
        // Done before the early exits below, so that a body which stopped moving also settles on
        // its last pose instead of being interpolated again.
        body.previousPosition = body.currentPosition;
        body.previousRotation = body.currentRotation;
        // For a kinematic body without a requested move the transform is the source, and there is
        // nothing to copy back.
        if (body.motion == Motion::Kinematic && !body.moveTargetPending) continue;
        body.moveTargetPending = false;
        const btTransform& pose = body.body->getWorldTransform();
        const glm::quat rotation = glm::normalize(ToGlm(pose.getRotation()));
        // Undoes the offset that RebuildBody and Teleport add, going from the centre of mass back
        // to the object's origin.
        const glm::vec3 position = ToGlm(pose.getOrigin()) - rotation * body.comOffset;
        // A resting body leaves its transform untouched and so causes no scene change that the
        // next Sync would have to look into.
        if (position == body.currentPosition && rotation == body.currentRotation) continue;
        Transform& transform = body.gameObject->GetTransform();
        transform.SetWorldRotation(rotation);
        transform.SetWorldPosition(position);
        // Reads the pose back instead of storing the one written: the way through the parent's
        // local space can round it, and SyncBody would take the difference for a move by code.
        body.syncedPosition = transform.WorldPosition();
        body.syncedRotation = transform.WorldRotation();
        body.currentPosition = position;
        body.currentRotation = rotation;
        // Triggers are separate Bullet objects and do not follow the body by themselves. Storing
        // the poses as well lets the next sync find nothing to do.
        for (ColliderRecord* trigger : body.triggers) {
            const Transform& t = trigger->collider->GetTransform();
            trigger->worldPosition = t.TransformPoint(trigger->collider->Center());
            trigger->worldRotation = t.WorldRotation();
            const btTransform triggerPose(ToBt(trigger->worldRotation), ToBt(trigger->worldPosition));
            trigger->object->setWorldTransform(triggerPose);
            trigger->object->setInterpolationWorldTransform(triggerPose);
            dynamics->updateSingleAabb(trigger->object.get());
        }
    }
}

void WorldImpl::CollectContacts(std::vector<ContactEvent>& events) {
    touches.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            ColliderRecord* a = Leaf(o0, pt.m_index0);
            ColliderRecord* b = Leaf(o1, pt.m_index1);
            // Points that cannot be traced to two different colliders are dropped.
            if (a == nullptr || b == nullptr || a == b) continue;
            const bool trigger = a->trigger || b->trigger;
            const bool touching = trigger ? pt.getDistance() <= 0
                                          : pt.getDistance() <= kTouchSlop || pt.getAppliedImpulse() > 0;
            if (!touching) continue;
            RawPoint point{ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5)),
                           ToGlm(pt.m_normalWorldOnB), pt.getDistance(),
                           ToGlm(pt.m_normalWorldOnB * pt.getAppliedImpulse())};
            // Bullet may name the two objects in either order. Putting the lower sequence first,
            // so that 7 and 3 become 3 and 7, makes a pair compare equal from step to step; normal
            // and impulse change sign because they are given for the first collider.
            if (a->sequence > b->sequence) {
                std::swap(a, b);
                point.normalOnA = -point.normalOnA;
                point.impulseOnA = -point.impulseOnA;
            }
            touches.push_back({a, b, trigger, point, touches.size()});
        }
    }
    // Ordered as a stable sort would, without the buffer std::stable_sort allocates.
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
        if (PairLess(x.a, x.b, x.trigger, y.a, y.b, y.trigger)) return true;
        if (PairLess(y.a, y.b, y.trigger, x.a, x.b, x.trigger)) return false;
        return x.order < y.order;
    });

    // Walk the old and the new pairs together: only in the old ones ended, only in the new ones began.
    std::vector<ContactEvent>& enters = enterEvents;
    std::vector<ContactEvent>& stays = stayEvents;
    enters.clear();
    stays.clear();
    eventPoints.clear();
    nextPairs.clear();
    size_t old = 0;
    size_t t = 0;
    // After the sort the points of a pair are adjacent, and both lists follow PairLess. With old
    // pairs 1-2 and 1-4 and new ones 1-4 and 2-3, the walk yields an exit for 1-2, a stay for 1-4
    // and an enter for 2-3.
    while (t < touches.size() || old < pairs.size()) {
        const bool haveNew = t < touches.size();
        const bool haveOld = old < pairs.size();
        const Touch* touch = haveNew ? &touches[t] : nullptr;
        const ActivePair* previous = haveOld ? &pairs[old] : nullptr;
        const bool newFirst = haveNew && (!haveOld || PairLess(touch->a, touch->b, touch->trigger,
                                                               previous->a, previous->b, previous->trigger));
        const bool oldFirst = haveOld && (!haveNew || PairLess(previous->a, previous->b, previous->trigger,
                                                               touch->a, touch->b, touch->trigger));
        if (oldFirst) {
            // The records behind an old pair still exist, as RemoveCollider takes out the pairs of
            // a collider before freeing its record.
            if (previous->announced[0] || previous->announced[1]) events.push_back(ExitOf(*previous));
            ++old;
            continue;
        }
        ContactEvent event{newFirst ? EventKind::Enter : EventKind::Stay,
                           touch->trigger,
                           {MakeSide(*touch->a), MakeSide(*touch->b)}};
        // Points of all events share one buffer, and an event keeps only its start and count.
        // Trigger events add none, so their count is 0.
        event.firstPoint = eventPoints.size();
        event.sequences = {touch->a->sequence, touch->b->sequence};
        const ColliderRecord* a = touch->a;
        const ColliderRecord* b = touch->b;
        const bool trigger = touch->trigger;
        while (t < touches.size() && touches[t].a == a && touches[t].b == b &&
               touches[t].trigger == trigger) {
            if (!trigger) eventPoints.push_back(touches[t].point);
            ++t;
        }
        event.pointCount = eventPoints.size() - event.firstPoint;
        // A new pair starts with neither side told; DeliverSide sets the marks. A lasting pair
        // carries its marks over, so the exit later reaches the right sides.
        nextPairs.push_back({touch->a, touch->b, trigger,
                             newFirst ? std::array<bool, 2>{false, false} : previous->announced});
        if (!newFirst) ++old;
        (newFirst ? enters : stays).push_back(std::move(event));
    }
    // Swapped before delivery, so that FindPair sees this step's pairs and a collider removed by a
    // callback is taken out of the current list.
    pairs.swap(nextPairs);
    // Exits are already in events, so the order of delivery is exits, enters, stays.
    for (auto& e : enters) events.push_back(std::move(e));
    for (auto& e : stays) events.push_back(std::move(e));
    enters.clear();
    stays.clear();
}

// ---- delivery ----

WorldImpl::ContactEvent WorldImpl::ExitOf(const ActivePair& pair) const {
    ContactEvent exit{EventKind::Exit, pair.trigger, {MakeSide(*pair.a), MakeSide(*pair.b)}};
    exit.sequences = {pair.a->sequence, pair.b->sequence};
    // Copied into the event because the pair is gone from the list by the time the exit is
    // delivered.
    exit.announced = pair.announced;
    return exit;
}

// Searches by the sequence numbers stored in the event, since a callback may have removed a
// collider and freed its record. The comparison has to match PairLess. Null means that the pair
// ended during delivery.
WorldImpl::ActivePair* WorldImpl::FindPair(const ContactEvent& event) {
    auto it =
        std::lower_bound(pairs.begin(), pairs.end(), event, [](const ActivePair& p, const ContactEvent& e) {
            if (p.a->sequence != e.sequences[0]) return p.a->sequence < e.sequences[0];
            if (p.b->sequence != e.sequences[1]) return p.b->sequence < e.sequences[1];
            return p.trigger < e.trigger;
        });
    if (it == pairs.end() || it->a->sequence != event.sequences[0] || it->b->sequence != event.sequences[1] ||
        it->trigger != event.trigger) {
        return nullptr;
    }
    return &*it;
}

// A collider that a callback removed and added again has a record once more but a new registration
// number, so the old event does not reach it.
bool WorldImpl::StillThere(const Side& side) {
    return side.collider->record != nullptr && side.collider->registration == side.registration &&
           !Doomed(*side.collider);
}

void WorldImpl::Deliver(std::vector<ContactEvent>& events) {
    delivering = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{delivering};
    // Callbacks that remove colliders add to pendingExits and not to this list, so it does not
    // change under the loop; those exits go out with the next step.
    for (const ContactEvent& event : events) {
        DeliverSide(event, 0);
        DeliverSide(event, 1);
    }
}

void WorldImpl::DeliverSide(const ContactEvent& event, int self) {
    const Side& me = event.sides[self];
    const Side& other = event.sides[1 - self];
    // Enter and stay need both parties present. An exit goes out even if they have left the world,
    // as the event itself keeps the components alive.
    const bool lasting = event.kind != EventKind::Exit;
    if (lasting && (!StillThere(me) || !StillThere(other))) return;
    // Only a side that heard a contact begin hears it end.
    if (!lasting && !event.announced[self]) return;
    if (event.kind == EventKind::Enter) {
        // Marked before the callbacks run, so that a collider removed inside one still owes this
        // side an exit. If the other side's callback has already removed a party, the return above
        // comes first and this side hears neither.
        if (ActivePair* pair = FindPair(event)) pair->announced[self] = true;
    }

    // Delivery never nests (a step cannot start inside one), so one collision and one component list serve
    // every callback and keep their storage from step to step.
    Collision& collision = delivered;
    collision.collider = nullptr;
    collision.rigidbody = nullptr;
    collision.gameObject = nullptr;
    collision.thisCollider = nullptr;
    collision.contacts.clear();
    collision.relativeVelocity = collision.impulse = glm::vec3(0.0f);
    if (!event.trigger) {
        collision.collider = other.collider.get();
        collision.rigidbody = other.body.get();
        collision.gameObject = &other.collider->GetGameObject();
        collision.thisCollider = me.collider.get();
        // The other's velocity as seen from this side: 3 for me and -2 for the other along x give
        // -5, and the other side receives 5.
        collision.relativeVelocity = other.velocity - me.velocity;
        // Normals and impulses are stored for side 0, so side 1 gets them reversed.
        const float sign = self == 0 ? 1.0f : -1.0f;
        for (std::size_t i = 0; i < event.pointCount; ++i) {
            const RawPoint& p = eventPoints[event.firstPoint + i];
            collision.contacts.push_back(
                {p.point, p.normalOnA * sign, p.separation, me.collider.get(), other.collider.get()});
            collision.impulse += p.impulseOnA * sign;
        }
    }

    // Callbacks go to the object that holds the collider and to the one that holds its rigidbody.
    // If that is the same object, the second entry is cleared so that its components are not
    // called twice.
    GameObject* receivers[2] = {&me.collider->GetGameObject(), me.body ? &me.body->GetGameObject() : nullptr};
    if (receivers[1] == receivers[0]) receivers[1] = nullptr;
    // The list holds its components only while they are called: afterwards they live as long as they would.
    struct Release {
        std::vector<std::shared_ptr<Component>>& list;
        ~Release() { list.clear(); }
    } release{receiving};
    for (GameObject* object : receivers) {
        if (object == nullptr) continue;
        std::vector<std::shared_ptr<Component>>& components = receiving;
        // Works on a copy, because a callback may add or remove components and so change the
        // object's own list.
        components.assign(object->Components().begin(), object->Components().end());
        for (const auto& component : components) {
            // A callback may have destroyed or removed either party meanwhile.
            if (lasting && (!StillThere(me) || !StillThere(other))) return;
            if (Doomed(*component) || !component->IsActiveAndEnabled()) continue;
            try {
                if (event.trigger) {
                    switch (event.kind) {
                        case EventKind::Enter:
                            component->OnTriggerEnter(*other.collider);
                            break;
                        case EventKind::Stay:
                            component->OnTriggerStay(*other.collider);
                            break;
                        case EventKind::Exit:
                            component->OnTriggerExit(*other.collider);
                            break;
                    }
                } else {
                    switch (event.kind) {
                        case EventKind::Enter:
                            component->OnCollisionEnter(collision);
                            break;
                        case EventKind::Stay:
                            component->OnCollisionStay(collision);
                            break;
                        case EventKind::Exit:
                            component->OnCollisionExit(collision);
                            break;
                    }
                }
            } catch (...) {
                // An exception from one component is logged and goes no further, so the remaining
                // components and events are still served.
                Log::Exception(std::current_exception());
            }
        }
    }
}

// ---- settings ----

void WorldImpl::SetGravity(const glm::vec3& value) {
    gravity = value;
    dynamics->setGravity(ToBt(value));
    // Bullet only updates awake bodies; sleeping ones would keep the old pull when they wake.
    for (auto& b : bodies) {
        if (b->rigidbody->desc.useGravity) b->body->setGravity(ToBt(value));
    }
}

namespace {
void CheckLayer(int layer, const char* what) {
    // The number is used as an index into collides and as a shift count, so it has to be checked
    // before either.
    if (layer < 0 || layer >= LayerCount) {
        throw std::out_of_range(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0-31");
    }
}
}  // namespace

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    CheckLayer(a, "Physics::IgnoreLayerCollision");
    CheckLayer(b, "Physics::IgnoreLayerCollision");
    // The table is kept symmetric: ignoring 2 and 5 clears bit 5 of entry 2 and bit 2 of entry 5.
    // For that reason comparing entry a alone at the end shows whether anything changed, and
    // repeating a setting does not make all colliders rejoin.
    const LayerMask before = collides[a];
    if (ignore) {
        collides[a] &= ~(LayerMask{1} << b);
        collides[b] &= ~(LayerMask{1} << a);
    } else {
        collides[a] |= LayerMask{1} << b;
        collides[b] |= LayerMask{1} << a;
    }
    if (collides[a] != before) filterChanged = true;
}

bool WorldImpl::GetIgnoreLayerCollision(int a, int b) const {
    CheckLayer(a, "Physics::GetIgnoreLayerCollision");
    CheckLayer(b, "Physics::GetIgnoreLayerCollision");
    return !LayerPairCollides(a, b);
}

LayerMask WorldImpl::CollisionMask(int layer) const {
    CheckLayer(layer, "PhysicsWorld::CollisionMask");
    return collides[layer];
}

// Goes through the set bits of a and stops at the first layer that collides with one in b: the
// mask 5 tests layers 0 and 2. One colliding pair among the two sets is enough.
bool WorldImpl::LayersCollide(LayerMask a, LayerMask b) const {
    for (int layer = 0; a != 0; ++layer, a >>= 1) {
        if ((a & 1u) != 0 && (collides[layer] & b) != 0) return true;
    }
    return false;
}

// ---- queries ----

bool WorldImpl::ReachFrom(const glm::vec3& origin, float& reach) const {
    if (dynamics->getNumCollisionObjects() == 0) return false;
    btVector3 lo;
    btVector3 hi;
    broadphase->getBroadphaseAabb(lo, hi);
    const glm::vec3 min = ToGlm(lo);
    const glm::vec3 max = ToGlm(hi);
    // Also false when a bound is NaN, so the query ends with no hit.
    if (!(min.x <= max.x && min.y <= max.y && min.z <= max.z)) return false;
    // Takes the farther face on each axis, which is the farthest corner of the world's bounds.
    // From the origin, with bounds of ±3, ±4 and 0, that is 5 away, and the extra 1 makes the
    // reach 6.
    const glm::vec3 far = glm::max(glm::abs(min - origin), glm::abs(max - origin));
    reach = glm::length(far) + 1.0f;
    return std::isfinite(reach);
}

bool WorldImpl::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                        float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    Sync();
    glm::vec3 unit;
    float reach = 0;
    // A zero direction or a distance that is not positive counts as no hit and does not throw.
    // Infinity is accepted as a distance, since it is cut to the reach below.
    if (!ValidDirection(direction, unit) || !(maxDistance > 0) || !ReachFrom(origin, reach)) return false;
    // An unlimited ray is cut where the world ends: Bullet's hit fractions lose precision on long rays.
    const float length = std::min(maxDistance, reach);
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                 ? queriesHitTriggers
                                 : triggers == QueryTriggerInteraction::Collide;
    RayCollector collector({mask, hitTriggers}, false);
    dynamics->rayTest(ToBt(origin), ToBt(origin + unit * length), collector);
    if (!collector.closest) return false;
    if (hit != nullptr) *hit = ToHit(*collector.closest, origin, unit, length);
    return true;
}

std::vector<RaycastHit> WorldImpl::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Sync();
    glm::vec3 unit;
    float reach = 0;
    if (!ValidDirection(direction, unit) || !(maxDistance > 0) || !ReachFrom(origin, reach)) return out;
    const float length = std::min(maxDistance, reach);
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                 ? queriesHitTriggers
                                 : triggers == QueryTriggerInteraction::Collide;
    RayCollector collector({mask, hitTriggers}, true);
    dynamics->rayTest(ToBt(origin), ToBt(origin + unit * length), collector);
    // Bullet reports hits in the order it visits objects, not by distance. Equal fractions fall
    // back to registration order, so the result is repeatable.
    std::stable_sort(collector.hits.begin(), collector.hits.end(), [](const QueryHit& a, const QueryHit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.collider->sequence < b.collider->sequence;
    });
    out.reserve(collector.hits.size());
    for (const QueryHit& h : collector.hits) out.push_back(ToHit(h, origin, unit, length));
    return out;
}

bool WorldImpl::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit* hit,
                           float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    if (!(radius > 0) || !std::isfinite(radius)) {
        throw std::invalid_argument("Physics::SphereCast: radius " + std::to_string(radius) +
                                    " is not positive");
    }
    Sync();
    glm::vec3 unit;
    float reach = 0;
    if (!ValidDirection(direction, unit) || !(maxDistance > 0) || !ReachFrom(origin, reach)) return false;
    // The length is that of the centre's path, with the radius allowed on top of a thin ray's
    // reach.
    const float length = std::min(maxDistance, reach + radius);
    const bool hitTriggers = triggers == QueryTriggerInteraction::UseGlobal
                                 ? queriesHitTriggers
                                 : triggers == QueryTriggerInteraction::Collide;
    SweepCollector collector({mask, hitTriggers});
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    dynamics->convexSweepTest(&sphere, from, to, collector);
    if (!collector.hit) return false;
    if (hit != nullptr) {
        *hit = ToHit(*collector.hit, origin, unit, length);
        // ToHit gives the centre's position at the hit; this puts the contact point on the surface
        // in its place. The distance stays how far the centre travelled.
        hit->point = collector.hit->point;
    }
    return true;
}

// ---- interpolation ----

float WorldImpl::InterpolationFactor() const {
    const Time& time = engine.GetTime();
    const double step = time.FixedDeltaTime();
    // Without a valid step there is nothing to divide by, and 1 shows the latest pose.
    if (!(step > 0)) return 1.0f;
    // The share of a step that has passed since the last one: scaled time 1.03 against fixed time
    // 1.02 with a step of 0.02 gives 0.5.
    const double f = (time.ScaledTime() - time.FixedTime()) / step;
    return static_cast<float>(std::clamp(f, 0.0, 1.0));
}

glm::vec3 WorldImpl::InterpolatedPosition(const BodyRecord& body) const {
    const Transform& transform = body.gameObject->GetTransform();
    // Moved by code since the last step: show it where it was put.
    if (!body.everBuilt || transform.WorldPosition() != body.syncedPosition) return transform.WorldPosition();
    // Drawn poses run between the last two steps, so they trail the simulation by up to one step
    // and are not guessed ahead.
    return glm::mix(body.previousPosition, body.currentPosition, InterpolationFactor());
}

glm::quat WorldImpl::InterpolatedRotation(const BodyRecord& body) const {
    const Transform& transform = body.gameObject->GetTransform();
    // Judged apart from the position: an object only turned by code shows its new rotation at once
    // while its position is still interpolated.
    if (!body.everBuilt || transform.WorldRotation() != body.syncedRotation) return transform.WorldRotation();
    return glm::slerp(body.previousRotation, body.currentRotation, InterpolationFactor());
}

glm::mat4 WorldImpl::InterpolatedLocalToWorld(const Transform& transform) const {
    const BodyRecord* body = FindBody(transform.GetGameObject());
    if (body == nullptr || !body->everBuilt) return transform.LocalToWorldMatrix();
    const Transform& bodyTransform = body->gameObject->GetTransform();
    // Interpolation covers position and rotation only; the scale is the current one.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), InterpolatedPosition(*body)) *
                     glm::mat4_cast(InterpolatedRotation(*body)) *
                     glm::scale(glm::mat4(1.0f), bodyTransform.WorldScale());
    if (&transform == &bodyTransform) return pose;
    // For an object below the body, the inverse of the body's real matrix leaves the pose relative
    // to the body, which is then put onto the interpolated one. Children thus move smoothly with
    // the body.
    return pose * bodyTransform.WorldToLocalMatrix() * transform.LocalToWorldMatrix();
}

}  // namespace engine::detail
