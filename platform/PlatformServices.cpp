/*
 * Sets up the local services around one data folder, settings store, device and clock, and
 * registers itself with the World so that Of can find it. Each service receives a reference to
 * this object and reaches the shared parts through it. Once per frame, in the input phase, the
 * world's time moves the ad screen and then the scheduler, which is what makes delayed answers
 * arrive.
 */
#include "platform/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "platform/AdNetworkService.h"
#include "platform/AdTypes.h"
#include "platform/AnalyticsService.h"
#include "platform/AttributionService.h"
#include "platform/ConsentService.h"
#include "platform/MediationService.h"
#include "platform/RemoteConfigService.h"

namespace pd::platform {

// The options are moved into options_ first and read from there afterwards, so options_ must be
// declared before adScreen_. Folder, store, device and start time are settled before any service
// is built on them.
PlatformServices::PlatformServices(World& world, Options options)
    : world_(world), options_(std::move(options)), adScreen_(options_.adAutoclose) {
    fill_ = ParseAdFill(options_.ads);
    std::string err;
    auto folder = OpenDataFolder(options_.dataDir, &err);
    if (folder) {
        dataDir_ = *folder;
    } else {
        Log::Error("platform: data folder: " + err);
        // Start-up goes on with the requested path, or the current directory, so dataDir_ is set
        // even when the folder could not be opened.
        dataDir_ = options_.dataDir.empty() ? std::filesystem::path(".") : std::filesystem::path(options_.dataDir);
    }
    if (options_.settings) {
        // Borrowed, not owned: the caller's store must outlive this object. The same holds for a
        // device passed in.
        settings_ = options_.settings;
    } else {
        ownSettings_ = std::make_unique<SettingsStore>(SettingsStore::LevelLogger(&Log::Write));
        if (!ownSettings_->OpenInFolder(dataDir_, &err)) Log::Error("platform: settings store: " + err);
        settings_ = ownSettings_.get();
    }
    if (options_.device) {
        device_ = options_.device;
    } else {
        Device::Options d;
        d.offline = options_.offline;
        d.useHaptics = false;
        ownDevice_ = std::make_unique<Device>(d);
        device_ = ownDevice_.get();
    }
    wallStart_ = std::chrono::system_clock::now();
    mediation_ = std::make_unique<MediationService>(*this);
    adNetwork_ = std::make_unique<AdNetworkService>(*this);
    analytics_ = std::make_unique<AnalyticsService>(*this);
    remoteConfig_ = std::make_unique<RemoteConfigService>(*this);
    attribution_ = std::make_unique<AttributionService>(*this);
    consent_ = std::make_unique<ConsentService>(*this);
    // Starting from the world's present time keeps the first frame's step from including
    // everything that passed before construction.
    lastRealTime_ = world_.time().unscaledTime;
    scheduler_.Advance(lastRealTime_);
    world_.AddService(this);
}

PlatformServices::~PlatformServices() {
    // Unregistered first, then pending callbacks are dropped, since they hold pointers to services
    // about to be destroyed.
    world_.RemoveService(this);
    scheduler_.Clear();
}

PlatformServices* PlatformServices::Of(const World& world) {
    return world.GetService<PlatformServices>();
}

bool PlatformServices::IsOnline() const {
    // The option is checked here as well because a borrowed device was not built with it.
    return !options_.offline && device_->IsInternetReachable();
}

std::chrono::system_clock::time_point PlatformServices::Now() const {
    auto since =
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(RealTime()));
    // The system clock is read once, at construction; from then on elapsed time and the offset
    // move the result.
    return wallStart_ + since + wallOffset_;
}

std::string PlatformServices::SecureSetting(const std::string& name) {
    if (name == "android_id") return device_->AndroidId(dataDir_);
    return {};
}

float PlatformServices::ScreenDpi() const {
    return ScreenDensity(screenW_, screenH_) * 160.0f;
}

void PlatformServices::SetAppFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    onFocusChanged.Emit(focused);
    onForegroundChanged.Emit(focused);
}

void PlatformServices::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    double now = world_.time().unscaledTime;
    // Subtracted as doubles before narrowing, so small steps stay precise after a long run.
    float dt = static_cast<float>(now - lastRealTime_);
    lastRealTime_ = now;
    // The ad screen goes first, so a load booked by an ad closing in this tick is in the scheduler
    // before it advances.
    adScreen_.Tick(dt);
    scheduler_.Advance(now);
}

void PlatformServices::OnWorldClear() {
    scheduler_.Clear();
}

}  // namespace pd::platform
