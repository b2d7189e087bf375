/*
 * Builds the main menu scene in code. MainMenuScene::Build calls one helper for each screen or
 * dialog; a helper creates the objects, hides what should start closed and returns plain pointers
 * to the controls that others must wire. Build then joins them: buttons open and close windows
 * directly, while actions with game logic go to components such as MainMenuManager and
 * SettingScript. The order of the calls matters twice over, since later siblings are drawn on top
 * and a listener needs its target to exist. The plain pointers serve only during the build;
 * listeners and components keep engine references instead.
 */
#include "game/scenes/MainMenuScene.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/ads/CoreArchitectureManager.h"
#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardAdWait.h"
#include "game/art/InterfacePictures.h"
#include "game/art/SoundBank.h"
#include "game/content/GameSizes.h"
#include "game/content/MenuContent.h"
#include "game/controls/ButtonsRef.h"
#include "game/controls/DragingAndResizeClass.h"
#include "game/controls/FireButtonValues.h"
#include "game/controls/PanelDragingAndResizeClass.h"
#include "game/menus/AudioManager.h"
#include "game/menus/DailyRewardManager.h"
#include "game/menus/BackKey.h"
#include "game/menus/ChosenFace.h"
#include "game/menus/CoinCountUp.h"
#include "game/menus/DifficultySettings.h"
#include "game/menus/MainMenuManager.h"
#include "game/menus/MoreCoinsWindow.h"
#include "game/menus/OpenAURL.h"
#include "game/menus/RateUsScript.h"
#include "game/menus/RotationCheck.h"
#include "game/menus/SettingScript.h"
#include "game/menus/TallScreenUIScaler.h"
#include "game/menus/fillImage.h"
#include "game/scenes/MainMenuParts.h"
#include "game/scenes/MenuPictures.h"
#include "game/scenes/WidgetKit.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/core/Transform.h"
#include "platform/engine/log/Format.h"
#include "platform/engine/media/Animator.h"
#include "platform/engine/media/AnimatorGraph.h"
#include "platform/engine/media/AudioSource.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/shooter/GameContract.h"
#include "platform/shooter/FirstPersonController.h"
#include "platform/shooter/PersistentTouchButton.h"

namespace game {

namespace MainMenuParts {

using engine::SceneObject;
using engine::Vector2;
using namespace WidgetKit;

// The listener holds a reference, not a pointer, and looks the target up again at each press. If
// the target no longer exists, the press does nothing.
void Opens(engine::Button& button, SceneObject& target) {
    button.onClick.AddSceneListener([ref = engine::Ref<SceneObject>(target)] {
        if (SceneObject* object = ref.Get()) {
            object->SetActive(true);
        }
    });
}

// Closing only switches the target off, so its components and wiring stay and Opens can show it
// again. Listeners run in the order they were added, so callers add this before or after a
// button's other action on purpose.
void Closes(engine::Button& button, SceneObject& target) {
    button.onClick.AddSceneListener([ref = engine::Ref<SceneObject>(target)] {
        if (SceneObject* object = ref.Get()) {
            object->SetActive(false);
        }
    });
}

// Anchor and pivot are both the top right corner, so the negative offsets move the bar inwards
// from the screen's edge. Inside its 460 units the coin covers 22 to 110 and the balance starts at
// 120 (220 less half of 200); the button sits at the right end. The balance reads 0 until another
// component writes it.
CoinsBar AddCoinsBar(SceneObject& screen) {
    constexpr Vector2 kBar{460.0f, kMinTouch};
    SceneObject& bar = screen.CreateChild("CoinsBar");
    PlacePivot(bar, {1.0f, 1.0f}, {1.0f, 1.0f}, {-kSafeMargin, -kTopMargin}, kBar);
    bar.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetColor(kSecondary);
        i.SetSprite(std::string(InterfacePictures::kButtonSecondary));
        i.SetCornerRadius(kButtonCorner);
    });
    AddIcon(bar, "CoinIcon", InterfacePictures::kCoin, {0.0f, 0.5f}, {66.0f, 0.0f}, {88.0f, 88.0f});
    engine::Text& coins = AddLabel(bar, "Coins", {0.0f, 0.5f}, {220.0f, 0.0f}, "0",
                                   {.size = {200.0f, 100.0f},
                                    .fontSize = kButtonFont,
                                    .alignment = engine::TextAnchor::MiddleLeft,
                                    .color = kCoins});
    coins.SetFont(std::string(kBoldFont));
    engine::Button& button =
        AddButton(bar, "CoinsButton", {-kIconButton.x / 2.0f, 0.0f}, "+",
                  {.style = Style::RewardedAd, .size = kIconButton, .anchor = {1.0f, 0.5f},
                   .fontSize = kTitleFont});
    return {&coins, &button};
}

// Both ways of opening and closing the window are wired here, but the returned watch button has no
// action until the caller adds one, and pressing it does not close the window. The object's name
// matters too: Build finds the window again by "MoreCoinsWindow" to give it a second opener.
engine::Button& AddMoreCoinsWindow(SceneObject& screen, engine::Button& opener) {
    const Dialog window = AddDialog(screen, "MoreCoinsWindow", "MORE COINS", {1000.0f, 600.0f});
    window.root->SetTag(std::string(shooter::contract::tags::MoreCoinsWindow));
    window.root->AddComponent<MoreCoinsWindow>();
    AddLabel(*window.box, "Offer", {0.5f, 0.5f}, {0.0f, 40.0f},
             engine::Format("Watch a short video to get {} coins.", GameSizes::kRewardedAdCoins),
             {.size = {900.0f, 100.0f}});
    engine::Button& watch = AddButton(*window.box, "WatchButton", {0.0f, -150.0f}, "WATCH AD",
                                      {.style = Style::RewardedAd});
    Closes(AddCloseButton(*window.box), *window.root);
    Opens(opener, *window.root);
    window.root->SetActive(false);
    return watch;
}

}  // namespace MainMenuParts

namespace {

using engine::SceneObject;
using engine::Vector2;
using namespace WidgetKit;
using namespace MainMenuParts;

constexpr Vector2 kCentre{0.5f, 0.5f};

// The menu canvas matches width and height at this share, as the level's interface does not.
constexpr float kMenuCanvasMatch = 0.8f;
// Interstitials on the menus are at least this far apart, in seconds of game time.
constexpr float kInterstitialSpacingSeconds = 30.0f;

// The main menu's layout: the title at the top, play in the middle, a row of three choices
// under it and the coin offer at the bottom.
constexpr Vector2 kTopCentre{0.5f, 1.0f};
constexpr Vector2 kTitleAt{0.0f, -230.0f};
constexpr Vector2 kTitleShadow{6.0f, -6.0f};
constexpr Vector2 kTitleSize{1400.0f, 140.0f};
constexpr int kTitleFontSize = 112;
constexpr engine::Color kTitleShadowColour{0.1f, 0.06f, 0.04f, 0.8f};
// Offsets from the top edge, like the title's. The title is 140 high around -230 and so ends at
// -300; the first bar begins at -309 and the second, 25 lower and shorter, leaves a gap of 13
// between the two. The -340 of kMoreCoinsAt is another place, as it counts from the middle of the
// screen.
constexpr Vector2 kAccentTopAt{0.0f, -315.0f};
constexpr Vector2 kAccentTopSize{700.0f, 12.0f};
constexpr Vector2 kAccentBottomAt{0.0f, -340.0f};
constexpr Vector2 kAccentBottomSize{460.0f, 12.0f};
constexpr float kCoinTiltDegrees = 12.0f;
constexpr Vector2 kPlayAt{0.0f, 20.0f};
constexpr Vector2 kPlaySize{560.0f, 150.0f};
constexpr int kPlayFontSize = 64;
constexpr float kChoicesY = -170.0f;
constexpr float kChoicePitch = 460.0f;
constexpr Vector2 kMoreCoinsAt{0.0f, -340.0f};

// The graph is made on the first call and then shared by every later build of the menu, which is
// why it is handed out as const. "Play" is the trigger that starts the entry from whichever state
// is current, and "Enter" passes on to "Shown" by itself, without a trigger. Code that fires the
// trigger must use exactly this name.
std::shared_ptr<const engine::AnimatorGraph> MenuEntryGraph() {
    static const std::shared_ptr<const engine::AnimatorGraph> graph = [] {
        auto g = std::make_shared<engine::AnimatorGraph>();
        g->AddState({.name = "Shown", .length = 1.0f, .loop = true});
        g->AddState({.name = "Enter", .length = 0.5f});
        g->AddTransition({.from = std::string(engine::AnimatorGraph::kAnyState),
                          .to = "Enter",
                          .trigger = "Play"});
        g->AddTransition({.from = "Enter", .to = "Shown", .exitTime = 0.5f});
        return g;
    }();
    return graph;
}

// The modal dialogs of the main menu itself.
struct MenuDialogs {
    // Each of the three dialog builders fills in its own fields, so the struct is complete only
    // once AddMenuDialogs returns. The pointers do not own anything: the objects belong to the
    // canvas they were created under.
    SceneObject* modeChoice = nullptr;
    engine::Button* mode1 = nullptr;
    engine::Button* mode2 = nullptr;
    SceneObject* rateUs = nullptr;
    SceneObject* quit = nullptr;
    engine::Button* quitYes = nullptr;
};

// The mode choice: one big button a mode, with its levels under its name.
constexpr Vector2 kModeChoiceBox{1300.0f, 640.0f};
// With centres 300 either side of the middle, each button covers 40 to 560 on its side. That
// leaves 80 between the two and 90 to the edge of the 1300 box.
constexpr Vector2 kModeButton{520.0f, 260.0f};
constexpr float kModeButtonX = 300.0f;  // either side of the middle
// The rating dialog's stars, in a row.
constexpr int kStars = 5;
constexpr float kStarPitch = 150.0f;
constexpr Vector2 kRateBox{1100.0f, 640.0f};
constexpr Vector2 kQuitBox{1000.0f, 560.0f};
constexpr Vector2 kQuitAnswers{230.0f, -130.0f};  // either side of the middle

// The quit question: QUIT leaves, STAY (and the back key) closes it.
void AddQuitDialog(SceneObject& canvas, MenuDialogs& dialogs) {
    const Dialog quit = AddDialog(canvas, "QuitPanel", "LEAVE THE GAME?", kQuitBox);
    dialogs.quit = quit.root;
    // Gets no listener here, because the menu manager that carries out the quit does not exist
    // yet; Build adds it through this pointer.
    dialogs.quitYes = &AddButton(*quit.box, "YesButton", {-kQuitAnswers.x, kQuitAnswers.y}, "QUIT",
                                 {.style = Style::Danger});
    engine::Button& stay =
        AddButton(*quit.box, "NoButton", kQuitAnswers, "STAY", {.style = Style::Secondary});
    Closes(stay, *quit.root);
    BackKeyPresses(*quit.box, stay);
}

// Lays out exactly two modes: index 0 goes left and into mode1, any other index goes right and
// into mode2. A third mode would land on top of the second and replace its pointer, so kModes
// can't grow without new places and fields here.
void AddModeChoice(SceneObject& canvas, MenuDialogs& dialogs) {
    const Dialog choice = AddDialog(canvas, "ModeChoice", "CHOOSE A MODE", kModeChoiceBox);
    dialogs.modeChoice = choice.root;
    for (int m = 0; m < GameSizes::kModes; ++m) {
        const MenuContent::Mode& mode = MenuContent::kModes[static_cast<std::size_t>(m)];
        engine::Button& button =
            AddButton(*choice.box, engine::Format("Mode{}Button", m + 1),
                      {m == 0 ? -kModeButtonX : kModeButtonX, -40.0f}, std::string(mode.name),
                      {.size = kModeButton});
        // AddButton centres its caption, so the caption is moved up by 40 to make room for the
        // level range 60 below the middle. The lookup depends on the child being named "Caption".
        button.GetSceneObject().FindChild("Caption")->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {0.0f, 40.0f});
        // Levels are counted from 0 in the code and from 1 on the screen. A mode with firstLevel
        // 25 and 25 levels reads "LEVELS 26-50": 25 + 1 to 25 + 25.
        AddLabel(button.GetSceneObject(), "Levels", kCentre, {0.0f, -60.0f},
                 engine::Format("LEVELS {}-{}", mode.firstLevel + 1, mode.firstLevel + GameSizes::kLevelsPerMode),
                 {.size = {480.0f, 70.0f}, .fontSize = kSmallFont});
        // Added before Build attaches the manager's PlayButton to the same button, so the dialog
        // is already closed when the mode's own action runs.
        Closes(button, *choice.root);
        (m == 0 ? dialogs.mode1 : dialogs.mode2) = &button;
    }
    Closes(AddCloseButton(*choice.box), *choice.root);
}

// Five stars that fill up to the one tapped, and the way to the store page.
void AddRateUs(SceneObject& canvas, MenuDialogs& dialogs) {
    const Dialog rate = AddDialog(canvas, "RateUsPanel", "ENJOYING THE GAME?", kRateBox);
    dialogs.rateUs = rate.root;
    // The same stars are kept in two lists: image references for the rating component to hold on
    // to, and button pointers used only for the wiring further down.
    std::vector<engine::Ref<engine::Image>> stars;
    std::vector<engine::Button*> starButtons;
    for (int i = 0; i < kStars; ++i) {
        // The integer division 5 / 2 gives 2, so the stars stand at -300, -150, 0, 150 and 300. An
        // even number of stars would not be centred by this sum.
        const float x = kStarPitch * static_cast<float>(i - kStars / 2);
        engine::Button& star = AddButton(*rate.box, engine::Format("Star{}", i), {x, 30.0f}, "",
                                         {.style = Style::Coins, .size = kIconButton});
        engine::Image* image = star.GetSceneObject().GetComponent<engine::Image>();
        image->SetSprite(std::string(MenuContent::kStarEmpty));
        stars.emplace_back(*image);
        starButtons.push_back(&star);
    }
    engine::Button& rateButton = AddButton(*rate.box, "RateButton", {0.0f, -190.0f}, "RATE");
    RateUsScript& rating = rate.root->AddComponent<RateUsScript>([&](RateUsScript& r) {
        r.AllStars = stars;
        r.FilledSprite = std::string(MenuContent::kStarFilled);
        r.EmptySprite = std::string(MenuContent::kStarEmpty);
        r.RateUsURL = std::string(MenuContent::kStorePage);
    });
    // A second loop is needed because the rating component takes the finished list of images, so
    // it can only be created after the stars. Each star passes its index, 0 to 4, to FillStars.
    for (int i = 0; i < kStars; ++i) {
        starButtons[static_cast<std::size_t>(i)]->onClick.AddSceneListener(
            rating, &RateUsScript::FillStars, i);
    }
    rateButton.onClick.AddSceneListener(rating, &RateUsScript::RateUsClick);
    // Comes after the RateUsClick listener, so the press is handled first and the dialog closes
    // second.
    Closes(rateButton, *rate.root);
    Closes(AddCloseButton(*rate.box), *rate.root);
}

// The dialogs are built while active and switched off together at the end. The buttons that show
// them belong to the main menu, so Build connects those afterwards with Opens.
MenuDialogs AddMenuDialogs(SceneObject& canvas) {
    MenuDialogs dialogs;
    AddModeChoice(canvas, dialogs);
    AddRateUs(canvas, dialogs);
    AddQuitDialog(canvas, dialogs);
    for (SceneObject* hidden : {dialogs.modeChoice, dialogs.rateUs, dialogs.quit}) {
        hidden->SetActive(false);
    }
    return dialogs;
}

// The fire-button layout editor's size panel, dragged by its handle.
constexpr Vector2 kSizePanelAt{0.0f, -230.0f};
constexpr Vector2 kSizePanel{1100.0f, 380.0f};
constexpr float kSizeSliderWidth = 640.0f;
constexpr float kSmallestFireButton = 0.5f;
constexpr float kLargestFireButton = 2.0f;
// The editor draws both fire buttons round (a corner radius beyond any button's half size).
constexpr float kRound = 1000.0f;

// The two controls of the panel that AddControlsEditor still has to connect, since the layout
// component they act on is created after the panel.
struct SizePanel {
    engine::Slider* size = nullptr;
    engine::Button* reset = nullptr;
};

// Nests the panel as SizePanel, Frame, Header, DragHandle, and returns the slider and the reset
// button without listeners. The slider's range is fixed here, 0.5 to 2.0, so a change to those two
// limits changes what the layout component can receive from it.
SizePanel AddSizePanel(SceneObject& editor) {
    SceneObject& sizePanel = editor.CreateChild("SizePanel");
    Place(sizePanel, kTopCentre, kSizePanelAt, kSizePanel);
    sizePanel.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetColor(kPanelOpaque);
        i.SetSprite(std::string(InterfacePictures::kPanelFrame));
        i.SetCornerRadius(kPanelCorner);
    });
    SceneObject& frame = sizePanel.CreateChild("Frame");
    Stretch(frame);
    SceneObject& header = frame.CreateChild("Header");
    PlacePivot(header, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {kSizePanel.x, kMinTouch});
    SceneObject& handle = header.CreateChild("DragHandle");
    Place(handle, {0.0f, 0.5f}, {kGap + kIconButton.x / 2.0f, 0.0f}, kIconButton);
    handle.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetColor(kSecondary);
        i.SetCornerRadius(kButtonCorner);
    });
    AddLabel(handle, "Grip", kCentre, {0.0f, 0.0f}, "::", {.size = kIconButton, .fontSize = kTitleFont});
    // This is the class from the PanelDrag namespace. The preview button carries another class
    // with the same short name, so the qualifier must stay.
    handle.AddComponent<PanelDrag::DragingAndResizeClass>();
    AddLabel(header, "Title", kCentre, {60.0f, 0.0f}, "FIRE BUTTON LAYOUT",
             {.size = {800.0f, 100.0f}, .fontSize = kButtonFont})
        .SetFont(std::string(kBoldFont));
    AddLabel(frame, "Hint", kCentre, {0.0f, 30.0f}, "Drag the button, then set its size.",
             {.size = {1000.0f, 70.0f}, .fontSize = kSmallFont + 4});
    SizePanel panel;
    // The slider covers -470 to 170 (640 wide around -150) and the reset button 220 to 480. That
    // keeps 50 between them and both inside the panel's half width of 550.
    panel.size = &AddSlider(frame, "SizeSlider", {-150.0f, -110.0f}, kSizeSliderWidth,
                            kSmallestFireButton, kLargestFireButton);
    panel.reset = &AddButton(frame, "ResetButton", {350.0f, -110.0f}, "RESET",
                             {.style = Style::Secondary, .size = {260.0f, kMinTouch}});
    return panel;
}

// The fire-button layout editor, on a canvas scaled as the level's interface is, so the
// preview stands where the level's fire button will.
SceneObject& AddControlsEditor(engine::Scene& scene) {
    SceneObject& canvas = AddCanvas(scene, "ControlsCanvas", 5, kLevelCanvasMatch);
    SceneObject& editor = canvas.CreateChild("ControlsEditor");
    Stretch(editor);
    editor.AddComponent<engine::Image>([](engine::Image& i) { i.SetColor(kBackdrop); });

    // The editor's own fire button, which the layout moves and resizes with the preview.
    SceneObject& fire = editor.CreateChild("FireButton");
    // The button and its preview are both placed by PlaceFireButton, so they start on exactly the
    // same spot with the same size.
    PlaceFireButton(fire);
    fire.AddComponent<engine::Image>([](engine::Image& i) {
        // Faint, and not a raycast target, so touches on the spot they share are left to the
        // preview, which is the one that can be dragged.
        i.SetColor({kDanger.r, kDanger.g, kDanger.b, 0.35f});
        i.SetCornerRadius(kRound);
        i.SetRaycastTarget(false);
    });
    fire.AddComponent<FireButtonValues>();
    fire.AddComponent<shooter::PersistentTouchButton>();
    // Built before the preview because the layout component on the preview needs the slider in its
    // setup.
    const SizePanel sizePanel = AddSizePanel(editor);

    SceneObject& preview = editor.CreateChild("RefFireButton");
    PlaceFireButton(preview);
    // Drawn as the level draws its fire button: round and red.
    preview.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetColor({kDanger.r, kDanger.g, kDanger.b, 0.9f});
        i.SetCornerRadius(kRound);
    });
    AddLabel(preview, "Caption", kCentre, {0.0f, 0.0f}, "FIRE",
             {.size = kFireButtonSize, .fontSize = kButtonFont})
        .SetFont(std::string(kBoldFont));
    // The layout component ties the three parts together: the real button's rectangle, the
    // preview's rectangle and the size slider. The slider's and the reset button's listeners below
    // both lead to it.
    ButtonsRef& layout = preview.AddComponent<ButtonsRef>([&](ButtonsRef& b) {
        b.FireButton = *fire.GetComponent<engine::RectTransform>();
        b.RefFireButton = *preview.GetComponent<engine::RectTransform>();
        b.slider = *sizePanel.size;
    });
    preview.AddComponent<DragingAndResizeClass>();
    // The slider sends its new value as a float but DragValuChanged takes no argument, so the
    // lambda drops it; the component has the slider itself. The reference is checked first, so a
    // change after the component is gone does nothing.
    sizePanel.size->onValueChanged.AddSceneListener([ref = engine::Ref<ButtonsRef>(layout)](float) {
        if (ButtonsRef* editorLayout = ref.Get()) {
            editorLayout->DragValuChanged();
        }
    });
    sizePanel.reset->onClick.AddSceneListener(layout, &ButtonsRef::ResetLayout);
    Closes(AddBackButton(editor), editor);
    // Only the editor is switched off, while its canvas stays active. The settings button
    // therefore has just this one object to switch on.
    editor.SetActive(false);
    return editor;
}

// The graphics quality: one button that steps LOW, MEDIUM, HIGH and shows the one in use.
void AddQualitySwitch(SceneObject& box, SettingScript& settings, engine::Vector2 at) {
    engine::Button& button = AddButton(box, "QualityButton", at, "GRAPHICS: HIGH",
                                       {.style = Style::Secondary, .size = {760.0f, kMinTouch}});
    // Unlike the other controls, the label is set after SettingScript has been added. The
    // component must already be on the dialog at this point, so this function has to be called
    // after BindSettings.
    settings.QualityLabel = button.GetSceneObject().GetComponentInChildren<engine::Text>(true);
    button.onClick.AddSceneListener(settings, &SettingScript::CycleQuality);
}

// The settings panel: two columns of 760 inside the 1700 box, 50 from its sides; sound on
// the left, the game on the right, each in five rows; the look's pace and the graphics
// quality close the sound column, the invert switch and the privacy policy the game's.
constexpr Vector2 kSettingsBox{1700.0f, 980.0f};
// Each column is 760 wide around its centre: the left one covers -800 to -40 and the right one 40
// to 800, which leaves 80 between them.
constexpr float kSettingsLeft = -420.0f;
constexpr float kSettingsRight = 420.0f;
constexpr float kColumnWidth = 760.0f;
constexpr std::array<std::string_view, 3> kDifficultyWords{shooter::contract::difficulty::Easy,
                                                            shooter::contract::difficulty::Medium,
                                                            shooter::contract::difficulty::Hard};
// Runs parallel to kDifficultyWords: the same index means the same difficulty in both arrays, so
// they must be reordered together. These captions are only shown; the contract's words are what
// gets passed on.
constexpr std::array<const char*, 3> kDifficultyCaptions{"EASY", "MEDIUM", "HARD"};
// Three buttons of 226 at this pitch leave gaps of 24 and take 2 x 250 + 226 = 726, which fits the
// 760 column.
constexpr float kDifficultyPitch = 250.0f;
constexpr Vector2 kDifficultyButton{226.0f, kMinTouch};
// The rows, from the top: the game column's touch targets stand 148 apart.
constexpr float kRow1 = 205.0f;
constexpr float kRow2 = 57.0f;
constexpr float kRow3 = -91.0f;
constexpr float kRow4 = -239.0f;
constexpr float kRow5 = -387.0f;
constexpr Vector2 kLookLabel{280.0f, 70.0f};
// What remains of the column after the label and one gap, so label and slider together fill it
// from edge to edge.
constexpr float kLookSliderWidth = kColumnWidth - kLookLabel.x - kGap;
constexpr Vector2 kQualityAt{kSettingsLeft, kRow5};
constexpr Vector2 kPrivacyAt{kSettingsRight, kRow5};

// Filled in step by step by the column and row builders and, for the privacy button, by
// AddSettings. BindSettings dereferences every pointer without a check, so a new control must be
// created before that call.
struct SettingsControls {
    engine::Toggle* sound = nullptr;
    engine::Slider* volume = nullptr;
    engine::Toggle* autoFire = nullptr;
    std::vector<engine::Ref<engine::Button>> difficulty;
    engine::Toggle* performance = nullptr;
    engine::Slider* look = nullptr;
    engine::Toggle* invertLook = nullptr;
    engine::Button* privacy = nullptr;
};

void AddSoundColumn(SceneObject& box, SettingsControls& c) {
    constexpr float kLeft = kSettingsLeft;
    // Over the game column's first two rows: the switch, then the volume's label and slider.
    constexpr float kSoundY = kRow1 + 76.0f;
    // Three lines share the height of two rows on the other side: the switch at 281, the volume
    // label at 176 and its slider at 86. Both columns are level again from row 3 down.
    constexpr float kVolumeLabelY = kRow1 - 29.0f;
    constexpr float kVolumeY = kRow2 + 29.0f;
    c.sound = &AddToggle(box, "SoundToggle", {kLeft, kSoundY}, "MUSIC AND SOUND");
    // The icon's centre is at -420 - 380 + 32 = -768, which puts its left side on the column's
    // edge at -800. The label beside it covers -720 to -40 and so ends at the column's right edge.
    AddIcon(box, "VolumeIcon", InterfacePictures::kSoundOn, kCentre,
            {kLeft - kColumnWidth / 2.0f + 32.0f, kVolumeLabelY}, {64.0f, 64.0f}, kLightText);
    AddLabel(box, "VolumeLabel", kCentre, {kLeft + 40.0f, kVolumeLabelY}, "VOLUME",
             {.size = {680.0f, 70.0f}, .alignment = engine::TextAnchor::MiddleLeft});
    c.volume = &AddSlider(box, "VolumeSlider", {kLeft, kVolumeY}, kColumnWidth, 0.0f, 1.0f);
    c.autoFire = &AddToggle(box, "AutoFireToggle", {kLeft, kRow3}, "AUTO FIRE");
}

void AddGameColumn(SceneObject& box, SceneObject& controlsEditor, SettingsControls& c) {
    constexpr float kRight = kSettingsRight;
    AddLabel(box, "DifficultyLabel", kCentre, {kRight, kRow1 + 90.0f}, "DIFFICULTY",
             {.size = {700.0f, 70.0f}});
    for (std::size_t i = 0; i < kDifficultyWords.size(); ++i) {
        // Index 1 is the middle one, so the centres are 170, 420 and 670.
        const float x = kRight + kDifficultyPitch * (static_cast<float>(i) - 1.0f);
        c.difficulty.emplace_back(AddButton(
            box, std::string(kDifficultyWords[i]) + "Button", {x, kRow1}, kDifficultyCaptions[i],
            {.style = Style::Secondary, .size = kDifficultyButton, .fontSize = kSmallFont + 8}));
    }
    c.performance = &AddToggle(box, "PerformanceToggle", {kRight, kRow2}, "SHOW PERFORMANCE");
    engine::Button& controls = AddButton(box, "ControlsButton", {kRight, kRow4},
                                         "FIRE BUTTON LAYOUT", {.size = {700.0f, kMinTouch}});
    // The settings panel is not closed by this press, so leaving the editor with its back button
    // brings the player back to the settings.
    Opens(controls, controlsEditor);
}

// The stored difficulty's button, which the difficulty settings leave non-interactive, is lit
// and marked.
void MarkChosenDifficulty(SceneObject& settings, const std::vector<engine::Ref<engine::Button>>& buttons) {
    // One mark is added for each button in the same order, so buttons and marks match by index
    // when ChosenFace receives them.
    std::vector<engine::Ref<SceneObject>> marks;
    for (const auto& button : buttons) {
        marks.emplace_back(AddChosenMark(button->GetSceneObject()));
    }
    settings.AddComponent<ChosenFace>([&](ChosenFace& c) {
        c.rule = ChosenFace::Rule::NotInteractable;
        c.buttons = buttons;
        c.marks = std::move(marks);
        c.face = kSecondary;
        c.lit = kPrimary;
    });
}

// Each control tells the settings what changed; the difficulty buttons pick their word.
void BindSettings(SceneObject& root, const SettingsControls& c) {
    // Hands the controls to SettingScript in its setup, before any listener is attached. The
    // listeners then only report that something changed.
    SettingScript& settings = root.AddComponent<SettingScript>([&](SettingScript& s) {
        s.SoundOption = *c.sound;
        s.AutoFireOption = *c.autoFire;
        s.slider = *c.volume;
        s.PerformanceOption = *c.performance;
        s.LookSlider = *c.look;
        s.InvertLookOption = *c.invertLook;
    });
    const engine::Ref<SettingScript> ref(settings);
    // Makes a listener from a SettingScript method without arguments. The inner lambda takes auto,
    // so the same helper fits the toggles as well as the sliders, whatever type of value they
    // send, and that value is dropped. The reference is copied into each listener and checked at
    // the call.
    const auto call = [ref](void (SettingScript::*step)()) {
        return [ref, step](auto) {
            if (SettingScript* s = ref.Get()) {
                (s->*step)();
            }
        };
    };
    c.sound->onValueChanged.AddSceneListener(call(&SettingScript::MusicEnableDisable));
    c.volume->onValueChanged.AddSceneListener(call(&SettingScript::SetVolume));
    c.autoFire->onValueChanged.AddSceneListener(call(&SettingScript::SetAutoFire));
    c.performance->onValueChanged.AddSceneListener(call(&SettingScript::SetShowPerformance));
    c.look->onValueChanged.AddSceneListener(call(&SettingScript::SetLookSensitivity));
    c.invertLook->onValueChanged.AddSceneListener(call(&SettingScript::SetInvertLook));
    // Added before the loop that binds the buttons, because each of those listeners calls
    // SetDifficulty on this component.
    DifficultySettings& levels = root.AddComponent<DifficultySettings>(
        [&](DifficultySettings& d) { d.buttons = c.difficulty; });
    MarkChosenDifficulty(root, c.difficulty);
    for (std::size_t i = 0; i < kDifficultyWords.size(); ++i) {
        // Button i sends word i as the shooter's contract spells it, not the capitals on its face.
        // The string is made once here and stored with the listener.
        c.difficulty[i]->onClick.AddSceneListener(levels, &DifficultySettings::SetDifficulty,
                                                  std::string(kDifficultyWords[i]));
    }
    OpenAURL& links = root.AddComponent<OpenAURL>();
    c.privacy->onClick.AddSceneListener(links, &OpenAURL::OpenURL,
                                        std::string(MenuContent::kPrivacyPolicy));
}

// How the look turns in a level: its pace on the left, its up and down on the right.
void AddLookRow(SceneObject& box, SettingsControls& c) {
    // The left column's edge is -420 - 380 = -800. The label takes -800 to -520, and the slider is
    // placed from the other end so that it finishes at -40; the gap is what is left between them.
    const float columnLeft = kSettingsLeft - kColumnWidth / 2.0f;
    AddLabel(box, "LookLabel", kCentre, {columnLeft + kLookLabel.x / 2.0f, kRow4}, "LOOK SPEED",
             {.size = kLookLabel, .alignment = engine::TextAnchor::MiddleLeft});
    // The limits come from the first-person controller itself, so the slider can't offer a pace
    // outside the range the controller defines.
    c.look = &AddSlider(box, "LookSlider",
                        {columnLeft + kColumnWidth - kLookSliderWidth / 2.0f, kRow4}, kLookSliderWidth,
                        shooter::FirstPersonController::kMinLookSensitivity,
                        shooter::FirstPersonController::kMaxLookSensitivity);
    c.invertLook = &AddToggle(box, "InvertLookToggle", {kSettingsRight, kRow3}, "INVERT LOOK");
}

// The steps depend on each other: the builders fill the controls, BindSettings reads them and adds
// SettingScript, and the quality switch then looks that component up on the dialog's root. The
// panel is switched off last. The editor must exist beforehand, as one of the buttons opens it.
SceneObject& AddSettings(SceneObject& canvas, SceneObject& controlsEditor) {
    const Dialog dialog = AddDialog(canvas, "SettingsPanel", "SETTINGS", kSettingsBox);
    SettingsControls controls;
    AddSoundColumn(*dialog.box, controls);
    AddGameColumn(*dialog.box, controlsEditor, controls);
    AddLookRow(*dialog.box, controls);
    controls.privacy =
        &AddButton(*dialog.box, "PrivacyButton", kPrivacyAt, "PRIVACY POLICY",
                   {.style = Style::Secondary, .size = {460.0f, kMinTouch}, .fontSize = kSmallFont + 6});
    Closes(AddCloseButton(*dialog.box), *dialog.root);
    BindSettings(*dialog.root, controls);
    AddQualitySwitch(*dialog.box, *dialog.root->GetComponent<SettingScript>(), kQualityAt);
    dialog.root->SetActive(false);
    return *dialog.root;
}

// The daily reward on a canvas of its own, drawn over the menus.
struct DailyReward {
    engine::Canvas* canvas = nullptr;
    SceneObject* screen = nullptr;
};

// A day's card: "CLAIM" where "CLAIMED" goes, while the day is due; a tick in its top
// corner once claimed. The face keeps them and the lit card in step with the reward's state.
constexpr Vector2 kDayTick{52.0f, 52.0f};
constexpr Vector2 kDayTickAt{-34.0f, -34.0f};
constexpr float kDayWordY = -128.0f;

// Adds one entry to each of the face's three lists, so index i means the same day in all of them.
// It must be called once per day, in day order, on an object that already has its Button. The
// claim word and the tick start hidden.
void AddDayMarks(SceneObject& day, DailyRewardFace& face) {
    engine::Text& claim = AddLabel(day, "ClaimCaption", kCentre, {0.0f, kDayWordY}, "CLAIM",
                                   {.size = {190.0f, 40.0f}, .fontSize = kSmallFont});
    claim.SetFont(std::string(kBoldFont));
    claim.GetSceneObject().SetActive(false);
    engine::Image& tick = AddIcon(day, "Tick", InterfacePictures::kTick, {1.0f, 1.0f}, kDayTickAt,
                                  kDayTick, kSuccess);
    tick.GetSceneObject().SetActive(false);
    face.days.emplace_back(*day.GetComponent<engine::Button>());
    face.claimCaptions.emplace_back(claim.GetSceneObject());
    face.ticks.emplace_back(tick.GetSceneObject());
}

// Builds one card for each amount in the content table, so the table's length sets the number of
// days. The manager gets the buttons, the amounts and the day count in the same order, which is
// what links a card to its reward.
DailyReward AddDailyReward(engine::Scene& scene) {
    SceneObject& canvas = AddCanvas(scene, "DailyRewardCanvas", 0, kMenuCanvasMatch);
    canvas.AddComponent<TallScreenUIScaler>();
    const Dialog dialog = AddDialog(canvas, "DailyRewardScreen", "DAILY REWARD", {1700.0f, 760.0f});
    DailyRewardFace& face = canvas.AddComponent<DailyRewardFace>([](DailyRewardFace& f) {
        f.face = kSecondary;
        f.lit = kPrimary;
    });
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Button*> days;
    constexpr std::size_t kDays = MenuContent::kDailyRewardAmounts.size();
    for (std::size_t i = 0; i < kDays; ++i) {
        // Centred on index 3, which suits a row of seven: the centres run from -690 to 690, and
        // cards of 200 then reach 790 in a box with a half width of 850. Another number of days
        // needs another middle index.
        const float x = 230.0f * (static_cast<float>(i) - 3.0f);
        // The caption is the button's first text: the day's amount.
        engine::Button& day = AddButton(*dialog.box, engine::Format("Day{}", i + 1), {x, -40.0f},
                                        "", {.size = {200.0f, 300.0f}});
        SceneObject& object = day.GetSceneObject();
        // Day, coin, amount, the word: the amount in white bold reads on the orange face.
        auto& amount = *object.FindChild("Caption")->GetComponent<engine::RectTransform>();
        amount.SetAnchoredPosition({0.0f, -40.0f});
        amount.SetSizeDelta({190.0f, 64.0f});
        AddLabel(object, "DayLabel", kCentre, {0.0f, 110.0f}, engine::Format("DAY {}", i + 1),
                 {.size = {190.0f, 60.0f}, .fontSize = kSmallFont + 4})
            .SetFont(std::string(kBoldFont));
        AddIcon(object, "CoinIcon", InterfacePictures::kCoin, kCentre, {0.0f, 36.0f}, {80.0f, 80.0f});
        AddLabel(object, "CoinsLabel", kCentre, {0.0f, -88.0f}, "COINS",
                 {.size = {190.0f, 40.0f}, .fontSize = kSmallFont});
        // Stands at the same height as the claim word, -128, so the two must not be shown at once.
        // It starts hidden as well.
        engine::Text& claimed = AddLabel(object, "Claimed", kCentre, {0.0f, -128.0f}, "CLAIMED",
                                         {.size = {190.0f, 40.0f}, .fontSize = kSmallFont,
                                          .color = kSuccess});
        claimed.SetFont(std::string(kBoldFont));
        claimed.GetSceneObject().SetActive(false);
        AddDayMarks(object, face);
        buttons.emplace_back(day);
        days.push_back(&day);
    }
    Closes(AddCloseButton(*dialog.box), *dialog.root);
    DailyRewardManager& manager = canvas.AddComponent<DailyRewardManager>([&](DailyRewardManager& d) {
        d.DailyRewardScreen = *dialog.root;
        // The amounts are copied into the component's own list, in the table's order.
        d.RewardAmmount.assign(MenuContent::kDailyRewardAmounts.begin(),
                               MenuContent::kDailyRewardAmounts.end());
        d.RewardButtons = buttons;
        d.RewardDays = static_cast<int>(kDays);
    });
    for (std::size_t i = 0; i < kDays; ++i) {
        // Days count from 1 for the manager, as on the cards: the card at index 0 is named Day1
        // and claims day 1.
        days[i]->onClick.AddSceneListener(manager, &DailyRewardManager::ClaimReward,
                                          static_cast<int>(i) + 1);
    }
    // The screen is returned still active, unlike the other dialogs here. Build passes both it and
    // its canvas to CoreArchitectureManager.
    return {canvas.GetComponent<engine::Canvas>(), dialog.root};
}

// The shared rewarded-ad dialog of every screen of the menu canvas.
RewardAdWait& AddRewardDialog(SceneObject& canvas) {
    const Dialog dialog = AddDialog(canvas, "RewardAdDialog", "WATCH AD", {1000.0f, 560.0f});
    engine::Text& counter = AddLabel(*dialog.box, "CounterText", kCentre, {0.0f, 60.0f},
                                     "Getting your video ready...", {.size = {900.0f, 80.0f}});
    engine::Text& failed = AddLabel(*dialog.box, "LoadFailedText", kCentre, {0.0f, -30.0f},
                                    "No video is available right now. Try again later.",
                                    {.size = {900.0f, 80.0f}, .color = kLightText});
    engine::Button& cross = AddButton(*dialog.box, "CrossButton", {0.0f, -170.0f}, "CLOSE",
                                      {.style = Style::Secondary});
    // The counter is passed as a text, while the failure line and the close button are passed as
    // whole objects.
    RewardAdWait& wait = dialog.root->AddComponent<RewardAdWait>([&](RewardAdWait& w) {
        w.counterText = counter;
        w.loadFailedText = failed.GetSceneObject();
        w.crossButton = cross.GetSceneObject();
    });
    // The press goes to CancelDialog instead of through Closes, so the waiting component learns
    // that the player gave up. The back key presses this same button and takes the same path.
    cross.onClick.AddSceneListener(wait, &RewardAdWait::CancelDialog);
    BackKeyPresses(*dialog.box, cross);
    dialog.root->SetActive(false);
    return wait;
}

// One panel serves every screen that asks for such a confirmation. The question is created empty,
// and Build hands its text, the panel and the yes button to CoreArchitectureManager.
struct Confirmation {
    SceneObject* panel = nullptr;
    engine::Text* question = nullptr;
    engine::Button* yes = nullptr;
};

Confirmation AddConfirmation(SceneObject& canvas) {
    const Dialog dialog = AddDialog(canvas, "AdConfirmationPanel", "UNLOCK", {1100.0f, 600.0f});
    engine::Text& question = AddLabel(*dialog.box, "Question", kCentre, {0.0f, 40.0f}, "",
                                      {.size = {1000.0f, 120.0f}, .fontSize = kButtonFont});
    engine::Button& yes = AddButton(*dialog.box, "YesButton", {-230.0f, -160.0f}, "WATCH AD",
                                    {.style = Style::RewardedAd});
    engine::Button& no = AddButton(*dialog.box, "NoButton", {230.0f, -160.0f}, "NO THANKS",
                                   {.style = Style::Secondary});
    // Both answers close the panel; the yes action each screen adds runs after this.
    Closes(yes, *dialog.root);
    Closes(no, *dialog.root);
    BackKeyPresses(*dialog.box, no);
    dialog.root->SetActive(false);
    return {dialog.root, &question, &yes};
}

// First, so it wakes before any screen subscribes to rewards. The manager kept from the boot
// scene stays the instance and this copy removes itself; after the results screen cleared the
// kept objects, this one becomes the game's ad manager.
void AddAdManager(engine::Scene& scene) {
    scene.CreateObject("QuorvelSDK").AddComponent<QuorvelSDK>([](QuorvelSDK& ads) {
        ads.testBuild = true;
        ads.adTime = kInterstitialSpacingSeconds;
    });
}

void AddMusic(engine::Scene& scene) {
    // The music has an object of its own, and the contract's tag lets other code find it without a
    // pointer. The source gets its loop and clip before AudioManager joins it on the same object.
    SceneObject& music = scene.CreateObject("Music");
    music.SetTag(std::string(shooter::contract::tags::Music));
    music.AddComponent<engine::AudioSource>([](engine::AudioSource& source) {
        source.loop = true;
        source.SetClip(SoundBank::MenuMusic());
    });
    music.AddComponent<AudioManager>();
}

// The title with a drop shadow, so it reads over the bright sky, and its two accent bars that
// fill in as the menu enters.
void AddTitle(SceneObject& menu) {
    // The shadow is created before the title so that it is drawn behind it, 6 to the right and 6
    // down. Both use the same words, size and font; a change to one must be made to the other.
    AddLabel(menu, "TitleShadow", kTopCentre, kTitleAt + kTitleShadow, "DINO SHOOTER",
             {.size = kTitleSize, .fontSize = kTitleFontSize, .color = kTitleShadowColour})
        .SetFont(std::string(kBoldFont));
    AddLabel(menu, "Title", kTopCentre, kTitleAt, "DINO SHOOTER",
             {.size = kTitleSize, .fontSize = kTitleFontSize})
        .SetFont(std::string(kBoldFont));
    // Both bars are created with a fill of 0 and then given to fillImage, so without that
    // component they would stay empty.
    engine::Image& accentTop =
        AddBar(menu, "TitleAccentTop", kTopCentre, kAccentTopAt, kAccentTopSize, kPrimary, 0.0f);
    engine::Image& accentBottom = AddBar(menu, "TitleAccentBottom", kTopCentre, kAccentBottomAt,
                                         kAccentBottomSize, kCoins, 0.0f);
    menu.AddComponent<fillImage>([&](fillImage& f) {
        f.gImage = accentTop;
        f.qImage = accentBottom;
    });
}

// The main menu: the jungle at dusk behind the title, the coins, play and the row of the
// other choices.
struct MainMenu {
    // Build needs these to connect the menu, because the dialogs and the manager that the buttons
    // lead to are created after it.
    SceneObject* menu = nullptr;
    CoinsBar coins;
    engine::Button* play = nullptr;
    engine::Button* settings = nullptr;
    engine::Button* rateUs = nullptr;
    engine::Button* quit = nullptr;
    engine::Button* moreCoins = nullptr;
};

// Creates the main screen and the components that live on it, but gives its buttons no actions.
// The backdrop belongs to the menu object itself, so the title, the bar and the buttons, being its
// children, are drawn over it.
MainMenu AddMainMenu(SceneObject& canvas) {
    MainMenu main;
    SceneObject& menu = canvas.CreateChild("MainMenu");
    main.menu = &menu;
    Stretch(menu);
    menu.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetSprite(std::string(InterfacePictures::kMenuBackdrop));
    });
    menu.AddComponent<engine::Animator>([](engine::Animator& a) { a.SetGraph(MenuEntryGraph()); });
    AddTitle(menu);
    // Returns only the label and the button, so the coin picture is reached below through the
    // label's parent, the bar, by its name "CoinIcon". That name and the label's place directly
    // under the bar must stay as they are.
    main.coins = AddCoinsBar(menu);
    // The coin wobbles now and then to draw the eye to the coin offer.
    SceneObject& coin = *main.coins.coins->GetSceneObject().Parent()->FindChild("CoinIcon");
    coin.GetTransform().SetLocalEulerAngles({0.0f, kCoinTiltDegrees, 0.0f});
    coin.AddComponent<RotationCheck>();
    // A grown balance (the daily reward, an ad's coins) counts up instead of jumping.
    main.coins.coins->GetSceneObject().AddComponent<CoinCountUp>(
        [&main](CoinCountUp& c) { c.label = *main.coins.coins; });
    main.play = &AddButton(menu, "PlayButton", kPlayAt, "PLAY",
                           {.size = kPlaySize, .fontSize = kPlayFontSize});
    main.settings = &AddButton(menu, "SettingsButton", {-kChoicePitch, kChoicesY}, "SETTINGS",
                               {.style = Style::Secondary});
    main.rateUs = &AddButton(menu, "RateUsButton", {0.0f, kChoicesY}, "RATE US",
                             {.style = Style::Secondary});
    main.quit = &AddButton(menu, "QuitButton", {kChoicePitch, kChoicesY}, "QUIT",
                           {.style = Style::Secondary});
    main.moreCoins = &AddButton(menu, "MoreCoinsButton", kMoreCoinsAt, "MORE COINS",
                                {.style = Style::RewardedAd});
    return main;
}

}  // namespace

// Runs in three stages: the menu with its dialogs, then the settings and map screens, then the
// managers that need references to all of them. Most listeners are added here, after both ends
// exist. A new screen should be created before the component that refers to it, and at the place
// among its siblings where it should be drawn.
void MainMenuScene::Build(engine::SceneBuildContext& build) {
    engine::Scene& scene = build.GetScene();
    // Comes before the first widget that names a sprite.
    MenuPictures::AddTo(scene.GetEngine());
    AddAdManager(scene);
    AddMusic(scene);

    SceneObject& canvas = AddCanvas(scene, "MenuCanvas", 0, kMenuCanvasMatch);
    canvas.AddComponent<TallScreenUIScaler>();
    const MainMenu main = AddMainMenu(canvas);
    const MenuDialogs dialogs = AddMenuDialogs(canvas);
    Opens(*main.play, *dialogs.modeChoice);
    Opens(*main.rateUs, *dialogs.rateUs);
    Opens(*main.quit, *dialogs.quit);
    // On the main menu itself the phone's back key asks whether to leave the game.
    BackKeyPresses(*main.menu, *main.quit);
    // This call already makes the plus button of the coins bar open the window. The MORE COINS
    // button is a second opener for the same window, which is found by name because only the watch
    // button is returned.
    engine::Button& watch = AddMoreCoinsWindow(*main.menu, *main.coins.button);
    Opens(*main.moreCoins, *main.menu->FindChild("MoreCoinsWindow"));

    // Created before the settings, whose layout button opens it.
    SceneObject& controlsEditor = AddControlsEditor(scene);
    SceneObject& settings = AddSettings(canvas, controlsEditor);
    // Screens are drawn in this order: the map screens cover the menu, the confirmation and
    // the ad dialog come last so they sit over everything on this canvas.
    SceneObject& holder = canvas.CreateChild("Screens");
    Stretch(holder);
    const Confirmation confirmation = AddConfirmation(canvas);
    RewardAdWait& dialog = AddRewardDialog(canvas);
    // The holder was created before the confirmation and the ad dialog to lie beneath them, but it
    // is filled only now, because the map screens need the finished ad dialog. Filling it late
    // does not change its place in the drawing order.
    const MapScreens maps = AddMapScreens(holder, dialog);

    // The manager sits on the menu object and is set up with the screens it switches between, the
    // coin label and the shared ad dialog. It has to follow the map screens, which supply two of
    // these references.
    MainMenuManager& manager = main.menu->AddComponent<MainMenuManager>([&](MainMenuManager& m) {
        m.ModeSelection1 = *maps.modeSelection1;
        m.ModeSelection2 = *maps.modeSelection2;
        m.SettingMenu = settings;
        m.Coins = *main.coins.coins;
        m.AdsPrefab = dialog;
    });
    // PlayButton has more than one overload, so the cast picks the one that takes an int. The
    // argument is the mode's index, 0 for the first button and 1 for the second.
    dialogs.mode1->onClick.AddSceneListener(
        manager, static_cast<void (MainMenuManager::*)(int)>(&MainMenuManager::PlayButton), 0);
    dialogs.mode2->onClick.AddSceneListener(
        manager, static_cast<void (MainMenuManager::*)(int)>(&MainMenuManager::PlayButton), 1);
    main.settings->onClick.AddSceneListener(manager, &MainMenuManager::Settings);
    dialogs.quitYes->onClick.AddSceneListener(manager, &MainMenuManager::Quit);
    // Binds the main menu's own watch button; this is the action AddMoreCoinsWindow leaves to its
    // caller.
    watch.onClick.AddSceneListener(manager, &MainMenuManager::MoreCoins);

    const DailyReward daily = AddDailyReward(scene);
    // A separate object at the top of the scene, not a child of the menu, so switching the menu or
    // one of its screens off does not stop the back key router or the manager.
    SceneObject& host = scene.CreateObject("MenuHost");
    host.AddComponent<BackKeyRouter>();
    // Set up last because it refers to parts from three builders: the daily reward's screen and
    // canvas, the main menu, and the confirmation's panel, question and yes button.
    host.AddComponent<CoreArchitectureManager>([&](CoreArchitectureManager& h) {
        h.DailyRewardScreen = *daily.screen;
        h.MainMenu = *main.menu;
        h.DailyRewardCanvas = *daily.canvas;
        h.adConfirmationPanel = *confirmation.panel;
        h.adText = *confirmation.question;
        h.adYesButton = *confirmation.yes;
    });
}

}  // namespace game
