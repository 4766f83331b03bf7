#pragma once
// The HUD of the home screen and of play: the buttons along the edges, the coin counter,
// the goal tag, the splash cover used for every screen change, tap feedback, toasts, and
// the pop-up views, each made from "Views/<Name>" the first time it is needed and kept.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Services.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Singleton.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/EffectsHooks.h"
#include "game/core/hooks/StoryUiHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/ui/AnimateText.h"
#include "game/ui/Hud.h"

namespace pd {
// Used here only through Ref and pointers, so the names are enough; the .cpp includes the full
// types.
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class Sprite;
}  // namespace pd

namespace pd::game {

class AnimateText;
class Popup;
class Scene;
class TagController;
class Toast;
class UnlockView;

// The pop-up views, in the order of UIManager's table of them.
enum class UiView { Setting, StoryComplete, Unlock, Reward, Rate, DailyReward, Collection, Connection };

class UIManager : public Singleton<UIManager>, public UiHooks {
    PD_COMPONENT(UIManager)
public:
    // What the HUD asks of the rest of the main scene (the doll house is asked for only
    // where it is loaded).
    using RequiredHooks = InterfaceList<AdsHooks, StoryUiHooks, EffectsHooks>;
    // Seconds; a press that reaches this length counts as a hold and gives no tap feedback.
    static constexpr float HOLD_THRESHOLD = 0.2f;
    // Seconds of real time after a toast during which further ShowToast messages are dropped.
    static constexpr float TOAST_GATE = 0.6f;

    UIManager() = default;

    // ---- UiHooks
    void ShowSplash(bool isEnable, std::function<void()> callBack) override;
    // True from the moment a fade to covered is requested, not from when it ends.
    bool IsShowSplash() const override { return _isShowSplash; }
    void ShowConnectionView() override;
    bool IsBlockConnection() const override { return _isBlockConnection; }
    void UpdateCoin() override;
    void SetActiveBtnBuildHome(bool isActive) override;
    // Switches tap feedback only; the buttons have their own listeners and do not look at this
    // flag.
    void SetEnable(bool isEnable) override { IsEnable = isEnable; }
    void ShowToast(const std::string& message) override;
    void ShowSaveFailedNotice() override;
    bool IsPopupShowing() const override { return IsShowPopup; }

    // The way to lift the block that ShowConnectionView sets. It only changes the flag: buttons
    // refused in the meantime must be enabled again by the caller.
    void SetBlockConnection(bool isBlock) { _isBlockConnection = isBlock; }

    // ---- HUD
    // The screen the HUD is on: it shows only that screen's buttons (game/ui/Hud.h).
    void SetHudScreen(HudScreen screen) { _screen = screen; }
    HudScreen hudScreen() const { return _screen; }
    Vec3 CoinPos() const;
    void EnableSetting(bool isEnable) override;
    void EnableTextCoin(bool isEnable) override;
    void EnableDailyReward(bool isEnable);
    void EnableCollection(bool isEnable);
    void SetActiveButtonDaily(bool isActive) override;
    void ActiveButtonWhenBuildHome(bool isActive);
    void ActiveButtonClickDollHouse(bool isActive);
    void ActiveButton(bool isActive);
    void InteractButton();
    void SetCameraForPopup();
    void SetDataTag(std::shared_ptr<Sprite> sprite, const std::string& text);
    void SetActiveTag(bool isActive) override;
    void ShowClickEffect(Vec3 position);
    // The same at a screen point, for an overlay HUD without an interface camera.
    void ShowClickEffectOnCanvas(Vec2 screen);
    void ShowDollHouseHint(bool isShow);

    void OnClickNextStory();
    void OnClickBaltte();
    void OnCLickBuildHome();
    void OnClickBack();
    void CheckTutClickDollHouse();
    void OnCLickSkipStory();
    void ActiveButtonSkipStory(bool isActive);
    void SetNextLevelOpenRoom();
    void SetDataDollInRoom();

    // ---- views
    void ShowSettingView();
    void ShowStoryComplete();
    void ShowUnlockView(std::shared_ptr<Sprite> preview, std::function<void()> callback) override;
    void ShowDollHouseScene();
    void ShowRewardView(int type);
    // The coin counter's "+".
    void OnClickCoin();
    void ShowRateView();
    void ShowDailyRewardView();
    void ShowCollectionView();

    // Read as a gate by the reward, daily reward and collection views; the other views open
    // regardless.
    bool IsShowPopup = false;
    bool IsEnable = false;

    // Empty until the view is first shown, then kept for reuse. Inside this class the name
    // UnlockView means this member, so the type has to be written game::UnlockView.
    Ref<Popup> SettingView, StoryComplete, UnlockView, RateView, RewardView, DailyRewardView, CollectionView,
        ConnectionView;
    Ref<Scene> DollHouseScene;

    // HUD parts, for tests and tools.
    GameObject* coinPanel() const { return _coinPanel.Get(); }
    GameObject* settingButton() const { return _btnSetting.Get(); }
    GameObject* btnDailyReward() const { return _btnDailyReward.Get(); }
    GameObject* btnCollection() const { return _btnCollection.Get(); }
    // Defined in the .cpp, as going from a Button to its object needs the full Button type.
    GameObject* btnNextStory() const;
    GameObject* btnBattle() const;
    GameObject* btnBuild() const;
    GameObject* btnBack() const;
    GameObject* btnSkip() const;
    GameObject* iconAds() const { return _iconAds.Get(); }
    GameObject* txtTab() const { return _txtTab.Get(); }
    GameObject* mask() const { return _mask.Get(); }
    GameObject* handTut() const { return _handTut.Get(); }
    GameObject* tag() const;
    // Parent for new views; the HUD's own transform if no layer is assigned.
    Transform* popupLayer() const;
    Transform* overLayLayer() const;
    CanvasGroup* splashScreen() const { return _splashScreen.Get(); }
    AnimateText* textCoin() const { return _textCoin.Get(); }
    bool allowToast() const { return _allowToast; }
    float holdCount() const { return _holdCount; }

    // Makes the HUD from its template ("Views/UIManager") under parent; null when the
    // template cannot be loaded (logged).
    static UIManager* Create(World& world, Transform* parent = nullptr, std::string* error = nullptr);

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FitHudToPlayArea();
    Vec2 _hudScreen{0, 0};
    // Loads "Views/<name>" under the pop-up layer the first time; the kept view after.
    template <class T> T* MakeView(Ref<T>& field, const char* path);
    // Brings a pop-up up by its row in the views' table; null when its rule says not now.
    Popup* OpenView(UiView view);
    void ShowHudButton(HudButton button, GameObject* g, bool on);
    void BindButtons();
    void ShowMrec(bool isShow);
    Routine InteractLater();
    Routine AllowToastLater();
    void Skip();

    Ref<GameObject> _popup;
    Ref<GameObject> _overLay;
    std::string _toast = "Views/Toast";
    Ref<CanvasGroup> _splashScreen;
    std::string _clickEffect = "Views/ClickEffect";
    Ref<Camera> _cam;
    Ref<GameObject> _coinPanel;
    Ref<AnimateText> _textCoin;
    Ref<GameObject> _iconCoin;
    Ref<GameObject> _btnSetting;
    Ref<GameObject> _btnDailyReward;
    Ref<GameObject> _btnCollection;
    Ref<TagController> _tagController;
    Ref<Button> _btnNextStory, _btnBattle, _btnBuild, _btnBack, _btnSkip;
    Ref<Button> btnSetting, _btnCoin;
    Ref<GameObject> _iconAds;
    Ref<GameObject> _txtTab;
    Ref<GameObject> _mask, _handTut;
    bool _isHold = false;
    float _holdCount = 0;
    bool _allowToast = true;
    bool _isShowSplash = false;
    bool _isBlockConnection = false;
    bool _bound = false;
    HudScreen _screen = HudScreen::Home;
};

}  // namespace pd::game
