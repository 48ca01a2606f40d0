#pragma once
// The text face: DejaVu Sans regular and bold through stb_truetype. Measuring and layout use metrics
// only (headless); glyph bitmaps are rasterised on first use into one atlas per size bucket.
#include <array>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "detail/GlyphAtlas.h"
#include "detail/TextLayout.h"

namespace engine {

/// A regular and a bold face of one family. Main thread only.
class Font {
public:
    /// Number of size buckets, and the em size in pixels each is rasterised at.
    static constexpr int BucketCount = 12;
    static constexpr std::array<float, BucketCount> BucketSizes{12, 16, 20, 24, 32,  40,
                                                                48, 64, 80, 96, 128, 160};

    /// Loads both faces; throws std::runtime_error naming the file that is missing or not a font.
    static std::shared_ptr<Font> Load(const std::filesystem::path& regular,
                                      const std::filesystem::path& bold);
    /// DejaVu Sans and DejaVu Sans Bold, from the first of SearchFolders() that holds both. While a font
    /// it returned is alive, every call returns that same font (one copy of the faces for the whole process).
    static std::shared_ptr<Font> LoadDefault();
    /// Where LoadDefault looks, in order: the build's resource copy, then the system font folder.
    static std::vector<std::filesystem::path> SearchFolders();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Width and height in pixels that `text` takes at `sizePx`, rich-text tags not counted;
    /// `wrapWidth` > 0 wraps lines at that width. Empty text measures 0 x 0.
    glm::vec2 Measure(std::string_view text, float sizePx, bool bold = false, float wrapWidth = 0.0f) const;
    /// Glyph positions of `text` relative to its anchor.
    TextLayout Layout(std::string_view text, const TextStyle& style) const;
    /// Distance between baselines at `sizePx`.
    float LineHeight(float sizePx) const;

    /// The bucket whose bitmaps serve text of `sizePx` (the smallest at least as large, else the largest).
    static int BucketFor(float sizePx);
    /// The glyph's place in the bucket's atlas, rasterising it on first use. The reference stays
    /// valid until the next call.
    const AtlasGlyph& Glyph(int bucket, bool bold, char32_t codepoint);
    /// The bucket's atlas (empty until a glyph of that bucket was requested).
    const GlyphAtlas& Atlas(int bucket) const;

private:
    struct Face;
    struct Bucket;
    Font(std::unique_ptr<Face> regular, std::unique_ptr<Face> bold);

    std::unique_ptr<Face> regular;
    std::unique_ptr<Face> bold;
    std::array<std::unique_ptr<Bucket>, BucketCount> buckets;
};

}  // namespace engine
