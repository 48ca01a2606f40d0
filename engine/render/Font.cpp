/*
 * Lays out text from font metrics alone and, separately, rasterises glyphs into one atlas per size
 * bucket. Layout splits rich text into lines and returns positioned code points; a caller can then
 * choose a bucket with BucketFor and ask Glyph for each code point's place in that bucket's atlas.
 * Layout and Measure are const but fill the faces' metric caches, and Glyph changes the atlases,
 * all without a lock, so they belong on one thread. Only LoadDefault guards its shared state with
 * a mutex.
 */
#include "engine/render/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/render/Utf8.h"
#include "engine/render/detail/MappedFile.h"
#include "engine/render/detail/RichText.h"

namespace engine {

namespace {

constexpr int AtlasMaxHeight = 2048;
// Empty pixels kept between glyphs and along the atlas edges, so that filtered sampling just past
// a glyph's edge does not pick up its neighbour.
constexpr int Padding = 1;

}  // namespace

// One font file with its parsed header and cached metrics. `info` points into the mapped bytes, so
// the mapping must last as long as `info` is used.
struct Font::Face {
    explicit Face(const std::filesystem::path& path) : file(path) {}

    // Mapped, not read: text touches a small part of a face's tables, and only that part is resident.
    detail::MappedFile file;
    stbtt_fontinfo info{};
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;

    // Pixels per font unit, with `sizePx` as the em size: at 2048 units per em, 16 px gives 16 /
    // 2048 = 0.0078125.
    float Scale(float sizePx) const { return stbtt_ScaleForMappingEmToPixels(&info, sizePx); }

    /// Advance of `cp` in font units.
    int Advance(char32_t cp) const {
        if (cp < Cached && advances[cp] != Unknown) return advances[cp];
        int advance = 0;
        int bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
        if (cp < Cached) advances[cp] = advance;
        return advance;
    }
    /// Kerning between `a` and `b` in font units.
    int Kern(char32_t a, char32_t b) const {
        const bool cached = a < Cached && b < Cached;
        if (cached) {
            // The table has 128 x 128 = 16384 entries and is made only once a pair is looked up.
            // Row `a`, column `b`: 'A' then 'V' is at 65 * 128 + 86 = 8406.
            if (kerns.empty()) kerns.assign(std::size_t{Cached} * Cached, Unknown);
            if (const int known = kerns[a * Cached + b]; known != Unknown) return known;
        }
        const int kern = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
        if (cached) kerns[a * Cached + b] = kern;
        return kern;
    }

    // Every label's layout looks up the same few characters (each frame that measures one): the advances
    // of the ASCII characters and the kerning of their pairs are kept once looked up.
    static constexpr char32_t Cached = 128;
    // Marks an entry not looked up yet. Zero would not do, as it is a common real kerning value.
    static constexpr int Unknown = std::numeric_limits<int>::min();
    mutable std::vector<int> advances = std::vector<int>(Cached, Unknown);
    mutable std::vector<int> kerns;  // Cached × Cached, made on first use
};

// An atlas and its packing state. Glyphs go left to right on shelves: shelfX and shelfY are the
// next free corner, and shelfHeight is the tallest glyph on the current shelf, which decides where
// the next shelf starts.
struct Font::Bucket {
    GlyphAtlas atlas;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
    int shelfX = Padding;
    int shelfY = Padding;
    int shelfHeight = 0;
    bool warnedFull = false;
};

Font::Font(std::unique_ptr<Face> r, std::unique_ptr<Face> b) : regular(std::move(r)), bold(std::move(b)) {
    // Every bucket exists from the start, so Atlas can return any of them; the pixels are
    // allocated by the first Glyph call that misses the cache.
    for (auto& bucket : buckets) {
        bucket = std::make_unique<Bucket>();
    }
}

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::filesystem::path& regularPath,
                                 const std::filesystem::path& boldPath) {
    auto load = [](const std::filesystem::path& path) {
        std::unique_ptr<Face> face;
        try {
            face = std::make_unique<Face>(path);
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(std::string("Font: ") + e.what());
        }
        const std::span<const unsigned char> data = face->file.Bytes();
        // stb_truetype trusts the tables it is pointed at: refuse files too short for a header before
        // it reads one (fonts are our own packaged files, not outside input).
        const int offset = data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, data.data(), offset)) {
            throw std::runtime_error("Font: not a TrueType font: " + path.string());
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        return face;
    };
    auto r = load(regularPath);
    // Without a bold path the regular file is loaded a second time, so `bold` is never null and
    // each face owns its caches.
    auto b = boldPath.empty() ? load(regularPath) : load(boldPath);
    // The constructor is private, which rules out std::make_shared here.
    return std::shared_ptr<Font>(new Font(std::move(r), std::move(b)));
}

std::vector<std::filesystem::path> Font::SearchFolders() {
    std::vector<std::filesystem::path> folders;
#ifdef DROWSEL_BUILD_RESOURCES_DIR
    folders.emplace_back(std::filesystem::path(DROWSEL_BUILD_RESOURCES_DIR) / "Fonts");
#endif
    folders.emplace_back("/usr/share/fonts/truetype/dejavu");
    return folders;
}

std::shared_ptr<Font> Font::LoadDefault() {
    // The runner draws with the default font and each scene's event system measures with it: one copy of
    // the two faces (1.5 MB of font files) serves them all for as long as any of them holds it.
    static std::mutex mutex;
    // A weak pointer, so the font is freed with its last holder and a later call loads it again.
    // The lock covers the loading too, so two first callers cannot both load.
    static std::weak_ptr<Font> shared;
    const std::lock_guard lock(mutex);
    if (auto font = shared.lock()) {
        return font;
    }
    for (const auto& folder : SearchFolders()) {
        const auto regularPath = folder / "DejaVuSans.ttf";
        const auto boldPath = folder / "DejaVuSans-Bold.ttf";
        std::error_code ec;
        // Both files must be in the same folder, so the two weights are never mixed from different
        // places.
        if (std::filesystem::exists(regularPath, ec) && std::filesystem::exists(boldPath, ec)) {
            auto font = Load(regularPath, boldPath);
            shared = font;
            return font;
        }
    }
    std::string tried;
    for (const auto& folder : SearchFolders()) {
        tried += (tried.empty() ? "" : ", ") + folder.string();
    }
    throw std::runtime_error("Font: DejaVuSans.ttf and DejaVuSans-Bold.ttf not found in " + tried);
}

float Font::LineHeight(float sizePx) const {
    // `descent` is negative below the baseline, so subtracting it adds: 1900 - (-480) + 0 = 2380
    // units. The regular face's metrics serve bold text too, which keeps the line spacing even
    // when a line mixes both.
    return static_cast<float>(regular->ascent - regular->descent + regular->lineGap) * regular->Scale(sizePx);
}

glm::vec2 Font::Measure(std::string_view text, float sizePx, bool boldText, float wrapWidth) const {
    TextStyle style;
    style.size = sizePx;
    style.bold = boldText;
    style.wrapWidth = wrapWidth;
    return Layout(text, style).size;
}

// Works in three passes: characters are put into lines with x counted from the line's left edge,
// then the lines are measured, then alignment shifts everything relative to the anchor. Alignment
// has to come last because it needs the final widths and the number of lines.
TextLayout Font::Layout(std::string_view text, const TextStyle& style) const {
    TextLayout layout;
    const float size = std::max(style.size, 0.0f);
    layout.lineHeight = LineHeight(size);
    if (text.empty() || size <= 0.0f) {
        return layout;
    }

    struct Item {
        char32_t cp;
        bool bold;
        glm::vec4 colour;
        float x;
        float advance;
    };
    struct Line {
        std::vector<Item> items;
        bool wrapped = false;
    };
    std::vector<Line> lines(1);
    float pen = 0.0f;
    std::size_t breakAt = 0;  // first item after the line's last space; 0 when there is none
    char32_t previous = 0;
    bool previousBold = false;
    bool any = false;

    for (const StyledRun& run : ParseRichText(text, style.bold)) {
        const Face& face = run.bold ? *bold : *regular;
        const float scale = face.Scale(size);
        const glm::vec4 colour = run.colour.value_or(style.colour);
        for (char32_t cp : DecodeUtf8(run.text)) {
            any = true;
            // Dropped, so "\r\n" breaks a line once, just like "\n".
            if (cp == U'\r') {
                continue;
            }
            if (cp == U'\n') {
                lines.emplace_back();
                pen = 0.0f;
                breakAt = 0;
                previous = 0;
                continue;
            }
            if (cp == U'\t') {
                cp = U' ';
            }
            const float advance = static_cast<float>(face.Advance(cp)) * scale;
            float kern = 0.0f;
            // Kerning applies only within one face. `previous` outlives the run, so a change of
            // colour alone does not interrupt it.
            if (previous != 0 && previousBold == run.bold)
                kern = static_cast<float>(face.Kern(previous, cp)) * scale;
            Line* line = &lines.back();
            // A space never starts a new line but hangs over the edge. A line also keeps at least
            // one character, so one wider than `wrapWidth` does not leave an empty line before it.
            if (style.wrapWidth > 0.0f && cp != U' ' && !line->items.empty() &&
                pen + kern + advance > style.wrapWidth) {
                Line next;
                // With a wrap width of 50 and characters 10 wide, "ab cde" overflows at 'e':
                // breakAt is 3, "cd" moves from x 30 and 40 to 0 and 10, and the pen drops from 50
                // to 20. When no space precedes, the word is split here instead; when the space
                // was the last item, there is nothing to move.
                if (breakAt > 0 && breakAt < line->items.size()) {
                    // Move the word being written to the next line.
                    const float shift = line->items[breakAt].x;
                    next.items.assign(line->items.begin() + static_cast<std::ptrdiff_t>(breakAt),
                                      line->items.end());
                    line->items.resize(breakAt);
                    for (auto& item : next.items) {
                        item.x -= shift;
                    }
                    pen -= shift;
                } else {
                    pen = 0.0f;
                    // The character now starts a line, so kerning against the end of the line
                    // before no longer applies. In the other branch its neighbour moved along and
                    // the kerning stays.
                    kern = 0.0f;
                }
                line->wrapped = true;
                lines.push_back(std::move(next));
                // push_back may reallocate `lines`, so the old pointer must not be used after it.
                line = &lines.back();
                breakAt = 0;
            }
            line->items.push_back({cp, run.bold, colour, pen + kern, advance});
            pen += kern + advance;
            if (cp == U' ') {
                breakAt = line->items.size();
            }
            previous = cp;
            previousBold = run.bold;
        }
    }
    if (!any) {
        return layout;
    }

    for (const Line& line : lines) {
        float width = 0.0f;
        for (const Item& item : line.items) {
            // Leaves spaces hanging at a wrapped end out of the width, so they do not shift
            // centred or right-aligned lines. Spaces between words need no counting, as the glyphs
            // after them reach further. Lines ended by "\n" or by the text keep their trailing
            // spaces.
            if (line.wrapped && item.cp == U' ') {
                continue;
            }
            width = std::max(width, item.x + item.advance);
        }
        layout.lineWidths.push_back(width);
        layout.size.x = std::max(layout.size.x, width);
    }
    layout.size.y = layout.lineHeight * static_cast<float>(lines.size());

    const float ascent = static_cast<float>(regular->ascent) * regular->Scale(size);
    float top = 0.0f;
    // The anchor is y = 0 with y growing downwards. Two lines of height 20 and ascent 15, set to
    // Middle, give top = -20 and baselines at -5 and 15.
    if (style.vAlign == TextVAlign::Middle) {
        top = -layout.size.y * 0.5f;
    }
    if (style.vAlign == TextVAlign::Bottom) {
        top = -layout.size.y;
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const float width = layout.lineWidths[l];
        float left = 0.0f;
        if (style.align == TextAlign::Center) {
            left = -width * 0.5f;
        }
        if (style.align == TextAlign::Right) {
            left = -width;
        }
        const float baseline = top + ascent + layout.lineHeight * static_cast<float>(l);
        for (const Item& item : lines[l].items) {
            // A space has done its work by advancing the pen and needs no glyph.
            if (item.cp == U' ') {
                continue;
            }
            layout.glyphs.push_back({item.cp, item.bold, item.colour, {left + item.x, baseline}});
        }
    }
    return layout;
}

int Font::BucketFor(float sizePx) {
    // Relies on BucketSizes being ascending: 18 px takes the 20 px bucket, so its bitmaps are
    // scaled down, while 200 px falls through to the 160 px one and is enlarged.
    for (int i = 0; i < BucketCount; ++i) {
        if (BucketSizes[static_cast<std::size_t>(i)] >= sizePx) {
            return i;
        }
    }
    return BucketCount - 1;
}

const GlyphAtlas& Font::Atlas(int bucket) const {
    return buckets[static_cast<std::size_t>(std::clamp(bucket, 0, BucketCount - 1))]->atlas;
}

const AtlasGlyph& Font::Glyph(int bucketIndex, bool boldFace, char32_t codepoint) {
    bucketIndex = std::clamp(bucketIndex, 0, BucketCount - 1);
    Bucket& bucket = *buckets[static_cast<std::size_t>(bucketIndex)];
    // Bit 32 holds the face and the low 32 bits the code point, so bold 'A' is 0x100000041 and
    // never meets regular 'A' at 0x41.
    const std::uint64_t key = (static_cast<std::uint64_t>(boldFace) << 32) | codepoint;
    if (auto it = bucket.glyphs.find(key); it != bucket.glyphs.end()) {
        return it->second;
    }

    GlyphAtlas& atlas = bucket.atlas;
    const float bucketSize = BucketSizes[static_cast<std::size_t>(bucketIndex)];
    if (atlas.width == 0) {
        atlas.width = bucketSize <= 32.0f ? 512 : 1024;
        atlas.height = 64;
        atlas.pixels.assign(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height),
                            0);
        ++atlas.version;
    }
    const Face& face = boldFace ? *bold : *regular;
    const float scale = face.Scale(bucketSize);
    const int glyphIndex = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, glyphIndex, scale, scale, &x0, &y0, &x1, &y1);
    AtlasGlyph glyph;
    glyph.width = x1 - x0;
    glyph.height = y1 - y0;
    // Offset from the pen position on the baseline to the bitmap's top left corner; y grows
    // downwards, so it is negative for a glyph that rises above the baseline.
    glyph.offsetX = static_cast<float>(x0);
    glyph.offsetY = static_cast<float>(y0);
    glyph.present = true;
    // A space has an empty box, and a glyph wider than the atlas cannot be placed. Both are
    // remembered with zero size, so later calls return early, and the atlas stays as it was.
    if (glyph.width <= 0 || glyph.height <= 0 || glyph.width + 2 * Padding > atlas.width) {
        glyph.width = glyph.height = 0;
        return bucket.glyphs.emplace(key, glyph).first->second;
    }
    // Starts a new shelf when the right edge would be passed: in a 512 px atlas, a glyph 20 wide
    // at shelfX 492 needs 492 + 20 + 1 = 513.
    if (bucket.shelfX + glyph.width + Padding > atlas.width) {
        bucket.shelfY += bucket.shelfHeight + Padding;
        bucket.shelfX = Padding;
        bucket.shelfHeight = 0;
    }
    // Only the height grows, doubling from 64 up to 2048. The width sets the row stride, so
    // keeping it leaves the existing pixels and the places already handed out valid.
    while (bucket.shelfY + glyph.height + Padding > atlas.height && atlas.height < AtlasMaxHeight) {
        atlas.height *= 2;
        atlas.pixels.resize(static_cast<std::size_t>(atlas.width) * static_cast<std::size_t>(atlas.height),
                            0);
    }
    if (bucket.shelfY + glyph.height + Padding > atlas.height) {
        // The flag limits the log to one warning per bucket. It does not stop later attempts, as a
        // shorter glyph may still fit on the current shelf.
        if (!bucket.warnedFull) {
            bucket.warnedFull = true;
            Log::WarningF(
                "<color=yellow>Font: glyph atlas for {} px is full; further glyphs are not drawn</color>",
                bucketSize);
        }
        // The failure is cached as well, so this glyph is not tried again.
        glyph.present = false;
        return bucket.glyphs.emplace(key, glyph).first->second;
    }
    glyph.x = bucket.shelfX;
    glyph.y = bucket.shelfY;
    // The atlas width is passed as the stride, so stb writes each row of the glyph straight into
    // its own atlas row. At x = 1, y = 1 and width 512 the first pixel is at index 513.
    stbtt_MakeGlyphBitmap(
        &face.info,
        &atlas.pixels[static_cast<std::size_t>(glyph.y) * static_cast<std::size_t>(atlas.width) +
                      static_cast<std::size_t>(glyph.x)],
        glyph.width, glyph.height, atlas.width, scale, scale, glyphIndex);
    bucket.shelfX += glyph.width + Padding;
    bucket.shelfHeight = std::max(bucket.shelfHeight, glyph.height);
    // The version goes up after each change of the pixels, so a caller holding a copy can compare
    // versions to see that it is out of date.
    ++atlas.version;
    return bucket.glyphs.emplace(key, glyph).first->second;
}

}  // namespace engine
