#pragma once
// The value wrapper of the packaged backup configs.
#include <functional>
#include <string>

#include "IConfigValueWrapper.h"

namespace corvela {

/// A value text that never changes after construction.
class SimpleValueWrapper final : public IConfigValueWrapper {
public:
    explicit SimpleValueWrapper(std::string value) : value(std::move(value)) {}
    /// `preprocess(raw)` is computed once, here, and kept.
    SimpleValueWrapper(const std::string& raw,
                       const std::function<std::string(const std::string&)>& preprocess)
        : value(preprocess(raw)) {}

    const std::string& StringValue() const override { return value; }

private:
    const std::string value;
};

}  // namespace corvela
