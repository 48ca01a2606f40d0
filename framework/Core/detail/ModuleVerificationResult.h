#pragma once
// The outcome of one module self-check: verified, or the list of what is wrong.
#include <optional>
#include <string>
#include <vector>

namespace corvela {

class ModuleVerificationResult {
public:
    static ModuleVerificationResult NoErrors() { return ModuleVerificationResult(true, std::nullopt); }
    static ModuleVerificationResult HasErrors(std::vector<std::string> errors) {
        return ModuleVerificationResult(false, std::move(errors));
    }
    static ModuleVerificationResult HasError(std::string error) {
        return ModuleVerificationResult(false, std::vector<std::string>{std::move(error)});
    }

    bool Verified() const { return verified; }
    /// The error texts; absent when verified.
    const std::optional<std::vector<std::string>>& Errors() const { return errors; }

private:
    ModuleVerificationResult(bool verified, std::optional<std::vector<std::string>> errors)
        : verified(verified), errors(std::move(errors)) {}
    bool verified;
    std::optional<std::vector<std::string>> errors;
};

}  // namespace corvela
