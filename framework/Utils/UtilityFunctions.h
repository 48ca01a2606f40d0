#pragma once
// Small helpers for authored content: shuffling, vectors on contact planes, renderer bounds, coloured log
// text, screen-to-canvas points and the screen's density.
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/SeededRandom.h"
#include "engine/core/GameObject.h"

namespace engine {
class Canvas;
}

namespace corvela {

/// A world-space box; `empty` when nothing contributed to it.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

/// A shuffled copy of `sequence` (each position swapped with a uniformly drawn later-or-same one).
template <class T>
std::vector<T> Shuffle(const std::vector<T>& sequence, engine::SeededRandom& random) {
    std::vector<T> list = sequence;
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        const size_t j =
            i + std::min(count - i - 1, static_cast<size_t>(random.Unit() * static_cast<float>(count - i)));
        std::swap(list[i], list[j]);
    }
    return list;
}

/// `direction` without its part along the unit `normal`.
glm::vec3 ProjectOnContactPlane(glm::vec3 direction, glm::vec3 normal);
/// The combined world bounds of the enabled mesh renderers of `object` and its active descendants; an
/// empty box at the origin when there is none.
Bounds RendererBounds(const engine::GameObject& object);

/// "<color=#RRGGBB>value</color>" with each channel of `rgb` (0..1) times 255, truncated, low 8 bits.
std::string ToColor(const std::string& value, glm::vec3 rgb);
std::string ToYellow(const std::string& value);
std::string ToCyan(const std::string& value);
std::string ToMagenta(const std::string& value);
std::string ToRed(const std::string& value);
std::string ToGreen(const std::string& value);
std::string ToBlue(const std::string& value);

/// A screen point (pixels) as a point of `canvas` relative to its centre, in canvas units.
glm::vec2 CanvasPoint(const engine::Canvas& canvas, glm::vec2 screenPoint);
/// Records the display's dots per inch as the runner reports it (0: unknown).
void SetDisplayDpi(float dotsPerInch);
/// The display's dots per inch (0 when unknown).
float GetDPI();
/// 200 ÷ GetDPI(), or 1 when the density is unknown.
float GetScale();
/// `position` raised by GetScale() × `offset` world units.
glm::vec3 GetPositionWithOffset(glm::vec3 position, float offset);

/// The first T on `object`, added when there is none.
template <class T>
T& GetOrAddComponent(engine::GameObject& object) {
    if (T* existing = object.GetComponent<T>()) return *existing;
    return object.AddComponent<T>();
}

/// Outside the authoring tool a scene cannot be marked changed: with `log`, says so in yellow.
void MarkSceneDirty(const std::string& sceneName, const engine::GameObject& object, bool log = true);

}  // namespace corvela
