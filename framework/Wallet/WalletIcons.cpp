/*
 * Finds a currency's picture by comparing names against a list filled from content.
 */
#include "framework/Wallet/WalletIcons.h"

#include <algorithm>
#include <stdexcept>

#include "engine/resources/ContentReader.h"

namespace corvela {

const std::string& WalletIcons::IconByType(const ICurrencyType& currency) const {
    const std::string name = currency.Name();
    auto found =
        std::find_if(icons.begin(), icons.end(), [&](const TypedIcon& entry) { return entry.type == name; });
    // An empty list ends here too, so a lookup before the icons are read throws.
    if (found == icons.end())
        throw std::out_of_range("WalletIcons has no icon for the currency \"" + name + "\"");
    // Refers into `icons`: changing that vector or destroying this object can leave it dangling.
    return found->icon;
}

void ReadContent(engine::ContentObject& content, TypedIcon& icon) {
    content.Required("type", icon.type).Required("icon", icon.icon);
}

void ReadContent(engine::ContentObject& content, WalletIcons& icons) {
    content.Field("icons", icons.icons);
}

}  // namespace corvela
