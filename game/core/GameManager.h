#pragma once
// The object that lives for the whole run: the boot (loading screen, consent, the main
// scene, the hand-over behind the splash), scene loading, the game-wide event hub, pausing,
// the connectivity poll, the saved chapter photographs, the doll-house notice dot and the
// flags that tell the medium-rectangle ad where the player is.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/routine/Routine.h"
#include "game/core/Configs.h"
#include "game/core/Singleton.h"
#include "game/core/hooks/AdsHooks.h"

namespace pd {
class Sprite;
class Texture;
struct AsyncOperation;
}  // namespace pd

namespace NimbrelSDK {
class IGameHooks;
}

namespace pd::game {

class AppOpenAdManager;
class Loading;
class SFXManager;
class StoryHooks;
class UiHooks;

// Provides to its world the ads side (AdsHooks) for the game's modules and the game's side
// (IGameHooks) for the SDK.
class GameManager : public Singleton<GameManager>, public AdsHooks {
    PD_COMPONENT(GameManager)
public:
    using Callback = std::function<void()>;

    // ---- shared flags (read by ad code and touch handlers)
    bool IsShowMrec = true;           // no loading screen, pop-up or full-screen view is up
    bool IsHome = true;               // on the home screen, not inside a chapter or a battle
    bool IsShowDollHouse = false;     // the doll house is open
    bool IsReadingPastDiary = false;  // leafed back to a finished chapter at home: the ads give way
    bool IsLoading = false;           // the loading screen is up

    // Chapter photographs in the order loaded, then as new chapters are photographed.
    std::vector<std::shared_ptr<Sprite>> ListSpriteDoll;

    // The game-wide events. Connect with the listening component as owner: its handler ends
    // with it.
    Signal<> OnPlayerWin, OnReset, OnCoinChanged, OnAudioChange, OnRemoteFetched;

    // The last photograph, or null.
    std::shared_ptr<Sprite> GetSpriteDoll() const;
    // After 3 s of game time, asks for the medium-rectangle ad.
    void CheckShowMrect();
    void OnCLickSkipStory();
    // The notice dot shows exactly when the level has reached the next room's level.
    void CheckNotiDollHouse();
    void ActiveNotiDollHouse(bool isActive);

    // Loads photographs 0 .. CaptureDoll-1 from the data folder; callback (if any) once per
    // index, loaded or not. Missing and undecodable files are skipped and logged.
    void LoadSpriteSistantDataPath(const Callback& callback);
    // A PNG file as a sprite (pivot at the centre, 1 pixel per unit), or null.
    std::shared_ptr<Sprite> LoadSprite(const std::filesystem::path& path);
    void AddToListSprite();
    std::shared_ptr<Sprite> ConvertTextureToSprite(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Sprite>& spriteTemp() const { return _spriteTemp; }

    // Time scale 0 (pause) or 1, then the sound manager follows.
    void PauseGame(bool isPause);
    // A full-screen ad covers the game: game time, the story's sequences and every sound
    // hold until it leaves, apart from any pause the game asked for itself.
    void PauseForAd(bool isShowing);
    bool IsPausedForAd() const { return _pausedForAd; }
    void EmitEvent(Configs::EVEN_TYPE eventType);

    void StartLoading();
    // Ends the loading screen now if the app-open ad may not show over it.
    void CheckAOACondition();
    // Ends the loading screen and hands over behind the splash; only the first call acts.
    void DoneLoading();

    // Stops the connectivity poll, loads the scene (asynchronously, replacing the open
    // ones) and, 0.5 s of game time after it has loaded, calls callback.
    void LoadScene(Configs::SCENE_INDEX scene, Callback callback);
    void CheckConnection();
    void StopCheckConnection();
    bool IsCheckingConnection() const;

    // The interface manager, the story controller and the loading screen, when present.
    UiHooks* UI() const;
    StoryHooks* Story() const;
    Loading* loading() const;
    SFXManager* sfx() const;

    // ---- the ad side (app-open and medium-rectangle ads, banner, consent)
    AppOpenAdManager* GetAOA() const;
    // Whether an app-open ad may still show over the loading screen.
    bool AoaCheckCanShow();
    // ---- AdsHooks
    // The medium-rectangle request: shows only on the home screen with no view up.
    void ShowMrec(bool isShow) override;
    void ShowRewarded(std::function<void(bool)> callBack) override;
    void ShowInterstitialOnFlip() override;
    bool IsShowingAds() override;
    void LogEvent(const std::string& name) override;
    bool RemoteBool(const std::string& key) override;
    void ShowInterstitial() override;
    void ShowBanner(bool isShow) override;
    void TrackEvent(const std::string& name) override;
    void AttributionEvent(const std::string& name) override;
    int RemoteInt(const std::string& key) override;
    AdInsets ScreenInsets(int screenWidth, int screenHeight) override;

    // Writes of the player's progress have waited this long behind another program's lock.
    void OnProgressWaiting(double seconds);
    // A write of the player's progress was given up on: the player hears of it once a run.
    void OnProgressNotSaved();

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ProvideHooks();

private:
    Routine LoadSceneRoutine(std::shared_ptr<AsyncOperation> op, int scene, Callback callback);
    Routine ConnectionPass();
    Routine DelayCheckShowMrect();
    void HandOver();
    void RemoveUnfinishedFiles();
    // Consent, then mediation and the app-open ad (the ad side).
    void RunConsentStep();
    void StartAdServices();

    Ref<Loading> _loading;
    Ref<SFXManager> _SFXManager;
    Ref<AppOpenAdManager> _appOpenAdManager;
    Ref<GameObject> _noti;
    std::shared_ptr<Sprite> _spriteTemp;
    RoutineHandle _checkConnection;
    bool _warnedNoUi = false;
    bool _saveNoticeShown = false;
    bool _pausedByGame = false;  // consent form, pausing pop-ups
    bool _pausedForAd = false;   // a full-screen ad is up
    void ApplyPause();
    // Made in Awake, so a copy never answers for the original.
    std::shared_ptr<NimbrelSDK::IGameHooks> sdkHooks_;
};

}  // namespace pd::game
