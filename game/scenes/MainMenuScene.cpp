#include "platform/shooter/GameContract.h"
#include "game/scenes/MainMenuScene.h"

#include "game/art/InterfacePictures.h"

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/ads/CoreArchitectureManager.h"
#include "game/ads/QuorvelSDK.h"
#include "game/ads/RewardAdWait.h"
#include "game/controls/ButtonsRef.h"
#include "game/controls/DragingAndResizeClass.h"
#include "game/controls/FireButtonValues.h"
#include "game/controls/PanelDragingAndResizeClass.h"
#include "game/art/SoundBank.h"
#include "game/menus/AudioManager.h"
#include "game/menus/DailyRewardManager.h"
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
#include "game/scenes/MenuContent.h"
#include "game/scenes/MenuPictures.h"
#include "game/scenes/WidgetKit.h"
#include "platform/engine/core/Math.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/SceneObject.h"
#include "platform/engine/core/SceneRegistry.h"
#include "platform/engine/core/Transform.h"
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
#include "platform/shooter/PersistentTouchButton.h"

namespace game {

namespace MainMenuParts {

using engine::SceneObject;
using engine::Vector2;
using namespace WidgetKit;

void Opens(engine::Button& button, SceneObject& target) {
    button.onClick.AddSceneListener([ref = engine::Ref<SceneObject>(target)] {
        if (SceneObject* object = ref.Get()) {
            object->SetActive(true);
        }
    });
}

void Closes(engine::Button& button, SceneObject& target) {
    button.onClick.AddSceneListener([ref = engine::Ref<SceneObject>(target)] {
        if (SceneObject* object = ref.Get()) {
            object->SetActive(false);
        }
    });
}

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

engine::Button& AddMoreCoinsWindow(SceneObject& screen, engine::Button& opener) {
    const Dialog window = AddDialog(screen, "MoreCoinsWindow", "MORE COINS", {1000.0f, 600.0f});
    window.root->SetTag(std::string(shooter::contract::tags::MoreCoinsWindow));
    window.root->AddComponent<MoreCoinsWindow>();
    AddLabel(*window.box, "Offer", {0.5f, 0.5f}, {0.0f, 40.0f},
             "Watch a short video to get 500 coins.", {.size = {900.0f, 100.0f}});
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
    SceneObject* modeChoice = nullptr;
    engine::Button* mode1 = nullptr;
    engine::Button* mode2 = nullptr;
    SceneObject* rateUs = nullptr;
    SceneObject* quit = nullptr;
    engine::Button* quitYes = nullptr;
};

MenuDialogs AddMenuDialogs(SceneObject& canvas) {
    MenuDialogs dialogs;
    const Dialog choice = AddDialog(canvas, "ModeChoice", "CHOOSE A MODE", {1300.0f, 640.0f});
    dialogs.modeChoice = choice.root;
    for (int m = 0; m < 2; ++m) {
        const MenuContent::Mode& mode = MenuContent::kModes[static_cast<std::size_t>(m)];
        engine::Button& button =
            AddButton(*choice.box, fmt::format("Mode{}Button", m + 1),
                      {m == 0 ? -300.0f : 300.0f, -40.0f}, std::string(mode.name),
                      {.size = {520.0f, 260.0f}});
        button.GetSceneObject().FindChild("Caption")->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {0.0f, 40.0f});
        AddLabel(button.GetSceneObject(), "Levels", kCentre, {0.0f, -60.0f},
                 fmt::format("LEVELS {}-{}", mode.firstLevel + 1, mode.firstLevel + 25),
                 {.size = {480.0f, 70.0f}, .fontSize = kSmallFont});
        Closes(button, *choice.root);
        (m == 0 ? dialogs.mode1 : dialogs.mode2) = &button;
    }
    Closes(AddCloseButton(*choice.box), *choice.root);

    const Dialog rate = AddDialog(canvas, "RateUsPanel", "ENJOYING THE GAME?", {1100.0f, 640.0f});
    dialogs.rateUs = rate.root;
    std::vector<engine::Ref<engine::Image>> stars;
    std::vector<engine::Button*> starButtons;
    for (int i = 0; i < 5; ++i) {
        engine::Button& star = AddButton(*rate.box, fmt::format("Star{}", i),
                                         {150.0f * static_cast<float>(i - 2), 30.0f}, "",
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
    for (int i = 0; i < 5; ++i) {
        starButtons[static_cast<std::size_t>(i)]->onClick.AddSceneListener(
            rating, &RateUsScript::FillStars, i);
    }
    rateButton.onClick.AddSceneListener(rating, &RateUsScript::RateUsClick);
    Closes(rateButton, *rate.root);
    Closes(AddCloseButton(*rate.box), *rate.root);

    const Dialog quit = AddDialog(canvas, "QuitPanel", "LEAVE THE GAME?", {1000.0f, 560.0f});
    dialogs.quit = quit.root;
    dialogs.quitYes = &AddButton(*quit.box, "YesButton", {-230.0f, -130.0f}, "QUIT",
                                 {.style = Style::Danger});
    Closes(AddButton(*quit.box, "NoButton", {230.0f, -130.0f}, "STAY", {.style = Style::Secondary}),
           *quit.root);

    for (SceneObject* hidden : {choice.root, rate.root, quit.root}) {
        hidden->SetActive(false);
    }
    return dialogs;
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
    PlaceFireButton(fire);
    fire.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetColor({kDanger.r, kDanger.g, kDanger.b, 0.35f});
        i.SetCornerRadius(1000.0f);
        i.SetRaycastTarget(false);
    });
    fire.AddComponent<FireButtonValues>();
    fire.AddComponent<shooter::PersistentTouchButton>();

    // The size panel, dragged by its handle.
    SceneObject& sizePanel = editor.CreateChild("SizePanel");
    Place(sizePanel, {0.5f, 1.0f}, {0.0f, -230.0f}, {1100.0f, 380.0f});
    sizePanel.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetColor(kPanelOpaque);
        i.SetSprite(std::string(InterfacePictures::kPanelFrame));
        i.SetCornerRadius(kPanelCorner);
    });
    SceneObject& frame = sizePanel.CreateChild("Frame");
    Stretch(frame);
    SceneObject& header = frame.CreateChild("Header");
    PlacePivot(header, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {1100.0f, kMinTouch});
    SceneObject& handle = header.CreateChild("DragHandle");
    Place(handle, {0.0f, 0.5f}, {kGap + kIconButton.x / 2.0f, 0.0f}, kIconButton);
    handle.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetColor(kSecondary);
        i.SetCornerRadius(kButtonCorner);
    });
    AddLabel(handle, "Grip", kCentre, {0.0f, 0.0f}, "::", {.size = kIconButton, .fontSize = kTitleFont});
    handle.AddComponent<PanelDrag::DragingAndResizeClass>();
    AddLabel(header, "Title", kCentre, {60.0f, 0.0f}, "FIRE BUTTON LAYOUT",
             {.size = {800.0f, 100.0f}, .fontSize = kButtonFont})
        .SetFont(std::string(kBoldFont));
    AddLabel(frame, "Hint", kCentre, {0.0f, 30.0f}, "Drag the button, then set its size.",
             {.size = {1000.0f, 70.0f}, .fontSize = kSmallFont + 4});
    engine::Slider& size = AddSlider(frame, "SizeSlider", {-150.0f, -110.0f}, 640.0f, 0.5f, 2.0f);
    engine::Button& reset = AddButton(frame, "ResetButton", {350.0f, -110.0f}, "RESET",
                                      {.style = Style::Secondary, .size = {260.0f, kMinTouch}});

    SceneObject& preview = editor.CreateChild("RefFireButton");
    PlaceFireButton(preview);
    // Drawn as the level draws its fire button: round and red.
    preview.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetColor({kDanger.r, kDanger.g, kDanger.b, 0.9f});
        i.SetCornerRadius(1000.0f);
    });
    AddLabel(preview, "Caption", kCentre, {0.0f, 0.0f}, "FIRE",
             {.size = kFireButtonSize, .fontSize = kButtonFont})
        .SetFont(std::string(kBoldFont));
    ButtonsRef& layout = preview.AddComponent<ButtonsRef>([&](ButtonsRef& b) {
        b.FireButton = *fire.GetComponent<engine::RectTransform>();
        b.RefFireButton = *preview.GetComponent<engine::RectTransform>();
        b.slider = size;
    });
    preview.AddComponent<DragingAndResizeClass>();
    size.onValueChanged.AddSceneListener([ref = engine::Ref<ButtonsRef>(layout)](float) {
        if (ButtonsRef* editorLayout = ref.Get()) {
            editorLayout->DragValuChanged();
        }
    });
    reset.onClick.AddSceneListener(layout, &ButtonsRef::ResetLayout);
    Closes(AddBackButton(editor), editor);
    editor.SetActive(false);
    return editor;
}

// The graphics quality: one button that steps LOW, MEDIUM, HIGH and shows the one in use.
void AddQualitySwitch(SceneObject& box, SettingScript& settings, engine::Vector2 at) {
    engine::Button& button = AddButton(box, "QualityButton", at, "GRAPHICS: HIGH",
                                       {.style = Style::Secondary, .size = {760.0f, kMinTouch}});
    settings.QualityLabel = button.GetSceneObject().GetComponentInChildren<engine::Text>(true);
    button.onClick.AddSceneListener(settings, &SettingScript::CycleQuality);
}

SceneObject& AddSettings(SceneObject& canvas, SceneObject& controlsEditor) {
    const Dialog dialog = AddDialog(canvas, "SettingsPanel", "SETTINGS", {1700.0f, 880.0f});
    SceneObject& box = *dialog.box;
    // Two columns of 760 inside the 1700 box, 50 from its sides.
    constexpr float kLeft = -420.0f;
    constexpr float kRight = 420.0f;

    engine::Toggle& sound = AddToggle(box, "SoundToggle", {kLeft, 190.0f}, "MUSIC AND SOUND");
    AddIcon(box, "VolumeIcon", InterfacePictures::kSoundOn, kCentre, {kLeft - 380.0f + 32.0f, 50.0f},
            {64.0f, 64.0f}, kLightText);
    AddLabel(box, "VolumeLabel", kCentre, {kLeft + 40.0f, 50.0f}, "VOLUME",
             {.size = {680.0f, 70.0f}, .alignment = engine::TextAnchor::MiddleLeft});
    engine::Slider& volume = AddSlider(box, "VolumeSlider", {kLeft, -40.0f}, 760.0f, 0.0f, 1.0f);
    engine::Toggle& autoFire = AddToggle(box, "AutoFireToggle", {kLeft, -190.0f}, "AUTO FIRE");

    AddLabel(box, "DifficultyLabel", kCentre, {kRight, 200.0f}, "DIFFICULTY",
             {.size = {700.0f, 70.0f}});
    std::vector<engine::Ref<engine::Button>> difficulty;
    const std::string_view words[] = {shooter::contract::difficulty::Easy,
                                      shooter::contract::difficulty::Medium,
                                      shooter::contract::difficulty::Hard};
    const char* const captions[] = {"EASY", "MEDIUM", "HARD"};
    for (int i = 0; i < 3; ++i) {
        difficulty.emplace_back(AddButton(box, std::string(words[i]) + "Button",
                                          {kRight + 250.0f * static_cast<float>(i - 1), 100.0f},
                                          captions[i],
                                          {.style = Style::Secondary, .size = {226.0f, kMinTouch},
                                           .fontSize = kSmallFont + 8}));
    }
    engine::Toggle& performance =
        AddToggle(box, "PerformanceToggle", {kRight, -50.0f}, "SHOW PERFORMANCE");
    engine::Button& controls = AddButton(box, "ControlsButton", {kRight, -190.0f},
                                         "FIRE BUTTON LAYOUT", {.size = {700.0f, kMinTouch}});
    Opens(controls, controlsEditor);
    engine::Button& privacy =
        AddButton(box, "PrivacyButton", {kRight, -330.0f}, "PRIVACY POLICY",
                  {.style = Style::Secondary, .size = {460.0f, kMinTouch}, .fontSize = kSmallFont + 6});
    Closes(AddCloseButton(box), *dialog.root);

    SettingScript& settings = dialog.root->AddComponent<SettingScript>([&](SettingScript& s) {
        s.SoundOption = sound;
        s.AutoFireOption = autoFire;
        s.slider = volume;
        s.PerformanceOption = performance;
    });
    const engine::Ref<SettingScript> ref(settings);
    sound.onValueChanged.AddSceneListener([ref](bool) {
        if (SettingScript* s = ref.Get()) {
            s->MusicEnableDisable();
        }
    });
    volume.onValueChanged.AddSceneListener([ref](float) {
        if (SettingScript* s = ref.Get()) {
            s->SetVolume();
        }
    });
    autoFire.onValueChanged.AddSceneListener([ref](bool) {
        if (SettingScript* s = ref.Get()) {
            s->SetAutoFire();
        }
    });
    performance.onValueChanged.AddSceneListener([ref](bool) {
        if (SettingScript* s = ref.Get()) {
            s->SetShowPerformance();
        }
    });
    DifficultySettings& levels = dialog.root->AddComponent<DifficultySettings>(
        [&](DifficultySettings& d) { d.buttons = difficulty; });
    for (int i = 0; i < 3; ++i) {
        difficulty[static_cast<std::size_t>(i)]->onClick.AddSceneListener(
            levels, &DifficultySettings::SetDifficulty, std::string(words[i]));
    }
    AddQualitySwitch(box, settings, {kLeft, -330.0f});
    OpenAURL& links = dialog.root->AddComponent<OpenAURL>();
    privacy.onClick.AddSceneListener(links, &OpenAURL::OpenURL,
                                     std::string(MenuContent::kPrivacyPolicy));
    dialog.root->SetActive(false);
    return *dialog.root;
}

// The daily reward on a canvas of its own, drawn over the menus.
struct DailyReward {
    engine::Canvas* canvas = nullptr;
    SceneObject* screen = nullptr;
};

DailyReward AddDailyReward(engine::Scene& scene) {
    SceneObject& canvas = AddCanvas(scene, "DailyRewardCanvas", 0, 0.8f);
    canvas.AddComponent<TallScreenUIScaler>();
    const Dialog dialog = AddDialog(canvas, "DailyRewardScreen", "DAILY REWARD", {1700.0f, 760.0f});
    std::vector<engine::Ref<engine::Button>> buttons;
    std::vector<engine::Button*> days;
    constexpr std::size_t kDays = MenuContent::kDailyRewardAmounts.size();
    for (std::size_t i = 0; i < kDays; ++i) {
        const float x = 230.0f * (static_cast<float>(i) - 3.0f);
        // The caption is the button's first text: the day's amount.
        engine::Button& day = AddButton(*dialog.box, fmt::format("Day{}", i + 1), {x, -40.0f},
                                        "", {.size = {200.0f, 300.0f}});
        SceneObject& object = day.GetSceneObject();
        // Day, coin, amount, the word: the amount in white bold reads on the orange face.
        auto& amount = *object.FindChild("Caption")->GetComponent<engine::RectTransform>();
        amount.SetAnchoredPosition({0.0f, -40.0f});
        amount.SetSizeDelta({190.0f, 64.0f});
        AddLabel(object, "DayLabel", kCentre, {0.0f, 110.0f}, fmt::format("DAY {}", i + 1),
                 {.size = {190.0f, 60.0f}, .fontSize = kSmallFont + 4})
            .SetFont(std::string(kBoldFont));
        AddIcon(object, "CoinIcon", InterfacePictures::kCoin, kCentre, {0.0f, 36.0f}, {80.0f, 80.0f});
        AddLabel(object, "CoinsLabel", kCentre, {0.0f, -88.0f}, "COINS",
                 {.size = {190.0f, 40.0f}, .fontSize = kSmallFont});
        engine::Text& claimed = AddLabel(object, "Claimed", kCentre, {0.0f, -128.0f}, "CLAIMED",
                                         {.size = {190.0f, 40.0f}, .fontSize = kSmallFont,
                                          .color = kSuccess});
        claimed.SetFont(std::string(kBoldFont));
        claimed.GetSceneObject().SetActive(false);
        buttons.emplace_back(day);
        days.push_back(&day);
    }
    Closes(AddCloseButton(*dialog.box), *dialog.root);
    DailyRewardManager& manager = canvas.AddComponent<DailyRewardManager>([&](DailyRewardManager& d) {
        d.DailyRewardScreen = *dialog.root;
        d.RewardAmmount.assign(MenuContent::kDailyRewardAmounts.begin(),
                               MenuContent::kDailyRewardAmounts.end());
        d.RewardButtons = buttons;
        d.RewardDays = static_cast<int>(kDays);
    });
    for (std::size_t i = 0; i < kDays; ++i) {
        days[i]->onClick.AddSceneListener(manager, &DailyRewardManager::ClaimReward,
                                          static_cast<int>(i) + 1);
    }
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
    RewardAdWait& wait = dialog.root->AddComponent<RewardAdWait>([&](RewardAdWait& w) {
        w.counterText = counter;
        w.loadFailedText = failed.GetSceneObject();
        w.crossButton = cross.GetSceneObject();
    });
    cross.onClick.AddSceneListener(wait, &RewardAdWait::CancelDialog);
    dialog.root->SetActive(false);
    return wait;
}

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
    dialog.root->SetActive(false);
    return {dialog.root, &question, &yes};
}

}  // namespace

void MainMenuScene::Build(engine::SceneBuildContext& build) {
    engine::Scene& scene = build.GetScene();
    MenuPictures::AddTo(scene.GetEngine());
    // First, so it wakes before any screen subscribes to rewards. The manager kept from the
    // boot scene stays the instance and this copy removes itself; after the results screen
    // cleared the kept objects, this one becomes the game's ad manager.
    scene.CreateObject("QuorvelSDK").AddComponent<QuorvelSDK>([](QuorvelSDK& ads) {
        ads.testBuild = true;
        ads.adTime = 30.0f;
    });

    SceneObject& music = scene.CreateObject("Music");
    music.SetTag(std::string(shooter::contract::tags::Music));
    music.AddComponent<engine::AudioSource>([](engine::AudioSource& source) {
        source.loop = true;
        source.SetClip(SoundBank::MenuMusic());
    });
    music.AddComponent<AudioManager>();

    SceneObject& canvas = AddCanvas(scene, "MenuCanvas", 0, 0.8f);
    canvas.AddComponent<TallScreenUIScaler>();

    // The main menu.
    SceneObject& menu = canvas.CreateChild("MainMenu");
    Stretch(menu);
    // The jungle at dusk behind the menu.
    menu.AddComponent<engine::Image>([](engine::Image& i) {
        i.SetSprite(std::string(InterfacePictures::kMenuBackdrop));
    });
    menu.AddComponent<engine::Animator>([](engine::Animator& a) { a.SetGraph(MenuEntryGraph()); });
    // The title with a drop shadow, so it reads over the bright sky.
    AddLabel(menu, "TitleShadow", {0.5f, 1.0f}, {6.0f, -236.0f}, "DINO SHOOTER",
             {.size = {1400.0f, 140.0f}, .fontSize = 112, .color = {0.1f, 0.06f, 0.04f, 0.8f}})
        .SetFont(std::string(kBoldFont));
    AddLabel(menu, "Title", {0.5f, 1.0f}, {0.0f, -230.0f}, "DINO SHOOTER",
             {.size = {1400.0f, 140.0f}, .fontSize = 112})
        .SetFont(std::string(kBoldFont));
    engine::Image& accentTop =
        AddBar(menu, "TitleAccentTop", {0.5f, 1.0f}, {0.0f, -315.0f}, {700.0f, 12.0f}, kPrimary, 0.0f);
    engine::Image& accentBottom = AddBar(menu, "TitleAccentBottom", {0.5f, 1.0f}, {0.0f, -340.0f},
                                         {460.0f, 12.0f}, kCoins, 0.0f);
    menu.AddComponent<fillImage>([&](fillImage& f) {
        f.gImage = accentTop;
        f.qImage = accentBottom;
    });
    const CoinsBar coins = AddCoinsBar(menu);
    // The coin wobbles now and then to draw the eye to the coin offer.
    coins.coins->GetSceneObject().Parent()->FindChild("CoinIcon")->GetTransform().SetLocalEulerAngles(
        {0.0f, 12.0f, 0.0f});
    coins.coins->GetSceneObject().Parent()->FindChild("CoinIcon")->AddComponent<RotationCheck>();
    engine::Button& play = AddButton(menu, "PlayButton", {0.0f, 20.0f}, "PLAY",
                                     {.size = {560.0f, 150.0f}, .fontSize = 64});
    engine::Button& settingsButton = AddButton(menu, "SettingsButton", {-460.0f, -170.0f},
                                               "SETTINGS", {.style = Style::Secondary});
    engine::Button& rateButton =
        AddButton(menu, "RateUsButton", {0.0f, -170.0f}, "RATE US", {.style = Style::Secondary});
    engine::Button& quitButton =
        AddButton(menu, "QuitButton", {460.0f, -170.0f}, "QUIT", {.style = Style::Secondary});
    engine::Button& moreCoins = AddButton(menu, "MoreCoinsButton", {0.0f, -340.0f}, "MORE COINS",
                                          {.style = Style::RewardedAd});

    const MenuDialogs dialogs = AddMenuDialogs(canvas);
    Opens(play, *dialogs.modeChoice);
    Opens(rateButton, *dialogs.rateUs);
    Opens(quitButton, *dialogs.quit);
    engine::Button& watch = AddMoreCoinsWindow(menu, *coins.button);
    Opens(moreCoins, *menu.FindChild("MoreCoinsWindow"));

    SceneObject& controlsEditor = AddControlsEditor(scene);
    SceneObject& settings = AddSettings(canvas, controlsEditor);
    // Screens are drawn in this order: the map screens cover the menu, the confirmation and
    // the ad dialog come last so they sit over everything on this canvas.
    SceneObject& holder = canvas.CreateChild("Screens");
    Stretch(holder);
    const Confirmation confirmation = AddConfirmation(canvas);
    RewardAdWait& dialog = AddRewardDialog(canvas);
    const MapScreens maps = AddMapScreens(holder, dialog);

    MainMenuManager& manager = menu.AddComponent<MainMenuManager>([&](MainMenuManager& m) {
        m.ModeSelection1 = *maps.modeSelection1;
        m.ModeSelection2 = *maps.modeSelection2;
        m.SettingMenu = settings;
        m.Coins = *coins.coins;
        m.AdsPrefab = dialog;
    });
    dialogs.mode1->onClick.AddSceneListener(
        manager, static_cast<void (MainMenuManager::*)(int)>(&MainMenuManager::PlayButton), 0);
    dialogs.mode2->onClick.AddSceneListener(
        manager, static_cast<void (MainMenuManager::*)(int)>(&MainMenuManager::PlayButton), 1);
    settingsButton.onClick.AddSceneListener(manager, &MainMenuManager::Settings);
    dialogs.quitYes->onClick.AddSceneListener(manager, &MainMenuManager::Quit);
    watch.onClick.AddSceneListener(manager, &MainMenuManager::MoreCoins);

    const DailyReward daily = AddDailyReward(scene);

    SceneObject& host = scene.CreateObject("MenuHost");
    host.AddComponent<CoreArchitectureManager>([&](CoreArchitectureManager& h) {
        h.DailyRewardScreen = *daily.screen;
        h.MainMenu = menu;
        h.DailyRewardCanvas = *daily.canvas;
        h.adConfirmationPanel = *confirmation.panel;
        h.adText = *confirmation.question;
        h.adYesButton = *confirmation.yes;
    });
}

}  // namespace game
