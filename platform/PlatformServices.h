#pragma once
// The phone's services as local stand-ins, joined to the world as one service: ad
// mediation and an ad network (test ads the game draws itself), analytics with remote
// configuration, attribution, user consent and the device's secure settings.
//
// Everything answers on the main thread, in the input phase of a frame, on the world's
// real clock (a paused game does not stop the phone's services).
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "platform/AdScreen.h"
#include "platform/Options.h"
#include "platform/Scheduler.h"

namespace pd {
class SettingsStore;
class Device;
}  // namespace pd

namespace pd::platform {

class MediationService;
class AdNetworkService;
class AnalyticsService;
class RemoteConfigService;
class AttributionService;
class ConsentService;

class PlatformServices : public WorldService {
public:
    // Joins `world` at once; leaves it when destroyed (destroy it before the world).
    PlatformServices(World& world, Options options);
    ~PlatformServices() override;
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    // The services of a world; null when it has none.
    static PlatformServices* Of(const World& world);
    // A world's ad mediation; null when there are no services.
    static MediationService* MediationOf(const World& world) {
        auto* p = Of(world);
        return p ? p->mediation_.get() : nullptr;
    }

    World& world() { return world_; }
    const Options& options() const { return options_; }
    AdFill adFill() const { return fill_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    SettingsStore& settings() { return *settings_; }
    Device& device() { return *device_; }
    bool IsOnline() const;

    Scheduler& scheduler() { return scheduler_; }
    AdScreen& adScreen() { return adScreen_; }
    MediationService& mediation() { return *mediation_; }
    AdNetworkService& adNetwork() { return *adNetwork_; }
    AnalyticsService& analytics() { return *analytics_; }
    RemoteConfigService& remoteConfig() { return *remoteConfig_; }
    AttributionService& attribution() { return *attribution_; }
    ConsentService& consent() { return *consent_; }

    // Real seconds since the services started (the clock of every delayed answer).
    double RealTime() const { return scheduler_.Now(); }
    // The device's date and time: the wall clock at start plus the world's real time.
    // Tests move it on with AdvanceWallClock instead of waiting hours.
    std::chrono::system_clock::time_point Now() const;
    void AdvanceWallClock(std::chrono::seconds by) { wallOffset_ += by; }

    // Android's secure settings; only "android_id" exists (a stable id kept in the data
    // folder). Anything else reads as empty.
    std::string SecureSetting(const std::string& name);

    // The screen the ads are placed on, in pixels (the app keeps it current).
    void SetScreenSize(int width, int height) {
        screenW_ = width > 0 ? width : screenW_;
        screenH_ = height > 0 ? height : screenH_;
    }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    // Dots per inch of a phone as wide as the screen is, 360 units across.
    float ScreenDpi() const;

    // The app gained or lost focus (window focus; minimising counts as background).
    // The app calls this from its event loop.
    void SetAppFocus(bool focused);
    bool HasFocus() const { return focused_; }
    Signal<bool> onFocusChanged;       // true = focus regained
    Signal<bool> onForegroundChanged;  // true = foreground

    void OnPhase(FramePhase phase) override;
    void OnWorldClear() override;

private:
    World& world_;
    Options options_;
    AdFill fill_ = AdFill::Fill;
    std::filesystem::path dataDir_;
    std::unique_ptr<SettingsStore> ownSettings_;
    std::unique_ptr<Device> ownDevice_;
    SettingsStore* settings_ = nullptr;
    Device* device_ = nullptr;
    Scheduler scheduler_;
    AdScreen adScreen_;
    std::unique_ptr<MediationService> mediation_;
    std::unique_ptr<AdNetworkService> adNetwork_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<RemoteConfigService> remoteConfig_;
    std::unique_ptr<AttributionService> attribution_;
    std::unique_ptr<ConsentService> consent_;
    std::chrono::system_clock::time_point wallStart_;
    std::chrono::seconds wallOffset_{0};
    double lastRealTime_ = -1;
    bool focused_ = true;
    int screenW_ = 1080, screenH_ = 1920;
};

}  // namespace pd::platform
