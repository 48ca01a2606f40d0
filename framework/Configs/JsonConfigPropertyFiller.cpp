/*
 * Builds a deferred parse step that holds `property` by reference, so that property must outlive
 * the returned operation.
 */
#include "framework/Configs/detail/JsonConfigPropertyFiller.h"

namespace corvela {

ConfigPropertyFiller::ParseOperation JsonConfigPropertyFiller::ChooseParse(
    const ConfigPropertyInfo& property) const {
    return [&property, parser = Parser()](AutoConfigurable& obj, std::string_view text) {
        property.ParseAndAssign(obj, *parser, text);
    };
}

}  // namespace corvela
