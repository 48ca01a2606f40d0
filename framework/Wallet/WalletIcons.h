#pragma once
// The currencies' icons, an icon set of the registry ("Ui/Icons/WalletIcons").
#include <string>
#include <vector>

#include "engine/resources/ContentFwd.h"

#include "framework/Currencies/ICurrencyType.h"

namespace corvela {

/// One currency's icon.
struct TypedIcon {
    /// The currency's name.
    std::string type;
    /// Name of the picture.
    std::string icon;
};

/// Settings asset {"icons": [{"type": currency name, "icon": picture name}, ...]}.
struct WalletIcons {
    std::vector<TypedIcon> icons;

    /// The icon of the first entry for `currency`'s name; throws std::out_of_range when there is none.
    const std::string& IconByType(const ICurrencyType& currency) const;
};

/// Reads {"type", "icon"}, both required.
void ReadContent(engine::ContentObject& content, TypedIcon& icon);
void ReadContent(engine::ContentObject& content, WalletIcons& icons);

}  // namespace corvela
