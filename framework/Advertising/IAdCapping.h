#pragma once
// The time-capping rule of interstitials.
#include <string>

namespace corvela {

class IAdCapping {
public:
    virtual ~IAdCapping() = default;
    /// True while too little time has passed since an earlier advertisement for `placement` to be shown now.
    virtual bool IsCapped(const std::string& placement) const = 0;
};

}  // namespace corvela
