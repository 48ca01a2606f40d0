// The one translation unit that compiles the stb libraries the renderer uses. stb_truetype is built with
// the real rectangle packer (not its built-in fallback) because Debian's Dear ImGui, which the debug panel
// links, was built against these system headers and calls the same stbtt/stbrp functions.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
