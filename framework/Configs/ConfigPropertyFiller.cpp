/*
 * Fills one property of one config object: it picks a parse operation for the property, then lets
 * the applier supply the text for the key and run the parse and the optional check on it.
 */
#include "framework/Configs/detail/ConfigPropertyFiller.h"

#include <exception>

#include "framework/Configs/detail/ConfigFillError.h"
#include "framework/Configs/detail/ConfigKeyNotFoundError.h"

namespace corvela {

ConfigPropertyFiller::ConfigPropertyFiller(std::shared_ptr<const IConfigParser> parser,
                                           std::shared_ptr<BackedUpConfigApplier> configApplier)
    : parser(std::move(parser)), configApplier(std::move(configApplier)) {}

void ConfigPropertyFiller::Fill(AutoConfigurable& obj, const ConfigPropertyInfo& property,
                                const std::string& key, bool isMultiConfig, const Check& check) {
    // Both calls stand outside the try, so an error from them reaches the caller as thrown, not
    // wrapped in ConfigFillError.
    CheckType(property);
    const ParseOperation parse = ChooseParse(property);
    try {
        configApplier->ApplyConfigOf(
            key,
            [&](std::string_view text) {
                parse(obj, text);
                // The check examines the object itself, so it has to follow the parse that assigns
                // the value.
                if (check) check(obj);
            },
            isMultiConfig);
    } catch (const ConfigKeyNotFoundError&) {
        // Nesting keeps the original error reachable beneath the message that names the key.
        std::throw_with_nested(
            ConfigFillError("No such key in ConfigFetcher: " + key + ". The property will be unassigned."));
    } catch (...) {
        std::throw_with_nested(ConfigFillError("Failed to fill property with key \"" + key +
                                               "\". The property will be unassigned."));
    }
}

}  // namespace corvela
