#pragma once
// One upgrade step of save documents, applied before a document is read into a model.
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace corvela {

/// Base of an upgrade step from some versions to GoalVersion(). Steps run on the main thread at start-up.
class IncrementalSaveConverter {
public:
    virtual ~IncrementalSaveConverter() = default;

    /// The version a converted document has afterwards.
    virtual std::int32_t GoalVersion() const = 0;
    /// True when documents of `version` are converted by this step.
    virtual bool CanConvertFromVersion(std::int32_t version) const = 0;

    /// True when `tree` has a "header" whose "serializationVersion" this step converts from. A header without
    /// a version does not apply; a header that is not an object or a version that is not an integer (or
    /// integer text) throws.
    bool CanConvert(const nlohmann::ordered_json& tree) const;
    /// Writes GoalVersion() as decimal text into the header's "serializationVersion", then ConvertInternal.
    void Convert(nlohmann::ordered_json& tree) const;

    /// The "serializationVersion" of the document's header; none without a header or version. Throws as
    /// CanConvert does.
    static std::optional<std::int32_t> HeaderVersion(const nlohmann::ordered_json& tree);

protected:
    /// The step's own rewrite of the document, in place.
    virtual void ConvertInternal(nlohmann::ordered_json& tree) const = 0;
};

}  // namespace corvela
