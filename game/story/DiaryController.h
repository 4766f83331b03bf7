#pragma once
// The diary: the home screen and the place every chapter ends. Two facing pages from the
// chapter, the writing hand, the turning page for the flip to the next chapter, the continue
// control and the battle frame.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/core/Configs.h"
#include "game/dressup/FlipMechanic.h"

namespace pd {
class Animator;
class GameObject;
class Transform;
}  // namespace pd

namespace pd::game {

class DiaryPage;
class FlipMechanic;

class DiaryController : public Component {
    PD_COMPONENT(DiaryController)
public:
    using Callback = std::function<void()>;
    static constexpr Vec3 CAM_DIARY_POS{0, 7, Configs::CAM_Z_DAILY};
    static constexpr float kContinueDelay = 1.5f;
    static constexpr float kHandReturn = 0.5f;
    static constexpr int kDrawFramesBeforeFlip = 10;
    static constexpr float kFitRate = 10.0f;  // how fast the book settles into its place, per second

    DiaryController() = default;
    DiaryController(const DiaryController& o);

    void InitDiary(const std::vector<DiaryPage*>& pages);
    // Needs two pages that are not null; otherwise it logs an error and changes nothing.
    void ShowNextStory(const std::vector<DiaryPage*>& nextPages);
    void EnableContinueStory(bool isEnable);
    void SetActiveContinue(bool isEnable);
    void ActiveFrameBattle(bool isActive);
    // The position is in world space. The callback may run before this returns, when there is no
    // hand.
    void MoveHand(Vec3 position, float duration, Callback callBack = nullptr);
    void WriteAction(Vec3 position, float duration, Callback callBack = nullptr);
    void ContinueStory();
    void SetAnimation(bool isWriting);
    FlipMechanic* GetFlipMechanic() const { return _flipMechanic.Get(); }

    // At home the player leafs back through the finished chapters (their written pages and
    // photographs) with the book's page turn, and forward again to today's pages. False when
    // no turn starts (nothing that way, a turn or a pop-up under way, not at home).
    bool LeafBack();
    bool LeafForward();
    // How many chapters back the shown pages are; 0 on today's pages.
    int ChaptersBack() const { return _back; }
    bool IsLeafing() const { return _leafing; }
    // The page shown in a slot: today's, or a finished chapter's while leafed back.
    DiaryPage* ShownPage(int slot) const;

    DiaryPage* Page(int slot) const;
    Transform* Hand() const;
    bool IsWriting() const;
    GameObject* ContinueButton() const { return _btnContinueStory.Get(); }
    GameObject* LeafBackButton() const { return _btnLeafBack.Get(); }
    GameObject* LeafForwardButton() const { return _btnLeafForward.Get(); }

    static void RegisterType();

    // ---- authored
    Ref<FlipMechanic> _flipMechanic;
    std::vector<Ref<GameObject>> _pageParent;
    Ref<GameObject> _hand;
    Ref<Animator> _animator;
    Ref<GameObject> _btnContinueStory;
    Ref<GameObject> _frameBattle;
    Vec3 _defaultHandPos{0, -55, 0};
    // Optional: tapped, they leaf one chapter back or forward; shown when there is a page that way.
    Ref<GameObject> _btnLeafBack;
    Ref<GameObject> _btnLeafForward;

protected:
    void Update() override;
    // Keeps the open book in the part of the home screen the ads and the controls leave.
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FitToFreeArea();
    bool CanLeaf() const;
    void ShowLeafButtons();
    void Leaf(bool back);
    // A finished chapter's two pages, written and with its photograph, parked out of sight.
    bool MakePastPages(int level, DiaryPage* out[2]);
    Routine TurnWhenDrawn(bool back, std::vector<Ref<DiaryPage>> shown, std::vector<Ref<DiaryPage>> next, int turn);
    void Park(DiaryPage* page);
    void Put(int slot, DiaryPage* page);
    // Today's pages back in the book at once, any leafing turn dropped.
    void ShowToday();
    void DestroyPastPages(const std::vector<Ref<DiaryPage>>& keep);
    Routine DelayEnableContinue();
    void Flip(DiaryPage* nextLeft, DiaryPage* nextRight);
    Routine FlipWhenDrawn(std::vector<Ref<DiaryPage>> faces, Ref<DiaryPage> nextLeft, Ref<DiaryPage> nextRight);
    void Hold(int slot, DiaryPage* page);

    std::vector<Ref<DiaryPage>> _pages{Ref<DiaryPage>(), Ref<DiaryPage>()};
    bool _isWriting = false;
    // Leafing at home.
    std::vector<Ref<DiaryPage>> _shown{Ref<DiaryPage>(), Ref<DiaryPage>()};
    std::vector<Ref<DiaryPage>> _past;
    int _back = 0;
    int _turn = 0;  // the leafing turn under way; a newer number drops an older one's end
    bool _leafing = false;
    bool _atHome = false;
    bool _ribbonShown = false;
    bool _pressed = false;
    Vec2 _pressPos{};
    int _parked = 0;
    // The pose the scene gave the book, and whether it was read yet.
    bool _poseRead = false;
    Vec3 _authoredPos{};
    Vec3 _authoredScale{1, 1, 1};
};

}  // namespace pd::game
