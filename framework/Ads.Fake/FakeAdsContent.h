#pragma once
// Makes the fake ads' components known to content files and to component injection.
#include "engine/resources/ComponentRegistry.h"

namespace corvela {

/// Registers FakeAdWindow ("placement", "enableWhenRewarded") and FakeBannerPanel ("dotsPerInch").
void RegisterFakeAdsContent(engine::ComponentRegistry& registry);

}  // namespace corvela
