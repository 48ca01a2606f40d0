#pragma once
// The wallet's config object.
#include "detail/WalletDefaults.h"
#include "framework/Configs/AutoConfigurable.h"

namespace corvela {

/// Filled from "wallet_defaults".
class WalletConfig final : public AutoConfigurable {
public:
    WalletDefaults Defaults;

    const ConfigClassDescriptor& ConfigDescriptor() const override;
};

}  // namespace corvela
