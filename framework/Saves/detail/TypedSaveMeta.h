#pragma once
// The typed form of a save meta: subclasses compare with metas of their own type only.
#include <optional>

#include "SaveMeta.h"

namespace corvela {

/// Base for a concrete meta T (derive as `class CloudMeta : public TypedSaveMeta<CloudMeta>`); another meta
/// type or none answers false / no result.
template <class T>
class TypedSaveMeta : public SaveMeta {
public:
    bool IsEqualTo(const SaveMeta* other) const final {
        const auto* typed = dynamic_cast<const T*>(other);
        return typed != nullptr && IsEqualTo(*typed);
    }

    std::optional<CompareResult> CompareTo(const SaveMeta* other) const final {
        const auto* typed = dynamic_cast<const T*>(other);
        if (typed == nullptr) return std::nullopt;
        return CompareTo(*typed);
    }

protected:
    /// True when both describe the same save.
    virtual bool IsEqualTo(const T& other) const = 0;
    /// Which is better; BestOne must be this or &other.
    virtual CompareResult CompareTo(const T& other) const = 0;
};

}  // namespace corvela
