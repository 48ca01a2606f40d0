#pragma once
// Which of the two config fetchers a service asks for.
#include <string_view>

namespace corvela {

/// The remote fetcher (main provider) and the local fetcher (packaged backups).
enum class FetcherOrigin : int {
    Remote = 0,
    Local = 1,
};

/// The container identifier the fetcher of `origin` is bound under.
constexpr std::string_view FetcherId(FetcherOrigin origin) {
    return origin == FetcherOrigin::Remote ? "FetcherOrigin.Remote" : "FetcherOrigin.Local";
}

}  // namespace corvela
