#pragma once
// A small builder of event parameters: Parameters::Value().Add("level", 3).Add("result", "win").
#include <string>

#include "framework/Analytics/AnalyticsParameters.h"

namespace game {

class Parameters {
public:
    /// A new, empty builder.
    static Parameters Value() { return Parameters(); }

    /// Sets `key` to `value`, replacing an earlier value of that name in its place; returns the builder.
    Parameters& Add(const std::string& key, corvela::AnalyticsValue value);
    Parameters& Add(const std::string& key, const char* value) { return Add(key, std::string(value)); }

    const corvela::AnalyticsParameters& Dictionary() const& { return entries; }
    corvela::AnalyticsParameters Dictionary() && { return std::move(entries); }

private:
    corvela::AnalyticsParameters entries;
};

}  // namespace game
