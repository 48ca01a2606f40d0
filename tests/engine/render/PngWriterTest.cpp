/*
 * Writes small images to a temporary folder and decodes them again with stb_image, so the check
 * does not rely on the writer's own idea of the format. The second test covers input that must be
 * refused, with a false result and a logged error.
 */
#include "engine/render/PngWriter.h"

#include <gtest/gtest.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "tests/support/TestSupport.h"

namespace {

TEST(PngWriter, WritesRowZeroAtTheTop) {
    testing_support::TempDir dir;
    engine::Image image;
    image.width = 3;
    image.height = 2;
    // Six pixels of four bytes make 24. Alpha 128 and 0 in the second row show that colours are
    // stored as given, not multiplied by alpha or dropped where transparent.
    image.pixels = {255, 0, 0, 255, 0,  255, 0,  255, 0,   0,   255, 255,  // top row: red, green, blue
                    9,   9, 9, 255, 80, 80,  80, 128, 250, 250, 250, 0};
    const std::string path = dir / "shot.png";
    ASSERT_TRUE(engine::WritePng(path, image));
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(std::vector<unsigned char>(data, data + 24), image.pixels);
    stbi_image_free(data);
}

TEST(PngWriter, RefusesEmptyImagesAndUnwritablePaths) {
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    EXPECT_FALSE(engine::WritePng(dir / "empty.png", engine::Image{}));
    engine::Image inconsistent;
    inconsistent.width = 4;
    inconsistent.height = 4;
    // A 4 by 4 image needs 4 * 4 * 4 = 64 bytes, so 10 cannot fill it.
    inconsistent.pixels.resize(10);
    EXPECT_FALSE(engine::WritePng(dir / "short.png", inconsistent)) << "pixels do not match the size";
    engine::Image one;
    one.width = one.height = 1;
    one.pixels = {1, 2, 3, 4};
    const std::string unwritable = dir / "missing-folder/shot.png";
    EXPECT_FALSE(engine::WritePng(unwritable, one));
    EXPECT_TRUE(
        log->Has(engine::LogLevel::Error, "<color=red>Screenshot: cannot write " + unwritable + "</color>"));
    // One error for each of the three refused images.
    EXPECT_EQ(log->Texts(engine::LogLevel::Error).size(), 3u);
}

}  // namespace
