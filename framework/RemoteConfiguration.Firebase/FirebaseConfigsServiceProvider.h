#pragma once
// The main config provider: Firebase Remote Config.
#include "framework/Configs/IConfigServiceProvider.h"

namespace corvela {

/// "Firebase Remote Configs", priority 10; makes `FirebaseRemoteConfigWrapper`s over the service's default
/// instance.
class FirebaseConfigsServiceProvider final : public IConfigServiceProvider {
public:
    std::string Name() const override { return "Firebase Remote Configs"; }
    int Priority() const override { return 10; }
    std::shared_ptr<IConfigServiceWrapper> CreateWrapper() override;
};

}  // namespace corvela
