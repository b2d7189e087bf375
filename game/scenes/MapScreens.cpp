// The mode screens (the maps of each, with the locks of maps 2 on) and one level select per
// map (the map's levels with their locks, the unlock button and the loading overlay).

#include <memory>
#include <string>
#include <vector>

#include "game/art/InterfacePictures.h"
#include "game/content/GameSizes.h"
#include "game/content/MenuContent.h"
#include "game/menus/BackKey.h"
#include "game/menus/ChosenFace.h"
#include "game/menus/LevelManager.h"
#include "game/menus/MoodManager.h"
#include "game/scenes/MainMenuParts.h"
#include "game/scenes/WidgetKit.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AnimatorGraph.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game::MainMenuParts {
namespace {

using engine::SceneObject;
using engine::Vector2;
using namespace WidgetKit;

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kMapCard{300.0f, 420.0f};
// Cards are 300 wide, so this pitch leaves a gap of 40 between neighbours.
constexpr float kMapPitch = 340.0f;
constexpr float kMapsY = -60.0f;
constexpr float kCardInset = 12.0f;
constexpr Vector2 kCardLine{280.0f, 50.0f};
// A locked card's unlock button covers its lower words, under the map's number.
constexpr float kCardUnlockY = -140.0f;
constexpr Vector2 kLevelRow{1000.0f, 140.0f};
constexpr float kFirstRowY = 250.0f;
// Rows are 140 high, so 24 stays free between them. Five rows stand at 250, 86, -78, -242 and
// -406, which puts the lower edge of the last at -476, inside the 1080-high layout's half height
// of 540.
constexpr float kRowPitch = 164.0f;

// The mode screen's "Play" transition: one second, then the level select takes over.
std::shared_ptr<const engine::AnimatorGraph> TransitionGraph() {
    // Built on the first call and then shared: both mode screens' animators hold the same const
    // graph, so a change made here reaches both.
    static const std::shared_ptr<const engine::AnimatorGraph> graph = [] {
        auto g = std::make_shared<engine::AnimatorGraph>();
        g->AddState({.name = "Idle", .length = 1.0f, .loop = true});
        g->AddState({.name = "Play", .length = 1.0f});
        // Idle loops until something fires the "Play" trigger; no exit time is given, so the
        // trigger is the condition for leaving it.
        g->AddTransition({.from = "Idle", .to = "Play", .trigger = "Play"});
        // Play lasts 1.0, so an exit time of 1.0 lets it run to its end before the graph falls
        // back to Idle, ready for the next trigger.
        g->AddTransition({.from = "Play", .to = "Idle", .exitTime = 1.0f});
        return g;
    }();
    return graph;
}

// A lock catches every tap on what it covers. Over a level's row it is opaque grey and says
// the level's name and "LOCKED" right of the unlock button's place, by a padlock.
constexpr Vector2 kRowLockName{250.0f, 60.0f};
// The words' box is 250 wide around 195, so it spans 70 to 320. The padlock spans 360 to 440, and
// the row itself ends at 500.
constexpr float kRowLockWordsX = 195.0f;
constexpr float kRowLockNameY = 24.0f;
constexpr float kRowLockWordY = -30.0f;
constexpr float kRowPadlockX = 400.0f;
constexpr Vector2 kRowPadlock{80.0f, 80.0f};
// Takes the shared locked colour but forces its alpha to 1, because the row's own caption lies
// underneath and would otherwise show through the words on the lock.
constexpr engine::Color kRowLock{kLocked.r, kLocked.g, kLocked.b, 1.0f};

// Shared base of both kinds of lock. The callers give it the size and position of the row or card
// it covers, and choose through the colour's alpha how much of that shows through.
SceneObject& AddLockFace(SceneObject& parent, std::string name, Vector2 position, Vector2 size,
                         engine::Color colour) {
    SceneObject& lock = parent.CreateChild(std::move(name));
    Place(lock, kCentre, position, size);
    lock.AddComponent<engine::Image>([colour](engine::Image& i) {
        i.SetColor(colour);
        // The secondary button's sprite and the common corner radius give the lock a button's
        // outline.
        i.SetSprite(std::string(InterfacePictures::kButtonSecondary));
        i.SetCornerRadius(kButtonCorner);
    });
    return lock;
}

// The level's name is repeated on the lock because the opaque face hides the caption of the button
// below. The caller has to pass the same text as that button carries.
SceneObject& AddRowLock(SceneObject& parent, std::string name, Vector2 position, std::string level) {
    SceneObject& lock = AddLockFace(parent, std::move(name), position, kLevelRow, kRowLock);
    AddLabel(lock, "LevelName", kCentre, {kRowLockWordsX, kRowLockNameY}, std::move(level),
             {.size = kRowLockName, .fontSize = kBodyFont})
        .SetFont(std::string(kBoldFont));
    AddLabel(lock, "Padlock", kCentre, {kRowLockWordsX, kRowLockWordY}, "LOCKED",
             {.size = kRowLockName, .fontSize = kSmallFont, .color = kLightText});
    AddIcon(lock, "PadlockIcon", InterfacePictures::kLock, kCentre, {kRowPadlockX, 0.0f}, kRowPadlock,
            kLightText);
    return lock;
}

// Over a map's card the lock only dims it, so the arena's picture and the map's number show
// through; the padlock stands on the picture.
constexpr engine::Color kCardLock{kLocked.r, kLocked.g, kLocked.b, 0.55f};
// The centre of the arena's picture: the card's top edge is at 210 and AddMapCard hangs the
// picture 110 below it, which gives 100. Move the two together.
constexpr Vector2 kCardPadlockAt{0.0f, 100.0f};
constexpr Vector2 kCardPadlock{110.0f, 110.0f};

SceneObject& AddCardLock(SceneObject& parent, std::string name, Vector2 position) {
    SceneObject& lock = AddLockFace(parent, std::move(name), position, kMapCard, kCardLock);
    AddIcon(lock, "PadlockIcon", InterfacePictures::kLock, kCentre, kCardPadlockAt, kCardPadlock,
            engine::Color::White());
    return lock;
}

// The last level played (or picked) is lit and marked among the cards or rows that hold it.
void MarkChosen(SceneObject& screen, const std::vector<engine::Button*>& buttons, int first, int per) {
    // The two lists run in parallel: marks[i] belongs to refs[i], so both are filled in the same
    // pass and in the order of the buttons.
    std::vector<engine::Ref<engine::Button>> refs;
    std::vector<engine::Ref<SceneObject>> marks;
    for (engine::Button* button : buttons) {
        refs.emplace_back(*button);
        marks.emplace_back(AddChosenMark(button->GetSceneObject()));
    }
    // The setup captures the local lists by reference and moves them out, so it has to run before
    // this function returns.
    screen.AddComponent<ChosenFace>([&](ChosenFace& c) {
        c.rule = ChosenFace::Rule::StoredLevel;
        // `first` is the zero-based index of the level at which buttons[0] starts, and `per` is
        // how many levels one button stands for: 1 for level rows, kLevelsPerMap for map cards.
        c.first = first;
        c.per = per;
        c.buttons = std::move(refs);
        c.marks = std::move(marks);
        c.face = kSecondary;
        c.lit = kPrimary;
    });
}

// One map's level select: five levels of the map, their locks, the unlock button.
SceneObject& AddLevelPanel(SceneObject& canvas, SceneObject& modeScreen,
                           const MenuContent::Mode& mode, int map, RewardAdWait& dialog) {
    // Zero-based index of the map's first level, counted across modes: the map's offset plus the
    // mode's own start. Names, captions, the chosen mark and the manager below all build on it.
    const int first = mode.firstLevel + GameSizes::FirstLevelOfMap(0, map);
    SceneObject& panel =
        AddScreen(canvas, engine::Format("LevelPanel{}", first),
                 engine::Format("MAP {} - {}", map + 1, mode.maps[static_cast<std::size_t>(map)]));
    engine::Button& back = AddBackButton(panel);
    Closes(back, panel);
    // The mode screen must already exist when its level panels are built, since the back button is
    // wired to reopen it.
    Opens(back, modeScreen);
    const CoinsBar coins = AddCoinsBar(panel);

    std::vector<engine::Button*> levels;
    for (int i = 0; i < GameSizes::kLevelsPerMap; ++i) {
        levels.push_back(&AddButton(
            panel, engine::Format("Level{}", i + 1), {0.0f, kFirstRowY - kRowPitch * static_cast<float>(i)},
            engine::Format("LEVEL {}", first + i + 1), {.size = kLevelRow}));
    }
    MarkChosen(panel, levels, first, 1);
    std::vector<engine::Ref<SceneObject>> locks;
    for (int i = 0; i < GameSizes::kLevelsPerMap; ++i) {
        // Position and text repeat the formulas of the button loop above, so that lock i lies
        // exactly over row i. Change both loops together.
        locks.emplace_back(AddRowLock(panel, engine::Format("Lock{}", i + 1),
                                      {0.0f, kFirstRowY - kRowPitch * static_cast<float>(i)},
                                      engine::Format("LEVEL {}", first + i + 1)));
    }
    // Carried from lock to lock by the level select; hidden until it is placed.
    engine::Button& unlock = AddButton(panel, "UnlockLevelButton", {0.0f, 0.0f}, "WATCH AD TO UNLOCK",
                                       {.style = Style::RewardedAd, .size = {420.0f, kMinTouch},
                                        .fontSize = kSmallFont + 6});
    unlock.GetSceneObject().SetActive(false);

    SceneObject& loading = panel.CreateChild("LoadingScreen");
    Stretch(loading);
    loading.AddComponent<engine::Image>([](engine::Image& i) { i.SetColor(kBackdrop); });
    AddLabel(loading, "Caption", kCentre, {0.0f, 80.0f}, "LOADING...",
             {.size = {800.0f, 110.0f}, .fontSize = kTitleFont});
    engine::Image& fill = AddBar(loading, "LoadingBar", kCentre, {0.0f, -60.0f},
                                 {900.0f, 40.0f}, kPrimary, 0.0f);
    // While the shop loads, the back key waits.
    loading.AddComponent<BackKey>();
    // Starts hidden with its bar at 0; the manager below receives both the screen and the fill.
    loading.SetActive(false);

    engine::Button& watch = AddMoreCoinsWindow(panel, *coins.button);
    LevelManager& manager = panel.AddComponent<LevelManager>([&](LevelManager& m) {
        m.LoadingScreen = loading;
        m.LevelLocks = locks;
        m.LoadingFill = fill;
        m.LevelStartingIndex = first;
        m.AdsPrefab = dialog;
        m.Coins = *coins.coins;
        // The manager gets the button's rectangle rather than the button, as it has to move it
        // between the locks.
        m.UnlockLevelButton = *unlock.GetSceneObject().GetComponent<engine::RectTransform>();
    });
    for (int i = 0; i < GameSizes::kLevelsPerMap; ++i) {
        // Passes the row's position within this map, from 0, not the level's overall index; the
        // manager holds the map's start separately in LevelStartingIndex.
        levels[static_cast<std::size_t>(i)]->onClick.AddSceneListener(manager,
                                                                      &LevelManager::LoadLevel, i);
    }
    unlock.onClick.AddSceneListener(manager, &LevelManager::UnlockNextLevel);
    watch.onClick.AddSceneListener(manager, &LevelManager::MoreCoins);
    panel.SetActive(false);
    return panel;
}

// Map k's card on its mode screen, the middle one in the middle.
float MapX(int k) {
    // The division is on integers, so an odd number of maps is centred: five give offsets of -680,
    // -340, 0, 340 and 680. An even number would sit half a pitch to the left.
    return kMapPitch * static_cast<float>(k - GameSizes::kMapsPerMode / 2);
}

// The arena from above fills the card's top; the words sit under it.
engine::Button& AddMapCard(SceneObject& screen, const MenuContent::Mode& mode, int k) {
    engine::Button& card = AddButton(screen, engine::Format("Map{}", k + 1), {MapX(k), kMapsY},
                                     engine::Format("MAP {}", k + 1), {.size = kMapCard});
    SceneObject& face = card.GetSceneObject();
    // The picture depends on the map's number alone, so map k of both modes shows the same arena.
    // Hung from the top edge, it covers 12 to 208 below it, leaving the inset of 12 above.
    AddIcon(face, "Picture", InterfacePictures::Arena(k + 1), {0.5f, 1.0f}, {0.0f, -110.0f},
            {kMapCard.x - 2.0f * kCardInset, 196.0f});
    // Relies on AddButton naming its text child "Caption". The text is moved down from under the
    // picture to make room for the two lines below.
    auto& caption = *face.FindChild("Caption")->GetComponent<engine::RectTransform>();
    caption.SetAnchoredPosition({0.0f, -50.0f});
    caption.SetSizeDelta({kMapCard.x - 2.0f * kCardInset, 70.0f});
    AddLabel(face, "Name", kCentre, {0.0f, -110.0f},
             std::string(mode.maps[static_cast<std::size_t>(k)]),
             {.size = kCardLine, .fontSize = kSmallFont})
        .SetFont(std::string(kBoldFont));
    // The same sum as in AddLevelPanel, so the range on the card matches the captions inside. With
    // first = 25 and five levels it reads "LEVELS 26-30".
    const int first = GameSizes::FirstLevelOfMap(0, k) + mode.firstLevel;
    AddLabel(face, "Levels", kCentre, {0.0f, -160.0f},
             engine::Format("LEVELS {}-{}", first + 1, first + GameSizes::kLevelsPerMap),
             {.size = kCardLine, .fontSize = kSmallFont, .color = {1.0f, 1.0f, 1.0f, 0.85f}});
    return card;
}

// The locks of maps 2 to 5, each with its unlock button.
struct MapLocks {
    // Index 0 belongs to map 2, as map 1 has no lock; locks[i] and unlocks[i] go together. The
    // scene owns the objects, and these pointers merely refer to them.
    std::vector<SceneObject*> locks;
    std::vector<engine::Button*> unlocks;
};

MapLocks AddMapLocks(SceneObject& screen) {
    MapLocks made;
    for (int k = 1; k < GameSizes::kMapsPerMode; ++k) {
        SceneObject& lock = AddCardLock(screen, engine::Format("Map{}Lock", k + 1), {MapX(k), kMapsY});
        // The button is a child of the lock, so hiding the lock removes it as well.
        made.unlocks.push_back(&AddButton(lock, "UnlockButton", {0.0f, kCardUnlockY}, "UNLOCK",
                                          {.style = Style::RewardedAd, .size = {260.0f, kMinTouch},
                                           .fontSize = kBodyFont}));
        made.locks.push_back(&lock);
    }
    return made;
}

// Builds in the order the wiring needs: the screen and its cards first, then the manager that
// listeners call, then the level panels, which need the finished screen for their back buttons.
SceneObject& AddModeScreen(SceneObject& canvas, int modeIndex, RewardAdWait& dialog,
                           std::vector<SceneObject*>& levelPanels) {
    const MenuContent::Mode& mode = MenuContent::kModes[static_cast<std::size_t>(modeIndex)];
    SceneObject& screen = AddScreen(canvas, engine::Format("ModeSelection{}", modeIndex + 1),
                                   std::string(mode.name));
    screen.AddComponent<engine::Animator>(
        [](engine::Animator& a) { a.SetGraph(TransitionGraph()); });
    Closes(AddBackButton(screen), screen);
    const CoinsBar coins = AddCoinsBar(screen);
    std::vector<engine::Button*> maps;
    for (int k = 0; k < GameSizes::kMapsPerMode; ++k) {
        maps.push_back(&AddMapCard(screen, mode, k));
    }
    MarkChosen(screen, maps, mode.firstLevel, GameSizes::kLevelsPerMap);
    const MapLocks locks = AddMapLocks(screen);
    engine::Button& watch = AddMoreCoinsWindow(screen, *coins.button);

    MoodManager& manager = screen.AddComponent<MoodManager>([&](MoodManager& m) {
        // Indexes 0 to 3 are read directly, so kMapsPerMode must be at least 5. A sixth map would
        // get a lock that none of these fields refers to.
        m.SecondMap = *locks.locks[0];
        m.ThirdMap = *locks.locks[1];
        m.FourthMap = *locks.locks[2];
        m.FifthMap = *locks.locks[3];
        m.Coins = *coins.coins;
        m.ModeStartingIndex = mode.firstLevel;
        m.AdsPrefab = dialog;
    });
    for (int k = 0; k < GameSizes::kMapsPerMode; ++k) {
        // Panels are children of the canvas, not of the mode screen, so they can show while the
        // mode screen is hidden.
        SceneObject& panel = AddLevelPanel(canvas, screen, mode, k, dialog);
        levelPanels.push_back(&panel);
        maps[static_cast<std::size_t>(k)]->onClick.AddSceneListener(
            manager, &MoodManager::SelectMap, engine::Ref<SceneObject>(panel));
    }
    // The lock of map k + 1 lifts with the unlock of the map's first level.
    for (int k = 1; k < GameSizes::kMapsPerMode; ++k) {
        // The lock of map k is at k - 1. The level passed is counted from the start of the mode,
        // without mode.firstLevel, which the manager already has as ModeStartingIndex.
        locks.unlocks[static_cast<std::size_t>(k - 1)]->onClick.AddSceneListener(
            manager, &MoodManager::UnlockMode, GameSizes::FirstLevelOfMap(0, k));
    }
    // The coins window shares its handler with the locks, so the argument is what tells the two
    // kinds of call apart.
    watch.onClick.AddSceneListener(manager, &MoodManager::UnlockMode, 1);
    screen.SetActive(false);
    return screen;
}

}  // namespace

// Both modes share one canvas and one ad dialog. The mode screens and their level panels are left
// inactive, so the caller or a button has to show one; the canvas owns what the returned pointers
// refer to.
MapScreens AddMapScreens(SceneObject& canvas, RewardAdWait& dialog) {
    std::vector<SceneObject*> levelPanels;
    MapScreens screens;
    screens.modeSelection1 = &AddModeScreen(canvas, 0, dialog, levelPanels);
    screens.modeSelection2 = &AddModeScreen(canvas, 1, dialog, levelPanels);
    return screens;
}

}  // namespace game::MainMenuParts
