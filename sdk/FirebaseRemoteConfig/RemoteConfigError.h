#pragma once
// The remote-config service's own error type, which carries an integer error code.
#include <stdexcept>
#include <string>

namespace sdk::firebase {

/// Error codes of `RemoteConfigError`.
enum class RemoteConfigErrorCode : int {
    /// No default instance has been configured.
    NotInitialized = 1,
    /// The endpoint is not an http(s) URL.
    InvalidEndpoint = 2,
    /// The server could not be reached, or the connection failed or timed out.
    Network = 3,
    /// The server answered with a status other than 200.
    ServerError = 4,
    /// The answer was not a JSON object.
    InvalidResponse = 5,
    /// No endpoint is configured: there is nothing to fetch from.
    NoEndpoint = 6,
};

/// A failed remote-config call.
class RemoteConfigError : public std::runtime_error {
public:
    RemoteConfigError(RemoteConfigErrorCode code, const std::string& message)
        : std::runtime_error(message), code(code) {}

    /// The error code as an integer (a `RemoteConfigErrorCode` value).
    int ErrorCode() const { return static_cast<int>(code); }
    RemoteConfigErrorCode Code() const { return code; }

private:
    RemoteConfigErrorCode code;
};

}  // namespace sdk::firebase
