/*
 * Carries the game from the boot scene to the home screen or to doll selection, and keeps what
 * must outlive a scene change: the pause flags, the loading flag and the list of doll photographs.
 * Awake repairs the level, reads the saved photographs and offers its hooks; Start then raises the
 * loading screen and loads the main scene. Loading ends in DoneLoading, which plays the splash and
 * calls HandOver. The interface and story controllers are looked up at the moment of use and may
 * be absent, so callers test for null.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/store/Files.h"
#include "engine/store/Png.h"
#include "engine/store/StoreService.h"
#include "game/ads/AppOpenAdManager.h"
#include "game/core/Loading.h"
#include "game/core/SFXManager.h"
#include "game/core/UserData.h"
#include "game/core/Utils.h"
#include "game/core/hooks/StoryHooks.h"
#include "game/core/hooks/UiHooks.h"

namespace pd::game {

namespace {

constexpr const char* kPhotoFolder = "CaptureImage";
constexpr const char* kPhotoPrefix = "CameraScreenShot";
// Missing photographs are named one by one up to this many, then summed up.
constexpr int kMaxMissingNamed = 10;

// Index 3 gives CaptureImage/CameraScreenShot3.png under the data folder. PhotoFilesPresent reads
// the same pattern back, so the two must change together.
std::filesystem::path PhotoPath(const std::filesystem::path& dataFolder, long long index) {
    return dataFolder / kPhotoFolder / (std::string(kPhotoPrefix) + std::to_string(index) + ".png");
}

// Indexes of the "CameraScreenShot<n>.png" files present, ascending.
std::set<long long> PhotoFilesPresent(const std::filesystem::path& folder) {
    std::set<long long> out;
    // Errors go to ec instead of being thrown: a folder that is absent gives an empty set, and an
    // error while listing ends the loop with the names found so far.
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    const std::string prefix = kPhotoPrefix;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The prefix has 16 characters and the extension 4, so a name needs at least 21 to hold a
        // digit. The length test also keeps the substr below from wrapping around.
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".png") != 0)
            continue;
        std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        long long n = 0;
        // The number must use up the whole text: "12a" stops early, a value too large for long
        // long reports an error, and "-1" is turned away by the sign test.
        auto [p, e] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        if (e != std::errc() || p != digits.data() + digits.size() || n < 0) continue;
        if (std::to_string(n) != digits) continue;  // "CameraScreenShot01.png" is not photograph 1
        out.insert(n);
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void GameManager::Awake() {
    SetValid(true);
    world().time().targetFrameRate = 60;
    world().time().vSync = false;
    if (Input* input = InputService::Of(world())) input->SetMultiTouchEnabled(false);
    if (StoreService* store = StoreService::Of(world())) {
        // The handlers hold a Ref instead of this, so a report that comes after the manager is
        // gone finds null and does nothing.
        Ref<GameManager> self(this);
        store->store().SetWriteFailedHandler([self] {
            if (GameManager* gm = self.Get()) gm->OnProgressNotSaved();
        });
        store->store().SetWaitingHandler([self](double seconds) {
            if (GameManager* gm = self.Get()) gm->OnProgressWaiting(seconds);
        });
    }

    // A damaged level is put right before anything goes by it (the tutorials, the
    // photograph numbers); a player recovered so was not new, whatever level it gives.
    const bool recovered = UserData::RecoverLevel() > 0;
    if (!recovered && UserData::IsFirstLevel()) {
        // A player who has not finished a chapter starts the tutorials over.
        UserData::SetBookTutStage(0);
        UserData::SetModelIndex(0);
        UserData::SetStoryConsecutive(1);
        UserData::SetInt(Configs::IS_TUT_MAKEUP, 0);
        if (UiHooks* ui = UI()) ui->SetActiveBtnBuildHome(false);
    }
    RemoveUnfinishedFiles();
    // With no callback the photographs are loaded by walking the files present, not by counting
    // through each index.
    LoadSpriteSistantDataPath(nullptr);
    CheckNotiDollHouse();
    world().DontDestroyOnLoad(gameObject());
    ProvideHooks();
}

void GameManager::Start() {
    // An interface manager below this object wakes after it: it hears about level 1 now.
    if (UserData::CurrentLevel() == 1)
        if (UiHooks* ui = UI()) ui->SetActiveBtnBuildHome(false);
    StartLoading();
    // The callback runs half a second after the main scene has loaded, when its interface manager
    // can be found. The loading screen is raised before the load begins and covers that time.
    LoadScene(Configs::SCENE_INDEX::MAIN, [this] {
        if (UiHooks* ui = UI()) ui->SetEnable(true);
    });
    RunConsentStep();
}

// Shown once in this manager's life. The flag is set after the interface is found, so a failure
// that comes before there is one does not use up the notice.
void GameManager::OnProgressNotSaved() {
    if (_saveNoticeShown) return;
    UiHooks* ui = UI();
    if (!ui) return;
    _saveNoticeShown = true;
    Log::Info("GameManager: telling the player that progress could not be saved");
    ui->ShowSaveFailedNotice();
}

void GameManager::OnProgressWaiting(double seconds) {
    UiHooks* ui = UI();
    if (!ui) return;
    // Told while it goes on, not once a run: a kill now would lose what waits.
    Log::Info("GameManager: progress has waited " + std::to_string(static_cast<long long>(seconds)) +
              " s to be saved; telling the player");
    ui->ShowSaveFailedNotice();
}

// ---------------------------------------------------------------- finding the others

UiHooks* GameManager::UI() const {
    // Not cached: the interface manager can arrive with a later scene, so an earlier null must not
    // stick.
    return world().services().Find<UiHooks>();
}

StoryHooks* GameManager::Story() const {
    return world().services().Find<StoryHooks>();
}

Loading* GameManager::loading() const {
    return _loading.Get();
}

// The authored reference wins; the singleton serves when it is empty.
SFXManager* GameManager::sfx() const {
    if (SFXManager* s = _SFXManager.Get()) return s;
    return SFXManager::Instance();
}

// ---------------------------------------------------------------- small operations

std::shared_ptr<Sprite> GameManager::GetSpriteDoll() const {
    // The last sprite added, which after loading is the photograph with the highest index that
    // could be read.
    return ListSpriteDoll.empty() ? nullptr : ListSpriteDoll.back();
}

void GameManager::CheckShowMrect() {
    StartRoutine(this, DelayCheckShowMrect());
}

Routine GameManager::DelayCheckShowMrect() {
    co_await Wait(3.0f);
    ShowMrec(true);
}

void GameManager::OnCLickSkipStory() {
    UserData::SetCurrentLevel(Utils::SaturatingAdd(UserData::CurrentLevel(), 1));
}

// The mark shows from the unlocking level on: with the next room at level 5, level 4 hides it and
// level 5 shows it.
void GameManager::CheckNotiDollHouse() {
    ActiveNotiDollHouse(UserData::CurrentLevel() >= UserData::LevelUnLockNextRoom());
}

void GameManager::ActiveNotiDollHouse(bool isActive) {
    if (GameObject* noti = _noti.Get()) noti->SetActive(isActive);
}

// The game's pause and the ad's pause are separate flags, so ending one does not lift the other.
// If the player pauses, then an ad opens and closes, _pausedByGame is still true and the time
// scale stays 0.
void GameManager::PauseGame(bool isPause) {
    _pausedByGame = isPause;
    ApplyPause();
}

void GameManager::PauseForAd(bool isShowing) {
    _pausedForAd = isShowing;
    ApplyPause();
    if (SFXManager* s = sfx()) s->PauseForAd(isShowing);
}

// Time is computed from both flags on each change and never restored from a remembered value. A
// new reason to pause needs its own flag in this condition.
void GameManager::ApplyPause() {
    world().time().timeScale = _pausedByGame || _pausedForAd ? 0.0f : 1.0f;
    if (SFXManager* s = sfx()) s->CheckPause();
}

void GameManager::EmitEvent(Configs::EVEN_TYPE eventType) {
    // Handlers connected while the event runs wait for the next one.
    auto invoke = [](Signal<>& s) { s.Emit(); };
    // Subscribers hear an event before the manager acts on it: the coin display is refreshed after
    // OnCoinChanged, and the end of loading is considered after OnRemoteFetched. RESET is accepted
    // and does nothing.
    switch (eventType) {
        case Configs::EVEN_TYPE::WIN: invoke(OnPlayerWin); break;
        case Configs::EVEN_TYPE::RESET: break;
        case Configs::EVEN_TYPE::COIN_CHANGED:
            invoke(OnCoinChanged);
            if (UiHooks* ui = UI()) ui->UpdateCoin();
            break;
        case Configs::EVEN_TYPE::AUDIO_CHANGED: invoke(OnAudioChange); break;
        case Configs::EVEN_TYPE::REMOTE_FETCHED:
            invoke(OnRemoteFetched);
            CheckAOACondition();
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- photographs

std::shared_ptr<Sprite> GameManager::LoadSprite(const std::filesystem::path& path) {
    // Null means the photograph is left out. A path that is empty or not a regular file returns
    // quietly; later failures log a warning, so one bad picture does not stop the others.
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
    std::string err;
    // The header first: a photograph is the size the doll's camera renders, and a file
    // claiming another is refused before anything is read or decoded.
    constexpr PngSizeLimit kPhoto = ExactPngSize(Configs::PHOTO_WIDTH, Configs::PHOTO_HEIGHT);
    int w = 0, h = 0;
    if (!ReadPngSize(path, &w, &h, &err, kPhoto)) {
        Log::Warning("GameManager: photograph skipped: " + err);
        return nullptr;
    }
    auto bytes = ReadBytes(path, &err);
    if (!bytes) {
        Log::Warning("GameManager: photograph skipped: " + err);
        return nullptr;
    }
    auto image = DecodePng(*bytes, &err, kPhoto);
    if (!image) {
        Log::Warning("GameManager: photograph " + path.string() + " skipped: " + err);
        return nullptr;
    }
    Renderer* r = Renderer::Of(world());
    if (!r) {
        Log::Warning("GameManager: photograph " + path.string() + " skipped: no renderer to hold it");
        return nullptr;
    }
    // Decoded here only to skip a damaged photograph; the picture itself is read from its
    // file when the doll house shows it, and given back while it is not shown.
    image.reset();
    // The texture is made from the path, not from the pixels just decoded, so the file must stay
    // in place for as long as the sprite may be shown.
    auto texture = r->LoadTextureFile(path, &err);
    if (!texture) {
        Log::Warning("GameManager: photograph " + path.string() + " skipped: the texture could not be made");
        return nullptr;
    }
    // The pivot is the centre, and the sprite is named after the file without its extension, such
    // as CameraScreenShot3.
    return Sprite::Create(std::move(texture), {0.5f, 0.5f}, 1.0f, path.stem().string());
}

void GameManager::RemoveUnfinishedFiles() {
    StoreService* store = StoreService::Of(world());
    // Without a store there is no data folder to tidy.
    if (!store) return;
    // Halves of files a killed run was writing; the files themselves are whole.
    for (const std::filesystem::path& dir : {store->dataFolder(), store->dataFolder() / kPhotoFolder}) {
        if (int n = RemoveStaleTemporaries(dir); n > 0)
            Log::Info("GameManager: removed " + std::to_string(n) + " unfinished temporary files in " + dir.string());
    }
}

void GameManager::LoadSpriteSistantDataPath(const Callback& callback) {
    // The count is also the upper bound: valid indexes run from 0 to n - 1. With a count of zero
    // or less, or with no store, the callback is not called at all.
    int n = UserData::CaptureDoll();
    if (n <= 0) return;
    StoreService* store = StoreService::Of(world());
    if (!store) return;
    const std::filesystem::path folder = store->dataFolder() / kPhotoFolder;
    // The folder is listed once, so a damaged count of millions costs nothing for the
    // photographs that were never written.
    std::set<long long> present = PhotoFilesPresent(folder);
    std::vector<long long> missing;  // the first few, for the log line
    long long missingCount = 0;
    // Counts the whole range but keeps at most kMaxMissingNamed indexes, so a gap of millions
    // costs one addition and ten entries. An empty or reversed range is ignored.
    auto noteMissing = [&](long long from, long long to) {  // [from, to)
        if (to <= from) return;
        missingCount += to - from;
        for (long long i = from; i < to && missing.size() < static_cast<size_t>(kMaxMissingNamed); ++i)
            missing.push_back(i);
    };
    // Sprites are appended in index order with gaps closed, so a position in ListSpriteDoll is not
    // a photograph number: with files 0 and 2, photograph 2 sits at position 1.
    auto load = [&](long long i) {
        if (auto s = LoadSprite(PhotoPath(store->dataFolder(), i))) ListSpriteDoll.push_back(std::move(s));
    };
    if (!callback) {
        // next is the first index not yet accounted for. With n = 5 and files 0, 2 and 7: 0 loads,
        // 1 is noted, 2 loads, 7 ends the loop as it is past the count, and the call after the
        // loop notes 3 and 4.
        long long next = 0;
        for (long long i : present) {
            if (i >= n) break;
            noteMissing(next, i);
            load(i);
            next = i + 1;
        }
        noteMissing(next, n);
    } else {
        // Here the callback must run n times, once for each index whether or not its file exists,
        // so the caller can measure progress against the count. That is why this branch cannot
        // skip over gaps.
        for (long long i = 0; i < n; ++i) {
            if (present.count(i)) load(i);
            else noteMissing(i, i + 1);
            callback();
        }
    }
    // One line covers all gaps: 25 missing photographs give ten indexes followed by "and 15 more".
    if (missingCount > 0) {
        std::string names;
        for (long long i : missing) names += (names.empty() ? "" : ", ") + std::to_string(i);
        if (missingCount > static_cast<long long>(missing.size()))
            names += " and " + std::to_string(missingCount - static_cast<long long>(missing.size())) + " more";
        Log::Warning("GameManager: " + std::to_string(missingCount) + " of " + std::to_string(n) +
                     " photographs missing in " + folder.string() + " (skipped: " + names + ")");
    }
}

// Adds the sprite that ConvertTextureToSprite made last. The search compares pointers, so calling
// twice for the same sprite adds it once.
void GameManager::AddToListSprite() {
    if (!_spriteTemp) return;
    if (std::find(ListSpriteDoll.begin(), ListSpriteDoll.end(), _spriteTemp) != ListSpriteDoll.end()) return;
    ListSpriteDoll.push_back(_spriteTemp);
}

// Each call replaces the pending sprite. A null texture clears it, and AddToListSprite then has
// nothing to add.
std::shared_ptr<Sprite> GameManager::ConvertTextureToSprite(std::shared_ptr<Texture> texture) {
    _spriteTemp = texture ? Sprite::Create(std::move(texture), {0.5f, 0.5f}, 1.0f) : nullptr;
    return _spriteTemp;
}

// ---------------------------------------------------------------- loading screen

void GameManager::StartLoading() {
    // Set before anything else because DoneLoading returns at once while it is false; the fallback
    // below depends on that.
    IsLoading = true;
    Log::Info("GameManager: loading started");
    if (Loading* l = _loading.Get()) {
        l->StartLoading();
    } else {
        // Without the bar nothing would ever end the loading screen.
        Log::Error("GameManager: the boot scene has no loading screen; handing over at once");
        DoneLoading();
    }
}

// Ends the loading screen early when AoaCheckCanShow says no. Outside loading it does nothing, so
// a late remote fetch cannot start a second hand-over.
void GameManager::CheckAOACondition() {
    if (IsLoading && !AoaCheckCanShow()) DoneLoading();
}

// Clearing IsLoading first makes this run once for each StartLoading, whichever caller arrives
// first. The splash covers the screen, the loading screen is switched off behind it, the splash is
// lifted, and then HandOver runs.
void GameManager::DoneLoading() {
    if (!IsLoading) return;
    IsLoading = false;
    Log::Info("GameManager: loading done");
    if (Loading* l = _loading.Get()) l->CloseLoad();
    UiHooks* ui = UI();
    if (!ui) {
        if (!_warnedNoUi) Log::Warning("GameManager: no interface manager; handing over without the splash");
        _warnedNoUi = true;
        if (Loading* l = _loading.Get()) l->gameObject()->SetActive(false);
        HandOver();
        return;
    }
    Ref<GameManager> self(this);
    // The callbacks run later, so each resolves the manager again through the Ref, and the
    // interface is looked up anew before the second splash. If the interface has gone by then,
    // HandOver still runs and the game is not left waiting.
    ui->ShowSplash(true, [self] {
        GameManager* gm = self.Get();
        if (!gm) return;
        if (Loading* l = gm->_loading.Get()) l->gameObject()->SetActive(false);
        UiHooks* ui2 = gm->UI();
        if (!ui2) {
            gm->HandOver();
            return;
        }
        ui2->ShowSplash(false, [self] {
            if (GameManager* g = self.Get()) g->HandOver();
        });
    });
}

void GameManager::HandOver() {
    // The home track plays from the hand-over on (or waits, silent, while music is off).
    if (SFXManager* sfx = _SFXManager.Get()) sfx->SetUpMusicBg(0);
    // Any level but 1 counts as a returning player and stays at home with its ads. Level 1 goes to
    // doll selection, and IsHome is cleared because the home screen is no longer the one in use.
    if (UserData::CurrentLevel() != 1) {
        Log::Info("GameManager: returning player, showing the banner and the medium rectangle");
        ShowBanner(true);
        ShowMrec(true);
    } else {
        Log::Info("GameManager: new player, opening doll selection");
        if (StoryHooks* story = Story()) story->ShowSelectModel();
        else Log::Error("GameManager: Scenes/Main has no story controller; doll selection cannot open");
        IsHome = false;
    }
}

// ---------------------------------------------------------------- scenes

void GameManager::LoadScene(Configs::SCENE_INDEX scene, Callback callback) {
    // The connection pass has no end of its own, so it is stopped before the scene changes. It
    // runs again only after another call to CheckConnection.
    if (_checkConnection) StopRoutine(_checkConnection);
    int index = static_cast<int>(scene);
    auto op = world().LoadSceneAsync(index);
    StartRoutine(this, LoadSceneRoutine(std::move(op), index, std::move(callback)));
}

// Waits for the load, then half a second more, then calls back. On failure the callback is not
// called and the game is asked to quit with code 1.
Routine GameManager::LoadSceneRoutine(std::shared_ptr<AsyncOperation> op, int scene, Callback callback) {
    // The frame's own copy keeps the operation alive; the condition only looks at it (a
    // condition holding a shared_ptr is released twice by GCC 12's coroutine lowering).
    const AsyncOperation* raw = op.get();
    co_await Until([raw] { return raw->isDone; });
    if (op->failed) {
        // The game has nothing to show without its scene: stop rather than leave a dead screen.
        Log::Error("GameManager: cannot run without scene " + std::to_string(scene) + ": " + op->error);
        world().RequestQuit(1);
        co_return;
    }
    co_await Wait(0.5f);
    if (callback) callback();
}

// ---------------------------------------------------------------- connectivity

void GameManager::CheckConnection() {
    _checkConnection = StartRoutine(this, ConnectionPass());
}

// Loops until stopped through the handle, testing about every 0.05 seconds. While offline it asks
// for the connection view on each pass, unless the interface is blocking it.
Routine GameManager::ConnectionPass() {
    for (;;) {
        if (!Utils::CheckInternetConnection(world())) {
            UiHooks* ui = UI();
            if (ui && !ui->IsBlockConnection()) ui->ShowConnectionView();
        }
        co_await Wait(0.05f);
    }
}

void GameManager::StopCheckConnection() {
    if (_checkConnection) StopRoutine(_checkConnection);
}

bool GameManager::IsCheckingConnection() const {
    return IsRoutineRunning(_checkConnection);
}

// ---------------------------------------------------------------- registry

void GameManager::RegisterType() {
    // The quoted names are how the registry knows these fields, so renaming one also means
    // changing the authored data that uses it.
    TypeBuilder<GameManager>("GameManager")
        .Field("_loading", &GameManager::_loading)
        .Field("_SFXManager", &GameManager::_SFXManager)
        .Field("_appOpenAdManager", &GameManager::_appOpenAdManager)
        .Field("_noti", &GameManager::_noti)
        .Field("IsShowMrec", &GameManager::IsShowMrec)
        .Field("IsHome", &GameManager::IsHome)
        .Field("IsShowDollHouse", &GameManager::IsShowDollHouse);
}

}  // namespace pd::game
