#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/app/Screen.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"

namespace uitest {

inline constexpr float kFrame = 1.0f / 60.0f;

// Writes every pointer hook its element receives into a shared journal as
// "<element>.<Hook>", the way a game component that overrides the hooks would see them.
class PointerJournal : public engine::Component {
public:
    std::vector<std::string>* journal = nullptr;

    void OnPointerDown(const engine::PointerEvent&) override { Note("Down"); }
    void OnPointerDrag(const engine::PointerEvent&) override { Note("Drag"); }
    void OnPointerUp(const engine::PointerEvent&) override { Note("Up"); }

private:
    void Note(const char* hook) { journal->push_back(Name() + "." + hook); }
};

// A screen of 1920x1080 pixels and the objects of one test; interface elements are made
// with anchors and pivot at their parent's centre unless a test says otherwise.
class UiScene : public ::testing::Test {
protected:
    engine::SceneObject& AddCanvas(std::string name, int sortingOrder = 0) {
        engine::SceneObject& object = engine.CreateObject(std::move(name));
        object.AddComponent<engine::Canvas>(
            [&](engine::Canvas& canvas) { canvas.SetSortingOrder(sortingOrder); });
        return object;
    }

    engine::SceneObject& AddElement(engine::SceneObject& parent, std::string name,
                                    engine::Vector2 anchoredPosition, engine::Vector2 size) {
        engine::SceneObject& object = parent.CreateChild(std::move(name));
        object.AddComponent<engine::RectTransform>([&](engine::RectTransform& rect) {
            rect.SetAnchoredPosition(anchoredPosition);
            rect.SetSizeDelta(size);
        });
        return object;
    }

    // An element with a raycast-target image and a journal of the pointer hooks it gets.
    engine::SceneObject& AddPanel(engine::SceneObject& parent, std::string name,
                                  engine::Vector2 anchoredPosition, engine::Vector2 size) {
        engine::SceneObject& object = AddElement(parent, std::move(name), anchoredPosition, size);
        object.AddComponent<engine::Image>();
        object.AddComponent<PointerJournal>([&](PointerJournal& j) { j.journal = &journal; });
        return object;
    }

    void Frame() { engine.Step(kFrame); }
    // A press and a release at one point, delivered in the next frame.
    void Tap(engine::Vector2 pixels, int pointerId = 0) {
        input.FeedPointerDown(pointerId, pixels);
        input.FeedPointerUp(pointerId, pixels);
        Frame();
    }

    std::vector<std::string> journal;  // outlives the engine
    engine::Engine engine;
    engine::Screen& screen = engine.Service<engine::Screen>();
    engine::Input& input = engine.Service<engine::Input>();
};

}  // namespace uitest
