#pragma once
// Internal: the enabled particle components of one ParticleService, in the order they were enabled.
// Shared with the components through a weak_ptr so that either side may go first.
#include <algorithm>
#include <vector>

namespace engine {
class ParticleSystemComponent;
}

namespace engine::detail {

struct ParticleRegistry {
    std::vector<ParticleSystemComponent*> components;

    void Add(ParticleSystemComponent* c) {
        if (std::find(components.begin(), components.end(), c) == components.end()) components.push_back(c);
    }
    // Order is kept: simulation and collection order must not depend on which effect ended first.
    void Remove(ParticleSystemComponent* c) { std::erase(components, c); }
};

}  // namespace engine::detail
