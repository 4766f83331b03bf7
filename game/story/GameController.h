#pragma once
// The story mode's hub in the main scene: loads the chapter of the player's level, takes the
// player through its steps (dressing, makeup, photo and paste, the scripted scene, the
// diary), completes the level, prepares the next chapter and flips the diary to it. It also
// opens doll selection for a new player and leaves for a fashion battle. Chapter actors,
// the diary and the completion pop-up report back here.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Services.h"
#include "engine/routine/Routine.h"
#include "game/core/Singleton.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/core/hooks/StoryHooks.h"
#include "game/core/hooks/StoryUiHooks.h"
#include "game/core/hooks/UiHooks.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressupServices.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/SlotData.h"
#include "game/story/DiaryController.h"
#include "game/story/PaperTear.h"
#include "game/story/SelectModel.h"

namespace pd {
class GameObject;
class Material;
class RenderTexture;
class SpriteRenderer;
class Text;
}  // namespace pd

namespace pd::game {

class BookController;
class DiaryController;
class HandController;
class MakeupKit;
class ModelController;
class StoryData;
class UIManager;

// Where the player is in a chapter. The first chapter has no makeup: dressing goes straight
// to the photo.
enum class StoryStep {
    None,      // no chapter loaded
    Dressing,  // the fashion book is up
    Makeup,    // the makeup kit (opening, up, or closing)
    Photo,     // the photo, its paste, the scripted scene and the diary
};

class GameController : public Singleton<GameController>, public DollOwner, public StoryHooks, public StoryUiHooks {
    PD_COMPONENT(GameController)
public:
    // What the story and its chapter actors ask of the main scene.
    using RequiredHooks = InterfaceList<AdsHooks, UiHooks, StoryHooks>;
    static constexpr Vec3 STORY_POS{0, 80, -1};
    static constexpr Vec3 CAM_STORY_POS{0, 0, -65};
    static constexpr Vec3 DOLL_MAKEUP_POS{0, -23, 2};
    static constexpr Vec3 DOLL_POS{0, 15, 0};
    static constexpr Vec3 DOLL_BOOK_POS{0, 15.5f, 0};
    static constexpr Vec3 NEXT_STORY_OFFSET{100, 0, 0};
    static constexpr float kSplashHold = 1.0f;
    static constexpr float kPhotoScale = 0.75f;
    static constexpr float kGoalTagMinScale = 0.6f;

    GameController() = default;
    GameController(const GameController& o);

    static int GetStoryId();
    static std::string StoryPath(int storyId);
    // Told to the player when the chapter their level has come to is not in the game's files.
    static constexpr const char* kMissingChapterText = "The next chapter is not here yet";

    ModelController* CurrentModel() const;
    StoryData* CurrentStory() const;
    StoryData* NextStory() const;
    DiaryController* Diary() const { return _diaryBook.Get(); }
    BookController* FashionBook() const { return _fashionBook.Get(); }
    SelectModel* Selection() const { return _selectModel.Get(); }
    MakeupKit* Makeup() const;
    StoryStep CurrentStep() const { return _currentStep; }
    GameObject* PhotoObject() const { return _modelScreenShot._object.Get(); }
    void SetCurrentModel(ModelController* model);
    // A fresh doll from its template at (0, 15, 0), scale 1.2, given the fashion book.
    ModelController* CreateModel(const std::string& dollTemplate);
    const std::shared_ptr<Texture>& lastScreenShot() const { return _lastScreenShot; }

    // ---- DollOwner, StoryHooks, StoryUiHooks
    ModelController* GetCurrentModel() const override { return CurrentModel(); }
    void SetModelScreenShot(std::shared_ptr<Texture> texture) override;
    void ShowSelectModel() override;
    void CompleteScriptedEvent() override;
    void OnSelectStory() override;
    void OnEnterBattle() override;
    void SetIsSkip(bool isSkip) override { IsSkip = isSkip; }
    void LoadStoryDiary() override;
    void PrepareNextStory() override;
    // The doll selection's hand-over into the first chapter.
    void OnPlayerSelectDoll(ModelController* model);

    void ProgressStory();
    void BacktrackStep();
    void DoneStory();
    void ProgressNextStory();
    // The coins stored with the level when the chapter was completed, handed once to the
    // completion pop-up so it pays only what is left.
    int TakeEarnedCoins() { return std::exchange(_earnedStored, 0); }
    void ActiveFrameBattle(bool isActive);
    void ChangeTextGoalLanguage();

    static void RegisterType();

    // ---- authored (empty references are built on creation)
    Ref<BookController> _fashionBook;
    Ref<DiaryController> _diaryBook;
    Ref<MakeupKit> _makeupKit;
    Ref<HandController> _hand;
    Ref<SelectModel> _selectModel;
    Ref<Text> _goalText;
    // A chapter template played instead of the level's chapter (tests and authoring).
    std::string _testStory;
    std::vector<std::string> _listModel{"Dolls/doll01", "Dolls/doll02", "Dolls/doll03", "Dolls/doll04"};
    // The main scene's controller builds what the scene did not author and starts the chapter
    // flow on its first frame; a bare controller (dressing tests, benches) only owns the doll.
    bool _startFlow = false;
    bool IsSkip = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int _earnedStored = 0;
    UIManager* UI() const;
    void BuildScene();
    void BuildPhoto();
    StoryData* InstantiateStory(const std::string& path, bool isNext);
    bool LoadStory();
    // The current chapter failed to load: the diary takes the newest chapter before it that does.
    void ShowLastChapterInstead();
    Routine TellMissingChapter();
    void LoadModel();
    Routine LoadStoryDataAsynch();
    void InitMakeup();
    // Closes the kit, waits for it to close, runs then and puts the kit away.
    Routine HideMakeup(std::function<void()> then);
    void GoToPhoto();
    void InitDiary();
    Routine TriggerEndgameSequence();
    void AttachModelToStory();
    void ResetModelScreenShot();
    Routine ShowNextStory();
    void LogStartLevelEvent();
    void CheckStoryConsecutive();
    void CheckRate();
    void LogWinLevelEvent();
    void MoveCamera(Vec3 position, float delay = 0, bool isChangeZ = false);
    void CheckNextButton();
    void PlaceGoalTag();

    Ref<ModelController> _currentModel;
    Ref<StoryData> _currentStory;
    Ref<StoryData> _nextStory;
    ModelScreenShot _modelScreenShot;
    std::shared_ptr<Texture> _lastScreenShot;
    StoryStep _currentStep = StoryStep::None;
    bool _builtScene = false;
};

}  // namespace pd::game
