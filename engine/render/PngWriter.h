#pragma once
// Screenshots as PNG files.
#include <string>

#include "detail/Image.h"

namespace engine {

/// Writes `image` to `path` as an RGBA PNG, its row 0 at the top. Returns false (and logs an error)
/// when the image is empty or the file cannot be written.
bool WritePng(const std::string& path, const Image& image);

}  // namespace engine
