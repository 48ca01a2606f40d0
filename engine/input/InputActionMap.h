#pragma once
// A named group of actions enabled and disabled together. Maps are created by their InputActionAsset.
// Enabled maps receive the input system's events in the order they were enabled. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Subscription.h"
#include "engine/input/InputAction.h"

namespace engine {

class InputActionAsset;

/// One action map of an asset.
class InputActionMap {
public:
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;
    ~InputActionMap();

    /// The map's name, unique (without regard to case) in its asset.
    const std::string& Name() const { return name; }
    /// The actions in their described order (the order callbacks of one event follow).
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions; }
    /// The action named `name` (any case), or nullptr.
    InputAction* FindAction(std::string_view name) const;
    /// The asset the map belongs to.
    InputActionAsset& Asset() const { return *asset; }

    /// Starts receiving events; already enabled does nothing. Throws std::logic_error when the input system
    /// the asset was made for no longer exists.
    void Enable();
    /// Cancels every action in progress (their Canceled callbacks run) and stops receiving events.
    void Disable();
    /// True between Enable and Disable.
    bool IsEnabled() const { return enabled; }

private:
    friend class InputActionAsset;
    friend class InputAction;
    friend class InputSystem;

    InputActionMap(InputActionAsset& asset, const InputActionMapDesc& desc);
    void Process(const detail::ControlChange& change, double time);
    void Tick(double now);
    /// The latest update count of the input system (-1 when it is gone).
    std::int64_t UpdateCount() const;
    /// Silently forgets the registration (asset destruction).
    void Detach();

    InputActionAsset* asset;
    std::string name;
    std::vector<std::unique_ptr<InputAction>> actions;
    bool enabled = false;
    Subscription registration;
};

}  // namespace engine
