#pragma once
// Builders shared by the UI tests: an engine with a scene, canvases and elements placed by rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "tests/support/TestSupport.h"

namespace ui_test {

/// One engine with a scene and its EventSystem on a 1080 x 1920 screen (scale 1).
class UiTest : public ::testing::Test {
protected:
    testing_support::LogCapture log;
    engine::Engine engine;
    engine::HeadlessRunner runner{engine};
    engine::Scene& scene = engine.GetScenes().CreateScene("UiTest");
    engine::EventSystem& events = engine::EventSystem::Get(engine);

    /// A root canvas object.
    engine::GameObject& MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        auto object = engine::GameObject::Create(name, scene);
        auto& canvas = object->AddComponent<engine::Canvas>();
        canvas.SetSortOrder(sortOrder);
        return *object;
    }

    /// A child element with a RectTransform: anchors, pivot, anchored position and size delta.
    static engine::GameObject& MakeElement(engine::GameObject& parent, const std::string& name,
                                           glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                                           glm::vec2 position, glm::vec2 sizeDelta) {
        auto object = engine::GameObject::Create(name, parent.GetTransform());
        auto& rect = object->AddComponent<engine::RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(position);
        rect.SetSizeDelta(sizeDelta);
        return *object;
    }

    /// A child at a rectangle given in canvas units from the parent's bottom-left corner.
    static engine::GameObject& MakeBox(engine::GameObject& parent, const std::string& name, glm::vec2 min,
                                       glm::vec2 size) {
        return MakeElement(parent, name, {0, 0}, {0, 0}, {0, 0}, min, size);
    }

    /// A box with an image (a raycast target).
    static engine::UiImage& MakeImage(engine::GameObject& parent, const std::string& name, glm::vec2 min,
                                      glm::vec2 size) {
        return MakeBox(parent, name, min, size).AddComponent<engine::UiImage>();
    }

    /// Screen pixels (origin top left) of a canvas point given from the bottom-left corner, at scale 1.
    glm::vec2 Screen(glm::vec2 canvasPoint) const {
        return {canvasPoint.x, events.ScreenSize().y - canvasPoint.y};
    }

    /// A press and a release at one screen point, handled at once.
    void Tap(glm::vec2 screen) {
        events.InjectPointerDown(screen);
        events.InjectPointerUp(screen);
        events.Process();
    }
};

}  // namespace ui_test
