/*
 * Runs the engine's frame loop through its headless, off-screen and window runners and checks
 * frame counts, timing rows, screenshots, events and fallbacks. Most tests build a small scene,
 * create a runner from a shared description, run a fixed number of frames and then inspect the
 * renderer's statistics, the pixels or the written file. A red square against a bluish background
 * lets a few pixels tell whether the right picture was drawn. Tests of real GL output skip
 * themselves when there is no display, while others hide the display to force the fallback paths.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/SceneRenderer.h"
#include "engine/render/IRenderer.h"
#include "engine/runner/CreateRunner.h"
#include "engine/runner/HeadlessRenderRunner.h"
#include "engine/runner/WindowRunner.h"
#include "tests/support/TestSupport.h"

using engine::GameObject;
using engine::RunnerDesc;
using engine::RunnerMode;

namespace {

// Asks the application to quit in the frame its countdown runs out.
class QuitAfter : public engine::Component {
public:
    // Counts 3, 2, 1 and reaches zero in the third update. Later updates go negative, so Quit is
    // called once; a start of 0 would step past zero without quitting.
    int frames = 3;

protected:
    void Update() override {
        if (--frames == 0) GetGameObject().GetEngine().GetApplication().Quit(7);
    }
};

// A red one-sided square filling the middle of the picture of a camera looking along +Z: drawn only when
// its winding reaches the screen the way the renderer keeps.
void BuildRedBoxScene(engine::Engine& engine) {
    auto& scene = engine.GetScenes().CreateScene("Test");
    auto camera = GameObject::Create("Camera", scene);
    camera->GetTransform().SetLocalPosition({0, 0, -5});
    camera->AddComponent<engine::Camera>();
    auto square = GameObject::Create("Square", scene);
    // Turning (0, 1, 0) by -90 degrees about X gives (0, 0, -1), which points at the camera at z =
    // -5. With +90 the square would show its back and be culled.
    square->GetTransform().SetLocalEulerAngles({-90, 0, 0});  // the plane's up turns to face the camera
    auto& mesh = square->AddComponent<engine::MeshRenderer>();
    mesh.SetMesh(engine::MeshDesc::Plane(2, 2));
    mesh.material.colour = {0.9f, 0.1f, 0.1f, 1.0f};
}

// A PNG file begins with an eight-byte signature whose second to fourth bytes are the letters PNG.
// A missing or shorter file gives a count below 8 and so false; the rest of the picture is not
// decoded.
bool IsPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[8] = {};
    in.read(header, 8);
    return in.gcount() == 8 && std::string(header + 1, 3) == "PNG";
}

// A DISPLAY that is set but empty counts as no display. The null test comes first because the
// second half dereferences the pointer.
bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr && *std::getenv("DISPLAY") != '\0';
}

// Takes the display away for one test, so window creation fails the same way everywhere.
class NoDisplay {
public:
    // The value is copied into a string before the variable is removed, since the pointer from
    // getenv need not stay valid after that. Naming the x11 driver keeps SDL from picking another
    // one that could work without DISPLAY.
    NoDisplay() {
        if (const char* d = std::getenv("DISPLAY")) display = d;
        ::unsetenv("DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
    }
    ~NoDisplay() {
        ::unsetenv("SDL_VIDEODRIVER");
        // A DISPLAY that was not set before stays unset, rather than coming back as an empty
        // string.
        if (display) ::setenv("DISPLAY", display->c_str(), 1);
    }

private:
    std::optional<std::string> display;
};

// The size is a 9:16 portrait, and the aspect and pixel size checks below repeat 180 and 320, so
// change them together.
RunnerDesc Desc(RunnerMode mode) {
    RunnerDesc desc;
    desc.mode = mode;
    desc.window.width = 180;
    desc.window.height = 320;
    desc.samples = 0;
    desc.loadFont = false;
    return desc;
}

TEST(HeadlessRunnerTest, RunsFramesOnTheVirtualClockWithoutWindowOrGl) {
    engine::Engine engine;
    BuildRedBoxScene(engine);
    auto result = engine::CreateRunner(engine, Desc(RunnerMode::Headless));
    // An ASSERT, not an EXPECT, because the next line dereferences the runner.
    ASSERT_TRUE(result);
    engine::IRunner& runner = *result.runner;
    EXPECT_FALSE(runner.DrawsWithGl());
    EXPECT_EQ(runner.RunFrames(6), 6);
    EXPECT_EQ(runner.Renderer().Stats().frames, 6u);
    // The square is collected as one item although no GL call is made, so scene gathering is
    // covered without a display.
    EXPECT_EQ(runner.Renderer().Stats().drawItems, 1);
    EXPECT_EQ(runner.Renderer().Stats().drawCalls, 0);
    // Six frames of 1/60 s make 0.1 s on the virtual clock, however long the test really took.
    EXPECT_NEAR(engine.GetTime().UnscaledTime(), 6.0 / 60.0, 1e-9);
    EXPECT_TRUE(engine.GetApplication().IsPlaying());
    // Nothing opened a window or made a GL context current.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    // The picture's size reached the camera.
    EXPECT_FLOAT_EQ(engine::Camera::Main()->Aspect(), 180.0f / 320.0f);
}

TEST(HeadlessRunnerTest, FrameStatsGetOneRowPerFrameWithEveryPhaseAndTheCostWithoutTheWait) {
    testing_support::TempDir dir;
    engine::Engine engine;
    auto result = engine::CreateRunner(engine, Desc(RunnerMode::Headless));
    ASSERT_TRUE(result);
    // Work that certainly takes time in one phase shows up in that phase's column.
    auto busy = engine.GetLoop().Add(engine::LoopPhase::LateUpdate,
                                     [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
    const auto file = dir.Path() / "frames.csv";
    auto stats = std::make_shared<engine::FrameStats>(file);
    result.runner->SetFrameStats(stats);
    // Marks go to the next row only, and a comma in one cannot shift the columns.
    stats->Mark("home");
    // The comma is dropped and the two marks are joined by a space, which gives the "home
    // firstframe" expected in the first row.
    stats->Mark("first,frame");
    result.runner->RunFrames(3);
    // The runner lets go of the stats before the local pointer does, so that the reset drops the
    // last reference and the rows are on disk before they are read.
    result.runner->SetFrameStats(nullptr);
    stats.reset();  // closes the file
    result.runner->RunFrames(2);
    EXPECT_EQ(engine.LastPhaseSeconds()[static_cast<size_t>(engine::LoopPhase::LateUpdate)], 0.0)
        << "not measured once the trace stopped";

    std::ifstream in(file);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(
        header,
        "frame,started_at_s,Input_ms,FixedUpdate_ms,Update_ms,Routines_ms,NextFrame_ms,PostedWork_ms,"
        "LateUpdate_ms,EndOfFrameDestroy_ms,Render_ms,overlay_ms,swap_ms,warmup_ms,wait_ms,cost_ms,mark");
    std::vector<std::vector<double>> rows;
    std::vector<std::string> marks;
    for (std::string line; std::getline(in, line);) {
        std::vector<double> row;
        std::stringstream cells(line);
        std::string cell;
        // The first 16 cells are numbers. What remains of the line is read whole as the mark, so a
        // stray comma would show up in the mark instead of being cut off.
        for (int c = 0; c < 16 && std::getline(cells, cell, ','); ++c) row.push_back(std::stod(cell));
        std::string mark;
        std::getline(cells, mark);
        marks.push_back(mark);
        rows.push_back(row);
    }
    // Five frames ran, but the last two came after the stats were detached and left no row.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(marks, (std::vector<std::string>{"home firstframe", "", ""}));
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 16u);
        EXPECT_EQ(row[0], static_cast<double>(i));
        // sleep_for waits at least the time asked for, so 3 ms is a firm lower bound.
        EXPECT_GE(row[8], 3.0) << "LateUpdate";
        double cost = 0.0;
        // Columns 2 to 10 are the loop phases, 11 the overlay and 12 the swap. Warm-up (13) and
        // wait (14) are left out, which is what the cost column promises.
        for (size_t c = 2; c <= 12; ++c) cost += row[c];  // the phases, overlay and swap
        EXPECT_NEAR(row[15], cost, 0.01);
        if (i > 0) {
            EXPECT_GT(row[1], rows[i - 1][1]) << "frames start in order";
        }
    }
}

TEST(HeadlessRunnerTest, WithoutDrawingEveryFrameNothingIsDrawnYetPickingSeesThePictureSize) {
    engine::Engine engine;
    BuildRedBoxScene(engine);
    auto desc = Desc(RunnerMode::Headless);
    // The loop still runs and counts its frames, but the renderer is not asked to draw, so its own
    // frame count stays 0.
    desc.drawHeadlessFrames = false;
    auto result = engine::CreateRunner(engine, desc);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.runner->RunFrames(6), 6);
    EXPECT_EQ(result.runner->Renderer().Stats().frames, 0u);
    EXPECT_FLOAT_EQ(engine::Camera::Main()->Aspect(), 180.0f / 320.0f);
    // A camera that arrives later is sized on its first frame, as a drawn frame would have done.
    auto late = engine::GameObject::Create("Late Camera");
    late->SetTag("MainCamera");
    auto& camera = late->AddComponent<engine::Camera>();
    // With the first camera switched off, the late one is the camera in use when the next frame
    // hands out the picture's size.
    engine::Camera::Main()->GetGameObject().SetActive(false);
    late->SetActive(true);
    result.runner->RunFrames(1);
    EXPECT_EQ(camera.PixelSize(), glm::ivec2(180, 320));
}

TEST(HeadlessRunnerTest, QuitStopsAfterItsFrameAndNotifiesOnce) {
    engine::Engine engine;
    auto& scene = engine.GetScenes().CreateScene("Test");
    GameObject::Create("Quitter", scene)->AddComponent<QuitAfter>();
    int quitting = 0;
    auto subscription = engine.GetApplication().OnQuitting([&quitting] { ++quitting; });
    engine::HeadlessRenderRunner runner(engine, Desc(RunnerMode::Headless));
    // The frame that asks to quit is finished and counted, so 3 of the 10 frames run. The next
    // call runs none and does not notify again.
    EXPECT_EQ(runner.RunFrames(10), 3);
    EXPECT_TRUE(runner.Stopped());
    EXPECT_EQ(runner.RunFrames(10), 0);
    EXPECT_EQ(quitting, 1);
    EXPECT_EQ(engine.GetApplication().ExitCode(), 7);
}

TEST(HeadlessRunnerTest, WithoutDisplayScreenshotsAreTheNullRenderersPictureAndSaySo) {
    // Declared first so that it is destroyed last: DISPLAY comes back only after the runner and
    // engine are gone.
    NoDisplay noDisplay;
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    engine::Engine engine;
    BuildRedBoxScene(engine);
    engine::HeadlessRenderRunner runner(engine, Desc(RunnerMode::Headless));
    runner.RunFrames(2);
    ASSERT_TRUE(runner.Screenshot(dir / "shot.png"));
    EXPECT_TRUE(IsPng(dir / "shot.png"));
    EXPECT_TRUE(log->Contains("no GL context for the screenshot"));
    EXPECT_TRUE(log->Contains("NullRenderer"));
}

TEST(WindowRunnerTest, AWindowWiderThanAPhoneShowsACentredPortraitPictureOfItsFullHeight) {
    // The picture is at most 9:16 of the window's height. For 2340x1080 that is 607.5, rounded to
    // 608, and the left edge is (2340 - 608) / 2 = 866. For 541x960 the spare pixel halves to 0 in
    // whole numbers, so the picture starts at the left edge.
    const struct {
        glm::ivec2 window;
        glm::ivec2 picture;
        glm::ivec2 at;
    } cases[] = {
        {{540, 960}, {540, 960}, {0, 0}},       // the phone's own shape
        {{400, 960}, {400, 960}, {0, 0}},       // narrower: all of it
        {{2340, 1080}, {608, 1080}, {866, 0}},  // a landscape phone
        {{1080, 1080}, {608, 1080}, {236, 0}},  // square
        {{541, 960}, {540, 960}, {0, 0}},       // one pixel too wide: the odd pixel goes to the sides
        {{0, 0}, {0, 0}, {0, 0}},               // minimised
    };
    for (const auto& c : cases) {
        // Called on the class without a runner, so this test needs neither a window nor a display.
        const auto [picture, at] = engine::WindowRunner::PictureFor(c.window);
        EXPECT_EQ(picture, c.picture) << c.window.x << "x" << c.window.y;
        EXPECT_EQ(at, c.at) << c.window.x << "x" << c.window.y;
    }
}

TEST(CreateRunnerTest, WithoutDisplayOffscreenFallsBackAndAWindowIsAnError) {
    NoDisplay noDisplay;
    testing_support::LogCapture log;
    {
        engine::Engine engine;
        auto offscreen = engine::CreateRunner(engine, Desc(RunnerMode::Offscreen));
        ASSERT_TRUE(offscreen);
        EXPECT_FALSE(offscreen.runner->DrawsWithGl());
        EXPECT_TRUE(log->Contains("running headless with the NullRenderer"));
        EXPECT_EQ(offscreen.runner->RunFrames(2), 2);
    }
    engine::Engine engine;
    auto window = engine::CreateRunner(engine, Desc(RunnerMode::Window));
    // Unlike the off-screen mode, a window is not replaced by a headless runner: the result is
    // false and carries the reason in its error.
    EXPECT_FALSE(window);
    EXPECT_NE(window.error.find("cannot open the window"), std::string::npos) << window.error;
}

// The tests below need a display (ctest runs them again under xvfb-run).

TEST(GlRunnerTest, OffscreenDrawsTheSceneWithGlAndScreenshotsIt) {
    // GTEST_SKIP returns from the function it stands in, so it has to be in the test body; inside
    // a helper the test would carry on.
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    testing_support::TempDir dir;
    engine::Engine engine;
    BuildRedBoxScene(engine);
    auto result = engine::CreateRunner(engine, Desc(RunnerMode::Offscreen));
    ASSERT_TRUE(result);
    engine::IRunner& runner = *result.runner;
    ASSERT_TRUE(runner.DrawsWithGl());
    EXPECT_EQ(runner.RunFrames(3), 3);
    EXPECT_GT(runner.Renderer().Stats().drawCalls, 0);
    const engine::Image image = runner.Renderer().ReadPixels();
    ASSERT_FALSE(image.Empty());
    // The size is asked of the runner rather than taken from the description, so the centre is
    // right even if the drawable differs from what was requested.
    const glm::ivec2 size = runner.DrawableSize();
    const auto centre = image.At(size.x / 2, size.y / 2);
    // Compares channels instead of an exact colour, which leaves room for lighting. A culled
    // square would show the bluish background here and fail.
    EXPECT_GT(centre.r, 2 * centre.g) << int(centre.r) << " " << int(centre.g);  // the square was not culled
    EXPECT_GT(centre.r, 2 * centre.b);
    const auto corner = image.At(2, 2);
    EXPECT_GT(corner.b, 150);  // background
    ASSERT_TRUE(runner.Screenshot(dir / "shot.png"));
    EXPECT_TRUE(IsPng(dir / "shot.png"));
}

TEST(GlRunnerTest, AVisibleWindowsScreenshotIsItsLastFrameAfterTheSwap) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    testing_support::TempDir dir;
    engine::Engine engine;
    BuildRedBoxScene(engine);
    auto result = engine::CreateRunner(engine, Desc(RunnerMode::Window));
    ASSERT_TRUE(result && result.runner->DrawsWithGl()) << result.error;
    engine::IRunner& runner = *result.runner;
    EXPECT_EQ(runner.RunFrames(3), 3);
    // The frames went straight into the window and were swapped away; after a swap the back buffer may
    // hold anything (here: another picture), yet the screenshot shows the last frame.
    engine::FrameData other;
    // Pure green with no scene items: a screenshot taken from the back buffer would fail both the
    // red test at the centre and the blue test in the corner.
    other.backgroundTop = other.backgroundBottom = {0, 1, 0};
    runner.Renderer().Render(other);
    ASSERT_TRUE(runner.Screenshot(dir / "shot.png"));
    EXPECT_TRUE(IsPng(dir / "shot.png"));
    const engine::Image image = runner.Renderer().ReadPixels();
    ASSERT_FALSE(image.Empty());
    const glm::ivec2 size = runner.DrawableSize();
    const auto centre = image.At(size.x / 2, size.y / 2);
    EXPECT_GT(centre.r, 2 * centre.g) << int(centre.r) << " " << int(centre.g);
    EXPECT_GT(image.At(2, 2).b, 150) << "background";
}

TEST(GlRunnerTest, AWarmUpFollowsItsFrameIsBookedApartFromItsCostAndLeavesTheScreenshotAlone) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    testing_support::TempDir dir;
    engine::Engine engine;
    BuildRedBoxScene(engine);
    auto result = engine::CreateRunner(engine, Desc(RunnerMode::Offscreen));
    ASSERT_TRUE(result && result.runner->DrawsWithGl());
    // The warm-up request is made through WindowRunner, not the IRunner interface. The cast also
    // proves that the off-screen mode with GL is served by that class.
    auto* windowed = dynamic_cast<engine::WindowRunner*>(result.runner.get());
    ASSERT_NE(windowed, nullptr);
    const auto file = dir.Path() / "frames.csv";
    auto stats = std::make_shared<engine::FrameStats>(file);
    windowed->SetFrameStats(stats);
    windowed->RunFrames(1);
    // The request covers the next frame alone. Of the two frames run below, the first is followed
    // by a warm-up and the second is not.
    windowed->WarmUpAfterThisFrame();
    windowed->RunFrames(2);
    // A copy, so it keeps the counts of this moment while the renderer goes on to the next frame.
    const auto drawn = windowed->Renderer().Stats();
    // The last frame is followed by a warm-up, which draws over the target the screenshot reads.
    windowed->WarmUpAfterThisFrame();
    windowed->RunFrames(1);
    // Both runs draw the same scene, so a different item count would mean the warm-up's own
    // drawing had leaked into the statistics.
    EXPECT_EQ(windowed->Renderer().Stats().drawItems, drawn.drawItems) << "the stats are the frame's";
    EXPECT_EQ(windowed->Renderer().Stats().frames, drawn.frames + 1);
    ASSERT_TRUE(windowed->Screenshot(dir / "shot.png"));
    const engine::Image image = windowed->Renderer().ReadPixels();
    ASSERT_FALSE(image.Empty());
    const glm::ivec2 size = windowed->DrawableSize();
    const auto centre = image.At(size.x / 2, size.y / 2);
    EXPECT_GT(centre.r, 2 * centre.g) << "the red box, not the warm-up's leftovers";
    windowed->SetFrameStats(nullptr);
    stats.reset();

    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::vector<double> warmUps;
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream cells(line);
        std::string cell;
        for (int c = 0; c < 16 && std::getline(cells, cell, ','); ++c) row.push_back(std::stod(cell));
        ASSERT_EQ(row.size(), 16u);
        // Column 13 is warmup_ms, which the sum below stops short of.
        warmUps.push_back(row[13]);
        double cost = 0.0;
        for (size_t c = 2; c <= 12; ++c) cost += row[c];
        EXPECT_NEAR(row[15], cost, 0.01) << "the warm-up is not part of the frame's cost";
    }
    // Rows come from runs of 1, 2 and 1 frames, with requests before the second and the third run.
    // Warm-up time is therefore expected in rows 1 and 3 and zero in rows 0 and 2.
    ASSERT_EQ(warmUps.size(), 4u);
    EXPECT_EQ(warmUps[0], 0.0);
    EXPECT_GT(warmUps[1], 0.0);
    EXPECT_EQ(warmUps[2], 0.0) << "once per request";
    EXPECT_GT(warmUps[3], 0.0);
}

TEST(GlRunnerTest, WindowEventsReachTheSinkAndAQuitStopsTheRun) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    engine::Engine engine;
    BuildRedBoxScene(engine);
    auto result = engine::CreateRunner(engine, Desc(RunnerMode::Offscreen));
    ASSERT_TRUE(result && result.runner->DrawsWithGl());
    engine::IRunner& runner = *result.runner;
    std::vector<engine::InputEventType> received;
    runner.SetInputSink([&received](const engine::WindowEvent& e) { received.push_back(e.type); });
    int quitting = 0;
    auto subscription = engine.GetApplication().OnQuitting([&quitting] { ++quitting; });
    EXPECT_EQ(runner.RunFrames(1), 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_SPACE;
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on failure.
    ASSERT_EQ(SDL_PushEvent(&key), 1);
    EXPECT_EQ(runner.RunFrames(1), 1);
    // The whole list is compared, so an extra event passed to the sink in either frame would fail
    // the test as well.
    EXPECT_EQ(received, std::vector<engine::InputEventType>{engine::InputEventType::KeyDown});

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    // The quit event is handled before a frame is run, so none of the 5 counts. A Quit called from
    // a component differs: its frame is still completed and counted.
    EXPECT_EQ(runner.RunFrames(5), 0);
    EXPECT_TRUE(runner.Stopped());
    EXPECT_EQ(quitting, 1);
}

TEST(GlRunnerTest, HeadlessScreenshotRendersOffscreenOnceAndLeavesNoWindow) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    testing_support::LogCapture log;
    testing_support::TempDir dir;
    engine::Engine engine;
    BuildRedBoxScene(engine);
    engine::HeadlessRenderRunner runner(engine, Desc(RunnerMode::Headless));
    runner.RunFrames(2);
    ASSERT_TRUE(runner.Screenshot(dir / "shot.png"));
    EXPECT_TRUE(IsPng(dir / "shot.png"));
    EXPECT_TRUE(log->Contains("screenshot rendered off-screen")) << "no GL under this display";
    // The GL context used for the picture is no longer current afterwards, and the runner can go
    // on with headless frames.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(runner.RunFrames(1), 1);
}

}  // namespace
