/*
 * Declares the component that carries the hand's moves and the page turns over several frames.
 * InitDiary fills the two slots without a turn, and ShowNextStory replaces both pages through one.
 * The diary destroys the pages it replaces, so callers must not count on an old page after either
 * call.
 */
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
    // Upper limit for the wait on page pictures, so a page that cannot draw delays a turn but does
    // not block it.
    static constexpr int kDrawFramesBeforeFlip = 10;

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

    DiaryPage* Page(int slot) const;
    Transform* Hand() const;
    bool IsWriting() const;
    GameObject* ContinueButton() const { return _btnContinueStory.Get(); }

    static void RegisterType();

    // ---- authored
    Ref<FlipMechanic> _flipMechanic;
    // Indexed by slot, left page first.
    std::vector<Ref<GameObject>> _pageParent;
    Ref<GameObject> _hand;
    Ref<Animator> _animator;
    Ref<GameObject> _btnContinueStory;
    Ref<GameObject> _frameBattle;
    // A world position, used by InitDiary and ContinueStory.
    Vec3 _defaultHandPos{0, -55, 0};

protected:
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine DelayEnableContinue();
    void Flip(DiaryPage* nextLeft, DiaryPage* nextRight);
    Routine FlipWhenDrawn(std::vector<Ref<DiaryPage>> faces, Ref<DiaryPage> nextLeft, Ref<DiaryPage> nextRight);
    void Hold(int slot, DiaryPage* page);

    // Must keep exactly two entries: Hold and the end of a turn index it without a check.
    std::vector<Ref<DiaryPage>> _pages{Ref<DiaryPage>(), Ref<DiaryPage>()};
    bool _isWriting = false;
};

}  // namespace pd::game
