#pragma once
// The fashion book: the dressing screen's open book whose two pages each show one item set.
// Taps fetch items (through the hand), swipes turn pages, taps on worn items take them off;
// it also shows the doll's remarks, runs the first-chapter tutorial and offers the continue
// button once something is worn.
#include <array>
#include <string>
#include <vector>
#include "engine/core/Services.h"
#include "engine/core/Signal.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dressup/FlipMechanic.h"
#include "game/dressup/ItemSets.h"
#include "game/localization/Localization.h"
#include "game/story_base/ChatBox.h"
#include "game/story_base/TutorialHand.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"

namespace pd {
class Camera;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace pd

namespace pd::game {

class ChatBox;
class FlipMechanic;
class HandController;
class ItemSets;
class ItemWearable;
class ModelController;
class TutorialHand;

class BookController : public Component {
    PD_COMPONENT(BookController)
public:
    // What the dressing room (book, items, hand, effects) asks of the scene it is in.
    using RequiredHooks = InterfaceList<AdsHooks, UiHooks>;
    // Whether a camera drew the book itself (its spread, name tags) in the last `frames`
    // frames: it stays active when it slides off the screen.
    bool OnScreen(int frames) const;
    static constexpr float DRAG_THRESHOLD = 25.0f;
    static constexpr float TOUCH_RADIUS = 0.35f;
    static constexpr int ITEM_REQUIRED = 1;
    static constexpr Vec3 ORG_POSITION{0, -57.5f, 0};
    static constexpr float kShownY = -11.5f;

    void InitBookContent(const std::vector<ItemSets*>& orgSet, bool isShow, bool isBattle);
    // The same from template paths ("ItemSets/School"); a missing template is logged and skipped.
    void InitBookContent(const std::vector<std::string>& templatePaths, bool isShow, bool isBattle);
    void ShowBook(bool isBackTrack);
    void HideBook();
    void ResetBook();
    void LoadPage(int pageNumber);
    void ChangePage(bool isNext);
    int GetNextPageIndex(int index, int offset) const;
    void CheckEnableContinue(int count);
    void EnableGoal(bool isEnable);
    bool IsEnableChatBox() const;
    void ShowChatBox();
    ItemWearable* DetectItem() const;
    void OnClickItem(ItemWearable* item);
    void CheckUnlock(ItemWearable* item);
    void TriggerTutorialStage(bool isClick);
    void StartTut1();
    void StartTut2();
    void StartTut3();
    void CheckTouch();
    void CheckDrag();

    ModelController* GetModel() const;
    FlipMechanic* GetFlipMechanic() const { return _flipMechanic.Get(); }
    const std::vector<Ref<ItemSets>>& listSet() const { return _listSet; }
    std::array<int, 2> currentPageIndex() const { return _currentPageIndex; }
    ItemSets* currentPage(int p) const;
    // Where the first tutorial pointer goes: on the first free item of the open spread.
    Vec3 FirstHintPosition() const;
    bool isEnableFlip() const { return _isEnableFlip; }
    bool isDrag() const { return _isDrag; }
    ChatBox* chatBox() const;
    // The continue button, shown once the doll is dressed enough.
    CanvasGroup* BtnNext() const { return _btnNext.Get(); }

    bool Interactable = false;

    static void RegisterType();

    // ---- authored
    Ref<GameObject> _contents;
    Ref<FlipMechanic> _flipMechanic;
    std::vector<Ref<GameObject>> _pageParent;
    std::vector<Ref<GameObject>> _nameTag;
    std::vector<Ref<Text>> _nameTagText;
    Ref<HandController> _hand;
    Ref<TutorialHand> _tutHand;
    Ref<CanvasGroup> _btnNext;
    Ref<GameObject> _tutSwipe;
    Ref<GameObject> _tutDrag;
    Ref<GameObject> _goal;
    // The doll's remarks, each a line and its voice per language.
    std::vector<std::shared_ptr<LocalizeSO>> _emoteData;
    // Where a remark bubble sits on the book, and its scale.
    Vec3 _chatBoxLocalPos{29, 7, 0};
    float _chatBoxScale = 2.0f;

protected:
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine Tut1Loop();
    Routine Tut3Loop();
    bool Blocked() const;
    void HideHints(bool pointer, bool swipe, bool drag);
    void SetNameTag(int i, const std::string& text);
    Vec2 PointerPos() const;

    Ref<ChatBox> _chatBox;
    Ref<Camera> _cam;
    bool _isDrag = false;
    Vec2 _lastTouchPos;
    std::vector<Ref<ItemSets>> _listSet;
    std::array<int, 2> _currentPageIndex{0, 1};
    std::array<Ref<ItemSets>, 2> _currentPage;
    bool _isEnableFlip = true;
    int _lastChatIndex = -1;
    ScopedConnection _langListener;
};

}  // namespace pd::game
