/*
 * Feeds small hand-built frames to the renderer that draws nothing and checks the figures it
 * reports. SampleFrame builds a frame whose contents are known by count, so the expected
 * statistics can be read off it; the read-back test uses a frame with just two background colours.
 * Order matters: Stats() and ReadPixels() are checked after a Render(), and a Resize() is followed
 * by another Render() before the pixels are read again.
 */
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

namespace {

// This executable never creates a window or a GL context. Any OpenGL call the null renderer made
// would go through libepoxy without a current context, which aborts the process: these tests
// passing is the proof that the headless path needs no GL.

engine::FrameData SampleFrame(engine::MeshLibrary& meshes) {
    engine::FrameData frame;
    frame.camera.position = {0, 2, 8};
    frame.camera.view = glm::lookAt(frame.camera.position, glm::vec3(0), glm::vec3(0, 1, 0));
    frame.camera.projection = glm::perspective(glm::radians(50.0f), 540.0f / 960.0f, 0.1f, 50.0f);
    const auto box = meshes.Get(engine::MeshDesc::RoundedBox(glm::vec3(1), 0.2f));
    const auto ball = meshes.Get(engine::MeshDesc::Sphere(0.5f));
    // Even steps take the box and odd ones the ball, two of each at x = -1.5, -0.5, 0.5 and 1.5.
    // The material stays at its default, so they form two opaque batches, one per mesh.
    for (int i = 0; i < 4; ++i) {
        engine::DrawItem item;
        item.mesh = i % 2 == 0 ? box : ball;
        item.model = glm::translate(glm::mat4(1.0f), {static_cast<float>(i) - 1.5f, 0.5f, 0});
        item.shadow = true;
        frame.items.push_back(item);
    }
    // The camera stands at z = 8 and looks towards -z, so z = 30 is behind it: this is the one
    // culled item.
    engine::DrawItem behind;
    behind.mesh = ball;
    behind.model = glm::translate(glm::mat4(1.0f), {0, 0, 30});
    frame.items.push_back(behind);
    frame.billboards.push_back({{0, 1, 0}, 0.3f, glm::vec4(1), 0.0f, engine::SpriteShape::LetterZ});
    engine::UiQuad panel;
    panel.size = {100, 50};
    panel.shape = engine::UiShape::Panel;
    frame.ui.emplace_back(panel);
    engine::TextRun title;
    title.text = "Drowsel";
    frame.ui.emplace_back(title);
    return frame;
}

TEST(NullRenderer, CountsWhatTheGlRendererWouldDraw) {
    auto meshes = std::make_shared<engine::MeshLibrary>();
    const engine::FrameData frame = SampleFrame(*meshes);
    engine::NullRenderer renderer(meshes, engine::Font::LoadDefault());
    // Two passes tell running totals from per-frame figures: frames reaches 2, while drawItems
    // stays at 5 and not 10.
    renderer.Render(frame);
    renderer.Render(frame);
    const auto& s = renderer.Stats();
    EXPECT_EQ(s.frames, 2u);
    EXPECT_EQ(s.drawItems, 5);
    EXPECT_EQ(s.visibleItems, 4);
    EXPECT_EQ(s.culledItems, 1);
    EXPECT_EQ(s.opaqueBatches, 2);
    EXPECT_EQ(s.shadows, 4);
    EXPECT_EQ(s.billboards, 1);
    EXPECT_EQ(s.uiQuads, 1);
    EXPECT_EQ(s.textRuns, 1);
    EXPECT_EQ(s.glyphs, 7);
    EXPECT_EQ(s.drawCalls, 0);
}

TEST(NullRenderer, WorksWithoutMeshesOrFont) {
    engine::MeshLibrary meshes;
    const engine::FrameData frame = SampleFrame(meshes);
    // Without mesh bounds the item behind the camera counts as visible too, 4 + 1 = 5, and the
    // text run is counted although it yields no glyphs.
    engine::NullRenderer renderer;
    renderer.Render(frame);
    EXPECT_EQ(renderer.Stats().visibleItems, 5) << "nothing to cull with";
    EXPECT_EQ(renderer.Stats().textRuns, 1);
    EXPECT_EQ(renderer.Stats().glyphs, 0);
}

TEST(NullRenderer, ReadPixelsGivesTheBackgroundAtTheCurrentSize) {
    engine::NullRenderer renderer(nullptr, nullptr, 54, 96);
    EXPECT_TRUE(renderer.ReadPixels().Empty()) << "nothing rendered yet";
    engine::FrameData frame;
    frame.backgroundTop = {1.0f, 0.0f, 0.0f};
    frame.backgroundBottom = {0.0f, 0.0f, 1.0f};
    renderer.Render(frame);
    const engine::Image image = renderer.ReadPixels();
    ASSERT_EQ(image.width, 54);
    ASSERT_EQ(image.height, 96);
    ASSERT_EQ(image.pixels.size(), 54u * 96u * 4u);
    // Row 0 is the top of the picture and row 95 the bottom; both must hold the exact end colours
    // of the gradient.
    EXPECT_EQ(image.At(10, 0), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(10, 95), glm::u8vec4(0, 0, 255, 255));

    renderer.Resize(20, 10);
    renderer.Render(frame);
    EXPECT_EQ(renderer.ReadPixels().width, 20);
}

TEST(NullRenderer, MinimisedSizeSuspendsWork) {
    auto meshes = std::make_shared<engine::MeshLibrary>();
    const engine::FrameData frame = SampleFrame(*meshes);
    engine::NullRenderer renderer(meshes);
    // A frame rendered at size zero still adds to the frame count, but none of its items are
    // counted as visible.
    renderer.Resize(0, 0);
    renderer.Render(frame);
    EXPECT_EQ(renderer.Stats().frames, 1u);
    EXPECT_EQ(renderer.Stats().visibleItems, 0);
    EXPECT_TRUE(renderer.ReadPixels().Empty());
    renderer.Resize(-5, 10);
    renderer.Render(frame);
    EXPECT_TRUE(renderer.ReadPixels().Empty()) << "negative sizes count as zero";
}

}  // namespace
