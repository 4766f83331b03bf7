/*
 * Runs a dress-up battle from the theme draw to the result. _phase and _currentStep guard the
 * flow: a side is chosen, an opponent name is spun, the doll is dressed (step 1) and made up (step
 * 2), then one of two judging routines reveals the scores and ShowBattleResult ranks them. The two
 * drawn themes and dolls are kept by side, 0 left and 1 right; the side not chosen goes to the
 * opponent. Long stretches are coroutines and tween callbacks, so objects are fetched again
 * through Refs after waits. Replay goes back to SetupBattle in the same scene.
 */
#include "game/battle/BattleController.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/BattleViews.h"
#include "game/battle/BotOutfitController.h"
#include "game/battle/ThemeRandomize.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/ScreenPictures.h"
#include "game/core/UserData.h"
#include "game/core/hooks/AdsHooks.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressingScreen.h"
#include "game/dressup/HandController.h"
#include "game/dressup/ItemCloseUp.h"
#include "game/dressup/ItemSets.h"
#include "game/dressup/ItemWearable.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/story_base/TutorialHand.h"
#include "game/ui/CameraController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiServices.h"

namespace pd::game {

namespace {
// Null when no ads service is registered; callers check for it, and remote flags then read as
// false.
AdsHooks* Ads(const World& w) {
    return w.services().Find<AdsHooks>();
}
// A missing sound manager counts as silence, so routines that wait for a line to end do not hang.
bool DialoguePlaying() {
    SFXManager* s = SFXManager::Instance();
    return s && s->IsDialogPlaying();
}
void SetActive(GameObject* g, bool on) {
    if (g) g->SetActive(on);
}
}  // namespace

// Copies the listed references and settings. What belongs to a running battle, such as
// _currentModel, _loadedTheme, _modelGenerated and _busy, is not taken over from the source
// object.
BattleController::BattleController(const BattleController& o)
    : Singleton<BattleController>(o),
      DollOwner(o),
      _selectedBg(o._selectedBg),
      _bgSplit(o._bgSplit),
      _themeRandomize(o._themeRandomize),
      _fashionBook(o._fashionBook),
      _makeupKit(o._makeupKit),
      _hand(o._hand),
      _botOutfit(o._botOutfit),
      _battleUI(o._battleUI),
      _battleResultUI(o._battleResultUI),
      _listModel(o._listModel),
      _startFlow(o._startFlow) {}

ThemeRandomize* BattleController::Randomizer() const {
    return _themeRandomize.Get();
}
BookController* BattleController::FashionBook() const {
    return _fashionBook.Get();
}
MakeupKit* BattleController::Makeup() const {
    return _makeupKit.Get();
}
BattleResultUI* BattleController::ResultUI() const {
    return _battleResultUI.Get();
}
BattleUI* BattleController::UI() const {
    return _battleUI.Get();
}
ModelController* BattleController::CurrentModel() const {
    return _currentModel.Get();
}
// The opponent's doll belongs to the outfit controller, so it is asked each time and the answer
// may be null.
ModelController* BattleController::BotModel() const {
    BotOutfitController* b = _botOutfit.Get();
    return b ? b->BotModel() : nullptr;
}
std::array<BgSplit*, 2> BattleController::BgSplits() const {
    return {_bgSplit[0].Get(), _bgSplit[1].Get()};
}
// Null for an index other than 0 or 1 and for a side whose theme failed to load, so callers can
// pass an unchecked index but must test the result.
const ThemeDataSO* BattleController::LoadedTheme(int side) const {
    return side == 0 || side == 1 ? _loadedTheme[static_cast<size_t>(side)].get() : nullptr;
}
const ThemeDataSO* BattleController::SelectedTheme() const {
    return LoadedTheme(_selectedThemeIndex);
}
// Chooses between the two score board layouts and the two judging routines. Without the ads
// service the classic ones are used.
bool BattleController::IsNewBattle() const {
    AdsHooks* ads = Ads(world());
    return ads && ads->RemoteBool("is_new_battle");
}
// Judging generates its own scores and overwrites whatever is set here.
void BattleController::SetScores(std::array<int, 3> player, std::array<int, 3> bot) {
    _playerScore = player;
    _botScore = bot;
}

void BattleController::Track(const std::string& event) const {
    if (AdsHooks* ads = Ads(world())) ads->TrackEvent(event);
}

void BattleController::MoveCamera(Vec3 position, float delay) {
    if (CameraController* cc = CameraController::Instance()) cc->MoveCamera(position, delay, false, nullptr);
}

// Fades one highlight to the given alpha and keeps its object active only while it can be seen.
// The index is not checked, so it must be a valid place in _light; this class uses 0 to 2.
void BattleController::FadeLight(int index, float to, float duration) {
    SpriteRenderer* light = _light[static_cast<size_t>(index)].Get();
    if (!light) return;
    Ref<SpriteRenderer> l(light);
    // An earlier fade still running would go on writing the colour against the new one.
    Tweens::Kill(light);
    // A highlight at nothing is not drawn at all: each is a screen's worth of blending.
    if (to > 0) light->gameObject()->SetActive(true);
    Tweens::Fade(
        light,
        [l] {
            return l.Get() ? l.Get()->color() : Color{1, 1, 1, 0};
        },
        [l](Color c) {
            if (SpriteRenderer* s = l.Get()) s->SetColor(c);
        },
        to, duration)
        .OnComplete([l, to] {
            // For a fade to 0 the object is switched off at the end, not at the start, so that the
            // fade itself is seen.
            if (SpriteRenderer* s = l.Get(); s && to <= 0) s->gameObject()->SetActive(false);
        });
}

// ---------------------------------------------------------------- creation

void BattleController::Awake() {
    Singleton<BattleController>::Awake();
    world().time().targetFrameRate = 60;
    world().time().vSync = false;
    if (Input* in = InputService::Of(world())) in->SetMultiTouchEnabled(false);
    // Without _startFlow the component builds no scene, sets up no battle and ignores touches, as
    // Start and Update test the same flag.
    if (_startFlow) BuildScene();
}

void BattleController::OnDestroy() {
    Singleton<BattleController>::OnDestroy();
}

void BattleController::BuildScene() {
    // Makes a second call harmless, since the screen and kit must be built once.
    if (_builtScene) return;
    _builtScene = true;
    DressingScreen::Ensure(world(), _fashionBook, _hand);
    // A kit that was assigned beforehand is kept; otherwise one is built under this object with
    // the hand.
    if (!_makeupKit) _makeupKit = MakeupKit::Build(world(), transform(), _hand.Get());
    BattleScreen::Build(*this);
}

void BattleController::Start() {
    if (!_startFlow) return;
    // Half the background width plus a margin gives the dolls' places. With 34 the left doll
    // stands at x = -(34 + 2) / 2 = -18 and the right one at the mirrored +18. A positive camera
    // bound replaces the 34. This must come before SetupBattle, as the dolls are placed from it.
    float b = 34.0f;
    if (CameraController* cc = CameraController::Instance())
        if (cc->Bounds.x > 0) b = cc->Bounds.x;
    DOLL_BATTLE_POS = {-(b + 2) / 2, 0, 0};
    SetupBattle();
}

// ---------------------------------------------------------------- setting up

void BattleController::SetupBattle() {
    // Serves the first battle and each replay, so it clears what the last one left behind (dolls,
    // materials, lights, rank, spun names) before the new draw.
    ResetMaterial();
    if (UIManager* ui = UIManager::Instance()) {
        ui->EnableDailyReward(false);
        ui->EnableCollection(false);
        ui->SetActiveButtonDaily(false);
        ui->SetActiveBtnBuildHome(false);
    }
    if (BattleUI* ui = _battleUI.Get()) ui->gameObject()->SetActive(false);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SetUpMusicBg(1);
    if (ModelController* m = CurrentModel()) world().Destroy(m->gameObject());
    _currentModel = nullptr;
    // A doll drawn for the side the player did not take, if the battle ended before dress-up.
    for (auto& g : _modelGenerated)
        if (ModelController* m = g.Get(); m && m != BotModel()) world().Destroy(m->gameObject());
    _modelGenerated = {};
    // -1 stands for no result yet; ShowBattleResult stores the real rank.
    _lastRank = -1;
    _spunNames.clear();
    if (ObjectsManager* om = ObjectsManager::Instance()) om->RandomizeHandTexture();
    SetUpThemeRandomize();
    ResetLight();
    CheckBattleConsecutive();
    // Counts battles begun, not finished: a stored 4 becomes 5 here, and the start and finish
    // events later read the same 5.
    int count = UserData::BattleCount() + 1;
    UserData::SetBattleCount(count);
    if (battle::TracksBattle(count)) Track(battle::SetupEvent(count));
}

// Counts battles played in a row. If the last scene was a battle and the count was 2, it becomes
// 3, which passes the limit and sends Favor_battle; the unique key keeps that event from being
// sent again. After another scene the count restarts at 1.
void BattleController::CheckBattleConsecutive() {
    if (UserData::LastScene() == static_cast<int>(Configs::SCENE_INDEX::BATTLE)) {
        UserData::SetBattleConsecutive(UserData::BattleConsecutive() + 1);
    } else {
        UserData::SetBattleConsecutive(1);
        UserData::SetStoryConsecutive(1);
    }
    if (UserData::BattleConsecutive() > 2 && !UserData::CheckUniqueKey("Favor_battle")) {
        Track("Favor_battle");
        UserData::SetUniqueKey("Favor_battle");
    }
    // Written last, because the test at the top needs the scene that came before this battle.
    UserData::SetLastScene(static_cast<int>(Configs::SCENE_INDEX::BATTLE));
}

// Puts the screen back to the draw. The layout flag picks which frame shows, and the matching
// boards are hidden at once, without their turning animation.
void BattleController::SetUpThemeRandomize() {
    bool isNew = IsNewBattle();
    SetActive(_newFrameBattle.Get(), isNew);
    SetActive(_frameBattle.Get(), !isNew);
    if (isNew) ResetScoreBoardNewBattle(false);
    else ResetScoreBoard(false);
    if (SpriteRenderer* bg = _selectedBg.Get()) bg->gameObject()->SetActive(false);
    if (BattleResultUI* r = _battleResultUI.Get()) r->gameObject()->SetActive(false);
    SetActive(_btnContinue.Get(), false);
    SetActive(_btnBackStep.Get(), false);
    _phase = Phase::Draw;
    SetActive(_drawBackdrop.Get(), true);
    if (ThemeRandomize* tr = _themeRandomize.Get()) {
        tr->gameObject()->SetActive(true);
        tr->GenerateBg();
    }
    // Step 0 is neither dress-up nor makeup, so ProgressBattle, BacktrackStep and the touch checks
    // do nothing until LoadData sets 1.
    _currentStep = 0;
}

// Returns null after logging when the template cannot be made. A template without a
// ModelController gets one, and slots are collected from the children when fewer than kSlotCount
// are set up.
ModelController* BattleController::MakeDoll(const std::string& dollTemplate) {
    std::string err;
    GameObject* doll = Resources::Instantiate(world(), dollTemplate, nullptr, &err);
    if (!doll) {
        Log::Error("Battle doll " + dollTemplate + ": " + err);
        return nullptr;
    }
    ModelController* model = doll->GetComponent<ModelController>();
    if (!model) model = doll->AddComponent<ModelController>();
    if (model->slotsData().size() < static_cast<size_t>(ModelController::kSlotCount)) model->SetupSlotsFromChildren();
    return model;
}

// Fills both sides from the two drawn theme numbers: background, a doll from _listModel and the
// preview picture. Nothing is revealed yet; the dolls stay inactive and the previews transparent
// until RevealBgSelector.
void BattleController::LoadBattleTheme(std::array<int, 2> themeIndex) {
    for (int side = 0; side < 2; ++side) {
        auto s = static_cast<size_t>(side);
        BgSplit* half = _bgSplit[s].Get();
        if (half) half->gameObject()->SetActive(true);
        std::string err;
        _loadedTheme[s] = Resources::Load<ThemeDataSO>(world(), ThemeDataSO::PathOf(themeIndex[s]), &err);
        if (!_loadedTheme[s]) {
            Log::Error("Battle theme " + ThemeDataSO::PathOf(themeIndex[s]) + ": " + err);
            // A theme that fails to load leaves its side without a new doll or preview, while the
            // other side still gets its own.
            continue;
        }
        const ThemeDataSO& theme = *_loadedTheme[s];
        if (half) half->SetBackground(theme.Background);
        if (!_listModel.empty()) {
            int pick = battle::DrawTemplate(static_cast<int>(_listModel.size()), UserData::BattleCount());
            ModelController* doll = MakeDoll(_listModel[static_cast<size_t>(pick)]);
            _modelGenerated[s] = doll;
            if (doll) {
                // Mirrored places: with -18 the left doll stands at x = -18 and the right one at
                // 18.
                doll->transform()->SetPosition(side == 0 ? DOLL_BATTLE_POS : -DOLL_BATTLE_POS);
                doll->gameObject()->SetActive(false);
            }
        }
        if (Image* img = _previewTheme.Sprite[s].Get()) {
            img->SetSprite(theme.Preview);
            img->SetNativeSize();
        }
    }
    if (CanvasGroup* g = _previewTheme.Group.Get()) g->SetAlpha(0);
}

// Brings in what LoadBattleTheme prepared and opens the choice. The phase set at the end is what
// lets SelectTheme accept a tap.
void BattleController::RevealBgSelector() {
    if (UIManager* ui = UIManager::Instance()) ui->EnableSetting(true);
    for (auto& h : _bgSplit)
        if (BgSplit* b = h.Get()) b->ShowBgSlideIn();
    for (int side = 0; side < 2; ++side) {
        ModelController* doll = _modelGenerated[static_cast<size_t>(side)].Get();
        if (!doll) continue;
        doll->gameObject()->SetActive(true);
        // Starts from nothing so that the tween makes the doll pop up to its selection size.
        doll->transform()->SetLocalScale({0, 0, 0});
        Tweens::Scale(doll->transform(), Configs::MODEL_SCALE_SELETED, 0.5f).SetEase(Ease::OutBack);
        // Dolls with a preview picture of their own show the theme on themselves.
        if (doll->_previewBattle)
            if (const ThemeDataSO* t = LoadedTheme(side)) doll->SetUpPreview(true, t->Preview);
    }
    // The key is stored as soon as the tutorial starts, so it is not shown again in later battles,
    // even if the player leaves midway.
    if (!UserData::CheckUniqueKey("IsTutBattle")) {
        UserData::SetUniqueKey("IsTutBattle");
        StartTut();
    }
    if (CanvasGroup* g = _previewTheme.Group.Get()) UiServices::FadeGroup(g, 1.0f, 0.5f);
    SetActive(_textSelectColor.Get(), true);
    _phase = Phase::ChooseSide;
}

void BattleController::PutDrawAway() {
    if (GameObject* b = _drawBackdrop.Get()) {
        b->SetActive(false);
        ScreenPictures::Closed(b);
    }
    if (ThemeRandomize* tr = _themeRandomize.Get()) ScreenPictures::Closed(tr->gameObject());
}

void BattleController::StartTut() {
    Log::Info("Show Tut");
    StartRoutine(this, TutLoop());
}

// Never ends by itself: the hand points at x = -8 and then 8, 2 seconds each, so a round takes 4
// seconds. SelectTheme stops it.
Routine BattleController::TutLoop() {
    for (;;) {
        for (float x : {-8.0f, 8.0f}) {
            if (TutorialHand* t = _tutHand.Get()) {
                t->gameObject()->SetActive(true);
                t->SetupTutHand({x, 0, 0});
                t->FadeIn();
            }
            co_await Wait(1.0f);
            if (TutorialHand* t = _tutHand.Get()) t->FadeOut(0.5f);
            co_await Wait(1.0f);
        }
    }
}

// Accepts one choice per battle. The phase moves on to NameSpin at once, so a second tap is
// ignored.
void BattleController::SelectTheme(int index) {
    if (_phase != Phase::ChooseSide || (index != 0 && index != 1)) return;
    Log::Info("Select Theme " + std::to_string(index));
    // Ends the tutorial loop. It has to come before NameSpin is started, which it would otherwise
    // stop as well.
    StopAllRoutines(this);
    if (TutorialHand* t = _tutHand.Get()) t->gameObject()->SetActive(false);
    _selectedThemeIndex = index;
    _phase = Phase::NameSpin;
    StartRoutine(this, NameSpin());
    FadeLight(index, 1.0f, 0.5f);
    int count = UserData::BattleCount();
    if (battle::TracksBattle(count))
        if (const ThemeDataSO* t = SelectedTheme()) Track(battle::StartEvent(count, t->_name));
}

// Shows changing names on the opponent's side, then settles on the last one and moves the battle
// on to dress-up.
Routine BattleController::NameSpin() {
    SetActive(_textSelectColor.Get(), false);
    if (GameObject* banner = _textFindOpponent.Get()) {
        banner->SetActive(true);
        banner->transform()->SetLocalScale({0, 0, 0});
        Tweens::Scale(banner->transform(), 1.0f, 0.5f).SetEase(Ease::OutBack);
    }
    SetActive(_botNameUI.Get(), true);
    // Flips the side: 0 gives 1 and 1 gives 0.
    int other = 1 - _selectedThemeIndex;
    if (Text* you = _playerName[static_cast<size_t>(_selectedThemeIndex)].Get()) you->SetText(battle::kPlayerName);
    int index = 0;
    for (int i = 0; i < battle::kNameSpins; ++i) {
        // The previous index goes in with the random one, so the choice of the next name can
        // depend on the name now shown.
        index = battle::NextSpinIndex(index, Random::Range(0, static_cast<int>(battle::BOT_NAME.size())));
        std::string name = battle::BOT_NAME[static_cast<size_t>(index)];
        _spunNames.push_back(name);
        if (Text* label = _playerName[static_cast<size_t>(other)].Get()) label->SetText(name);
        SFXManager::Play(Configs::SOUND_INDEX::SPIN);
        co_await Wait(battle::kNameSpinStep);
    }
    SFXManager::Play(Configs::SOUND_INDEX::SPIN_COMPLETED);
    SetActive(_textFindOpponent.Get(), false);
    co_await Wait(0.5f);
    // The index still holds the last name of the loop, so the battle UI gets the same name the
    // player saw the spin stop on.
    if (BattleUI* ui = _battleUI.Get()) ui->SetupBotName(battle::BOT_NAME[static_cast<size_t>(index)]);
    SetActive(_botNameUI.Get(), false);
    // The backdrop of the chosen theme goes up first, before LoadData clears the draw away and
    // brings in the book.
    SetupBg(_selectedThemeIndex);
    LoadData();
}

// Replaces the split view with one full background: the chosen half is moved with true and the
// other with false, and the highlight that SelectTheme faded in goes out again.
void BattleController::SetupBg(int index) {
    if (SpriteRenderer* bg = _selectedBg.Get()) {
        if (const ThemeDataSO* t = LoadedTheme(index)) bg->SetSprite(t->Background);
        bg->gameObject()->SetActive(true);
    }
    if (BgSplit* b = _bgSplit[static_cast<size_t>(index)].Get()) b->MoveBg(true);
    if (BgSplit* b = _bgSplit[static_cast<size_t>(1 - index)].Get()) b->MoveBg(false);
    if (CanvasGroup* g = _previewTheme.Group.Get()) g->SetAlpha(0);
    FadeLight(index, 0.0f, 0.5f);
}

// Creates the theme's sets under the first child of the outfit controller, or under the controller
// itself if it has none. Sets that fail are logged and skipped, so the list can be shorter than
// theme.ItemSets or empty.
std::vector<ItemSets*> BattleController::MakeBotSets(const ThemeDataSO& theme) {
    std::vector<ItemSets*> sets;
    BotOutfitController* bot = _botOutfit.Get();
    if (!bot) return sets;
    // The opponent's wardrobe sits out of sight: it is only copied from.
    for (const std::string& path : theme.ItemSets) {
        std::string err;
        Transform* shelf = bot->transform()->childCount() > 0 ? bot->transform()->GetChild(0) : bot->transform();
        GameObject* go = Resources::Instantiate(world(), path, shelf, &err);
        ItemSets* s = go ? go->GetComponent<ItemSets>() : nullptr;
        if (!s) {
            Log::Error("Battle: the opponent's set " + path + ": " + (go ? "no ItemSets" : err));
            // The object was created but is of no use without ItemSets, so it must not stay on the
            // shelf.
            if (go) world().Destroy(go);
            continue;
        }
        sets.push_back(s);
    }
    return sets;
}

// Splits the drawn pair: the chosen doll goes to the player and the other one to the opponent. The
// player's book is filled from the chosen theme, the opponent's wardrobe from the other. It ends
// by setting step 1, which lets the book's continue button work.
void BattleController::LoadData() {
    PutDrawAway();
    if (ThemeRandomize* tr = _themeRandomize.Get()) tr->gameObject()->SetActive(false);
    int sel = _selectedThemeIndex;
    _currentModel = _modelGenerated[static_cast<size_t>(sel)].Get();
    ModelController* botDoll = _modelGenerated[static_cast<size_t>(1 - sel)].Get();
    // The opponent's doll is handed over before InitBotSets below supplies the clothes.
    if (BotOutfitController* b = _botOutfit.Get()) b->SetupBot(botDoll);
    ModelController* model = CurrentModel();
    if (model) {
        Tweens::Move(model->transform(), DOLL_DRESS_POS, 0.5f);
        Tweens::Scale(model->transform(), Configs::MODEL_SCALE, 0.5f);
        // The theme preview on the doll served the choice of side and must be off before dressing
        // starts.
        if (model->_previewBattle) model->SetUpPreview(false, nullptr);
    }
    if (botDoll && botDoll->_previewBattle) botDoll->SetUpPreview(false, nullptr);
    BookController* book = _fashionBook.Get();
    if (model) model->SetupBook(book);
    if (book) {
        book->gameObject()->SetActive(true);
        if (const ThemeDataSO* t = SelectedTheme()) book->InitBookContent(t->ItemSets, true, false);
    }
    MoveCamera(CAM_DRESS_UP_POS);
    if (const ThemeDataSO* other = LoadedTheme(1 - sel))
        if (BotOutfitController* b = _botOutfit.Get()) b->InitBotSets(MakeBotSets(*other));
    if (BattleUI* ui = _battleUI.Get()) {
        ui->gameObject()->SetActive(true);
        ui->SetupBattleUIBegin();
    }
    if (UIManager* ui = UIManager::Instance()) ui->EnableTextCoin(true);
    _currentStep = 1;
    _phase = Phase::DressUp;
}

// ---------------------------------------------------------------- dress-up and makeup

void BattleController::ProgressBattle() {
    // Moves on by one step: from dress-up to makeup, or from makeup to judging. _busy is set on
    // the way to judging and cleared in InitBattle, so repeated taps cannot start the show twice.
    if (_busy) return;
    if (_currentStep != 1 && _currentStep != 2) return;
    MakeupKit* kit = Makeup();
    // In the makeup step the kit must be active and enabled, so a tap does not count while it is
    // unavailable.
    if (_currentStep == 2 && (!kit || !kit->gameObject()->activeSelf() || !kit->IsEnable())) return;
    // Comes after the guards, so a tap that is ignored asks for no ad.
    if (AdsHooks* ads = Ads(world())) ads->ShowInterstitial();
    if (_currentStep == 1) {
        InitMakeup();
        return;
    }
    _busy = true;
    _phase = Phase::Judging;
    Ref<BattleController> self(this);
    // Runs in a chain: the kit leaves, the doll takes 1 second to reach the centre, and InitBattle
    // starts when that move completes. Each link checks the Ref, as the controller may be gone by
    // then.
    StartRoutine(this, HideMakeup([self] {
                     BattleController* bc = self.Get();
                     if (!bc) return;
                     ModelController* m = bc->CurrentModel();
                     if (MakeupKit* k = bc->Makeup()) k->ResetKit();
                     // With no doll there is no move whose end could start the show, so it starts
                     // here.
                     if (!m) {
                         StartRoutine(bc, bc->InitBattle());
                         return;
                     }
                     Tweens::Scale(m->transform(), Configs::MODEL_SCALE_SELETED, 1.0f);
                     Tweens::Move(m->transform(), {0, 0, 0}, 1.0f).OnComplete([self] {
                         BattleController* b = self.Get();
                         if (!b) return;
                         if (MakeupKit* k = b->Makeup()) k->gameObject()->SetActive(false);
                         StartRoutine(b, b->InitBattle());
                     });
                 }));
}

// Without a kit it returns before changing anything, and the player stays in dress-up.
void BattleController::InitMakeup() {
    MakeupKit* kit = Makeup();
    if (!kit) return;
    _currentStep = 2;
    _phase = Phase::Makeup;
    if (BookController* book = _fashionBook.Get()) book->HideBook();
    kit->BringDollIn(CurrentModel(), DOLL_MAKEUP_POS);
    MoveCamera({0, 0, 0}, 0.25f);
}

// Sends the kit away, gives it 1.75 seconds to leave and then runs the follow-up.
Routine BattleController::HideMakeup(std::function<void()> then) {
    if (MakeupKit* kit = Makeup()) kit->HideKit();
    co_await Wait(1.75f);
    if (then) then();
    // The doll's move to the stage puts the kit away when it ends.
    if (_currentStep == 1)
        if (MakeupKit* kit = Makeup()) kit->gameObject()->SetActive(false);
}

// Returns from makeup to dress-up under the same conditions as going forward from it.
void BattleController::BacktrackStep() {
    MakeupKit* kit = Makeup();
    if (_busy || _currentStep != 2 || !kit || !kit->gameObject()->activeSelf() || !kit->IsEnable()) return;
    // Set before the routine starts, because HideMakeup looks at the step at its end to decide
    // whether to switch the kit off.
    _currentStep = 1;
    _phase = Phase::DressUp;
    Ref<BattleController> self(this);
    StartRoutine(this, HideMakeup([self] {
                     BattleController* bc = self.Get();
                     if (!bc) return;
                     if (MakeupKit* k = bc->Makeup()) k->ResetKit();
                     bc->MoveCamera(CAM_STORY_POS);
                     if (ModelController* m = bc->CurrentModel()) {
                         Tweens::Scale(m->transform(), Configs::MODEL_SCALE, 1.0f);
                         Tweens::LocalMove(m->transform(), DOLL_DRESS_POS, 1.0f);
                     }
                     if (BookController* book = bc->_fashionBook.Get()) {
                         book->gameObject()->SetActive(true);
                         book->ShowBook(true);
                     }
                 }));
}

// ---------------------------------------------------------------- the show

Routine BattleController::InitBattle() {
    // Sets the stage for judging in two parts of 1 second: first the player's doll walks to its
    // place, then the backgrounds are split and the opponent walks in.
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SetUpMusicBg(2);
    if (BookController* book = _fashionBook.Get()) {
        book->HideBook();
    }
    if (BattleUI* ui = _battleUI.Get()) ui->SetupBattleUISequence();
    MoveCamera(CAM_BATTLE_POS);
    if (ModelController* m = CurrentModel()) Tweens::Move(m->transform(), DOLL_BATTLE_POS, 1.0f);
    co_await Wait(1.0f);
    const ThemeDataSO* mine = SelectedTheme();
    const ThemeDataSO* theirs = LoadedTheme(1 - _selectedThemeIndex);
    // From here the player is always on the left. If side 1 was chosen, the left half gets theme 1
    // and the right half theme 0.
    if (BgSplit* b = _bgSplit[0].Get()) b->SetupBattleBackground(mine ? mine->Background : nullptr);
    if (BgSplit* b = _bgSplit[1].Get()) b->SetupBattleBackground(theirs ? theirs->Background : nullptr);
    // The full background stays up while the doll walks on; the halves cover it from here.
    if (SpriteRenderer* bg = _selectedBg.Get()) bg->gameObject()->SetActive(false);
    if (BotOutfitController* bot = _botOutfit.Get()) {
        if (ModelController* m = bot->BotModel()) {
            m->gameObject()->SetActive(true);
            m->transform()->SetLocalScale(
                {Configs::MODEL_SCALE_SELETED, Configs::MODEL_SCALE_SELETED, Configs::MODEL_SCALE_SELETED});
        }
        bot->MoveBot(-DOLL_BATTLE_POS);
    }
    co_await Wait(1.0f);
    // Pairs with the flag set in ProgressBattle. The step is still 2, but the kit has been put
    // away by now, so its buttons stay out of reach.
    _busy = false;
    if (IsNewBattle()) StartRoutine(this, NewJudging());
    else StartRoutine(this, ClassicJudging());
}

// The first second gives the line time to start; without it the check could find silence and go on
// too early.
Routine BattleController::WaitDialogue() {
    co_await Wait(1.0f);
    if (DialoguePlaying()) co_await Until([] { return !DialoguePlaying(); });
}

// Shows the items one after another, half a second apart, with a last second to look at them. Five
// items take 4 x 0.5 + 1 = 3 seconds, and an empty list takes 1.
Routine BattleController::InspectAll(std::vector<ItemWearable*> items, bool newLayout) {
    // Held as Refs because items may be destroyed during the waits; one that is gone is passed
    // over, but its half second still runs.
    std::vector<Ref<ItemWearable>> refs(items.begin(), items.end());
    for (size_t i = 0; i < refs.size(); ++i) {
        if (ItemWearable* it = refs[i].Get()) InspectItem(it, battle::InspectType(static_cast<int>(i)));
        (void)newLayout;
        if (i + 1 < refs.size()) co_await Wait(0.5f);
    }
    co_await Wait(1.0f);
}

Routine BattleController::ClassicJudging() {
    // Judges one doll at a time, the opponent first and then the player. For each, the camera and
    // its half of the background take over the screen and the other doll is hidden. At the end
    // both dolls and the split view come back before the result.
    ModelController* bot = BotModel();
    std::vector<ItemWearable*> botItems = bot ? bot->GetAllItem() : std::vector<ItemWearable*>{};
    GenerateBotScore();
    FadeLight(1, 1.0f, 0.5f);
    ShowDialogContent(false);
    co_await WaitDialogue();
    float x = DOLL_BATTLE_POS.x;
    // The opponent stands at the mirror of DOLL_BATTLE_POS: with x = -18 the camera goes to 18,
    // and later to -18 for the player.
    MoveCamera({-x, 2, -65});
    // Fetched again after the wait, since the doll may have gone in the meantime.
    if ((bot = BotModel())) bot->gameObject()->SetActive(true);
    if (ModelController* m = CurrentModel()) m->gameObject()->SetActive(false);
    FadeLight(1, 0.0f, 0.5f);
    ExtendBGRight();
    if (BattleUI* ui = _battleUI.Get()) ui->SetActiveVS(false);
    co_await Wait(1.25f);
    FadeLight(2, 1.0f, 0.5f);
    co_await InspectAll(botItems, false);
    ShowPlayerScore(1);
    // Leaves time for the reveal: with three boards the last one starts after 2.5 seconds and
    // needs 0.5 more, so it is done at 3 seconds.
    co_await Wait(4.0f);
    // The same boards serve both dolls, so they are turned away before the player's scores come
    // up.
    ResetScoreBoard(true);
    co_await Wait(1.0f);
    FadeLight(2, 1.0f, 0.5f);
    MoveCamera({x, 2, -65});
    ExtendBGLeft();
    if (ModelController* m = CurrentModel()) m->gameObject()->SetActive(true);
    if ((bot = BotModel())) bot->gameObject()->SetActive(false);
    co_await Wait(1.0f);
    ShowDialogContent(true);
    co_await WaitDialogue();
    co_await Wait(1.25f);
    ModelController* mine = CurrentModel();
    std::vector<ItemWearable*> myItems = mine ? mine->GetAllItem() : std::vector<ItemWearable*>{};
    GeneratePlayerScore();
    co_await InspectAll(myItems, false);
    ShowPlayerScore(0);
    co_await Wait(5.0f);
    ResetScoreBoard(true);
    FadeLight(2, 0.0f, 0.5f);
    co_await Wait(0.5f);
    if (ModelController* m = CurrentModel()) m->gameObject()->SetActive(true);
    if ((bot = BotModel())) bot->gameObject()->SetActive(true);
    MoveCamera({0, 0, -65});
    if (BattleUI* ui = _battleUI.Get()) ui->ResetTagName();
    ResetBG();
    co_await Wait(1.5f);
    ShowBattleResult();
}

// Judges both dolls together in the split view. Both sets of scores are made up front, the two
// lines are spoken in turn, and both rows of boards open at the same time.
Routine BattleController::NewJudging() {
    ModelController* bot = BotModel();
    ModelController* mine = CurrentModel();
    std::vector<ItemWearable*> botItems = bot ? bot->GetAllItem() : std::vector<ItemWearable*>{};
    std::vector<ItemWearable*> myItems = mine ? mine->GetAllItem() : std::vector<ItemWearable*>{};
    GenerateBotScore();
    GeneratePlayerScore();
    ShowDialogContent(false);
    co_await WaitDialogue();
    co_await Wait(0.5f);
    ShowDialogContent(true);
    co_await WaitDialogue();
    if ((bot = BotModel())) bot->gameObject()->SetActive(true);
    if (BattleUI* ui = _battleUI.Get()) ui->SetActiveVS(false);
    co_await Wait(1.25f);
    // The player's items run beside the opponent's, and just the opponent's run is awaited, so its
    // length sets when the scores appear.
    StartRoutine(this, InspectAll(myItems, true));
    co_await InspectAll(botItems, true);
    ShowPlayerScoreNewBattle(1);
    ShowPlayerScoreNewBattle(0);
    co_await Wait(3.5f);
    ResetScoreBoardNewBattle(true);
    co_await Wait(0.5f);
    if (BattleUI* ui = _battleUI.Get()) ui->ResetTagName();
    ResetBG();
    co_await Wait(1.5f);
    ShowBattleResult();
}

// Builds the judges' scores from the doll's BaseScore, or from 5 if there is no doll.
void BattleController::GeneratePlayerScore() {
    ModelController* m = CurrentModel();
    int base = m ? m->BaseScore : 5;
    _playerScore = battle::GeneratePlayerScore(base);
    for (int i = 0; i < battle::kJudges; ++i)
        Log::Info("Player Score " + std::to_string(i) + " " + std::to_string(_playerScore[static_cast<size_t>(i)]));
}

void BattleController::GenerateBotScore() {
    ModelController* m = BotModel();
    int base = m ? m->BaseScore : 5;
    _botScore = battle::GenerateBotScore(base);
    for (int i = 0; i < battle::kJudges; ++i)
        Log::Info("Bot Score " + std::to_string(i) + " " + std::to_string(_botScore[static_cast<size_t>(i)]));
}

// Places an inspector at the item, shifted sideways by its type and the battle layout. The type
// and the item's height decide which variant is used. The sound plays even when no inspector could
// be made.
void BattleController::InspectItem(ItemWearable* item, int type) {
    if (!item) return;
    Vec3 at = item->transform()->position();
    int variant = battle::InspectVariant(type, at.y);
    ObjectsManager* om = ObjectsManager::Instance();
    ItemInspector* inspector = om ? om->CreateItemInspection(variant) : nullptr;
    if (inspector) {
        at.x += battle::InspectShiftX(type, IsNewBattle());
        inspector->transform()->SetPosition(at);
        inspector->SetupInspection(item->Preview());
    }
    SFXManager::Play(Configs::SOUND_INDEX::ITEM_INSPECT);
}

// Turns the boards of one player over in sequence. BoardsFor pairs a board index with a score
// index for the layout, so both lists must fit those indices. playerID 0 reads the player's
// scores, other values the opponent's.
void BattleController::RevealBoards(std::vector<ScoreBoard>& boards, bool newLayout, int playerID) {
    const auto& scores = playerID == 0 ? _playerScore : _botScore;
    int k = 0;
    for (battle::BoardScore bs : battle::BoardsFor(newLayout, static_cast<int>(boards.size()), playerID)) {
        ScoreBoard& b = boards[static_cast<size_t>(bs.board)];
        Transform* t = b.Board.Get() ? b.Board.Get()->transform() : nullptr;
        if (!t) continue;
        int score = scores[static_cast<size_t>(bs.score)];
        // A turn-away tween from ResetBoards may still be running and would compete for the
        // rotation.
        Tweens::Kill(t);
        t->gameObject()->SetActive(true);
        t->SetLocalEulerAngles(SCORE_BOARD_ROTATION);
        if (Text* label = b.Text.Get()) label->SetText(std::to_string(score));
        // k counts boards that exist, so a missing one leaves no gap: the delays are 0, 1.25 and
        // 2.5 seconds for the first three.
        float delay = static_cast<float>(k) * 1.25f;
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayDelayedSound(Configs::SOUND_INDEX::SCORE_REVEAL, delay);
        Ref<BattleController> self(this);
        Ref<Text> label(b.Text.Get());
        Ref<GameObject> board(t->gameObject());
        Tweens::LocalRotate(t, {0, 0, 0}, 0.5f)
            .SetEase(Ease::OutBack)
            .SetDelay(delay)
            .OnComplete([self, label, board, playerID, score] {
                BattleController* bc = self.Get();
                if (!bc) return;
                // The score starts from the label, or from the board if there is no label, or from
                // the origin if both are gone.
                Vec3 from = label.Get() ? label.Get()->transform()->position()
                                        : (board.Get() ? board.Get()->transform()->position() : Vec3{});
                if (BattleUI* ui = bc->_battleUI.Get()) ui->UpdateScore(playerID, from, score);
                // 10 and above sounds high, 8 and 9 medium, and less than 8 normal.
                SFXManager::Play(score >= 10  ? Configs::SOUND_INDEX::SCORE_HIGH
                                 : score >= 8 ? Configs::SOUND_INDEX::SCORE_MEDIUM
                                              : Configs::SOUND_INDEX::SCORE_NORMAL);
            });
        ++k;
    }
}

// Hides boards, either at once or after half a second of turning them back. The turned position
// matches the one from which RevealBoards starts.
void BattleController::ResetBoards(std::vector<ScoreBoard>& boards, bool isAnimate) {
    for (ScoreBoard& b : boards) {
        Transform* t = b.Board.Get() ? b.Board.Get()->transform() : nullptr;
        if (!t) continue;
        Tweens::Kill(t);
        if (!isAnimate) {
            t->gameObject()->SetActive(false);
            continue;
        }
        Ref<GameObject> g(t->gameObject());
        Tweens::LocalRotate(t, SCORE_BOARD_ROTATION, 0.5f).SetEase(Ease::InBack).OnComplete([g] {
            if (GameObject* o = g.Get()) o->SetActive(false);
        });
    }
}

void BattleController::ShowPlayerScore(int playerID) {
    RevealBoards(_scoreBoard, false, playerID);
}
void BattleController::ResetScoreBoard(bool isAnimate) {
    ResetBoards(_scoreBoard, isAnimate);
}
void BattleController::ShowPlayerScoreNewBattle(int playerID) {
    RevealBoards(_scoreBoard_NewBattle, true, playerID);
}
void BattleController::ResetScoreBoardNewBattle(bool isAnimate) {
    ResetBoards(_scoreBoard_NewBattle, isAnimate);
}

// Ranks by the totals held in the battle UI, not by _playerScore and _botScore; without that UI
// both totals count as 0.
void BattleController::ShowBattleResult() {
    ResetLight();
    BattleUI* ui = _battleUI.Get();
    int p = ui ? ui->PlayerScore[0] : 0;
    int b = ui ? ui->PlayerScore[1] : 0;
    Log::Info("===> Show battle result " + std::to_string(p) + " opponent " + std::to_string(b));
    int rank = battle::RankOf(p, b);
    _lastRank = rank;
    ShowResultSequence(rank);
    int count = UserData::BattleCount();
    if (battle::TracksBattle(count))
        if (const ThemeDataSO* t = SelectedTheme()) Track(battle::FinishEvent(count, t->_name));
}

void BattleController::ShowResultSequence(int rank) {
    StartRoutine(this, ResultSequence(rank));
}

// Clears the stage for the result: the battle UI goes, the player's doll returns to the centre and
// the opponent is discarded. The panel waits for a line still being spoken and then 1 more second.
Routine BattleController::ResultSequence(int rank) {
    co_await Wait(0.5f);
    if (BattleUI* ui = _battleUI.Get()) ui->HideBattleUI();
    if (ModelController* m = CurrentModel()) Tweens::Move(m->transform(), {0, 0, 0}, 1.0f);
    // The chosen theme's backdrop behind the banner, under the halves before they go (the
    // left one, the chosen theme, fills the screen and is put away), as in the move to dress-up.
    if (SpriteRenderer* bg = _selectedBg.Get()) {
        if (const ThemeDataSO* t = SelectedTheme()) bg->SetSprite(t->Background);
        bg->gameObject()->SetActive(true);
    }
    if (BgSplit* h = _bgSplit[0].Get()) h->MoveBg(true);
    if (BgSplit* h = _bgSplit[1].Get()) h->MoveBg(false);
    if (BotOutfitController* bot = _botOutfit.Get()) bot->DiscardBot();
    if (DialoguePlaying()) co_await Until([] { return !DialoguePlaying(); });
    co_await Wait(1.0f);
    // Until this point OnPlayStory and OnReplayBattle ignore their calls.
    _phase = Phase::Result;
    if (BattleResultUI* r = _battleResultUI.Get()) {
        r->gameObject()->SetActive(true);
        r->ShowBattleResult(rank);
    }
}

// ---------------------------------------------------------------- leaving

void BattleController::OnPlayStory() {
    // Leaves the result once: the phase changes right away, so a second call does nothing.
    if (_phase != Phase::Result) return;
    _phase = Phase::Draw;
    // Stops the running tweens before the scene is changed, as their targets belong to the scene
    // being left.
    Tweens::KillAll(world());
    if (AdsHooks* ads = Ads(world())) ads->ShowInterstitial();
    UIManager* ui = UIManager::Instance();
    // Captures nothing and finds the managers when it runs, so it does not depend on this
    // controller still existing behind the splash.
    auto then = [] {
        UIManager* u = UIManager::Instance();
        GameManager* gm = GameManager::Instance();
        AdsHooks* ads = gm ? gm->world().services().Find<AdsHooks>() : nullptr;
        // Asks for a rating at most once, as the key is stored before the view opens, and turns
        // the medium rectangle off before CheckShowMrect runs.
        if (ads && ads->RemoteBool("rating_popup") && !UserData::CheckUniqueKey("IsRated")) {
            UserData::SetUniqueKey("IsRated");
            if (u) u->ShowRateView();
            if (gm) gm->IsShowMrec = false;
        }
        if (!gm) return;
        gm->CheckShowMrect();
        gm->LoadScene(Configs::SCENE_INDEX::MAIN, [] {
            if (GameManager* g = GameManager::Instance()) {
                g->IsShowMrec = true;
                g->IsHome = true;
            }
            if (UIManager* uu = UIManager::Instance()) uu->ShowSplash(false, nullptr);
        });
    };
    if (ui) ui->ShowSplash(true, then);
    else then();
}

void BattleController::OnReplayBattle() {
    // Works once per result, like OnPlayStory, but stays in the scene and sets up a new battle
    // behind the splash. The Ref covers the controller going away before the splash calls back.
    if (_phase != Phase::Result) return;
    _phase = Phase::Draw;
    if (AdsHooks* ads = Ads(world())) ads->ShowInterstitial();
    Ref<BattleController> self(this);
    auto then = [self] {
        BattleController* bc = self.Get();
        if (!bc) return;
        bc->SetupBattle();
        if (UIManager* u = UIManager::Instance()) u->ShowSplash(false, nullptr);
    };
    if (UIManager* ui = UIManager::Instance()) ui->ShowSplash(true, then);
    else then();
}

// ---------------------------------------------------------------- dialogue, background, lights

void BattleController::ShowDialogContent(bool isPlayer) {
    int set = UserData::CurrentDialogSet();
    std::string path = BattleDialogSO::PathOf(isPlayer, set);
    // The counter moves on before the path is checked, so a set with no usable line does not come
    // up again and again. Each line spoken uses one set, the opponent's and the player's in turn.
    UserData::SetCurrentDialogSet(battle::NextDialogSet(set));
    if (!Resources::IsValidPath(path)) return;
    std::string err;
    std::shared_ptr<BattleDialogSO> line = Resources::Load<BattleDialogSO>(world(), path, &err);
    if (!line) {
        Log::Info("Battle: no dialogue " + path);
        return;
    }
    ModelController* doll = isPlayer ? CurrentModel() : BotModel();
    line->ShowCustomDialog(world(), doll ? doll->transform()->position() : Vec3{});
}

// Widens the right half for the opponent's turn and ExtendBGLeft does the opposite. The widening
// half gets order -390 and the other -391. The thickness stays 0 until ResetBG puts back 0.005.
void BattleController::ExtendBGRight() {
    BgSplit* half = _bgSplit[1].Get();
    if (half) {
        half->transform()->SetLocalPosition({0, 0, _bgSplit[0].Get() ? -0.01f : 0.0f});
        if (SpriteRenderer* r = half->_image.Get()) r->SetSortingOrder(-390);
        if (BgSplit* other = _bgSplit[0].Get())
            if (SpriteRenderer* r = other->_image.Get()) r->SetSortingOrder(-391);
        half->ShowBgTransition(0, false);
    }
    if (_materialLeft) _materialLeft->SetFloat("_Thickness", 0);
    if (_materialRight) _materialRight->SetFloat("_Thickness", 0);
    if (BattleUI* ui = _battleUI.Get()) ui->MoveTagName(true);
}

void BattleController::ExtendBGLeft() {
    BgSplit* half = _bgSplit[0].Get();
    if (half) {
        if (SpriteRenderer* r = half->_image.Get()) r->SetSortingOrder(-390);
        if (BgSplit* other = _bgSplit[1].Get())
            if (SpriteRenderer* r = other->_image.Get()) r->SetSortingOrder(-391);
        half->ShowBgTransition(1, false);
    }
    if (_materialLeft) _materialLeft->SetFloat("_Thickness", 0);
    if (_materialRight) _materialRight->SetFloat("_Thickness", 0);
    if (BattleUI* ui = _battleUI.Get()) ui->MoveTagName(false);
}

// Moves the split back to 0.5, the middle between the 0 and 1 used to extend the right and left
// halves.
void BattleController::ResetBG() {
    for (auto& h : _bgSplit)
        if (BgSplit* b = h.Get()) b->ShowBgTransition(0.5f, false);
    if (_materialLeft) _materialLeft->SetFloat("_Thickness", 0.005f);
    if (_materialRight) _materialRight->SetFloat("_Thickness", 0.005f);
}

// Materials keep their values from one battle to the next, so a new battle starts by restoring the
// even split and the thickness.
void BattleController::ResetMaterial() {
    for (const auto& m : {_materialLeft, _materialRight}) {
        if (!m) continue;
        m->SetFloat("_Thickness", 0.005f);
        m->SetFloat("_Percent", 0.5f);
    }
}

// Covers the lights of the two halves. Light 2 is not touched here; ClassicJudging fades it out
// itself.
void BattleController::ResetLight() {
    for (int i = 0; i < 2; ++i) {
        SpriteRenderer* l = _light[static_cast<size_t>(i)].Get();
        if (!l) continue;
        Tweens::Kill(l);
        Color c = l->color();
        c.a = 0;
        l->SetColor(c);
        l->gameObject()->SetActive(false);
    }
}

// ---------------------------------------------------------------- touches

void BattleController::Update() {
    if (_startFlow) CheckTouch();
}

// Turns a press into a step forward or back. It reacts in the frame the button goes down, and not
// while a popup is up.
void BattleController::CheckTouch() {
    // The book's continue button and the kit's buttons are sprites in the world.
    Input* input = InputService::Of(world());
    Camera* cam = Camera::main(world());
    if (!input || !cam || !input->GetMouseButtonDown(0)) return;
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsShowPopup) return;
    ScreenPoint p = input->MousePosition();
    if (MakeupKit* kit = Makeup(); kit && _currentStep == 2 && kit->gameObject()->activeInHierarchy()) {
        // The mask has one bit set, so the ray, 200 units long, meets colliders of LAYER_2D alone.
        auto hit = Physics::Raycast(world(), cam->ScreenPointToRay({p.x, p.y}), 200.0f, 1u << Configs::LAYER_2D);
        GameObject* at = hit ? hit->gameObject : nullptr;
        // A press that misses, or comes while the kit is locked or an item is held, must not
        // change the step.
        if (!at || !kit->Interactable || kit->IsHoldItem()) return;
        if (at == kit->BtnNext() && at->activeInHierarchy()) ProgressBattle();
        else if (at == kit->BtnBack() && at->activeInHierarchy()) BacktrackStep();
        // With the kit up in the makeup step, a press never reaches the book check below.
        return;
    }
    BookController* book = _fashionBook.Get();
    if (_currentStep != 1 || !book || !CurrentModel()) return;
    CanvasGroup* next = book->_btnNext.Get();
    if (!next || !next->gameObject()->activeInHierarchy()) return;
    auto hit = Physics::Raycast(world(), cam->ScreenPointToRay({p.x, p.y}), 200.0f, 1u << Configs::LAYER_2D);
    if (hit && hit->gameObject == next->gameObject()) ProgressBattle();
}

void BattleController::RegisterType() {
    // Lets the function be called repeatedly; the type is registered the first time.
    if (TypeRegistry::Get().Find("BattleController")) return;
    TypeBuilder<BattleController>("BattleController")
        .Field("_fashionBook", &BattleController::_fashionBook)
        .Field("_makeupKit", &BattleController::_makeupKit)
        .Field("_hand", &BattleController::_hand)
        .Field("_listModel", &BattleController::_listModel)
        .Field("_startFlow", &BattleController::_startFlow);
}

}  // namespace pd::game
