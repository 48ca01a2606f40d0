#pragma once
// The value wrapper of the remote config service.
#include <functional>
#include <string>

#include "detail/IConfigValueWrapper.h"

namespace corvela {

/// A value text set at construction; only the wrapper itself could change it later.
class ConfigValueWrapper final : public IConfigValueWrapper {
public:
    explicit ConfigValueWrapper(std::string value) { SetStringValue(std::move(value)); }
    /// `preprocess(raw)` is computed once, here, and kept.
    ConfigValueWrapper(const std::string& raw,
                       const std::function<std::string(const std::string&)>& preprocess) {
        SetStringValue(preprocess(raw));
    }

    const std::string& StringValue() const override { return value; }

private:
    void SetStringValue(std::string text) { value = std::move(text); }

    std::string value;
};

}  // namespace corvela
