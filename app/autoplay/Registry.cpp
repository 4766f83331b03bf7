// The drivers, in the order they are asked: what sits on top of the screen answers first.
#include "app/autoplay/Driver.h"

namespace pd::app::autoplay {

// Each maker is defined in its driver's own file.
std::unique_ptr<Driver> MakeConsentDriver();
std::unique_ptr<Driver> MakeAdScreenDriver();
std::unique_ptr<Driver> MakeTransitionDriver();
std::unique_ptr<Driver> MakeStoryCompleteDriver();
std::unique_ptr<Driver> MakeDailyRewardDriver();
std::unique_ptr<Driver> MakeBattleRewardDriver();
std::unique_ptr<Driver> MakePopupDriver();
std::unique_ptr<Driver> MakeDollSelectDriver();
std::unique_ptr<Driver> MakeDollHouseDriver();
std::unique_ptr<Driver> MakeHomeDiaryDriver();
std::unique_ptr<Driver> MakeBattleDriver();
std::unique_ptr<Driver> MakeDressingDriver();
std::unique_ptr<Driver> MakeMakeupDriver();
std::unique_ptr<Driver> MakeChapterSceneDriver();

namespace {
constexpr DriverMaker kDrivers[] = {
    // Overlays
    MakeConsentDriver,
    MakeAdScreenDriver,
    MakeTransitionDriver,
    // Pop-ups: the ones with their own answer, then any other's close control
    MakeStoryCompleteDriver,
    MakeDailyRewardDriver,
    MakeBattleRewardDriver,
    MakePopupDriver,
    // Screens
    MakeDollSelectDriver,
    // The house before the diary it is entered from: it decides when to go in
    MakeDollHouseDriver,
    MakeHomeDiaryDriver,
    MakeBattleDriver,
    MakeDressingDriver,
    MakeMakeupDriver,
    MakeChapterSceneDriver,
};
}  // namespace

std::vector<std::unique_ptr<Driver>> MakeDrivers() {
    std::vector<std::unique_ptr<Driver>> drivers;
    for (DriverMaker make : kDrivers) drivers.push_back(make());
    return drivers;
}

}  // namespace pd::app::autoplay
