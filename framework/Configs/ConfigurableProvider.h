#pragma once
// Keeps the config objects to fill in the order they were added.
#include "detail/IConfigurableProvider.h"

namespace corvela {

/// An ordered list of config objects, at most one per runtime class. Main thread.
class ConfigurableProvider final : public IConfigurableProvider {
public:
    std::vector<std::shared_ptr<AutoConfigurable>> Configurables() const override { return configurables; }
    bool AddObjectToConfigure(std::shared_ptr<AutoConfigurable> obj) override;

private:
    std::vector<std::shared_ptr<AutoConfigurable>> configurables;
};

}  // namespace corvela
