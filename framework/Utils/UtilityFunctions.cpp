/*
 * Holds helpers for vectors, bounds, log colours and canvas points, which keep no state, and the
 * display density, which is shared by the process. The named colour functions go through ToColor,
 * which writes each channel as two hex digits. GetPositionWithOffset reads the density through
 * GetScale, so it uses a scale of 1 until SetDisplayDpi has reported a positive value.
 */
#include "framework/Utils/UtilityFunctions.h"

#include <algorithm>
#include <cstdint>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/ui/Canvas.h"

namespace corvela {

namespace {
float displayDpi = 0.0f;

unsigned Channel(float value) {
    // Values outside 0..1 wrap instead of clamping: 0.92 gives 234 (EA), while 2.0 gives 510,
    // which the mask turns into 254. The signed step keeps negative values defined, since
    // converting a negative float straight to unsigned is not.
    return static_cast<unsigned>(static_cast<std::int64_t>(value * 255.0f)) & 0xFFu;
}
}  // namespace

glm::vec3 ProjectOnContactPlane(glm::vec3 direction, glm::vec3 normal) {
    // The result is not normalized again: (1, -1, 0) on a floor with normal (0, 1, 0) gives (1, 0,
    // 0).
    return direction - normal * glm::dot(direction, normal);
}

Bounds RendererBounds(const engine::GameObject& object) {
    Bounds bounds;
    for (auto* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->IsEnabled()) continue;
        const auto mesh = engine::BuildMesh(renderer->Mesh());
        const glm::mat4& toWorld = renderer->GetTransform().LocalToWorldMatrix();
        // The bits of i choose the maximum or minimum per axis, so 5 is max x, min y, max z. All
        // eight corners are needed because a rotation can make any of them the outermost.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local{i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x,
                                  i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                                  i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z};
            const glm::vec3 world = toWorld * glm::vec4(local, 1.0f);
            // The first corner replaces the zero defaults, which would otherwise pull the origin
            // into every box. Both lines read the flag, so it is cleared after them.
            bounds.min = bounds.empty ? world : glm::min(bounds.min, world);
            bounds.max = bounds.empty ? world : glm::max(bounds.max, world);
            bounds.empty = false;
        }
    }
    return bounds;
}

std::string ToColor(const std::string& value, glm::vec3 rgb) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}>{}</color>", Channel(rgb.r), Channel(rgb.g),
                       Channel(rgb.b), value);
}

// The engine's standard colours.
std::string ToYellow(const std::string& value) {
    return ToColor(value, {1.0f, 0.92f, 0.016f});
}
std::string ToCyan(const std::string& value) {
    return ToColor(value, {0.0f, 1.0f, 1.0f});
}
std::string ToMagenta(const std::string& value) {
    return ToColor(value, {1.0f, 0.0f, 1.0f});
}
std::string ToRed(const std::string& value) {
    return ToColor(value, {1.0f, 0.0f, 0.0f});
}
std::string ToGreen(const std::string& value) {
    return ToColor(value, {0.0f, 1.0f, 0.0f});
}
std::string ToBlue(const std::string& value) {
    return ToColor(value, {0.0f, 0.0f, 1.0f});
}

glm::vec2 CanvasPoint(const engine::Canvas& canvas, glm::vec2 screenPoint) {
    const glm::vec2 screen = canvas.ScreenSize();
    const glm::vec2 size = canvas.Size();
    // With a screen 1920 wide and a canvas 960 wide, x = 1440 gives (0.75 - 0.5) * 960 = 240.
    return {(screenPoint.x / screen.x - 0.5f) * size.x, (screenPoint.y / screen.y - 0.5f) * size.y};
}

void SetDisplayDpi(float dotsPerInch) {
    displayDpi = dotsPerInch;
}
float GetDPI() {
    return displayDpi;
}
float GetScale() {
    // 400 dots per inch give 0.5, 100 give 2; the test also keeps zero out of the division.
    return GetDPI() <= 0.0f ? 1.0f : 200.0f / GetDPI();
}
glm::vec3 GetPositionWithOffset(glm::vec3 position, float offset) {
    return position + glm::vec3(0.0f, 1.0f, 0.0f) * (GetScale() * offset);
}

void MarkSceneDirty(const std::string& sceneName, const engine::GameObject& object, bool log) {
    if (!log) return;
    engine::Log::Warning(fmt::format(
        "<color=yellow>Cannot mark scene {0} with gameobject {1} as dirty in non-editor environment!</color>",
        sceneName, object.Name()));
}

}  // namespace corvela
