#pragma once
// Runs one fashion battle in the battle scene, from the theme draw to the result: the player
// picks a side, the opponent's name spins, the player dresses and makes up the chosen side's
// doll while the opponent is dressed off the stage from the other theme, then three judges
// score both dolls (one after the other under a spotlight, or both at once in the new
// layout) and the result shows. From there the player goes back to the story or battles again.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/battle/BattleData.h"
#include "game/battle/BattleRules.h"
#include "game/core/Singleton.h"
#include "game/dressup/DressupServices.h"

namespace pd {
class CanvasGroup;
class GameObject;
class Image;
class Material;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace pd

namespace pd::game {

class BattleResultUI;
class BattleUI;
class BgSplit;
class BookController;
class BotOutfitController;
class HandController;
class ItemSets;
class ItemWearable;
class MakeupKit;
class ModelController;
class ThemeRandomize;
class TutorialHand;

class BattleController : public Singleton<BattleController>, public DollOwner {
    PD_COMPONENT(BattleController)
public:
    struct ScoreBoard {
        Ref<GameObject> Board;
        Ref<pd::Text> Text;
    };
    struct PreviewTheme {
        std::array<Ref<Image>, 2> Sprite;
        Ref<CanvasGroup> Group;
    };

    static constexpr Vec3 CAM_STORY_POS{0, 0, -65};
    static constexpr Vec3 CAM_DRESS_UP_POS{0, 0, -65};
    static constexpr Vec3 CAM_BATTLE_POS{0, 2, 0};
    static constexpr Vec3 DOLL_MAKEUP_POS{0, -23, 2};
    static constexpr Vec3 DOLL_DRESS_POS{0, 15, 0};
    static constexpr Vec3 SCORE_BOARD_ROTATION{120, 0, 0};

    BattleController() = default;
    BattleController(const BattleController& o);

    void SetupBattle();
    void CheckBattleConsecutive();
    void SetUpThemeRandomize();
    void LoadBattleTheme(std::array<int, 2> themeIndex);
    void RevealBgSelector();
    // The theme draw's panel and backdrop, hidden behind the halves, give their pictures back.
    void PutDrawAway();
    void StartTut();
    void SelectTheme(int index);
    void SetupBg(int index);
    void LoadData();
    void ProgressBattle();
    void BacktrackStep();
    void OnPlayStory();
    void OnReplayBattle();
    void ShowDialogContent(bool isPlayer);
    void ExtendBGRight();
    void ExtendBGLeft();
    void ResetBG();
    void ResetMaterial();
    void ResetLight();
    // Judging.
    void GeneratePlayerScore();
    void GenerateBotScore();
    void InspectItem(ItemWearable* item, int type);
    void ShowPlayerScore(int playerID);
    void ResetScoreBoard(bool isAnimate);
    void ShowPlayerScoreNewBattle(int playerID);
    void ResetScoreBoardNewBattle(bool isAnimate);
    void ShowBattleResult();
    void ShowResultSequence(int rank);

    // ---- read by the hand, the autoplayer and tests
    ModelController* GetCurrentModel() const override { return CurrentModel(); }
    bool IsBattleOwner() const override { return true; }
    ModelController* CurrentModel() const;
    ModelController* BotModel() const;
    std::array<BgSplit*, 2> BgSplits() const;
    const ThemeDataSO* SelectedTheme() const;
    const ThemeDataSO* LoadedTheme(int side) const;
    int SelectedThemeIndex() const { return _selectedThemeIndex; }
    int CurrentStep() const { return _currentStep; }
    const std::array<int, 3>& BotScore() const { return _botScore; }
    const std::array<int, 3>& PlayerScore() const { return _playerScore; }
    void SetScores(std::array<int, 3> player, std::array<int, 3> bot);
    // The phase the battle is in, for the autoplayer: what a tap does now.
    enum class Phase { Draw, ChooseSide, NameSpin, DressUp, Makeup, Judging, Result };
    Phase CurrentPhase() const { return _phase; }
    bool IsNewBattle() const;
    // The opponent's name labels during the spin, and the names shown so far.
    const std::vector<std::string>& SpunNames() const { return _spunNames; }
    int LastRank() const { return _lastRank; }
    ThemeRandomize* Randomizer() const;
    BookController* FashionBook() const;
    MakeupKit* Makeup() const;
    BattleResultUI* ResultUI() const;
    BattleUI* UI() const;
    Vec3 DollBattlePos() const { return DOLL_BATTLE_POS; }

    static void RegisterType();

    // ---- authored (empty references are built on creation)
    Ref<SpriteRenderer> _selectedBg;
    std::array<Ref<BgSplit>, 2> _bgSplit;
    Ref<ThemeRandomize> _themeRandomize;
    Ref<BookController> _fashionBook;
    Ref<MakeupKit> _makeupKit;
    Ref<HandController> _hand;
    Ref<BotOutfitController> _botOutfit;
    Ref<BattleUI> _battleUI;
    Ref<BattleResultUI> _battleResultUI;
    std::vector<ScoreBoard> _scoreBoard;
    std::vector<ScoreBoard> _scoreBoard_NewBattle;
    std::vector<std::string> _listModel{"Dolls/doll01", "Dolls/doll02", "Dolls/doll03", "Dolls/doll04"};
    Ref<GameObject> _botNameUI;
    std::array<Ref<Text>, 2> _playerName;
    Ref<GameObject> _textSelectColor;
    Ref<GameObject> _textFindOpponent;
    PreviewTheme _previewTheme;
    std::array<Ref<SpriteRenderer>, 3> _light;
    Ref<TutorialHand> _tutHand;
    std::shared_ptr<Material> _materialLeft, _materialRight;
    Ref<GameObject> _frameBattle;
    Ref<GameObject> _newFrameBattle;
    Ref<GameObject> _drawBackdrop;
    Ref<GameObject> _btnContinue;
    Ref<GameObject> _btnBackStep;
    // The scene's controller builds its screen and starts a battle on its first frame; a bare
    // one (tests of single steps) waits to be driven.
    bool _startFlow = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildScene();
    void MoveCamera(Vec3 position, float delay = 0);
    void FadeLight(int index, float to, float duration);
    void Track(const std::string& event) const;
    ModelController* MakeDoll(const std::string& dollTemplate);
    std::vector<ItemSets*> MakeBotSets(const ThemeDataSO& theme);
    void InitMakeup();
    void CheckTouch();
    Routine TutLoop();
    Routine NameSpin();
    Routine HideMakeup(std::function<void()> then);
    Routine InitBattle();
    Routine ClassicJudging();
    Routine NewJudging();
    Routine InspectAll(std::vector<ItemWearable*> items, bool newLayout);
    Routine WaitDialogue();
    Routine ResultSequence(int rank);
    Routine ReplaySequence();
    void RevealBoards(std::vector<ScoreBoard>& boards, bool newLayout, int playerID);
    void ResetBoards(std::vector<ScoreBoard>& boards, bool isAnimate);

    Vec3 DOLL_BATTLE_POS{0, 15, 0};
    std::array<std::shared_ptr<ThemeDataSO>, 2> _loadedTheme;
    int _selectedThemeIndex = 0;
    Ref<ModelController> _currentModel;
    std::array<Ref<ModelController>, 2> _modelGenerated;
    std::array<int, 3> _botScore{};
    std::array<int, 3> _playerScore{};
    int _currentStep = 0;
    Phase _phase = Phase::Draw;
    std::vector<std::string> _spunNames;
    std::vector<RoutineHandle> _running;
    int _lastRank = -1;
    bool _builtScene = false;
    bool _busy = false;
};

}  // namespace pd::game
