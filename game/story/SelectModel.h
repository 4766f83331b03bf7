#pragma once
// First-run doll selection: paper cards drift across in an endless row, each announcing
// itself with a pick-me bubble and the pointing hand; a tap chooses (saved at once), a swipe
// down tears the card open, a short dialogue plays, and the first chapter's dressing begins.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/story/PaperTear.h"
#include "game/story_base/ScriptedEvent.h"

namespace pd {
class Camera;
class GameObject;
}  // namespace pd

namespace pd::game {

class ChatBox;
class ModelController;
class PaperTear;
class TutorialHand;

class SelectModel : public Component {
    PD_COMPONENT(SelectModel)
public:
    static constexpr float kDriftSpeed = 6.0f;
    static constexpr float kWrapBelow = -30.0f;
    static constexpr float kWrapTo = 53.0f;
    static constexpr float kSwipePixels = 100.0f;
    static constexpr float kRayLength = 100.0f;
    static constexpr float kPickMeTime = 1.65f;
    static constexpr Vec3 SHAKE_LEFT{0, 0, 1};
    static constexpr Vec3 SHAKE_RIGHT{0, 0, -1};
    // A finger held on the screen brings the row to a stop so a card can be tapped; let go,
    // it picks up speed again.
    static constexpr float kDriftStopTime = 0.2f;
    static constexpr float kDriftResumeTime = 0.6f;

    void InitSelectModel();
    // The next dialogue line, or the hand-over after the last.
    void GetNextEvent();
    void OnSelectDoll(PaperTear* paper);
    // Tears the chosen card.
    void PlayAnimation();
    void SetActiveTutorial(int i);

    ModelController* SelectedModel() const { return _selectedModel.Get(); }
    PaperTear* SelectedPaper() const { return _selectedPaper.Get(); }
    bool IsCheckSelect() const { return _isCheckSelect; }
    bool IsCheckDrag() const { return _isCheckDrag; }
    // 1 at full drift speed, 0 stopped under a finger.
    float DriftScale() const { return _driftScale; }
    int CurrentDialog() const { return _currentDialog; }

    static void RegisterType();

    // ---- authored
    std::vector<ScriptedEvent> _scriptedEvent;
    Ref<TutorialHand> _tutHand;
    std::vector<Ref<PaperTear>> _listModel;
    std::vector<Ref<ChatBox>> _textPickme;
    Ref<GameObject> _swipeIcon;
    // The screen's heading; optional, goes when a doll is chosen.
    Ref<GameObject> _title;

protected:
    void Awake() override;
    void Update() override;

private:
    Routine StartDrift();
    Routine PickMe(int i);
    Routine AfterSelect();
    Routine SwipeTutorial();
    Routine Dialogue();
    void TriggerDialog();
    void Wiggle();
    void CheckSelect();
    void CheckDrag();

    int _currentDialog = 0;
    Ref<ModelController> _selectedModel;
    Ref<PaperTear> _selectedPaper;
    bool _isEnable = false;
    bool _isCheckSelect = false;
    bool _isCheckDrag = false;
    Ref<Camera> _camera;
    Vec3 _lastTouch;
    bool _touchSeen = false;
    float _driftScale = 1.0f;
};

}  // namespace pd::game
