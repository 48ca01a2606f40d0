#pragma once
// The running app version and whether this run is the first one after an update.
#include <string_view>

#include "detail/AppVersion.h"

namespace corvela {

/// Version facts used by the version rules of the config cache.
class IVersionProvider {
public:
    virtual ~IVersionProvider() = default;
    /// The running application's version.
    virtual AppVersion CurrentVersion() const = 0;
    /// True for the whole first run after an update (or the very first run).
    virtual bool IsNewVersion() const = 0;
    /// Parses "major.minor.build"; missing or unparsable parts count as 0.
    virtual AppVersion ParseVersionString(std::string_view text) const = 0;
};

}  // namespace corvela
