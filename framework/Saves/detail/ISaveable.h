#pragma once
// A service whose state is saved: ISaveable<> is what the save system drives for every such service,
// ISaveable<T> adds the mapping to and from the service's one component type T.
#include <chrono>
#include <memory>
#include <type_traits>

#include "ISaveComponent.h"

namespace corvela {

template <class T = void>
class ISaveable;

/// A saving service as the save system sees it, whatever its component type. Main thread.
template <>
class ISaveable<void> {
public:
    virtual ~ISaveable() = default;
    /// Puts the service into its first-run state (no save, or no component of its type in the save).
    virtual void PrepareInitial() = 0;
    /// Called after every saveable is loaded, with the time passed since the loaded save was made.
    virtual void OnPostLoad(std::chrono::system_clock::duration timeSinceSave,
                            std::chrono::system_clock::time_point utcNow) = 0;
};

/// A saving service whose state is the component T.
template <class T>
class ISaveable : public ISaveable<> {
    static_assert(std::is_base_of_v<ISaveComponent, T>,
                  "a saveable's component type must be an ISaveComponent");

public:
    /// The service's state as a new component; nullptr is a failure the save system reports.
    virtual std::shared_ptr<T> Serialize() const = 0;
    /// Takes the state from `save`, made at `lastSaveTime` (UTC).
    virtual void Deserialize(const T& save, std::chrono::system_clock::time_point lastSaveTime) = 0;
};

}  // namespace corvela
