#pragma once
// A handle that looks its target up in the container on first use. Apart from Container.h so that a class
// holding one names only this small header; the container fills the handle in when it injects the member.
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/TypeName.h"
#include "engine/di/Fwd.h"

namespace engine::di {

namespace detail {
/// Throws the container's ResolutionException for a handle used before the container filled it in.
[[noreturn]] void ThrowUnboundLazy(std::string_view typeName);
}  // namespace detail

/// A handle that looks its target up on first use; copyable; must not outlive its container.
template <class T>
class Lazy {
public:
    using Resolver = std::shared_ptr<T> (*)(Container&, std::string_view id);

    Lazy() = default;
    Lazy(Container* container, std::string_view id, Resolver resolve)
        : container(container), id(id), resolve(resolve) {}
    /// The target, resolved on the first call and kept afterwards. Throws ResolutionException.
    std::shared_ptr<T> Get() const {
        if (!cached) {
            if (!container) detail::ThrowUnboundLazy(TypeName<T>());
            cached = resolve(*container, id);
        }
        return cached;
    }
    T* operator->() const { return Get().get(); }
    T& operator*() const { return *Get(); }
    bool IsBound() const { return container != nullptr; }

private:
    Container* container = nullptr;
    std::string id;
    Resolver resolve = nullptr;
    mutable std::shared_ptr<T> cached;
};

}  // namespace engine::di
