/*
 * Numbers objects from one process-wide atomic counter starting at 1 and hands destruction
 * requests to detail::Lifecycle, either queued or immediate; the pointer overload of Destroy
 * filters out null first.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/detail/Lifecycle.h"

namespace engine {

namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId(nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() = default;

void Object::Destroy(Object& object) {
    detail::Lifecycle::RequestDestroy(object);
}

void Object::Destroy(Object* object) {
    if (object != nullptr) detail::Lifecycle::RequestDestroy(*object);
}

void Object::DestroyImmediate(Object& object) {
    detail::Lifecycle::DestroyNow(object);
}

}  // namespace engine
