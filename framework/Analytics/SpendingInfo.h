#pragma once
// What a purchase bought, for the purchase event.
#include <string>
#include <utility>

namespace corvela {

class SpendingInfo {
public:
    SpendingInfo(std::string itemType, std::string itemId)
        : itemType(std::move(itemType)), itemId(std::move(itemId)) {}
    const std::string& ItemType() const { return itemType; }
    const std::string& ItemId() const { return itemId; }

private:
    std::string itemType;
    std::string itemId;
};

}  // namespace corvela
