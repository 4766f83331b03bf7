/*
 * Drives a chapter from the home diary through dressing, makeup and the photo to the pasted doll,
 * and back to the diary with the next chapter. _currentStep decides which taps and moves count,
 * and is set as a step begins so that a repeated tap finds it changed. Longer changes run as
 * routines or tween callbacks, which look up the chapter, doll and screens again after each wait
 * because these can be destroyed meanwhile. The saved level picks the chapter, so anything that
 * reads it depends on whether CompleteLevel has run yet.
 */
#include "game/story/GameController.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Configs.h"
#include "game/core/GameManager.h"
#include "game/core/SFXManager.h"
#include "game/core/ScreenPictures.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/DollHouseHooks.h"
#include "game/dressup/BookController.h"
#include "game/dressup/DressingScreen.h"
#include "game/dressup/HandController.h"
#include "game/dressup/MakeupKit.h"
#include "game/dressup/ModelController.h"
#include "game/dressup/ObjectsManager.h"
#include "game/localization/LanguageEvent.h"
#include "game/localization/Localization.h"
#include "game/story/DiaryController.h"
#include "game/story/DiaryScreen.h"
#include "game/story/StoryAds.h"
#include "game/story/StoryComplete.h"
#include "game/story/StoryData.h"
#include "game/ui/CameraController.h"
#include "game/ui/UIManager.h"

namespace pd::game {

// Copies authored references and settings. The loaded chapters, the doll and the photo object
// belong to one running controller and are not shared with a copy.
GameController::GameController(const GameController& o)
    : Singleton<GameController>(o),
      DollOwner(o),
      StoryHooks(o),
      StoryUiHooks(o),
      _fashionBook(o._fashionBook),
      _diaryBook(o._diaryBook),
      _hand(o._hand),
      _selectModel(o._selectModel),
      _goalText(o._goalText),
      _testStory(o._testStory),
      _listModel(o._listModel),
      _startFlow(o._startFlow) {}

int GameController::GetStoryId() {
    return Configs::StoryIdForLevel(UserData::CurrentLevel());
}

std::string GameController::StoryPath(int storyId) {
    return "Stories/Story" + std::to_string(storyId);
}

ModelController* GameController::CurrentModel() const {
    return _currentModel.Get();
}
StoryData* GameController::CurrentStory() const {
    return _currentStory.Get();
}
StoryData* GameController::NextStory() const {
    return _nextStory.Get();
}
void GameController::SetCurrentModel(ModelController* model) {
    _currentModel = model;
}

UIManager* GameController::UI() const {
    return UIManager::Instance();
}

void GameController::MoveCamera(Vec3 position, float delay, bool isChangeZ) {
    if (CameraController* cc = CameraController::Instance()) cc->MoveCamera(position, delay, isChangeZ, nullptr);
}

// ---------------------------------------------------------------- creation

void GameController::Awake() {
    Singleton<GameController>::Awake();
    world().time().targetFrameRate = 60;
    world().time().vSync = false;
    // The hooks are provided before BuildScene, so whatever is built there can already find them.
    // OnDestroy withdraws both again.
    world().services().Provide<StoryHooks>(this);
    world().services().Provide<StoryUiHooks>(this);
    if (Input* in = InputService::Of(world())) in->SetMultiTouchEnabled(false);
    LanguageEvent::OnChange(this, [this] { ChangeTextGoalLanguage(); });
    if (_startFlow) BuildScene();
}

void GameController::OnDestroy() {
    Singleton<GameController>::OnDestroy();
    world().services().Withdraw<StoryHooks>(this);
    world().services().Withdraw<StoryUiHooks>(this);
}

// Fills in only what the scene did not author, and only once. DressingScreen::Ensure goes first
// since it is handed the book and the hand, and the makeup kit is then built with that hand.
void GameController::BuildScene() {
    if (_builtScene) return;
    _builtScene = true;
    DressingScreen::Ensure(world(), _fashionBook, _hand);
    if (!_makeupKit) _makeupKit = MakeupKit::Build(world(), transform(), _hand.Get());
    if (!_diaryBook) _diaryBook = DiaryScreen::Build(*this);
    BuildPhoto();
    if (!_selectModel) {
        std::string err;
        GameObject* go = Resources::Instantiate(world(), "Stories/SelectModel", transform(), &err);
        if (go) {
            _selectModel = go->GetComponent<SelectModel>();
            // Kept inactive until ShowSelectModel. If the template fails to load, _selectModel
            // stays empty and ShowSelectModel falls back to a doll from the list.
            go->SetActive(false);
        } else {
            Log::Error("Doll selection: Stories/SelectModel: " + err);
        }
    }
}

void GameController::BuildPhoto() {
    World* w = &world();
    Renderer* r = Renderer::Of(world());
    // The stored object marks the photo as built, so a second call changes nothing.
    if (_modelScreenShot._object) return;
    GameObject* go = w->CreateGameObject("ModelScreenShot", transform());
    go->SetLayer(Configs::LAYER_3D_OVERLAY);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->SetSortingOrder(450);
    if (r) {
        // The photo shares its picture and material with every chapter's doll place, so
        // the pasted doll shows in the scene and in its capture.
        std::shared_ptr<Sprite> sprite = r->LoadSprite("Art/story/photo");
        _modelScreenShot._material = r->LoadMaterial("Stories/Materials/Photo");
        if (!sprite || !_modelScreenShot._material) Log::Error("Story: the photo picture or material is missing");
        sr->SetSprite(sprite);
        sr->SetSharedMaterial(_modelScreenShot._material);
    }
    // Stored even when the sprite or the material is missing: the later steps move and hide this
    // object, and without it the chapter could not reach the paste.
    _modelScreenShot._object = go;
    _modelScreenShot._renderer = sr;
    go->SetActive(false);
}

// ---------------------------------------------------------------- first frame

void GameController::Start() {
    if (!_startFlow) return;
    if (SFXManager* sfx = SFXManager::Instance()) sfx->SetUpMusicBg(0);
    // Level 1 has no home screen: its chapter is loaded and the book filled at once, with the
    // diary and the home controls off. Higher levels open on the diary.
    if (UserData::CurrentLevel() == 1) {
        if (!_currentStory) LoadStory();
        if (BookController* book = _fashionBook.Get()) {
            book->gameObject()->SetActive(true);
            if (StoryData* s = CurrentStory()) book->InitBookContent(s->WearableSets(), false, false);
        }
        if (DiaryController* d = _diaryBook.Get()) d->gameObject()->SetActive(false);
        MoveCamera({0, 0, 0});
        if (GameManager* gm = GameManager::Instance()) gm->ShowMrec(false);
        if (UIManager* ui = UI()) {
            ui->SetActiveButtonDaily(false);
            ui->SetActiveBtnBuildHome(false);
        }
        return;
    }
    if (SelectModel* sel = _selectModel.Get()) sel->gameObject()->SetActive(false);
    if (BookController* book = _fashionBook.Get()) book->gameObject()->SetActive(false);
    LoadStoryDiary();
    ActiveFrameBattle(true);
}

void GameController::ShowSelectModel() {
    SelectModel* sel = _selectModel.Get();
    if (!sel) {
        Log::Error("Doll selection: no selection screen; starting the first chapter with doll 1");
        // LoadModel takes the saved doll index, or the first doll when that is out of range. With
        // an empty list CurrentModel is null, and OnPlayerSelectDoll then opens the book without a
        // doll.
        LoadModel();
        OnPlayerSelectDoll(CurrentModel());
        return;
    }
    sel->gameObject()->SetActive(true);
    sel->InitSelectModel();
}

// ---------------------------------------------------------------- loading

StoryData* GameController::InstantiateStory(const std::string& path, bool isNext) {
    std::string err;
    GameObject* go = Resources::Instantiate(world(), path, transform(), &err);
    StoryData* story = go ? go->GetComponent<StoryData>() : nullptr;
    if (!story) {
        // A load failure is already logged with the file; say only what else is wrong.
        if (go) {
            Log::Error("Chapter " + path + ": the template's root has no StoryData");
            // The object was created although it is no use as a chapter, so it is removed here;
            // the caller gets null and nothing is left in the scene.
            world().Destroy(go);
        }
        return nullptr;
    }
    // The next chapter stands at an offset, so it does not lie over the current one while both
    // exist.
    go->transform()->SetPosition(isNext ? STORY_POS + NEXT_STORY_OFFSET : STORY_POS);
    return story;
}

// Destroys the current and the waiting next chapter, then loads the one for the saved level, or
// _testStory when that is set. The step goes back to Dressing even if the load fails; the result
// tells whether there is a chapter.
bool GameController::LoadStory() {
    if (StoryData* s = CurrentStory()) world().Destroy(s->gameObject());
    if (StoryData* s = NextStory()) world().Destroy(s->gameObject());
    _currentStory = nullptr;
    _nextStory = nullptr;
    _currentStory = InstantiateStory(_testStory.empty() ? StoryPath(GetStoryId()) : _testStory, false);
    ChangeTextGoalLanguage();
    if (StoryData* s = CurrentStory())
        if (UIManager* ui = UI()) {
            // The tag shows while dressing only.
            ui->SetDataTag(s->IconGoal(), s->GetTextGoal());
            ui->SetActiveTag(false);
        }
    _currentStep = StoryStep::Dressing;
    if (GameManager* gm = GameManager::Instance()) gm->StopCheckConnection();
    return CurrentStory() != nullptr;
}

void GameController::ShowLastChapterInstead() {
    const int missing = GetStoryId();
    Log::Error("Chapter " + StoryPath(missing) +
               " is missing from the resources; the home diary shows the last "
               "chapter that is there, with nothing to play next");
    // The chapters before it, newest first, round the ring.
    for (int back = 1; back < Configs::TOTAL_STORY && !CurrentStory(); ++back) {
        // Steps backwards round the ring without leaving 1 to TOTAL_STORY. With ten chapters and
        // chapter 1 missing, back = 1 gives -1, then 9 after the wrap, so id 10; the next tries
        // are 9, 8 and so on to 2. The inner remainder can be negative in C++, hence the added
        // TOTAL_STORY. The missing chapter itself is not tried again.
        int id = ((missing - 1 - back) % Configs::TOTAL_STORY + Configs::TOTAL_STORY) % Configs::TOTAL_STORY + 1;
        _currentStory = InstantiateStory(StoryPath(id), false);
    }
    StartRoutine(this, TellMissingChapter());
}

Routine GameController::TellMissingChapter() {
    // Said on the home screen, once the loading screen and the splash have gone.
    co_await Until([] {
        GameManager* gm = GameManager::Instance();
        return !gm || !gm->IsLoading;
    });
    co_await WaitRealtime(1.0f);
    if (UIManager* ui = UI()) ui->ShowToast(kMissingChapterText);
}

// The old doll is destroyed before the list is checked, so an empty list leaves no doll at all. An
// index outside the list falls back to 0.
void GameController::LoadModel() {
    if (ModelController* m = CurrentModel()) world().Destroy(m->gameObject());
    _currentModel = nullptr;
    int index = UserData::ModelIndex();
    if (index < 0 || index >= static_cast<int>(_listModel.size())) index = 0;
    if (_listModel.empty()) return;
    CreateModel(_listModel[static_cast<size_t>(index)]);
}

ModelController* GameController::CreateModel(const std::string& dollTemplate) {
    std::string err;
    // Created with no parent, unlike the chapters, so moving this controller does not move the
    // doll.
    GameObject* doll = Resources::Instantiate(world(), dollTemplate, nullptr, &err);
    if (!doll) {
        Log::Error("Doll " + dollTemplate + ": " + err);
        return nullptr;
    }
    doll->transform()->SetPosition(DOLL_POS);
    doll->transform()->SetLocalScale({Configs::MODEL_SCALE, Configs::MODEL_SCALE, Configs::MODEL_SCALE});
    ModelController* model = doll->GetComponent<ModelController>();
    if (!model) model = doll->AddComponent<ModelController>();
    // Slots are gathered from the children only when the template has fewer than kSlotCount of
    // them; a full authored set is kept.
    if (model->slotsData().size() < static_cast<size_t>(ModelController::kSlotCount)) model->SetupSlotsFromChildren();
    model->SetupBook(_fashionBook.Get());
    _currentModel = model;
    return model;
}

void GameController::OnSelectStory() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->IsShowMrec = false;
        gm->IsHome = false;
    }
    UIManager* ui = UI();
    if (ui) ui->SetHudScreen(HudScreen::Chapter);
    if (DiaryController* d = _diaryBook.Get()) {
        d->SetActiveContinue(false);
        d->ActiveFrameBattle(false);
    }
    if (ui) ui->SetActiveBtnBuildHome(false);
    if (GameManager* gm = GameManager::Instance()) gm->ShowMrec(false);
    MoveCamera({0, 0, 0});
    // The heavy part of the change is handed to the splash as a callback, to run once the screen
    // is covered. With no UI there is no cover, so it runs at once.
    auto behind = OwnedBy(this, [this] {
        StartRoutine(this, LoadStoryDataAsynch());
        if (UIManager* u = UI()) {
            u->EnableDailyReward(false);
            u->EnableCollection(false);
        }
    });
    if (ui) ui->ShowSplash(true, behind);
    else behind();
    if (ui) ui->SetActiveButtonDaily(false);
}

Routine GameController::LoadStoryDataAsynch() {
    // The chapter loaded for the home diary is reused. After a page flip _currentStory is empty
    // and the chapter on show sits in _nextStory, so LoadStory runs, drops that one and loads it
    // afresh at the normal position.
    if (!CurrentStory() && !LoadStory()) {
        // A broken chapter leaves the player at home, with one line already naming it.
        LoadStoryDiary();
        // This path ends early, so it has to lift the splash itself, or the player would be left
        // behind it.
        if (UIManager* ui = UI()) ui->ShowSplash(false, nullptr);
        co_return;
    }
    LoadModel();
    if (ObjectsManager* om = ObjectsManager::Instance()) om->RandomizeHandTexture();
    if (BookController* book = _fashionBook.Get()) book->gameObject()->SetActive(true);
    if (DiaryController* d = _diaryBook.Get()) {
        d->gameObject()->SetActive(false);
        // Behind the cover and not drawn again until the chapter is over: its pages' memory
        // goes now, not after the idle wait, while the chapter's own pictures come in.
        ScreenPictures::Closed(d->gameObject());
    }
    // Filled after the doll is loaded and the book is active, since CreateModel has by then tied
    // the new doll to this book.
    if (BookController* book = _fashionBook.Get())
        if (StoryData* s = CurrentStory()) book->InitBookContent(s->WearableSets(), true, false);
    if (UIManager* ui = UI()) {
        ui->EnableTextCoin(true);
        ui->EnableSetting(true);
        ui->SetActiveTag(true);
    }
    LogStartLevelEvent();
    MoveCamera(CAM_STORY_POS);
    // The splash stays up a little longer, so the camera's move to the chapter starts behind it.
    co_await Wait(kSplashHold);
    if (UIManager* ui = UI()) ui->ShowSplash(false, nullptr);
}

// The way into level 1. The doll comes from the selection screen and not from CreateModel, so it
// is tied to the book here. With a null doll the book is opened and the start is logged, but
// nothing after that runs.
void GameController::OnPlayerSelectDoll(ModelController* model) {
    if (!CurrentStory()) LoadStory();
    _currentModel = model;
    if (BookController* book = _fashionBook.Get()) {
        book->gameObject()->SetActive(true);
        if (DiaryController* d = _diaryBook.Get()) d->gameObject()->SetActive(false);
        book->ShowBook(false);
    }
    LogStartLevelEvent();
    if (!model) return;
    model->SetupBook(_fashionBook.Get());
    Tweens::LocalMove(model->transform(), DOLL_BOOK_POS, 0.5f);
    Tweens::Scale(model->transform(), Configs::MODEL_SCALE, 0.5f);
    MoveCamera(CAM_STORY_POS);
    StoryAds(world()).TrackEvent("Step_Choose_Doll");
    UserData::SetUniqueKey("IsPlayed");
    StoryAds(world()).ShowBanner(true);
    if (UIManager* ui = UI()) {
        ui->SetHudScreen(HudScreen::Chapter);
        ui->EnableTextCoin(true);
        ui->EnableSetting(true);
        ui->SetActiveTag(true);
    }
}

// ---------------------------------------------------------------- steps

void GameController::ProgressStory() {
    // Taps during the photo step are ignored, so a chapter cannot be photographed twice.
    if (_currentStep != StoryStep::Dressing && _currentStep != StoryStep::Makeup) return;
    // Level 1 skips makeup and goes from dressing straight to the photo, with no interstitial.
    if (UserData::CurrentLevel() == 1) {
        if (_currentStep != StoryStep::Dressing) return;
        GoToPhoto();
        if (BookController* book = _fashionBook.Get()) book->TriggerTutorialStage(false);
        return;
    }
    MakeupKit* kit = Makeup();
    // Continue from makeup only while the kit is up (not while it opens or closes).
    if (_currentStep == StoryStep::Makeup && (!kit || !kit->gameObject()->activeSelf() || !kit->IsEnable())) return;
    // Reached only after the checks above, so a tap that does nothing shows no ad.
    StoryAds(world()).ShowInterstitial();
    if (_currentStep == StoryStep::Dressing) {
        InitMakeup();
        return;
    }
    // GoToPhoto waits in the callback until the kit has had its time to leave. _currentStep stays
    // on Makeup until then, and the IsEnable check above is what stops a second tap.
    StartRoutine(this, HideMakeup(OwnedBy(this, [this] {
                     if (MakeupKit* k = Makeup()) k->ResetKit();
                     GoToPhoto();
                 })));
}

MakeupKit* GameController::Makeup() const {
    return _makeupKit.Get();
}

void GameController::InitMakeup() {
    MakeupKit* kit = Makeup();
    if (!kit) {
        // A scene without its kit still gets the chapter to its photo.
        GoToPhoto();
        return;
    }
    // Set before the kit comes in, so the book's continue button no longer counts while the doll
    // travels.
    _currentStep = StoryStep::Makeup;
    if (BookController* book = _fashionBook.Get()) book->HideBook();
    kit->BringDollIn(CurrentModel(), DOLL_MAKEUP_POS);
    MoveCamera({0, 0, 0}, 0.25f);
}

Routine GameController::HideMakeup(std::function<void()> then) {
    if (MakeupKit* kit = Makeup()) kit->HideKit();
    co_await Wait(1.75f);
    // The callback runs while the kit object is still active, so ResetKit works on a live kit;
    // only afterwards is the object switched off.
    if (then) then();
    if (MakeupKit* kit = Makeup()) kit->gameObject()->SetActive(false);
}

// Brings the doll to the origin at full scale and takes the picture when the move ends. Both
// tweens last one second, so the scale must keep the same length as the move, or the doll would be
// captured while still growing.
void GameController::GoToPhoto() {
    _currentStep = StoryStep::Photo;
    if (BookController* book = _fashionBook.Get()) book->HideBook();
    ModelController* model = CurrentModel();
    if (!model) return;
    Tweens::Scale(model->transform(), 1.0f, 1.0f);
    // The doll can be destroyed before its move is over, so the callback holds a Ref and takes no
    // picture if it is gone.
    Ref<ModelController> m(model);
    Tweens::Move(model->transform(), {0, 0, 0}, 1.0f).OnComplete([m] {
        if (ModelController* mc = m.Get()) mc->GetScreenShot();
    });
}

void GameController::BacktrackStep() {
    MakeupKit* kit = Makeup();
    if (_currentStep != StoryStep::Makeup || !kit || !kit->gameObject()->activeSelf() || !kit->IsEnable()) return;
    // Changed before the kit leaves, so a second tap on back fails the Makeup check above.
    _currentStep = StoryStep::Dressing;
    StartRoutine(this, HideMakeup(OwnedBy(this, [this] {
                     if (MakeupKit* k = Makeup()) k->ResetKit();
                     // Undoes the forward move: the doll returns to its place and scale by the
                     // book, the camera to the chapter, and the book opens again.
                     if (ModelController* model = CurrentModel()) {
                         Tweens::LocalMove(model->transform(), DOLL_BOOK_POS, 1.0f);
                         Tweens::Scale(model->transform(), Configs::MODEL_SCALE, 1.0f);
                     }
                     MoveCamera(CAM_STORY_POS);
                     if (BookController* book = _fashionBook.Get()) {
                         book->gameObject()->SetActive(true);
                         book->ShowBook(true);
                     }
                 })));
}

// ---------------------------------------------------------------- photo and paste

void GameController::SetModelScreenShot(std::shared_ptr<Texture> texture) {
    // Kept before the checks below, so the last capture is stored even when there is no photo
    // object or chapter to show it.
    _lastScreenShot = texture;
    GameObject* photo = _modelScreenShot._object.Get();
    ModelController* model = CurrentModel();
    if (!photo || !CurrentStory()) return;
    // The material is shared with the chapter's doll place, so this one call puts the doll in both
    // the photo and the scene.
    if (_modelScreenShot._material) _modelScreenShot._material->SetTexture("_ScreenShot", texture);
    photo->SetActive(true);
    photo->transform()->SetPosition({0, 0, 0});
    // The photo takes the doll's place on screen: the doll is hidden, and the camera is centred on
    // where it stood.
    Vec3 at = model ? model->transform()->position() : Vec3{0, 0, 0};
    if (model) model->gameObject()->SetActive(false);
    MoveCamera({at.x, at.y, 0});
    StartRoutine(this, TriggerEndgameSequence());
}

// After one transition the hand picks up the photo, and after another the scene moves in; then the
// hand carries the photo to the chapter's doll place and AttachModelToStory pastes it. Without a
// hand the photo is pasted as soon as the scene has moved in.
Routine GameController::TriggerEndgameSequence() {
    co_await Wait(Configs::TRANSITION_TIME);
    GameObject* photo = _modelScreenShot._object.Get();
    if (HandController* hand = _hand.Get(); hand && photo) hand->ScriptedPick(photo->transform());
    co_await Wait(Configs::TRANSITION_TIME);
    StoryData* story = CurrentStory();
    if (!story) co_return;
    story->MoveIn(OwnedBy(this, [this] {
        StoryData* s = CurrentStory();
        if (!s) return;
        HandController* hand = _hand.Get();
        if (!hand) {
            AttachModelToStory();
            return;
        }
        hand->MoveHand(s->ModelPos(), 0.5f, OwnedBy(this, [this] { AttachModelToStory(); }));
    }));
}

void GameController::AttachModelToStory() {
    GameObject* photo = _modelScreenShot._object.Get();
    if (!photo) return;
    Tweens::Scale(photo->transform(), kPhotoScale, 0.3f).SetEase(Ease::OutSine).OnComplete(this, [this] {
        // The loose photo is hidden and the chapter's own copy attached in the same callback, so
        // the picture seems to stay where it was pasted.
        ResetModelScreenShot();
        if (StoryData* s = CurrentStory()) s->AttachModel();
        if (HandController* hand = _hand.Get()) hand->CancelAnim();
        SFXManager::Play(Configs::SOUND_INDEX::PHOTO_PASTED);
        if (ObjectsManager* om = ObjectsManager::Instance()) om->ActiveEffWhenDone(true);
        if (UIManager* ui = UI()) ui->ActiveButtonSkipStory(true);
    });
}

void GameController::ResetModelScreenShot() {
    GameObject* photo = _modelScreenShot._object.Get();
    if (!photo) return;
    // Goes back under the controller, whatever parent it has by now, and then gets its scale and
    // position reset, ready for the next chapter's capture. The material keeps its texture, so the
    // pasted doll stays visible.
    photo->transform()->SetParent(transform(), false);
    photo->transform()->SetLocalScale({1, 1, 1});
    photo->transform()->SetLocalPosition({0, 0, 0});
    photo->SetActive(false);
}

// ---------------------------------------------------------------- scene and diary

void GameController::CompleteScriptedEvent() {
    // The selection screen comes first while it is visible; otherwise the event goes to the
    // chapter.
    if (SelectModel* sel = _selectModel.Get(); sel && sel->gameObject()->activeInHierarchy()) {
        sel->GetNextEvent();
        return;
    }
    if (StoryData* s = CurrentStory()) s->GetNextEvent();
}

void GameController::DoneStory() {
    Log::Info("Done Story");
    // The diary's page is the chapter's ending: it is written out in full, with its narration.
    if (UIManager* ui = UI()) ui->ActiveButtonSkipStory(false);
    InitDiary();
}

void GameController::InitDiary() {
    DiaryController* d = _diaryBook.Get();
    StoryData* s = CurrentStory();
    if (!d || !s) return;
    // The diary is switched on before it gets the pages, because a page that is inactive in the
    // scene does not draw its picture.
    d->gameObject()->SetActive(true);
    transform()->SetPosition({0, 0, 0});
    d->InitDiary(s->GetPageData());
}

void GameController::PrepareNextStory() {
    // Has to come before CompleteLevel, as it reads the current level: finishing level 5 must be
    // reported as 5.
    LogWinLevelEvent();
    // The chapter's coins are stored with the level, so a kill while the pop-up is up never
    // takes what was earned; the pop-up adds only an ad's bonus.
    _earnedStored = UserData::CompleteLevel(StoryComplete::kDeclineCoins) ? StoryComplete::kDeclineCoins : 0;
    if (StoryData* n = NextStory()) world().Destroy(n->gameObject());
    // The id is read after CompleteLevel, so it names the chapter that follows. The result may be
    // null, and ShowNextStory handles that.
    _nextStory = InstantiateStory(StoryPath(GetStoryId()), true);
    if (UIManager* ui = UI()) ui->ShowStoryComplete();
}

void GameController::ProgressNextStory() {
    StartRoutine(this, ShowNextStory());
}

// Prepares both chapters for the flip, turns the page, then switches the screen to home and
// removes the old chapter. References are fetched again after the waits, as either chapter may
// have gone.
Routine GameController::ShowNextStory() {
    co_await NextFrame();
    StoryData* current = CurrentStory();
    StoryData* next = NextStory();
    if (current) current->SetUpFlipDiary(false);
    if (next) next->SetUpFlipDiary(true);
    co_await Wait(0.1f);
    DiaryController* d = _diaryBook.Get();
    if (d && (next = NextStory())) {
        d->ShowNextStory(next->GetPageData());
    } else if (d) {
        // No next chapter to flip to: home stays on this chapter's pages, with nothing to play.
        d->EnableContinueStory(true);
        // Follows EnableContinueStory so that the ribbon ends up hidden, whatever that call did to
        // it.
        d->SetActiveContinue(false);
        if (UIManager* ui = UI()) {
            ui->SetActiveButtonDaily(false);
            ui->ShowToast(kMissingChapterText);
        }
    }
    // The old chapter has to outlive the page turn, because its pages are still on show; it is
    // destroyed only after this wait.
    co_await Wait(1.0f);
    if ((next = NextStory())) next->ShowUnlockEffect();
    GameManager* gm = GameManager::Instance();
    if (gm) gm->CheckNotiDollHouse();
    if (UIManager* ui = UI()) {
        ui->SetHudScreen(HudScreen::Home);
        ui->SetActiveBtnBuildHome(true);
    }
    if ((current = CurrentStory())) world().Destroy(current->gameObject());
    // The chapter now on show stays in _nextStory. LoadStoryDataAsynch relies on this empty
    // reference to load the chapter again for play.
    _currentStory = nullptr;
    if (gm) {
        gm->IsHome = true;
        gm->ShowMrec(true);
    }
}

// Rebuilds the home screen from the saved level: doll and book away, chapter loaded, its pages in
// the diary. It also serves as the way back when a chapter fails to load on the way to dressing.
void GameController::LoadStoryDiary() {
    if (ModelController* m = CurrentModel()) {
        world().Destroy(m->gameObject());
        _currentModel = nullptr;
    }
    if (BookController* book = _fashionBook.Get()) {
        book->HideBook();
        book->gameObject()->SetActive(false);
    }
    // Stays false even when an older chapter is shown instead, and so keeps the ribbon and the
    // daily button off although CurrentStory is set. A failing _testStory gets no substitute.
    bool loaded = LoadStory();
    if (!loaded && _testStory.empty()) ShowLastChapterInstead();
    if (StoryData* s = CurrentStory()) s->ShowUnlocked();
    transform()->SetPosition({0, 0, 0});
    if (DiaryController* d = _diaryBook.Get()) {
        d->gameObject()->SetActive(true);
        if (StoryData* s = CurrentStory()) d->InitDiary(s->GetPageData());
        d->EnableContinueStory(true);
        // Nothing to go on to: no ribbon that leads nowhere.
        if (!loaded) d->SetActiveContinue(false);
    }
    if (UIManager* ui = UI()) {
        ui->SetHudScreen(HudScreen::Home);
        ui->SetActiveButtonDaily(loaded);
        ui->EnableSetting(true);
        ui->EnableTextCoin(true);
        ui->EnableDailyReward(true);
        ui->EnableCollection(true);
    }
    if (StoryAds(world()).RemoteBool("enable_require_connection"))
        if (GameManager* gm = GameManager::Instance()) gm->CheckConnection();
    IsSkip = false;
}

void GameController::OnEnterBattle() {
    GameManager* gm = GameManager::Instance();
    if (gm) {
        gm->IsShowMrec = false;
        gm->IsHome = false;
    }
    if (DiaryController* d = _diaryBook.Get()) {
        d->SetActiveContinue(false);
        d->ActiveFrameBattle(false);
    }
    UIManager* ui = UI();
    if (ui) {
        ui->SetActiveButtonDaily(false);
        ui->SetActiveBtnBuildHome(false);
    }
    if (gm) gm->ShowMrec(false);
    // These callbacks capture nothing and look up the managers when they run, since this
    // controller may be gone once the battle scene is loading.
    auto leave = [] {
        GameManager* g = GameManager::Instance();
        if (!g) return;
        g->LoadScene(Configs::SCENE_INDEX::BATTLE, [] {
            if (UIManager* u = UIManager::Instance()) u->ShowSplash(false, nullptr);
        });
    };
    if (ui) ui->ShowSplash(true, leave);
    else leave();
}

void GameController::ActiveFrameBattle(bool isActive) {
    if (DiaryController* d = _diaryBook.Get()) d->ActiveFrameBattle(isActive);
}

// Runs on a language change and after a chapter loads. A label that is hidden at that moment is
// skipped and keeps its old text.
void GameController::ChangeTextGoalLanguage() {
    Text* label = _goalText.Get();
    StoryData* s = CurrentStory();
    if (!label || !label->gameObject()->activeInHierarchy() || !s) return;
    label->SetText(s->GetTextGoal());
    if (Localization* loc = Localization::Instance()) label->SetFont(loc->GetFont());
}

// ---------------------------------------------------------------- analytics

void GameController::LogStartLevelEvent() {
    // Starting level 7 twice sends start_level_7 twice but Start_story_7 once, as the latter is
    // guarded by a stored key. Above level 100 only the guarded event is sent.
    int n = UserData::CurrentLevel();
    if (n <= 100) StoryAds(world()).TrackEvent("start_level_" + std::to_string(n));
    std::string once = "Start_story_" + std::to_string(n);
    if (!UserData::CheckUniqueKey(once)) {
        StoryAds(world()).TrackEvent(once);
        UserData::SetUniqueKey(once);
    }
    CheckStoryConsecutive();
    CheckRate();
}

void GameController::CheckStoryConsecutive() {
    // Counts chapters started in a row: the first one after another scene sets the count to 1, the
    // next makes it 2, and the third makes it 3 and sends Favor_story, once per player.
    if (UserData::LastScene() == 1) {
        UserData::SetStoryConsecutive(UserData::StoryConsecutive() + 1);
    } else {
        UserData::SetBattleConsecutive(1);
        UserData::SetStoryConsecutive(1);
    }
    if (UserData::StoryConsecutive() > 2 && !UserData::CheckUniqueKey("Favor_story")) {
        StoryAds(world()).TrackEvent("Favor_story");
        UserData::SetUniqueKey("Favor_story");
    }
    // Written last, because the branch at the top needs the value from before this start.
    UserData::SetLastScene(1);
}

void GameController::CheckRate() {
    if (!StoryAds(world()).RemoteBool("rating_popup") || UserData::CheckUniqueKey("IsRated")) return;
    // With rating_location at 3, levels 1 to 3 return here and level 4 is the first to ask.
    if (UserData::CurrentLevel() <= StoryAds(world()).RemoteInt("rating_location")) return;
    // Stored before the view is shown, so the player is asked at most once, however they answer.
    UserData::SetUniqueKey("IsRated");
    if (UIManager* ui = UI()) ui->ShowRateView();
}

// Levels 1 to 20 go to both attribution and analytics, 21 to 100 to analytics alone. Finish_story
// is sent for any level, but only the first time it is finished.
void GameController::LogWinLevelEvent() {
    int n = UserData::CurrentLevel();
    if (n <= 20) {
        StoryAds(world()).AttributionEvent("completed_level_" + std::to_string(n));
        StoryAds(world()).TrackEvent("win_level_" + std::to_string(n));
    } else if (n <= 100) {
        StoryAds(world()).TrackEvent("win_level_" + std::to_string(n));
    }
    std::string once = "Finish_story_" + std::to_string(n);
    if (!UserData::CheckUniqueKey(once)) {
        StoryAds(world()).TrackEvent(once);
        UserData::SetUniqueKey(once);
    }
}

// ---------------------------------------------------------------- the book's next button

void GameController::Update() {
    if (!_startFlow) return;
    CheckNextButton();
    PlaceGoalTag();
}

namespace {
// The top or bottom of a named picture of an object, on the screen (pixels from the top).
bool EdgeOnScreen(const Camera& cam, const GameObject* owner, const char* part, bool top, float* y) {
    // Looks at direct children only and uses the first active one with that name. On false, y is
    // left untouched, so callers must not use it.
    if (!owner) return false;
    for (Transform* c : owner->transform()->children()) {
        if (c->gameObject()->name() != part || !c->gameObject()->activeInHierarchy()) continue;
        auto* sr = c->gameObject()->GetComponent<SpriteRenderer>();
        Vec3 lo, hi;
        if (!sr || !sr->GetWorldBounds(&lo, &hi)) return false;
        *y = cam.WorldToScreenPoint({(lo.x + hi.x) / 2, top ? hi.y : lo.y, (lo.z + hi.z) / 2}).y;
        return true;
    }
    return false;
}
}  // namespace

void GameController::PlaceGoalTag() {
    // The goal tag waits below the doll's feet, above the book, where no garment goes; it
    // shrinks to the room there is.
    UIManager* ui = UI();
    GameObject* tag = ui ? ui->tag() : nullptr;
    if (!tag || !tag->activeInHierarchy() || _currentStep != StoryStep::Dressing) return;
    auto* rt = tag->GetComponent<RectTransform>();
    Canvas* canvas = tag->GetComponentInParent<Canvas>();
    Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    Camera* cam = Camera::main(world());
    ModelController* model = CurrentModel();
    BookController* book = _fashionBook.Get();
    float feet = 0, bookTop = 0;
    if (!rt || !root || !cam || !model || !book || !EdgeOnScreen(*cam, model->gameObject(), "body", false, &feet) ||
        !EdgeOnScreen(*cam, book->gameObject(), "Spread", true, &bookTop))
        return;
    // A scale factor of zero or less is replaced by 1, as it is used as a divisor below.
    const float scale = root->scaleFactor() > 0 ? root->scaleFactor() : 1.0f;
    const float tall = rt->sizeDelta().y * scale;
    if (tall <= 0) return;
    const float room = bookTop - feet;
    // With feet at 1200 pixels, the book's top at 1280 and a tag 100 units tall at canvas scale 2,
    // room is 80 and tall is 200, so s is 0.4 unless the minimum is larger. If the feet hang below
    // the book's top, room is negative and the minimum applies.
    const float s = std::clamp(room / tall, kGoalTagMinScale, 1.0f);
    // Top-anchored: below the top edge by the gap's middle.
    const float middle = (feet + bookTop) / 2;
    // Screen pixels count down from the top while anchored positions count up, hence the minus
    // sign. In the same example the middle is 1240 pixels, which gives -620 canvas units.
    Vec2 at{rt->anchoredPosition().x, -middle / scale};
    // This runs each frame, so position and scale are written only when they differ.
    if (rt->anchoredPosition() != at) rt->SetAnchoredPosition(at);
    if (tag->transform()->localScale().x != s) tag->transform()->SetLocalScale({s, s, 1});
}

// Checks the diary's ribbon, then the makeup kit, then the book. The first of them that is up
// takes the tap and returns, even when the tap missed its button, so one tap cannot act on two
// screens.
void GameController::CheckNextButton() {
    // The book's continue button and the diary's ribbon are sprites in the world.
    Input* input = InputService::Of(world());
    Camera* cam = Camera::main(world());
    if (!input || !cam || !input->GetMouseButtonDown(0)) return;
    UIManager* ui = UI();
    if (ui && ui->IsShowPopup) return;
    ScreenPoint p = input->MousePosition();
    if (DiaryController* d = _diaryBook.Get()) {
        GameObject* ribbon = d->ContinueButton();
        if (ribbon && ribbon->activeInHierarchy()) {
            // The ribbon is on the 3D layer, while the kit's and the book's buttons are looked for
            // on the 2D layer. A button moved to another layer would stop answering.
            auto hit = Physics::Raycast(world(), cam->ScreenPointToRay({p.x, p.y}), 200.0f, 1u << Configs::LAYER_3D);
            if (hit && hit->gameObject == ribbon && ui) ui->OnClickNextStory();
            return;
        }
    }
    if (MakeupKit* kit = Makeup(); kit && _currentStep == StoryStep::Makeup && kit->gameObject()->activeInHierarchy()) {
        auto hit = Physics::Raycast(world(), cam->ScreenPointToRay({p.x, p.y}), 200.0f, 1u << Configs::LAYER_2D);
        GameObject* at = hit ? hit->gameObject : nullptr;
        // While the kit is not interactable or an item is held, the tap belongs to the makeup, not
        // to the next and back buttons.
        if (!at || !kit->Interactable || kit->IsHoldItem()) return;
        if (at == kit->BtnNext() && at->activeInHierarchy()) ProgressStory();
        else if (at == kit->BtnBack() && at->activeInHierarchy()) BacktrackStep();
        return;
    }
    BookController* book = _fashionBook.Get();
    // The book's button counts only while dressing and with a doll present, since the following
    // steps work on that doll.
    if (_currentStep != StoryStep::Dressing || !book || !CurrentModel()) return;
    CanvasGroup* next = book->BtnNext();
    if (!next || !next->gameObject()->activeInHierarchy()) return;
    auto hit = Physics::Raycast(world(), cam->ScreenPointToRay({p.x, p.y}), 200.0f, 1u << Configs::LAYER_2D);
    if (hit && hit->gameObject == next->gameObject()) ProgressStory();
}

void GameController::RegisterType() {
    // Registers the type once; later calls find it and return.
    if (TypeRegistry::Get().Find("GameController")) return;
    TypeBuilder<GameController>("GameController")
        .Field("_fashionBook", &GameController::_fashionBook)
        .Field("_diaryBook", &GameController::_diaryBook)
        .Field("_makeupKit", &GameController::_makeupKit)
        .Field("_hand", &GameController::_hand)
        .Field("_selectModel", &GameController::_selectModel)
        .Field("_goalText", &GameController::_goalText)
        .Field("_testStory", &GameController::_testStory)
        .Field("_listModel", &GameController::_listModel)
        .Field("_startFlow", &GameController::_startFlow);
}

}  // namespace pd::game
