/*
 * Composes complete frames by hand, without running the game: a small office with sleepers and the
 * home screen, the same set with a chosen number of sleepers, and a heavy load of meshes,
 * billboards and UI. Each builder sets light and camera, then calls helpers that append to the
 * frame's items, billboards and ui lists, taking meshes from the caller's MeshLibrary. Movement
 * comes from the seconds argument alone and the random sequences restart from fixed seeds, so
 * equal arguments describe the same picture. Later UI entries are meant to lie over earlier ones,
 * so their order matters.
 */
#include "PreviewScene.h"

#include <cmath>
#include <numbers>
#include <string>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "engine/render/Colour.h"

namespace preview {

namespace {

using engine::Rgb;
constexpr float Pi = std::numbers::pi_v<float>;

// The office palette: warm grey floor, pale blue walls, orange chairs; no pure black or white.
constexpr glm::vec4 Floor = Rgb(0xCBBFB2);
constexpr glm::vec4 Wall = Rgb(0xA9C7DF);
constexpr glm::vec4 WallLow = Rgb(0x93B4CE);
constexpr glm::vec4 Chair = Rgb(0xF28C3A);
constexpr glm::vec4 Desk = Rgb(0xEADBC6);
constexpr glm::vec4 Screen = Rgb(0x3E4A63);
constexpr glm::vec4 Pot = Rgb(0xD9774B);
constexpr glm::vec4 Leaf = Rgb(0x6DBF6A);
constexpr glm::vec4 Paper = Rgb(0xF3EFE6);
constexpr glm::vec4 Ink = Rgb(0x3A2E3F);
constexpr glm::vec4 Lips = Rgb(0x9A5260);
// Navy, Cream and Accent also appear further down as literal hex values (timer disc, hint, list
// rows, one confetti colour), so changing a constant here doesn't recolour those.
constexpr glm::vec4 Navy = Rgb(0x2E3552);
constexpr glm::vec4 Cream = Rgb(0xFFF7EA);
constexpr glm::vec4 Accent = Rgb(0xFF9A3C);
constexpr glm::vec4 Done = Rgb(0x79C96B);

// Scales first, then turns about Y by yaw in radians, then moves. With position (2, 0, 0), yaw of
// a quarter turn and scale 2, the point (0, 0, 1) goes to (0, 0, 2), (2, 0, 0) and finally (4, 0,
// 0).
glm::mat4 Trs(glm::vec3 position, float yaw = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, yaw, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, scale);
}

engine::Material Lit(glm::vec4 colour, float rim = 0.0f, float gloss = 0.25f) {
    engine::Material m;
    m.colour = colour;
    m.rim = rim;
    m.gloss = gloss;
    return m;
}

// Items cast no shadow unless asked to. Callers that need a further field set it on
// frame.items.back() straight after this call.
void Add(engine::FrameData& frame, engine::MeshId mesh, engine::Material material, glm::mat4 model,
         bool shadow = false) {
    frame.items.push_back({mesh, material, model, shadow, {}});
}

void SetCamera(engine::FrameData& frame, glm::ivec2 size, glm::vec3 eye, glm::vec3 target) {
    // A zero height falls back to a square aspect instead of dividing by zero.
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    frame.camera.position = eye;
    frame.camera.view = glm::lookAt(eye, target, glm::vec3(0.0f, 1.0f, 0.0f));
    // The 48 degrees are vertical, so the width seen depends on the aspect: a 1080 by 1920 picture
    // shows only about 28 degrees across.
    frame.camera.projection = glm::perspective(glm::radians(48.0f), aspect, 0.1f, 80.0f);
}

// Shared by the three builders so that their pictures are lit alike. The direction points the way
// the light travels, down and to the right, and is not of unit length (about 1.19).
void SetLight(engine::FrameData& frame) {
    // Warm key from the upper left, cool sky ambient.
    frame.light.direction = {0.55f, -1.0f, -0.35f};
    frame.light.colour = {1.0f, 0.93f, 0.80f};
    frame.light.intensity = 1.05f;
    frame.ambient.sky = {0.66f, 0.74f, 0.88f};
    frame.ambient.ground = {0.50f, 0.46f, 0.46f};
    frame.ambient.intensity = 0.62f;
    frame.backgroundTop = {0.73f, 0.83f, 0.92f};
    frame.backgroundBottom = {0.93f, 0.89f, 0.84f};
    frame.fogColour = {0.86f, 0.88f, 0.91f};
    // From the preview camera the middle of the back wall is about 15.4 units away, so the office
    // lies mostly in front of the fog and the wall just inside it.
    frame.fogStart = 14.0f;
    frame.fogEnd = 40.0f;
}

/// A sleeper: capsule body, a large sphere head, sphere hands, closed-eye arcs and an "o" mouth.
void AddCharacter(engine::FrameData& frame, engine::MeshLibrary& meshes, glm::vec3 position, float yaw,
                  glm::vec4 skin, glm::vec4 shirt, float breathe) {
    const auto body = meshes.Get(engine::MeshDesc::Capsule(0.32f, 1.1f));
    const auto head = meshes.Get(engine::MeshDesc::Sphere(0.36f, 32, 20));
    const auto hand = meshes.Get(engine::MeshDesc::Sphere(0.1f, 16, 10));
    const auto eye = meshes.Get(engine::MeshDesc::Torus(0.075f, 0.02f, 12, 6, Pi));
    const auto mouth = meshes.Get(engine::MeshDesc::Torus(0.038f, 0.014f, 16, 6));
    // Parts are placed relative to the sleeper's feet, so position and yaw move the whole figure.
    const glm::mat4 root = Trs(position, yaw);
    // A breath between -1 and 1 gives 0.975 to 1.025. It widens the body in x and z only, so the
    // capsule keeps its height and its foot stays on the floor.
    const float puff = 1.0f + 0.025f * breathe;
    Add(frame, body, Lit(shirt, 0.55f), root * Trs({0.0f, 0.55f, 0.0f}, 0.0f, {puff, 1.0f, puff}), true);
    Add(frame, hand, Lit(skin, 0.5f), root * Trs({-0.38f, 0.5f, 0.08f}));
    Add(frame, hand, Lit(skin, 0.5f), root * Trs({0.38f, 0.5f, 0.08f}));
    // The head droops forward a little and bobs with the breath.
    glm::mat4 face = root * glm::translate(glm::mat4(1.0f), {0.0f, 1.38f + 0.015f * breathe, 0.02f});
    // About 10 degrees, tipping the top of the head towards +Z, the side the face is on. Eyes and
    // mouth are built from this matrix and so follow the droop and the bob.
    face = glm::rotate(face, 0.18f, glm::vec3(1.0f, 0.0f, 0.0f));
    Add(frame, head, Lit(skin, 0.55f), face);
    // Tori lie in the XZ plane; a quarter turn about X stands them on the face, the half arc hanging down.
    const glm::mat4 upright = glm::rotate(glm::mat4(1.0f), Pi * 0.5f, glm::vec3(1.0f, 0.0f, 0.0f));
    for (float side : {-1.0f, 1.0f}) {
        // The offset is about 0.357 long against a head radius of 0.36, which sets the eye right
        // at the surface. Moving it sideways or up needs a smaller z, or it floats off the head.
        // The mouth's offset, about 0.356, follows the same rule.
        Add(frame, eye, Lit(Ink, 0.0f, 0.0f),
            face * glm::translate(glm::mat4(1.0f), {side * 0.14f, 0.05f, 0.325f}) * upright);
    }
    Add(frame, mouth, Lit(Lips, 0.0f, 0.1f),
        face * glm::translate(glm::mat4(1.0f), {0.0f, -0.12f, 0.335f}) * upright);
}

// Builds the fixed office. The floor's top face is at y = 0, and the furniture, sleepers and ball
// are placed on that height.
void AddSet(engine::FrameData& frame, engine::MeshLibrary& meshes) {
    const auto floor = meshes.Get(engine::MeshDesc::RoundedBox({9.0f, 0.5f, 13.0f}, 0.2f, 3)
                                      .WithGradient(glm::vec4(0.93f, 0.93f, 0.93f, 1.0f), glm::vec4(1.0f)));
    engine::Material floorMaterial = Lit(Floor, 0.0f, 0.05f);
    // Switched on for the floor because its mesh is described with a gradient; the other materials
    // here keep a plain colour.
    floorMaterial.vertexColour = true;
    Add(frame, floor, floorMaterial, Trs({0.0f, -0.25f, -1.0f}));
    const auto wall = meshes.Get(engine::MeshDesc::RoundedBox({9.0f, 3.2f, 0.4f}, 0.15f, 3));
    // Half of the 3.2 height puts the wall's foot on the floor, and its back face at z = -7.5
    // lines up with the floor's rear edge. The side wall meets the left edge at x = -4.5 in the
    // same way.
    Add(frame, wall, Lit(Wall, 0.0f, 0.05f), Trs({0.0f, 1.6f, -7.3f}));
    const auto sideWall = meshes.Get(engine::MeshDesc::RoundedBox({0.4f, 1.2f, 9.0f}, 0.15f, 3));
    Add(frame, sideWall, Lit(WallLow, 0.0f, 0.05f), Trs({-4.3f, 0.6f, -2.8f}));

    const auto deskTop = meshes.Get(engine::MeshDesc::RoundedBox({2.4f, 0.16f, 1.1f}, 0.07f));
    const auto leg = meshes.Get(engine::MeshDesc::Cylinder(0.06f, 0.82f, 12));
    const auto monitor = meshes.Get(engine::MeshDesc::RoundedBox({0.9f, 0.6f, 0.08f}, 0.05f));
    const auto seat = meshes.Get(engine::MeshDesc::RoundedBox({0.7f, 0.16f, 0.7f}, 0.07f));
    const auto back = meshes.Get(engine::MeshDesc::RoundedBox({0.7f, 0.7f, 0.14f}, 0.07f));
    const auto stem = meshes.Get(engine::MeshDesc::Cylinder(0.05f, 0.42f, 10));

    const glm::vec3 desk{-1.6f, 0.0f, -4.2f};
    Add(frame, deskTop, Lit(Desk), Trs(desk + glm::vec3(0.0f, 0.9f, 0.0f)), true);
    // Legs 0.82 high centred at 0.41 end at 0.82, exactly where the 0.16 thick top, centred at
    // 0.9, begins. Changing one of these numbers means changing the others.
    for (float x : {-1.05f, 1.05f}) {
        for (float z : {-0.45f, 0.45f}) {
            Add(frame, leg, Lit(Desk), Trs(desk + glm::vec3(x, 0.41f, z)));
        }
    }
    Add(frame, monitor, Lit(Screen, 0.0f, 0.6f), Trs(desk + glm::vec3(0.2f, 1.32f, -0.3f), -0.15f), true);

    // The stem ends at 0.42 where the seat starts, and the back begins at 0.55, slightly inside
    // the seat, so no gap shows. Only the seat casts a shadow.
    for (const glm::vec3 chair : {glm::vec3{2.3f, 0.0f, -3.6f}, glm::vec3{-1.5f, 0.0f, -2.9f}}) {
        Add(frame, seat, Lit(Chair, 0.0f, 0.35f), Trs(chair + glm::vec3(0.0f, 0.5f, 0.0f)), true);
        Add(frame, back, Lit(Chair, 0.0f, 0.35f), Trs(chair + glm::vec3(0.0f, 0.9f, -0.3f)));
        Add(frame, stem, Lit(Rgb(0x8D8F99), 0.0f, 0.6f), Trs(chair + glm::vec3(0.0f, 0.21f, 0.0f)));
    }

    const auto pot = meshes.Get(engine::MeshDesc::Cylinder(0.32f, 0.55f, 20));
    const auto bush = meshes.Get(engine::MeshDesc::Sphere(0.42f, 20, 14));
    const auto cone = meshes.Get(engine::MeshDesc::Cone(0.3f, 0.8f, 20));
    Add(frame, pot, Lit(Pot), Trs({3.3f, 0.275f, -5.8f}), true);
    // The bush reaches down to 0.53, just below the pot's rim at 0.55, and the cone starts at 1.05
    // inside the bush, so the parts read as one plant.
    Add(frame, bush, Lit(Leaf, 0.2f), Trs({3.3f, 0.95f, -5.8f}));
    Add(frame, cone, Lit(Leaf, 0.2f), Trs({3.3f, 1.45f, -5.8f}));
}

// Three letters share one rising path, a third of a cycle apart. The phase shifts the cycle and
// the sway, so that neighbouring sleepers don't move in step.
void AddSleeperZs(engine::FrameData& frame, glm::vec3 head, float seconds, float phase) {
    for (int i = 0; i < 3; ++i) {
        float t = seconds * 0.28f + phase + static_cast<float>(i) / 3.0f;
        // Keeps the fraction as the letter's age from 0 to 1; a cycle lasts about 3.6 s. At 3 s
        // with phase 0 the second letter has 0.84 + 0.33 = 1.17, so its age is 0.17.
        t -= std::floor(t);
        engine::Billboard z;
        z.shape = engine::SpriteShape::LetterZ;
        z.position = head + glm::vec3(0.25f + 0.18f * std::sin(t * 5.0f + phase), 0.35f + t * 1.1f, 0.0f);
        z.size = 0.2f + 0.18f * t;
        // The opacity is zero at both ends of the cycle, which hides the jump from the top of the
        // path back to the head.
        z.colour = {0.93f, 0.96f, 1.0f, std::sin(Pi * t) * 0.95f};
        z.rotation = 0.25f * std::sin(t * 4.0f + phase);
        frame.billboards.push_back(z);
    }
}

void AddStarBurst(engine::FrameData& frame, glm::vec3 centre, float seconds) {
    // Swings between 0 and 1, moving the stars between 0.35 and 0.5 from the centre.
    const float t = 0.5f + 0.5f * std::sin(seconds * 2.0f);
    for (int i = 0; i < 7; ++i) {
        const float a = static_cast<float>(i) / 7.0f * 2.0f * Pi + 0.3f;
        engine::Billboard star;
        star.shape = engine::SpriteShape::Star;
        star.position = centre + glm::vec3(std::cos(a), std::sin(a), 0.0f) * (0.35f + 0.15f * t);
        star.size = 0.26f;
        star.colour = Rgb(0xFFD54A, 0.95f);
        star.rotation = a;
        frame.billboards.push_back(star);
        engine::Billboard glow;
        // Seven stars are about 0.9 radians apart, so 0.45 puts a glow midway between two of them.
        // The glows stay at a radius of 0.6 while the stars pulse.
        glow.position = centre + glm::vec3(std::cos(a + 0.45f), std::sin(a + 0.45f), 0.0f) * 0.6f;
        glow.size = 0.22f;
        glow.colour = Rgb(0xFFF1B8, 0.8f);
        frame.billboards.push_back(glow);
    }
}

void AddConfetti(engine::FrameData& frame, int count, float seconds, glm::vec3 low, glm::vec3 high) {
    constexpr glm::vec4 colours[] = {Rgb(0xFF6B6B), Rgb(0xFFD54A), Rgb(0x5BC0EB),
                                     Rgb(0x9BE564), Rgb(0xC58BF2), Rgb(0xFF9A3C)};
    // The seed is reset on every call, so a piece draws the same numbers each frame and moves
    // smoothly; a seed kept between calls would scatter the confetti anew.
    std::uint32_t seed = 12345;
    auto random = [&seed] {
        // Unsigned arithmetic wraps at 32 bits by definition. The upper 24 bits divided by 2^24
        // give a value from 0 up to but not including 1, which a float holds exactly; the first
        // draw here is about 0.020.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        engine::Billboard c;
        c.shape = engine::SpriteShape::Confetti;
        // Braces fix the order of the three calls from left to right; with parentheses the
        // compiler could choose another order and so another layout.
        const glm::vec3 r{random(), random(), random()};
        glm::vec3 p = low + (high - low) * r;
        float fall = p.y - seconds * (0.4f + 0.3f * r.x);
        const float span = high.y - low.y;
        // Wraps the height into the box. fmod keeps the sign of its first argument, hence the
        // added span and second fmod: with low 1 and high 4.5, a height of -1 gives -2, then 1.5,
        // and ends at 2.5. The box must have some height, as a span of zero gives no valid result.
        fall = low.y + std::fmod(std::fmod(fall - low.y, span) + span, span);
        c.position = {p.x + 0.1f * std::sin(seconds * 2.0f + r.z * 6.0f), fall, p.z};
        c.size = 0.12f + 0.05f * r.y;
        c.colour = colours[i % 6];
        c.rotation = seconds * (2.0f + 3.0f * r.z) + r.x * 6.0f;
        frame.billboards.push_back(c);
    }
}

/// The home screen: title panel, progress marks, a timer, the hint and the play button.
void AddUi(engine::FrameData& frame, glm::ivec2 size, float seconds) {
    // The layout is written for a width of 1080 and scaled by width alone; a 540 wide picture
    // halves it. Height isn't considered, and the button reaches down to about 1752 layout units.
    const float s = static_cast<float>(size.x) / 1080.0f;
    // Takes the corner and size in layout units and scales them, radius included. The text helper
    // below takes the centre of the line instead.
    auto quad = [&](glm::vec2 p, glm::vec2 q, glm::vec4 colour, engine::UiShape shape, float radius = 0.0f) {
        engine::UiQuad u;
        u.position = p * s;
        u.size = q * s;
        u.colour = colour;
        u.shape = shape;
        u.radius = radius * s;
        return u;
    };
    auto text = [&](std::string t, glm::vec2 p, float px, glm::vec4 colour, bool bold) {
        engine::TextRun r;
        r.text = std::move(t);
        r.position = p * s;
        r.size = px * s;
        r.colour = colour;
        r.bold = bold;
        r.align = engine::TextAlign::Center;
        r.vAlign = engine::TextVAlign::Middle;
        return r;
    };
    auto& ui = frame.ui;
    ui.emplace_back(quad({90, 90}, {900, 250}, Cream, engine::UiShape::Panel, 70));
    ui.emplace_back(text("Drowsel", {540, 200}, 130, Navy, true));
    ui.emplace_back(text("Level 3", {540, 295}, 46, Rgb(0x7A809A), false));

    // Progress: one circle per sleeper, the woken ones filled.
    for (int i = 0; i < 3; ++i) {
        // The marks sit at 390, 540 and 690, centred on the 1080 wide layout. Subtracting half the
        // size turns a centre into the corner quad expects; the filled circle leaves a rim of 14
        // units.
        const glm::vec2 c{390.0f + 150.0f * static_cast<float>(i), 440.0f};
        ui.emplace_back(quad(c - 52.0f, {104, 104}, Rgb(0xFFFFFF, 0.85f), engine::UiShape::Circle));
        if (i < 2) {
            ui.emplace_back(quad(c - 38.0f, {76, 76}, Done, engine::UiShape::Circle));
        }
    }
    // The wake timer: a radial fill over a dim disc.
    const glm::vec2 timer{940, 440};
    ui.emplace_back(quad(timer - 62.0f, {124, 124}, Rgb(0x2E3552, 0.35f), engine::UiShape::Circle));
    engine::UiQuad fill = quad(timer - 54.0f, {108, 108}, Accent, engine::UiShape::Circle);
    fill.fillMethod = engine::FillMethod::Radial360;
    // Swings between 0.54 and 0.70 of a full turn. The cream disc added next covers the middle and
    // leaves a ring 24 units wide.
    fill.fillAmount = 0.62f + 0.08f * std::sin(seconds);
    ui.emplace_back(fill);
    ui.emplace_back(quad(timer - 30.0f, {60, 60}, Cream, engine::UiShape::Circle));

    engine::TextRun hint = text("Flick to <color=#FF8A2A><b>wake</b></color> every sleeper", {540, 1470}, 50,
                                Rgb(0x2E3552), false);
    ui.emplace_back(quad({170, 1425}, {740, 92}, Rgb(0xFFFFFF, 0.7f), engine::UiShape::RoundedRect, 46));
    // Appended after its backing panel, although built before it, so that the text lies on top.
    ui.emplace_back(hint);

    const float pulse = 1.0f + 0.02f * std::sin(seconds * 4.0f);
    const glm::vec2 buttonSize = glm::vec2(620, 180) * pulse;
    const glm::vec2 buttonCentre{540, 1660};
    // The corner is recomputed from the pulsing size, so the button grows evenly around its
    // centre; its label keeps a constant size.
    ui.emplace_back(quad(buttonCentre - buttonSize * 0.5f, buttonSize, Accent, engine::UiShape::Panel, 90));
    ui.emplace_back(text("Tap to play", buttonCentre - glm::vec2(0, 6), 78, Cream, true));
}

}  // namespace

// The preview picture: two sleepers who breathe out of step, their letters, the waiting ball,
// effects and the home screen.
engine::FrameData BuildPreviewFrame(engine::MeshLibrary& meshes, glm::ivec2 size, float seconds) {
    engine::FrameData frame;
    SetLight(frame);
    SetCamera(frame, size, {0.0f, 5.4f, 7.6f}, {0.0f, 0.7f, -2.2f});
    AddSet(frame, meshes);

    const float breathe = std::sin(seconds * 1.6f);
    AddCharacter(frame, meshes, {-1.5f, 0.0f, -2.2f}, 0.35f, Rgb(0xF1C7A5), Rgb(0x5B8FD9), breathe);
    AddCharacter(frame, meshes, {1.5f, 0.0f, -1.6f}, -0.4f, Rgb(0xB9815E), Rgb(0x9D6FD0),
                 std::sin(seconds * 1.6f + 1.3f));
    // The base of the letters is the sleeper's position raised by 1.6. It is written out again
    // here, so moving a sleeper means changing both calls.
    AddSleeperZs(frame, {-1.5f, 1.6f, -2.2f}, seconds, 0.0f);
    AddSleeperZs(frame, {1.5f, 1.6f, -1.6f}, seconds, 0.45f);

    // The pickable waits at the throw origin in the lower third of the screen.
    const auto ball = meshes.Get(engine::MeshDesc::Sphere(0.3f, 24, 16));
    const float bob = 0.05f * std::sin(seconds * 3.0f);
    Add(frame, ball, Lit(Paper, 0.35f, 0.4f), Trs({0.0f, 0.3f + bob, 0.3f}), true);
    // Pins the shadow's ground to the floor height while the ball bobs above it. It edits the last
    // item, so it must directly follow the ball's Add.
    frame.items.back().shadowGround = 0.0f;

    AddStarBurst(frame, {2.0f, 2.1f, -3.6f}, seconds);
    AddConfetti(frame, 36, seconds, {-3.0f, 1.0f, -5.0f}, {3.0f, 4.5f, -0.5f});
    AddUi(frame, size, seconds);
    return frame;
}

// Uses the preview's set and camera but scales the number of sleepers; zero leaves just the set,
// the ball, the effects and the UI.
engine::FrameData BuildSleepersFrame(engine::MeshLibrary& meshes, glm::ivec2 size, float seconds,
                                     int sleepers) {
    engine::FrameData frame;
    SetLight(frame);
    SetCamera(frame, size, {0.0f, 5.4f, 7.6f}, {0.0f, 0.7f, -2.2f});
    AddSet(frame, meshes);
    const glm::vec4 skins[] = {Rgb(0xF1C7A5), Rgb(0xB9815E), Rgb(0x8D5A3B), Rgb(0xFFDBC2)};
    const glm::vec4 shirts[] = {Rgb(0x5B8FD9), Rgb(0x9D6FD0), Rgb(0x6CC28B), Rgb(0xF08A5D)};
    // Rounds up to rows of four: five sleepers need two rows. A single row takes depth 0.5 below,
    // which avoids dividing by zero and puts it at z = -3.3.
    const int rows = (sleepers + 3) / 4;
    for (int i = 0; i < sleepers; ++i) {
        const int column = i % 4;
        const int row = i / 4;
        // Rows fill the floor from the back wall to the throw origin, however many there are.
        const float depth = rows > 1 ? static_cast<float>(row) / static_cast<float>(rows - 1) : 0.5f;
        // Columns run from x = -2.1 to 2.1 and rows from z = -5.6 to -1.0. More rows are packed
        // closer together instead of extending past the floor.
        const glm::vec3 at{-2.1f + 1.4f * static_cast<float>(column), 0.0f, -5.6f + 4.6f * depth};
        const float phase = 0.37f * static_cast<float>(i);
        // The yaw goes from 0.3 in the left column to -0.3 in the right, turning the sleepers
        // inwards. Skin follows the column and shirt the row, so 16 sleepers pass before a pairing
        // repeats.
        AddCharacter(frame, meshes, at, 0.3f - 0.2f * static_cast<float>(column), skins[i % 4],
                     shirts[(i / 4) % 4], std::sin(seconds * 1.6f + phase));
        AddSleeperZs(frame, at + glm::vec3(0.0f, 1.6f, 0.0f), seconds, phase);
    }
    const auto ball = meshes.Get(engine::MeshDesc::Sphere(0.3f, 24, 16));
    Add(frame, ball, Lit(Paper, 0.35f, 0.4f), Trs({0.0f, 0.3f, 1.2f}), true);
    frame.items.back().shadowGround = 0.0f;
    AddConfetti(frame, 36, seconds, {-3.0f, 1.0f, -5.0f}, {3.0f, 4.5f, -0.5f});
    AddUi(frame, size, seconds);
    return frame;
}

// A synthetic load for measuring: 40 turning meshes that cast shadows, 500 billboards and a double
// layer of UI, with fixed counts so that runs compare.
engine::FrameData BuildBenchFrame(engine::MeshLibrary& meshes, glm::ivec2 size, float seconds) {
    engine::FrameData frame;
    SetLight(frame);
    SetCamera(frame, size, {0.0f, 7.5f, 9.5f}, {0.0f, 0.5f, -2.0f});
    const auto floor = meshes.Get(engine::MeshDesc::RoundedBox({12.0f, 0.5f, 16.0f}, 0.2f, 3));
    Add(frame, floor, Lit(Floor, 0.0f, 0.05f), Trs({0.0f, -0.25f, -2.0f}));

    const engine::MeshId kinds[] = {
        meshes.Get(engine::MeshDesc::RoundedBox({0.8f, 0.8f, 0.8f}, 0.12f)),
        meshes.Get(engine::MeshDesc::Sphere(0.42f, 24, 16)),
        meshes.Get(engine::MeshDesc::Capsule(0.3f, 1.0f)),
        meshes.Get(engine::MeshDesc::Cylinder(0.35f, 0.8f)),
        meshes.Get(engine::MeshDesc::Torus(0.32f, 0.12f)),
    };
    constexpr glm::vec4 colours[] = {Chair, Wall,          Leaf,          Pot,
                                     Desk,  Rgb(0x5B8FD9), Rgb(0x9D6FD0), Rgb(0xF1C7A5)};
    for (int i = 0; i < 40; ++i) {
        const int col = i % 8;
        const int row = i / 8;
        const glm::vec3 p{-4.2f + 1.2f * static_cast<float>(col), 0.5f,
                          -8.0f + 1.6f * static_cast<float>(row)};
        // Mesh and colour cycle with lengths 5 and 8, which share no factor, so the 40 items show
        // each pairing once. Adding i to the angle keeps them from turning in unison.
        Add(frame, kinds[i % 5], Lit(colours[(i * 3) % 8], i % 2 == 0 ? 0.5f : 0.0f),
            Trs(p, seconds + static_cast<float>(i)), true);
    }

    std::uint32_t seed = 777;
    auto random = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 500; ++i) {
        engine::Billboard b;
        // The cast relies on SpriteShape having values for 0 to 3.
        b.shape = static_cast<engine::SpriteShape>(i % 4);
        // Each billboard takes six draws in a fixed order: three for position, then size, opacity
        // and rotation. Adding or skipping a draw shifts the numbers of the billboards after it.
        b.position = {-5.0f + 10.0f * random(),
                      0.3f + 4.0f * random() + 0.2f * std::sin(seconds + static_cast<float>(i)),
                      -9.0f + 9.0f * random()};
        b.size = 0.15f + 0.25f * random();
        b.colour = {colours[i % 8].r, colours[i % 8].g, colours[i % 8].b, 0.6f + 0.4f * random()};
        b.rotation = seconds * 2.0f + random() * 6.0f;
        frame.billboards.push_back(b);
    }

    AddUi(frame, size, seconds);
    // A second screen's worth of UI on top: a pop-up with a list, so the UI pass is full.
    const float s = static_cast<float>(size.x) / 1080.0f;
    for (int i = 0; i < 6; ++i) {
        engine::UiQuad row;
        // Rows are 100 high at a pitch of 120 and fill 620 to 1320, between the progress marks and
        // the hint of the home screen beneath.
        row.position = glm::vec2(140, 620 + 120 * i) * s;
        row.size = glm::vec2(800, 100) * s;
        row.colour = Rgb(0xFFF7EA, 0.9f);
        row.shape = engine::UiShape::Panel;
        row.radius = 40 * s;
        frame.ui.emplace_back(row);
        engine::UiQuad mark;
        // Inset by 20 units, which also centres the 60 unit mark in the row's height of 100.
        mark.position = glm::vec2(170, 640 + 120 * i) * s;
        mark.size = glm::vec2(60, 60) * s;
        mark.colour = Done;
        mark.shape = engine::UiShape::Circle;
        mark.fillMethod = engine::FillMethod::Radial360;
        // Runs from one sixth in the first row to a full circle in the last, so partial and
        // complete fills are both drawn.
        mark.fillAmount = static_cast<float>(i + 1) / 6.0f;
        frame.ui.emplace_back(mark);
        engine::TextRun label;
        label.text = "Level " + std::to_string(i + 1) + "  <color=#FF8A2A>" + std::to_string(3 * i + 2) +
                     " sleepers</color>";
        label.position = glm::vec2(260, 670 + 120 * i) * s;
        label.size = 44 * s;
        label.colour = Navy;
        label.vAlign = engine::TextVAlign::Middle;
        frame.ui.emplace_back(label);
    }
    return frame;
}

}  // namespace preview
