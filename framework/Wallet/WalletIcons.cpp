#include "framework/Wallet/WalletIcons.h"

#include <algorithm>
#include <stdexcept>

namespace corvela {

const std::string& WalletIcons::IconByType(const ICurrencyType& currency) const {
    const std::string name = currency.Name();
    auto found =
        std::find_if(icons.begin(), icons.end(), [&](const TypedIcon& entry) { return entry.type == name; });
    if (found == icons.end())
        throw std::out_of_range("WalletIcons has no icon for the currency \"" + name + "\"");
    return found->icon;
}

void from_json(const nlohmann::ordered_json& json, TypedIcon& icon) {
    icon.type = json.at("type").get<std::string>();
    icon.icon = json.at("icon").get<std::string>();
}

void from_json(const nlohmann::ordered_json& json, WalletIcons& icons) {
    icons.icons = json.value("icons", std::vector<TypedIcon>());
}

}  // namespace corvela
