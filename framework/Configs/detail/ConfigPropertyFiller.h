#pragma once
// Fills one config property of an object through the backed-up applier.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/Configs/AutoConfigurable.h"
#include "framework/Configs/BackedUpConfigApplier.h"
#include "framework/Configs/ConfigPropertyInfo.h"

namespace corvela {

class IConfigParser;

/// The abstract filler of one property: a type check and the parse operation for the property's type.
class ConfigPropertyFiller {
public:
    ConfigPropertyFiller(std::shared_ptr<const IConfigParser> parser,
                         std::shared_ptr<BackedUpConfigApplier> configApplier);
    virtual ~ConfigPropertyFiller() = default;

    /// Fills `property` of `obj` from the config `key`. On failure throws `ConfigFillError` ("No such key in
    /// ConfigFetcher: ..." for a missing key, "Failed to fill property with key ..." otherwise) with the
    /// cause nested; the property then keeps its previous value, or the last source's value when only the
    /// check refused it.
    /// `check` runs on `obj` after each assignment and throws when the value cannot be used.
    using Check = std::function<void(const AutoConfigurable&)>;

    void Fill(AutoConfigurable& obj, const ConfigPropertyInfo& property, const std::string& key,
              bool isMultiConfig, const Check& check = {});

    const std::shared_ptr<const IConfigParser>& Parser() const { return parser; }
    const std::shared_ptr<BackedUpConfigApplier>& ConfigApplier() const { return configApplier; }

protected:
    /// Parses a value text into the property of the given object.
    using ParseOperation = std::function<void(AutoConfigurable&, std::string_view)>;

    /// Throws when this filler cannot fill a property of that type.
    virtual void CheckType(const ConfigPropertyInfo& property) const = 0;
    /// The parse operation for the property's type.
    virtual ParseOperation ChooseParse(const ConfigPropertyInfo& property) const = 0;

private:
    std::shared_ptr<const IConfigParser> parser;
    std::shared_ptr<BackedUpConfigApplier> configApplier;
};

}  // namespace corvela
