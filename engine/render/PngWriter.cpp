/*
 * Checks that an image's pixel buffer fits its dimensions, then has stb_image_write encode it,
 * turning either failure into a log line and false.
 */
#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

#include "engine/base/Log.h"

namespace engine {

bool WritePng(const std::string& path, const Image& image) {
    // The encoder gets a bare pointer and no length, so the buffer must match exactly: 2x2 pixels
    // need 16 bytes.
    const std::size_t expected =
        image.Empty() ? 0
                      : static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.Empty() || image.pixels.size() != expected) {
        Log::ErrorF("<color=red>Screenshot: no picture to write to {} ({}x{}, {} bytes)</color>", path,
                    image.width, image.height, image.pixels.size());
        return false;
    }
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) ==
        0) {
        Log::ErrorF("<color=red>Screenshot: cannot write {}</color>", path);
        return false;
    }
    return true;
}

}  // namespace engine
