#pragma once
// A comparable description of a save (for instance the progress a cloud slot reports) that the conflict
// solver uses to choose between two candidates. No save of this program carries one.
#include <optional>

namespace corvela {

class SaveMeta;

/// The outcome of comparing two metas: equal, or which one is better.
struct CompareResult {
    /// True when neither is better.
    bool AreEqual = false;
    /// The better of the two compared metas (one of them, not owned), or nullptr when they are equal.
    const SaveMeta* BestOne = nullptr;
};

/// Abstract comparable save description; kept with a model, never written to the document.
class SaveMeta {
public:
    virtual ~SaveMeta() = default;
    /// True when `other` describes the same save; false for nullptr or a meta of another type.
    virtual bool IsEqualTo(const SaveMeta* other) const = 0;
    /// Which of the two is better; no result when `other` is nullptr or cannot be compared.
    virtual std::optional<CompareResult> CompareTo(const SaveMeta* other) const = 0;
};

}  // namespace corvela
