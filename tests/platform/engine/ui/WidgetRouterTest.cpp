#include "platform/engine/ui/WidgetRouter.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/engine/log/Log.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/PointerReceiver.h"
#include "tests/platform/engine/ui/UiScene.h"

namespace {

using engine::SceneObject;
using engine::Vector2;
using Journal = std::vector<std::string>;

constexpr Vector2 kCentre{960, 540};

class PointerRouting : public uitest::UiScene {
protected:
    engine::WidgetRouter& Router() { return engine.Service<engine::WidgetRouter>(); }
    std::string HitAt(Vector2 pixels) {
        SceneObject* hit = Router().HitTest(pixels);
        return hit != nullptr ? hit->Name() : "nothing";
    }
    Journal TapJournal(Vector2 pixels) {
        journal.clear();
        Tap(pixels);
        return journal;
    }
};

TEST_F(PointerRouting, HigherSortingOrderCanvasIsOnTopWhateverTheHierarchy) {
    SceneObject& front = AddCanvas("Front", 3);
    AddPanel(front, "Dialog", {}, {400, 300});
    SceneObject& back = AddCanvas("Back", 0);  // later in the hierarchy, but sorted lower
    AddPanel(back, "Menu", {}, {1920, 1080});

    EXPECT_EQ(TapJournal(kCentre), (Journal{"Dialog.Down", "Dialog.Up"}));
    EXPECT_EQ(TapJournal({100, 100}), (Journal{"Menu.Down", "Menu.Up"}))
        << "outside the dialog the lower canvas gets it";

    front.GetComponent<engine::Canvas>()->SetSortingOrder(-1);
    EXPECT_EQ(TapJournal(kCentre), (Journal{"Menu.Down", "Menu.Up"}));
    front.GetComponent<engine::Canvas>()->SetSortingOrder(0);
    EXPECT_EQ(TapJournal(kCentre), (Journal{"Menu.Down", "Menu.Up"}))
        << "equal orders: the canvas later in the hierarchy is on top";
}

TEST_F(PointerRouting, ACanvasThatTakesNoPointerPassesItToWhatLiesBehind) {
    SceneObject& canvas = AddCanvas("Canvas");
    AddPanel(canvas, "World", {}, {1920, 1080});
    // Over the world, a nested canvas of pictures, one of which would take the pointer.
    SceneObject& hud = AddElement(canvas, "Hud", {}, {1920, 1080});
    hud.AddComponent<engine::Canvas>();
    AddPanel(hud, "Marker", {}, {200, 200});
    Frame();
    EXPECT_EQ(HitAt(kCentre), "Marker");
    hud.GetComponent<engine::Canvas>()->SetTakesPointer(false);
    EXPECT_EQ(HitAt(kCentre), "World");
    EXPECT_EQ(TapJournal(kCentre), (Journal{"World.Down", "World.Up"}));
    // A top canvas that takes none: nothing of it is hit.
    SceneObject& top = AddCanvas("Top", 5);
    AddPanel(top, "Cover", {}, {1920, 1080});
    top.GetComponent<engine::Canvas>()->SetTakesPointer(false);
    EXPECT_EQ(HitAt({100, 100}), "World");
}

TEST_F(PointerRouting, AComponentThatOverridesThePointerHooksTakesThePointerWithoutAGraphic) {
    SceneObject& canvas = AddCanvas("Canvas");
    SceneObject& handle = AddElement(canvas, "Handle", {}, {200, 200});
    handle.AddComponent<uitest::PointerJournal>(
        [&](uitest::PointerJournal& j) { j.journal = &journal; });
    EXPECT_EQ(TapJournal(kCentre), (Journal{"Handle.Down", "Handle.Up"}));
    EXPECT_EQ(TapJournal({100, 100}), Journal{}) << "nothing under the pointer there";
}

TEST_F(PointerRouting, WithinACanvasLaterInTheHierarchyIsOnTop) {
    SceneObject& canvas = AddCanvas("Canvas");
    SceneObject& a = AddPanel(canvas, "A", {}, {300, 300});  // x 810..1110
    AddPanel(a, "A.Child", {}, {50, 50});
    SceneObject& b = AddPanel(canvas, "B", {100, 0}, {300, 300});  // x 910..1210
    AddPanel(b, "B.Child", {100, 0}, {50, 50});

    struct Case {
        Vector2 point;
        const char* top;
    };
    const Case cases[] = {
        {{850, 540}, "A"},  {{960, 540}, "B"},  // A, its child and B overlap: B comes after both
        {{1205, 540}, "B"}, {{1160, 540}, "B.Child"}, {{1300, 540}, "nothing"},
    };
    Frame();
    for (const Case& c : cases) {
        EXPECT_EQ(HitAt(c.point), c.top) << c.point.x;
    }
}

// The router walks from the canvases that have none above them and keeps that list while the
// scenes keep their shape; every change of shape between two hit tests, even within a frame,
// is seen by the second.
TEST_F(PointerRouting, HitTestsSeeEveryChangeOfTheScenesAtOnce) {
    SceneObject& world = engine.CreateObject("World");
    SceneObject& prop = world.CreateChild("Prop");
    SceneObject& menu = AddCanvas("Menu");
    AddPanel(menu, "Button", {}, {200, 200});
    EXPECT_EQ(HitAt(kCentre), "Button");

    // A canvas made later, deep in the world, over the button.
    SceneObject& sign = prop.CreateChild("Sign");
    sign.AddComponent<engine::Canvas>([](engine::Canvas& c) { c.SetSortingOrder(1); });
    AddPanel(sign, "Sign.Face", {}, {100, 100});
    EXPECT_EQ(HitAt(kCentre), "Sign.Face");
    // Its branch switched off and on again (not a change of shape: read as it is).
    world.SetActive(false);
    EXPECT_EQ(HitAt(kCentre), "Button");
    world.SetActive(true);
    EXPECT_EQ(HitAt(kCentre), "Sign.Face");
    // Its canvas disabled, then moved under the menu's canvas, then out to a root of its own.
    sign.GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitAt(kCentre), "Button");
    sign.GetComponent<engine::Canvas>()->SetEnabled(true);
    sign.SetParent(&menu, false);
    EXPECT_EQ(HitAt(kCentre), "Sign.Face") << "a nested canvas sorting on its own";
    sign.SetParent(nullptr, false);
    EXPECT_EQ(HitAt(kCentre), "Sign.Face");
    // Destroyed: gone from the hit tests at once, before the frame frees it.
    engine.Destroy(sign);
    EXPECT_EQ(HitAt(kCentre), "Button");
    Frame();
    EXPECT_EQ(HitAt(kCentre), "Button");
    // The menu's canvas removed: its button is under no canvas and takes nothing.
    engine.Destroy(*menu.GetComponent<engine::Canvas>());
    Frame();
    EXPECT_EQ(HitAt(kCentre), "nothing");
    // A canvas added to the world's root takes its branch in.
    world.AddComponent<engine::Canvas>();
    AddPanel(prop, "Late", {}, {50, 50});
    EXPECT_EQ(HitAt(kCentre), "Late");
}

TEST_F(PointerRouting, HiddenOrNonTargetElementsLetThePointerThrough) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& canvas, SceneObject& cover)> change;
    };
    const Case cases[] = {
        {"not a raycast target",
         [](SceneObject&, SceneObject& c) {
             c.GetComponent<engine::Image>()->SetRaycastTarget(false);
         }},
        {"image disabled",
         [](SceneObject&, SceneObject& c) { c.GetComponent<engine::Image>()->SetEnabled(false); }},
        {"object inactive", [](SceneObject&, SceneObject& c) { c.SetActive(false); }},
        {"canvas disabled",
         [](SceneObject& canvas, SceneObject&) {
             canvas.GetComponent<engine::Canvas>()->SetEnabled(false);
         }},
        {"being destroyed", [](SceneObject&, SceneObject& c) { engine::Component::Destroy(c); }},
    };
    for (const Case& c : cases) {
        SceneObject& lower = AddCanvas("Lower", 0);
        AddPanel(lower, "Button", {}, {200, 80});
        SceneObject& upper = AddCanvas("Upper", 1);
        SceneObject& cover = AddPanel(upper, "Lock", {}, {300, 300});
        c.change(upper, cover);
        EXPECT_EQ(HitAt(kCentre), "Button") << c.what;
        engine.Destroy(lower);
        engine.Destroy(upper);
        Frame();
    }
}

TEST_F(PointerRouting, DragsAndReleaseGoToThePressedElementWherever) {
    SceneObject& canvas = AddCanvas("Canvas");
    AddPanel(canvas, "Preview", {-300, 0}, {100, 100});
    AddPanel(canvas, "Other", {300, 0}, {100, 100});
    Frame();
    input.FeedPointerDown(4, {660, 540});
    input.FeedPointerMove(4, {1000, 540});
    input.FeedPointerMove(4, {1260, 540});  // over Other
    Frame();
    EXPECT_EQ(Router().PressedBy(4)->Name(), "Preview");
    input.FeedPointerUp(4, {1260, 540});
    Frame();
    EXPECT_EQ(journal, (Journal{"Preview.Down", "Preview.Drag", "Preview.Drag", "Preview.Up"}));
    EXPECT_EQ(Router().PressedBy(4), nullptr);
}

TEST_F(PointerRouting, TwoFingersPressTwoElementsAtOnce) {
    SceneObject& canvas = AddCanvas("Canvas");
    AddPanel(canvas, "Fire", {400, 0}, {100, 100});
    AddPanel(canvas, "Joystick", {-400, 0}, {100, 100});
    input.FeedPointerDown(0, {1360, 540});
    input.FeedPointerDown(1, {560, 540});
    input.FeedPointerUp(0, {1360, 540});
    input.FeedPointerMove(1, {570, 540});
    input.FeedPointerUp(1, {570, 540});
    Frame();
    EXPECT_EQ(journal,
              (Journal{"Fire.Down", "Joystick.Down", "Fire.Up", "Joystick.Drag", "Joystick.Up"}));
}

TEST_F(PointerRouting, ElementDestroyedWhilePressedGetsNothingMore) {
    SceneObject& canvas = AddCanvas("Canvas");
    SceneObject& panel = AddPanel(canvas, "Popup", {}, {100, 100});
    input.FeedPointerDown(0, kCentre);
    Frame();
    engine.Destroy(panel);
    Frame();
    input.FeedPointerMove(0, {970, 540});
    input.FeedPointerUp(0, {970, 540});
    Frame();
    EXPECT_EQ(journal, (Journal{"Popup.Down"}));
}

struct Clicks : engine::PointerReceiver {
    int clicks = 0;
    bool throws = false;
    void OnPointerClick(const engine::PointerEvent&) override {
        ++clicks;
        if (throws) {
            throw std::runtime_error("broken handler");
        }
    }
};

TEST_F(PointerRouting, ReceiverIsATargetWithoutAGraphicAndAThrowingClickIsLogged) {
    SceneObject& canvas = AddCanvas("Canvas");
    SceneObject& handle = AddElement(canvas, "Handle", {}, {100, 100});
    Clicks& receiver = handle.AddComponent<Clicks>([](Clicks& c) { c.throws = true; });
    engine::LogCapture log;
    Tap(kCentre);
    Tap(kCentre);
    EXPECT_EQ(receiver.clicks, 2) << "the frame went on after the first throw";
    EXPECT_EQ(log.Count("Clicks.OnPointerClick on \"Handle\" failed: broken handler"), 2u);
}

// The fire-button layout editor drags its preview: on press it keeps the offset between
// the pointer and the preview's screen position, each frame it puts the preview at the
// pointer minus that offset, and on release it reads the anchored position to store.
class DragPreview : public engine::Component {
public:
    bool dragging = false;
    Vector2 offset;
    Vector2 dropped;

    void OnPointerDown(const engine::PointerEvent& event) override {
        dragging = true;
        offset = event.position - Rect().ScreenPosition();
    }
    void OnUpdate() override {
        if (dragging) {
            const Vector2 pointer = GetEngine().Service<engine::Input>().LastPointerPosition();
            Rect().SetScreenPosition(pointer - offset);
        }
    }
    void OnPointerUp(const engine::PointerEvent&) override {
        dragging = false;
        dropped = Rect().AnchoredPosition();
    }

private:
    engine::RectTransform& Rect() { return *GetComponent<engine::RectTransform>(); }
};

TEST_F(PointerRouting, FireButtonPreviewFollowsThePointerInInterfaceUnits) {
    SceneObject& canvas = AddCanvas("Canvas");
    canvas.AddComponent<engine::CanvasScaler>([](engine::CanvasScaler& s) {
        s.SetReferenceResolution({960, 540});
    });  // 2 px a unit
    SceneObject& preview = AddPanel(canvas, "RefFireButton", {-55, 45}, {100, 100});
    auto& rect = *preview.GetComponent<engine::RectTransform>();
    rect.SetAnchors({1, 0}, {1, 0});
    const Vector2 start = rect.ScreenPosition();  // (1810, 90)
    DragPreview& drag = preview.AddComponent<DragPreview>();

    input.FeedPointerDown(0, start + Vector2{10, 10});  // off the preview's centre
    Frame();
    input.FeedPointerMove(0, start + Vector2{-120, 80});
    Frame();
    EXPECT_EQ(rect.ScreenPosition(), (start + Vector2{-130, 70})) << "keeps the grab offset";
    input.FeedPointerUp(0, start + Vector2{-120, 80});
    Frame();
    EXPECT_FALSE(drag.dragging);
    EXPECT_EQ(drag.dropped, (Vector2{-55 - 65, 45 + 35})) << "pixels halved into units";
}

}  // namespace
