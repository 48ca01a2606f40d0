#pragma once
// The error raised for missing or bad content: it names the resource (file) and, for content errors,
// the JSON pointer of the offending value ("/children/0/components/1/speed").
#include <stdexcept>
#include <string>

namespace engine {

/// A resource that is missing or whose content is wrong.
class ResourceError : public std::runtime_error {
public:
    /// `source`: the resource path or file; `jsonPath`: a JSON pointer, empty for whole-file errors.
    ResourceError(std::string source, std::string jsonPath, std::string message);

    const std::string& Source() const { return source; }
    const std::string& JsonPath() const { return jsonPath; }
    /// The description without source and path.
    const std::string& Message() const { return message; }

private:
    std::string source;
    std::string jsonPath;
    std::string message;
};

}  // namespace engine
