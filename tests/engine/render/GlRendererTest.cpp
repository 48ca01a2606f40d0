/*
 * Draws small frames with a real GL context and judges the renderer by the pixels read back and by
 * its counters. The fixture opens a hidden window, whose context the renderers use, and holds the
 * mesh library they share. A test fills a frame description, calls Render, then reads the picture
 * with ReadPixels and compares single pixels, whole pictures or Stats. Later tests also cover the
 * on-disk store of linked programs, which is damaged on purpose and must be rebuilt.
 */
#include "engine/render/GlRenderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/base/Fnv1a.h"
#include "engine/render/PngWriter.h"
#include "engine/render/detail/GlProgram.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/window/Window.h"
#include "tests/support/TestSupport.h"

namespace {

// Pixel positions in the tests are worked out for this size. Width and height differ, so a picture
// with swapped axes fails the size checks.
constexpr int Width = 64;
constexpr int Height = 96;

/// Renders into a hidden window's context; skipped where no display (and no off-screen driver) exists.
class GlRendererTest : public testing::Test {
protected:
    // The window comes first because its context must exist before a test builds a renderer.
    // Skipping in here also keeps the test body from running, so the bodies can use the window and
    // meshes without checking them.
    void SetUp() override {
        engine::WindowDesc desc;
        desc.hidden = true;
        desc.vsync = false;
        desc.width = Width;
        desc.height = Height;
        auto created = engine::Window::Create(desc);
        if (!created) {
            GTEST_SKIP() << "no GL context here: " << created.error;
        }
        window = std::move(created.window);
        meshes = std::make_shared<engine::MeshLibrary>();
    }

    // Builds a renderer that keeps its frames off screen, without multisampling unless asked, so
    // pixels can be compared exactly. The font may stay null for frames without text.
    std::unique_ptr<engine::GlRenderer> Renderer(int samples = 0,
                                                 std::shared_ptr<engine::Font> font = nullptr) {
        engine::GlRendererDesc desc;
        desc.meshes = meshes;
        desc.font = std::move(font);
        desc.width = Width;
        desc.height = Height;
        desc.samples = samples;
        desc.present = false;
        return std::make_unique<engine::GlRenderer>(desc);
    }

    /// A frame with a plain dark background and a camera at (0, 0, 5) looking at the origin.
    engine::FrameData Frame() {
        engine::FrameData frame;
        frame.backgroundTop = frame.backgroundBottom = {0.1f, 0.1f, 0.1f};
        frame.camera.position = {0, 0, 5};
        frame.camera.view = glm::lookAt(frame.camera.position, glm::vec3(0), glm::vec3(0, 1, 0));
        // At the origin, 5 units away, half the picture's height spans 5 * tan(22.5 degrees) =
        // 2.07 units, so one unit there covers about 48 / 2.07 = 23 pixels. The pixel positions
        // probed on meshes rest on this scale.
        frame.camera.projection =
            glm::perspective(glm::radians(45.0f), static_cast<float>(Width) / Height, 0.1f, 50.0f);
        return frame;
    }

    // An unweighted sum from 0 to 765 that ignores alpha. The plain background of 0.1 per channel
    // comes to about 77, which the thresholds in the tests have to clear.
    static int Brightness(glm::u8vec4 p) { return p.r + p.g + p.b; }
    // Expected colours run from 0 to 1 and are scaled to bytes, while the tolerance is in byte
    // steps. Alpha is not compared.
    static void ExpectNear(glm::u8vec4 actual, glm::vec3 expected, int tolerance, const char* where) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(actual[c], expected[c] * 255.0f, tolerance) << where << " channel " << c;
        }
    }

    // Members outlive the locals of a test body, so a renderer made in a test is gone before its
    // window is.
    std::unique_ptr<engine::Window> window;
    std::shared_ptr<engine::MeshLibrary> meshes;
};

TEST_F(GlRendererTest, PicturesComeBackTopRowFirst) {
    auto renderer = Renderer();
    // Before the first Render there is no picture, and reading gives an empty image instead of
    // undefined pixels.
    EXPECT_TRUE(renderer->ReadPixels().Empty()) << "nothing drawn yet";
    engine::FrameData frame = Frame();
    frame.backgroundTop = {0.8f, 0.2f, 0.2f};
    frame.backgroundBottom = {0.2f, 0.2f, 0.8f};
    engine::UiQuad quad;
    quad.position = {10, 10};
    quad.size = {20, 20};
    quad.colour = {0.0f, 1.0f, 0.0f, 1.0f};
    frame.ui.emplace_back(quad);
    renderer->Render(frame);
    const engine::Image image = renderer->ReadPixels();
    ASSERT_EQ(image.width, Width);
    ASSERT_EQ(image.height, Height);
    // UI positions count from the top left with y going down, so the quad covers 10 to 30 on both
    // axes and (20, 20) is its middle. A picture returned bottom row first would show background
    // here.
    ExpectNear(image.At(20, 20), {0, 1, 0}, 2, "inside the quad near the top");
    // The tolerance leaves room for the gradient: the centre of row 1 is 1.5 / 96 of the way down,
    // which shifts a channel that changes by 0.6 by about 2.4 steps.
    ExpectNear(image.At(50, 1), {0.8f, 0.2f, 0.2f}, 6, "top row");
    ExpectNear(image.At(50, Height - 1), {0.2f, 0.2f, 0.8f}, 6, "bottom row");
    EXPECT_EQ(image.At(50, 50).a, 255);
}

TEST_F(GlRendererTest, UiShapesAndFillsCoverTheirPixels) {
    auto renderer = Renderer();
    engine::FrameData frame = Frame();
    engine::UiQuad rounded;
    rounded.size = {60, 40};
    rounded.shape = engine::UiShape::RoundedRect;
    rounded.radius = 16;
    rounded.colour = {1, 1, 1, 1};
    engine::UiQuad bar;
    bar.position = {0, 50};
    bar.size = {64, 20};
    bar.colour = {1, 0.5f, 0, 1};
    bar.fillAmount = 0.5f;
    engine::UiQuad circle;
    circle.position = {0, 72};
    circle.size = {24, 24};
    circle.shape = engine::UiShape::Circle;
    circle.colour = {0, 0, 1, 1};
    frame.ui = {rounded, bar, circle};
    renderer->Render(frame);
    const auto image = renderer->ReadPixels();
    // The corner's arc is centred on (16, 16) with radius 16. The centre of pixel (1, 1) is 14.5 *
    // sqrt(2) = 20.5 away from it, so the background must show.
    ExpectNear(image.At(1, 1), {0.1f, 0.1f, 0.1f}, 3, "rounded corner cut");
    ExpectNear(image.At(30, 20), {1, 1, 1}, 2, "rounded rect middle");
    // The bar is 64 wide and half filled, which puts the end of the fill at x = 32, between the
    // two probes at 8 and 56.
    ExpectNear(image.At(8, 60), {1, 0.5f, 0}, 2, "filled half of the bar");
    ExpectNear(image.At(56, 60), {0.1f, 0.1f, 0.1f}, 3, "empty half of the bar");
    ExpectNear(image.At(12, 84), {0, 0, 1}, 2, "circle centre");
    // The circle is centred on (12, 84) with radius 12, and this pixel's centre is 10.5 * sqrt(2)
    // = 14.8 away, though still inside the quad's 24 by 24 box.
    ExpectNear(image.At(1, 73), {0.1f, 0.1f, 0.1f}, 3, "outside the circle, inside its box");
}

TEST_F(GlRendererTest, LitMeshesFaceTheKeyLightAndCulledOnesVanish) {
    auto renderer = Renderer();
    engine::FrameData frame = Frame();
    frame.light.direction = {1, 0, 0};  // from the left, shining right
    frame.light.colour = {1, 1, 1};
    frame.ambient.intensity = 0.2f;
    engine::DrawItem ball;
    ball.mesh = meshes->Get(engine::MeshDesc::Sphere(1.0f, 32, 24));
    ball.material.colour = {0.8f, 0.8f, 0.8f, 1};
    frame.items = {ball};
    renderer->Render(frame);
    auto image = renderer->ReadPixels();
    // The probes sit 8 pixels left and right of the middle, about a third of the ball's radius, so
    // both hit the ball and differ mainly in how they face the light.
    const int lit = Brightness(image.At(Width / 2 - 8, Height / 2));
    const int dark = Brightness(image.At(Width / 2 + 8, Height / 2));
    EXPECT_GT(lit, dark + 60) << "the side facing the light is brighter";
    EXPECT_GT(dark, Brightness(image.At(2, 2))) << "ambient keeps the far side above the background";
    EXPECT_EQ(renderer->Stats().visibleItems, 1);

    // The camera stands at z = 5 and looks towards -z, so z = 20 puts the ball 15 units behind it.
    frame.items[0].model = glm::translate(glm::mat4(1.0f), {0, 0, 20});
    renderer->Render(frame);
    image = renderer->ReadPixels();
    EXPECT_EQ(renderer->Stats().culledItems, 1);
    ExpectNear(image.At(Width / 2, Height / 2), {0.1f, 0.1f, 0.1f}, 3, "nothing where the culled ball was");
}

TEST_F(GlRendererTest, EqualItemsShareOneInstancedDraw) {
    auto renderer = Renderer();
    engine::FrameData frame = Frame();
    const auto box = meshes->Get(engine::MeshDesc::RoundedBox(glm::vec3(0.3f), 0.05f));
    // Four columns and three rows, half a unit apart and centred on x = 0 and y = 0. The items
    // share mesh and material and differ in their model matrix alone, which is what lets them go
    // into one batch.
    for (int i = 0; i < 12; ++i) {
        const int column = i % 4;
        const int row = i / 4;
        engine::DrawItem item;
        item.mesh = box;
        item.model = glm::translate(glm::mat4(1.0f), {static_cast<float>(column) * 0.5f - 0.75f,
                                                      static_cast<float>(row) * 0.5f - 0.5f, 0});
        frame.items.push_back(item);
    }
    renderer->Render(frame);
    EXPECT_EQ(renderer->Stats().opaqueBatches, 1);
    EXPECT_EQ(renderer->Stats().drawCalls, 2) << "background and one instanced batch";
    // Instances land at their own places: the four corners of the grid all show a box.
    const auto image = renderer->ReadPixels();
    int covered = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // 120 lies above the background's sum of about 77, so lit box pixels count and empty
            // ones do not.
            covered += Brightness(image.At(x, y)) > 120;
        }
    }
    // A box of 0.3 units is about 7 pixels wide and covers some 50 pixels. Twelve boxes stacked on
    // one spot would stay far below the 240 asked for here, so the check fails if the instances
    // lose their own transforms.
    EXPECT_GT(covered, 12 * 20);
}

TEST_F(GlRendererTest, ShadowsBillboardsAndTextDraw) {
    auto font = engine::Font::LoadDefault();
    auto renderer = Renderer(0, font);
    engine::FrameData frame = Frame();
    engine::Billboard spark;
    spark.position = {0, 0, 0};
    spark.size = 1.0f;
    spark.colour = {1, 0.2f, 0.2f, 1};
    frame.billboards = {spark};
    engine::TextRun label;
    label.text = "Drowsel";
    label.position = {2, 2};
    label.size = 14;
    label.colour = {1, 1, 1, 1};
    frame.ui.emplace_back(label);
    renderer->Render(frame);
    const auto image = renderer->ReadPixels();
    const auto centre = image.At(Width / 2, Height / 2);
    EXPECT_GT(centre.r, centre.g + 60) << "the soft circle's core";
    // The same font that draws the label measures it, and the measured box then separates wanted
    // bright pixels from strays.
    const glm::vec2 box = font->Measure(label.text, label.size);
    int inked = 0, strays = 0;
    // The scan stops at row 23, which keeps the billboard around row 48 out of the count.
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < Width; ++x) {
            // The box starts at the label's position (2, 2) and gets two extra pixels on the right
            // for soft glyph edges.
            const bool inside =
                x >= 2 && x < 2 + static_cast<int>(box.x) + 2 && y < 2 + static_cast<int>(box.y);
            const bool bright = Brightness(image.At(x, y)) > 400;
            inked += inside && bright;
            strays += !inside && bright;
        }
    }
    EXPECT_GT(inked, 20) << "glyphs drawn in the label's box";
    EXPECT_EQ(strays, 0);
    // One glyph for each of the seven letters in the label.
    EXPECT_EQ(renderer->Stats().glyphs, 7);

    engine::FrameData ground = Frame();
    ground.camera.position = {0, 6, 0};
    // Looking straight down needs another up vector: the usual +y is parallel to the view
    // direction, and lookAt would take a cross product of zero length. With -z as up, world +x
    // points right and +z points down in the picture.
    ground.camera.view = glm::lookAt(ground.camera.position, glm::vec3(0), glm::vec3(0, 0, -1));
    engine::DrawItem floor;
    floor.mesh = meshes->Get(engine::MeshDesc::Plane(20, 20));
    floor.material.colour = {0.9f, 0.9f, 0.9f, 1};
    engine::DrawItem caster;
    caster.mesh = meshes->Get(engine::MeshDesc::Sphere(0.3f));
    // A radius of 0.3 at a height of 0.3 makes the ball rest on the floor at y = 0.
    caster.model = glm::translate(glm::mat4(1.0f), {1.0f, 0.3f, 0});
    caster.shadow = true;
    ground.items = {floor, caster};
    renderer->Render(ground);
    const auto shaded = renderer->ReadPixels();
    EXPECT_EQ(renderer->Stats().shadows, 1);
    // Seen from above, the floor just beside the ball is darker than far away.
    const glm::vec4 clip = ground.camera.projection * ground.camera.view * glm::vec4(1.0f, 0.0f, 0.4f, 1.0f);
    // Turns clip space into a pixel: divide by w, move -1..1 to 0..1, then scale. The y axis is
    // flipped because rows count from the top. The floor point (1, 0, 0.4) ends up at pixel (51,
    // 55), just outside the ball's radius of 0.3.
    const int sx = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * Width);
    const int sy = static_cast<int>((0.5f - clip.y / clip.w * 0.5f) * Height);
    // Pixel (2, 2) shows the same floor far from the ball. The 15 steps of margin keep slight
    // shading differences from passing as a shadow.
    EXPECT_LT(Brightness(shaded.At(sx, sy)) + 15, Brightness(shaded.At(2, 2)));
}

TEST_F(GlRendererTest, MultisamplingGivesTheSamePicture) {
    // Both renderers live in the same context at once, so this also needs them to leave each
    // other's pictures alone.
    auto plain = Renderer(0);
    auto smooth = Renderer(4);
    engine::FrameData frame = Frame();
    engine::DrawItem ball;
    ball.mesh = meshes->Get(engine::MeshDesc::Sphere(1.0f));
    ball.material.colour = {0.2f, 0.6f, 0.9f, 1};
    frame.items = {ball};
    engine::UiQuad quad;
    quad.position = {4, 4};
    quad.size = {10, 10};
    quad.colour = {0.9f, 0.3f, 0.1f, 1};
    frame.ui.emplace_back(quad);
    plain->Render(frame);
    smooth->Render(frame);
    const auto a = plain->ReadPixels();
    const auto b = smooth->ReadPixels();
    // Inside shapes the samples agree; only edges differ.
    EXPECT_EQ(a.At(Width / 2, Height / 2), b.At(Width / 2, Height / 2));
    EXPECT_EQ(a.At(8, 8), b.At(8, 8)) << "the UI lands on the resolved picture";
    ExpectNear(b.At(8, 8), {0.9f, 0.3f, 0.1f}, 2, "UI over the multisampled scene");
}

TEST_F(GlRendererTest, FramesDrawnStraightIntoTheWindowMatchTheOffScreenOnes) {
    // Lit meshes, a blob shadow, a billboard and UI: every pass lands in the window's back buffer.
    engine::FrameData frame = Frame();
    engine::DrawItem floor;
    floor.mesh = meshes->Get(engine::MeshDesc::Plane(20, 20));
    floor.model = glm::translate(glm::mat4(1.0f), {0, -1, 0});
    floor.material.colour = {0.8f, 0.7f, 0.6f, 1};
    engine::DrawItem ball;
    ball.mesh = meshes->Get(engine::MeshDesc::Sphere(0.6f));
    ball.material.colour = {0.2f, 0.6f, 0.9f, 1};
    ball.shadow = true;
    frame.items = {floor, ball};
    engine::Billboard spark;
    spark.position = {0.8f, 0.8f, 1.0f};
    spark.size = 0.5f;
    spark.colour = {1, 0.9f, 0.2f, 1};
    frame.billboards = {spark};
    engine::UiQuad quad;
    quad.position = {4, 4};
    quad.size = {20, 10};
    // The alpha of 0.8 makes the quad blend with what lies below it, so a difference in blending
    // between the two paths would show.
    quad.colour = {0.9f, 0.3f, 0.1f, 0.8f};
    frame.ui.emplace_back(quad);

    // The off-screen picture is the reference that all later comparisons in this test use.
    auto offScreen = Renderer();
    offScreen->Render(frame);
    const auto expected = offScreen->ReadPixels();
    EXPECT_FALSE(offScreen->DrawsIntoWindow());

    // Unlike the fixture's helper, this leaves `present` at its default. Together with zero
    // samples and a matching window size, that lets the renderer draw straight into the window.
    engine::GlRendererDesc desc;
    desc.meshes = meshes;
    desc.width = Width;
    desc.height = Height;
    desc.samples = 0;
    engine::GlRenderer direct(desc);
    ASSERT_TRUE(direct.DrawsIntoWindow()) << "the window has a depth buffer";
    // ASSERT leaves just this lambda, not the test. It must come before the pixel loops, which
    // index both pictures with the same coordinates.
    auto matches = [&](const engine::Image& image, const char* what) {
        ASSERT_EQ(image.width, expected.width) << what;
        ASSERT_EQ(image.height, expected.height) << what;
        // Blending into the window's pixel format may round differently by a step.
        int off = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                for (int c = 0; c < 3; ++c) off += std::abs(image.At(x, y)[c] - expected.At(x, y)[c]) > 2;
            }
        }
        // Counts single channels that are off by more than 2. With 64 * 96 / 200 rounded down, 30
        // of the 18432 channels may differ, which covers edges but not a missing pass.
        EXPECT_LE(off, Width * Height / 200) << what;
        // Two spots have to match exactly despite that allowance: the middle of the ball, and
        // below it the inside of the half-transparent quad.
        EXPECT_EQ(image.At(Width / 2, Height / 2), expected.At(Width / 2, Height / 2)) << what;
        EXPECT_EQ(image.At(10, 8), expected.At(10, 8)) << what;
    };
    direct.Render(frame);
    matches(direct.ReadPixels(), "into the window");

    // A letterboxed window needs the frame as a picture of its own, and gets it back when unframed.
    direct.SetPresentation({Width * 2, Height}, {Width / 2, 0});
    // The drawable is 128 wide and the 64 wide frame starts at x = 32, which leaves 32 pixels free
    // on either side.
    EXPECT_FALSE(direct.DrawsIntoWindow());
    direct.Render(frame);
    matches(direct.ReadPixels(), "letterboxed");
    direct.SetPresentation({Width, Height}, {0, 0});
    EXPECT_TRUE(direct.DrawsIntoWindow());
    direct.Render(frame);
    matches(direct.ReadPixels(), "into the window again");

    desc.samples = 4;
    EXPECT_FALSE(engine::GlRenderer(desc).DrawsIntoWindow()) << "multisampled frames are resolved first";
}

TEST_F(GlRendererTest, AWarmUpDrawsButLeavesTheStatsAndTheNextFrameAsTheyWere) {
    auto renderer = Renderer(0, engine::Font::LoadDefault());
    engine::FrameData frame = Frame();
    engine::DrawItem ball;
    ball.mesh = meshes->Get(engine::MeshDesc::Sphere(0.6f));
    ball.material.colour = {0.2f, 0.6f, 0.9f, 1};
    frame.items = {ball};
    engine::TextRun label;
    label.text = "Zz";
    label.position = {2, 2};
    label.size = 14;
    frame.ui.emplace_back(label);
    renderer->Render(frame);
    const auto expected = renderer->ReadPixels();

    // The whole frame's passes, and those of a picture without a scene (what a splash draws).
    for (const std::optional<engine::MeshId> mesh :
         {std::optional(meshes->Get(engine::MeshDesc::Sphere(0.5f, 8, 4))),
          std::optional<engine::MeshId>()}) {
        SCOPED_TRACE(mesh ? "with a mesh" : "without a scene");
        // Held by value, so the counters from before the warm-up stay fixed while the renderer
        // goes on working.
        const engine::RenderStats stats = renderer->Stats();
        renderer->WarmUp(mesh);
        // The warm-up replaces the picture that ReadPixels returns, so a caller has to render
        // again before reading a frame.
        EXPECT_NE(renderer->ReadPixels().pixels, expected.pixels) << "it drew";
        EXPECT_EQ(renderer->Stats().frames, stats.frames);
        EXPECT_EQ(renderer->Stats().drawItems, stats.drawItems);
        EXPECT_EQ(renderer->Stats().glyphs, stats.glyphs);
        EXPECT_EQ(renderer->Stats().drawCalls, stats.drawCalls);

        // Drawing the same frame again must give identical bytes, which shows that the warm-up
        // left no GL state or cached data behind that changes a frame.
        renderer->Render(frame);
        EXPECT_EQ(renderer->ReadPixels().pixels, expected.pixels);
    }
}

TEST_F(GlRendererTest, MultisamplingIsOffByDefaultOnlyOnSoftwareRasterisers) {
    engine::GlRendererDesc desc;
    desc.meshes = meshes;
    desc.present = false;
    // llvmpipe is Mesa's software rasteriser and is recognised by its name in the context's
    // description. The test follows whichever driver it runs on.
    const bool software = engine::GlRenderer::ContextDescription().find("llvmpipe") != std::string::npos;
    // `samples` is left untouched here, so the renderer makes the choice itself.
    EXPECT_EQ(engine::GlRenderer(desc).Samples(), software ? 0 : 4);
    desc.samples = 4;
    EXPECT_EQ(engine::GlRenderer(desc).Samples(), 4) << "an explicit count is honoured";
    // One sample per pixel is no multisampling, so it is reported as 0, the same as when it is
    // turned off.
    desc.samples = 1;
    EXPECT_EQ(engine::GlRenderer(desc).Samples(), 0);
}

TEST_F(GlRendererTest, ResizeFollowsTheDrawableAndZeroSuspends) {
    auto renderer = Renderer();
    const engine::FrameData frame = Frame();
    renderer->Resize(32, 20);
    renderer->Render(frame);
    const auto image = renderer->ReadPixels();
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 20);
    // With a size of zero, Render must be harmless and ReadPixels must give an empty image, not
    // the earlier 32 by 20 picture. The resize after it shows that the renderer recovers.
    renderer->Resize(0, 0);
    renderer->Render(frame);
    EXPECT_TRUE(renderer->ReadPixels().Empty());
    renderer->Resize(16, 16);
    renderer->Render(frame);
    EXPECT_EQ(renderer->ReadPixels().width, 16);
}

TEST_F(GlRendererTest, ScreenshotsRoundTripThroughPng) {
    testing_support::TempDir dir;
    auto renderer = Renderer();
    renderer->Render(Frame());
    EXPECT_TRUE(engine::WritePng(dir / "shot.png", renderer->ReadPixels()));
    // A PNG's signature and its IHDR, IDAT and IEND chunks take 8 + 25 + 12 + 12 = 57 bytes
    // without any image data, so a larger file holds some.
    EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 60u);
}

// A file that cannot be opened reads as an empty string, so a program that was never kept shows up
// as a size of 0. Binary mode keeps the bytes unchanged for exact comparison.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// next step opens the file.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(GlRendererTest, LinkedProgramsAreKeptAndDamagedOnesRebuilt) {
    // The count stays 0 if the query fails, and the test is then skipped as it is for drivers
    // without binary formats.
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) GTEST_SKIP() << "the driver hands out no program binaries";
    testing_support::TempDir dir;
    const auto cache = dir / "programs";
    // The path depends on the shader sources, so an edited shader looks for another file and never
    // picks up a program linked from the old text.
    const auto file = engine::detail::CachedProgramPath(cache, "ui", engine::detail::UiVertexSource,
                                                        engine::detail::UiFragmentSource);
    EXPECT_NE(file, engine::detail::CachedProgramPath(cache, "ui", engine::detail::UiVertexSource,
                                                      engine::detail::BackgroundFragment))
        << "other sources, another file";
    // Runs one build against the cache and checks the program itself, whether it was compiled or
    // loaded. The caller then looks at the file to tell which of the two happened.
    auto build = [&] {
        const GLuint program = engine::detail::BuildProgram("ui", engine::detail::UiVertexSource,
                                                            engine::detail::UiFragmentSource, cache);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        EXPECT_EQ(ok, GL_TRUE);
        EXPECT_GE(glGetUniformLocation(program, "uViewport"), 0) << "a working program either way";
        glDeleteProgram(program);
        // GL errors stay pending until they are read, so one raised by a refused binary and not
        // cleared by the build would show here.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    };
    build();
    const std::string good = ReadAll(file);
    // 36 bytes are the 32 byte header plus the 4 byte binary format, so anything larger holds at
    // least one byte of the program.
    ASSERT_GT(good.size(), 36u) << "the first build keeps the program";

    // A kept program is loaded, not rebuilt: the file stays as it is.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    // Setting the time back an hour makes a rewrite visible, even one with the same bytes written
    // within the clock's resolution.
    std::filesystem::last_write_time(file, old);
    build();
    EXPECT_EQ(std::filesystem::last_write_time(file), old);

    // The last byte belongs to the program binary, so the stored checksum no longer matches while
    // the length still does.
    std::string flipped = good;
    flipped.back() = static_cast<char>(~flipped.back());
    // The kept file's header: magic, tag, length, checksum of what follows (the binary's format, then it).
    constexpr std::size_t header = 32, checksumAt = 24, binaryAt = header + sizeof(GLenum);
    std::string foreign = good;  // a consistent file whose binary the driver does not know
    // The format at bytes 32 to 35 stays valid and just the binary after it is overwritten.
    std::fill(foreign.begin() + binaryAt, foreign.end(), 'x');
    // The checksum covers everything from byte 32 on, the format included. Computing it anew gets
    // the file past its own check, so the driver is what has to turn it down.
    const std::uint64_t checksum =
        engine::Fnv1a().Bytes(foreign.data() + header, foreign.size() - header).Value();
    std::memcpy(foreign.data() + checksumAt, &checksum, sizeof checksum);
    // The cuts end at different borders: nothing at all, the middle of the data, right after the
    // 32 byte header and right after the format at 36. A reader has to check the size before each
    // part it takes.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"header only", good.substr(0, header)},
        {"format only", good.substr(0, binaryAt)},
        {"a flipped byte", flipped},
        {"another magic", "XXXXXXXX" + good.substr(8)},
        {"refused by the driver", foreign},
    };
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        WriteAll(file, bytes);
        // The renderer releases the compiler after its last program; a rebuild must still compile.
        engine::detail::ReleaseShaderCompiler();
        build();
        // Comparing with the first file relies on the driver giving the same binary for the same
        // sources each time.
        EXPECT_EQ(ReadAll(file), good) << "rebuilt and kept again";
    }

    // A folder that cannot be made costs only the keeping.
    WriteAll(dir / "blocked", "a file in the way");
    // The cache path names a plain file, so no folder can be made there. The build still has to
    // return a usable program.
    const GLuint program = engine::detail::BuildProgram("ui", engine::detail::UiVertexSource,
                                                        engine::detail::UiFragmentSource, dir / "blocked");
    EXPECT_NE(program, 0u);
    glDeleteProgram(program);
}

TEST_F(GlRendererTest, ARendererWithKeptProgramsDrawsTheSamePicture) {
    testing_support::TempDir dir;
    engine::FrameData frame = Frame();
    engine::DrawItem ball;
    ball.mesh = meshes->Get(engine::MeshDesc::Sphere(1.0f));
    ball.material.colour = {0.2f, 0.6f, 0.9f, 1};
    frame.items = {ball};
    auto plain = Renderer();
    plain->Render(frame);
    const auto expected = plain->ReadPixels();
    engine::GlRendererDesc desc;
    desc.meshes = meshes;
    desc.width = Width;
    desc.height = Height;
    desc.samples = 0;
    desc.present = false;
    desc.programCache = dir / "programs";
    // `plain` has released the shader compiler: the first run compiles after that.
    for (const char* run : {"first run, programs compiled", "second run, programs loaded"}) {
        engine::GlRenderer renderer(desc);
        renderer.Render(frame);
        const auto image = renderer.ReadPixels();
        EXPECT_EQ(image.pixels, expected.pixels) << run;
    }
}

TEST_F(GlRendererTest, RefusesToStartWithoutMeshes) {
    engine::GlRendererDesc desc;
    // The braces matter: with parentheses, the statement would declare a new variable called
    // `desc` instead of building a renderer from the existing one.
    EXPECT_THROW(engine::GlRenderer{desc}, std::runtime_error);
}

}  // namespace
