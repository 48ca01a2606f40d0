#pragma once
// The Facebook user id of the current access token, once the SDK knows it.
#include <string>

namespace corvela {

struct FacebookIdReceived {
    std::string userId;
};

}  // namespace corvela
