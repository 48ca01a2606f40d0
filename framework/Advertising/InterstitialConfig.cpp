/*
 * Maps the "interstitial" config entry onto General, through a descriptor table built on the first
 * call and shared by all instances.
 */
#include "framework/Advertising/InterstitialConfig.h"

#include "framework/Configs/ConfigClassBuilder.h"

namespace corvela {

const ConfigClassDescriptor& InterstitialConfig::ConfigDescriptor() const {
    static const auto table = ConfigClassBuilder<InterstitialConfig>()
                                  .Json("General", &InterstitialConfig::General, {.Key = "interstitial"})
                                  .Build();
    return table;
}

}  // namespace corvela
